#pragma once
// Quad particle system: a fixed pool of particles, each drawn as a textured, coloured, rotated
// quad. The pool keeps each particle field in its own array, so a frame's advance is a few
// straight loops over floats. Every emitter parameter with a variance v gives each new
// particle value + v * r, with r uniform in -1..1 from lrand48, so a seeded run repeats exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

// A duration of kParticleDurationInfinity keeps the emitter running until stopSystem().
constexpr float kParticleDurationInfinity = -1.0f;
// An end size equal to this keeps the start size for the whole life.
constexpr float kParticleStartSizeEqualToEndSize = -1.0f;

class ParticleSystem : public Node {
public:
    const ParticleSystem* asParticleSystem() const override { return this; }
    enum class EmitterMode { Gravity, Radius };
    // Free: live particles stay where they were born in the world.
    // Relative: they stay put in the emitter's parent (follow the parent, not the emitter).
    // Grouped: they move with the emitter.
    enum class PositionType { Free, Relative, Grouped };

    // One live particle as a whole (the pool stores it field by field); positions are in the
    // emitter's space.
    struct Particle {
        Vec2 pos;       // current position
        Vec2 origin;    // birth point (source + position variance)
        Vec2 startPos;  // reference point at birth (world origin or position in parent)
        Color4F color;
        Color4F deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode (angles in radians)
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    // An auto-released system with a pool of `count` particles, or null.
    static ParticleSystem* createWithTotalParticles(unsigned count);
    ParticleSystem();
    ~ParticleSystem() override;

    // Allocates the pool of n particles (and their quads). False when n is 0, unreasonably
    // large (over 262144) or the pool cannot be allocated; subclasses set their parameters
    // after calling this.
    virtual bool initWithTotalParticles(unsigned n);

    // Advances emission and every live particle by dt seconds; run by the scheduler each frame
    // while the system is on a running scene. May remove the system from its parent.
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // Writes the live particles as world-space quads into `out` (at most `capacity`); returns
    // how many were written. Used by draw and by a ParticleBatch.
    size_t fillQuads(Quad* out, size_t capacity, const AffineTransform& nodeToWorld) const;
    // Writes the live particles straight into the renderer's pending batch with this blend.
    void drawInto(Renderer& renderer, const BlendFunc& blend, const AffineTransform& nodeToWorld) const;

    // --- life of the emitter ---
    // Stops emitting; live particles run out their lives.
    void stopSystem();
    // Kills every particle and starts emitting again from time 0.
    void resetSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return particleCount_ >= totalParticles_; }
    unsigned getParticleCount() const { return particleCount_; }
    unsigned getTotalParticles() const { return totalParticles_; }
    // Limits the pool in use; never above the allocated size.
    void setTotalParticles(unsigned n);
    // Seconds emitted since the start (or the last reset).
    float getElapsed() const { return elapsed_; }
    // A copy of live particle i (i below getParticleCount()).
    Particle getParticle(unsigned i) const;
    // When set, the system removes itself from its parent once emission has stopped and the
    // last particle has died.
    void setAutoRemoveOnFinish(bool v) { autoRemoveOnFinish_ = v; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // --- emitter ---
    void setDuration(float d) { duration_ = d; }
    float getDuration() const { return duration_; }
    // Particles per second; infinity emits the whole pool in the first frame.
    void setEmissionRate(float r) { emissionRate_ = r; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmitterMode(EmitterMode m) { emitterMode_ = m; }
    EmitterMode getEmitterMode() const { return emitterMode_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    // Point in the emitter's space where particles are born.
    void setSourcePosition(const Vec2& p) { sourcePosition_ = p; }
    const Vec2& getSourcePosition() const { return sourcePosition_; }
    void setPosVar(const Vec2& v) { posVar_ = v; }
    const Vec2& getPosVar() const { return posVar_; }

    // --- gravity mode ---
    void setGravity(const Vec2& g) { gravity_ = g; }
    const Vec2& getGravity() const { return gravity_; }
    void setSpeed(float v) { speed_ = v; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float v) { speedVar_ = v; }
    float getSpeedVar() const { return speedVar_; }
    // Degrees, 0 along +x, counter-clockwise (both modes).
    void setAngle(float v) { angle_ = v; }
    float getAngle() const { return angle_; }
    void setAngleVar(float v) { angleVar_ = v; }
    float getAngleVar() const { return angleVar_; }
    void setTangentialAccel(float v) { tangentialAccel_ = v; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccelVar(float v) { tangentialAccelVar_ = v; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }
    void setRadialAccel(float v) { radialAccel_ = v; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccelVar(float v) { radialAccelVar_ = v; }
    float getRadialAccelVar() const { return radialAccelVar_; }

    // --- radius mode ---
    void setStartRadius(float v) { startRadius_ = v; }
    float getStartRadius() const { return startRadius_; }
    void setStartRadiusVar(float v) { startRadiusVar_ = v; }
    float getStartRadiusVar() const { return startRadiusVar_; }
    void setEndRadius(float v) { endRadius_ = v; }
    float getEndRadius() const { return endRadius_; }
    void setEndRadiusVar(float v) { endRadiusVar_ = v; }
    float getEndRadiusVar() const { return endRadiusVar_; }
    // Degrees per second about the source, counter-clockwise.
    void setRotatePerSecond(float v) { rotatePerSecond_ = v; }
    float getRotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecondVar(float v) { rotatePerSecondVar_ = v; }
    float getRotatePerSecondVar() const { return rotatePerSecondVar_; }

    // --- each particle ---
    // Seconds; a drawn life below 0 counts as 0 (the particle shows for one frame).
    void setLife(float v) { life_ = v; }
    float getLife() const { return life_; }
    void setLifeVar(float v) { lifeVar_ = v; }
    float getLifeVar() const { return lifeVar_; }
    void setStartSize(float v) { startSize_ = v; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float v) { startSizeVar_ = v; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setEndSize(float v) { endSize_ = v; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float v) { endSizeVar_ = v; }
    float getEndSizeVar() const { return endSizeVar_; }
    // Spins in degrees, clockwise like node rotation.
    void setStartSpin(float v) { startSpin_ = v; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpinVar(float v) { startSpinVar_ = v; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setEndSpin(float v) { endSpin_ = v; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpinVar(float v) { endSpinVar_ = v; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }
    const Color4F& getEndColorVar() const { return endColorVar_; }

    // --- drawing ---
    // Retains the texture; keeps an additive blend, otherwise picks the normal blend for it.
    // A system without a texture simulates but draws nothing.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& b) { blendFunc_ = b; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    // Additive = (SRC_ALPHA, ONE); otherwise the normal blend for the texture's alpha
    // (ONE, ONE_MINUS_SRC_ALPHA when premultiplied, SRC_ALPHA, ONE_MINUS_SRC_ALPHA if not).
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const;

protected:
    bool addParticle(const AffineTransform& nodeToWorld);
    void initParticle(Particle& p, const AffineTransform& nodeToWorld);
    void advanceParticles(float dt);
    bool texturePremultiplied() const;

    // The pool's arrays, one per particle field, stride_ long each.
    // clang-format off
    enum Field : unsigned {
        kPosX, kPosY, kOriginX, kOriginY, kStartX, kStartY,
        kColorR, kColorG, kColorB, kColorA, kDeltaR, kDeltaG, kDeltaB, kDeltaA,
        kSize, kDeltaSize, kRotation, kDeltaRotation, kTimeToLive,
        kDirX, kDirY, kRadialAccel, kTangentialAccel,
        kAngle, kDegreesPerSecond, kRadius, kDeltaRadius,
        kFieldCount
    };
    // clang-format on
    float* field(Field f) { return pool_.data() + static_cast<size_t>(f) * stride_; }
    const float* field(Field f) const { return pool_.data() + static_cast<size_t>(f) * stride_; }
    void storeParticle(unsigned i, const Particle& p);
    void moveParticle(unsigned from, unsigned to);
    // Quads of live particles first .. first + count - 1 into out[0 .. count - 1].
    void fillQuadRun(Quad* out, size_t first, size_t count, const AffineTransform& nodeToWorld) const;
    template <PositionType kType>
    void fillQuadsAs(Quad* out, size_t first, size_t count, const AffineTransform& nodeToWorld) const;

    std::vector<float> pool_;
    // Vertex colours of the pool, refreshed at each draw (a scratch row, one per particle).
    mutable std::vector<uint32_t> packed_;
    unsigned allocatedParticles_ = 0;
    unsigned stride_ = 0;
    unsigned totalParticles_ = 0;
    unsigned particleCount_ = 0;
    // A live particle has radial or tangential acceleration (otherwise gravity alone moves them).
    bool steered_ = false;

    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float duration_ = kParticleDurationInfinity;
    float elapsed_ = 0;
    double emitCounter_ = 0;
    float emissionRate_ = 0;
    EmitterMode emitterMode_ = EmitterMode::Gravity;
    PositionType positionType_ = PositionType::Free;
    Vec2 sourcePosition_;
    Vec2 posVar_;

    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0;

    float startRadius_ = 0, startRadiusVar_ = 0;
    float endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;

    float life_ = 0, lifeVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0;
    float endSize_ = 0, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0;
    float endSpin_ = 0, endSpinVar_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0};
    Color4F endColor_, endColorVar_{0, 0, 0, 0};

    RefPtr<Texture> texture_;
    BlendFunc blendFunc_ = blend::premultiplied();
};

// Uniform in -1..1 from lrand48 (seed with srand48 to repeat a run).
float particleRandomMinus1To1();

}  // namespace eng
