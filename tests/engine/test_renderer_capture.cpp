/*
 * Queues SFML shapes and texts, renders them, and compares the notes the renderer took with
 * positions worked out in window pixels. The fixture gives each test a real window, a letterboxed
 * view and an initialised renderer. A test switches capture on, queues, renders and then takes the
 * notes, in that order. The switch and the notes live in the renderer, not in the fixture, so
 * TearDown switches capture off before the next test.
 */
#include "engine/frame_capture.h"
#include "engine/platform.h"
#include "engine/renderer.h"

#include <gtest/gtest.h>
#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>

namespace {

// A 1280 x 1024 window shows the 1920 x 1080 view at two thirds, with bars above and below:
// what the capture reports must be what lands on the window.
class RendererCapture : public ::testing::Test {
protected:
    void SetUp() override {
        // GoogleTest still calls TearDown after a skip, so shutdown is then reached without
        // initialise having run.
        if (!platform::display_available()) GTEST_SKIP() << "no display";
        ASSERT_TRUE(font_.loadFromFile("res/fonts/RobotoMono-Regular.ttf"));
        window_.create(sf::VideoMode(1280, 1024), "capture");
        sf::View view(sf::FloatRect(0.f, 0.f, 1920.f, 1080.f));
        // Of the 1024 window rows the view gets 0.703125, which is 720, starting at row 152
        // (0.1484375). 720 / 1080 equals 1280 / 1920, so both axes scale by two thirds.
        view.setViewport({0.f, 0.1484375f, 1.f, 0.703125f});
        window_.setView(view);
        Renderer::initialise(window_);
    }
    void TearDown() override {
        Renderer::set_capture(false);
        Renderer::shutdown();
    }

    sf::Font font_;
    sf::RenderWindow window_;
};

TEST_F(RendererCapture, NotesTextsAndFilledBoxesInWindowPixels) {
    sf::RectangleShape panel({600.f, 300.f});
    panel.setPosition(300.f, 150.f);
    panel.setOutlineThickness(6.f);  // a frame around it is not room inside it
    // Its outline shows but its fill does not, so it must add no box.
    sf::RectangleShape frame_only({90.f, 90.f});
    frame_only.setFillColor(sf::Color::Transparent);
    frame_only.setOutlineThickness(2.f);
    sf::CircleShape marker(10.f);
    sf::Text label("Rules fired", font_, 18);
    label.setPosition(330.f, 180.f);
    sf::Text hidden("gone", font_, 18);
    hidden.setFillColor(sf::Color::Transparent);
    sf::Text blank(" ", font_, 18);

    Renderer::set_capture(true);
    for (const sf::Drawable* d : std::initializer_list<const sf::Drawable*>{
             &panel, &frame_only, &marker, &label, &hidden, &blank})
        Renderer::queue(d);
    Renderer::render();
    const FrameCapture c = Renderer::take_capture();

    const float scale = 1280.f / 1920.f, top = 1024.f * 0.1484375f;
    EXPECT_FLOAT_EQ(c.view.top, top);
    EXPECT_FLOAT_EQ(c.view.height, 720.f);
    ASSERT_EQ(c.boxes.size(), 1u);
    // Left 300 becomes 200, top 150 becomes 152 + 100 = 252, and width 600 becomes 400; counting
    // the outline on both sides would give 408.
    EXPECT_FLOAT_EQ(c.boxes[0].bounds.left, 300.f * scale);
    EXPECT_FLOAT_EQ(c.boxes[0].bounds.top, top + 150.f * scale);
    EXPECT_FLOAT_EQ(c.boxes[0].bounds.width, 400.f);
    EXPECT_TRUE(c.boxes[0].opaque);
    // Only noted items take a number: the outline-only frame and the circle, queued between panel
    // and label, use none up.
    EXPECT_EQ(c.boxes[0].order, 0u);
    EXPECT_EQ(c.texts[0].order, 1u) << "drawn after the panel, whatever was skipped between";
    ASSERT_EQ(c.texts.size(), 1u);
    EXPECT_EQ(c.texts[0].utf8, "Rules fired");
    EXPECT_EQ(c.texts[0].size, 18u);
    EXPECT_FLOAT_EQ(c.texts[0].pixels, 12.f);
    const sf::FloatRect ink = label.getGlobalBounds();
    EXPECT_FLOAT_EQ(c.texts[0].bounds.left, ink.left * scale);
    EXPECT_FLOAT_EQ(c.texts[0].bounds.top, top + ink.top * scale);
    EXPECT_FLOAT_EQ(c.texts[0].bounds.width, ink.width * scale);
}

// A frame that flushes the queue twice (the debug overlay draws the physics between) is noted
// whole; taking the notes starts afresh, and nothing is noted while off.
TEST_F(RendererCapture, GathersEveryFlushUntilTakenAndNothingWhileOff) {
    sf::Text label("Coach", font_, 26);
    sf::Text other("Try these rules", font_, 26);
    Renderer::set_capture(true);
    Renderer::queue(&label);
    Renderer::render();
    Renderer::queue(&other);
    Renderer::render();
    const FrameCapture both = Renderer::take_capture();
    ASSERT_EQ(both.texts.size(), 2u);
    EXPECT_EQ(both.texts[1].utf8, "Try these rules");
    // Numbering runs on across both render calls; restarting at each flush would give the two
    // texts equal orders.
    EXPECT_LT(both.texts[0].order, both.texts[1].order);
    EXPECT_TRUE(Renderer::take_capture().texts.empty());
    Renderer::set_capture(false);
    Renderer::queue(&label);
    Renderer::render();
    EXPECT_TRUE(Renderer::take_capture().texts.empty());
}

}  // namespace
