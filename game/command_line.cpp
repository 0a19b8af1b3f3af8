#include "game/command_line.h"

#include "engine/input.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Values are read as the C library reads them: the longest valid prefix counts, no prefix is 0.
float read_float(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

// The fixed step must stay a usable frame time whatever was typed: above the frame clamp it would
// be clamped anyway, and a tiny one turns a short --quit-after into millions of frames.
constexpr float kMaxFixedStep = 0.05f;
constexpr float kMinFixedStep = 0.001f;

using Warn = std::function<void(const std::string&)>;

// A refused value leaves the switch without effect (real time, unless an earlier one was good).
void read_fixed_step(const std::string& text, CommandLine& cl, const Warn& warn) {
    const float dt = read_float(text);
    if (!(dt >= kMinFixedStep)) {  // also refuses a step that is not a number
        warn("--fixed-step: '" + text + "' is below 0.001 s, ignored");
        return;
    }
    cl.fixed_step = std::min(dt, kMaxFixedStep);
}

void read_evaluate(const std::string& text, CommandLine& cl, const Warn& warn) {
    const int n = std::atoi(text.c_str());
    if (n < 1) {
        warn("--evaluate: '" + text + "' is not a count of 1 or more, ignored");
        return;
    }
    cl.evaluate = n;
}

std::filesystem::path read_path(const std::string& text, const std::filesystem::path& start_dir) {
    const std::filesystem::path p = std::filesystem::u8path(text);
    // An empty value stays empty: for --save-dir that means "no override", not the start folder.
    return p.is_relative() && !p.empty() && !start_dir.empty() ? start_dir / p : p;
}

void read_keys(const std::string& script, CommandLine& cl, const Warn& warn) {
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

CommandLine read_command_line(const std::vector<std::string>& args, const Warn& warn,
                              const std::filesystem::path& start_dir) {
    CommandLine cl;
    const std::size_t n = args.size();
    // `i` is the switch; `has(k)` tells whether k values follow it.
    for (std::size_t i = 1; i < n; ++i) {
        const std::string& a = args[i];
        auto has = [&](std::size_t k) { return i + k < n; };
        if (a == "--shot" && has(2)) {
            cl.shots.push_back(
                {read_float(args[i + 1]), read_path(args[i + 2], start_dir).u8string()});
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
            cl.save_dir = read_path(args[++i], start_dir);
        } else if (a == "--keys" && has(1)) {
            read_keys(args[++i], cl, warn);
        } else if (a == "--test-invalid-rule") {
            cl.test_invalid = true;
        } else if (a == "--fixed-step" && has(1)) {
            read_fixed_step(args[++i], cl, warn);
        } else if (a == "--evaluate" && has(1)) {
            read_evaluate(args[++i], cl, warn);
        } else if (a == "--evaluate-out" && has(1)) {
            cl.evaluate_out = read_path(args[++i], start_dir);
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
