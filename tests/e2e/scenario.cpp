/*
 * Reads a scenario from a text file of directives, plays it with a copy of the game in a folder of
 * its own, and compares what the run left behind with the listed checks. read_scenario() fills the
 * Scenario; run_scenario() empties and lays out the folder, starts the program through
 * spawn_and_wait() and gathers log, output and exit code in a RunOutput; check_scenario() then
 * tests these and the folder itself. The folder must therefore still be there for the checks, and
 * clearing it up is left to the caller. Malformed directives throw, while failed checks come back
 * as lines of text.
 */
#include "tests/e2e/scenario.h"

#include "tests/e2e/private_display.h"

#include <SFML/Graphics/Image.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int kRunTimeoutSeconds = 240;
constexpr std::size_t kStampLength = 20;  // "YYYY-MM-DD HH:MM:SS "

// Also drops a carriage return, so scenario files with CRLF line ends read the same. A line of
// blanks alone gives an empty string.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> split_words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Reads "<<END" here-documents: the lines up to a line "END", each ending in a line feed.
std::string read_here_doc(std::istream& in, const std::string& marker) {
    std::string body;
    for (std::string line; std::getline(in, line);) {
        // Compared as it stands, without trim(), so an indented marker belongs to the body.
        if (line == marker) return body;
        body += line + "\n";
    }
    throw std::runtime_error("here-document without its end line " + marker);
}

// A file that cannot be opened reads as empty text; "file-exists" is the check that tells a
// missing file from an empty one.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> read_lines(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The search goes on behind the inserted text, so a `to` that contains `from` does not loop: "a"
// to "aa" turns "aba" into "aabaa". `from` must not be empty.
std::string replace_all(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos;
         at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
    return s;
}

// Runs `exe` in `dir` with stdout and stderr captured; kills it when it overruns. A run with
// mouse actions gets an X server of its own, its pointer driven beside the game.
int spawn_and_wait(const fs::path& exe, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env, const fs::path& dir,
                   const fs::path& cwd, const std::vector<MouseAction>& mouse,
                   std::vector<std::string>& mouse_notes) {
    // Declared before the driver so that it is destroyed after it, as the driver's xdotool calls
    // need the server. The forked child ends in an exec or _exit and so does not run this
    // destructor, which would stop the server under the game.
    std::unique_ptr<PrivateDisplay> display;
    if (!mouse.empty()) {
        display = std::make_unique<PrivateDisplay>();
        // The run goes ahead without pointer input; this note then explains the checks that fail
        // for want of it.
        if (display->name().empty()) mouse_notes.push_back("no X server of its own for the mouse");
    }
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (display && !display->name().empty()) setenv("DISPLAY", display->name().c_str(), 1);
        // `dir` and `exe` are used after this change of folder, so both have to be absolute paths.
        if (chdir(cwd.c_str()) != 0) _exit(126);
        const int out = open((dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int nul = open("/dev/null", O_RDONLY);
        dup2(out, 1);
        dup2(err, 2);
        dup2(nul, 0);
#if defined(__SANITIZE_ADDRESS__)
        // A sanitized game: the Mesa driver keeps 112 bytes of the window's context past exit, so
        // leaks are left to the unit tests, which see our own allocations.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
#endif
        // Applied last, so a scenario's own values win over the DISPLAY and ASAN_OPTIONS set
        // above. An empty value removes the variable instead of setting it to nothing.
        for (const auto& [k, v] : env) {
            if (v.empty())
                unsetenv(k.c_str());
            else
                setenv(k.c_str(), replace_all(v, "{dir}", dir.string()).c_str(), 1);
        }
        // Holds pointers into exe_s and `args`, which stay alive until the exec replaces the
        // process. The casts satisfy execv's signature; it does not write to the strings.
        std::vector<char*> argv;
        const std::string exe_s = exe.string();
        argv.push_back(const_cast<char*>(exe_s.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe_s.c_str(), argv.data());
        _exit(127);
    }
    // Created after the fork for two reasons: its constructor takes the present as the game's
    // start, and the child, which allocates and changes its environment, is not forked beside a
    // running driver thread.
    std::unique_ptr<MouseDriver> driver;
    if (display && !display->name().empty())
        driver = std::make_unique<MouseDriver>(display->name(), mouse);
    // Counted from here, so the time the X server took to start is not charged to the game.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(kRunTimeoutSeconds);
    int status = 0;
    bool overran = false;
    // With WNOHANG the call gives 0 while the game still runs, which lets the loop watch the
    // deadline between short sleeps.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, so no zombie is left behind.
            waitpid(pid, &status, 0);
            overran = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (driver) {
        // Stopped before the notes are fetched, so the thread can add no more. The assignment
        // loses nothing: the note about a missing server is written just when there is no driver.
        driver->stop();
        mouse_notes = driver->notes();
    }
    // Kept apart from the 137 that a SIGKILL from elsewhere would give. A death by signal becomes
    // 128 plus its number, as in a shell: 11 gives 139.
    if (overran) return -2;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

bool any_line_contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Returns an empty string when all is well, else the reason. Without a width and height in `w` it
// is enough that the image can be read.
std::string check_png(const fs::path& file, const std::vector<std::string>& w) {
    sf::Image image;
    if (!image.loadFromFile(file.string())) return "cannot read image " + file.string();
    const sf::Vector2u size = image.getSize();
    if (w.size() >= 2 && (size.x != std::stoul(w[0]) || size.y != std::stoul(w[1]))) {
        return "image " + file.string() + " is " + std::to_string(size.x) + "x" +
               std::to_string(size.y);
    }
    return "";
}

// Takes X Y R G B and an optional tolerance, which holds for each colour channel and includes its
// limit; alpha is not compared. With "10 20 200 100 50 5" a pixel of 204,97,55 passes, while
// 204,97,56 fails because blue is off by 6.
std::string check_pixel(const fs::path& file, const std::vector<std::string>& w) {
    sf::Image image;
    if (!image.loadFromFile(file.string())) return "cannot read image " + file.string();
    if (w.size() < 5) return "pixel check needs X Y R G B";
    const unsigned x = std::stoul(w[0]), y = std::stoul(w[1]);
    const int tol = w.size() > 5 ? std::stoi(w[5]) : 0;
    // Has to come before getPixel(), which does not check its coordinates.
    if (x >= image.getSize().x || y >= image.getSize().y) return "pixel outside the image";
    const sf::Color c = image.getPixel(x, y);
    const int want[3] = {std::stoi(w[2]), std::stoi(w[3]), std::stoi(w[4])};
    const int got[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(want[i] - got[i]) > tol) {
            return "pixel (" + w[0] + "," + w[1] + ") of " + file.filename().string() + " is " +
                   std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
        }
    }
    return "";
}

}  // namespace

// Matches 21 characters but removes 20, so the bracket that opens the level stays. Lines of
// another shape, or too short for it, come back unchanged.
std::string strip_time_stamp(const std::string& line) {
    // "YYYY-MM-DD HH:MM:SS [": digits everywhere but at the separators.
    static const std::string shape = "0000-00-00 00:00:00 [";
    if (line.size() < shape.size()) return line;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(line[i])) != 0;
        // A '0' in the shape stands for any digit; the other characters must match exactly.
        if (shape[i] == '0' ? !digit : line[i] != shape[i]) return line;
    }
    return line.substr(kStampLength);
}

Scenario read_scenario(const fs::path& file) {
    Scenario s;
    s.name = file.stem().string();
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    for (std::string line; std::getline(in, line);) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) throw std::runtime_error("not a directive: " + line);
        const std::string kind = line.substr(0, colon);
        std::string rest = trim(line.substr(colon + 1));
        std::string doc;
        const auto here = rest.find("<<");
        // Handled before the kind is looked at, so a here-document can follow any directive.
        // "write: a/b.txt <<END" gives rest "a/b.txt" and the following lines as doc; they are
        // taken from the same stream, so the loop resumes after END.
        if (here != std::string::npos) {
            doc = read_here_doc(in, trim(rest.substr(here + 2)));
            rest = trim(rest.substr(0, here));
        }
        if (kind == "run") {
            // Split at blanks with no quoting, so an argument cannot contain a space. A second
            // "run" replaces the first.
            s.args = split_words(rest);
        } else if (kind == "layout") {
            s.with_res = rest != "no-res";
        } else if (kind == "cwd") {
            s.cwd = rest;
        } else if (kind == "env") {
            const auto eq = rest.find('=');
            // Split at the first '=', so "A=b=c" sets A to "b=c". Both "A" and "A=" store an empty
            // value, which unsets A for the game.
            s.env[rest.substr(0, eq)] = eq == std::string::npos ? "" : rest.substr(eq + 1);
        } else if (kind == "mkdir") {
            s.dirs.push_back(rest);
        } else if (kind == "write") {
            s.files.emplace_back(rest, doc);
        } else if (kind == "link") {
            const auto words = split_words(rest);
            if (words.size() != 2) throw std::runtime_error("link needs WHERE and TARGET: " + line);
            s.links.emplace_back(words[0], words[1]);
        } else if (kind == "fifo") {
            s.fifos.push_back(rest);
        } else if (kind == "mouse") {
            s.mouse.push_back(parse_mouse_action(rest));
        } else if (kind == "repeat") {
            // Text that is not a number counts as 0 and is raised to one run.
            s.repeat = std::max(1, std::atoi(rest.c_str()));
        } else {
            // Any other kind is taken as a check, its name untested until check_scenario().
            // "log-count: 3 service resumes" gives arg "3" and text "service resumes"; a check
            // without a leading argument is cut the same way and joined again later.
            const auto space = rest.find(' ');
            Scenario::Check c{kind, rest.substr(0, space),
                              space == std::string::npos ? "" : trim(rest.substr(space + 1))};
            if (here != std::string::npos) c.text = doc;
            s.checks.push_back(c);
        }
    }
    return s;
}

RunOutput run_scenario(const Scenario& s, const fs::path& exe, const fs::path& res,
                       const fs::path& dir) {
    // Clears what an earlier run left, which would also make the copy below fail. Everything in
    // `dir` is lost, so it must be a folder kept for this purpose.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A copy, not a link: the game finds its folder through the path it was started from.
    fs::copy_file(exe, dir / "tavolune");
    // A link to the shared folder, so writing below res/ would change the real one. A scenario
    // that needs its own res/ uses "no-res" and links single entries through "{res}".
    if (s.with_res) fs::create_directory_symlink(res, dir / "res");
    for (const auto& d : s.dirs) fs::create_directories(dir / d);
    if (!s.cwd.empty()) fs::create_directories(dir / s.cwd);
    for (const auto& [rel, text] : s.files) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
    for (const auto& [rel, target] : s.links) {
        fs::create_directories((dir / rel).parent_path());
        // The target need not exist, so a scenario can set up a dangling link.
        fs::create_symlink(replace_all(target, "{res}", res.string()), dir / rel);
    }
    for (const auto& rel : s.fifos) {
        fs::create_directories((dir / rel).parent_path());
        if (mkfifo((dir / rel).c_str(), 0600) != 0)
            throw std::runtime_error("cannot make the named pipe " + rel);
    }
    std::vector<std::string> args;
    for (const auto& a : s.args) {
        const std::string placed = replace_all(a, "{dir}", dir.string());
        args.push_back(
            replace_all(replace_all(placed, "{services}", std::to_string(E2E_EVALUATE_SERVICES)),
                        "{replays}", REPLAY_DIR));
    }

    RunOutput out;
    out.exit_code =
        spawn_and_wait(dir / "tavolune", args, s.env, dir, dir / s.cwd, s.mouse, out.mouse_notes);
    out.raw_log = read_lines(dir / "tavolune.log");
    // Paths name the run's own folder; "{dir}" keeps logs of repeated runs comparable.
    for (const auto& l : out.raw_log) {
        // raw_log keeps the lines as written. In `log` the stamp and the folder are gone, which
        // lets runs in different folders be compared line by line.
        out.log.push_back(replace_all(strip_time_stamp(l), dir.string(), "{dir}"));
    }
    // Kept as written, so a path on stdout still shows the real folder, unlike in the log and on
    // stderr.
    out.stdout_text = read_file(dir / "stdout.txt");
    out.stderr_text = replace_all(read_file(dir / "stderr.txt"), dir.string(), "{dir}");
    return out;
}

// Goes through all the checks instead of stopping at the first failure; an empty result means that
// the run passed.
std::vector<std::string> check_scenario(const Scenario& s, const RunOutput& out,
                                        const fs::path& dir) {
    std::vector<std::string> failures;
    auto fail = [&](const std::string& why) { failures.push_back(why); };
    const auto& log = out.log;
    for (const auto& c : s.checks) {
        // Joins the two halves that read_scenario() cut at the first space, for checks whose whole
        // text is one phrase. Several blanks at that place have become one.
        const std::string whole = trim(c.arg + (c.text.empty() ? "" : " " + c.text));
        const auto words = split_words(c.text);
        if (c.kind == "exit") {
            if (out.exit_code != std::atoi(c.arg.c_str()))
                fail("exit code " + std::to_string(out.exit_code) + ", expected " + c.arg);
        } else if (c.kind == "log-first") {
            // Compares the end of the line, so a check may leave out the level in front of the
            // message.
            if (log.empty() || !ends_with(log.front(), whole))
                fail("first log line is not: " + whole);
        } else if (c.kind == "log-last") {
            if (log.empty() || !ends_with(log.back(), whole))
                fail("last log line is not: " + whole);
        } else if (c.kind == "log-has") {
            if (!any_line_contains(log, whole)) fail("no log line contains: " + whole);
        } else if (c.kind == "log-lacks") {
            if (any_line_contains(log, whole)) fail("a log line contains: " + whole);
        } else if (c.kind == "log-count") {
            // Counts lines, not occurrences: a line that holds the text twice adds one.
            const auto n = std::count_if(log.begin(), log.end(), [&](const std::string& l) {
                return l.find(c.text) != std::string::npos;
            });
            if (n != std::atoi(c.arg.c_str()))
                fail(std::to_string(n) + " log lines contain '" + c.text + "', expected " + c.arg);
        } else if (c.kind == "stdout-has") {
            if (out.stdout_text.find(whole) == std::string::npos) fail("stdout lacks: " + whole);
        } else if (c.kind == "stdout-lacks") {
            if (out.stdout_text.find(whole) != std::string::npos) fail("stdout has: " + whole);
        } else if (c.kind == "stdout-lines") {
            // Counts line feeds, so a last line without one is not included.
            const auto n = std::count(out.stdout_text.begin(), out.stdout_text.end(), '\n');
            if (n != std::atoi(c.arg.c_str()))
                fail(std::to_string(n) + " lines on stdout, expected " + c.arg);
        } else if (c.kind == "stderr-has") {
            if (out.stderr_text.find(whole) == std::string::npos) fail("stderr lacks: " + whole);
        } else if (c.kind == "file-exists") {
            if (!fs::exists(dir / c.arg)) fail("missing file " + c.arg);
        } else if (c.kind == "file-missing") {
            if (fs::exists(dir / c.arg)) fail("unexpected file " + c.arg);
        } else if (c.kind == "file-is") {
            const std::string got = read_file(dir / c.arg);
            // An exact comparison. A here-document ends in a line feed, so the file must too.
            if (got != c.text) fail("file " + c.arg + " differs:\n" + got);
        } else if (c.kind == "file-has") {
            if (read_file(dir / c.arg).find(c.text) == std::string::npos)
                fail("file " + c.arg + " lacks: " + c.text);
        } else if (c.kind == "png") {
            const auto why = check_png(dir / c.arg, words);
            if (!why.empty()) fail(why);
        } else if (c.kind == "pixel") {
            const auto why = check_pixel(dir / c.arg, words);
            if (!why.empty()) fail(why);
        } else {
            // A misspelt directive ends up here and fails the scenario instead of being passed
            // over.
            fail("unknown check " + c.kind);
        }
    }
    return failures;
}
