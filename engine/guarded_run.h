#pragma once

#include <functional>
#include <string>

// Runs `body` and returns its exit code. Whatever escapes it (a text thrown by a loader, a
// standard exception, anything else) becomes the fatal message titled `title`, which says where
// the log is, and the code `failure`: the process never ends without a word.
int run_guarded(const std::string& title, int failure, const std::function<int()>& body);
