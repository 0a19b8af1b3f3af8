#pragma once

#include <sys/types.h>

#include <string>

// An X server of the run's own, for runs that move the pointer: the suite's games share one
// server, and a pointer moved there would wander over their windows, while their windows (all
// titled alike) could take our clicks. Stopped and waited for when destroyed.
class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N" once the server accepts clients; empty when it could not be started.
    const std::string& name() const { return name_; }

private:
    pid_t server_ = -1;
    std::string name_;
};
