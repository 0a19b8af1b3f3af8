#pragma once

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <utility>
#include <vector>

class Entity;

// Behaviour and drawing live in components; an entity is only a position with an ordered list.
class Component {
public:
    explicit Component(Entity* p) : parent(p) {}
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void update(const float& dt) = 0;
    virtual void render() = 0;

    bool is_for_deletion() const { return for_deletion; }
    // Also tells the entity, which then sweeps its list after its next update.
    void set_for_delete();

protected:
    Entity* parent;
    bool for_deletion = false;
};

class Entity {
public:
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity() = default;

    virtual void update(const float& dt);
    virtual void render();

    const sf::Vector2f& get_position() const { return position; }
    void set_position(const sf::Vector2f& p) { position = p; }
    float get_rotation() const { return rotation; }
    void set_rotation(float r) { rotation = r; }
    bool is_alive() const { return alive; }
    void set_alive(bool a) { alive = a; }
    bool is_visible() const { return visible; }
    void set_visible(bool v) { visible = v; }
    bool is_for_deletion() const { return for_deletion; }
    // Stops the entity at once; it leaves its scene's list at the end of an update pass.
    void set_for_delete();

    template <typename T, typename... Args>
    std::shared_ptr<T> add_component(Args&&... args) {
        auto c = std::make_shared<T>(this, std::forward<Args>(args)...);
        components.push_back(c);
        return c;
    }

    const std::vector<std::shared_ptr<Component>>& get_components() const { return components; }

protected:
    friend class Component;

    std::vector<std::shared_ptr<Component>> components;
    // Set when one of the components is marked: only then is the list swept.
    bool sweep_due = false;
    sf::Vector2f position{0.f, 0.f};
    float rotation = 0.f;
    bool alive = true;
    bool visible = true;
    bool for_deletion = false;
};

struct EntityManager {
    std::vector<std::shared_ptr<Entity>> list;

    void update(const float& dt);
    void render();
};

class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    virtual ~Scene() = default;

    virtual void update(const float& dt);
    virtual void render();
    virtual void load() = 0;
    virtual void unload();
    virtual bool is_paused() const { return false; }

    std::shared_ptr<Entity> make_entity();

    EntityManager ents;
};
