/*
 * Keeps a trail as a list of points, newest first, and turns it into a triangle strip. push adds
 * at the head and pop drops from the tail, and both rebuild the strip in local coordinates, which
 * draw then transforms into a separate vertex buffer. init must run before the first push, because
 * it sizes those buffers from the point limit. Finished trails are found again through a shared
 * list of references that create searches.
 */
#include "effects/Blade.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/EffectsContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace {
const char* const kDrainKey = "popLastOne";
// Trails waiting to be used again: one the list alone holds is free. Homing lasers make and
// drop a trail each, many a second; a trail reused allocates nothing.
constexpr size_t kKeptBlades = 128;
std::vector<eng::RefPtr<Blade>>& keptBlades() {
    static std::vector<eng::RefPtr<Blade>> kept;
    return kept;
}
}  // namespace

// Turning (13, 5) about (10, 5) by a quarter turn gives dx = 3, dy = 0 and so (10, 8).
eng::Vec2 rotateAroundPivot(const eng::Vec2& q, const eng::Vec2& c, float theta) {
    const float cs = std::cos(theta), sn = std::sin(theta);
    const float dx = q.x - c.x, dy = q.y - c.y;
    return {c.x + dx * cs - dy * sn, c.y + dy * cs + dx * sn};
}

Blade* Blade::create(const char* textureFile, float stroke, int pointLimit) {
    auto& kept = keptBlades();
    for (auto& blade : kept) {
        // A count of 1 is the list's own reference, so nobody else holds the trail.
        if (blade->getReferenceCount() != 1 || blade->getParent()) continue;
        blade->prepareForReuse();
        if (!blade->init(textureFile, stroke, pointLimit)) return nullptr;
        // Gives the caller the same footing as a new trail. The count is above 1 at once, so a
        // second create before the release passes this one over.
        blade->retain();
        blade->autorelease();
        return blade.get();
    }
    Blade* blade = eng::createAutoreleased<Blade>(textureFile, stroke, pointLimit);
    // Past the limit the trail is still handed out, but it is not kept for reuse.
    if (blade && kept.size() < kKeptBlades) {
        if (kept.capacity() == 0) kept.reserve(kKeptBlades);
        kept.emplace_back(blade);
    }
    return blade;
}

void Blade::reserve(const char* textureFile, float stroke, int pointLimit, size_t count) {
    auto& kept = keptBlades();
    if (kept.capacity() == 0) kept.reserve(kKeptBlades);
    count = std::min(count, kKeptBlades);
    // The count is a total, not an addition: with 5 kept and 8 asked for, three are made.
    while (kept.size() < count) {
        Blade* blade = eng::createAutoreleased<Blade>(textureFile, stroke, pointLimit);
        if (!blade) return;
        kept.emplace_back(blade);
    }
}

void Blade::clearKept() {
    std::vector<eng::RefPtr<Blade>> dying;
    // Swapping first leaves the shared list valid and empty while the trails are destroyed. It
    // also gives up the capacity, which the next create or reserve asks for again.
    dying.swap(keptBlades());
    dying.clear();
}

void Blade::prepareForReuse() {
    // A drain timer left from the last use would eat the new trail.
    unscheduleAllTimers();
    setPosition(eng::Vec2());
    setScale(1);
    setRotation(0);
    setVisible(true);
    setTag(eng::kInvalidTag);
    setColor(eng::Color3B::white());
    setOpacity(255);
    path_.clear();
    cleanupRequested_ = false;
    drainInterval_ = 0;
}

Blade::Blade() = default;

Blade::~Blade() = default;

bool Blade::init(const char* textureFile, float stroke, int pointLimit) {
    // A reused trail of the same picture on the same device looks up nothing (a lookup by
    // name makes a string).
    const eng::RenderDevice* device = eng::Renderer::activeDevice();
    const unsigned serial = device ? device->serial() : 0;
    // The names are compared by address, so equal text stored elsewhere merely costs another
    // lookup. setTexture clears the name, which forces a lookup here.
    if (!texture_ || textureFile != textureName_ || serial != textureSerial_)
        texture_.reset(textureFile ? eng::TextureCache::instance().addImage(textureFile) : nullptr);
    textureName_ = textureFile;
    textureSerial_ = serial;
    setStroke(stroke);
    // Fewer than two points could never form a strip; keep room for the head cap column.
    pointLimit_ = std::max(pointLimit, 2);
    const size_t slots = static_cast<size_t>(pointLimit_ - 1) * 2;
    // A limit of 10 needs 2 * 9 = 18 slots. The floor of 3 is for a limit of 2, where
    // populateVertices still writes coordinates 1 and 2.
    vertices_.assign(std::max<size_t>(slots, 3), eng::Vec2());
    coordinates_.assign(std::max<size_t>(slots, 3), eng::Vec2());
    drawBuffer_.resize(slots);
    // One push inserts at most pointLimit points after trimming, so the path never reallocates.
    path_.reserve(static_cast<size_t>(pointLimit_) * 2 + 1);
    static const std::string kProgram = "ShaderPositionTexture_uColor";
    program_.reset(eng::ShaderCache::instance().getProgram(kProgram));
    colorLocation_ = program_ ? program_->getUniformLocation("u_color") : -1;
    return true;
}

// The scaled width is what getStroke returns. A strip already built keeps its old width until the
// next rebuild.
void Blade::setStroke(float width) { stroke_ = width * effects::contentScaleFactor(); }

void Blade::push(const eng::Vec2& point) {
    eng::Vec2 p = point;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    const float scale = effects::contentScaleFactor();
    if (scale != 1.0f) p *= scale;

    if (path_.empty()) {
        insertHead(p);
        return;
    }
    const eng::Vec2 head = path_.front();
    const float d = p.distance(head);
    if (d < kPointSpacing) {
        insertHead(p);
    } else {
        // Rounds up past the quotient so that gaps stay under the spacing: a jump of 25 gives k =
        // 3 and gaps of about 8.3, and a jump of exactly 10 gives two of 5.
        const long k = static_cast<long>(d / kPointSpacing + 1.0f);
        const float step = static_cast<float>(1.0 / static_cast<double>(k));
        // Points that the trim below would drop at once are never inserted.
        const long first = std::max<long>(1, k - pointLimit_ + 1);
        if (first > 1) path_.clear();
        for (long j = first; j <= k; ++j) insertHead(head + (p - head) * (step * static_cast<float>(j)));
    }
    if (path_.size() > static_cast<size_t>(pointLimit_)) path_.resize(static_cast<size_t>(pointLimit_));
    populateVertices();
}

void Blade::pop(int n) {
    while (n-- > 0 && !path_.empty()) path_.pop_back();
    // With two points or fewer the old vertices stay behind, but stripVertexCount returns 0 and
    // they are not drawn.
    if (path_.size() > 2) populateVertices();
}

void Blade::popLastOne(float) {
    pop(1);
    // Two points draw nothing, so the trail is already invisible here. Removal comes last because
    // it may release the last reference to this object.
    if (cleanupRequested_ && path_.size() <= 2) {
        path_.clear();
        unschedule(kDrainKey);
        removeFromParent(true);
    }
}

void Blade::autoCleanup() {
    cleanupRequested_ = true;
    // A drain already running keeps its pace. The default takes about 60 points a second, so a
    // trail of 30 is gone in roughly half a second.
    if (!(drainInterval_ > 0)) setDrainInterval(kDefaultDrain);
}

void Blade::setDrainInterval(float seconds) {
    drainInterval_ = seconds;
    if (seconds > 0) schedule([this](float dt) { popLastOne(dt); }, kDrainKey, seconds);
    else unschedule(kDrainKey);
}

int Blade::stripVertexCount() const {
    const int n = static_cast<int>(path_.size());
    // One vertex for the head, two for each of the n - 2 inner points and one for the tail: 5
    // points give 8.
    return n < 3 ? 0 : 2 * n - 2;
}

void Blade::populateVertices() {
    const int n = static_cast<int>(path_.size());
    if (n < 2) return;
    eng::Vec2* v = vertices_.data();
    eng::Vec2* t = coordinates_.data();
    const eng::Vec2* path = path_.data();

    v[0] = path[0];
    t[0] = eng::Vec2(0, 0.5f);
    const float step = stroke_ / static_cast<float>(n);
    eng::Vec2 prev = path[0];
    for (int i = 1; i <= n - 2; ++i) {
        // The half width shrinks evenly towards the tail: a stroke of 20 over 5 points has step 4,
        // so the inner points get 16, 12 and 8.
        const float half = stroke_ - static_cast<float>(i) * step;
        const eng::Vec2 cur = path[i];
        const eng::Vec2 delta = cur - prev;
        const float d = delta.length();
        // Coincident points keep angle 0, so the strip stays well defined.
        const float theta = d > 0 ? std::atan2(delta.y, delta.x) : 0.0f;
        // The pair is laid out as if the segment ran along the x axis from prev, then turned about
        // prev by the segment's real angle. It ends up on either side of cur, square to the
        // segment.
        v[2 * i - 1] = rotateAroundPivot(eng::Vec2(prev.x + d, prev.y + half), prev, theta);
        v[2 * static_cast<ptrdiff_t>(i)] = rotateAroundPivot(eng::Vec2(prev.x + d, prev.y - half), prev, theta);
        t[2 * i - 1] = eng::Vec2(0.5f, 1.0f);
        t[2 * static_cast<ptrdiff_t>(i)] = eng::Vec2(0.5f, 0.0f);
        prev = cur;
    }
    // Written after the loop because it replaces the 0.5 the loop gave the first pair; the picture
    // then runs from 0 at the head through 0.25 and 0.5 to 0.75 at the tail.
    t[1] = eng::Vec2(0.25f, 1.0f);
    t[2] = eng::Vec2(0.25f, 0.0f);
    v[2 * n - 3] = path[n - 1];
    t[2 * n - 3] = eng::Vec2(0.75f, 0.5f);
}

void Blade::draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld) {
    const int count = stripVertexCount();
    // Without its picture the strip would sample nothing; the trail simply does not show.
    if (count == 0 || !texture_) return;
    for (int i = 0; i < count; ++i) {
        eng::Vertex& out = drawBuffer_[static_cast<size_t>(i)];
        const eng::Vec2 w = nodeToWorld.apply(vertices_[static_cast<size_t>(i)]);
        out.x = w.x;
        out.y = w.y;
        out.u = coordinates_[static_cast<size_t>(i)].x;
        out.v = coordinates_[static_cast<size_t>(i)].y;
        out.color = eng::Color4B(color_.r, color_.g, color_.b, opacity_);
    }
    const eng::Color4F tint(color_.r / 255.0f, color_.g / 255.0f, color_.b / 255.0f, opacity_ / 255.0f);
    renderer.drawGeometry(eng::Primitive::TriangleStrip, texture_.get(), program_.get(), eng::BlendFunc{},
                          drawBuffer_.data(), static_cast<size_t>(count), nullptr, 0, &tint);
}
