#pragma once
// Frame renderer: batches quads and custom geometry into as few draw calls as possible and
// hands them to a render device (OpenGL ES 2.0, or the null device that records calls).
// Vertices arrive already transformed to world design points (the CPU does the node
// transforms); the renderer applies the projection of the design resolution. Custom geometry
// (drawGeometry) is also multiplied by the top of the model-view stack.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/DrawState.h"
#include "engine/render/Matrix.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class RenderDevice;
class Texture;
class ShaderProgram;

class Renderer {
public:
    // Becomes the current renderer (and its device the current device).
    explicit Renderer(RenderDevice* device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer drawing now: the last one constructed and still alive. Never null: without
    // one, a renderer over a shared null device stands in, so off-frame drawing (render
    // targets built during scene set-up in logic tests) is harmless.
    static Renderer& current();
    static bool hasCurrent();
    // The current device, or the stand-in null device: where textures and programs go.
    static RenderDevice* activeDevice();
    void makeCurrent();

    // Projection of the design area onto the default target: `viewport` is the design area's
    // rectangle in target pixels (with the no-border policy it may reach past the edges).
    // Until called, the design size is the target size and the viewport covers it.
    void setProjection(const Size& designSize, const IntRect& viewport);
    const Size& getDesignSize() const { return designSize_; }
    const IntRect& getViewport() const { return viewport_; }
    // Colour the default target is cleared to at the start of a frame (opaque black).
    void setClearColor(const Color4F& c) { clearColor_ = c; }

    // Starts a frame: binds the default target, clears it, resets the statistics.
    void beginFrame();
    // Flushes the pending batch and finishes the frame.
    void endFrame();
    bool isInFrame() const { return inFrame_; }
    // Draw calls issued during the last finished frame.
    unsigned drawCallsLastFrame() const;
    // Draw calls issued so far in the current frame (pending batch not counted).
    unsigned drawCallsThisFrame() const { return drawCalls_; }
    // Vertices sent during the last finished frame.
    size_t verticesLastFrame() const { return verticesLastFrame_; }

    // Appends quads to the current batch; a new draw call starts only when the texture,
    // program or blend function changes. A null program means the sprite program (or the
    // colour program when the texture is null too).
    void drawQuads(Texture* texture, ShaderProgram* program, const BlendFunc& blend, const Quad* quads, size_t count);
    // Room at the end of the pending batch for quads of this texture, program and blend, to be
    // written in place (no copy): the pending quads are drawn first when the state differs or
    // the call is full. `room` gets how many fit (1 to `count`; 0 with a null result when
    // nothing can draw). Write them, then commitQuads() with the number written; nothing else
    // may draw in between.
    Quad* reserveQuads(Texture* texture, ShaderProgram* program, const BlendFunc& blend, size_t count, size_t& room);
    void commitQuads(size_t written);
    // Makes room for `count` pending quads now, so that drawing that many later allocates nothing.
    void reserveQuadStorage(size_t count);
    // Draws custom geometry in one call (the pending batch is flushed first). `uniformColor`
    // feeds programs with a colour uniform; `pointSize` the point primitive. A null program
    // means the colour program without texture, the sprite program with one.
    void drawGeometry(Primitive primitive, Texture* texture, ShaderProgram* program, const BlendFunc& blend,
                      const Vertex* vertices, size_t vertexCount, const uint16_t* indices = nullptr,
                      size_t indexCount = 0, const Color4F* uniformColor = nullptr, float pointSize = 1.0f,
                      float lineWidth = 1.0f);
    // Scissor in design points (converted to pixels by the current viewport); flushes first.
    void enableScissor(const Rect& designRect);
    // Scissor box in target pixels, as given; flushes first.
    void enableScissorInPixels(const IntRect& box);
    void disableScissor();
    bool isScissorEnabled() const { return scissorOn_; }
    const IntRect& getScissorBox() const { return scissorBox_; }
    // Design rectangle -> pixel box of the current viewport (truncated toward the origin).
    IntRect designRectToPixels(const Rect& designRect) const;
    // Flushes the pending batch now (before custom GL work, render-target switches).
    void flush();

    // Model-view stack applied to drawGeometry (quads are already in world points).
    MatrixStack& modelView() { return modelView_; }
    void pushMatrix() { modelView_.push(); }
    void popMatrix() { modelView_.pop(); }
    // Current projection (design area or the bound render target).
    const Mat4& getProjection() const { return projection_; }

    // Render targets: draws go into `framebuffer` of size w x h pixels with a projection of
    // w x h points, until the matching pop. Nested targets are allowed (small fixed depth).
    bool pushRenderTarget(unsigned framebuffer, int width, int height);
    void popRenderTarget();
    void clearTarget(const Color4F& color);

    RenderDevice* getDevice() const { return device_; }

    // Draw states met so far (in the order first met), warmed ones included. Up to
    // kMaxDrawStates are noted; the `program` of a state given out lives as long as the renderer.
    static constexpr size_t kMaxDrawStates = 128;
    size_t drawStatesSeen() const { return seenStates_.size(); }
    DrawState drawStateSeen(size_t i) const;
    // True when state i was first met by warmDrawStates rather than by a frame's drawing.
    bool drawStateWarmed(size_t i) const { return i < seenStates_.size() && seenStates_[i].warmed; }
    // States first met by ordinary drawing rather than by warmDrawStates.
    unsigned coldDrawStates() const { return coldStates_; }
    // Draws each given state not met yet once, so that the driver compiles it now: a quad of
    // one pixel in the frame's corner (the next frame's clear wipes it) or into a small
    // picture. Call between frames; the pending batch is flushed and the target restored.
    // Unknown program keys are skipped.
    void warmDrawStates(const DrawState* states, size_t count);

private:
    struct SeenState {
        DrawState state;
        unsigned programName = 0;
        char program[40] = {};
        bool warmed = false;
    };

    struct TargetState {
        unsigned framebuffer;
        IntRect viewport;
        Mat4 projection;
        bool scissorOn;
        IntRect scissorBox;
    };

    void applyDefaultTarget();
    void submitQuadBatch();
    unsigned resolveProgram(ShaderProgram*& program, Texture* texture) const;
    // Notes the state of a draw about to be issued (first use counted as cold unless warming).
    void noteDrawState(const ShaderProgram* program, Primitive primitive, const BlendFunc& blend,
                       const Texture* texture);
    // True when the state had not been met (and is noted now).
    bool noteState(const ShaderProgram* program, const DrawState& key);
    void warmOne(const DrawState& state, const ShaderProgram& program);

    RenderDevice* device_;
    Size designSize_;
    IntRect viewport_;
    bool projectionSet_ = false;
    Mat4 projection_;
    Color4F clearColor_{0, 0, 0, 1};
    MatrixStack modelView_;

    // pending quad batch: the first quadCount_ quads of the store, which only grows
    std::vector<Quad> quadStore_;
    size_t quadCount_ = 0;
    Texture* batchTexture_ = nullptr;
    ShaderProgram* batchProgram_ = nullptr;
    BlendFunc batchBlend_;

    bool inFrame_ = false;
    unsigned drawCalls_ = 0;
    unsigned drawCallsLastFrame_ = 0;
    size_t vertices_ = 0;
    size_t verticesLastFrame_ = 0;
    bool scissorOn_ = false;
    IntRect scissorBox_;

    static constexpr size_t kMaxTargetDepth = 8;
    TargetState targets_[kMaxTargetDepth];
    size_t targetDepth_ = 0;
    unsigned currentFramebuffer_ = 0;
    IntRect currentViewport_;

    std::vector<SeenState> seenStates_;
    size_t lastSeen_ = 0;  // most draws repeat the state of the one before
    unsigned coldStates_ = 0;
    bool warming_ = false;
};

}  // namespace eng
