#pragma once
// The part of a draw call a software driver builds a new program variant for: the program,
// the primitive, the blend, the texture's sampling and whether the frame or a picture is drawn
// into. The first draw of each such state can stall a frame for tens of milliseconds while
// the driver compiles; the renderer notes every state it meets and can draw a list of them
// ahead of time (Renderer::warmDrawStates), so a battle's first explosion costs no more than
// its hundredth.
#include <string>

#include "engine/base/Color.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTypes.h"

namespace eng {

struct DrawState {
    const char* program = "";  // a ShaderCache key
    Primitive primitive = Primitive::Triangles;
    BlendFunc blend;
    bool textured = false;
    TextureParams sampler;  // only when textured
    // Whether the texture's width and height are powers of two, each (only when textured).
    bool powerOfTwoWide = false;
    bool powerOfTwoHigh = false;
    bool intoPicture = false;  // into a render target rather than the frame

    bool sameAs(const DrawState& o) const;
    // One line, for the logs that list what still had to be compiled in play.
    std::string describe() const;
};

}  // namespace eng
