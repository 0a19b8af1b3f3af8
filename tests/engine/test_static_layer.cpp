/*
 * Renders one scene with composing switched off and on and compares the window's pixels, so a
 * composed picture has to equal the directly drawn one exactly. Backdrop owns the still shapes,
 * the fixture hands pointers to them to a StaticLayer, and frame() queues that layer and a
 * separate label, renders and reads the window back. The tests change shapes, view or window size
 * between frames to find out when a stored picture is kept and when it is made again. Renderer
 * state is shared beyond a single test, so TearDown shuts it down and turns composing back on.
 */
#include "engine/platform.h"
#include "engine/renderer.h"
#include "engine/static_layer.h"

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Relative path: the tests must run from the directory that holds res, or SetUp stops at the font.
constexpr const char* kFontPath = "res/fonts/RobotoMono-Regular.ttf";
const sf::FloatRect kViewArea(0.f, 0.f, 1920.f, 1080.f);

// A screen's still layers as the game builds them: an opaque background, a faint checker, a
// panel with an outline, dimming, a turned marker and labels of several sizes, with edges
// both on and off the tile grid.
class Backdrop {
public:
    explicit Backdrop(const sf::Font& font) {
        background.setSize({1920.f, 1080.f});
        background.setFillColor({38, 50, 56});
        for (float y = 0.f; y < 1080.f; y += 60.f) {
            for (float x = 0.f; x < 1920.f; x += 120.f) {
                // Odd rows shift right by one square: at y = 60 the row number is 1, so the first
                // square spans x 60 to 120, while at y = 120 it starts at 0 again.
                const float left = x + (static_cast<int>(y / 60.f) % 2 == 0 ? 0.f : 60.f);
                for (sf::Vector2f p :
                     {sf::Vector2f(left, y), sf::Vector2f(left + 60.f, y),
                      sf::Vector2f(left + 60.f, y + 60.f), sf::Vector2f(left, y + 60.f)}) {
                    checker.append({p, sf::Color(255, 255, 255, 8)});
                }
            }
        }
        panel.setPosition(460.f, 233.3f);
        panel.setSize({1000.f, 517.f});
        panel.setFillColor({55, 71, 79});
        panel.setOutlineThickness(3.f);
        panel.setOutlineColor(sf::Color::White);
        dimming.setPosition(97.5f, 800.f);
        dimming.setSize({1400.f, 200.f});
        dimming.setFillColor({0, 0, 0, 160});
        marker.setPosition(1700.f, 120.f);
        marker.setRotation(31.f);
        marker.setFillColor({255, 213, 79});
        const unsigned sizes[] = {96, 28, 17};
        for (std::size_t i = 0; i < 3; ++i) {
            labels.emplace_back("Tavolune, at table 7", font, sizes[i]);
            labels.back().setPosition(500.f + 13.3f * i, 260.f + 150.f * i);
        }
    }

    // Listed from back to front. The pointers lead into this object, so it must stay where it is,
    // and labels must not grow, for as long as a layer uses them.
    std::vector<const sf::Drawable*> layers() const {
        std::vector<const sf::Drawable*> all{&background, &checker, &panel, &dimming, &marker};
        for (const auto& l : labels) all.push_back(&l);
        return all;
    }

    sf::RectangleShape background;
    sf::VertexArray checker{sf::Quads};
    sf::RectangleShape panel;
    sf::RectangleShape dimming;
    sf::CircleShape marker{40.f, 5};
    std::vector<sf::Text> labels;
};

class StaticLayerTest : public ::testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The graphics driver keeps a little of a window's context past the end of the process.
    __lsan::ScopedDisabler driver_keeps_its_context;
#endif
    // After a skip or a failed assertion here the test body is not run, but TearDown still is, so
    // Renderer::shutdown is then reached without an initialise.
    void SetUp() override {
        if (!platform::display_available()) GTEST_SKIP() << "no display";
        ASSERT_TRUE(font_.loadFromFile(kFontPath));
        backdrop_ = std::make_unique<Backdrop>(font_);
        layer_.set(backdrop_->layers());
        top_ = sf::Text("changes every frame", font_, 22);
        top_.setPosition(600.f, 700.f);
        open_window(1600, 900);
    }
    void TearDown() override {
        Renderer::shutdown();
        Renderer::set_composing(true);
    }

    // Letterboxed as the game does when the window is not 16:9.
    void open_window(unsigned width, unsigned height) {
        window_.create(sf::VideoMode(width, height), "static layer");
        const float view_ratio = kViewArea.width / kViewArea.height;
        const float ratio = static_cast<float>(width) / static_cast<float>(height);
        sf::View view(kViewArea);
        // 1600x900 gives exactly the same float as 1920x1080, so neither branch runs and the view
        // fills the window. For 1280x1024 the ratio is 1.25, the viewport height 0.703125 and its
        // top 0.1484375: a picture 720 pixels high between bars of 152.
        if (ratio > view_ratio) {
            view.setViewport({(1.f - view_ratio / ratio) / 2.f, 0.f, view_ratio / ratio, 1.f});
        } else if (ratio < view_ratio) {
            view.setViewport({0.f, (1.f - ratio / view_ratio) / 2.f, 1.f, ratio / view_ratio});
        }
        window_.setView(view);
        Renderer::initialise(window_);
    }

    sf::Image frame(bool composing) {
        Renderer::set_composing(composing);
        window_.clear();
        layer_.queue();
        Renderer::queue(&top_);
        Renderer::render();
        sf::Texture copy;
        copy.create(window_.getSize().x, window_.getSize().y);
        // Copied before display(), because the back buffer's content is not defined once the
        // buffers are swapped.
        copy.update(window_);
        window_.display();
        return copy.copyToImage();
    }

    // Equal images give an empty string. Otherwise the text holds the first three differing
    // positions and the full count, which makes a failed EXPECT_EQ readable.
    static std::string differences(const sf::Image& a, const sf::Image& b) {
        if (a.getSize() == b.getSize() &&
            std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(),
                        std::size_t(a.getSize().x) * a.getSize().y * 4) == 0) {
            return "";
        }
        std::ostringstream out;
        int count = 0;
        for (unsigned y = 0; y < a.getSize().y; ++y) {
            for (unsigned x = 0; x < a.getSize().x; ++x) {
                if (a.getPixel(x, y) == b.getPixel(x, y)) continue;
                if (++count <= 3) out << "(" << x << "," << y << ") ";
            }
        }
        if (count > 0) out << count << " pixels differ";
        return out.str();
    }

    // Declared before the texts so that it is destroyed after them: sf::Text keeps a pointer to
    // its font.
    sf::Font font_;
    std::unique_ptr<Backdrop> backdrop_;
    StaticLayer layer_;
    sf::Text top_;
    sf::RenderWindow window_;
};

TEST_F(StaticLayerTest, ComposedFramesMatchTheLayersDrawnDirectly) {
    const sf::Vector2u sizes[] = {{1600, 900}, {1280, 1024}, {1366, 768}, {1920, 1080}};
    for (const sf::Vector2u size : sizes) {
        open_window(size.x, size.y);
        const sf::Image direct = frame(false);
        // Two composing frames are compared, since the one that builds the picture and the one
        // that reuses it can go wrong separately.
        EXPECT_EQ(differences(direct, frame(true)), "") << size.x << "x" << size.y << " composing";
        EXPECT_EQ(differences(direct, frame(true)), "") << size.x << "x" << size.y << " composed";
        // Only the tiles with detail are kept, packed together.
        EXPECT_GT(layer_.bytes(), 0u);
        EXPECT_LT(layer_.bytes(), std::size_t(size.x) * size.y * 4);
    }
}

TEST_F(StaticLayerTest, ComposedLayersCostOneDrawOfTheQueue) {
    frame(false);
    const std::size_t direct = Renderer::last_draws();
    // Run twice so that the count read below belongs to a frame that finds its picture ready.
    frame(true);
    frame(true);
    EXPECT_EQ(Renderer::last_draws(), 2u) << "the tiles, then the changing label";
    EXPECT_GT(direct, 2u);
}

TEST_F(StaticLayerTest, KeepsThePictureUntilToldOrTheWindowChanges) {
    const sf::Image before = frame(true);
    backdrop_->panel.setFillColor({120, 20, 20});
    EXPECT_EQ(differences(before, frame(true)), "") << "nothing said: the old picture stays";

    layer_.invalidate();
    const sf::Image after = frame(true);
    // Shows that the new colour is visible at all; without this the check on the old picture would
    // prove nothing.
    EXPECT_NE(differences(before, after), "");
    EXPECT_EQ(differences(frame(false), after), "");

    // The layer is not told of this change, so the new colour appears in the composed frame only
    // if the moved view itself causes a rebuild.
    backdrop_->panel.setFillColor({20, 120, 20});
    sf::View moved = window_.getView();
    moved.move(30.f, 0.f);
    window_.setView(moved);
    EXPECT_EQ(differences(frame(false), frame(true)), "") << "a moved view composes again";

    open_window(1280, 720);
    backdrop_->panel.setFillColor({20, 20, 120});
    EXPECT_EQ(differences(frame(false), frame(true)), "") << "a new size composes again";
}

TEST_F(StaticLayerTest, ReleasingFreesTheTextureAndTheNextFrameComposesAgain) {
    frame(true);
    EXPECT_GT(layer_.bytes(), 0u);
    layer_.release();
    EXPECT_EQ(layer_.bytes(), 0u);
    // Recoloured after the release, so a picture left over from before would show up as a
    // difference.
    backdrop_->marker.setFillColor(sf::Color::Cyan);
    EXPECT_EQ(differences(frame(false), frame(true)), "");
    EXPECT_GT(layer_.bytes(), 0u);
}

}  // namespace
