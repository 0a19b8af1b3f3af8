#include "game/command_line.h"

#include "engine/input.h"
#include "game/cli_numbers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

using Warn = std::function<void(const std::string&)>;

// The fixed step must stay a usable frame time whatever was typed: above the frame clamp it would
// be clamped anyway, and a tiny one turns a short --quit-after into millions of frames.
constexpr double kMaxFixedStep = 0.05;
constexpr double kMinFixedStep = 0.001;
// Run times (--quit-after, --shot, --keys) past about eleven days are typing slips: the loop's
// float clock would no longer tell frames apart.
constexpr double kMaxRunSeconds = 1e6;
constexpr long long kMaxServices = 1000000;
constexpr long long kMaxJobs = 256;
constexpr long long kMaxWinScore = 1000000000;
constexpr long long kMaxSeed = std::numeric_limits<std::uint32_t>::max();

// What the switches read into, and where their warnings and errors go.
struct Reader {
    CommandLine& cl;
    const Warn& warn;
    const std::filesystem::path& start_dir;

    void error(const std::string& text) { cl.errors.push_back(text); }
};

std::filesystem::path read_path(const std::string& text, const std::filesystem::path& start_dir) {
    const std::filesystem::path p = std::filesystem::u8path(text);
    // An empty value stays empty: for --save-dir that means "no override", not the start folder.
    return p.is_relative() && !p.empty() && !start_dir.empty() ? start_dir / p : p;
}

// A refused step leaves the switch without effect (real time, unless an earlier one was good).
void read_fixed_step(const std::string& text, Reader& r) {
    double dt = 0.0;
    const std::string problem = read_decimal_or_fraction(text, dt);
    if (!problem.empty()) {
        r.warn("--fixed-step: " + problem + " (seconds, such as 0.02 or 1/60), ignored");
    } else if (dt < kMinFixedStep) {
        r.warn("--fixed-step: '" + text + "' is below 0.001 s, ignored");
    } else if (dt > kMaxFixedStep) {
        r.warn("--fixed-step: '" + text + "' is above 0.05 s, the longest frame; using 0.05 s");
        r.cl.fixed_step = static_cast<float>(kMaxFixedStep);
        r.cl.fixed_step_text = "0.05";
    } else {
        r.cl.fixed_step = static_cast<float>(dt);
        r.cl.fixed_step_text = text;
    }
}

// A run time in seconds, or false after the warning.
bool read_run_time(const std::string& name, const std::string& text, Reader& r, float& out) {
    double t = 0.0;
    const std::string problem = read_decimal(text, 0.0, kMaxRunSeconds, "s", t);
    if (!problem.empty()) {
        r.warn(name + ": " + problem + ", ignored");
        return false;
    }
    out = static_cast<float>(t);
    return true;
}

void read_keys(const std::string& script, Reader& r) {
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
        double at = 0.0;
        double hold = 0.0;
        std::string problem;
        if (key >= 0) {
            problem = read_decimal(entry.substr(0, colon), 0.0, kMaxRunSeconds, "s", at);
            if (problem.empty() && tilde != std::string::npos) {
                problem = read_decimal(entry.substr(tilde + 1), 0.0, kMaxRunSeconds, "s", hold);
            }
        }
        if (key < 0 || !problem.empty()) {
            r.warn("--keys: cannot read '" + entry + "'" + (problem.empty() ? "" : ": " + problem));
        } else {
            r.cl.keys.push_back({static_cast<float>(at), key, shift, static_cast<float>(hold)});
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

void read_shot(const std::vector<std::string>& v, Reader& r) {
    float at = 0.f;
    if (read_run_time("--shot", v[0], r, at)) {
        r.cl.shots.push_back({at, read_path(v[1], r.start_dir).u8string()});
    }
}

void read_seed(const std::string& text, Reader& r) {
    long long seed = 0;
    const std::string problem = read_whole_number(text, 0, kMaxSeed, seed);
    if (!problem.empty()) {
        r.warn("--seed: " + problem + ", ignored");
        return;
    }
    r.cl.has_seed = true;
    r.cl.seed = static_cast<std::uint32_t>(seed);
}

void read_win_score(const std::string& text, Reader& r) {
    long long score = 0;
    const std::string problem = read_whole_number(text, 1, kMaxWinScore, score);
    if (!problem.empty()) {
        r.warn("--win-score: " + problem + ", ignored");
        return;
    }
    r.cl.has_win_score = true;
    r.cl.win_score = static_cast<int>(score);
}

// An evaluation with a count it cannot use would open the interactive game in a script that
// meant to evaluate: refused outright.
void read_count(const std::string& name, const std::string& text, long long max, Reader& r,
                int& out) {
    long long n = 0;
    const std::string problem = read_whole_number(text, 1, max, n);
    if (!problem.empty()) {
        r.error(name + ": " + problem);
        return;
    }
    out = static_cast<int>(n);
}

void read_test_worker_abort(const std::string& text, Reader& r) {
    long long seed = 0;
    if (read_whole_number(text, 0, kMaxSeed, seed).empty()) r.cl.test_worker_abort = seed;
}

struct ValueSwitch {
    const char* name;
    std::size_t values;
    // A missing value is a usage error for these: the run would do something else than asked.
    bool required;
    void (*read)(const std::vector<std::string>& values, Reader& r);
};

const ValueSwitch kValueSwitches[] = {
    {"--shot", 2, false, read_shot},
    {"--seed", 1, false, [](const auto& v, Reader& r) { read_seed(v[0], r); }},
    {"--quit-after", 1, false,
     [](const auto& v, Reader& r) { read_run_time("--quit-after", v[0], r, r.cl.quit_after); }},
    {"--rules", 1, false, [](const auto& v, Reader& r) { r.cl.rules_preset = v[0]; }},
    {"--win-score", 1, false, [](const auto& v, Reader& r) { read_win_score(v[0], r); }},
    {"--save-dir", 1, false,
     [](const auto& v, Reader& r) { r.cl.save_dir = read_path(v[0], r.start_dir); }},
    {"--keys", 1, false, [](const auto& v, Reader& r) { read_keys(v[0], r); }},
    {"--fixed-step", 1, false, [](const auto& v, Reader& r) { read_fixed_step(v[0], r); }},
    {"--evaluate", 1, true,
     [](const auto& v, Reader& r) {
         read_count("--evaluate", v[0], kMaxServices, r, r.cl.evaluate);
     }},
    {"--jobs", 1, true,
     [](const auto& v, Reader& r) { read_count("--jobs", v[0], kMaxJobs, r, r.cl.jobs); }},
    {"--evaluate-out", 1, true,
     [](const auto& v, Reader& r) { r.cl.evaluate_out = read_path(v[0], r.start_dir); }},
    {"--rules-file", 1, true,
     [](const auto& v, Reader& r) { r.cl.rules_file = read_path(v[0], r.start_dir); }},
    {"--replay", 1, true,
     [](const auto& v, Reader& r) { r.cl.replay = read_path(v[0], r.start_dir); }},
    {"--verify-replay", 1, true,
     [](const auto& v, Reader& r) { r.cl.verify_replay = read_path(v[0], r.start_dir); }},
    {"--test-worker-abort", 1, false,
     [](const auto& v, Reader& r) { read_test_worker_abort(v[0], r); }},
};

bool is_switch(const std::string& arg) { return arg.compare(0, 2, "--") == 0; }

// Reads the switch at args[i] with its values; returns how many values it used. A value that
// is itself a switch means the value is missing: that switch is read next.
std::size_t read_value_switch(const ValueSwitch& s, const std::vector<std::string>& args,
                              std::size_t i, Reader& r) {
    std::vector<std::string> values;
    for (std::size_t k = 1; k <= s.values && i + k < args.size(); ++k) {
        if (is_switch(args[i + k])) {
            const std::string text =
                std::string(s.name) + ": missing value before '" + args[i + k] + "'";
            s.required ? r.error(text) : r.warn(text);
            return k - 1;
        }
        values.push_back(args[i + k]);
    }
    if (values.size() < s.values) {
        if (s.required) r.error(std::string(s.name) + ": missing value");
        return values.size();
    }
    s.read(values, r);
    return s.values;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args, const Warn& warn,
                              const std::filesystem::path& start_dir) {
    CommandLine cl;
    Reader r{cl, warn, start_dir};
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto s = std::find_if(std::begin(kValueSwitches), std::end(kValueSwitches),
                                    [&](const ValueSwitch& v) { return a == v.name; });
        if (s != std::end(kValueSwitches)) {
            i += read_value_switch(*s, args, i, r);
        } else if (a == "--play") {
            cl.play = true;
        } else if (a == "--debug") {
            cl.debug = true;
        } else if (a == "--editor") {
            cl.editor = true;
        } else if (a == "--options") {
            cl.options = true;
        } else if (a == "--test-invalid-rule") {
            cl.test_invalid = true;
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
