#include "game/command_line.h"

#include "engine/input.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Values are read as the C library reads them: the longest valid prefix counts, no prefix is 0.
float read_float(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

// The fixed step must stay a usable frame time whatever was typed.
constexpr float kMaxFixedStep = 0.05f;

void read_keys(const std::string& script, CommandLine& cl,
               const std::function<void(const std::string&)>& warn) {
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = script.find(',', start);
        const std::string entry = script.substr(start, comma - start);
        const std::size_t colon = entry.find(':');
        const std::size_t tilde = entry.find('~');
        bool shift = false;
        int key = -1;
        if (colon != std::string::npos) {
            const std::size_t name_end = tilde == std::string::npos ? entry.size() : tilde;
            const std::string name =
                name_end > colon ? entry.substr(colon + 1, name_end - colon - 1) : std::string();
            key = Input::key_from_name(name, shift);
        }
        if (key < 0) {
            warn("--keys: cannot read '" + entry + "'");
        } else {
            const float hold =
                tilde == std::string::npos ? 0.f : read_float(entry.substr(tilde + 1));
            cl.keys.push_back({read_float(entry.substr(0, colon)), key, shift, hold});
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args,
                              const std::function<void(const std::string&)>& warn) {
    CommandLine cl;
    const std::size_t n = args.size();
    // `i` is the switch; `has(k)` tells whether k values follow it.
    for (std::size_t i = 1; i < n; ++i) {
        const std::string& a = args[i];
        auto has = [&](std::size_t k) { return i + k < n; };
        if (a == "--shot" && has(2)) {
            cl.shots.push_back({read_float(args[i + 1]), args[i + 2]});
            i += 2;
        } else if (a == "--seed" && has(1)) {
            cl.has_seed = true;
            cl.seed = static_cast<std::uint32_t>(std::strtoul(args[++i].c_str(), nullptr, 10));
        } else if (a == "--play") {
            cl.play = true;
        } else if (a == "--quit-after" && has(1)) {
            cl.quit_after = read_float(args[++i]);
        } else if (a == "--debug") {
            cl.debug = true;
        } else if (a == "--rules" && has(1)) {
            cl.rules_preset = args[++i];
        } else if (a == "--win-score" && has(1)) {
            cl.has_win_score = true;
            cl.win_score = std::max(1, std::atoi(args[++i].c_str()));
        } else if (a == "--editor") {
            cl.editor = true;
        } else if (a == "--options") {
            cl.options = true;
        } else if (a == "--save-dir" && has(1)) {
            cl.save_dir = std::filesystem::u8path(args[++i]);
        } else if (a == "--keys" && has(1)) {
            read_keys(args[++i], cl, warn);
        } else if (a == "--test-invalid-rule") {
            cl.test_invalid = true;
        } else if (a == "--fixed-step" && has(1)) {
            const float dt = read_float(args[++i]);
            cl.fixed_step = dt > 0.f ? std::min(dt, kMaxFixedStep) : 0.f;
        }
    }
    return cl;
}

FirstScene first_scene(const CommandLine& cl) {
    if (cl.play) return FirstScene::Service;
    if (cl.editor) return FirstScene::Editor;
    if (cl.options) return FirstScene::Options;
    return FirstScene::Menu;
}
