/*
 * Finds out whether text sent to standard output really went out. One path checks std::cout and
 * stdio after the fact; the other puts StandardOutputBuffer under std::cout, which writes to the
 * descriptor itself and remembers why the first write failed.
 */
#include "game/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

bool standard_output_open() {
    // F_GETFD only asks for the descriptor's flags, so it fails on a closed one and changes
    // nothing on an open one.
    if (::fcntl(STDOUT_FILENO, F_GETFD) != -1) return true;
    const int sink = ::open("/dev/null", O_WRONLY);
    if (sink > STDOUT_FILENO) ::close(sink);
    return false;
}

std::string standard_output_problem() {
    errno = 0;
    std::cout.flush();
    // Taken before fflush, which may overwrite errno.
    int error = errno;
    const bool flushed = std::fflush(stdout) == 0;
    if (error == 0) error = errno;
    if (std::cout.good() && flushed && !std::ferror(stdout)) return "";
    // A write that failed earlier took its reason with it.
    return std::string("cannot write to standard output") +
           (error != 0 ? std::string(" (") + std::strerror(error) + ")" : std::string());
}

StandardOutputBuffer::StandardOutputBuffer() {
    // Text already waiting in the old buffer goes out first, which keeps the order.
    std::cout.flush();
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    replaced_ = std::cout.rdbuf(this);
}

StandardOutputBuffer::~StandardOutputBuffer() {
    drain();
    std::cout.rdbuf(replaced_);
}

// After a failed write nothing more is sent: the results are lost already, and a tail arriving
// once space is free again would pass for the whole.
bool StandardOutputBuffer::drain() {
    // A write may take only part: if 1000 of 4096 bytes go out, the next round sends the other
    // 3096. An interrupted write is retried, and one that takes nothing counts as EIO.
    const char* at = pbase();
    while (error_ == 0 && at < pptr()) {
        const ssize_t n = ::write(STDOUT_FILENO, at, static_cast<std::size_t>(pptr() - at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error_ = n < 0 ? errno : EIO;
        if (n > 0) at += n;
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

StandardOutputBuffer::int_type StandardOutputBuffer::overflow(int_type c) {
    // Draining empties the buffer, so `c` has room below; an eof argument only asks for the drain.
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int StandardOutputBuffer::sync() { return drain() ? 0 : -1; }

std::string StandardOutputBuffer::problem() {
    std::cout.flush();
    drain();
    if (error_ == 0 && std::cout.good()) return "";
    return std::string("cannot write to standard output") +
           (error_ != 0 ? std::string(" (") + std::strerror(error_) + ")" : std::string());
}
