/*
 * Compares draw states and prints them as one log line. Both treat the sampler and power-of-two
 * fields as meaningless for an untextured draw.
 */
#include "engine/render/DrawState.h"

#include <cstdio>
#include <cstring>

namespace eng {

namespace {

const char* primitiveName(Primitive p) {
    switch (p) {
    case Primitive::Triangles: return "triangles";
    case Primitive::TriangleStrip: return "strip";
    case Primitive::Lines: return "lines";
    case Primitive::LineStrip: return "line_strip";
    case Primitive::Points: return "points";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // about a new primitive.
    return "?";
}

}  // namespace

bool DrawState::sameAs(const DrawState& o) const {
    if (primitive != o.primitive || blend != o.blend || textured != o.textured || intoPicture != o.intoPicture)
        return false;
    // Two untextured states match even when leftover sampler values differ.
    if (textured &&
        (!(sampler == o.sampler) || powerOfTwoWide != o.powerOfTwoWide || powerOfTwoHigh != o.powerOfTwoHigh))
        return false;
    // Compares the text, not the pointers, so equal keys stored in different places match; null
    // counts as empty.
    return std::strcmp(program ? program : "", o.program ? o.program : "") == 0;
}

std::string DrawState::describe() const {
    // snprintf cuts a longer line to 199 characters and still ends it.
    char line[200];
    if (textured) {
        std::snprintf(line, sizeof line,
                      "program=%s primitive=%s blend=0x%x,0x%x filter=0x%x,0x%x wrap=0x%x,0x%x pot=%d,%d into=%s",
                      program ? program : "", primitiveName(primitive), blend.src, blend.dst, sampler.minFilter,
                      sampler.magFilter, sampler.wrapS, sampler.wrapT, powerOfTwoWide ? 1 : 0, powerOfTwoHigh ? 1 : 0,
                      intoPicture ? "picture" : "frame");
    } else {
        std::snprintf(line, sizeof line, "program=%s primitive=%s blend=0x%x,0x%x untextured into=%s",
                      program ? program : "", primitiveName(primitive), blend.src, blend.dst,
                      intoPicture ? "picture" : "frame");
    }
    return line;
}

}  // namespace eng
