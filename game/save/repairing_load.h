#pragma once

#include "engine/log.h"
#include "game/save/json.h"
#include "game/save/load_report.h"
#include "game/save/save_system.h"

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

// The load that the options and rules files share: a missing file gives the defaults quietly, an
// unreadable one (a folder, a pipe, a device, a file far too large) the defaults with a warning
// that says why, and a later save renames it aside first; a file that is
// not JSON, or that needed repairs, is kept as ".bad" before the defaults or the repaired values
// are written over it, so nothing the player wrote is ever lost.
template <typename T>
struct RepairingLoad {
    std::string prefix;         // the subsystem, "Options: "
    std::string defaults_name;  // how the log names the fall-back, "the defaults"
    std::filesystem::path file;
    std::function<T()> defaults;
    std::function<T(const std::string& text, LoadReport& report)> read;  // throws json::ParseError
    std::function<bool(const T&)> save;
    std::string repaired_written;  // the line logged after the repaired values were written back
};

template <typename T>
T load_repairing(const RepairingLoad<T>& load) {
    const std::string path = load.file.u8string();
    const std::string fallback = ", using " + load.defaults_name;
    std::error_code ec;
    if (!std::filesystem::exists(load.file, ec) && !ec) {
        Log::info(load.prefix + "no " + path + " yet" + fallback);
        return load.defaults();
    }
    std::string text;
    std::string problem;
    if (!SaveSystem::read_file(load.file, text, problem)) {
        Log::warn(load.prefix + "cannot read " + path + " (" + problem + ")" + fallback);
        SaveSystem::note_unreadable(load.file);
        return load.defaults();
    }
    LoadReport report(load.prefix);
    T loaded;
    try {
        loaded = load.read(text, report);
    } catch (const json::ParseError& e) {
        Log::warn(load.prefix + path + " is not valid JSON (" + e.message + ")" + fallback);
        const T defaults = load.defaults();
        if (SaveSystem::keep_bad_copy(load.file) && load.save(defaults)) {
            Log::info(load.prefix + "wrote " + load.defaults_name + " back to " + path);
        }
        return defaults;
    }
    Log::info(load.prefix + "loaded " + path +
              (report.repaired() ? " (with repairs, see warnings)" : ""));
    if (report.repaired() && SaveSystem::keep_bad_copy(load.file) && load.save(loaded)) {
        Log::info(load.prefix + load.repaired_written);
    }
    return loaded;
}
