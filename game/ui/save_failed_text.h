#pragma once

#include <filesystem>
#include <string>

// What a screen says when one of the save files could not be written: the log holds the reason,
// named by its whole path, since an installed game keeps it far from the save folder.
std::string save_failed_text(const std::string& file_name, const std::string& still_applies,
                             const std::filesystem::path& log_file);
// The same, naming the log in use.
std::string save_failed_text(const std::string& file_name, const std::string& still_applies);
