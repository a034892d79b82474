#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "engine/render/Texture.h"

namespace eng {

namespace {

// Keeps a mistaken count from asking for gigabytes.
constexpr unsigned kMaxPoolSize = 1u << 18;

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

Color4F randomColor(const Color4F& base, const Color4F& var) {
    return {clamp01(base.r + var.r * particleRandomMinus1To1()), clamp01(base.g + var.g * particleRandomMinus1To1()),
            clamp01(base.b + var.b * particleRandomMinus1To1()), clamp01(base.a + var.a * particleRandomMinus1To1())};
}

uint8_t toByte(float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f); }

}  // namespace

float particleRandomMinus1To1() {
    // lrand48 is uniform in [0, 2^31).
    return static_cast<float>(static_cast<double>(lrand48()) / 1073741824.0 - 1.0);
}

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
        particles_.assign(n, Particle());
        quads_.assign(n, Quad());
    } catch (const std::bad_alloc&) {
        particles_.clear();
        quads_.clear();
        return false;
    }
    allocatedParticles_ = totalParticles_ = n;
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
    initParticle(particles_[particleCount_], nodeToWorld);
    ++particleCount_;
    return true;
}

void ParticleSystem::initParticle(Particle& p, const AffineTransform& nodeToWorld) {
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * particleRandomMinus1To1());

    p.origin.x = sourcePosition_.x + posVar_.x * particleRandomMinus1To1();
    p.origin.y = sourcePosition_.y + posVar_.y * particleRandomMinus1To1();
    p.pos = p.origin;

    // A zero life would divide by zero: such a particle shows once at its start values.
    float invLife = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;

    Color4F start = randomColor(startColor_, startColorVar_);
    Color4F end = randomColor(endColor_, endColorVar_);
    p.color = start;
    p.deltaColor = {(end.r - start.r) * invLife, (end.g - start.g) * invLife, (end.b - start.b) * invLife,
                    (end.a - start.a) * invLife};

    float startSize = std::max(0.0f, startSize_ + startSizeVar_ * particleRandomMinus1To1());
    p.size = startSize;
    if (endSize_ == kParticleStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, endSize_ + endSizeVar_ * particleRandomMinus1To1());
        p.deltaSize = (endSize - startSize) * invLife;
    }

    float startSpin = startSpin_ + startSpinVar_ * particleRandomMinus1To1();
    float endSpin = endSpin_ + endSpinVar_ * particleRandomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * invLife;

    if (positionType_ == PositionType::Free) {
        p.startPos = nodeToWorld.apply(Vec2());
    } else if (positionType_ == PositionType::Relative) {
        p.startPos = position_;
    } else {
        p.startPos = Vec2();
    }

    float a = degreesToRadians(angle_ + angleVar_ * particleRandomMinus1To1());
    if (emitterMode_ == EmitterMode::Gravity) {
        float speed = speed_ + speedVar_ * particleRandomMinus1To1();
        p.dir = Vec2(std::cos(a) * speed, std::sin(a) * speed);
        p.radialAccel = radialAccel_ + radialAccelVar_ * particleRandomMinus1To1();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * particleRandomMinus1To1();
    } else {
        float startRadius = startRadius_ + startRadiusVar_ * particleRandomMinus1To1();
        float endRadius = endRadius_ + endRadiusVar_ * particleRandomMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * invLife;
        p.angle = a;
        p.degreesPerSecond = degreesToRadians(rotatePerSecond_ + rotatePerSecondVar_ * particleRandomMinus1To1());
        p.pos = p.origin + Vec2(std::cos(a), std::sin(a)) * p.radius;
    }
}

void ParticleSystem::advanceParticles(float dt) {
    unsigned i = 0;
    while (i < particleCount_) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Keep the pool dense: the last live particle takes the free slot.
            --particleCount_;
            if (i != particleCount_) p = particles_[particleCount_];
            continue;
        }
        if (emitterMode_ == EmitterMode::Gravity) {
            Vec2 radial = (p.pos - p.origin).normalized();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius = std::max(0.0f, p.radius + p.deltaRadius * dt);
            p.pos = p.origin + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

void ParticleSystem::update(float dt) {
    if (!(dt > 0)) dt = 0;  // also a NaN frame time
    AffineTransform toWorld = nodeToWorldTransform();

    // Age the living first, then emit: a newborn is shown at its start state at least once.
    advanceParticles(dt);

    if (active_ && emissionRate_ > 0) {
        if (std::isinf(emissionRate_)) {
            while (addParticle(toWorld)) {}
        } else if (!isFull()) {
            double rate = 1.0 / emissionRate_;
            emitCounter_ += dt;
            while (!isFull() && emitCounter_ >= rate) {
                addParticle(toWorld);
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

Vec2 ParticleSystem::drawOffset(const Particle& p, const Vec2& currentWorldOrigin) const {
    switch (positionType_) {
    case PositionType::Free: return p.startPos - currentWorldOrigin;  // world offset, applied after the transform
    case PositionType::Relative: return p.startPos - position_;       // in the parent's space
    case PositionType::Grouped:
    default: return Vec2();
    }
}

size_t ParticleSystem::fillQuads(Quad* out, size_t capacity, const AffineTransform& nodeToWorld) const {
    size_t count = std::min<size_t>(particleCount_, capacity);
    const AffineTransform& t = nodeToWorld;
    Vec2 worldOrigin = t.apply(Vec2());
    // Colours carry their alpha in RGB only for the (ONE, ...) blend; with SRC_ALPHA blends the
    // blend applies it.
    bool premultiply = texturePremultiplied() && blendFunc_.src == blend::kOne;
    for (size_t i = 0; i < count; ++i) {
        const Particle& p = particles_[i];
        Vec2 offset = drawOffset(p, worldOrigin);
        Vec2 centre;
        if (positionType_ == PositionType::Free) {
            centre = t.apply(p.pos) + offset;
        } else {
            // Relative offsets are in the parent's space; the emitter's own scale and
            // rotation are rarely used with them, so they apply as to any point.
            centre = t.apply(p.pos + offset);
        }
        float half = p.size * 0.5f;
        // Node rotation is clockwise.
        float cr = 1, sr = 0;
        if (p.rotation != 0) {
            float r = -degreesToRadians(p.rotation);
            cr = std::cos(r);
            sr = std::sin(r);
        }
        // Corner offsets (-h,-h), (h,-h), (-h,h), (h,h) rotated, then through the linear part.
        auto corner = [&](float x, float y) {
            float rx = x * cr - y * sr, ry = x * sr + y * cr;
            return Vec2(centre.x + t.a * rx + t.c * ry, centre.y + t.b * rx + t.d * ry);
        };
        Color4B c(toByte(premultiply ? p.color.r * p.color.a : p.color.r),
                  toByte(premultiply ? p.color.g * p.color.a : p.color.g),
                  toByte(premultiply ? p.color.b * p.color.a : p.color.b), toByte(p.color.a));
        Quad& q = out[i];
        Vec2 bl = corner(-half, -half), br = corner(half, -half);
        Vec2 tl = corner(-half, half), tr = corner(half, half);
        q.bl = {bl.x, bl.y, c, 0, 1};
        q.br = {br.x, br.y, c, 1, 1};
        q.tl = {tl.x, tl.y, c, 0, 0};
        q.tr = {tr.x, tr.y, c, 1, 0};
    }
    return count;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Without its picture (a missing image) the system shows nothing, like an empty sprite.
    if (particleCount_ == 0 || !texture_) return;
    size_t n = fillQuads(quads_.data(), quads_.size(), nodeToWorld);
    renderer.drawQuads(texture_.get(), nullptr, blendFunc_, quads_.data(), n);
}

}  // namespace eng
