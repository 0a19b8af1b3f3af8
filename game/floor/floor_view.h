#pragma once

#include <memory>
#include <vector>

#include "engine/ecm.h"

class GuestGroupComponent;
class Restaurant;
class TaskBoard;

// A guest group on the floor: its body, and its component for quick reads.
struct GroupRef {
    std::shared_ptr<Entity> entity;
    GuestGroupComponent* group;
};

// What a look across the whole floor reads at one moment: the service clock, the task board, the
// tables and the groups. It borrows them from their owner and lives no longer than one question.
struct FloorView {
    float time;
    const TaskBoard& board;
    const Restaurant& restaurant;
    const std::vector<GroupRef>& groups;
};
