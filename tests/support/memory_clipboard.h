#pragma once

#include "game/ui/rule_share.h"

#include <string>

// A clipboard in memory: the tests need no desktop. It writes through to a string the test owns,
// so a test can read what was copied and seed what is pasted.
class MemoryClipboard : public Clipboard {
public:
    explicit MemoryClipboard(std::string* held) : held_(held) {}
    std::string text() const override { return *held_; }
    void set_text(const std::string& t) override { *held_ = t; }

private:
    std::string* held_;
};
