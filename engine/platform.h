#pragma once

#include <filesystem>
#include <string>

// The few operating-system services the game needs, kept in one place so the rest of the code
// never calls the system directly.
namespace platform {

// Full path of the running executable; empty when the system cannot tell.
std::filesystem::path executable_path();

// True when the shared library can be loaded now; it is released again straight away.
bool library_loadable(const std::string& name);

// File name of the OpenAL runtime that the audio module loads.
const char* audio_library_name();

// A modal error dialog when a dialog tool is installed and a display is there; otherwise nothing
// (the caller has already written the text to standard error through the log).
void show_error_box(const std::string& title, const std::string& text);

// True when a window can be opened (an X display answers).
bool display_available();

// The per-user application-data folder ($XDG_DATA_HOME, else ~/.local/share); empty when
// neither is known.
std::filesystem::path user_data_dir();

// The per-user state folder ($XDG_STATE_HOME, else ~/.local/state); empty when neither is known.
std::filesystem::path user_state_dir();

// The system's temporary folder ($TMPDIR, else /tmp); empty when it cannot be told.
std::filesystem::path temp_dir();

// The id of the user running the game.
unsigned user_id();

// Creates a new file for writing from `pattern`, a path whose name ends in "XXXXXX": those six
// letters are replaced at random until the name is one no entry had. An entry already there (a
// file, a named pipe, a link, dangling or not) is never opened, followed or changed. `mode` is
// the new file's permissions before the umask. Returns the handle with `created` set to its
// name, or -1 with the reason in errno.
int create_new_file(const std::filesystem::path& pattern, unsigned mode,
                    std::filesystem::path& created);

// The system's message for errno-style error code `code`.
std::string error_text(int code);

}  // namespace platform
