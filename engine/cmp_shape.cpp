/*
 * Keeps a shape at its entity's position; render sets it again, so moves made since update still
 * show.
 */
#include "engine/cmp_shape.h"

#include "engine/renderer.h"

ShapeComponent::ShapeComponent(Entity* p)
    : Component(p), shape(std::make_shared<sf::CircleShape>(0.f, kCirclePoints)) {}

void ShapeComponent::update(const float&) { shape->setPosition(parent->get_position()); }

void ShapeComponent::render() {
    shape->setPosition(parent->get_position());
    Renderer::queue(shape.get());
}
