#include "engine/state_digest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The digest is FNV-1a 64 over little-endian bytes, so its values are fixed: a recording made by
// one build names the same digest in any other.
TEST(StateDigest, ValuesAreFnv1a64OfTheCanonicalBytes) {
    const struct {
        const char* name;
        std::function<void(StateDigest&)> feed;
        std::uint64_t value;
    } cases[] = {
        {"nothing", [](StateDigest&) {}, 0xcbf29ce484222325ull},
        {"the byte 'a'", [](StateDigest& d) { d.byte('a'); }, 0xaf63dc4c8601ec8cull},
        // "foobar", byte by byte, is FNV-1a's own published check value.
        {"foobar",
         [](StateDigest& d) {
             for (char c : std::string("foobar")) d.byte(static_cast<std::uint8_t>(c));
         },
         0x85944171f73967e8ull},
        // 1.0f is 0x3f800000: its bytes go in lowest first, 00 00 80 3f.
        {"1.0f by its bits",
         [](StateDigest& d) {
             for (std::uint8_t b : {0x00, 0x00, 0x80, 0x3f}) d.byte(b);
         },
         [] {
             StateDigest d;
             d.f32(1.f);
             return d.value();
         }()},
    };
    for (const auto& c : cases) {
        StateDigest d;
        c.feed(d);
        EXPECT_EQ(d.value(), c.value) << c.name;
    }
}

// Values that compare equal, or print alike, but are different states stay apart.
TEST(StateDigest, TellsApartWhatAComparisonOrAConcatenationWouldMerge) {
    auto of = [](const std::function<void(StateDigest&)>& feed) {
        StateDigest d;
        feed(d);
        return d.value();
    };
    const struct {
        const char* name;
        std::function<void(StateDigest&)> a, b;
    } cases[] = {
        {"0.0 and -0.0", [](StateDigest& d) { d.f32(0.f); }, [](StateDigest& d) { d.f32(-0.f); }},
        {"a float and the next one", [](StateDigest& d) { d.f32(0.1f); },
         [](StateDigest& d) { d.f32(std::nextafter(0.1f, 1.f)); }},
        {"ab+c and a+bc",
         [](StateDigest& d) {
             d.text("ab");
             d.text("c");
         },
         [](StateDigest& d) {
             d.text("a");
             d.text("bc");
         }},
        {"no value and a value of 0", [](StateDigest& d) { d.maybe(std::nullopt); },
         [](StateDigest& d) { d.maybe(0.f); }},
        {"order",
         [](StateDigest& d) {
             d.tile({1, 2});
         },
         [](StateDigest& d) {
             d.tile({2, 1});
         }},
    };
    for (const auto& c : cases) EXPECT_NE(of(c.a), of(c.b)) << c.name;
}

}  // namespace
