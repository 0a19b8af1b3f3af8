/*
 * Gathers borrowed drawable pointers in a first-in, first-out queue and empties it into one
 * borrowed window. Queueing works without a window, but render() and get_window() throw until
 * initialise() has supplied one. All state is shared by the whole program, and the composing
 * switch is only stored here for callers to read.
 */
#include "engine/renderer.h"

#include "engine/draw_batch.h"
#include "engine/frame_capture.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <queue>
#include <stdexcept>
#include <utility>

namespace {

sf::RenderWindow* s_rw = nullptr;
std::queue<const sf::Drawable*> s_sprites;
DrawBatch s_batch;
bool s_batching = true;
bool s_composing = true;
std::size_t s_last_draws = 0;
bool s_capturing = false;
FrameCapture s_capture;

void require_window() {
    if (s_rw == nullptr) throw std::runtime_error("No render window set!");
}

}  // namespace

void Renderer::initialise(sf::RenderWindow& window) { s_rw = &window; }

sf::RenderWindow& Renderer::get_window() {
    require_window();
    return *s_rw;
}

bool Renderer::has_window() { return s_rw != nullptr; }

// Only the pointer is kept, so the drawable must be non-null and stay alive until render() has
// drawn it.
void Renderer::queue(const sf::Drawable* drawable) { s_sprites.push(drawable); }

void Renderer::render() {
    require_window();
    s_batch.reset_draws();
    std::size_t direct = 0;
    while (!s_sprites.empty()) {
        if (s_capturing) s_capture.note(*s_rw, *s_sprites.front());
        if (s_batching) {
            s_batch.draw(*s_rw, *s_sprites.front());
        } else {
            s_rw->draw(*s_sprites.front());
            ++direct;
        }
        s_sprites.pop();
    }
    // Flush before reading the count, so that draws still pending in the batch are included.
    s_batch.flush(*s_rw);
    s_last_draws = s_batch.draws() + direct;
}

void Renderer::update(const float&) {}

void Renderer::shutdown() {
    // Anything still queued is dropped undrawn.
    s_sprites = {};
    s_rw = nullptr;
}

std::size_t Renderer::queued() { return s_sprites.size(); }

void Renderer::set_batching(bool on) { s_batching = on; }

bool Renderer::batching() { return s_batching; }

void Renderer::set_composing(bool on) { s_composing = on; }

bool Renderer::composing() { return s_composing; }

std::size_t Renderer::last_draws() { return s_last_draws; }

void Renderer::set_capture(bool on) {
    s_capturing = on;
    // Clears when switching off too, so take the notes first.
    s_capture.clear();
}

FrameCapture Renderer::take_capture() {
    FrameCapture taken = std::move(s_capture);
    // A moved-from object's contents are unspecified; clearing makes the next capture start empty.
    s_capture.clear();
    return taken;
}
