/*
 * Small value types for colours and for the pair of factors GL uses to mix a drawn pixel with the
 * one already there. Default colours are white, opaque where they have an alpha, and channels are
 * compared exactly. The blend namespace holds factor numbers and ready-made pairs that differ in
 * how source and destination are weighted.
 */
#pragma once
// Colours: bytes for tints and vertices, floats for emitters and clear colours.
#include <cstdint>

namespace eng {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    static constexpr Color3B white() { return {255, 255, 255}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// GL blend factors (GL_ONE, GL_SRC_ALPHA, ... as plain numbers so game code needs no GL header).
struct BlendFunc {
    // The defaults equal blend::premultiplied(), so an untouched BlendFunc expects colours already
    // multiplied by their alpha.
    unsigned src = 1;       // GL_ONE
    unsigned dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};

namespace blend {
constexpr unsigned kZero = 0, kOne = 1, kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303, kDstColor = 0x0306,
                   kOneMinusDstColor = 0x0307, kSrcColor = 0x0300, kOneMinusSrcColor = 0x0301, kDstAlpha = 0x0304,
                   kOneMinusDstAlpha = 0x0305;
inline constexpr BlendFunc premultiplied() { return {kOne, kOneMinusSrcAlpha}; }
// With GL's default add equation, 200 at alpha 0.5 over 100 gives 200 * 0.5 + 100 * 0.5 = 150.
inline constexpr BlendFunc straightAlpha() { return {kSrcAlpha, kOneMinusSrcAlpha}; }
// The destination keeps its full weight, so the same case gives 200 * 0.5 + 100 = 200.
inline constexpr BlendFunc additive() { return {kSrcAlpha, kOne}; }
}  // namespace blend

}  // namespace eng
