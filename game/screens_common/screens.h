#pragma once

#include "engine/ecm.h"
#include "game/rules/actions.h"
#include "game/screens_common/play_settings.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// How each screen is made, filled in by the entry point and handed to every screen it makes. A
// screen opens the next through this table instead of building it by type, so the menus and the
// service screens sit in layers of their own: the menu starts a service without including it,
// and the service's end goes back to the menu the same way. The table also carries the run's
// play settings, so no screen reaches for them elsewhere.
struct Screens {
    using Opened = std::shared_ptr<Scene>;
    // What the rule editor sets going as it opens: a results screen's next step.
    enum class EditorStart { Lab, Coach };
    using LeaveTo = std::function<Opened()>;

    // The main menu; a non-empty `notice` shows there for a while on arrival.
    std::function<Opened(const std::string& notice)> menu;
    // A new service in the window, from the play settings and the rules in force; `notice` as for
    // the menu.
    std::function<Opened(const std::string& notice)> service;
    // The rule editor before a service, on `role`'s list when one is given, else on the first.
    std::function<Opened(std::optional<Role> role)> rule_editor;
    // The rule editor before a service on `role`'s list, with the rule lab's trial (or the coach's
    // search) of the rules in force already started.
    std::function<Opened(Role role, EditorStart start)> rule_editor_starting;
    std::function<Opened()> high_scores;
    std::function<Opened()> options;
    // The recording in `file` played in the window; leaving it opens `leave_to` (when empty, the
    // high-score table). Null when the file cannot be read, with the reason in `problem`.
    std::function<Opened(const std::filesystem::path& file, LeaveTo leave_to, std::string& problem)>
        replay;

    // What the services played in the window start from, owned by the entry point (a test) for
    // as long as any screen runs; the screens that start a service or show a target read it.
    PlaySettings* play = nullptr;

    // A table the tests fill for the screens they build by hand; the game itself hands its table
    // down from the entry point and never reads this one.
    static Screens& current();
};
