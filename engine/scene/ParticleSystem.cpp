#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

#include "engine/render/Texture.h"
#include "engine/render/UprightQuadWriter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

// Keeps a mistaken count from asking for gigabytes.
constexpr unsigned kMaxPoolSize = 1u << 18;

// A NaN counts as 0, so every colour the pool holds converts to a byte.
float clamp01(float v) { return !(v >= 0) ? 0 : (v > 1 ? 1 : v); }

// The pool's arrays are padded to whole groups of this many, and the advance runs over whole
// groups (the spare slots compute harmless garbage), so its loops need no remainder and the
// compiler turns them into vector code.
constexpr unsigned kGroup = 4;
unsigned wholeGroups(unsigned n) { return (n + kGroup - 1) / kGroup * kGroup; }

// The advance's loops over whole groups of `live` particles; separate arrays as restrict
// parameters, so the compiler may vectorise them.
void addScaled(float* __restrict value, const float* __restrict rate, float dt, unsigned live) {
    const unsigned n = wholeGroups(live);
    for (unsigned i = 0; i < n; ++i) value[i] += rate[i] * dt;
}
void addScaledAtLeast0(float* __restrict value, const float* __restrict rate, float dt, unsigned live) {
    const unsigned n = wholeGroups(live);
    for (unsigned i = 0; i < n; ++i) value[i] = std::max(0.0f, value[i] + rate[i] * dt);
}
void addScaledClamped(float* __restrict value, const float* __restrict rate, float dt, unsigned live) {
    const unsigned n = wholeGroups(live);
#if defined(__SSE2__)
    // clamp01 in four lanes, which the compiler does not find itself: the lesser of v and 1
    // where v >= 0, else +0 (NaN included); -0 stays -0 as in clamp01.
    const __m128 step = _mm_set1_ps(dt), one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
    for (unsigned i = 0; i < n; i += kGroup) {
        const __m128 v = _mm_add_ps(_mm_loadu_ps(value + i), _mm_mul_ps(_mm_loadu_ps(rate + i), step));
        _mm_storeu_ps(value + i, _mm_and_ps(_mm_cmpge_ps(v, zero), _mm_min_ps(v, one)));
    }
#else
    for (unsigned i = 0; i < n; ++i) value[i] = clamp01(value[i] + rate[i] * dt);
#endif
}
void addConstant(float* __restrict value, float step, unsigned live) {
    const unsigned n = wholeGroups(live);
    for (unsigned i = 0; i < n; ++i) value[i] += step;
}

// One channel the pool holds (already within 0..1) as a byte, rounded.
uint32_t channelByte(float v) { return static_cast<uint32_t>(static_cast<int32_t>(v * 255.0f + 0.5f)); }

// Colours of whole groups of `live` particles as the bytes of a vertex colour, in memory order.
void packColours(const float* __restrict red, const float* __restrict green, const float* __restrict blue,
                 const float* __restrict alpha, uint32_t* __restrict out, unsigned live, bool premultiply) {
    static_assert(sizeof(Color4B) == 4, "a vertex colour is four bytes");
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    constexpr unsigned kR = 24, kG = 16, kB = 8, kA = 0;
#else
    constexpr unsigned kR = 0, kG = 8, kB = 16, kA = 24;
#endif
    const unsigned n = wholeGroups(live);
    if (premultiply) {
        for (unsigned i = 0; i < n; ++i)
            out[i] = channelByte(red[i] * alpha[i]) << kR | channelByte(green[i] * alpha[i]) << kG |
                     channelByte(blue[i] * alpha[i]) << kB | channelByte(alpha[i]) << kA;
    } else {
        for (unsigned i = 0; i < n; ++i)
            out[i] = channelByte(red[i]) << kR | channelByte(green[i]) << kG | channelByte(blue[i]) << kB |
                     channelByte(alpha[i]) << kA;
    }
}

// While a system emits, it steps the C library's 48-bit stream itself: the very numbers lrand48
// would give, without a library call per number (a burst draws about sixteen per particle).
// Nothing else may draw from the stream while a burst holds it.
class RandomBurst {
public:
    RandomBurst() {
        // seed48 hands back the state it replaces.
        unsigned short probe[3] = {0, 0, 0};
        const unsigned short* old = seed48(probe);
        state_ = uint64_t(old[0]) | uint64_t(old[1]) << 16 | uint64_t(old[2]) << 32;
        active_ = this;
    }
    ~RandomBurst() {
        unsigned short s[3] = {static_cast<unsigned short>(state_ & 0xFFFF),
                               static_cast<unsigned short>((state_ >> 16) & 0xFFFF),
                               static_cast<unsigned short>((state_ >> 32) & 0xFFFF)};
        seed48(s);
        active_ = nullptr;
    }
    RandomBurst(const RandomBurst&) = delete;
    RandomBurst& operator=(const RandomBurst&) = delete;

    static RandomBurst* active() { return active_; }
    // lrand48's next number: the top 31 bits of the stepped state.
    long next() {
        state_ = (state_ * 0x5DEECE66Dull + 0xBull) & ((uint64_t(1) << 48) - 1);
        return static_cast<long>(state_ >> 17);
    }

private:
    uint64_t state_ = 0;
    static RandomBurst* active_;
};

RandomBurst* RandomBurst::active_ = nullptr;

}  // namespace

namespace {
// The births' sixteen draws each, inlined where they are made.
inline __attribute__((always_inline)) float randomMinus1To1() {
    // lrand48 is uniform in [0, 2^31).
    RandomBurst* burst = RandomBurst::active();
    const long r = burst ? burst->next() : lrand48();
    return static_cast<float>(static_cast<double>(r) / 1073741824.0 - 1.0);
}
}  // namespace

float particleRandomMinus1To1() { return randomMinus1To1(); }

namespace {
Color4F randomColor(const Color4F& base, const Color4F& var) {
    // One draw per channel, red first: braces fix the order.
    return {clamp01(base.r + var.r * randomMinus1To1()), clamp01(base.g + var.g * randomMinus1To1()),
            clamp01(base.b + var.b * randomMinus1To1()), clamp01(base.a + var.a * randomMinus1To1())};
}
}  // namespace

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned count) {
    auto* system = new ParticleSystem();
    if (system->initWithTotalParticles(count)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithTotalParticles(unsigned n) {
    if (n == 0 || n > kMaxPoolSize) return false;
    try {
        pool_.assign(static_cast<size_t>(wholeGroups(n)) * kFieldCount, 0.0f);
        packed_.assign(wholeGroups(n), 0u);
    } catch (const std::bad_alloc&) {
        pool_.clear();
        packed_.clear();
        return false;
    }
    allocatedParticles_ = totalParticles_ = n;
    stride_ = wholeGroups(n);
    steered_ = false;
    particleCount_ = 0;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::setTotalParticles(unsigned n) {
    totalParticles_ = std::min(n, allocatedParticles_);
    particleCount_ = std::min(particleCount_, totalParticles_);
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particleCount_ = 0;
}

bool ParticleSystem::texturePremultiplied() const { return texture_ && texture_->hasPremultipliedAlpha(); }

void ParticleSystem::setTexture(Texture* texture) {
    bool additive = isBlendAdditive();
    texture_ = texture;
    if (!additive) setBlendAdditive(false);
}

void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        blendFunc_ = blend::additive();
    } else {
        blendFunc_ = texturePremultiplied() ? blend::premultiplied() : blend::straightAlpha();
    }
}

bool ParticleSystem::isBlendAdditive() const { return blendFunc_ == blend::additive(); }

bool ParticleSystem::addParticle(const AffineTransform& nodeToWorld) {
    if (isFull()) return false;
    Particle p;
    initParticle(p, nodeToWorld);
    if (particleCount_ == 0) steered_ = false;
    steered_ = steered_ || p.radialAccel != 0 || p.tangentialAccel != 0;
    storeParticle(particleCount_, p);
    ++particleCount_;
    return true;
}

void ParticleSystem::storeParticle(unsigned i, const Particle& p) {
    const float values[kFieldCount] = {
        p.pos.x,        p.pos.y,        p.origin.x,        p.origin.y,     p.startPos.x,
        p.startPos.y,   p.color.r,      p.color.g,         p.color.b,      p.color.a,
        p.deltaColor.r, p.deltaColor.g, p.deltaColor.b,    p.deltaColor.a, p.size,
        p.deltaSize,    p.rotation,     p.deltaRotation,   p.timeToLive,   p.dir.x,
        p.dir.y,        p.radialAccel,  p.tangentialAccel, p.angle,        p.degreesPerSecond,
        p.radius,       p.deltaRadius};
    for (unsigned f = 0; f < kFieldCount; ++f) field(Field(f))[i] = values[f];
}

ParticleSystem::Particle ParticleSystem::getParticle(unsigned i) const {
    Particle p;
    auto at = [this, i](Field f) { return field(f)[i]; };
    p.pos = Vec2(at(kPosX), at(kPosY));
    p.origin = Vec2(at(kOriginX), at(kOriginY));
    p.startPos = Vec2(at(kStartX), at(kStartY));
    p.color = {at(kColorR), at(kColorG), at(kColorB), at(kColorA)};
    p.deltaColor = {at(kDeltaR), at(kDeltaG), at(kDeltaB), at(kDeltaA)};
    p.size = at(kSize);
    p.deltaSize = at(kDeltaSize);
    p.rotation = at(kRotation);
    p.deltaRotation = at(kDeltaRotation);
    p.timeToLive = at(kTimeToLive);
    p.dir = Vec2(at(kDirX), at(kDirY));
    p.radialAccel = at(kRadialAccel);
    p.tangentialAccel = at(kTangentialAccel);
    p.angle = at(kAngle);
    p.degreesPerSecond = at(kDegreesPerSecond);
    p.radius = at(kRadius);
    p.deltaRadius = at(kDeltaRadius);
    return p;
}

void ParticleSystem::moveParticle(unsigned from, unsigned to) {
    for (unsigned f = 0; f < kFieldCount; ++f) {
        float* values = field(Field(f));
        values[to] = values[from];
    }
}

void ParticleSystem::initParticle(Particle& p, const AffineTransform& nodeToWorld) {
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * randomMinus1To1());

    p.origin.x = sourcePosition_.x + posVar_.x * randomMinus1To1();
    p.origin.y = sourcePosition_.y + posVar_.y * randomMinus1To1();
    p.pos = p.origin;

    // A zero life would divide by zero: such a particle shows once at its start values.
    float invLife = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;

    Color4F start = randomColor(startColor_, startColorVar_);
    Color4F end = randomColor(endColor_, endColorVar_);
    p.color = start;
    p.deltaColor = {(end.r - start.r) * invLife, (end.g - start.g) * invLife, (end.b - start.b) * invLife,
                    (end.a - start.a) * invLife};

    float startSize = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
    p.size = startSize;
    if (endSize_ == kParticleStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, endSize_ + endSizeVar_ * randomMinus1To1());
        p.deltaSize = (endSize - startSize) * invLife;
    }

    float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * invLife;

    if (positionType_ == PositionType::Free) {
        p.startPos = nodeToWorld.apply(Vec2());
    } else if (positionType_ == PositionType::Relative) {
        p.startPos = position_;
    } else {
        p.startPos = Vec2();
    }

    float a = degreesToRadians(angle_ + angleVar_ * randomMinus1To1());
    if (emitterMode_ == EmitterMode::Gravity) {
        float speed = speed_ + speedVar_ * randomMinus1To1();
        p.dir = Vec2(std::cos(a) * speed, std::sin(a) * speed);
        p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
    } else {
        float startRadius = startRadius_ + startRadiusVar_ * randomMinus1To1();
        float endRadius = endRadius_ + endRadiusVar_ * randomMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * invLife;
        p.angle = a;
        p.degreesPerSecond = degreesToRadians(rotatePerSecond_ + rotatePerSecondVar_ * randomMinus1To1());
        p.pos = p.origin + Vec2(std::cos(a), std::sin(a)) * p.radius;
    }
}

void ParticleSystem::advanceParticles(float dt) {
    // Age everyone, then let the last live particle take each dead one's slot, so the pool
    // stays dense in the order it is drawn.
    // Not restrict: moving a particle writes this array through another pointer.
    float* ttl = field(kTimeToLive);
    const unsigned aged = wholeGroups(particleCount_);
    for (unsigned i = 0; i < aged; ++i) ttl[i] -= dt;
    for (unsigned i = 0; i < particleCount_;) {
#if defined(__SSE2__)
        // Four that all live are stepped over at once.
        if (i + 4 <= particleCount_ && _mm_movemask_ps(_mm_cmple_ps(_mm_loadu_ps(ttl + i), _mm_setzero_ps())) == 0) {
            i += 4;
            continue;
        }
#endif
        if (ttl[i] <= 0) {
            --particleCount_;
            if (i != particleCount_) moveParticle(particleCount_, i);
            continue;
        }
        ++i;
    }
    if (particleCount_ == 0) return;
    const unsigned live = particleCount_, n = wholeGroups(live);

    float* __restrict px = field(kPosX);
    float* __restrict py = field(kPosY);
    const float* __restrict ox = field(kOriginX);
    const float* __restrict oy = field(kOriginY);
    if (emitterMode_ == EmitterMode::Gravity) {
        float* __restrict dx = field(kDirX);
        float* __restrict dy = field(kDirY);
        const float gx = gravity_.x, gy = gravity_.y;
        if (steered_) {
            const float* __restrict radial = field(kRadialAccel);
            const float* __restrict tangential = field(kTangentialAccel);
            for (unsigned i = 0; i < n; ++i) {
                const float rx = px[i] - ox[i], ry = py[i] - oy[i];
                const float length = std::sqrt(rx * rx + ry * ry);
                // The unit vector away from the birth point; none at the birth point itself.
                const float ux = length > 0 ? rx / length : 0.0f, uy = length > 0 ? ry / length : 0.0f;
                const float ax = ux * radial[i] + -uy * tangential[i] + gx;
                const float ay = uy * radial[i] + ux * tangential[i] + gy;
                dx[i] += ax * dt;
                dy[i] += ay * dt;
                px[i] += dx[i] * dt;
                py[i] += dy[i] * dt;
            }
        } else {
            addConstant(dx, gx * dt, live);
            addConstant(dy, gy * dt, live);
            addScaled(px, dx, dt, live);
            addScaled(py, dy, dt, live);
        }
    } else {
        float* __restrict angle = field(kAngle);
        float* __restrict radius = field(kRadius);
        const float* __restrict turn = field(kDegreesPerSecond);
        const float* __restrict grow = field(kDeltaRadius);
        for (unsigned i = 0; i < n; ++i) {
            // In locals, so one sine-and-cosine call serves both and the stores cannot alias.
            const float a = angle[i] + turn[i] * dt;
            const float r = std::max(0.0f, radius[i] + grow[i] * dt);
            const float cosine = std::cos(a), sine = std::sin(a);
            angle[i] = a;
            radius[i] = r;
            px[i] = ox[i] + cosine * r;
            py[i] = oy[i] + sine * r;
        }
    }
    for (unsigned f = 0; f < 4; ++f) addScaledClamped(field(Field(kColorR + f)), field(Field(kDeltaR + f)), dt, live);
    addScaledAtLeast0(field(kSize), field(kDeltaSize), dt, live);
    addScaled(field(kRotation), field(kDeltaRotation), dt, live);
}

void ParticleSystem::update(float dt) {
    if (!(dt > 0)) dt = 0;  // also a NaN frame time
    AffineTransform toWorld = nodeToWorldTransform();

    // Age the living first, then emit: a newborn is shown at its start state at least once.
    advanceParticles(dt);

    if (active_ && emissionRate_ > 0) {
        // Held from the first birth of this frame to the last.
        std::optional<RandomBurst> burst;
        auto emit = [&] {
            if (!burst) burst.emplace();
            return addParticle(toWorld);
        };
        if (std::isinf(emissionRate_)) {
            while (!isFull() && emit()) {}
        } else if (!isFull()) {
            double rate = 1.0 / emissionRate_;
            emitCounter_ += dt;
            while (!isFull() && emitCounter_ >= rate) {
                emit();
                emitCounter_ -= rate;
            }
            // A full pool does not bank emissions for later.
            if (isFull()) emitCounter_ = 0;
        }
    }
    if (active_) {
        elapsed_ += dt;
        if (duration_ != kParticleDurationInfinity && elapsed_ >= duration_) stopSystem();
    }

    if (!active_ && particleCount_ == 0 && autoRemoveOnFinish_ && parent_) {
        unscheduleUpdate();
        removeFromParent(true);
    }
}

template <ParticleSystem::PositionType kType>
void ParticleSystem::fillQuadsAs(Quad* out, size_t first, size_t count, const AffineTransform& t) const {
    const float* px = field(kPosX);
    const float* py = field(kPosY);
    const float* sx = field(kStartX);
    const float* sy = field(kStartY);
    const float* size = field(kSize);
    const float* rotation = field(kRotation);
    const Vec2 worldOrigin = t.apply(Vec2());
    // Colours carry their alpha in RGB only for the (ONE, ...) blend; with SRC_ALPHA blends the
    // blend applies it.
    const bool premultiply = texturePremultiplied() && blendFunc_.src == blend::kOne;
    const size_t from = first / kGroup * kGroup;
    packColours(field(kColorR) + from, field(kColorG) + from, field(kColorB) + from, field(kColorA) + from,
                packed_.data() + from, unsigned(first + count - from), premultiply);
    const uint32_t* packed = packed_.data();
    auto centreOf = [&](size_t i) {
        const Vec2 pos(px[i], py[i]);
        if (kType == PositionType::Free) {
            // Born where the emitter was in the world: the offset applies after the transform.
            return t.apply(pos) + (Vec2(sx[i], sy[i]) - worldOrigin);
        } else if (kType == PositionType::Relative) {
            // Relative offsets are in the parent's space; the emitter's own scale and
            // rotation are rarely used with them, so they apply as to any point.
            return t.apply(pos + (Vec2(sx[i], sy[i]) - position_));
        } else {
            return t.apply(pos + Vec2());
        }
    };
    auto colourOf = [packed](size_t i) {
        Color4B c;
        std::memcpy(static_cast<void*>(&c), &packed[i], sizeof c);
        return c;
    };
    const UprightQuadWriter upright(t);
    const size_t end = first + count;
    for (size_t i = first; i < end;) {
        // Most particles never turn: a run of them is written without a call in the loop, so
        // the writer's corner factors stay in registers.
        size_t runEnd = i;
#if defined(__SSE2__)
        // Four at a time while all four do not turn (the pool is padded to whole groups).
        while (runEnd + 4 <= end &&
               _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(rotation + runEnd), _mm_setzero_ps())) == 0xF)
            runEnd += 4;
#endif
        while (runEnd < end && rotation[runEnd] == 0) ++runEnd;
#if defined(__SSE2__)
        // The centres as centreOf gives them, four at a time, operation for operation.
        const __m128 ta = _mm_set1_ps(t.a), tb = _mm_set1_ps(t.b), tc = _mm_set1_ps(t.c), td = _mm_set1_ps(t.d);
        const __m128 ttx = _mm_set1_ps(t.tx), tty = _mm_set1_ps(t.ty), halfOf = _mm_set1_ps(0.5f);
        const Vec2 shift = kType == PositionType::Free ? worldOrigin : position_;
        const __m128 shiftX = _mm_set1_ps(shift.x), shiftY = _mm_set1_ps(shift.y);
        for (; i + 4 <= runEnd; i += 4) {
            __m128 x = _mm_loadu_ps(px + i), y = _mm_loadu_ps(py + i);
            if (kType == PositionType::Relative) {
                x = _mm_add_ps(x, _mm_sub_ps(_mm_loadu_ps(sx + i), shiftX));
                y = _mm_add_ps(y, _mm_sub_ps(_mm_loadu_ps(sy + i), shiftY));
            } else if (kType == PositionType::Grouped) {
                x = _mm_add_ps(x, _mm_setzero_ps());
                y = _mm_add_ps(y, _mm_setzero_ps());
            }
            __m128 cx = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ta, x), _mm_mul_ps(tc, y)), ttx);
            __m128 cy = _mm_add_ps(_mm_add_ps(_mm_mul_ps(tb, x), _mm_mul_ps(td, y)), tty);
            if (kType == PositionType::Free) {
                cx = _mm_add_ps(cx, _mm_sub_ps(_mm_loadu_ps(sx + i), shiftX));
                cy = _mm_add_ps(cy, _mm_sub_ps(_mm_loadu_ps(sy + i), shiftY));
            }
            upright.writeFour(out + (i - first), cx, cy, _mm_mul_ps(_mm_loadu_ps(size + i), halfOf), packed + i);
        }
#endif
        for (; i + 4 <= runEnd; i += 4) {
            float cx[4], cy[4], half[4];
            for (size_t k = 0; k < 4; ++k) {
                const Vec2 centre = centreOf(i + k);
                cx[k] = centre.x;
                cy[k] = centre.y;
                half[k] = size[i + k] * 0.5f;
            }
            upright.writeFour(out + (i - first), cx, cy, half, packed + i);
        }
        for (; i < runEnd; ++i) {
            const Vec2 centre = centreOf(i);
            upright.write(out[i - first], centre.x, centre.y, size[i] * 0.5f, colourOf(i));
        }
        if (i == end) break;
        const Vec2 centre = centreOf(i);
        const float half = size[i] * 0.5f;
        const Color4B c = colourOf(i);
        Quad& q = out[i - first];
        // Node rotation is clockwise.
        const float r = -degreesToRadians(rotation[i]);
        const float cr = std::cos(r), sr = std::sin(r);
        auto corner = [&](float x, float y) {
            float rx = x * cr - y * sr, ry = x * sr + y * cr;
            return Vec2(centre.x + t.a * rx + t.c * ry, centre.y + t.b * rx + t.d * ry);
        };
        const Vec2 bl = corner(-half, -half), br = corner(half, -half);
        const Vec2 tl = corner(-half, half), tr = corner(half, half);
        q.bl = {bl.x, bl.y, c, 0, 1};
        q.br = {br.x, br.y, c, 1, 1};
        q.tl = {tl.x, tl.y, c, 0, 0};
        q.tr = {tr.x, tr.y, c, 1, 0};
        ++i;
    }
}

void ParticleSystem::fillQuadRun(Quad* out, size_t first, size_t count, const AffineTransform& nodeToWorld) const {
    switch (positionType_) {
    case PositionType::Free: fillQuadsAs<PositionType::Free>(out, first, count, nodeToWorld); break;
    case PositionType::Relative: fillQuadsAs<PositionType::Relative>(out, first, count, nodeToWorld); break;
    case PositionType::Grouped: fillQuadsAs<PositionType::Grouped>(out, first, count, nodeToWorld); break;
    }
}

size_t ParticleSystem::fillQuads(Quad* out, size_t capacity, const AffineTransform& nodeToWorld) const {
    const size_t count = std::min<size_t>(particleCount_, capacity);
    if (!out || count == 0) return 0;
    fillQuadRun(out, 0, count, nodeToWorld);
    return count;
}

void ParticleSystem::drawInto(Renderer& renderer, const BlendFunc& blend, const AffineTransform& nodeToWorld) const {
    size_t done = 0;
    while (done < particleCount_) {
        size_t room = 0;
        Quad* out = renderer.reserveQuads(texture_.get(), nullptr, blend, particleCount_ - done, room);
        if (!out) return;
        fillQuadRun(out, done, room, nodeToWorld);
        renderer.commitQuads(room);
        done += room;
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Without its picture (a missing image) the system shows nothing, like an empty sprite.
    if (particleCount_ == 0 || !texture_) return;
    drawInto(renderer, blendFunc_, nodeToWorld);
}

}  // namespace eng
