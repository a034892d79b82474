// The help page (drag, glide, limits) and the high-score tables (paging, rows).
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "menu_fixture.h"
#include "menus/HelpScene.h"
#include "menus/HighScoreScene.h"
#include "menus/MainMenuScene.h"

using menu_test::GameLaunch;

namespace {

// The help tests open the page through the main menu's own handler and wait out the slide and the
// fade before touching it. They then drag or flick the page and read contentLayer's y, which is
// how far the page has been moved up from its start at 0. The derived fixture runs the same steps
// in a taller window.
class HelpTest : public GameLaunch {
protected:
    HelpScene* openHelp() {
        launch();
        top<MainMenuScene>()->onHelp(nullptr);
        run(0.8f);
        return top<HelpScene>();
    }
};

class TallHelpTest : public HelpTest {
protected:
    // The frame size is set before the base SetUp runs, so the fixture's preparation and the later
    // launch both find it.
    void SetUp() override {
        frameWidth = 720;
        frameHeight = 1280;
        HelpTest::SetUp();
    }
};

}  // namespace

TEST_F(HelpTest, DraggingMovesThePageOneToOneBetweenZeroAnd740) {
    HelpScene* help = openHelp();
    ASSERT_TRUE(help);
    EXPECT_FLOAT_EQ(help->maxOffset(), 740);
    // The page follows the finger up by 200. The next drag of 800 would take it to 1000 but stops
    // at 740, and the last one, 850 down, would end at -110 but stops at 0.
    drag(eng::Vec2(320, 300), eng::Vec2(320, 500));
    EXPECT_FLOAT_EQ(help->contentLayer->getPositionY(), 200);
    drag(eng::Vec2(320, 100), eng::Vec2(320, 900), 16);
    EXPECT_FLOAT_EQ(help->contentLayer->getPositionY(), 740);
    drag(eng::Vec2(320, 900), eng::Vec2(320, 50), 16);
    EXPECT_FLOAT_EQ(help->contentLayer->getPositionY(), 0);
}

TEST_F(TallHelpTest, OnATallWindowThePageStopsAt564AndSitsAgainstTheTop) {
    HelpScene* help = openHelp();
    ASSERT_TRUE(help);
    EXPECT_EQ(eng::SceneManager::instance().getWinSize(), eng::Size(640, 1136));
    // The window is 176 points taller than 960, so 176 more of the page is visible and the travel
    // shrinks by as much: 740 - 176 = 564. The parent layer is raised by the same 176 to keep the
    // page against the top.
    EXPECT_FLOAT_EQ(help->maxOffset(), 564);
    EXPECT_FLOAT_EQ(help->contentLayer->getParent()->getPositionY(), 176);
    drag(eng::Vec2(320, 100), eng::Vec2(320, 1000), 16);
    EXPECT_FLOAT_EQ(help->contentLayer->getPositionY(), 564);
}

TEST_F(HelpTest, AFlickGlidesOnLosingOnePercentEveryStep) {
    HelpScene* help = openHelp();
    ASSERT_TRUE(help);
    touch(0, eng::Vec2(320, 300));
    // The ticks between the touches matter: speed is measured per tick from how far the page
    // moved, so the 40-point move has to fall between two of them.
    run(HelpScene::kTickInterval);
    touch(1, eng::Vec2(320, 340));
    run(HelpScene::kTickInterval);  // measured: 40 points in one step, so 20 a step
    touch(2, eng::Vec2(320, 340));
    EXPECT_FLOAT_EQ(help->velocity, 20);
    float expected = 40;
    float v = 20;
    for (int step = 0; step < 5; ++step) {
        // A tick lowers the speed first and then moves the page. The first one gives 20 x 0.99 =
        // 19.8 and y = 59.8, the second 19.602 and y = 79.402.
        help->moveTick(HelpScene::kTickInterval);
        v *= 0.99f;
        expected += v;
        EXPECT_NEAR(help->velocity, v, 1e-4);
        EXPECT_NEAR(help->contentLayer->getPositionY(), expected, 1e-3);
    }
    // The glide stops at the end; the speed decays on.
    for (int step = 0; step < 200; ++step) help->moveTick(HelpScene::kTickInterval);
    // Unlimited, the 205 steps would carry the page about 1728 points, far past the end. The speed
    // left by then is about 2.5 and is not zeroed when the page reaches its limit.
    EXPECT_FLOAT_EQ(help->contentLayer->getPositionY(), 740);
    EXPECT_GT(help->velocity, 0);
}

namespace {

// These tests fill the store before openScores(), then page through the tables and read the rows
// back by tag. They go through the main menu so that Back has a scene to return to.
class HighScoresTest : public GameLaunch {
protected:
    HighScoreScene* openScores() {
        launch();
        top<MainMenuScene>()->onHighScores(nullptr);
        run(0.8f);
        return top<HighScoreScene>();
    }
    // Rows count from 0, while the store keys count from 1, so easyHighScores10 is row 9. A
    // missing label gives "?" and shows up as a failed comparison instead of a null access.
    static std::string row(HighScoreScene* s, int i) {
        auto* label = dynamic_cast<eng::Label*>(s->getChildByTag(HighScoreScene::kScoreTag + i));
        return label ? label->getString() : "?";
    }
};

}  // namespace

TEST_F(HighScoresTest, PagesStepThroughTheFourTablesBothWays) {
    store().setIntegerForKey("easyHighScores1", 5000);
    store().setIntegerForKey("easyHighScores10", 10);
    store().setIntegerForKey("hardHighScores2", 777);
    store().setIntegerForKey("infinityHighScores1", 123456);
    HighScoreScene* scores = openScores();
    ASSERT_TRUE(scores);
    EXPECT_EQ(scores->difficultyLabel->getString(), "Easy");
    EXPECT_EQ(row(scores, 0), "5000");
    EXPECT_EQ(row(scores, 1), "0");
    EXPECT_EQ(row(scores, 9), "10");

    // clang-format off
    struct Step { bool next; const char* title; int rowIndex; const char* value; };
    // Each entry names the table expected after its press, starting from Easy. Four steps back
    // wrap through Infinity and end on Easy; four steps forward go the other way round and wrap at
    // the end.
    const Step steps[] = {
        {false, "Infinity", 0, "123456"}, {false, "Hard", 1, "777"}, {false, "Normal", 0, "0"},
        {false, "Easy", 0, "5000"},       {true, "Normal", 0, "0"},  {true, "Hard", 1, "777"},
        {true, "Infinity", 0, "123456"},  {true, "Easy", 9, "10"},
    };
    // clang-format on
    for (const Step& s : steps) {
        SCOPED_TRACE(s.title);
        if (s.next) scores->onNext(nullptr);
        else scores->onPrev(nullptr);
        EXPECT_EQ(scores->difficultyLabel->getString(), s.title);
        EXPECT_EQ(row(scores, s.rowIndex), s.value);
    }
    // One label per row, replaced on every page: ten score rows, 66 apart from 280 above the middle.
    int rows = 0;
    // Eight page turns have gone by, so any labels left over from earlier pages would push the
    // count above ten. The tag range keeps the scene's other children out of it.
    for (eng::Node* child : scores->getChildren()) {
        const int tag = child->getTag();
        if (tag < HighScoreScene::kScoreTag || tag >= HighScoreScene::kScoreTag + 10) continue;
        ++rows;
        // Row 0 sits at 280 + 480 = 760 and row 9 at 760 - 594 = 166.
        EXPECT_FLOAT_EQ(child->getPositionY(), 280 - 66 * (tag - HighScoreScene::kScoreTag) + 480);
    }
    EXPECT_EQ(rows, 10);
    scores->onBack(nullptr);
    run(0.3f);
    EXPECT_TRUE(top<MainMenuScene>());
}
