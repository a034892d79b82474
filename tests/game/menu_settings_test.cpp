// The slider control and the settings screen: dragging, focus steps, its limits, and volumes
// that take effect and are saved only through the back button.
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "menu_fixture.h"
#include "menus/MainMenuScene.h"
#include "menus/SettingScene.h"
#include "menus/Slider.h"

using menu_test::GameLaunch;

namespace {

// Each slider test puts a slider at (320, 300) on the running main menu, so drags reach it through
// the real touch handling. Touch points come from at(), measured from the slider's middle, and so
// match the knob's own x: -half_ is value 0, 0 is 0.5 and half_ is 1. The callback only counts its
// calls, which lets the tests tell a value that changed from a listener that was told.
class SliderTest : public GameLaunch {
protected:
    void SetUp() override {
        GameLaunch::SetUp();
        launch();
        slider_ = Slider::SliderWithFiles("Images/sliderTrack.png", "Images/sliderThumb.png", top<MainMenuScene>(),
                                          [this](eng::Ref*) { ++changes_; });
        ASSERT_TRUE(slider_);
        slider_->setPosition(320, 300);
        top<MainMenuScene>()->addChild(slider_, 50);
        half_ = slider_->trackWidth * 0.5f;
        // The off-knob drag below starts one and a half half-widths from the knob; this bound
        // keeps that distance above 60 points.
        ASSERT_GT(half_, 40);
    }
    eng::Vec2 at(float x, float y = 0) const { return eng::Vec2(320 + x, 300 + y); }
    float knobX() const { return slider_->getKnob()->getPositionX(); }

    Slider* slider_ = nullptr;
    float half_ = 0;
    // Tests set this to zero after putting the slider at its starting value, so that only later
    // changes are counted.
    int changes_ = 0;
};

}  // namespace

TEST_F(SliderTest, DraggingTheKnobPastEitherEndPinsItThere) {
    slider_->SetValue(0.5f);
    EXPECT_NEAR(knobX(), 0, 1e-3);
    // The finger ends 200 points beyond the track, yet the value stops at 1 and the knob at the
    // track's end; the next drag does the same on the left.
    drag(at(0), at(half_ + 200));
    EXPECT_FLOAT_EQ(slider_->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(knobX(), half_);
    drag(at(half_), at(-half_ - 200));
    EXPECT_FLOAT_EQ(slider_->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(knobX(), -half_);
    EXPECT_GT(changes_, 2);
    // The range also holds for values set from code: 7 becomes 1.
    slider_->SetValue(7);
    EXPECT_FLOAT_EQ(slider_->getValue(), 1.0f);
}

TEST_F(SliderTest, ATouchOnTheTrackAwayFromTheKnobDoesNothingButAGrabbedKnobFollowsOutsideTheBand) {
    slider_->SetValue(0);
    changes_ = 0;
    // At value 0 the knob is at -half_, so this drag begins on the bare track. It must neither
    // jump the knob there nor pick it up on the way.
    drag(at(half_ * 0.5f), at(half_));
    EXPECT_FLOAT_EQ(slider_->getValue(), 0);
    EXPECT_EQ(changes_, 0);

    // Grabbed on the knob, then dragged 100 points above the 45-point band.
    touch(0, at(-half_));
    // The band limits only where a grab may begin. Once the knob is held, the height of the finger
    // no longer matters and its x alone sets the value: x = 0 gives 0.5.
    touch(1, at(-half_ * 0.5f, 100));
    touch(1, at(0, 100));
    touch(2, at(0, 100));
    EXPECT_NEAR(slider_->getValue(), 0.5f, 1e-3);
    EXPECT_FALSE(slider_->isTracking);
}

TEST_F(SliderTest, ADisabledSliderIgnoresTouchesAndSetValueButNotSetValueByX) {
    slider_->SetValue(0.25f);
    slider_->enabled = false;
    changes_ = 0;
    slider_->SetValue(0.9f);
    drag(at(knobX()), at(half_));
    EXPECT_FLOAT_EQ(slider_->getValue(), 0.25f);
    EXPECT_EQ(changes_, 0);
    // setValueByX() does not look at enabled and still notifies, so a caller that wants a disabled
    // slider left alone has to check the flag itself.
    slider_->setValueByX(half_);
    EXPECT_FLOAT_EQ(slider_->getValue(), 1.0f);
    EXPECT_EQ(changes_, 1);
}

TEST_F(SliderTest, FocusStepsLandOnTenthsWithinTheEndsAndTheKnobShowsTheFocus) {
    // clang-format off
    struct Case { float from; int step; float expected; };
    // A step goes to the next tenth in its direction, not by a fixed 0.1: from 0.43 it reaches 0.5
    // or 0.4, not 0.53 or 0.33. At either end it stays put.
    const Case cases[] = {
        {0.5f, 1, 0.6f}, {0.5f, -1, 0.4f},
        {0.43f, 1, 0.5f}, {0.43f, -1, 0.4f},  // from between marks onto the next one
        {0.95f, 1, 1.0f}, {0.02f, -1, 0.0f}, {1.0f, 1, 1.0f}, {0.0f, -1, 0.0f},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        slider_->SetValue(c.from);
        slider_->adjustByFocus(c.step);
        EXPECT_NEAR(slider_->getValue(), c.expected, 1e-5);
    }
    slider_->SetValue(1);
    changes_ = 0;
    // Three marks down from 1 is 0.7, and the whole jump counts as one change.
    slider_->adjustByFocus(-3);
    EXPECT_NEAR(slider_->getValue(), 0.7f, 1e-5);
    EXPECT_EQ(changes_, 1);  // the screen hears of it as of a drag

    EXPECT_TRUE(slider_->acceptsFocus());
    slider_->showFocus(true);
    EXPECT_GT(slider_->getKnob()->getScale(), 1.0f);
    slider_->showFocus(false);
    EXPECT_FLOAT_EQ(slider_->getKnob()->getScale(), 1.0f);
    slider_->enabled = false;
    EXPECT_FALSE(slider_->acceptsFocus());
}

TEST_F(SliderTest, WithoutATargetNothingIsNotified) {
    // Without a target the callback is never called, even though one is given.
    Slider* quiet = Slider::SliderWithFiles("Images/sliderTrack.png", "Images/sliderThumb.png", nullptr,
                                            [this](eng::Ref*) { ++changes_; });
    ASSERT_TRUE(quiet);
    quiet->SetValue(0.5f);
    EXPECT_EQ(changes_, 0);
    // A missing image makes the factory return null, so callers have to test the result before
    // using it.
    EXPECT_FALSE(Slider::SliderWithFiles("Images/noSuchTrack.png", "Images/sliderThumb.png"));
}

namespace {

// The volumes are stored and flushed before launch, so the app starts up with them. The sound
// volume of 1.7 is outside the slider's range on purpose, to follow an old value through loading,
// display and saving.
class SettingsTest : public GameLaunch {
protected:
    void SetUp() override {
        GameLaunch::SetUp();
        store().setFloatForKey("musicVolume", 0.8f);
        store().setFloatForKey("soundVolume", 1.7f);  // out of range from an older store
        store().flush();
        launch();
        top<MainMenuScene>()->onSettings(nullptr);
        run(0.8f);
        settings_ = top<SettingScene>();
        ASSERT_TRUE(settings_);
    }
    SettingScene* settings_ = nullptr;
};

}  // namespace

TEST_F(SettingsTest, VolumesAreAppliedAndSavedOnlyThroughBack) {
    Slider* music = settings_->musicSlider;
    ASSERT_TRUE(music);
    EXPECT_FLOAT_EQ(music->getValue(), 0.8f);
    EXPECT_FLOAT_EQ(settings_->soundSlider->getValue(), 1.0f);  // shown clamped

    const eng::Vec2 knob = centreOf(music->getKnob());
    // A point 30% along the track: half a width left of the middle, then 0.3 of a width to the
    // right. It is converted to world space because drags use world coordinates, and the knob's
    // own y keeps the drag level.
    const eng::Vec2 left =
        music->convertToWorldSpace(eng::Vec2(-music->trackWidth * 0.5f + music->trackWidth * 0.3f, 0));
    drag(knob, eng::Vec2(left.x, knob.y));
    EXPECT_NEAR(music->getValue(), 0.3f, 1e-3);
    // During the drag only the slider changes; the model, the audio player and the store all keep
    // 0.8.
    EXPECT_FLOAT_EQ(model()->musicVolume, 0.8f);
    EXPECT_FLOAT_EQ(eng::AudioPlayer::instance().getBackgroundMusicVolume(), 0.8f);
    // The store is reloaded before it is read, so the check is about what was saved. The default
    // of -1 would give away a missing key.
    store().reload();
    EXPECT_FLOAT_EQ(store().getFloatForKey("musicVolume", -1), 0.8f);

    const int clicks = audioEvents("playEffect", "Sounds/buttonClick.wav");
    settings_->onBack(nullptr);
    EXPECT_NEAR(model()->musicVolume, 0.3f, 1e-3);
    // Nobody touched the sound slider, but Back takes its clamped value, so the old 1.7 is
    // replaced by 1.
    EXPECT_FLOAT_EQ(model()->soundVolume, 1.0f);
    EXPECT_NEAR(eng::AudioPlayer::instance().getBackgroundMusicVolume(), 0.3f, 1e-3);
    EXPECT_FLOAT_EQ(eng::AudioPlayer::instance().getEffectsVolume(), 1.0f);
    EXPECT_EQ(audioEvents("playEffect", "Sounds/buttonClick.wav"), clicks + 1);
    store().reload();
    EXPECT_NEAR(store().getFloatForKey("musicVolume", -1), 0.3f, 1e-3);
    run(0.5f);
    EXPECT_TRUE(top<MainMenuScene>());
}

TEST_F(SettingsTest, TheControlButtonsSwitchTheModeAtOnceAndTheChosenOneStaysLit) {
    EXPECT_TRUE(settings_->touchItem->isSelected());
    EXPECT_FALSE(settings_->relativeItem->isSelected());
    // Unlike the volumes, the control mode reaches the model on the tap itself, without waiting
    // for Back.
    tapItem(settings_->relativeItem);
    EXPECT_TRUE(model()->relativeControl);
    EXPECT_TRUE(settings_->relativeItem->isSelected());
    EXPECT_FALSE(settings_->touchItem->isSelected());
    // The two items act as a pair in which one is always lit, so a second tap must not toggle the
    // chosen one off.
    tapItem(settings_->relativeItem);  // pressing the chosen one again keeps it
    EXPECT_TRUE(settings_->relativeItem->isSelected());
    tapItem(settings_->touchItem);
    EXPECT_FALSE(model()->relativeControl);
    EXPECT_TRUE(settings_->touchItem->isSelected());
    EXPECT_FALSE(settings_->relativeItem->isSelected());
}
