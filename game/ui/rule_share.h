#pragma once

#include "game/rules/rules.h"

#include <string>

// Sharing a rule set as one line of text through the clipboard. The clipboard sits behind this
// small interface so the copy and the paste can be tried without a desktop that owns one.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string text() const = 0;
    virtual void set_text(const std::string& text) = 0;
};

// The desktop's clipboard (needs a window open).
class SystemClipboard : public Clipboard {
public:
    std::string text() const override;
    void set_text(const std::string& text) override;
};

namespace rule_share {

// Puts `sets` on the clipboard as one line (the rules file's layout) and says so.
std::string copy(Clipboard& clipboard, const RuleSets& sets);

// Replaces `sets` with the rule set on the clipboard. A text that does not read as a whole,
// sound rule set changes nothing; the returned sentence says which way it went.
std::string paste(const Clipboard& clipboard, RuleSets& sets, bool& pasted);

}  // namespace rule_share
