#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ecm.h"
#include "game/floor/task_board.h"
#include "game/floor/worker.h"

class PhysicsComponent;
class ServiceScene;

// The character the player steers. It takes tasks by hand and calms waiting groups.
class ManagerControlComponent : public Component, public Worker {
public:
    static constexpr float kProbeRadius = 1.f;

    ManagerControlComponent(Entity* p, ServiceScene& scene, PhysicsComponent* physics);

    void update(const float& dt) override;
    void render() override;

    Role role() const override { return Role::Manager; }
    Entity* body() const override { return parent; }
    void task_invalidated(Task& task) override;

    ServiceScene& scene;
    PhysicsComponent* physics;
    TaskPtr task;
    std::vector<Leg> legs;
    int tasks_done = 0;
    int calms = 0;
};

std::shared_ptr<ManagerControlComponent> make_manager(Entity& entity, ServiceScene& scene);
