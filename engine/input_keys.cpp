// Key names as the options file, the options panel and the --keys script spell them.

#include "engine/input.h"

#include <cctype>
#include <string>

namespace {

using Key = Input::Key;
using K = sf::Keyboard;
constexpr Key kNoKey = sf::Keyboard::Unknown;
constexpr int kLetters = 26;
constexpr int kDigits = 10;
constexpr int kFunctionKeys = 15;
// Both prefixes are lower case because they are compared with text that key_from_name has already
// lowered.
const std::string kShiftPrefix = "shift+";
const std::string kKeypadPrefix = "num";

struct NamedKey {
    const char* name;
    Key key;
};

// Searched in this order: when a key has several names, the first one is the one printed.
constexpr NamedKey kNamedKeys[] = {
    {"Up", K::Up},
    {"Down", K::Down},
    {"Left", K::Left},
    {"Right", K::Right},
    {"Enter", K::Enter},
    {"Return", K::Enter},
    {"Space", K::Space},
    {"Esc", K::Escape},
    {"Escape", K::Escape},
    {"Tab", K::Tab},
    {"Backspace", K::Backspace},
    {"Delete", K::Delete},
    {"Del", K::Delete},
    {"Insert", K::Insert},
    {"Ins", K::Insert},
    {"PageUp", K::PageUp},
    {"PgUp", K::PageUp},
    {"PageDown", K::PageDown},
    {"PgDn", K::PageDown},
    {"Minus", K::Hyphen},
    {"Plus", K::Equal},
    {"Home", K::Home},
    {"End", K::End},
    {"Comma", K::Comma},
    {"Period", K::Period},
    {"Semicolon", K::Semicolon},
    {"Slash", K::Slash},
    {"Backslash", K::Backslash},
    {"LBracket", K::LBracket},
    {"RBracket", K::RBracket},
    {"Quote", K::Quote},
    {"Tilde", K::Tilde},
    {"LShift", K::LShift},
    {"RShift", K::RShift},
    {"LCtrl", K::LControl},
    {"RCtrl", K::RControl},
    {"LAlt", K::LAlt},
    {"RAlt", K::RAlt},
    {"NumAdd", K::Add},
    {"NumSub", K::Subtract},
    {"NumMul", K::Multiply},
    {"NumDiv", K::Divide},
};
// Adding or removing a row means changing this count as well, or the build stops here.
static_assert(sizeof kNamedKeys / sizeof kNamedKeys[0] == 42, "the named-key table has 42 keys");

// Relies on SFML numbering each group of keys consecutively: offset(K::A, 2) is K::C.
Key offset(Key first, int n) { return static_cast<Key>(first + n); }

bool in_range(Key key, Key first, int count) { return key >= first && key < first + count; }

std::string lower(std::string text) {
    // The cast to unsigned char is required: std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII text.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool starts_with(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix compares as unequal, so no length check is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// "f" then leading digits; anything past the digits is ignored ("f1x" is F1). The number is
// capped while reading, so a long run of digits cannot overflow.
Key function_key(const std::string& name) {
    int number = 0;
    for (std::size_t i = 1; i < name.size() && is_digit(name[i]); ++i) {
        number = number * 10 + (name[i] - '0');
        if (number > kFunctionKeys) return kNoKey;
    }
    // F1 is number 1, hence the minus one: "f12" gives offset 11. "f0" stops at 0 and yields no
    // key, and "f16" has already returned above.
    return number >= 1 ? offset(K::F1, number - 1) : kNoKey;
}

// Lowers the table's names as well, so "PgUp" matches "pgup" while the table keeps the spelling
// that key_name prints.
Key named_key(const std::string& lowered) {
    for (const NamedKey& entry : kNamedKeys) {
        if (lower(entry.name) == lowered) return entry.key;
    }
    return kNoKey;
}

// Expects lowered text; an upper-case letter would match no branch.
Key parse(const std::string& name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return offset(K::A, name[0] - 'a');
    if (name.size() == 1 && is_digit(name[0])) return offset(K::Num0, name[0] - '0');
    // The digit test lets four-character names without a final digit fall through to the table, as
    // longer ones like "numadd" do.
    if (name.size() == 4 && starts_with(name, kKeypadPrefix) && is_digit(name[3])) {
        return offset(K::Numpad0, name[3] - '0');
    }
    // A lone "f" was already taken as the letter above, so this needs at least one digit after it.
    if (name.size() >= 2 && name[0] == 'f' && is_digit(name[1])) return function_key(name);
    return named_key(name);
}

}  // namespace

// The names it prints parse back to the same key, since reading ignores case: Numpad7 gives
// "Num7", which is lowered to "num7" and found again. A key with no name gives an empty text.
std::string Input::key_name(Key key) {
    if (in_range(key, K::A, kLetters)) return std::string(1, static_cast<char>('A' + key - K::A));
    if (in_range(key, K::Num0, kDigits)) {
        return std::string(1, static_cast<char>('0' + key - K::Num0));
    }
    if (in_range(key, K::Numpad0, kDigits)) return "Num" + std::to_string(key - K::Numpad0);
    if (in_range(key, K::F1, kFunctionKeys)) return "F" + std::to_string(key - K::F1 + 1);
    for (const NamedKey& entry : kNamedKeys) {
        if (entry.key == key) return entry.name;
    }
    return "";
}

// "Shift+F5" becomes "shift+f5", sets `shift` and returns F5. `shift` is written on every call,
// even when the name is unknown and the result is kNoKey.
Input::Key Input::key_from_name(const std::string& name, bool& shift) {
    std::string lowered = lower(name);
    shift = starts_with(lowered, kShiftPrefix);
    if (shift) lowered.erase(0, kShiftPrefix.size());
    return parse(lowered);
}
