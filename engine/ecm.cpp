#include "engine/ecm.h"

#include <algorithm>

namespace {

template <typename T>
void erase_marked(std::vector<std::shared_ptr<T>>& items) {
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const std::shared_ptr<T>& p) { return p->is_for_deletion(); }),
                items.end());
}

}  // namespace

void Component::set_for_delete() {
    for_deletion = true;
    if (parent) parent->sweep_due = true;
}

void Entity::set_for_delete() {
    for_deletion = true;
    alive = false;
    visible = false;
}

void Entity::update(const float& dt) {
    if (!alive) return;
    // Index loop on purpose: a component may add components while it updates, and those run
    // in the same pass. Only the sweep below takes a component out of the list, so the list's
    // own pointer keeps each one alive through its update: no counted copy is needed.
    for (std::size_t i = 0; i < components.size(); ++i) components[i]->update(dt);
    if (!sweep_due) return;
    sweep_due = false;
    erase_marked(components);
}

void Entity::render() {
    if (!visible) return;
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto keep = components[i];
        keep->render();
    }
}

void EntityManager::update(const float& dt) {
    // Entities made during the pass are updated in the same pass, so the length is re-read.
    // Entities leave the list only in the sweep below and when the scene unloads, which happens
    // between updates, so the list's own pointer keeps each one alive while it updates.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->update(dt);
    erase_marked(list);
}

void EntityManager::render() {
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto keep = list[i];
        keep->render();
    }
}

void Scene::update(const float& dt) { ents.update(dt); }

void Scene::render() { ents.render(); }

void Scene::unload() { ents.list.clear(); }

std::shared_ptr<Entity> Scene::make_entity() {
    auto e = std::make_shared<Entity>();
    ents.list.push_back(e);
    return e;
}
