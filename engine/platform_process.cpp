/*
 * Starts child processes over a Unix socket pair, moves bytes in both directions and turns a
 * child's wait status into words. A child begins in start_child, talks through send_text,
 * wait_readable and receive_some, and ends in reap_child or kill_child, which close the channel
 * and collect the status. ChildProcess carries the process id and channel between these calls,
 * with -1 for none.
 */
#include "engine/platform_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;
constexpr int kExecFailed = 127;

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Runs in the child between fork and exec: only calls that are safe there.
[[noreturn]] void become_child(int channel, pid_t parent, const char* exe, char* const* argv) {
    // The copies dup2 makes are not close-on-exec, so they survive execv while the original
    // descriptor closes.
    if (::dup2(channel, STDIN_FILENO) < 0 || ::dup2(channel, STDOUT_FILENO) < 0) {
        ::_exit(kExecFailed);
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before the line above took effect.
    if (::getppid() != parent) ::_exit(kExecFailed);
    ::execv(exe, argv);
    ::_exit(kExecFailed);
}

// Exit code 3 gives {false, "exit code 3"}. A program that could not be executed also ends up
// here, as exit code 127, because start_child has already returned true by then.
ChildEnd describe(int status) {
    if (WIFEXITED(status)) {
        return {WEXITSTATUS(status) == 0, "exit code " + std::to_string(WEXITSTATUS(status))};
    }
    if (WIFSIGNALED(status)) return {false, "killed by signal " + std::to_string(WTERMSIG(status))};
    return {false, "ended in an unknown way"};
}

}  // namespace

bool start_child(const std::filesystem::path& exe, const std::vector<std::string>& args,
                 ChildProcess& child, std::string& error) {
    int ends[2];
    // Close-on-exec: another worker must not hold this channel open, or its end is never seen.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error = std::strerror(errno);
        return false;
    }
    const std::string program = exe.string();
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), args.begin(), args.end());
    // Built before the fork, since allocating in the child could hang on a heap lock another
    // thread held. The pointers lead into `texts`, which must not change from here on.
    std::vector<char*> argv;
    for (auto& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::strerror(errno);
        close_fd(ends[0]);
        close_fd(ends[1]);
        return false;
    }
    if (pid == 0) become_child(ends[1], parent, program.c_str(), argv.data());
    // While this process held the child's end too, receive_some would never see the channel close.
    close_fd(ends[1]);
    child.pid = pid;
    child.channel = ends[0];
    return true;
}

bool send_text(int channel, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        // A send may take only part of the text, so the loop goes on from `sent`.
        const ssize_t n = ::send(channel, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::vector<int> wait_readable(const std::vector<int>& channels, int timeout_ms) {
    std::vector<pollfd> fds;
    for (int c : channels) fds.push_back({c, POLLIN, 0});
    std::vector<int> ready;
    // With no channels and a timeout of -1, poll would never return.
    if (fds.empty()) return ready;
    int n = 0;
    do {
        n = ::poll(fds.data(), fds.size(), timeout_ms);
    } while (n < 0 && errno == EINTR);
    for (const pollfd& p : fds) {
        // Hang-ups and errors are reported too, though only POLLIN was asked for; receive_some
        // then finds the end.
        if (p.revents != 0) ready.push_back(p.fd);
    }
    return ready;
}

bool receive_some(int channel, std::string& into) {
    char buffer[kReadChunk];
    while (true) {
        const ssize_t n = ::recv(channel, buffer, sizeof buffer, MSG_DONTWAIT);
        // One call takes at most 65536 bytes; the rest waits for the next call.
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        // Nothing there yet is no end; anything else (0: the child closed it) is.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

ChildEnd reap_child(ChildProcess& child) {
    // Closed before waiting: a child blocked reading its input sees the end and can finish, where
    // otherwise both could wait forever.
    close_fd(child.channel);
    if (child.pid < 0) return {false, "not started"};
    int status = 0;
    pid_t r = 0;
    do {
        r = ::waitpid(child.pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    child.pid = -1;
    return r < 0 ? ChildEnd{false, std::strerror(errno)} : describe(status);
}

ChildEnd kill_child(ChildProcess& child) {
    if (child.pid > 0) ::kill(child.pid, SIGKILL);
    return reap_child(child);
}

void lower_priority() {
    constexpr int kBackgroundNice = 10;
    // Failing leaves the worker at the normal priority: slower screen, same results.
    (void)setpriority(PRIO_PROCESS, 0, kBackgroundNice);
}

void kill_self() {
    ::raise(SIGKILL);
    ::_exit(kExecFailed);
}

void stop_self() { ::raise(SIGSTOP); }

}  // namespace platform
