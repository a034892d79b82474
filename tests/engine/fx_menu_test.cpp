// Menus: touch activation through the dispatcher, disabled items, swallowing, alignment.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// A full-window layer under the menu that counts the touches reaching it.
class CountingLayer : public Layer {
public:
    // The layer is returned autoreleased, so the fixture takes its own reference to read the
    // counter whatever happens to the scene.
    static CountingLayer* create() {
        auto* l = new CountingLayer();
        l->init();
        l->autorelease();
        return l;
    }
    // Adds the number of touches and not of calls, so two fingers in one event count as two.
    void touchesBegan(const std::vector<Touch*>& touches) override { began += touches.size(); }
    size_t began = 0;
};

// Runs a scene with a touch layer at the bottom, so a test can tell a claimed touch from one
// passed on. The frame is as large as the design, which makes one pixel one point.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager& sm = SceneManager::instance();
        sm.end();
        sm.setFrameSize(640, 960);
        sm.setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
        scene = Scene::create();
        under = CountingLayer::create();
        under->setTouchEnabled(true);
        scene->addChild(under.get());
        sm.runWithScene(scene.get());
        sm.drawFrame(0);
    }
    void TearDown() override { SceneManager::instance().end(); }

    // An item of 100 x 40 points whose call-back counts activations.
    RefPtr<MenuItem> makeItem(int* hits) {
        // The callback keeps the pointer to the caller's counter, so that variable must outlive
        // any tap on the item.
        RefPtr<MenuItem> item(MenuItem::create([hits, this](Ref* sender) {
            ++*hits;
            lastSender = sender;
        }));
        // An item made without a picture needs a size to be touchable. Placed at the menu's origin
        // it covers 50 points to each side and 20 up and down.
        item->setContentSize(Size(100, 40));
        return item;
    }

    // Design points (origin bottom left) to frame pixels (origin top left).
    static void touch(void (TouchDispatcher::*phase)(int, const int*, const float*, const float*), Vec2 p, int id = 1) {
        // Only y needs converting, as the scale is 1: design point (320, 680) becomes pixel (320,
        // 280). The 960 must match the frame height set in SetUp.
        float x = p.x, y = 960 - p.y;
        (SceneManager::instance().getTouchDispatcher().*phase)(1, &id, &x, &y);
    }
    static void down(Vec2 p) { touch(&TouchDispatcher::handleTouchesBegin, p); }
    static void move(Vec2 p) { touch(&TouchDispatcher::handleTouchesMove, p); }
    static void up(Vec2 p) { touch(&TouchDispatcher::handleTouchesEnd, p); }

    // This reference keeps the scene alive after it is replaced, so its address cannot be reused
    // and comparing it with the running scene stays meaningful.
    RefPtr<Scene> scene;
    RefPtr<CountingLayer> under;
    Ref* lastSender = nullptr;
};

// The menu's origin is the window centre (320, 480).
const Vec2 kCentre(320, 480);

}  // namespace

TEST_F(MenuTest, TapOnItemActivatesOnReleaseAndSwallowsTheTouch) {
    int hits = 0;
    auto item = makeItem(&hits);
    RefPtr<Menu> menu(Menu::create({item.get()}));
    scene->addChild(menu.get(), 1);

    down(kCentre + Vec2(30, 10));
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(hits, 0);  // nothing until the finger is lifted
    up(kCentre + Vec2(30, 10));
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(lastSender, item.get());
    EXPECT_EQ(under->began, 0u);  // claimed touches never reach the layer below

    // 200 points up is well beyond the item's half height of 20. The menu covers the window but
    // claims only touches that hit an item.
    down(kCentre + Vec2(0, 200));  // off every item: not claimed
    up(kCentre + Vec2(0, 200));
    EXPECT_EQ(under->began, 1u);
    EXPECT_EQ(hits, 1);
}

TEST_F(MenuTest, FillsTheWindowWithItsOriginAtTheCentre) {
    RefPtr<Menu> menu(Menu::create());
    EXPECT_EQ(menu->getPosition(), kCentre);
    EXPECT_EQ(menu->getContentSize(), Size(640, 960));
    // Screens place their title from the bottom of the menu's box: the window's middle.
    EXPECT_FLOAT_EQ(menu->boundingBox().getMinY(), 480.0f);
    // The menu's local origin is its position and is not shifted by its size, so item positions
    // are offsets from the window centre.
    EXPECT_EQ(menu->convertToWorldSpace(Vec2()), kCentre);
}

TEST_F(MenuTest, SlidingOffUnselectsAndReleasingOutsideDoesNothing) {
    int hitsA = 0, hitsB = 0;
    auto a = makeItem(&hitsA);
    auto b = makeItem(&hitsB);
    RefPtr<Menu> menu(Menu::create({a.get(), b.get()}));
    // With no padding, the 40-point items have their centres at +20 and -20, which are the points
    // touched below.
    menu->alignItemsVertically(0);  // a above b, touching at the centre line
    scene->addChild(menu.get(), 1);

    down(kCentre + Vec2(0, 20));
    EXPECT_TRUE(a->isSelected());
    move(kCentre + Vec2(0, -20));  // onto b
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    // 300 points to the side is outside both items, whose half width is 50. The menu keeps the
    // finger it claimed but has nothing selected, so the release activates nothing.
    move(kCentre + Vec2(300, 0));  // off both
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    up(kCentre + Vec2(300, 0));
    EXPECT_EQ(hitsA + hitsB, 0);

    // A second gesture that starts on a and is let go on b: selection follows the finger, so where
    // the touch began does not matter.
    down(kCentre + Vec2(0, 20));
    move(kCentre + Vec2(0, -20));
    up(kCentre + Vec2(0, -20));  // the item under the finger at release wins
    EXPECT_EQ(hitsA, 0);
    EXPECT_EQ(hitsB, 1);
}

TEST_F(MenuTest, DisabledItemsMenusAndTouchIgnoreTheFinger) {
    int hits = 0;
    auto item = makeItem(&hits);
    RefPtr<Menu> menu(Menu::create({item.get()}));
    scene->addChild(menu.get(), 1);

    // clang-format off
    struct Case { const char* what; void (*set)(Menu*, MenuItem*, bool); };
    // Each entry turns one switch off or back on and leaves the others alone, so a failure points
    // to that switch.
    const Case cases[] = {
        {"item disabled", [](Menu*, MenuItem* i, bool off) { i->setEnabled(!off); }},
        {"menu disabled", [](Menu* m, MenuItem*, bool off) { m->setEnabled(!off); }},
        {"touch disabled", [](Menu* m, MenuItem*, bool off) { m->setTouchEnabled(!off); }},
        {"menu hidden", [](Menu* m, MenuItem*, bool off) { m->setVisible(!off); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The count grows from case to case, so each one compares with its own start. The tap
        // after restoring is claimed by the menu and adds nothing.
        size_t belowBefore = under->began;
        c.set(menu.get(), item.get(), true);
        down(kCentre);
        up(kCentre);
        EXPECT_EQ(hits, 0) << c.what;
        EXPECT_EQ(under->began, belowBefore + 1) << c.what << ": an unclaimed touch goes on";
        // Switching back on must make the item work again, and it also gives the next case a menu
        // in its normal state.
        c.set(menu.get(), item.get(), false);
        down(kCentre);
        up(kCentre);
        EXPECT_EQ(hits, 1) << c.what << " restored";
        hits = 0;
    }
}

TEST_F(MenuTest, CallbackMayRemoveTheMenuAndItsScene) {
    RefPtr<Menu> menu(Menu::create());
    // The callback gets a plain pointer: a counted one would make menu and item hold each other
    // and neither would be freed.
    Menu* raw = menu.get();
    RefPtr<MenuItem> item(MenuItem::create([raw](Ref*) {
        // This runs while the menu is still handling the release and drops the scene's reference
        // to it, so menu and item have to be kept alive until the callback has returned.
        raw->removeFromParent(true);
        SceneManager::instance().replaceScene(Scene::create());
    }));
    item->setContentSize(Size(100, 40));
    menu->addChild(item.get());
    scene->addChild(menu.get(), 1);
    menu = nullptr;  // only the scene holds it now
    item = nullptr;

    down(kCentre);
    up(kCentre);
    // Draws a frame after the callback, so the change of scene is checked with the old menu
    // already out of the tree.
    SceneManager::instance().drawFrame(1.0f / 60);
    EXPECT_NE(SceneManager::instance().getRunningScene(), scene.get());
}

TEST_F(MenuTest, ItemRemovedWhilePressedIsForgotten) {
    for (bool all : {false, true}) {
        int hits = 0;
        RefPtr<Menu> menu(Menu::create());
        {
            // The local reference ends with this block, leaving the menu as the item's holder.
            // Removing the item below can then really destroy it while it is pressed.
            auto item = makeItem(&hits);
            menu->addChild(item.get());
        }
        scene->addChild(menu.get(), 1);
        down(kCentre);
        ASSERT_NE(menu->getSelectedItem(), nullptr);
        // Both ways of removing children must clear the selection, since either could leave it
        // pointing to a destroyed item.
        if (all) menu->removeAllChildren();
        else menu->removeChild(menu->getSelectedItem());
        EXPECT_EQ(menu->getSelectedItem(), nullptr);
        // The finger is still claimed, so these calls reach the menu after its selected item is
        // gone; a stale pointer would be used here.
        move(kCentre + Vec2(1, 1));
        up(kCentre);
        EXPECT_EQ(hits, 0);
        menu->removeFromParent();
    }
}

TEST(MenuLayout, AlignmentStacksItemsAboutTheOrigin) {
    // clang-format off
    struct Case { bool vertical; float padding; std::vector<Vec2> expected; };
    // clang-format on
    // Items of 100 x 40, 60 x 20 and 100 x 40.
    const Case cases[] = {
        {true, 0, {{0, 30}, {0, 0}, {0, -30}}},
        {true, 10, {{0, 40}, {0, 0}, {0, -40}}},
        {false, 0, {{-80, 0}, {0, 0}, {80, 0}}},
        {false, -10, {{-70, 0}, {0, 0}, {70, 0}}},  // overlapping buttons
    };
    // The stack is centred as a whole. Heights 40 + 20 + 40 start at +50, so the centres are 50 -
    // 20 = 30, 0 and -30; padding 10 makes the total 120 and the outer centres 40 and -40. Across,
    // widths of 260 start at -130 and give -80, 0 and 80, and padding -10 pulls the outer ones in
    // to 70.
    for (const Case& c : cases) {
        RefPtr<Menu> menu(Menu::create());
        std::vector<RefPtr<MenuItem>> items;
        // The middle item is smaller than its neighbours, so spacing by one fixed item size would
        // give wrong positions.
        for (Size s : {Size(100, 40), Size(60, 20), Size(100, 40)}) {
            items.emplace_back(MenuItem::create(nullptr));
            items.back()->setContentSize(s);
            menu->addChild(items.back().get());
        }
        if (c.vertical) menu->alignItemsVertically(c.padding);
        else menu->alignItemsHorizontally(c.padding);
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i]->getPosition(), c.expected[i]) << c.vertical << " " << c.padding << " " << i;
    }
}

TEST(MenuItemImageState, ShowsSelectedAndDisabledPicturesWithFallback) {
    NullRenderDevice device;
    Renderer renderer(&device);
    const uint8_t px[4] = {255, 255, 255, 255};
    RefPtr<Texture> tex(Texture::createWithData(px, 1, 1, true));
    // The pictures share a texture and differ in width, so the item's size can be matched to the
    // normal one.
    auto sprite = [&](float w) { return Sprite::createWithTexture(tex.get(), Rect(0, 0, w, 1)); };

    Sprite* normal = sprite(30);
    Sprite* pressed = sprite(31);
    Sprite* disabled = sprite(32);
    RefPtr<MenuItemImage> item(MenuItemImage::createWithSprites(normal, pressed, disabled, nullptr));
    EXPECT_EQ(item->getContentSize(), normal->getContentSize());
    EXPECT_EQ(item->getShownImage(), normal);
    item->selected();
    EXPECT_EQ(item->getShownImage(), pressed);
    // The pictures swap by visibility, so exactly one of normal and pressed may be drawn at this
    // point.
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(item->getShownImage(), disabled);
    EXPECT_FALSE(normal->isVisible());

    // Without a disabled picture the normal one stays.
    RefPtr<MenuItemImage> plain(MenuItemImage::createWithSprites(sprite(30), nullptr, nullptr, nullptr));
    plain->setEnabled(false);
    EXPECT_EQ(plain->getShownImage(), plain->getNormalImage());
    plain->setEnabled(true);
    // The pressed picture is missing too, and selecting falls back to the normal one in the same
    // way, so the item never goes blank.
    plain->selected();
    EXPECT_EQ(plain->getShownImage(), plain->getNormalImage());

    // A missing picture still makes an item; it has no size and takes no touches.
    RefPtr<MenuItemImage> missing(MenuItemImage::create("Images/none-such.png", "", nullptr));
    // Stops the test here if creation failed, since the next line goes through the pointer.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size());
}
