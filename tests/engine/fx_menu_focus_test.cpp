// Keyboard focus over menus: reading order, wrapping, activation, and a question taking it over.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/scene/FocusTarget.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuFocus.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// A menu asked before the ordinary ones, as a question over a screen is.
class UrgentMenu : public Menu {
public:
    static UrgentMenu* create(std::initializer_list<MenuItem*> items) {
        auto* m = new UrgentMenu();
        m->initWithArray(std::vector<MenuItem*>(items));
        m->autorelease();
        return m;
    }
    int handlerPriority() const override { return kMenuHandlerPriority - 10; }
};

// A control the focus can rest on: records its focus and its steps.
class Dial : public Node, public FocusTarget {
public:
    static Dial* create() {
        auto* d = new Dial();
        d->init();
        d->autorelease();
        return d;
    }
    bool acceptsFocus() const override { return isRunning() && !off; }
    int focusPriority() const override { return kMenuHandlerPriority; }
    Node* focusNode() override { return this; }
    void showFocus(bool on) override { lit = on; }
    void adjustByFocus(int step) override { value += step; }
    bool lit = false, off = false;
    int value = 0;
};

class MenuFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager& sm = SceneManager::instance();
        sm.end();
        sm.setFrameSize(640, 960);
        sm.setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
        scene = Scene::create();
        sm.runWithScene(scene.get());
    }
    void TearDown() override { SceneManager::instance().end(); }

    MenuItem* item(const char* name, Vec2 at) {
        MenuItem* i = MenuItem::create([this, name](Ref*) { pressed += name; });
        i->setContentSize(Size(100, 40));
        i->setPosition(at);
        return i;
    }
    void add(Node* node) {
        scene->addChild(node);
        SceneManager::instance().drawFrame(0);
    }

    RefPtr<Scene> scene;
    std::string pressed;
    MenuFocus focus;
};

}  // namespace

TEST_F(MenuFocusTest, StepsInReadingOrderWrapsAndPressesTheFocusedItem) {
    MenuItem* low = item("low", Vec2(0, -100));
    MenuItem* right = item("right", Vec2(60, 100));
    MenuItem* left = item("left", Vec2(-60, 100));
    MenuItem* off = item("off", Vec2(0, 0));
    off->setEnabled(false);
    add(Menu::create({low, right, off, left}));

    struct Step { int by; MenuItem* expected; };
    const Step steps[] = {{1, left}, {1, right}, {1, low}, {1, left}, {-1, low}};
    for (const Step& s : steps) {
        ASSERT_TRUE(focus.move(s.by));
        EXPECT_EQ(focus.focused(), s.expected);
    }
    EXPECT_FLOAT_EQ(low->getScale(), MenuFocus::kFocusScale);  // the highlight shows
    focus.move(1);
    EXPECT_FLOAT_EQ(low->getScale(), 1.0f);  // and goes with the focus
    ASSERT_TRUE(focus.activate());
    EXPECT_EQ(pressed, "left");
    EXPECT_EQ(focus.focused(), nullptr);
    EXPECT_FALSE(focus.activate());  // nothing focused: nothing pressed
    EXPECT_EQ(pressed, "left");
}

TEST_F(MenuFocusTest, AQuestionKeepsTheFocusAndMenusThatTakeNoTouchesAreSkipped) {
    MenuItem* below = item("below", Vec2(0, 0));
    add(Menu::create({below}));
    Menu* muted = Menu::create({item("muted", Vec2(0, 50))});
    muted->setTouchEnabled(false);
    add(muted);
    ASSERT_TRUE(focus.move(1));
    EXPECT_EQ(focus.focused(), below);

    MenuItem* no = item("no", Vec2(-60, 0));
    MenuItem* yes = item("yes", Vec2(60, 0));
    UrgentMenu* question = UrgentMenu::create({no, yes});
    add(question);
    focus.move(1);
    EXPECT_EQ(focus.focused(), no);
    focus.move(1);
    EXPECT_EQ(focus.focused(), yes);
    focus.move(1);
    EXPECT_EQ(focus.focused(), no);  // the screen below stays out of reach

    // The question goes away with its focused item: activating presses nothing stale.
    question->removeFromParent(true);
    EXPECT_FALSE(focus.activate());
    EXPECT_EQ(pressed, "");
    EXPECT_FALSE(MenuFocus().activate());
}

TEST_F(MenuFocusTest, AFocusTargetTakesItsPlaceInReadingOrderAndIsAdjustedNotPressed) {
    MenuItem* top = item("top", Vec2(0, 100));
    MenuItem* bottom = item("bottom", Vec2(0, -100));
    add(Menu::create({top, bottom}));
    Dial* dial = Dial::create();
    dial->setPosition(Vec2(320, 480));  // between the two (the menu sits at the centre)
    add(dial);

    EXPECT_FALSE(focus.adjust(1));  // nothing focused
    focus.move(1);
    EXPECT_FALSE(focus.adjust(1)) << "a button is pressed, not adjusted";
    focus.move(1);
    EXPECT_EQ(focus.focused(), dial);
    EXPECT_TRUE(dial->lit);
    EXPECT_TRUE(focus.adjust(-1));
    EXPECT_TRUE(focus.adjust(-1));
    EXPECT_EQ(dial->value, -2);
    EXPECT_FALSE(focus.activate());
    EXPECT_EQ(pressed, "");
    focus.move(1);
    EXPECT_EQ(focus.focused(), bottom);
    EXPECT_FALSE(dial->lit);

    // Under a question the target is out of reach too; gone from the screen, it takes no steps.
    UrgentMenu* question = UrgentMenu::create({item("no", Vec2(0, 0))});
    add(question);
    for (int i = 0; i < 3; ++i) {
        focus.move(1);
        EXPECT_NE(focus.focused(), dial);
    }
    question->removeFromParent(true);
    focus.move(-1);
    focus.move(-1);
    ASSERT_EQ(focus.focused(), dial);
    dial->off = true;
    EXPECT_FALSE(focus.adjust(1));
    EXPECT_EQ(dial->value, -2);
    EXPECT_FALSE(dial->lit);
}
