#pragma once

#include <SFML/System/Vector2.hpp>

// Every screen is laid out in this fixed view, letterboxed into whatever window there is.
constexpr float kViewWidth = 1920.f;
constexpr float kViewHeight = 1080.f;
const sf::Vector2f kViewSize(kViewWidth, kViewHeight);
const sf::Vector2f kViewCentre(kViewWidth / 2.f, kViewHeight / 2.f);
