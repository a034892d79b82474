/*
 * Builds the settings layer from the stored options and writes changes back by three routes. The
 * mode buttons set the model in memory, the comfort switches call their option setters, and
 * onBack() copies the sliders into the model, saves it and passes the volumes to the audio player.
 * Layout runs from top to bottom in init(): the number of rows fixes the panel's height on the
 * screen, and the panel's edges then place the title, the rows and the back button.
 */
#include "menus/SettingScene.h"

#include "app/DataModel.h"
#include "app/GameApp.h"
#include "app/PlayerOptions.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "menus/MenuParts.h"
#include "menus/Slider.h"

namespace {

// A null parent drops the label: without the panel picture, the labels meant for the panel are
// left out while those on the layer still appear.
void addLabel(eng::Node* parent, const char* text, float size, const eng::Size& box, eng::TextHAlignment align,
              const eng::Vec2& p) {
    if (!parent) return;
    if (eng::Label* label = menu_parts::makeLabel(text, 0, size, box, align)) {
        label->setPosition(p);
        parent->addChild(label);
    }
}

// Comfort rows below the panel: points between rows, and from the panel to the first.
constexpr float kRowHeight = 62;
constexpr float kFirstRowBelowPanel = 45;

// One switch row as data. Label, getter and setter are plain pointers, so the button's callback
// can hold its own copy of the row.
struct ComfortRow {
    const char* label;
    bool (*get)();
    void (*set)(bool);
    bool desktopOnly;
};
// clang-format off
const ComfortRow kComfortRows[] = {
    {"FULLSCREEN", player_options::fullscreen, player_options::setFullscreen, true},
    {"VSYNC", player_options::vsync, player_options::setVsync, true},
    {"RUMBLE", player_options::rumble, player_options::setRumble, true},
    {"CALM SCREEN", player_options::calmEffects, player_options::setCalmEffects, false},
};
// clang-format on

void showSwitch(eng::MenuItemImage* item, bool on) {
    if (!item) return;
    // The two states name their pictures the opposite way: at rest, on shows the file without _s,
    // and off shows the one with it.
    item->setNormalImage(eng::Sprite::create(on ? "Images/buttons/onButton.png" : "Images/buttons/offButton_s.png"));
    item->setSelectedImage(eng::Sprite::create(on ? "Images/buttons/onButton_s.png" : "Images/buttons/offButton.png"));
}

// Null when a picture cannot be loaded, so onBack() tests both sliders before reading them. A
// slider made from files runs from 0 to 1, so the stored volume goes in unscaled.
Slider* addSlider(eng::Node* parent, const eng::Vec2& p, float value) {
    Slider* slider = Slider::SliderWithFiles("Images/sliderTrack.png", "Images/sliderThumb.png");
    if (!slider) return nullptr;
    slider->setPosition(p);
    slider->SetValue(value);
    if (parent) parent->addChild(slider);
    return slider;
}

}  // namespace

eng::Scene* SettingScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    // If the layer cannot be built, the caller still gets a scene, only an empty one.
    if (SettingScene* layer = create()) scene->addChild(layer);
    return scene;
}

SettingScene* SettingScene::create() {
    auto* layer = new SettingScene();
    return eng::autoreleaseIfInit(layer, layer->init());
}

bool SettingScene::init() {
    if (!initWithColor(eng::Color4B(30, 30, 50, 255))) return false;
    const eng::Size win = menu_parts::winSize();
    DataModel* model = DataModel::sharedDataModel();

    if (eng::Sprite* grid = menu_parts::makeGridBackground()) addChild(grid, 0);
    int rows = 0;
    // This count must use the same test as the loop that builds the rows, or the panel and the
    // rows would not be centred together. Four rows lift the panel by 4 * 62 / 2 = 124 points, one
    // row by 31.
    for (const ComfortRow& row : kComfortRows) rows += !row.desktopOnly || GameApp::isDesktop() ? 1 : 0;
    // The panel moves up by half the rows, so panel and rows stay centred together.
    const float panelY = win.height * 0.5f + rows * kRowHeight * 0.5f;
    panel_ = eng::Sprite::create("Images/buttons/settingsBg.png");
    // Both edges start at the panel's centre, so the title, rows and back button still have a
    // place when the picture is missing.
    float panelTop = panelY, panelBottom = panelY;
    if (panel_) {
        panel_->setPosition(win.width * 0.5f, panelY);
        addChild(panel_);
        panelTop = panel_->boundingBox().getMaxY();
        panelBottom = panel_->boundingBox().getMinY();
    }
    // Controls are placed in the panel's own coordinates.
    eng::Node* in = panel_;

    addLabel(this, "SETTINGS", 48, eng::Size(), eng::TextHAlignment::Center,
             eng::Vec2(win.width * 0.5f, panelTop + 80));
    addLabel(in, "MUSIC", 30, eng::Size(140, 60), eng::TextHAlignment::Left, eng::Vec2(100, 174));
    addLabel(in, "SOUND", 30, eng::Size(140, 60), eng::TextHAlignment::Left, eng::Vec2(100, 94));
    musicSlider = addSlider(in, eng::Vec2(370, 190), model->musicVolume);
    soundSlider = addSlider(in, eng::Vec2(370, 110), model->soundVolume);
    addLabel(in, "CONTROL", 36, eng::Size(300, 60), eng::TextHAlignment::Center, eng::Vec2(300, 386));

    touchItem = eng::MenuItemImage::create("Images/buttons/touchButton_s.png", "Images/buttons/touchButton.png",
                                           [this](eng::Ref* s) { onTouch(s); });
    relativeItem = eng::MenuItemImage::create("Images/buttons/relativeButton_s.png",
                                              "Images/buttons/relativeButton.png",
                                              [this](eng::Ref* s) { onRelative(s); });
    eng::Menu* modes = eng::Menu::create({touchItem, relativeItem});
    modes->alignItemsHorizontally(-10);
    modes->setPosition(300, 314);
    if (in) in->addChild(modes);
    else addChild(modes);
    // Must follow the creation of both mode buttons, which showControlMode() uses without a test.
    showControlMode(model->relativeControl);

    float rowY = panelBottom - kFirstRowBelowPanel;
    for (const ComfortRow& row : kComfortRows) {
        if (row.desktopOnly && !GameApp::isDesktop()) continue;
        addLabel(this, row.label, 30, eng::Size(300, 60), eng::TextHAlignment::Left,
                 eng::Vec2(win.width * 0.5f - 110, rowY));
        eng::MenuItemImage* toggle =
            menu_parts::makeClickButton("Images/buttons/offButton_s.png", [row](eng::Ref* sender) {
                // The option is read afresh at each press, and once more after the set, so the
                // picture shows what the option now reports rather than what was asked for.
                row.set(!row.get());
                showSwitch(dynamic_cast<eng::MenuItemImage*>(sender), row.get());
            });
        showSwitch(toggle, row.get());
        eng::Menu* switchMenu = eng::Menu::create({toggle});
        switchMenu->setPosition(win.width * 0.5f + 170, rowY);
        addChild(switchMenu, 1);
        comfortSwitches.push_back(toggle);
        rowY -= kRowHeight;
    }

    // The loop leaves rowY one step below the last row, hence the added kRowHeight. With a single
    // row at panelBottom - 45, the button lands at panelBottom - 140.
    eng::Menu* back = eng::Menu::create(
        {menu_parts::makeButton("Images/buttons/backButton.png", [this](eng::Ref* s) { onBack(s); })});
    // Below the last row (or the panel when there is none).
    back->setPosition(win.width * 0.5f, rows ? rowY + kRowHeight - 95 : panelBottom - 80);
    addChild(back, 1);
    return true;
}

void SettingScene::showControlMode(bool relative) {
    // Lifting the finger unselects an item; showing the mode again after a press keeps it lit.
    if (relative) {
        touchItem->unselected();
        relativeItem->selected();
    } else {
        touchItem->selected();
        relativeItem->unselected();
    }
}

// Changes the model in memory only; on this screen saveData() is called from onBack().
void SettingScene::onTouch(eng::Ref*) {
    showControlMode(false);
    DataModel::sharedDataModel()->relativeControl = false;
}

void SettingScene::onRelative(eng::Ref*) {
    showControlMode(true);
    DataModel::sharedDataModel()->relativeControl = true;
}

// The order matters: the slider values must be in the model before it is saved and before the
// audio player takes its volumes from it. A missing slider leaves the stored volume as it was. The
// scene is popped last, and nothing after that touches the layer.
void SettingScene::onBack(eng::Ref*) {
    DataModel* model = DataModel::sharedDataModel();
    if (musicSlider) model->musicVolume = musicSlider->getValue();
    if (soundSlider) model->soundVolume = soundSlider->getValue();
    model->saveData();
    eng::AudioPlayer& audio = eng::AudioPlayer::instance();
    audio.setEffectsVolume(model->soundVolume);
    audio.setBackgroundMusicVolume(model->musicVolume);
    menu_parts::playClick();  // at the new effect volume
    eng::SceneManager::instance().popScene();
}
