// Walks through every screen of the game without a window and writes a picture of each:
//   zorvanth-screens OUT_DIR [WIDTHxHEIGHT]
// Drawn offscreen through GL ES 2 with the game's own assets; the settings live in a scratch
// folder, so the player's own saved game is never touched.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/DataModel.h"
#include "app/GameApp.h"
#include "battle/ConfirmLayer.h"
#include "battle/GameHUD.h"
#include "battle/GameOverLayer.h"
#include "battle/GameScene.h"
#include "battle/MissionCompleteLayer.h"
#include "battle/PauseLayer.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/GLES2RenderDevice.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "menus/HelpScene.h"
#include "menus/HighScoreScene.h"
#include "menus/MainMenuScene.h"
#include "menus/MissionScene.h"
#include "menus/NewGameScene.h"
#include "menus/SettingScene.h"
#include "menus/Slider.h"

namespace {

// Plays through the game by calling its layers' own button handlers and saves the framebuffer at
// each stop. ScreenTour owns the GL objects and the app, moves time on with run and writes
// pictures with shoot, while the tour functions choose the next handler and look up the layer now
// on screen. Each step relies on the screen the previous one left, so the order is fixed, and a
// missing main menu, mission list or battle layer ends the tour early. main points the settings
// store at a temporary folder before the app starts.
constexpr float kStep = 1.0f / 60;

class ScreenTour {
public:
    ScreenTour(std::string outDir, int width, int height)
        : outDir_(std::move(outDir)), width_(width), height_(height) {}

    // Fails when there is no context or when the app's launch fails. main calls stop in either
    // case, so stop may find some of these pointers still null, which reset accepts.
    bool start() {
        std::string error;
        context_ = eng::OffscreenContext::create(width_, height_, &error);
        if (!context_) {
            std::fprintf(stderr, "zorvanth-screens: no GL ES 2 context: %s\n", error.c_str());
            return false;
        }
        device_ = std::make_unique<eng::GLES2RenderDevice>(context_->framebuffer(), width_, height_);
        renderer_ = std::make_unique<eng::Renderer>(device_.get());
        eng::SceneManager& scenes = eng::SceneManager::instance();
        scenes.setRenderer(renderer_.get());
        scenes.setFrameSize(static_cast<float>(width_), static_cast<float>(height_));
        // Launched last, with the renderer and frame size already set. tour expects the main menu
        // to be running soon after this returns.
        app_ = std::make_unique<GameApp>();
        return app_->applicationDidFinishLaunching();
    }

    // Ends the scenes and drops the shared model before draining the pool, then empties the
    // caches, and only then lets the renderer, device and context go, since GL resources must be
    // freed while the context exists.
    void stop() {
        eng::SceneManager::instance().end();
        eng::SceneManager::instance().setRenderer(nullptr);
        DataModel::purgeSharedDataModel();
        eng::AutoreleasePool::current().drain();
        app_.reset();
        eng::TextureCache::instance().removeAllTextures();
        eng::ShaderCache::instance().purge();
        renderer_.reset();
        device_.reset();
        context_.reset();
    }

    void run(float seconds) {
        // Adding 0.5 rounds to the nearest step, so 0.2 s gives 12 and 1.1 s gives 66. Plain
        // truncation could lose a step to float error.
        const int frames = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < frames; ++i) eng::SceneManager::instance().drawFrame(kStep);
    }

    void shoot(const std::string& name) {
        // A step of zero redraws without moving time on, so changes made since the last run, such
        // as the slider value in 06_settings, still reach the picture.
        eng::SceneManager::instance().drawFrame(0);
        const std::string path = outDir_ + "/" + name + ".png";
        if (context_->savePng(path)) {
            std::printf("%s\n", path.c_str());
            ++written_;
        } else {
            std::fprintf(stderr, "zorvanth-screens: could not write %s\n", path.c_str());
        }
    }

    // The first layer of the running scene, as T (null when it is something else).
    template <typename T>
    static T* top() {
        // Looks at the scene's direct children only. The result belongs to the running scene, so
        // fetch it again after a change of scene.
        eng::Scene* scene = eng::SceneManager::instance().getRunningScene();
        if (!scene) return nullptr;
        for (eng::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }

    GameApp& app() { return *app_; }
    int written() const { return written_; }

private:
    std::string outDir_;
    int width_, height_;
    std::unique_ptr<eng::OffscreenContext> context_;
    std::unique_ptr<eng::GLES2RenderDevice> device_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::unique_ptr<GameApp> app_;
    int written_ = 0;
};

void seedScores() {
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    const int easy[] = {125400, 98150, 74200, 50100, 33000, 21750, 12500, 8000, 4250, 1000};
    // Ranks in the keys count from 1, so easy[0], the highest score, goes to rank 1 and easy[9] to
    // rank 10.
    for (int i = 0; i < 10; ++i) store.setIntegerForKey(DataModel::highScoreKey("easy", i + 1), easy[i]);
    store.setIntegerForKey(DataModel::highScoreKey("hard", 1), 5200);
    store.setIntegerForKey(DataModel::continueKey("easy"), 3);
}

// The pages the main menu opens and closes again: high scores, help, settings.
void tourMenuPages(ScreenTour& t, MainMenuScene* menu) {
    // A null sender stands for the tapped item. Each page is closed by its own onBack and given
    // 0.6 s to leave; menu is used again after each, so it has to outlive the pages.
    menu->onHighScores(nullptr);
    t.run(1.0f);
    t.shoot("02_high_scores_easy");
    if (auto* scores = ScreenTour::top<HighScoreScene>()) {
        scores->onPrev(nullptr);
        t.run(0.2f);
        t.shoot("03_high_scores_infinity");
        scores->onBack(nullptr);
    }
    t.run(0.6f);

    menu->onHelp(nullptr);
    t.run(1.0f);
    t.shoot("04_help_top");
    if (auto* help = ScreenTour::top<HelpScene>()) {
        // Scrolls by placing the content at its largest offset directly, with no drag to imitate.
        help->contentLayer->setPositionY(help->maxOffset());
        t.run(0.2f);
        t.shoot("05_help_bottom");
        help->onBack(nullptr);
    }
    t.run(0.6f);

    menu->onSettings(nullptr);
    t.run(1.0f);
    if (auto* settings = ScreenTour::top<SettingScene>()) {
        settings->musicSlider->SetValue(0.35f);
        settings->onRelative(settings->relativeItem);
    }
    t.shoot("06_settings");
    if (auto* settings = ScreenTour::top<SettingScene>()) settings->onBack(nullptr);
    t.run(0.6f);
}

// A new game to its battle, the pause menu, the battle's end overlays and the way back.
bool tourBattle(ScreenTour& t, MainMenuScene* menu) {
    menu->onNewGame(nullptr);
    t.run(1.0f);
    t.shoot("07_new_game");
    // A missing page only skips the tap here; the check for the mission list below then ends the
    // tour.
    if (auto* modes = ScreenTour::top<NewGameScene>()) modes->onEasy(nullptr);
    t.run(1.0f);
    t.shoot("08_missions_easy");
    auto* missions = ScreenTour::top<MissionScene>();
    if (!missions) return false;
    missions->onMission(missions->menuItems[0]);
    // 1.1 s in all, or 66 steps, short enough to find the loading screen still up. The 2.5 s that
    // follow lead on into the battle.
    t.run(0.3f + 0.5f + 0.3f);
    t.shoot("09_loading_mission_1");
    t.run(2.5f);
    t.shoot("10_battle");

    DataModel* model = DataModel::sharedDataModel();
    GameHUD* hud = model->getGameHUDLayer();
    if (!hud) return false;
    hud->pauseButtonTapped(hud->pauseItem());
    t.run(0.1f);
    t.shoot("11_pause");
    // The pause menu is a child of the display, found by its tag, and the question in turn is a
    // child of the pause menu. For the question, kZOrder serves as the tag.
    auto* pause = dynamic_cast<PauseLayer*>(hud->getChildByTag(GameHUD::kPauseOverlayTag));
    if (!pause) return false;
    pause->onMain(nullptr);
    t.run(0.1f);
    t.shoot("12_pause_are_you_sure");
    auto* question = dynamic_cast<ConfirmLayer*>(pause->getChildByTag(ConfirmLayer::kZOrder));
    // Answering no and resuming puts the battle back in play before the end overlays are laid over
    // it.
    if (question) question->onNo(nullptr);
    pause->onResume(nullptr);
    t.run(0.2f);

    GameScene* battle = model->getGameLayer();
    if (!battle) return false;
    const struct {
        const char* name;
        std::function<eng::Node*()> make;
    } overlays[] = {
        {"13_game_over", [] { return GameOverLayer::gameOver(); }},
        {"14_mission_complete", [] { return MissionCompleteLayer::allMissionCompleted(false); }},
        {"15_all_missions_completed", [] { return MissionCompleteLayer::allMissionCompleted(true); }},
    };
    battle->raiseAboveDisplay();  // as the battle's end does
    for (const auto& o : overlays) {
        eng::Node* layer = o.make();
        if (!layer) continue;
        battle->addChild(layer, MissionCompleteLayer::kZOrder);
        t.run(0.2f);
        t.shoot(o.name);
        // Taken away before the next overlay is made, so no picture shows two at once.
        layer->removeFromParent(true);
    }
    // Undoes raiseAboveDisplay before the display's pause menu is opened again.
    battle->setZOrder(1);

    // Quit from the pause menu, then a new launch's question.
    hud->pauseButtonTapped(hud->pauseItem());
    // The earlier pointers belong to the pause menu that was resumed from, so both it and its
    // question are looked up anew.
    pause = dynamic_cast<PauseLayer*>(hud->getChildByTag(GameHUD::kPauseOverlayTag));
    if (!pause) return false;
    pause->onMain(nullptr);
    question = dynamic_cast<ConfirmLayer*>(pause->getChildByTag(ConfirmLayer::kZOrder));
    if (!question) return false;
    // Must be set before onYes starts the way back, so that the main menu finds it when it comes
    // up and asks the question shown in picture 17.
    t.app().resumePromptPending = true;
    question->onYes(nullptr);
    t.run(0.3f);
    t.shoot("16_loading_main_menu");
    t.run(2.0f);
    t.shoot("17_main_menu_continue_question");
    return true;
}

// Seeds the scores before any page can show them. On false, the pictures taken so far stay on
// disk.
bool tour(ScreenTour& t) {
    seedScores();
    t.run(1.0f);
    t.shoot("01_main_menu");
    MainMenuScene* menu = ScreenTour::top<MainMenuScene>();
    if (!menu) return false;
    tourMenuPages(t, menu);
    return tourBattle(t, menu);
}

}  // namespace

int main(int argc, char** argv) {
    // --desktop: the frame is a desktop window (bars instead of cropping, QUIT on the menu).
    const bool desktop = argc >= 3 && std::string(argv[argc - 1]) == "--desktop";
    // Drops the option so the rest parses as if it were absent: OUT_DIR --desktop goes from argc 3
    // to 2 and keeps the default size. It counts only as the last argument, after OUT_DIR.
    if (desktop) --argc;
    const bool help = argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
    if (argc < 2 || argc > 3 || help || argv[1][0] == '-') {
        std::fprintf(help ? stdout : stderr,
                     "Usage: %s OUT_DIR [WIDTHxHEIGHT] [--desktop]\n"
                     "Walks through every screen of the game and writes one PNG of each into OUT_DIR\n"
                     "(default size 640x960). With --desktop the frame is shown as the desktop window\n"
                     "shows it: the whole design area, with bars where its shape differs.\n",
                     argv[0]);
        return help ? 0 : 2;
    }
    int width = 640, height = 960;
    // Both numbers must be read: 800x600 passes, while 800 alone fills only the width and is
    // refused, as is a side under 16.
    if (argc > 2 && (std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width < 16 || height < 16)) {
        std::fprintf(stderr, "zorvanth-screens: bad size %s\n", argv[2]);
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    // mkdtemp writes the folder's final name over the Xs, so this has to be a writable array and
    // not a pointer to a literal.
    char scratch[] = "/tmp/zorvanth-screens-XXXXXX";
    if (!mkdtemp(scratch)) return 1;
    eng::KeyValueStore::instance().setDirectory(scratch);

    // Both settings come before start, so the launch and its first scene already run with them.
    eng::SceneManager::instance().setLetterboxing(desktop);
    GameApp::setDesktop(desktop);
    ScreenTour t(argv[1], width, height);
    bool ok = t.start() && tour(t);
    t.stop();
    // Waits until stop has shut the app down, as the store still points at this folder. With ec
    // given, a failed removal throws nothing and leaves the result as it is.
    std::filesystem::remove_all(scratch, ec);
    if (!ok) std::fprintf(stderr, "zorvanth-screens: the tour stopped early\n");
    std::printf("%d screens written\n", t.written());
    return ok ? 0 : 1;
}
