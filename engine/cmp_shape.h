/*
 * Gives an entity a drawable shape, a circle of radius zero until set_shape replaces it.
 */
#pragma once

#include "engine/ecm.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Shape.hpp>

#include <memory>
#include <utility>

class ShapeComponent : public Component {
public:
    explicit ShapeComponent(Entity* p);

    void update(const float& dt) override;
    void render() override;

    sf::Shape& get_shape() { return *shape; }

    /* Destroys the previous shape, so a reference taken earlier from get_shape must be fetched
       again. */
    template <typename T, typename... Args>
    void set_shape(Args&&... args) {
        shape = std::make_shared<T>(std::forward<Args>(args)...);
    }

private:
    static constexpr std::size_t kCirclePoints = 30;
    std::shared_ptr<sf::Shape> shape;
};
