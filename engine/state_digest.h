#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

// A fingerprint of simulation state: FNV-1a (64 bits) over a canonical byte stream. Every value
// goes in as fixed-width little-endian bytes and every float as its bit pattern, so the same
// state gives the same digest on any build and any machine. Whoever owns a piece of state feeds
// it in a fixed order; pointers and the order of unordered containers never go in, as they
// differ from run to run.
class StateDigest {
public:
    static constexpr std::uint64_t kBasis = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;

    void byte(std::uint8_t b) {
        hash_ ^= b;
        hash_ *= kPrime;
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void flag(bool b) { byte(b ? 1 : 0); }
    // A count of things (a list's length) goes in as 64 bits whatever size_t is.
    void count(std::size_t n) { u64(static_cast<std::uint64_t>(n)); }
    void f32(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        u32(bits);
    }
    void f64(double d) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        u64(bits);
    }
    // Length first, so "ab" + "c" and "a" + "bc" differ.
    void text(const std::string& s) {
        count(s.size());
        for (char c : s) byte(static_cast<std::uint8_t>(c));
    }
    void vec(sf::Vector2f v) {
        f32(v.x);
        f32(v.y);
    }
    void tile(sf::Vector2<int> v) {
        i32(v.x);
        i32(v.y);
    }
    void maybe(const std::optional<float>& v) {
        flag(v.has_value());
        if (v) f32(*v);
    }
    template <typename Enum>
    void kind(Enum e) {
        i32(static_cast<std::int32_t>(e));
    }

    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = kBasis;
};
