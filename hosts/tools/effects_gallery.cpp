// Writes screenshots of the visual effects into a folder, drawn offscreen through GL ES 2:
//   zorvanth-effects-gallery OUT_DIR [ASSET_ROOT]
// Uses the game's pictures when the asset root has them, small generated ones otherwise.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "effects/Blade.h"
#include "effects/Lightning.h"
#include "effects/ParticleBlackHole.h"
#include "effects/ParticleBombExploding.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleEffect2.h"
#include "effects/ParticleExploding.h"
#include "effects/ParticleHit.h"
#include "effects/ParticleLaserHit.h"
#include "effects/ParticleStars.h"
#include "effects/ParticleStars2.h"
#include "effects/RippleLayer.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLES2RenderDevice.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParticleBatch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// Draws each effect into an offscreen framebuffer and saves one PNG per scene, without starting
// the game itself. main makes the folder, seeds the random numbers and lets one Gallery set up the
// GL objects; the three shoot functions then build scenes and hand them to Gallery::shoot, which
// advances each by fixed steps and writes its last frame. The scene manager and the texture cache
// are process-wide and shared by every scene, so Gallery::start has to succeed before the first
// scene is built, and Gallery::stop comes after the last picture.
constexpr int kWidth = 640, kHeight = 1136;
constexpr float kStep = 1.0f / 60;
const char* const kFloorImage = "Images/gridTileHexa.png";

// Stand-ins for pictures the asset root lacks, so the gallery always has something to show.
void provideMissingPictures() {
    eng::TextureCache& cache = eng::TextureCache::instance();
    // Asks the cache for the real picture first and leaves if it is there. Otherwise it paints a
    // buffer pixel by pixel and stores the texture under the same name, so the effects need not
    // know which one they got.
    auto provide = [&](const char* name, int w, int h, const std::function<void(int, int, uint8_t*)>& paint) {
        if (cache.addImage(name)) return;
        // Four bytes a pixel with no padding between rows: in a picture 32 wide, pixel (3, 2)
        // starts at byte (2 * 32 + 3) * 4 = 268.
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) paint(x, y, &rgba[(static_cast<size_t>(y) * w + x) * 4]);
        eng::RefPtr<eng::Texture> t(eng::Texture::createWithData(rgba.data(), w, h, false));
        if (t) cache.addTexture(name, t.get());
        std::fprintf(stderr, "gallery: %s missing, using a generated picture\n", name);
    };
    auto glow = [](int x, int y, uint8_t* p, int size) {
        // d is the distance from the centre in half sizes. For size 32 the centre is 15.5, so
        // pixel (15, 15) has d = 0.044 and alpha 232.
        const float d = std::hypot(x - (size - 1) * 0.5f, y - (size - 1) * 0.5f) / (size * 0.5f);
        p[0] = p[1] = p[2] = 255;
        // The test on d keeps the corners clear: at (0, 0) d is 1.37, and the square alone would
        // rise again there to an alpha of 34.
        p[3] = static_cast<uint8_t>(d < 1 ? 255 * (1 - d) * (1 - d) : 0);
    };
    provide("Images/fire.png", 32, 32, [&](int x, int y, uint8_t* p) { glow(x, y, p, 32); });
    provide("Images/line.png", 8, 32, [](int x, int, uint8_t* p) {
        p[0] = p[1] = p[2] = 255;
        // The peak lies between columns 3 and 4, which get 255 * 0.875 = 223; the outer columns 0
        // and 7 get 31.
        p[3] = static_cast<uint8_t>(std::max(0.0f, 255 * (1 - std::fabs(x - 3.5f) / 4)));
    });
    provide("Images/streak1.png", 64, 32, [](int x, int y, uint8_t* p) {
        p[0] = 160;
        p[1] = 220;
        p[2] = 255;
        // Fades across the streak and at its end: row 15 keeps 0.97 of the strength and row 0 only
        // 0.03, while column 56 gets 7/8 and column 63 nothing.
        p[3] = static_cast<uint8_t>(255 * (1 - std::fabs(y - 15.5f) / 16) * (x < 56 ? 1.0f : (63 - x) / 8.0f));
    });
    provide(kFloorImage, 128, 128, [](int x, int y, uint8_t* p) {
        // Lines two pixels wide every 32 pixels. As 128 is a multiple of 32, the grid runs on
        // evenly from one stacked tile to the next.
        const bool line = x % 32 < 2 || y % 32 < 2;
        p[0] = line ? 120 : 20;
        p[1] = line ? 200 : 30;
        p[2] = line ? 255 : 60;
        p[3] = 255;
    });
}

// Owns the GL objects for the whole run. Each one is built on the one before it, and the members
// are declared in that order, so they are also destroyed in reverse when start fails and main
// returns without calling stop.
class Gallery {
public:
    explicit Gallery(std::string outDir) : outDir_(std::move(outDir)) {}

    bool start() {
        std::string error;
        context_ = eng::OffscreenContext::create(kWidth, kHeight, &error);
        if (!context_) {
            std::fprintf(stderr, "gallery: no GL ES 2 context: %s\n", error.c_str());
            return false;
        }
        device_ = std::make_unique<eng::GLES2RenderDevice>(context_->framebuffer(), kWidth, kHeight);
        renderer_ = std::make_unique<eng::Renderer>(device_.get());
        eng::SceneManager& scenes = eng::SceneManager::instance();
        scenes.setFrameSize(kWidth, kHeight);
        // Design size and frame size are equal, so one unit in the scenes below is one pixel of
        // the picture.
        scenes.setDesignResolutionSize(kWidth, kHeight, eng::ResolutionPolicy::NoBorder);
        renderer_->setProjection(eng::Size(kWidth, kHeight), eng::IntRect{0, 0, kWidth, kHeight});
        scenes.setRenderer(renderer_.get());
        // Needs the GL context made above, because textures cannot exist without one, and must
        // come before a scene asks for a picture by name.
        provideMissingPictures();
        return true;
    }

    // Takes things down from the users to the owners: scenes, pooled objects, cached textures and
    // shaders, then the renderer, device and context. GL resources have to be released while their
    // context still exists.
    void stop() {
        eng::SceneManager::instance().end();
        // The manager was given a plain pointer, which would dangle once renderer_ is reset.
        eng::SceneManager::instance().setRenderer(nullptr);
        eng::AutoreleasePool::current().drain();
        eng::TextureCache::instance().removeAllTextures();
        eng::ShaderCache::instance().purge();
        renderer_.reset();
        device_.reset();
        context_.reset();
    }

    // Runs `scene` for `frames` fixed steps (calling `perFrame` before each) and saves the last.
    void shoot(const std::string& name, eng::Scene* scene, int frames,
               const std::function<void(int)>& perFrame = nullptr) {
        eng::SceneManager& scenes = eng::SceneManager::instance();
        scenes.runWithScene(scene);
        // perFrame gets the index of the step about to be drawn. Something triggered at f = frames
        // - 12 is therefore followed by 12 steps, or 0.2 s, before the picture is taken.
        for (int f = 0; f < frames; ++f) {
            if (perFrame) perFrame(f);
            scenes.drawFrame(kStep);
        }
        const std::string path = outDir_ + "/" + name + ".png";
        if (context_->savePng(path)) std::printf("%s (%u draw calls)\n", path.c_str(), scenes.getDrawCalls());
        else std::fprintf(stderr, "gallery: could not write %s\n", path.c_str());
        ++shots_;
    }

    int shots() const { return shots_; }

private:
    std::string outDir_;
    std::unique_ptr<eng::OffscreenContext> context_;
    std::unique_ptr<eng::GLES2RenderDevice> device_;
    std::unique_ptr<eng::Renderer> renderer_;
    int shots_ = 0;
};

// Three floor tiles stacked as the battle stacks them, tinted in a mission colour.
std::vector<RippleLayer*> addFloor(eng::Node* parent, const eng::Color3B& tint) {
    // Filled from the bottom tile up. It may come back with fewer than three tiles, or none, so
    // callers check before they index it.
    std::vector<RippleLayer*> tiles;
    float y = 0;
    for (int i = 0; i < 3; ++i) {
        RippleLayer* tile = RippleLayer::rippleLayerWithFile(kFloorImage);
        if (!tile) break;
        tile->setBlendFunc(eng::blend::additive());
        tile->setColor(tint);
        // With the anchor in the lower left corner, y is the tile's bottom edge, and adding each
        // height stacks the tiles without a gap: 0, 128, 256 for tiles 128 high.
        tile->setAnchorPoint(eng::Vec2(0, 0));
        tile->setPosition(eng::Vec2(0, y));
        y += tile->getContentSize().height;
        parent->addChild(tile, -2);
        tiles.push_back(tile);
    }
    return tiles;
}

// Both star fields share one batch and so one picture. Without the batch there are no stars, but
// either field may fail alone and leave the other in place.
void addStars(eng::Node* parent) {
    eng::ParticleBatch* stars = eng::ParticleBatch::create("Images/fire.png", 130);
    if (!stars) return;
    parent->addChild(stars, 0);
    if (ParticleStars* field = ParticleStars::create(0.8f)) stars->addChild(field);
    if (ParticleStars2* curtain = ParticleStars2::create(0.8f)) stars->addChild(curtain);
}

void shootFloors(Gallery& g) {
    // The battle's view: the seam between two tiles on screen, ripples of several ages.
    {
        eng::Scene* scene = eng::Scene::create();
        eng::Node* world = eng::Node::create();
        scene->addChild(world);
        std::vector<RippleLayer*> tiles = addFloor(world, eng::Color3B(10, 14, 40));
        addStars(scene);
        // Guards tiles[0] when no tile could be made. The shift below then puts the seam 640 above
        // the bottom edge: for a tile 1000 high the world moves to y = -360.
        const float seam = tiles.empty() ? 0 : tiles[0]->getContentSize().height;
        world->setPosition(eng::Vec2(0, -(seam - 640)));
        // Touches arrive in layer space: convert the screen point into each tile.
        auto ripple = [&](const eng::Vec2& screen) {
            for (RippleLayer* t : tiles) {
                const eng::Vec2 local = t->convertToNodeSpace(screen);
                // The lower bound is included and the upper one is not, so a point exactly on a
                // seam belongs to the upper tile alone and does not ripple twice.
                if (local.y >= 0 && local.y < t->getContentSize().height)
                    t->addRipple(local, RIPPLE_TYPE_DEFAULT, 1.5f);
            }
        };
        g.shoot("floor_battle", scene, 600, [&](int f) {
            // The three ripples get 70, 40 and 12 steps to spread, about 1.17, 0.67 and 0.2 s. The
            // one at height 820 lies above the seam at 640, the other two below it.
            if (f == 600 - 70) ripple(eng::Vec2(200, 380));
            if (f == 600 - 40) ripple(eng::Vec2(470, 820));
            if (f == 600 - 12) ripple(eng::Vec2(330, 560));
        });
    }
    // The whole stack at a glance, each tile in its own colour as the menu shows them.
    {
        eng::Scene* scene = eng::Scene::create();
        eng::Node* stack = eng::Node::create();
        stack->setScale(0.18f);
        stack->setPosition(eng::Vec2(228, 15));
        scene->addChild(stack);
        std::vector<RippleLayer*> tiles = addFloor(stack, eng::Color3B(10, 14, 40));
        const eng::Color3B tints[] = {{40, 10, 20}, {10, 30, 20}, {10, 14, 50}};
        // Replaces the tint addFloor gave. addFloor returns at most three tiles, so the index
        // stays within the three tints.
        for (size_t i = 0; i < tiles.size(); ++i) tiles[i]->setColor(tints[i]);
        addStars(scene);
        g.shoot("floor_stack", scene, 300, [&](int f) {
            // Leaves 40 of the 300 steps for the ripple to spread. The point is in each tile's own
            // space, so the stack's scale of 0.18 plays no part in it.
            if (f == 260)
                for (RippleLayer* t : tiles) t->addRipple(eng::Vec2(512, 1024), RIPPLE_TYPE_DEFAULT, 1.5f);
        });
    }
}

void shootBursts(Gallery& g) {
    // make is a factory, not a finished effect, so each effect is created only when its own scene
    // is built. frames picks the moment to show, from 4 steps (0.07 s) to 600 (10 s).
    struct Burst {
        const char* name;
        std::function<eng::ParticleSystem*()> make;
        int frames;
    };
    const Burst bursts[] = {
        {"burst_effect", [] { return ParticleEffect::create(); }, 12},
        {"burst_effect2", [] { return ParticleEffect2::create(); }, 15},
        {"burst_exploding", [] { return ParticleExploding::create(); }, 12},
        {"burst_hit", [] { return ParticleHit::create(); }, 6},
        {"burst_bomb", [] { return ParticleBombExploding::create(); }, 45},
        {"burst_laserhit", [] { return ParticleLaserHit::create(2); }, 4},
        {"blackhole", [] { return ParticleBlackHole::create(); }, 600},
    };
    for (const Burst& b : bursts) {
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(eng::ColorLayer::create(eng::Color4B(8, 10, 24, 255)));
        if (eng::ParticleSystem* ps = b.make()) {
            // An effect with a negative duration keeps the position it was created with; the
            // others are moved to the middle, (320, 568).
            if (ps->getDuration() >= 0) ps->setPosition(eng::Vec2(kWidth * 0.5f, kHeight * 0.5f));
            scene->addChild(ps, 1);
        }
        g.shoot(b.name, scene, b.frames);
    }
}

void shootTrails(Gallery& g) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::ColorLayer::create(eng::Color4B(8, 10, 24, 255)));
    Blade* plain = Blade::create("Images/streak1.png", 6, 40);
    Blade* upgraded = Blade::create("Images/streak1.png", 10, 40);
    for (Blade* b : {plain, upgraded}) {
        b->setOpacity(230);
        scene->addChild(b, 5);
    }
    // Two drones striking targets, with the drones' own settings.
    std::vector<Lightning*> bolts;
    const eng::Vec2 drones[] = {{150, 300}, {480, 260}};
    const eng::Vec2 targets[] = {{260, 820}, {420, 900}};
    for (int i = 0; i < 2; ++i) {
        // The strike point is relative to the bolt, which sits at the drone: (260, 820) minus
        // (150, 300) gives (110, 520) for the first.
        Lightning* bolt = Lightning::createWithStrikePoint(targets[i] - drones[i]);
        bolt->setPosition(drones[i]);
        bolt->color = eng::Color3B(120, 170, 255);
        bolt->pointSize = 4.0f;
        bolt->opacity = 240;
        bolt->displacement = 40;
        bolt->minDisplacement = 4;
        bolt->jitter = 8;
        scene->addChild(bolt, 6);
    }
    // The lasers curl up the screen: an arc and a wider spiral.
    g.shoot("blade_lightning", scene, 60, [&](int f) {
        // t goes from 0 to 59/60, and each blade gets one new point before every step, which is
        // what draws out the trail.
        const float t = f / 60.0f;
        // Moves right from x = 120 to about 336 while y climbs from 500 to a peak of 800 near t =
        // 0.6 and falls back to about 666.
        plain->push(eng::Vec2(120 + 220 * t, 500 + 300 * std::sin(t * 2.6f)));
        const float a = t * 5.5f;
        // A circle of radius 120 whose centre rises 260 a second. The angle ends near 5.4 radians,
        // a little short of a full turn.
        upgraded->push(eng::Vec2(430 + 120 * std::cos(a), 450 + 120 * std::sin(a) + 260 * t));
    });
}

}  // namespace

int main(int argc, char** argv) {
    const bool help = argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
    // A leading dash is refused, so a mistyped option does not become a folder name. argv[1] is
    // read only after argc has shown that it exists.
    if (argc < 2 || argc > 3 || help || argv[1][0] == '-') {
        std::fprintf(help ? stdout : stderr,
                     "Usage: %s OUT_DIR [ASSET_ROOT]\n"
                     "Writes PNG screenshots of the floor with ripples and both star fields, each burst\n"
                     "preset, the black hole, and a trail with a lightning bolt into OUT_DIR.\n",
                     argv[0]);
        return help ? 0 : 2;
    }
    const std::string out = argv[1];
    // Makes one level only, so the parent folder must exist already; a folder that is there is
    // left as it is.
    mkdir(out.c_str(), 0755);
    // Has to come before start, which already looks for pictures under this root.
    if (argc > 2) eng::FileUtils::instance().setAssetRoot(argv[2]);
    // A fixed seed repeats the same drand48 sequence in each run, so effects that draw on it can
    // be compared from one run to the next.
    srand48(20261223);

    Gallery gallery(out);
    if (!gallery.start()) return 1;
    shootFloors(gallery);
    shootBursts(gallery);
    shootTrails(gallery);
    const int shots = gallery.shots();
    gallery.stop();
    std::printf("%d screenshots in %s\n", shots, out.c_str());
    return 0;
}
