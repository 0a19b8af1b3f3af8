#include "engine/log.h"

#include "engine/platform.h"

#include <SFML/System/Err.hpp>

#include <ctime>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <system_error>

namespace {

// Copies the media library's error stream into the log file as it comes, character by
// character, while it still reaches its old destination.
class TeeBuf : public std::streambuf {
public:
    TeeBuf(std::streambuf* first, std::streambuf* second) : first_(first), second_(second) {}

protected:
    int overflow(int c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
        const char ch = traits_type::to_char_type(c);
        if (first_ != nullptr) first_->sputc(ch);
        if (second_ != nullptr) second_->sputc(ch);
        return c;
    }

    int sync() override {
        if (first_ != nullptr) first_->pubsync();
        if (second_ != nullptr) second_->pubsync();
        return 0;
    }

private:
    std::streambuf* first_;
    std::streambuf* second_;
};

constexpr const char* kTimeFormat = "%Y-%m-%d %H:%M:%S";
constexpr const char* kDetailsAt = "\n\nDetails were written to:\n";
constexpr std::size_t kStampSize = 32;

std::filesystem::path s_path;
std::ofstream s_file;
std::streambuf* s_sf_err_old = nullptr;
TeeBuf* s_tee = nullptr;
bool s_console_info = true;

void write_line(const char* level, const std::string& message) {
    if (!s_file.is_open()) return;
    char stamp[kStampSize] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(stamp, sizeof stamp, kTimeFormat, &local);
    s_file << stamp << " [" << level << "] " << message << '\n';
    s_file.flush();
}

bool open_truncated(const std::filesystem::path& file) {
    s_file.open(file, std::ios::out | std::ios::trunc | std::ios::binary);
    return s_file.is_open();
}

}  // namespace

std::filesystem::path Log::exe_dir(const char*) {
    const auto exe = platform::executable_path();
    if (!exe.empty()) return exe.parent_path();
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

void Log::init(const std::filesystem::path& file) {
    s_path = file;
    if (!open_truncated(file)) {
        std::error_code ec;
        const auto tmp = std::filesystem::temp_directory_path(ec);
        s_path = ec ? std::filesystem::path() : tmp / file.filename();
        if (s_path.empty() || !open_truncated(s_path)) s_path.clear();
    }
    s_sf_err_old = sf::err().rdbuf();
    s_tee = new TeeBuf(s_sf_err_old, s_file.is_open() ? s_file.rdbuf() : nullptr);
    sf::err().rdbuf(s_tee);
}

void Log::set_console_info(bool on) { s_console_info = on; }

void Log::info(const std::string& message) {
    if (s_console_info) std::cout << message << std::endl;
    write_line("info", message);
}

void Log::warn(const std::string& message) {
    std::cerr << "Warning: " << message << '\n';
    write_line("warn", message);
}

void Log::error(const std::string& message) {
    std::cerr << "Error: " << message << '\n';
    write_line("error", message);
}

void Log::fatal(const std::string& title, const std::string& message) {
    std::string text = message;
    if (!s_path.empty()) text += kDetailsAt + s_path.u8string();
    // Without a dialog tool or a display the console is all the player sees, so it gets the
    // dialog's whole text; the log file needs no pointer to itself.
    std::cerr << "Error: " << text << '\n';
    write_line("error", message);
    platform::show_error_box(title, text);
}

std::filesystem::path Log::file() { return s_path; }

bool Log::dll_loadable(const std::string& name) { return platform::library_loadable(name); }

void Log::shutdown() {
    if (s_tee != nullptr) {
        sf::err().rdbuf(s_sf_err_old);
        delete s_tee;
        s_tee = nullptr;
        s_sf_err_old = nullptr;
    }
    if (s_file.is_open()) s_file.close();
}
