#include "game/ui/rule_share.h"

#include "engine/log.h"
#include "game/common/utf8_text.h"
#include "game/save/save_system.h"

#include <SFML/Window/Clipboard.hpp>

namespace {

constexpr std::size_t kShownProblem = 80;  // a pasted essay must not fill the editor
// Six rules for each of four roles take under 3 KB as one line; far more is no rule set.
constexpr std::size_t kMaxPastedBytes = 64 * 1024;

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string SystemClipboard::text() const {
    const auto utf8 = sf::Clipboard::getString().toUtf8();
    return std::string(utf8.begin(), utf8.end());
}

void SystemClipboard::set_text(const std::string& text) {
    sf::Clipboard::setString(sf::String::fromUtf8(text.begin(), text.end()));
}

namespace rule_share {

std::string copy(Clipboard& clipboard, const RuleSets& sets) {
    clipboard.set_text(SaveSystem::rules_line(sets));
    Log::info("Rule editor: rules copied to the clipboard");
    return "Rules copied to the clipboard as one line of text.";
}

std::string paste(const Clipboard& clipboard, RuleSets& sets, bool& pasted) {
    pasted = false;
    const std::string text = trimmed(clipboard.text());
    // A rule set is a few KB at most; the desktop may hand over nothing at all for a very long
    // text, so an empty clipboard may be one too.
    if (text.empty())
        return "The clipboard holds no text, or more than the desktop hands over at once: "
               "nothing pasted.";
    if (text.size() > kMaxPastedBytes) {
        Log::warn("Rule editor: pasted text refused, " + std::to_string(text.size()) +
                  " bytes is too long for a rule set");
        return "The clipboard's text is too long for a rule set (" +
               std::to_string(text.size() / 1024) +
               " KB; a rule set takes a few KB): nothing pasted.";
    }
    std::string problem;
    RuleSets read = sets;
    if (!SaveSystem::read_rules_text(text, read, problem)) {
        if (problem.size() > kShownProblem) problem = utf8::cut(problem, kShownProblem) + "...";
        Log::warn("Rule editor: pasted text refused, " + problem);
        return "The clipboard does not hold a rule set (" + problem + "): nothing changed.";
    }
    sets = read;
    pasted = true;
    Log::info("Rule editor: rules pasted from the clipboard");
    return "Rules pasted from the clipboard.";
}

}  // namespace rule_share
