/*
 * Gathers quads into one pending batch and sends them, or a piece of custom geometry, to the
 * device as draw commands. A batch takes its projection and device state at the moment it is sent,
 * so changes of scissor, projection or render target, custom geometry and clears flush it first. A
 * frame runs from beginFrame(), which resets the counters and the target, to endFrame(), which
 * sends what is left and unwinds the targets. Each draw sent also records its draw state, and
 * warmDrawStates() uses the same record to draw only states not met before.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/render/NullRenderDevice.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

Renderer* g_currentRenderer = nullptr;

Renderer& fallbackRenderer() {
    // Only used when nothing else draws; lives for the process.
    static NullRenderDevice* device = new NullRenderDevice();
    static Renderer* renderer = nullptr;
    if (!renderer) {
        Renderer* previous = g_currentRenderer;
        RenderDevice* previousDevice = RenderDevice::current();
        renderer = new Renderer(device);
        g_currentRenderer = previous;
        RenderDevice::setCurrent(previousDevice);
    }
    if (!RenderDevice::current()) RenderDevice::setCurrent(device);
    return *renderer;
}

// Truncation toward negative infinity keeps boxes that start left of the target consistent.
int floorToInt(float v) { return int(std::floor(v)); }

}  // namespace

Renderer::Renderer(RenderDevice* device) : device_(device) {
    quadStore_.resize(512);
    // seenStates_ never grows past this reservation, so its elements never move. The program
    // pointers given out by drawStateSeen() point into those elements and rely on it.
    seenStates_.reserve(kMaxDrawStates);
    if (device_) {
        designSize_ = Size(float(device_->defaultTargetWidth()), float(device_->defaultTargetHeight()));
        viewport_ = IntRect{0, 0, device_->defaultTargetWidth(), device_->defaultTargetHeight()};
    }
    projection_ = Mat4::ortho(0, designSize_.width, 0, designSize_.height);
    currentViewport_ = viewport_;
    makeCurrent();
}

// The device is not owned and stays alive. An earlier renderer does not become current again by
// itself; it needs makeCurrent() or beginFrame().
Renderer::~Renderer() {
    if (g_currentRenderer == this) g_currentRenderer = nullptr;
    if (device_ && RenderDevice::current() == device_) RenderDevice::setCurrent(nullptr);
}

Renderer& Renderer::current() {
    if (g_currentRenderer) return *g_currentRenderer;
    return fallbackRenderer();
}

bool Renderer::hasCurrent() { return g_currentRenderer != nullptr; }

RenderDevice* Renderer::activeDevice() {
    if (RenderDevice* device = RenderDevice::current()) return device;
    return current().getDevice();
}

void Renderer::makeCurrent() {
    g_currentRenderer = this;
    RenderDevice::setCurrent(device_);
}

void Renderer::setProjection(const Size& designSize, const IntRect& viewport) {
    if (designSize.width <= 0 || designSize.height <= 0 || viewport.width <= 0 || viewport.height <= 0) return;
    flush();
    designSize_ = designSize;
    viewport_ = viewport;
    projectionSet_ = true;
    // While a render target is pushed, the new values are only stored, as the projection in use
    // belongs to that target. The next beginFrame() applies them through applyDefaultTarget().
    if (targetDepth_ == 0) {
        projection_ = Mat4::ortho(0, designSize_.width, 0, designSize_.height);
        currentViewport_ = viewport_;
        if (device_) device_->setViewport(viewport_);
    }
}

void Renderer::applyDefaultTarget() {
    if (!device_) return;
    if (!projectionSet_) {
        // Follow the target's size (window resizes) until a projection is given.
        int w = device_->defaultTargetWidth(), h = device_->defaultTargetHeight();
        // A target that reports no size leaves the last design size and viewport in place, which
        // avoids a projection over an empty area.
        if (w > 0 && h > 0) {
            designSize_ = Size(float(w), float(h));
            viewport_ = IntRect{0, 0, w, h};
        }
    }
    currentFramebuffer_ = 0;
    device_->bindFramebuffer(0);
    projection_ = Mat4::ortho(0, designSize_.width, 0, designSize_.height);
    currentViewport_ = viewport_;
    device_->setViewport(viewport_);
}

void Renderer::beginFrame() {
    makeCurrent();
    inFrame_ = true;
    drawCalls_ = 0;
    vertices_ = 0;
    // Quads still pending from before the frame are dropped here, not drawn; call flush() earlier
    // if they matter.
    quadCount_ = 0;
    batchTexture_ = nullptr;
    batchProgram_ = nullptr;
    targetDepth_ = 0;
    modelView_.reset();
    if (!device_) return;
    device_->beginFrame();
    // The scissor goes off before the clear below, because a GL clear only touches pixels inside
    // the scissor box.
    scissorOn_ = false;
    device_->setScissor(false, scissorBox_);
    applyDefaultTarget();
    device_->clear(clearColor_);
}

void Renderer::endFrame() {
    // The flush comes first so that the last quads still get the scissor and target they were
    // queued under. The loop after it ends because targets can only be pushed when there is a
    // device, which popping needs too.
    flush();
    if (scissorOn_) disableScissor();
    while (targetDepth_ > 0) popRenderTarget();
    drawCallsLastFrame_ = drawCalls_;
    verticesLastFrame_ = vertices_;
    inFrame_ = false;
}

unsigned Renderer::drawCallsLastFrame() const { return drawCallsLastFrame_; }

// Replaces a null program in the caller's own variable, so callers go on to use `program` itself.
// It can still be null afterwards when the cache has none to give, and callers then draw nothing.
unsigned Renderer::resolveProgram(ShaderProgram*& program, Texture* texture) const {
    if (!program) {
        ShaderCache& cache = ShaderCache::instance();
        program = texture ? cache.spriteProgram() : cache.colorProgram();
    }
    return program ? program->getName() : 0;
}

void Renderer::drawQuads(Texture* texture, ShaderProgram* program, const BlendFunc& blend, const Quad* quads,
                         size_t count) {
    if (!quads) return;
    // Each pass copies what fits into one draw call. With an empty batch, 20000 quads go as 16383,
    // then the next reservation sends those and takes the remaining 3617.
    while (count > 0) {
        size_t room = 0;
        Quad* out = reserveQuads(texture, program, blend, count, room);
        if (!out) return;
        std::memcpy(static_cast<void*>(out), quads, room * sizeof(Quad));
        commitQuads(room);
        quads += room;
        count -= room;
    }
}

Quad* Renderer::reserveQuads(Texture* texture, ShaderProgram* program, const BlendFunc& blend, size_t count,
                             size_t& room) {
    room = 0;
    if (count == 0 || !device_) return nullptr;
    resolveProgram(program, texture);
    if (!program) return nullptr;
    // The defaults were filled in just above, so a null program and the sprite program passed
    // explicitly count as the same state and share a batch.
    if (quadCount_ > 0 && (texture != batchTexture_ || program != batchProgram_ || blend != batchBlend_)) {
        submitQuadBatch();
    }
    batchTexture_ = texture;
    batchProgram_ = program;
    batchBlend_ = blend;
    // A full batch is sent even when the state matches, so at least one quad of room is left
    // below. 16383 quads use 65532 vertices, which 16-bit indices can still reach.
    if (quadCount_ >= RenderDevice::kMaxQuadsPerCall) submitQuadBatch();
    room = std::min(count, RenderDevice::kMaxQuadsPerCall - quadCount_);
    // Grows to the busiest batch once; later frames write into the same storage.
    if (quadStore_.size() < quadCount_ + room)
        quadStore_.resize(std::min(std::max(quadCount_ + room, quadStore_.size() * 2), RenderDevice::kMaxQuadsPerCall));
    // The pointer is good only until the store is resized, so a later reserveQuads() or
    // reserveQuadStorage() may invalidate it.
    return quadStore_.data() + quadCount_;
}

void Renderer::reserveQuadStorage(size_t count) {
    count = std::min(count, RenderDevice::kMaxQuadsPerCall);
    if (quadStore_.size() < count) quadStore_.resize(count);
}

// Quads count as pending only from here on; reserved but uncommitted ones are overwritten by the
// next reservation. The limit keeps the count within the storage.
void Renderer::commitQuads(size_t written) { quadCount_ = std::min(quadCount_ + written, quadStore_.size()); }

void Renderer::submitQuadBatch() {
    if (quadCount_ == 0 || !device_ || !batchProgram_) {
        quadCount_ = 0;
        return;
    }
    noteDrawState(batchProgram_, Primitive::Triangles, batchBlend_, batchTexture_);
    DrawCommand c;
    c.primitive = Primitive::Triangles;
    c.program = batchProgram_->getName();
    c.programKey = batchProgram_->getKey().c_str();
    c.uniforms = batchProgram_->getUniforms();
    c.texture = batchTexture_ ? batchTexture_->getName() : 0;
    c.blend = batchBlend_;
    c.mvp = projection_.m;
    // The store is handed over as one flat run of vertices, four per quad in the order bl, br, tl,
    // tr, which the shared quad indices rely on.
    c.vertices = &quadStore_[0].bl;
    c.vertexCount = quadCount_ * 4;
    c.quadIndices = true;
    device_->draw(c);
    ++drawCalls_;
    vertices_ += c.vertexCount;
    quadCount_ = 0;
}

void Renderer::flush() { submitQuadBatch(); }

void Renderer::drawGeometry(Primitive primitive, Texture* texture, ShaderProgram* program, const BlendFunc& blend,
                            const Vertex* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                            const Color4F* uniformColor, float pointSize, float lineWidth) {
    if (!vertices || vertexCount == 0 || !device_) return;
    // Sending the pending quads first keeps the painting order: they were asked for earlier and
    // must lie beneath this geometry.
    flush();
    resolveProgram(program, texture);
    if (!program) return;
    noteDrawState(program, primitive, blend, texture);
    Mat4 mvp = projection_ * modelView_.top();
    DrawCommand c;
    c.primitive = primitive;
    c.program = program->getName();
    c.programKey = program->getKey().c_str();
    c.uniforms = program->getUniforms();
    c.texture = texture ? texture->getName() : 0;
    c.blend = blend;
    // The command only points at the local matrix and the caller's vertices, so the device has to
    // be done with them when draw() returns.
    c.mvp = mvp.m;
    c.vertices = vertices;
    c.vertexCount = vertexCount;
    c.indices = indices;
    c.indexCount = indices ? indexCount : 0;
    if (uniformColor) {
        c.hasUniformColor = true;
        c.uniformColor = *uniformColor;
    }
    c.pointSize = pointSize;
    c.lineWidth = lineWidth;
    device_->draw(c);
    ++drawCalls_;
    vertices_ += vertexCount;
}

// Scales by viewport over design size and adds the viewport's corner. With a 480-wide design on a
// viewport at x 40, 960 wide, a rectangle at 10.25 with width 5.25 becomes x = floor(60.5) = 60
// and width = 10. Negative sizes become 0.
IntRect Renderer::designRectToPixels(const Rect& r) const {
    // Inside a render target one point is one pixel.
    float sx = 1, sy = 1, ox = 0, oy = 0;
    if (targetDepth_ == 0 && designSize_.width > 0 && designSize_.height > 0) {
        sx = float(viewport_.width) / designSize_.width;
        sy = float(viewport_.height) / designSize_.height;
        ox = float(viewport_.x);
        oy = float(viewport_.y);
    }
    IntRect box;
    box.x = floorToInt(ox + r.origin.x * sx);
    box.y = floorToInt(oy + r.origin.y * sy);
    box.width = int(r.size.width * sx);
    box.height = int(r.size.height * sy);
    if (box.width < 0) box.width = 0;
    if (box.height < 0) box.height = 0;
    return box;
}

void Renderer::enableScissor(const Rect& designRect) { enableScissorInPixels(designRectToPixels(designRect)); }

void Renderer::enableScissorInPixels(const IntRect& box) {
    // Quads already pending were queued under the old scissor and must be drawn before the box
    // changes.
    flush();
    scissorOn_ = true;
    scissorBox_ = box;
    if (scissorBox_.width < 0) scissorBox_.width = 0;
    if (scissorBox_.height < 0) scissorBox_.height = 0;
    if (device_) device_->setScissor(true, scissorBox_);
}

void Renderer::disableScissor() {
    flush();
    scissorOn_ = false;
    if (device_) device_->setScissor(false, scissorBox_);
}

// Saves the whole target state in the next slot of targets_ and switches to the given framebuffer.
// On false nothing has changed, so the caller must not pop. The flush has to precede the new
// projection, or pending quads would be drawn with it into the wrong target.
bool Renderer::pushRenderTarget(unsigned framebuffer, int width, int height) {
    if (!device_ || !framebuffer || width <= 0 || height <= 0 || targetDepth_ >= kMaxTargetDepth) return false;
    flush();
    TargetState& saved = targets_[targetDepth_++];
    saved.framebuffer = currentFramebuffer_;
    saved.viewport = currentViewport_;
    saved.projection = projection_;
    saved.scissorOn = scissorOn_;
    saved.scissorBox = scissorBox_;
    if (scissorOn_) device_->setScissor(false, scissorBox_);
    scissorOn_ = false;
    currentFramebuffer_ = framebuffer;
    currentViewport_ = IntRect{0, 0, width, height};
    projection_ = Mat4::ortho(0, float(width), 0, float(height));
    device_->bindFramebuffer(framebuffer);
    device_->setViewport(currentViewport_);
    // Geometry in the new target starts from an identity model-view; the matching pop in
    // popRenderTarget() brings the caller's matrix back, so pushes and pops inside the target must
    // balance.
    modelView_.push();
    modelView_.loadIdentity();
    return true;
}

void Renderer::popRenderTarget() {
    if (targetDepth_ == 0 || !device_) return;
    flush();
    // The slot stays readable after the depth is lowered, since only a later push overwrites it.
    const TargetState& saved = targets_[--targetDepth_];
    currentFramebuffer_ = saved.framebuffer;
    currentViewport_ = saved.viewport;
    projection_ = saved.projection;
    scissorOn_ = saved.scissorOn;
    scissorBox_ = saved.scissorBox;
    device_->bindFramebuffer(currentFramebuffer_);
    device_->setViewport(currentViewport_);
    device_->setScissor(scissorOn_, scissorBox_);
    modelView_.pop();
}

namespace {

// A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64.
bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Reduces a draw to the traits that tell states apart. Size matters only as power of two or not in
// each direction, so textures of 64 x 64 and 256 x 256 with equal parameters give the same state.
DrawState stateOf(Primitive primitive, const BlendFunc& blend, const Texture* texture, bool intoPicture) {
    DrawState d;
    d.primitive = primitive;
    d.blend = blend;
    d.intoPicture = intoPicture;
    d.textured = texture != nullptr;
    if (texture) {
        d.sampler = texture->getTexParameters();
        d.powerOfTwoWide = isPowerOfTwo(texture->getPixelsWide());
        d.powerOfTwoHigh = isPowerOfTwo(texture->getPixelsHigh());
    }
    return d;
}

// The key without the program's name, which the caller compares as a number.
bool sameKey(const DrawState& a, const DrawState& b) {
    if (a.primitive != b.primitive || a.blend != b.blend || a.intoPicture != b.intoPicture || a.textured != b.textured)
        return false;
    // Without a texture the sampler and size fields mean nothing, so they are not compared.
    return !a.textured ||
           (a.sampler == b.sampler && a.powerOfTwoWide == b.powerOfTwoWide && a.powerOfTwoHigh == b.powerOfTwoHigh);
}

}  // namespace

// Looks the state up, trying the last match before the whole list, and stores it when it is new.
// Program names are compared as numbers to keep this cheap, as it runs for every draw call.
bool Renderer::noteState(const ShaderProgram* program, const DrawState& key) {
    const unsigned name = program->getName();
    auto matches = [&](const SeenState& s) { return s.programName == name && sameKey(s.state, key); };
    if (lastSeen_ < seenStates_.size() && matches(seenStates_[lastSeen_])) return false;
    for (size_t i = 0; i < seenStates_.size(); ++i) {
        if (matches(seenStates_[i])) {
            lastSeen_ = i;
            return false;
        }
    }
    if (!warming_) ++coldStates_;
    // Once the list is full, a state that is not in it is reported as new each time it comes up.
    if (seenStates_.size() >= kMaxDrawStates) return true;
    seenStates_.emplace_back();
    SeenState& s = seenStates_.back();
    s.state = key;
    s.programName = name;
    // The key is copied because the pointer in the caller's state may not last; drawStateSeen()
    // gives out this copy. Keys longer than 39 characters are cut.
    std::snprintf(s.program, sizeof s.program, "%s", program->getKey().c_str());
    s.warmed = warming_;
    lastSeen_ = seenStates_.size() - 1;
    return true;
}

void Renderer::noteDrawState(const ShaderProgram* program, Primitive primitive, const BlendFunc& blend,
                             const Texture* texture) {
    noteState(program, stateOf(primitive, blend, texture, targetDepth_ > 0));
}

DrawState Renderer::drawStateSeen(size_t i) const {
    if (i >= seenStates_.size()) return DrawState();
    DrawState d = seenStates_[i].state;
    d.program = seenStates_[i].program;
    return d;
}

void Renderer::warmDrawStates(const DrawState* states, size_t count) {
    if (!device_ || !states) return;
    flush();
    // Set only after the flush, so that states of the pending batch still count as cold, met by
    // ordinary drawing.
    warming_ = true;
    ShaderCache& shaders = ShaderCache::instance();
    for (size_t i = 0; i < count; ++i) {
        ShaderProgram* program = shaders.getProgram(states[i].program ? states[i].program : "");
        // warmOne() talks to the device directly, so warming does not add to the frame's draw call
        // and vertex counts.
        if (program && noteState(program, states[i])) warmOne(states[i], *program);
    }
    warming_ = false;
    // Back to where drawing was.
    device_->bindFramebuffer(currentFramebuffer_);
    device_->setViewport(currentViewport_);
    device_->setScissor(scissorOn_, scissorBox_);
}

// Draws the state with throwaway objects: a white texture if it is textured, and a small picture
// with its framebuffer if it draws into one. It leaves the framebuffer, viewport and scissor
// changed; warmDrawStates() sets them back after the last state.
void Renderer::warmOne(const DrawState& state, const ShaderProgram& program) {
    unsigned texture = 0;
    if (state.textured) {
        // White, 2 or 3 texels a side as the state's texture has powers of two or not.
        const std::vector<uint8_t> white(size_t{36}, 255);  // 3 x 3 texels
        // The 36 bytes hold 3 x 3 RGBA texels, which also covers the smaller sizes.
        texture = device_->createTexture(state.powerOfTwoWide ? 2 : 3, state.powerOfTwoHigh ? 2 : 3, white.data());
        if (!texture) return;
        device_->setTextureParams(texture, state.sampler);
    }
    // The driver builds one code path for tiles a triangle covers wholly and one for its
    // edges, each on first need: a small quad and one over the whole target reach both.
    constexpr int kSide = 128;
    unsigned picture = 0, framebuffer = 0;
    if (state.intoPicture) {
        picture = device_->createTexture(kSide, kSide, nullptr);
        framebuffer = picture ? device_->createFramebuffer(picture) : 0;
    }
    // Framebuffer 0 is the default target, which is right only for states that do not draw into a
    // picture. If the picture's framebuffer could not be made, the draw is skipped and only the
    // clean-up runs.
    if (!state.intoPicture || framebuffer) {
        device_->bindFramebuffer(framebuffer);
        device_->setScissor(false, scissorBox_);
        device_->setViewport(IntRect{0, 0, kSide, kSide});
        const Mat4 mvp = Mat4::ortho(0, float(kSide), 0, float(kSide));
        const uint16_t order[4] = {0, 1, 2, 3};
        // In the 128-pixel viewport one quad covers 3 x 3 pixels and the other, 512 a side,
        // reaches far past the edges.
        for (float size : {3.0f, float(kSide * 4)}) {
            // Corners bl, br, tl, tr as the quad indices expect.
            Vertex v[4];
            const float corner[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            for (int k = 0; k < 4; ++k) {
                v[k].x = corner[k][0] * size;
                v[k].y = corner[k][1] * size;
                v[k].u = corner[k][0];
                v[k].v = corner[k][1];
                v[k].color = Color4B(255, 255, 255, 255);
            }
            DrawCommand c;
            c.primitive = state.primitive;
            c.program = program.getName();
            c.programKey = program.getKey().c_str();
            c.uniforms = program.getUniforms();
            c.texture = texture;
            c.blend = state.blend;
            c.mvp = mvp.m;
            c.vertices = v;
            c.vertexCount = 4;
            // The shared quad indices describe triangles, so strips, lines and points take the
            // four corners in plain order instead.
            if (state.primitive == Primitive::Triangles) {
                c.quadIndices = true;
            } else {
                c.indices = order;
                c.indexCount = 4;
            }
            c.hasUniformColor = true;
            c.uniformColor = Color4F(1, 1, 1, 1);
            device_->draw(c);
        }
    }
    if (framebuffer) device_->deleteFramebuffer(framebuffer);
    if (picture) device_->deleteTexture(picture);
    if (texture) device_->deleteTexture(texture);
}

void Renderer::clearTarget(const Color4F& color) {
    // Pending quads were asked for before the clear; sent after it, they would show on top of the
    // cleared target.
    flush();
    if (device_) device_->clear(color);
}

}  // namespace eng
