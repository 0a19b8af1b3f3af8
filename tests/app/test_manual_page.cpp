/*
 * Checks that the --help text and the manual page name the same switches. One reader for each
 * format reduces its text to a set of names, and a set difference taken in both directions shows
 * what one side lacks. The readers and the difference are first tried on small fixed inputs, then
 * the last test applies them to the real help text and page.
 */
#include "game/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Switches = std::set<std::string>;

// A switch line of --help starts with two spaces and a dash; its first column ends at the first
// run of two spaces: "  -h, --help             show this and stop".
Switches switches_in_help(const std::string& help) {
    // Group 1 holds the switch names alone; argument words parted by single spaces may follow. For
    // "  --shot T FILE          take" it is "--shot", and a switch mentioned in the description
    // stays out.
    static const std::regex line("^  (-[^ ,]+(?:,? -[^ ,]+)*)(?: [^ ]+)*(?:  |$)");
    static const std::regex name("-{1,2}[a-z][a-z0-9-]*");
    Switches found;
    std::istringstream in(help);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (!std::regex_search(text, m, line)) continue;
        // A named copy, because the regex iterators point into the string while they run.
        const std::string column = m[1];
        for (std::sregex_iterator i(column.begin(), column.end(), name), end; i != end; ++i) {
            found.insert(i->str());
        }
    }
    return found;
}

// An entry of the manual page is a .TP paragraph whose tag line names the switch, with roff's
// escaped dashes: ".BI \-\-shot " T FILE"" or ".BR \-h ", " \-\-help".
Switches switches_in_manual(const std::string& page) {
    // A name must follow a space, a quote or the line's start, so the inner dashes of a long
    // switch do not begin a new one. The group leaves that leading character out.
    static const std::regex name("(?:^|[ \"])((?:\\\\-){1,2}[a-z][a-z0-9\\\\-]*)");
    Switches found;
    std::istringstream in(page);
    bool tag = false;
    for (std::string text; std::getline(in, text);) {
        // The prefix also accepts .BI and .BR, which mix fonts on one line.
        if (tag && text.rfind(".B", 0) == 0) {
            for (std::sregex_iterator i(text.begin(), text.end(), name), end; i != end; ++i) {
                found.insert(std::regex_replace((*i)[1].str(), std::regex("\\\\-"), "-"));
            }
        }
        // Set after the line is handled, so the flag holds for just the line that follows. Bold
        // text in the body of an entry is therefore not read as a tag.
        tag = text == ".TP";
    }
    return found;
}

// Gives what is in the second set but not in the first, so the order of arguments matters. The
// result is sorted, as the set is.
std::vector<std::string> missing_from(const Switches& have, const Switches& want) {
    std::vector<std::string> missing;
    for (const std::string& s : want) {
        if (!have.count(s)) missing.push_back(s);
    }
    return missing;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ManualPage, ReadsTheSwitchesOfEachSideTheWayTheyAreWritten) {
    const std::string help =
        "Tavolune 9.9, a game.\n"
        "Usage: tavolune [switches]\n"
        "  --play                 start in the service\n"
        "  --shot T FILE          take a screenshot T seconds after the start, not --quit\n"
        "  --test-worker-silence T  end a worker\n"
        "  -h, --help             show this and stop\n";
    EXPECT_EQ(switches_in_help(help),
              (Switches{"--play", "--shot", "--test-worker-silence", "-h", "--help"}));
    // The tag "127" has no dash and the last bold line follows .PP, so neither may add a switch.
    const std::string page =
        ".SH OPTIONS\n"
        ".TP\n.B \\-\\-play\nStart in the service, as \\-\\-quit does not.\n"
        ".TP\n.BI \\-\\-shot \" T FILE\"\nSave a screenshot.\n"
        ".TP\n.BR \\-h \", \" \\-\\-help\nPrint every switch.\n"
        ".TP\n.B 127\nFrom the system.\n"
        ".PP\n.B \\-\\-not\\-a\\-tag\n";
    EXPECT_EQ(switches_in_manual(page), (Switches{"--play", "--shot", "-h", "--help"}));
}

// Either side gaining a switch alone is the drift the check exists for.
TEST(ManualPage, NamesTheSwitchOnlyOneSideHas) {
    const Switches page{"--play", "--seed"};
    struct Case {
        const char* name;
        Switches help;
        std::vector<std::string> not_in_page, not_in_help;
    };
    const Case cases[] = {
        {"the same", {"--play", "--seed"}, {}, {}},
        {"new in --help", {"--play", "--seed", "--fast-forward"}, {"--fast-forward"}, {}},
        {"gone from --help", {"--play"}, {}, {"--seed"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(missing_from(page, c.help), c.not_in_page) << c.name;
        EXPECT_EQ(missing_from(c.help, page), c.not_in_help) << c.name;
    }
}

TEST(ManualPage, HasAnEntryForEverySwitchOfHelpAndNoOther) {
    const std::string page = read_file(TAVOLUNE_MANUAL_PAGE);
    ASSERT_FALSE(page.empty()) << "cannot read " << TAVOLUNE_MANUAL_PAGE;
    const Switches help = switches_in_help(help_text());
    const Switches manual = switches_in_manual(page);
    // Two empty sets would agree, so this lower bound keeps a reader that finds nothing from
    // passing.
    ASSERT_GT(help.size(), 20u) << "the --help reader found too few switches";
    for (const std::string& s : missing_from(manual, help)) {
        // A non-fatal failure, so one run lists each switch that differs.
        ADD_FAILURE() << s << " is in --help but has no entry in " << TAVOLUNE_MANUAL_PAGE;
    }
    for (const std::string& s : missing_from(help, manual)) {
        ADD_FAILURE() << s << " has an entry in " << TAVOLUNE_MANUAL_PAGE << " but not in --help";
    }
}

}  // namespace
