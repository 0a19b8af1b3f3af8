// The service's digest: each part from the module that owns it, in a fixed order.

#include "game/service/service_digest.h"

#include <memory>

#include "engine/physics_cmp.h"
#include "engine/state_digest.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/service/cmp_manager.h"
#include "game/service/service.h"

namespace {

// Boils a service's state down to a list of named values and finds where two such lists disagree.
// Service::digest feeds each part into a StateDigest of its own, so a change in one part leaves
// the values of the others alone. whole() folds the names and values into one number, while
// differing_parts() matches parts by name, whatever their position. Nothing here changes the
// service, and addresses are never fed in, since they may differ between runs that play the same.
const StatePart* find_part(const std::vector<StatePart>& parts, const std::string& name) {
    for (const StatePart& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

// An entity's place and flags, and every body it has in the physics world.
void digest_entity(StateDigest& d, const Entity& e) {
    d.vec(e.get_position());
    d.f32(e.get_rotation());
    d.flag(e.is_alive());
    d.flag(e.is_visible());
    d.flag(e.is_for_deletion());
    // Every component is counted although only physics bodies are fed in full, so one more or one
    // fewer of another kind still shows.
    d.count(e.get_components().size());
    for (const auto& c : e.get_components())
        if (const auto* body = dynamic_cast<const PhysicsComponent*>(c.get())) body->digest(d);
}

}  // namespace

std::uint64_t ServiceDigest::whole() const {
    StateDigest d;
    for (const StatePart& p : parts) {
        d.text(p.name);
        d.u64(p.value);
    }
    return d.value();
}

std::string differing_parts(const std::vector<StatePart>& a, const std::vector<StatePart>& b) {
    std::string names;
    // The separator goes in front of each name but the first: "tasks", then "tasks, groups".
    auto name = [&names](const std::string& n) { names += (names.empty() ? "" : ", ") + n; };
    for (const StatePart& p : a) {
        const StatePart* other = find_part(b, p.name);
        if (other == nullptr || other->value != p.value) name(p.name);
    }
    // Parts only `b` has come last. With equal clocks, clock and points against clock and extra
    // give "points, extra".
    for (const StatePart& p : b)
        if (find_part(a, p.name) == nullptr) name(p.name);
    return names;
}

ServiceDigest Service::digest() const {
    ServiceDigest out;
    auto part = [&out](const char* name, auto feed) {
        StateDigest d;
        feed(d);
        out.parts.push_back({name, d.value()});
    };
    part("clock", [this](StateDigest& d) { digest_clock(d); });
    part("random", [this](StateDigest& d) { d.u32(rng_); });
    part("bodies", [this](StateDigest& d) {
        d.count(ents_.list.size());
        for (const auto& e : ents_.list) digest_entity(d, *e);
    });
    part("tasks", [this](StateDigest& d) { board.digest(d); });
    part("groups", [this](StateDigest& d) { digest_groups(d); });
    part("visits", [this](StateDigest& d) {
        d.count(visits_.size());
        for (const VisitRecord& v : visits_) digest_visit(d, v);
    });
    part("tables", [this](StateDigest& d) { restaurant.digest(d); });
    part("staff", [this](StateDigest& d) {
        d.count(staff_.size());
        for (const StaffBrainComponent* s : staff_) s->digest(d);
    });
    part("manager", [this](StateDigest& d) {
        // The Manager, like the director below, is null until start(). The flag lets a service be
        // digested before that and records which case it was.
        d.flag(manager_ != nullptr);
        if (manager_) manager_->digest(d);
    });
    part("points", [this](StateDigest& d) { points_.digest(d); });
    part("director", [this](StateDigest& d) {
        d.flag(director_ != nullptr);
        if (director_) director_->digest(d);
    });
    return out;
}

void Service::digest_clock(StateDigest& d) const {
    d.f32(time);
    d.flag(started_);
    d.flag(ended_);
    d.i32(last_rush_);
    d.i32(static_boxes_);
    d.f32(thinking_total_);
    d.u32(next_c_seed_);
    // std::map: in the order of the roles, the same in every run.
    for (const auto& [role, n] : reset_drops_) {
        d.kind(role);
        d.i32(n);
    }
    for (const auto& [role, label] : last_rule_) {
        d.kind(role);
        d.text(label);
    }
}

// In the order the groups arrived; the queue spots are keyed by address, so each group's spot
// is looked up rather than the map walked.
void Service::digest_groups(StateDigest& d) const {
    d.count(groups.size());
    for (const GroupRef& g : groups) {
        g.group->digest(d);
        const auto spot = spots_.find(g.group);
        // Fed before the tile, so a group without a queue spot is told apart from one that has a
        // spot.
        d.flag(spot != spots_.end());
        if (spot != spots_.end()) d.tile(spot->second);
    }
}
