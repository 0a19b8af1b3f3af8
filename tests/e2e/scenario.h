#pragma once

#include "tests/e2e/mouse_driver.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// One end-to-end run of the game, read from a scenario file:
//
//   # comment
//   run: --quit-after 1 --shot 0.5 {dir}/shot.png     arguments; {dir} is the run's own folder,
//                                                      {services} the count of a long evaluation,
//                                                      {replays} the folder of tests/replays
//   layout: no-res                                     leave "res" out of the run's folder
//   cwd: elsewhere                                     start from {dir}/elsewhere (made empty)
//   env: DISPLAY=                                      set (or, with no value, unset) a variable;
//                                                      {dir} in the value is the run's folder
//   mkdir: save                                        make a folder inside {dir}
//   write: save/options.json <<END                     write a file inside {dir}
//   ...lines...
//   END
//   link: save/options.json /dev/zero                  make a symbolic link inside {dir};
//                                                      {res} in the target is the real "res"
//   fifo: save/rules.json                              make a named pipe inside {dir}
//   mouse: 2.5 960 750 click                           at 2.5 s of wall-clock time after the
//                                                      start, move the real pointer to (960, 750)
//                                                      of the 1920 x 1080 view, then click; the
//                                                      action is one of move (the default),
//                                                      click, right, wheelup, wheeldown, or
//                                                      outside (a click on the desktop that
//                                                      takes the focus away; X Y unused); a
//                                                      click focuses the window first; a run
//                                                      with these has an X server of its own
//   repeat: 2                                          run twice; logs match bar time stamps
//   exit: 0                                            the expected exit code
//   log-first: Tavolune starting                       the first log line's message
//   log-last: Tavolune closed normally                 the last log line's message
//   log-has: Screenshot saved:                         some log line contains the text
//   log-lacks: error                                   no log line contains the text
//   log-count: 4 Unknown rule set                      so many log lines contain the text
//   stdout-has: wins                                   standard output contains the text
//   stdout-lacks: Loaded                               standard output does not contain it
//   stdout-lines: 7                                    standard output has so many lines
//   stderr-has: Error: The res folder is missing.      standard error contains the text (the
//                                                      run's folder written as {dir})
//   file-exists: save/options.json.bad
//   file-missing: save/rules.json
//   file-is: save/options.json <<END                   exact file contents
//   ...
//   END
//   file-has: save/options.json "vsync": true          the file contains the text
//   png: shot.png 1600 900                             a PNG of that size
//   pixel: shot.png 10 10 0 0 0 8                      colour at a pixel, with a tolerance
struct Scenario {
    struct Check {
        std::string kind;
        std::string arg;   // first word (a path or a number), may be empty
        std::string text;  // the rest of the line, or the here-document
    };

    std::string name;
    std::vector<std::string> args;
    bool with_res = true;
    std::string cwd;
    int repeat = 1;
    std::map<std::string, std::string> env;
    std::vector<std::string> dirs;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::pair<std::string, std::string>> links;  // where, to what
    std::vector<std::string> fifos;
    std::vector<MouseAction> mouse;
    std::vector<Check> checks;
};

Scenario read_scenario(const std::filesystem::path& file);

struct RunOutput {
    int exit_code = -1;
    std::vector<std::string> log;  // messages, time stamps removed
    std::vector<std::string> raw_log;
    std::string stdout_text;
    std::string stderr_text;
    std::vector<std::string> mouse_notes;  // what the pointer did, for failure reports
};

// Prepares `dir` (a copy of the executable, "res" linked in, seeded files) and runs the game there.
RunOutput run_scenario(const Scenario& s, const std::filesystem::path& exe,
                       const std::filesystem::path& res, const std::filesystem::path& dir);

// Failures of the checks, one text each; empty when the run met them all.
std::vector<std::string> check_scenario(const Scenario& s, const RunOutput& out,
                                        const std::filesystem::path& dir);

std::string strip_time_stamp(const std::string& line);
