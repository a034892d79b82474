// Particle systems on the GPU: additive bursts add light, normal ones cover.
#include <limits>

#include "support/PixelTest.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleBatch.h"
#include "engine/scene/ParticleSystem.h"

using namespace eng;

namespace {

class ParticlePixels : public PixelTest {};

// Ten opaque 40-point particles stacked on one spot, mid-grey.
ParticleSystem* burstAt(Texture* texture, const Vec2& at, bool additive) {
    ParticleSystem* s = ParticleSystem::createWithTotalParticles(10);
    s->setEmissionRate(std::numeric_limits<float>::infinity());
    s->setLife(1);
    s->setStartSize(40);
    s->setEndSize(40);
    s->setStartColor(Color4F(0.5f, 0.5f, 0.5f, 1));
    s->setEndColor(Color4F(0.5f, 0.5f, 0.5f, 1));
    s->setTexture(texture);
    s->setBlendAdditive(additive);
    s->setPosition(at);
    s->update(0);
    return s;
}

}  // namespace

TEST_F(ParticlePixels, AdditiveBurstBrightensWhileNormalBurstCovers) {
    renderer().setClearColor(Color4F(0.2f, 0.2f, 0.2f, 1));
    RefPtr<Texture> white(solidTexture(8, 8, Color4B(255, 255, 255, 255)));
    RefPtr<Node> root(Node::create());
    root->addChild(burstAt(white.get(), Vec2(80, 240), true));
    root->addChild(burstAt(white.get(), Vec2(240, 240), false));
    renderFrame(root.get());

    // Ten additive layers of 0.5 over 0.2 saturate; opaque normal layers show their own grey.
    EXPECT_TRUE(pixelNear(80, 240, Color4B(255, 255, 255, 255), 4));
    EXPECT_TRUE(pixelNear(240, 240, Color4B(128, 128, 128, 255), 6));
    EXPECT_TRUE(pixelNear(80, 300, Color4B(51, 51, 51, 255), 4));  // outside the quads
}

TEST_F(ParticlePixels, BatchDrawsItsSystemsInOneCall) {
    RefPtr<Texture> white(solidTexture(8, 8, Color4B(255, 255, 255, 255)));
    RefPtr<ParticleBatch> batch(ParticleBatch::createWithTexture(white.get(), 100));
    for (int i = 0; i < 4; ++i) batch->addChild(burstAt(white.get(), Vec2(40 + 80.0f * i, 100), true));
    renderFrame(batch.get());
    EXPECT_EQ(drawCalls(), 1u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pixelNear(40 + 80 * i, 100, Color4B(255, 255, 255, 255), 4));
}
