// The list of device resources a context reload walks, on the recording device.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/ContextReload.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

using namespace eng;

namespace {

RefPtr<Texture> pixelTexture() {
    std::vector<uint8_t> px(4 * 4 * 4, 200);
    return RefPtr<Texture>(Texture::createWithData(px.data(), 4, 4, true));
}

}  // namespace

TEST(ContextReloadList, WalksOnlyTheLiveResourcesOfItsDevice) {
    NullRenderDevice other;
    std::vector<RefPtr<Texture>> elsewhere;
    {
        Renderer renderer(&other);
        elsewhere.push_back(pixelTexture());
    }
    NullRenderDevice device;
    device.setContextMayBeLost(true);
    Renderer renderer(&device);
    std::vector<RefPtr<Texture>> textures;
    for (int i = 0; i < 5; ++i) textures.push_back(pixelTexture());
    RefPtr<ShaderProgram> program(ShaderProgram::createWithSources("p", "void main(){}", "void main(){}"));
    ASSERT_TRUE(program);
    // Dropped from the middle, the front and the back of the list.
    textures.erase(textures.begin() + 2);
    textures.erase(textures.begin());
    textures.pop_back();
    AutoreleasePool::current().drain();

    ContextReloadReport live = ContextReload::countLive(device);
    EXPECT_EQ(live.textures, 2);
    EXPECT_EQ(live.programs, 1);
    const unsigned handleBefore = textures[0]->getName();
    ContextReloadReport made = ContextReload::run(device);
    EXPECT_EQ(made.textures, 2);
    EXPECT_EQ(made.programs, 1);
    EXPECT_EQ(made.failed, 0);
    EXPECT_NE(textures[0]->getName(), handleBefore) << "a new name from the device";
    EXPECT_EQ(textures[0]->getPixelsWide(), 4);
    EXPECT_EQ(ContextReload::countLive(other).textures, 1) << "the other device's texture is left alone";
    // That device never said its context may go, so no copy was kept: the reload says so.
    EXPECT_EQ(ContextReload::run(other).failed, 1);
    textures.clear();
    program = nullptr;
    elsewhere.clear();
    EXPECT_EQ(ContextReload::countLive(device).textures, 0);
}
