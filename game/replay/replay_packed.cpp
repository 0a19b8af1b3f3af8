/*
 * Turns frame times into a string that fits in JSON, and back. Packing sorts the frames into byte
 * planes, deflates them as one zlib stream and writes that as Z85; unpacking undoes the layers in
 * reverse order, and each can refuse the text with its own reason. The planes carry no lengths of
 * their own: the reader derives them from the frame count and the kind bytes, so both sides must
 * agree on the plane order and on what each kind stores.
 */
#include "game/replay/replay_packed.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/game_system.h"

namespace {

// A character's position here is its digit value, for writing and reading alike, so reordering the
// alphabet would make existing recordings unreadable.
constexpr const char* kZ85 =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
constexpr float kMicro = 1000000.f;
constexpr long long kMaxMicros = 50000;  // the frame loop's longest frame
static_assert(kMaxMicros < (1 << 16), "a frame's microseconds take two bytes");
// What each frame is, one byte a frame; the values follow in planes of their own (all the high
// bytes of the microseconds, then all the low bytes, then the raw floats), which zlib packs far
// better than the values side by side: the high bytes barely change.
constexpr char kMicros = 0;
constexpr char kRepeat = 1;
constexpr char kRaw = 2;
constexpr std::size_t kMaxBytesPerFrame = 1 + 4;  // a raw float: its kind and four bytes
// A 64-bit number at seven bits a byte takes at most ten bytes.
constexpr std::size_t kMaxCountBytes = 10;
constexpr std::size_t kZlibChunk = 1 << 16;  // zlib's output is taken in pieces this size

std::uint32_t bits_of(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float float_of(std::uint32_t b) {
    float f = 0.f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// True when `dt` survives the trip through whole microseconds bit for bit. 0.016667f gives 16667
// and passes; 1/60 also rounds to 16667 but is a different float, so it is stored raw, as is
// negative zero. The range test comes first because it turns away NaN and keeps huge values from
// llround.
bool as_micros(float dt, long long& us) {
    if (!(dt >= 0.f) || dt > GameSystem::kMaxFrameTime) return false;
    us = std::llround(static_cast<double>(dt) * 1e6);
    return us <= kMaxMicros && bits_of(static_cast<float>(us) / kMicro) == bits_of(dt);
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
void put_varint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7f) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}

// The count and the planes, in the order they are stored.
std::vector<std::string> planes_of(const std::vector<float>& frames) {
    std::string kinds;
    std::string high;
    std::string low;
    std::string raw;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const float dt = frames[i];
        long long us = 0;
        // Bits are compared, not values, since 0 and -0 compare equal but must read back apart.
        // The first frame has nothing to repeat, and the reader refuses a repeat there.
        if (i > 0 && bits_of(dt) == bits_of(frames[i - 1])) {
            kinds += kRepeat;
        } else if (as_micros(dt, us)) {
            kinds += kMicros;
            // 16667 microseconds is 0x411B: 0x41 goes to the high plane, 0x1B to the low one.
            high += static_cast<char>((us >> 8) & 0xff);
            low += static_cast<char>(us & 0xff);
        } else {
            kinds += kRaw;
            const std::uint32_t b = bits_of(dt);
            for (int k = 0; k < 4; ++k) raw += static_cast<char>((b >> (8 * k)) & 0xff);
        }
    }
    std::string count;
    put_varint(count, frames.size());
    return {count + kinds, high, low, raw};
}

// One zlib stream, each plane in blocks of its own: the high bytes barely change while the low
// ones are nearly random, and a block mixing both codes each worse (about 7% larger in all).
std::string compress(const std::vector<std::string>& planes) {
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::string out;
    for (std::size_t p = 0; p < planes.size(); ++p) {
        const std::string& plane = planes[p];
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plane.data()));
        z.avail_in = static_cast<uInt>(plane.size());
        // Z_BLOCK closes the current deflate block without ending the stream; only the last plane
        // finishes it.
        const int flush = p + 1 < planes.size() ? Z_BLOCK : Z_FINISH;
        int rc = Z_OK;
        do {
            const std::size_t at = out.size();
            out.resize(at + kZlibChunk);
            // Taken after the resize, which may have moved the buffer.
            z.next_out = reinterpret_cast<Bytef*>(&out[at]);
            z.avail_out = static_cast<uInt>(kZlibChunk);
            rc = deflate(&z, flush);
            out.resize(at + kZlibChunk - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    }
    deflateEnd(&z);
    return out;
}

// Z85: four bytes as five characters of an alphabet that needs no escaping in JSON, an eighth
// shorter than base64. The first character says how many zero bytes padded the last group.
std::string to_z85(std::string bytes) {
    // Five bytes need three more, giving '3' and two groups, 11 characters in all; eight bytes
    // need none.
    const std::size_t padding = (4 - bytes.size() % 4) % 4;
    bytes.append(padding, '\0');
    std::string out(1, static_cast<char>('0' + padding));
    out.reserve(1 + bytes.size() / 4 * 5);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<std::uint8_t>(bytes[i + k]);
        char group[5];
        // Digits come out lowest first, so the group is filled from its end and the first
        // character is the most significant.
        for (int k = 4; k >= 0; --k) {
            group[k] = kZ85[v % 85];
            v /= 85;
        }
        out.append(group, 5);
    }
    return out;
}

bool from_z85(const std::string& text, std::string& out) {
    if (text.empty() || text[0] < '0' || text[0] > '3' || (text.size() - 1) % 5 != 0) return false;
    const auto padding = static_cast<std::size_t>(text[0] - '0');
    out.clear();
    for (std::size_t i = 1; i < text.size(); i += 5) {
        std::uint64_t v = 0;
        for (std::size_t k = 0; k < 5; ++k) {
            const char c = text[i + k];
            // strchr would also match the alphabet's terminating zero, so a zero character is
            // ruled out first.
            const char* at = c != '\0' ? std::strchr(kZ85, c) : nullptr;
            if (at == nullptr) return false;
            v = v * 85 + static_cast<std::uint64_t>(at - kZ85);
        }
        // Five base-85 digits reach 4437053124, beyond 32 bits, so some groups of valid characters
        // still stand for no four bytes.
        if (v > 0xffffffffu) return false;
        for (int k = 3; k >= 0; --k) out += static_cast<char>((v >> (8 * k)) & 0xff);
    }
    // A text of just "1" has no groups to take padding from; without this test the subtraction
    // would wrap.
    if (padding > out.size()) return false;
    out.resize(out.size() - padding);
    return true;
}

// Inflates at most `limit` bytes; false when the stream is damaged or longer.
bool inflate_bounded(const std::string& in, std::size_t limit, std::string& out, bool& too_long) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    out.clear();
    int rc = Z_OK;
    while (rc == Z_OK) {
        const std::size_t at = out.size();
        // Tested before growing, so the output passes the limit by at most one piece, however much
        // the stream would expand to.
        if (at > limit) break;
        out.resize(at + kZlibChunk);
        z.next_out = reinterpret_cast<Bytef*>(&out[at]);
        z.avail_out = static_cast<uInt>(kZlibChunk);
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(at + kZlibChunk - z.avail_out);
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    too_long = out.size() > limit;
    // Z_STREAM_END also means zlib's checksum matched. A stream cut short runs out of input and
    // never gets there.
    return rc == Z_STREAM_END && !too_long;
}

// Leaves `i` just past the number. It takes at most nine bytes, 63 bits, so the shift stays below
// 64; a number that runs on or is cut off fails.
bool read_varint(const std::string& bytes, std::size_t& i, std::uint64_t& v) {
    v = 0;
    for (int shift = 0; shift <= 56; shift += 7) {
        if (i >= bytes.size()) return false;
        const auto b = static_cast<std::uint8_t>(bytes[i++]);
        v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
        if ((b & 0x80) == 0) return true;
    }
    return false;
}

std::uint8_t byte_at(const std::string& bytes, std::size_t i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

std::string seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(s));
    return buf;
}

}  // namespace

std::string pack_frame_times(const std::vector<float>& frames) {
    return to_z85(compress(planes_of(frames)));
}

bool unpack_frame_times(const std::string& text, std::size_t max_frames, std::vector<float>& out,
                        std::string& problem) {
    out.clear();
    std::string packed;
    std::string bytes;
    bool too_long = false;
    const std::string more_than =
        "the frame times hold more than " + std::to_string(max_frames) + " frames";
    if (!from_z85(text, packed)) {
        problem = "the frame times are damaged (not Z85)";
        return false;
    }
    // The limit assumes the costliest case, every frame raw. Cheaper frames fit more: with 100
    // allowed the limit is 510 bytes, which 500 repeats pass, so the count is tested again below.
    if (!inflate_bounded(packed, kMaxCountBytes + max_frames * kMaxBytesPerFrame, bytes,
                         too_long)) {
        problem = too_long ? more_than : "the frame times are damaged (not zlib)";
        return false;
    }
    std::size_t at = 0;
    std::uint64_t count = 0;
    // Every frame has a kind byte, so a count above the bytes left is false. This keeps a made-up
    // count from reaching the copy and the reserve below.
    if (!read_varint(bytes, at, count) || count > bytes.size() - at) {
        problem = "the frame times are damaged (their count)";
        return false;
    }
    if (count > max_frames) {
        problem = more_than;
        return false;
    }
    const std::size_t n = static_cast<std::size_t>(count);
    const std::string kinds = bytes.substr(at, n);
    const auto micros = static_cast<std::size_t>(std::count(kinds.begin(), kinds.end(), kMicros));
    const auto raws = static_cast<std::size_t>(std::count(kinds.begin(), kinds.end(), kRaw));
    std::size_t high = at + n;
    std::size_t low = high + micros;
    std::size_t raw = low + micros;
    // The planes must fill the data exactly, which lets the loop read them without bounds checks.
    // A microsecond frame, a repeat and a raw one give 1 + 3 + 1 + 1 + 4 = 10 bytes.
    if (bytes.size() != raw + 4 * raws) {
        problem = "the frame times are damaged (their length)";
        return false;
    }
    out.reserve(n);
    // A failure in this loop leaves the frames read so far in `out`.
    for (std::size_t i = 0; i < n; ++i) {
        float dt = 0.f;
        if (kinds[i] == kMicros) {
            const long long us = (byte_at(bytes, high++) << 8) | byte_at(bytes, low++);
            // The same division as_micros tested with, so the result has the same bits.
            dt = static_cast<float>(us) / kMicro;
        } else if (kinds[i] == kRepeat && i > 0) {
            dt = out.back();
        } else if (kinds[i] == kRaw) {
            std::uint32_t b = 0;
            for (int k = 0; k < 4; ++k)
                b |= static_cast<std::uint32_t>(byte_at(bytes, raw++)) << (8 * k);
            dt = float_of(b);
        } else {
            problem = "the frame times are damaged at frame " + std::to_string(i + 1);
            return false;
        }
        // NaN fails the first test; infinity passes it and needs the second.
        if (!(dt >= 0.f) || !std::isfinite(dt)) {
            problem = "the frame times are damaged at frame " + std::to_string(i + 1);
            return false;
        }
        if (dt > GameSystem::kMaxFrameTime) {
            problem = "frame " + std::to_string(i + 1) + " lasts " + seconds(dt) +
                      " s, longer than a frame can (" + seconds(GameSystem::kMaxFrameTime) + " s)";
            return false;
        }
        out.push_back(dt);
    }
    return true;
}
