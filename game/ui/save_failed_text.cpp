/*
 * Builds the message for a failed save: the file, the log to look in, then the caller's words on
 * what still applies.
 */
#include "game/ui/save_failed_text.h"

#include "engine/log.h"

namespace {

constexpr const char* kLogName = "tavolune.log";

}  // namespace

std::string save_failed_text(const std::string& file_name, const std::string& still_applies,
                             const std::filesystem::path& log_file) {
    // With an empty path the message falls back to the log's bare name.
    const std::string log = log_file.empty() ? std::string(kLogName) : log_file.u8string();
    return "Could not save " + file_name + " (see " + log + "). " + still_applies;
}

std::string save_failed_text(const std::string& file_name, const std::string& still_applies) {
    return save_failed_text(file_name, still_applies, Log::file());
}
