#include "engine/platform.h"
#include "engine/renderer.h"

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr const char* kFontPath = "res/fonts/RobotoMono-Regular.ttf";
const sf::Color kBackground(40, 44, 52);

// A mixed bag of what the game queues, plus the kinds the renderer draws on their own, with
// transforms, outlines and alphas chosen to land edges between pixels.
class Scenery {
public:
    Scenery(const sf::Font& font, unsigned seed) : font_(font), random_(seed) {}

    void add_rect(sf::Vector2f size, sf::Color fill, float outline = 0.f) {
        auto r = std::make_unique<sf::RectangleShape>(size);
        style(*r, fill, outline);
        keep(std::move(r));
    }
    void add_circle(float radius, std::size_t points, sf::Color fill, float outline = 0.f) {
        auto c = std::make_unique<sf::CircleShape>(radius, points);
        style(*c, fill, outline);
        keep(std::move(c));
    }
    void add_convex(sf::Color fill, float outline) {
        auto c = std::make_unique<sf::ConvexShape>(5);
        const sf::Vector2f corners[] = {{0, 0}, {37.3f, 4.1f}, {45, 30}, {20.5f, 41}, {-3, 22}};
        for (std::size_t i = 0; i < 5; ++i) c->setPoint(i, corners[i]);
        style(*c, fill, outline);
        keep(std::move(c));
    }
    void add_text(const std::string& s, unsigned size, sf::Color fill, float outline = 0.f,
                  sf::Uint32 style = sf::Text::Regular) {
        auto t = std::make_unique<sf::Text>(s, font_, size);
        t->setFillColor(fill);
        t->setOutlineColor(sf::Color(0, 0, 0, 200));
        t->setOutlineThickness(outline);
        t->setStyle(style);
        place(*t);
        keep(std::move(t));
    }
    void add_sprite(const sf::Texture& texture) {
        auto s = std::make_unique<sf::Sprite>(texture);
        place(*s);
        keep(std::move(s));
    }
    void add_lines() {
        auto v = std::make_unique<sf::VertexArray>(sf::LinesStrip);
        for (int i = 0; i < 6; ++i) {
            v->append(sf::Vertex({coordinate(1800.f), coordinate(1000.f)}, sf::Color::Yellow));
        }
        keep(std::move(v));
    }
    void add_textured_rect(const sf::Texture& texture) {
        auto r = std::make_unique<sf::RectangleShape>(sf::Vector2f(50.f, 30.f));
        r->setTexture(&texture);
        style(*r, sf::Color::White, 2.f);
        keep(std::move(r));
    }

    // Unturned and unscaled at a chosen spot, for layouts whose overlaps are planned.
    void put_rect(sf::Vector2f at, sf::Vector2f size, sf::Color fill, float outline) {
        auto r = std::make_unique<sf::RectangleShape>(size);
        r->setFillColor(fill);
        r->setOutlineColor(sf::Color(250, 235, 60, 220));
        r->setOutlineThickness(outline);
        r->setPosition(at);
        keep(std::move(r));
    }
    void put_text(sf::Vector2f at, const std::string& s, unsigned size, sf::Color fill,
                  float outline) {
        auto t = std::make_unique<sf::Text>(s, font_, size);
        t->setFillColor(fill);
        t->setOutlineColor(sf::Color(0, 0, 0, 200));
        t->setOutlineThickness(outline);
        t->setPosition(at);
        keep(std::move(t));
    }

    const std::vector<std::unique_ptr<sf::Drawable>>& drawables() const { return drawables_; }

private:
    template <typename T>
    void style(T& shape, sf::Color fill, float outline) {
        shape.setFillColor(fill);
        shape.setOutlineColor(sf::Color(250, 235, 60, 220));
        shape.setOutlineThickness(outline);
        place(shape);
    }
    // Odd positions, origins, turns and scales, so nothing lines up with the pixel grid.
    void place(sf::Transformable& t) {
        t.setPosition(coordinate(1700.f) + 40.f, coordinate(950.f) + 40.f);
        if (roll() < 0.4f) t.setOrigin(coordinate(20.f), coordinate(20.f));
        if (roll() < 0.4f) t.setRotation(coordinate(360.f));
        if (roll() < 0.3f) t.setScale(0.5f + roll() * 1.5f, 0.5f + roll() * 1.5f);
    }
    void keep(std::unique_ptr<sf::Drawable> d) { drawables_.push_back(std::move(d)); }
    float roll() { return std::uniform_real_distribution<float>(0.f, 1.f)(random_); }
    float coordinate(float range) { return roll() * range; }

    const sf::Font& font_;
    std::mt19937 random_;
    std::vector<std::unique_ptr<sf::Drawable>> drawables_;
};

class RendererBatch : public ::testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The graphics driver keeps a little of a window's context past the end of the process.
    __lsan::ScopedDisabler driver_keeps_its_context;
#endif
    void SetUp() override {
        if (!platform::display_available()) GTEST_SKIP() << "no display";
        ASSERT_TRUE(font_.loadFromFile(kFontPath));
        window_.create(sf::VideoMode(1600, 900), "batch");
        window_.setView(sf::View(sf::FloatRect(0.f, 0.f, 1920.f, 1080.f)));
        Renderer::initialise(window_);
    }
    void TearDown() override {
        Renderer::shutdown();
        Renderer::set_batching(true);
    }

    sf::Image frame(const Scenery& scenery, bool batching) {
        Renderer::set_batching(batching);
        window_.clear(kBackground);
        for (const auto& d : scenery.drawables()) Renderer::queue(d.get());
        Renderer::render();
        sf::Texture copy;
        copy.create(window_.getSize().x, window_.getSize().y);
        copy.update(window_);
        return copy.copyToImage();
    }

    // Draws the scenery both ways and returns a description of the pixels that differ.
    std::string differences(const Scenery& scenery) {
        const sf::Image alone = frame(scenery, false);
        draws_alone_ = Renderer::last_draws();
        const sf::Image merged = frame(scenery, true);
        draws_merged_ = Renderer::last_draws();
        std::ostringstream out;
        int count = 0;
        for (unsigned y = 0; y < alone.getSize().y; ++y) {
            for (unsigned x = 0; x < alone.getSize().x; ++x) {
                const sf::Color a = alone.getPixel(x, y), b = merged.getPixel(x, y);
                if (a == b) continue;
                if (++count <= 5) {
                    out << "(" << x << "," << y << "): " << int(a.r) << "," << int(a.g) << ","
                        << int(a.b) << " vs " << int(b.r) << "," << int(b.g) << "," << int(b.b)
                        << "; ";
                }
            }
        }
        if (count > 0) out << count << " pixels differ";
        return out.str();
    }

    sf::Font font_;
    sf::RenderWindow window_;
    std::size_t draws_alone_ = 0;
    std::size_t draws_merged_ = 0;
};

const sf::Color kFills[] = {{239, 83, 80},
                            {66, 165, 245, 128},
                            {255, 255, 255, 37},
                            {102, 187, 106, 250},
                            sf::Color::Transparent};
const std::vector<std::string> kWords = {
    "dirty", "Table 3 (4)", "waits: drinks", "closed", "a\tb  c", "two\nlines", "  ", "+25", ""};

// Service-like traffic: members, bars, label backgrounds and labels of several sizes.
void fill_busy(Scenery& s) {
    for (int i = 0; i < 60; ++i) {
        const sf::Color fill = kFills[i % 5];
        const float outline = (i % 3 == 0) ? 0.f : (i % 3 == 1 ? 2.f : -1.5f);
        switch (i % 6) {
            case 0:
                s.add_circle(9.f + i % 7, 30, fill, outline);
                break;
            case 1:
                s.add_rect({40.f + i, 6.f}, fill, outline);
                break;
            case 2:
                s.add_circle(12.f, 3 + i % 5, fill, outline);
                break;
            case 3:
                s.add_convex(fill, outline);
                break;
            default:
                s.add_rect({30.f, 18.f + i % 4}, fill, outline);
                break;
        }
        sf::Color ink = kFills[(i + 2) % 5];
        ink.a = static_cast<sf::Uint8>(255 - 4 * i);  // a fading flash
        s.add_text(kWords[i % kWords.size()], 12 + i % 7, ink, (i % 4 == 0) ? 2.f : 0.f,
                   (i % 5 == 0) ? sf::Text::Bold : sf::Text::Regular);
    }
}

TEST_F(RendererBatch, MergedDrawsGiveTheSamePixelsAsSeparateDraws) {
    for (const unsigned seed : {7u, 11u, 23u, 42u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Scenery scenery(font_, seed);
        fill_busy(scenery);
        EXPECT_EQ(differences(scenery), "");
        EXPECT_EQ(draws_alone_, scenery.drawables().size());
        // Every change of text size forces a new draw; nothing else should.
        EXPECT_LT(draws_merged_, draws_alone_ / 2);
    }
}

TEST_F(RendererBatch, LabelsOfOneSizeAndShapesShareOneDraw) {
    Scenery scenery(font_, 7);
    for (int i = 0; i < 40; ++i) {
        scenery.add_rect({50.f, 20.f}, kFills[i % 5], i % 2 ? 1.f : 0.f);
        scenery.add_text("label " + std::to_string(i), 14, sf::Color::White, i % 2 ? 1.f : 0.f);
    }
    EXPECT_EQ(differences(scenery), "");
    EXPECT_EQ(draws_merged_, 1u);
}

// Sprites, vertex arrays, textured shapes and slanted or underlined text are drawn on their own,
// between the merged runs before and after them.
TEST_F(RendererBatch, KindsDrawnOnTheirOwnKeepTheirPlaceInTheOrder) {
    sf::Image checker;
    checker.create(8, 8, sf::Color(200, 30, 30, 180));
    for (unsigned i = 0; i < 8; ++i) checker.setPixel(i, i, sf::Color::Cyan);
    sf::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(checker));
    Scenery scenery(font_, 7);
    for (int i = 0; i < 12; ++i) {
        // Small enough, turned and scaled, to merge with the labels.
        scenery.add_rect({50.f, 30.f}, kFills[i % 5], 3.f);
        switch (i % 5) {
            case 0:
                scenery.add_sprite(texture);
                break;
            case 1:
                scenery.add_lines();
                break;
            case 2:
                scenery.add_textured_rect(texture);
                break;
            case 3:
                scenery.add_text("slanted", 16, sf::Color::White, 1.f, sf::Text::Italic);
                break;
            default:
                scenery.add_text("under", 16, sf::Color::Green, 0.f, sf::Text::Underlined);
        }
        scenery.add_text("plain", 16, sf::Color::White);
    }
    EXPECT_EQ(differences(scenery), "");
    // The runs: the first rect, each plain text with the next rect, the last text; and the
    // twelve odd ones out.
    EXPECT_EQ(draws_merged_, 1u + 11u + 1u + 12u);
}

// A heads-up display's worth of cells, each a background with a label on it, the label sizes
// taking turns: every label finds the earlier draw of its size, taking its background along.
TEST_F(RendererBatch, LabelsApartJoinTheEarlierDrawOfTheirSize) {
    constexpr int kCells = 24;
    constexpr unsigned kSizes = 4;
    Scenery scenery(font_, 7);
    for (int i = 0; i < kCells; ++i) {
        const sf::Vector2f at(40.f + 310.f * (i % 6), 60.f + 230.f * (i / 6) + 0.37f * i);
        scenery.put_rect(at, {240.f, 60.f}, kFills[i % 5], i % 2 ? 2.f : 0.f);
        scenery.put_text(at + sf::Vector2f(8.5f, 10.25f), "Table " + std::to_string(i),
                         14 + 3 * (i % kSizes), sf::Color(255, 255 - 9 * i, 90, 250),
                         i % 3 ? 0.f : 1.5f);
    }
    EXPECT_EQ(differences(scenery), "");
    EXPECT_EQ(draws_merged_, kSizes);
}

// A dimming layer over the whole screen between labels, and a wide panel under them: merged
// with the labels, every one of their pixels would read the font page. They keep draws of their
// own, small shapes still merge with either, and the pixels stay the same.
TEST_F(RendererBatch, WideShapesStayOutOfTheLabelsDraws) {
    Scenery scenery(font_, 7);
    scenery.put_rect({100.f, 100.f}, {900.f, 600.f}, kFills[0], 0.f);
    for (int i = 0; i < 6; ++i) {
        const sf::Vector2f at(140.f + 120.f * i, 160.f + 37.5f * i);
        scenery.put_rect(at, {90.f, 24.f}, kFills[i % 5], i % 2 ? 1.f : 0.f);
        scenery.put_text(at, "Table " + std::to_string(i), 15, sf::Color::White, 0.f);
    }
    scenery.put_rect({0.f, 0.f}, {1920.f, 1080.f}, sf::Color(0, 0, 0, 160), 0.f);
    scenery.put_text({880.f, 500.f}, "Paused", 15, sf::Color::White, 0.f);
    EXPECT_EQ(differences(scenery), "");
    // The panel with the small rects, the labels, the dimming, the last label.
    EXPECT_EQ(draws_merged_, 4u);
}

struct Placed {
    enum Kind { Rect, Label, Outlined } kind;
    sf::Vector2f at;
    unsigned size = 0;
};

struct Layout {
    const char* name;
    std::vector<Placed> items;
    std::size_t draws;
};

// Labels of several sizes and shapes, some planted on top of one another. Where an object covers
// something queued between it and an earlier draw of its page, it must stay behind it; strong
// opaque colours make any wrong order show in the pixels.
const std::vector<Layout> kLayouts = {
    {"apart, three sizes taking turns",
     {{Placed::Label, {100, 100}, 12},
      {Placed::Label, {600, 100}, 20},
      {Placed::Rect, {1100, 100}},
      {Placed::Label, {100, 500}, 12},
      {Placed::Outlined, {600, 500}, 30},
      {Placed::Label, {1100, 500}, 20},
      {Placed::Outlined, {100, 800}, 30}},
     3},
    {"a label over one of another size stays after it",
     {{Placed::Label, {100, 100}, 12},
      {Placed::Label, {600, 100}, 30},
      {Placed::Label, {604, 108}, 12}},
     3},
    {"a label over a shape travels with the shape to its size's draw",
     {{Placed::Label, {100, 100}, 20},
      {Placed::Label, {600, 100}, 30},
      {Placed::Rect, {900, 300}},
      {Placed::Label, {920, 310}, 20}},
     2},
    {"the shape sinks with the first size but the label on it of the second cannot pass",
     {{Placed::Label, {100, 100}, 20},
      {Placed::Label, {600, 100}, 30},
      {Placed::Rect, {600, 100}},
      {Placed::Label, {610, 105}, 20},
      {Placed::Label, {100, 700}, 30}},
     3},
    {"a label crossing only the tail of one between keeps its place",
     {{Placed::Label, {100, 100}, 20},
      {Placed::Label, {600, 100}, 30},
      {Placed::Label, {790, 104}, 20}},
     3},
};

TEST_F(RendererBatch, ObjectsJumpAheadOnlyOverDrawsTheyDoNotTouch) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Scenery scenery(font_, 7);
        int n = 0;
        for (const Placed& p : layout.items) {
            const sf::Color ink(255 - 40 * n, 60 + 30 * n, 40 * n);
            ++n;
            if (p.kind == Placed::Rect) {
                scenery.put_rect(p.at, {200.f, 70.f}, ink, 3.f);
            } else {
                scenery.put_text(p.at, "Mm Ww 88 ##", p.size, ink,
                                 p.kind == Placed::Outlined ? 2.f : 0.f);
            }
        }
        EXPECT_EQ(differences(scenery), "");
        EXPECT_EQ(draws_merged_, layout.draws);
    }
}

}  // namespace
