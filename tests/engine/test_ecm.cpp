/*
 * Pins down the order and side effects of a scene's update and render passes. Entities carry probe
 * components that append to one shared trace, and a probe's hook can delete or create things in
 * the middle of a pass; the tests then compare the trace and the sizes of the lists. A last test
 * covers the render queue when no window exists.
 */
#include "engine/ecm.h"
#include "engine/renderer.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/CircleShape.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records its updates and draws in a shared trace; an optional hook runs inside update.
class Probe : public Component {
public:
    Probe(Entity* p, std::vector<std::string>* trace, std::string name,
          std::function<void(Probe&)> hook = {})
        : Component(p), trace_(trace), name_(std::move(name)), hook_(std::move(hook)) {}

    // The trace entry comes before the hook, so a probe that marks itself or others for deletion
    // still shows that it ran.
    void update(const float&) override {
        trace_->push_back("u:" + name_);
        if (hook_) hook_(*this);
    }
    void render() override { trace_->push_back("r:" + name_); }
    Entity* owner() const { return parent; }

private:
    // Not owned: the fixture's vector must outlive every update and render of the probe.
    std::vector<std::string>* trace_;
    std::string name_;
    std::function<void(Probe&)> hook_;
};

class TestScene : public Scene {
public:
    void load() override {}
};

class EntityPass : public ::testing::Test {
protected:
    // Hooks often capture a test's locals by reference, while the entities live on in the
    // fixture's scene. The scene must therefore not be updated after the test body has ended.
    std::shared_ptr<Entity> make(const std::string& name, std::function<void(Probe&)> hook = {}) {
        auto e = scene.make_entity();
        e->add_component<Probe>(&trace, name, std::move(hook));
        return e;
    }

    TestScene scene;
    std::vector<std::string> trace;
};

TEST_F(EntityPass, EntityDeletedByAnEarlierOneIsSkippedAndRemoved) {
    // Declared before the hook that captures it and filled in afterwards; that works because the
    // hook first runs in scene.update.
    std::shared_ptr<Entity> victim;
    make("a", [&](Probe&) { victim->set_for_delete(); });
    victim = make("b");
    make("c");
    scene.update(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"u:a", "u:c"}));
    ASSERT_EQ(scene.ents.list.size(), 2u);
    // The test's own shared_ptr keeps the victim readable after the scene has dropped it from its
    // list.
    EXPECT_FALSE(victim->is_alive());
    EXPECT_FALSE(victim->is_visible());
}

TEST_F(EntityPass, EntityMadeDuringThePassIsUpdatedOnceInIt) {
    int made = 0;
    make("a", [&](Probe&) {
        // The counter limits creation to the hook's first run, so one "u:new" in the trace shows
        // that the newcomer was reached once in the same pass.
        if (made++ == 0) make("new");
    });
    scene.update(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"u:a", "u:new"}));
}

TEST_F(EntityPass, ComponentDeletingItselfIsRemovedAfterTheRestRan) {
    auto e = make("first", [](Probe& p) { p.set_for_delete(); });
    e->add_component<Probe>(&trace, "second");
    scene.update(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"u:first", "u:second"}));
    // The component leaves the list only after "second" has run, so a deletion does not make the
    // pass skip the neighbour.
    EXPECT_EQ(e->get_components().size(), 1u);
}

// An entity sweeps its list only when told a component was marked, so a mark made anywhere
// must reach it: here by another entity, after the victim's own update of that pass.
TEST_F(EntityPass, ComponentMarkedFromElsewhereLeavesAtItsEntitysNextUpdate) {
    auto target = make("target");
    target->add_component<Probe>(&trace, "kept");
    Component* doomed = target->get_components().front().get();
    // Marked once: after its entity's sweep the component is gone.
    bool marked = false;
    make("killer", [&](Probe&) {
        if (!marked) doomed->set_for_delete();
        marked = true;
    });
    scene.update(0.1f);
    // The target's update came before the killer's in this pass, so the marked component is still
    // listed. The next pass sweeps it.
    EXPECT_EQ(target->get_components().size(), 2u);
    scene.update(0.1f);
    ASSERT_EQ(target->get_components().size(), 1u);
    // Drops the entries of the first two passes; only the order after the removal is compared.
    trace.clear();
    scene.update(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"u:kept", "u:killer"}));
}

TEST_F(EntityPass, AliveAndVisibleGateUpdateAndDrawSeparately) {
    auto hidden = make("hidden");
    auto frozen = make("frozen");
    hidden->set_visible(false);
    frozen->set_alive(false);
    scene.update(0.1f);
    scene.render();
    // Hidden entities still update and frozen ones still draw, so each flag blocks just one of the
    // two passes.
    EXPECT_EQ(trace, (std::vector<std::string>{"u:hidden", "r:frozen"}));
}

TEST_F(EntityPass, UnloadDropsEveryEntity) {
    make("a");
    make("b");
    scene.unload();
    EXPECT_TRUE(scene.ents.list.empty());
}

TEST(RendererQueue, WithoutAWindowRenderThrowsAndShutdownEmptiesTheQueue) {
    // Clears whatever earlier tests queued, so that the count below starts from zero.
    Renderer::shutdown();
    sf::CircleShape shape(4.f);
    Renderer::queue(&shape);
    EXPECT_EQ(Renderer::queued(), 1u);
    EXPECT_THROW(Renderer::render(), std::runtime_error);
    EXPECT_THROW(Renderer::get_window(), std::runtime_error);
    Renderer::shutdown();
    EXPECT_EQ(Renderer::queued(), 0u);
}

}  // namespace
