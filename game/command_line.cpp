/*
 * Turns the arguments into a CommandLine, collecting warnings and errors on the way.
 * read_command_line walks the arguments once: switches with values go through the kValueSwitches
 * table to their readers, plain flags go through read_flag, and whatever had no effect is set
 * aside in a Reader. settle then judges what depends on the whole line, such as clashing modes and
 * whether ignored arguments are errors. The numeric readers write a field only after its value has
 * passed the checks, so a refused value leaves an earlier one standing. The functions at the end
 * serve the help text, the version and the choice of first scene.
 */
#include "game/command_line.h"

#include "engine/input.h"
#include "game/cli_numbers.h"
#include "game/coach/coach_search.h"
#include "game/common/version.h"
#include "game/common/win_targets.h"
#include "game/evaluation/rule_lab.h"
#include "game/rules/test_rule_sets.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

using Warn = std::function<void(const std::string&)>;

// The fixed step must stay a usable frame time whatever was typed: above the frame clamp it would
// be clamped anyway, and a tiny one turns a short --quit-after into millions of frames.
constexpr double kMaxFixedStep = 0.05;
// At this step a --quit-after of 60 takes about 60 / 0.001 = 60000 frames.
constexpr double kMinFixedStep = 0.001;
// Run times (--quit-after, --shot, --keys) past about eleven days are typing slips: the loop's
// float clock would no longer tell frames apart.
constexpr double kMaxRunSeconds = 1e6;
// This limit and kMaxJobs fit an int, which read_count relies on when it narrows the checked
// number.
constexpr long long kMaxServices = 1000000;
constexpr long long kMaxJobs = 256;
// Held as a long long, so a typed seed is compared with the limit before it is narrowed to 32
// bits; 4294967296 is refused instead of wrapping to 0.
constexpr long long kMaxSeed = std::numeric_limits<std::uint32_t>::max();

// What the switches read into, and where their warnings and errors go.
struct Reader {
    // The first three members are references to what read_command_line holds, so a Reader must not
    // outlive that call.
    CommandLine& cl;
    const Warn& warn;
    const std::filesystem::path& start_dir;
    // Arguments that had no effect: warnings in the game, usage errors in a scripted run, which
    // is only known once the whole line is read.
    std::vector<std::string> ignored;
    std::vector<std::string> modes;  // the mode switches given, in order

    void error(const std::string& text) { cl.errors.push_back(text); }
    void ignore(const std::string& text) { ignored.push_back(text); }
};

// The text is taken as UTF-8. With the start directory /home/u, "out.json" becomes
// /home/u/out.json; an absolute path stays as typed, and so does a relative one when no start
// directory is known.
std::filesystem::path read_path(const std::string& text, const std::filesystem::path& start_dir) {
    const std::filesystem::path p = std::filesystem::u8path(text);
    return p.is_relative() && !start_dir.empty() ? start_dir / p : p;
}

// A refused step leaves the switch without effect (real time, unless an earlier one was good).
void read_fixed_step(const std::string& text, Reader& r) {
    // The two limits are treated differently: 0.1 is brought down to 0.05 and used, while 0.0005
    // is dropped with a warning.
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
        // The typed text is kept beside the number because a value such as 1/60 has no exact
        // float.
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

// Splits the script at commas into entries of the form time:key or time:key~hold. An entry that
// cannot be read gets its own warning and is skipped, while the others still count. An empty
// entry, such as the one after a trailing comma, has no colon and is warned about too.
void read_keys(const std::string& script, Reader& r) {
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = script.find(',', start);
        // For the last entry comma is npos, and substr cuts the huge length down to the end of the
        // script.
        const std::string entry = script.substr(start, comma - start);
        const std::size_t colon = entry.find(':');
        const std::size_t tilde = entry.find('~');
        bool shift = false;
        // Stays negative without a colon, which sends the entry to the warning below.
        int key = -1;
        if (colon != std::string::npos) {
            // In "2:shift+Tab~0.5" the colon is at 1 and the tilde at 11, so the name is the 9
            // characters "shift+Tab". The comparison with colon covers a tilde that comes first,
            // where the subtraction would wrap around.
            const std::size_t name_end = tilde == std::string::npos ? entry.size() : tilde;
            const std::string name =
                name_end > colon ? entry.substr(colon + 1, name_end - colon - 1) : std::string();
            key = Input::key_from_name(name, shift);
        }
        double at = 0.0;
        double hold = 0.0;
        std::string problem;
        // The times are read only once the key is known, so an unknown key is reported without a
        // second complaint about its numbers.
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

// The time decides for both values: when it is refused, the file name is dropped with it.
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
    // 0 is a valid seed, so a separate flag has to say that one was given.
    r.cl.has_seed = true;
    r.cl.seed = static_cast<std::uint32_t>(seed);
}

void read_win_score(const std::string& text, Reader& r) {
    long long score = 0;
    const std::string problem =
        read_whole_number(text, win_targets::kMinWinScore, win_targets::kMaxWinScore, score);
    if (!problem.empty()) {
        r.warn("--win-score: " + problem + ", ignored");
        return;
    }
    // The flag and the score are set together, so a refused score leaves both as they were.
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

// A value that cannot be read is dropped without a warning, and out keeps what it held.
void read_test_seed(const std::string& text, long long& out) {
    long long seed = 0;
    if (read_whole_number(text, 0, kMaxSeed, seed).empty()) out = seed;
}

void read_test_silence(const std::string& text, Reader& r) {
    double seconds = 0.0;
    if (read_decimal(text, 0.0, kMaxRunSeconds, "s", seconds).empty())
        r.cl.test_worker_silence = seconds;
}

// A budget too small to compare anything would run and find nothing: refused outright.
void read_coach_budget(const std::string& text, Reader& r) {
    long long n = 0;
    // The least budget is worked out from the default coach settings, so it follows them when they
    // change. The error names it, since the range alone would not explain why a small number is
    // refused.
    const long long least = coach_minimum_budget(CoachSettings{});
    const std::string problem = read_whole_number(text, least, kMaxServices, n);
    if (!problem.empty()) {
        r.error("--coach-budget: " + problem + "; the coach needs at least " +
                std::to_string(least) + " services to compare rule sets");
        return;
    }
    r.cl.coach_budget = static_cast<int>(n);
}

// One row of the table of switches that take values. read_value_switch does the counting and the
// checks for missing values, so a row needs just the name, the number of values and the reader.
struct ValueSwitch {
    const char* name;
    std::size_t values;
    // A missing value is a usage error for these: the run would do something else than asked.
    bool required;
    // A plain function pointer, so the lambdas in the table cannot capture; all they change is
    // reached through the Reader.
    void (*read)(const std::vector<std::string>& values, Reader& r);
};

// The readers index v without a check of their own, because read_value_switch calls them with
// exactly the stated number of values, none of them empty. When a switch is repeated, --shot and
// --keys add to their lists, while the others replace the earlier value. A new switch also needs
// its line in help_text.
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
    {"--fast-forward", 1, true,
     [](const auto& v, Reader& r) { read_run_time("--fast-forward", v[0], r, r.cl.fast_forward); }},
    {"--evaluate", 1, true,
     [](const auto& v, Reader& r) {
         read_count("--evaluate", v[0], kMaxServices, r, r.cl.evaluate);
     }},
    {"--jobs", 1, true,
     [](const auto& v, Reader& r) { read_count("--jobs", v[0], kMaxJobs, r, r.cl.jobs); }},
    {"--evaluate-out", 1, true,
     [](const auto& v, Reader& r) { r.cl.evaluate_out = read_path(v[0], r.start_dir); }},
    {"--coach-budget", 1, true, [](const auto& v, Reader& r) { read_coach_budget(v[0], r); }},
    {"--coach-out", 1, true,
     [](const auto& v, Reader& r) { r.cl.coach_out = read_path(v[0], r.start_dir); }},
    {"--rules-file", 1, true,
     [](const auto& v, Reader& r) { r.cl.rules_file = read_path(v[0], r.start_dir); }},
    {"--replay", 1, true,
     [](const auto& v, Reader& r) { r.cl.replay = read_path(v[0], r.start_dir); }},
    {"--verify-replay", 1, true,
     [](const auto& v, Reader& r) { r.cl.verify_replay = read_path(v[0], r.start_dir); }},
    {"--restaurant", 1, true, [](const auto& v, Reader& r) { r.cl.restaurant = v[0]; }},
    {"--test-worker-abort", 1, false,
     [](const auto& v, Reader& r) { read_test_seed(v[0], r.cl.test_worker_abort); }},
    {"--test-worker-stop", 1, false,
     [](const auto& v, Reader& r) { read_test_seed(v[0], r.cl.test_worker_stop); }},
    {"--test-worker-silence", 1, false,
     [](const auto& v, Reader& r) { read_test_silence(v[0], r); }},
    {"--test-lab-services", 1, false,
     [](const auto& v, Reader& r) {
         read_count("--test-lab-services", v[0], kMaxServices, r, r.cl.test_lab_services);
     }},
};

// Two dashes are needed, so "-5" after --seed counts as its value and gets the range message
// rather than "missing value".
bool is_switch(const std::string& arg) { return arg.compare(0, 2, "--") == 0; }

// Switches that choose what the run does; the scripted ones run without a window.
constexpr const char* kScriptedModes[] = {"--evaluate", "--coach", "--verify-replay",
                                          "--restaurants"};
// The order matters: the entries from kSceneModesFrom on (--play, --editor, --options) are the
// scenes that may be combined. A mode that excludes the others has to stand before them, with
// kSceneModesFrom raised by one. A mode without a window also belongs in kScriptedModes; --replay
// is missing there because it opens the window.
constexpr const char* kModes[] = {"--evaluate", "--coach", "--verify-replay", "--restaurants",
                                  "--replay",   "--play",  "--editor",        "--options"};
// The windowed game's first scenes may be given together: the first in precedence wins.
constexpr std::size_t kSceneModesFrom = 5;

// Takes a pair of pointers rather than an array, so that check_modes can search just the scene
// part of kModes. The comparison is by text, since arg is a std::string.
bool is_one_of(const std::string& arg, const char* const* begin, const char* const* end) {
    return std::find_if(begin, end, [&](const char* m) { return arg == m; }) != end;
}

// Each assignment yields true, so one statement sets the field and tells the caller that the
// switch was known.
bool read_flag(const std::string& a, CommandLine& cl) {
    if (a == "--play") return cl.play = true;
    if (a == "--test-wall-paced") return cl.test_wall_paced = true;
    if (a == "--debug") return cl.debug = true;
    if (a == "--coach") return cl.coach = true;
    if (a == "--restaurants") return cl.restaurants = true;
    if (a == "--editor") return cl.editor = true;
    if (a == "--options") return cl.options = true;
    if (a == "--test-invalid-rule") return cl.test_invalid = true;
    if (a == "--test-first-service-guide") return cl.test_guide = true;
    if (a == "--help" || a == "-h") return cl.help = true;
    if (a == "--version") return cl.version = true;
    return false;
}

// Two modes at once: the run would quietly drop one of them.
void check_modes(Reader& r) {
    // A mode given twice is no clash: "--coach --coach" leaves one entry here.
    std::vector<std::string> distinct;
    for (const std::string& m : r.modes) {
        if (std::find(distinct.begin(), distinct.end(), m) == distinct.end()) distinct.push_back(m);
    }
    const auto scene_modes = static_cast<std::size_t>(
        std::count_if(distinct.begin(), distinct.end(), [](const std::string& m) {
            return is_one_of(m, std::begin(kModes) + kSceneModesFrom, std::end(kModes));
        }));
    // "--play --editor" gives 2 scene modes and 0 others and passes. "--replay FILE --play" gives
    // 1 and 1, and "--coach --restaurants" gives 0 and 2; both are refused.
    const std::size_t others = distinct.size() - scene_modes;
    if (others > 1 || (others == 1 && scene_modes > 0)) {
        r.error(distinct[0] + " and " + distinct[1] +
                " ask for two modes at once; give one (--help lists them)");
    }
}

// What was ignored is said once the whole line is known: a scripted run refuses it.
void settle(Reader& r) {
    check_modes(r);
    // Needed before the loop, because the same ignored text is an error in a scripted run and a
    // warning in the game.
    const bool scripted = is_scripted(r.cl);
    for (const std::string& text : r.ignored) {
        if (scripted)
            r.error(text + " (--help lists the switches)");
        else
            r.warn(text + ", ignored (--help lists the switches)");
    }
    // These checks look at the finished CommandLine, so the order of the switches does not matter:
    // --coach-out may stand before --coach.
    if (!r.cl.coach && !r.cl.coach_out.empty()) r.error("--coach-out works only with --coach");
    // Unseen frames are the window's own only when every frame lasts the same.
    if (r.cl.fast_forward > 0.f && r.cl.fixed_step <= 0.f)
        r.error("--fast-forward works only with --fixed-step");
    // The game's window has a coach of its own, in the rule editor; the other windowless modes
    // have none and would drop the budget.
    if (!r.cl.coach && scripted && r.cl.coach_budget > 0)
        r.error("--coach-budget works only with --coach or in the game (the rule editor's Coach)");
    // The preset's name was stored unread by its switch. In a scripted run an unknown one is
    // refused here with the list of known names; in the windowed game it passes this point
    // unchecked.
    const auto& presets = test_rule_set_names();
    if (scripted && !r.cl.rules_preset.empty() &&
        std::find(presets.begin(), presets.end(), r.cl.rules_preset) == presets.end()) {
        std::string known;
        for (const std::string& name : presets) known += (known.empty() ? "" : ", ") + name;
        r.error("Unknown rule set '" + r.cl.rules_preset + "' (--rules takes " + known + ")");
    }
}

// Reads the switch at args[i] with its values; returns how many values it used. A value that
// is itself a switch means the value is missing: that switch is read next.
std::size_t read_value_switch(const ValueSwitch& s, const std::vector<std::string>& args,
                              std::size_t i, Reader& r) {
    std::vector<std::string> values;
    // The bound on args.size() ends the loop early when the line runs out; the check after the
    // loop then finds too few values.
    for (std::size_t k = 1; k <= s.values && i + k < args.size(); ++k) {
        if (is_switch(args[i + k])) {
            const std::string text =
                std::string(s.name) + ": missing value before '" + args[i + k] + "'";
            // A required switch fails at once, whatever the run. For the others settle decides
            // later between a warning and an error.
            s.required ? r.error(text) : r.ignore(text);
            // In "--shot 2 --play" the switch turns up at k = 2, so 1 is returned. The caller's
            // index then stands on the "2", and its next step reads --play as a switch of its own.
            return k - 1;
        }
        values.push_back(args[i + k]);
    }
    if (values.size() < s.values) {
        const std::string text = std::string(s.name) + ": missing value";
        s.required ? r.error(text) : r.ignore(text);
        // The values that were there count as used, so they are not reported again as stray
        // arguments.
        return values.size();
    }
    // An empty value is what a shell gives for an unset variable ("$OUT"): taken as no value,
    // it would quietly turn a file for this run into the saved one, or an output into none.
    if (std::find(values.begin(), values.end(), std::string()) != values.end()) {
        const std::string text = std::string(s.name) + ": empty value";
        s.required ? r.error(text) : r.ignore(text);
        // The empty value did stand on the line, so the full count is skipped; otherwise the
        // caller would meet the empty text next and report it as a stray argument.
        return s.values;
    }
    s.read(values, r);
    return s.values;
}

}  // namespace

// args[0] is the program's name and is skipped. Warnings from the readers go to warn while the
// line is being read, whereas errors gather in the result's errors list for the caller to act on.
CommandLine read_command_line(const std::vector<std::string>& args, const Warn& warn,
                              const std::filesystem::path& start_dir) {
    CommandLine cl;
    Reader r{cl, warn, start_dir, {}, {}};
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Noted before the value is read, so a mode whose value turns out to be missing still
        // takes part in the check for clashes.
        if (is_one_of(a, std::begin(kModes), std::end(kModes))) r.modes.push_back(a);
        // Set from the switch's name alone: "--evaluate" without its number still makes the run
        // scripted, so settle applies the strict rules to the rest of the line.
        if (is_one_of(a, std::begin(kScriptedModes), std::end(kScriptedModes))) cl.scripted = true;
        const auto s = std::find_if(std::begin(kValueSwitches), std::end(kValueSwitches),
                                    [&](const ValueSwitch& v) { return a == v.name; });
        if (s != std::end(kValueSwitches)) {
            // Moves past the values used; the loop's own increment then moves past the switch.
            i += read_value_switch(*s, args, i, r);
        } else if (read_flag(a, cl)) {
        } else if (a.size() > 1 && a[0] == '-') {
            r.ignore("unknown switch '" + a + "'");
        } else {
            // A lone "-" ends up here too, since an unknown switch needs at least one character
            // after the dash.
            r.ignore("stray argument '" + a + "'");
        }
    }
    settle(r);
    return cl;
}

bool is_scripted(const CommandLine& cl) { return cl.scripted; }

std::string version_text() { return std::string("Tavolune ") + kGameVersion; }

// The default budget and the rule lab's service count are filled in from the code. The other
// limits are typed into the text, such as 0.001 to 0.05 for --fixed-step, so a change to their
// constants has to be repeated here.
std::string help_text() {
    return version_text() +
           ", a restaurant management game.\n"
           "Usage: tavolune [switches]\n"
           "\n"
           "The game:\n"
           "  --play                 start in the service\n"
           "  --editor               start in the rule editor\n"
           "  --options              start in the options\n"
           "  --replay FILE          watch a recorded service in the window\n"
           "  --restaurant ID        play restaurant ID instead of Tavolune, also in the modes "
           "without a window (--restaurants lists them)\n"
           "  --rules NAME           use a rule preset for this run: default, good, bad, helpers, "
           "defhelp, long\n"
           "  --rules-file FILE      use the rules in FILE for this run; nothing is saved\n"
           "  --seed N               fix the services' random seed (0 to 4294967295)\n"
           "  --win-score N          the score that wins a service (1 to 1000000000)\n"
           "  --save-dir DIR         keep the options, rules, high scores and recordings in DIR\n"
           "  --debug                start the service with the debug overlay\n"
           "\n"
           "Without a window (results on standard output, exit 0, 1 on failure, 2 on a usage "
           "error):\n"
           "  --evaluate N           play N services and print their results and a summary\n"
           "  --jobs N               worker processes for --evaluate and --coach (default: one per "
           "core)\n"
           "  --evaluate-out FILE    also write the results of --evaluate to FILE as JSON\n"
           "  --coach                search for better rules than those in force and print the "
           "edits\n"
           "  --coach-budget N       services the coach's search may play (default " +
           std::to_string(CoachSettings{}.budget) +
           "; also the rule editor's Coach)\n"
           "  --coach-out FILE       write the coach's proposal to FILE (rules-file layout) "
           "when it is better on unseen seeds\n"
           "  --verify-replay FILE   play a recording again and say whether it matches\n"
           "  --restaurants          list the restaurants, the first of the campaign first, with "
           "their targets\n"
           "\n"
           "For automated runs:\n"
           "  --quit-after T         quit T seconds after the start\n"
           "  --shot T FILE          take a screenshot T seconds after the start\n"
           "  --keys SCRIPT          press keys at set times, such as 1.5:E,2:shift+Tab~0.5\n"
           "  --fixed-step T         every frame lasts T seconds (0.001 to 0.05, or 1/60)\n"
           "  --fast-forward T       with --fixed-step: play the first T seconds unseen (keys as "
           "usual), drawing only --shot frames\n"
           "  --test-invalid-rule    add an invalid rule to the Host's rules\n"
           "  --test-wall-paced      with --fixed-step: never run ahead of the wall clock\n"
           "  --test-first-service-guide  show the first service's guide in a scripted run too\n"
           "  --test-worker-abort N  the evaluation worker handed seed N kills itself\n"
           "  --test-worker-stop N   the evaluation worker handed seed N stops (also in the "
           "rule lab and the editor's Coach)\n"
           "  --test-lab-services N  the rule lab's trials play N services instead of " +
           std::to_string(rule_lab::kServices) +
           "\n"
           "  --test-worker-silence T  end an evaluation worker after T seconds of silence\n"
           "\n"
           "  -h, --help             show this and stop\n"
           "  --version              show the version and stop\n";
}

// check_modes lets these three switches stand together, so the order of the tests settles which
// one wins: "--options --play" starts in the service. Without any of them the game opens on the
// menu.
FirstScene first_scene(const CommandLine& cl) {
    if (cl.play) return FirstScene::Service;
    if (cl.editor) return FirstScene::Editor;
    if (cl.options) return FirstScene::Options;
    return FirstScene::Menu;
}
