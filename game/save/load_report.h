#pragma once

#include "engine/log.h"

#include <string>
#include <utility>

// The warnings of one load. Every warning names the file's subsystem and marks the load as
// repaired, which later decides whether the file is set aside and written back.
class LoadReport {
public:
    explicit LoadReport(std::string prefix) : prefix_(std::move(prefix)) {}

    void warn(const std::string& what) {
        Log::warn(prefix_ + what);
        if (!repaired_) first_ = what;
        repaired_ = true;
    }
    bool repaired() const { return repaired_; }
    // The first warning, "" when there was none.
    const std::string& first() const { return first_; }

private:
    std::string prefix_;
    std::string first_;
    bool repaired_ = false;
};
