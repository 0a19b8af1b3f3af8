#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Child processes that talk to the game over one two-way channel (their standard input and
// output), for work spread over the processor cores. The system calls stay here.
namespace platform {

struct ChildProcess {
    int pid = -1;
    int channel = -1;  // the parent's end; -1 once closed
};

// How a child ended.
struct ChildEnd {
    bool clean = false;  // exit code 0
    std::string how;     // "exit code 3", "killed by signal 9"
};

// Starts `exe` with `args` (without the program name). The child's standard input and output are
// the channel, its standard error is ours, and it is killed when this process dies, so a worker
// never outlives the game. False with the system's reason in `error`.
bool start_child(const std::filesystem::path& exe, const std::vector<std::string>& args,
                 ChildProcess& child, std::string& error);

// Sends all of `text`; false when the child has gone (never a signal to this process).
bool send_text(int channel, const std::string& text);

// Waits at most `timeout_ms` (0: not at all, -1: without limit) until one of `channels` has
// something to read or has reached its end; returns those that have.
std::vector<int> wait_readable(const std::vector<int>& channels, int timeout_ms);

// Appends what is there to `into` without waiting; false at the end of the channel or on an
// error.
bool receive_some(int channel, std::string& into);

// Closes the channel, waits for the child to end and says how it ended.
ChildEnd reap_child(ChildProcess& child);

// Kills the child at once, then reaps it.
ChildEnd kill_child(ChildProcess& child);

// Lets every other process of the user go first when the processor is short (a worker playing
// behind the game's window).
void lower_priority();

// Ends this process as a kill from outside would; for testing how a crash is reported.
[[noreturn]] void kill_self();

// Stops this process as `kill -STOP` from outside would; for testing how a silent worker is
// reported. Returns only if something continues it.
void stop_self();

}  // namespace platform
