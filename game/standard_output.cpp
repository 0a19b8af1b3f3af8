/*
 * Checks standard output at both ends of a run: whether its descriptor exists, and whether the C++
 * and C buffers could be flushed.
 */
#include "game/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

bool standard_output_open() {
    if (::fcntl(STDOUT_FILENO, F_GETFD) != -1) return true;
    const int sink = ::open("/dev/null", O_WRONLY);
    if (sink > STDOUT_FILENO) ::close(sink);
    return false;
}

std::string standard_output_problem() {
    // Cleared first, so a value found after the flushes was set by them and not by some older
    // call.
    errno = 0;
    std::cout.flush();
    int error = errno;
    const bool flushed = std::fflush(stdout) == 0;
    if (error == 0) error = errno;
    if (std::cout.good() && flushed && !std::ferror(stdout)) return "";
    // A write that failed earlier took its reason with it.
    return std::string("cannot write to standard output") +
           (error != 0 ? std::string(" (") + std::strerror(error) + ")" : std::string());
}
