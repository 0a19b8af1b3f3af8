/*
 * Checks that a service's digest shows a change of state at once, names the part it lies in, and
 * leaves play as it was. The service tests start a service, advance it in fixed steps, and compare
 * digests: differing_parts lists the parts that disagree, and whole() gives one value for all of
 * them. The last test feeds differing_parts lists made by hand, with no service at all.
 */
#include "game/service/service_digest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/physics_cmp.h"
#include "game/floor/cmp_guest.h"
#include "game/floor/cmp_staff.h"
#include "game/rules/rule_book.h"
#include "game/service/cmp_manager.h"
#include "game/service/service.h"
#include "tests/support/service_test_seam.h"

namespace {

// Runs are compared with each other, so they all advance by this one fixed step.
constexpr float kStep = 1.f / 60.f;

// A headless service played long enough that tasks are posted and claimed, groups wait and
// one has left.
class ServiceDigestTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_rules_ = RuleBook::current();
        RuleBook::current() = default_rule_sets();
    }
    // The services are locals of the tests, so they are gone before the rules are put back.
    void TearDown() override { RuleBook::current() = saved_rules_; }

    // Stops at the first step that reaches the given time, or earlier if the service ends, so
    // callers check afterwards that the state they need is there.
    static void play(Service& service, float seconds) {
        while (service.floor().time < seconds && !service.has_ended()) service.advance(kStep, {});
    }

    RuleSets saved_rules_;
};

// A change that moves no body is seen at once, and by its own part alone: the part names where a
// divergence starts, before anything on the floor looks different.
TEST_F(ServiceDigestTest, AChangeThatMovesNoBodyChangesItsOwnPartAtOnce) {
    Service service{ServiceConfig{}};
    service.start();
    play(service, 30.f);
    while (service.visits().empty() && service.floor().time < 300.f) service.advance(kStep, {});
    // The changes below call front() on these lists, which is undefined on an empty one, so the
    // test stops here if any is empty.
    ASSERT_FALSE(service.floor().board.tasks.empty());
    ASSERT_FALSE(service.floor().groups.empty());
    ASSERT_FALSE(service.visits().empty());
    ASSERT_FALSE(service.has_ended());

    // Each change is its own undoing, made twice; a float is negated, which changes its bits
    // even at 0.
    struct Case {
        const char* part;
        std::function<void(const ServiceTestSeam&)> change;
    };
    // 0 and -0 are equal under ==, so at 0 this change shows only in a digest that reads the bits.
    auto negate = [](float& f) { f = -f; };
    // Some lambdas hold negate by reference, so it must live as long as this list. Velocity, in
    // the part "bodies", has a test of its own below.
    const std::vector<Case> cases = {
        {"tasks",
         [](const ServiceTestSeam& s) { s.floor().board.tasks.front()->dishes_taken ^= true; }},
        {"tasks",
         [&](const ServiceTestSeam& s) { negate(s.floor().board.tasks.front()->posted_at); }},
        {"groups",
         [&](const ServiceTestSeam& s) { negate(s.floor().groups.front().group->patience); }},
        {"groups",
         [](const ServiceTestSeam& s) { s.floor().groups.front().group->calming ^= true; }},
        {"staff", [&](const ServiceTestSeam& s) { negate(s.staff()[1]->select_timer); }},
        {"staff",
         [](const ServiceTestSeam& s) {
             // A toggle: the first call erases nothing and so adds 999, and the second erases it.
             // This relies on no real cooldown using the key 999.
             auto& cooldowns = s.staff()[2]->cooldowns;
             if (cooldowns.erase(999) == 0) cooldowns[999] = 1.f;
         }},
        {"staff",
         [](const ServiceTestSeam& s) {
             // Undoes itself only if the carry starts as Nothing or Food; another value would come
             // back as Nothing.
             s.staff()[3]->carry =
                 s.staff()[3]->carry == Carry::Food ? Carry::Nothing : Carry::Food;
         }},
        {"manager", [&](const ServiceTestSeam& s) { negate(s.manager()->work_elapsed); }},
        {"points", [](const ServiceTestSeam& s) { s.points().by_source[PointsTracker::Tip] ^= 1; }},
        {"director", [&](const ServiceTestSeam& s) { negate(s.director().spawn_timer); }},
        {"random", [](const ServiceTestSeam& s) { s.rng() ^= 1u; }},
        {"tables",
         [](const ServiceTestSeam& s) { s.floor().restaurant.tables.back().dirty ^= true; }},
        {"visits", [&](const ServiceTestSeam& s) { negate(s.visits().front().tip); }},
        {"clock", [&](const ServiceTestSeam& s) { negate(s.floor().time); }},
    };
    for (const Case& c : cases) {
        // Nothing advances between the digests, so only the change can make them differ.
        const ServiceDigest before = service.digest();
        c.change(ServiceTestSeam{service});
        const ServiceDigest changed = service.digest();
        c.change(ServiceTestSeam{service});
        // The whole string is compared, so a change that also reached a second part would give two
        // names and fail.
        EXPECT_EQ(differing_parts(before.parts, changed.parts), c.part) << c.part;
        EXPECT_NE(before.whole(), changed.whole()) << c.part;
        // Shows that the second call restored the state, which also gives the next case a fresh
        // start.
        EXPECT_EQ(differing_parts(before.parts, service.digest().parts), "") << c.part;
    }
}

// A body's velocity changes its part before the body has moved anywhere.
TEST_F(ServiceDigestTest, ABodysVelocityIsSeenBeforeItMoves) {
    Service service{ServiceConfig{}};
    service.start();
    play(service, 20.f);
    ASSERT_FALSE(service.floor().groups.empty());
    PhysicsComponent* body = service.floor().groups.front().group->physics;
    ASSERT_NE(body, nullptr);
    const ServiceDigest before = service.digest();
    const sf::Vector2f v = body->get_velocity();
    // Only the velocity is set and no step follows, so the position is still the one in the first
    // digest.
    body->set_velocity(v + sf::Vector2f(1.f, 0.f));
    EXPECT_EQ(differing_parts(before.parts, service.digest().parts), "bodies");
    body->set_velocity(v);
}

// Taking the digest only reads: a service digested every frame plays as one never digested.
TEST_F(ServiceDigestTest, DigestingEveryFrameChangesNothing) {
    // Both runs build their service from the same config, and it is destroyed on return, so the
    // flag is the only difference between them.
    auto play_out = [](bool digest_each_frame) {
        Service service{ServiceConfig{}};
        service.start();
        while (service.floor().time < 90.f && !service.has_ended()) {
            service.advance(kStep, {});
            // The result is dropped, as only the act of taking it is under test.
            if (digest_each_frame) static_cast<void>(service.digest());
        }
        return service.digest();
    };
    const ServiceDigest watched = play_out(true);
    const ServiceDigest plain = play_out(false);
    EXPECT_EQ(differing_parts(watched.parts, plain.parts), "");
    EXPECT_EQ(watched.whole(), plain.whole());
}

TEST(ServiceDigestParts, DifferingPartsAreNamedInTheFirstListsOrder) {
    const std::vector<StatePart> a = {{"clock", 1}, {"tasks", 2}, {"groups", 3}, {"staff", 4}};
    // Against a: equal lists give no names. The reversed list shows that parts are matched by name
    // and listed in a's order, so groups comes before staff. A part missing from b counts as
    // different, and so does one found only in b, even with the value 0.
    const struct {
        std::vector<StatePart> b;
        const char* names;
    } cases[] = {
        {a, ""},
        {{{"clock", 1}, {"tasks", 2}, {"groups", 9}, {"staff", 4}}, "groups"},
        {{{"staff", 5}, {"groups", 9}, {"tasks", 2}, {"clock", 1}}, "groups, staff"},
        {{{"clock", 1}, {"tasks", 2}, {"groups", 3}}, "staff"},
        {{{"clock", 1}, {"tasks", 2}, {"groups", 3}, {"staff", 4}, {"bodies", 0}}, "bodies"},
    };
    for (const auto& c : cases) EXPECT_EQ(differing_parts(a, c.b), c.names);
}

}  // namespace
