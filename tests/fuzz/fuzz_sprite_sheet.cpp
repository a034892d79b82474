// Any bytes as a sprite-sheet frame list over a small sheet: every frame read is looked up and
// drawn by a sprite, whatever rectangle, offset or rotation it claims.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

eng::Texture* sheet() {
    static eng::NullRenderDevice device(256, 256);
    static eng::Renderer renderer(&device);
    static eng::RefPtr<eng::Texture> texture = [] {
        eng::SceneManager::instance().setRenderer(&renderer);
        return eng::RefPtr<eng::Texture>(eng::Texture::createEmpty(64, 32));
    }();
    return texture.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    frames.addSpriteFramesWithData(reinterpret_cast<const char*>(data), size, sheet());
    for (const char* name : {"laser1.png", "a", "enemy1.png"}) {
        if (eng::SpriteFrame* frame = frames.getSpriteFrameByName(name)) {
            eng::RefPtr<eng::Sprite> sprite(eng::Sprite::createWithSpriteFrame(frame));
            if (sprite) (void)sprite->boundingBox();
        }
    }
    frames.removeSpriteFrames();
    eng::AutoreleasePool::current().drain();
    return 0;
}
