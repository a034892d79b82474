// A save that fails is said once to the player, and the next save point tries again.
#include <fstream>

#include "app_env.h"
#include "engine/scene/Label.h"
#include "menus/MainMenuScene.h"

namespace {

using SaveNoteTest = GameStateTest;

// Makes a save fail, then checks that the failure is reported once on stderr and once on a menu.
// Notes are counted by matching label text among a scene's direct children. The first menu created
// uses up the note, and a later successful save leaves none.
int notesOn(eng::Node* layer, const std::string& text) {
    int n = 0;
    for (eng::Node* child : layer->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child)) n += label->getString() == text;
    return n;
}

TEST_F(SaveNoteTest, FailedSaveShowsOneNoteAndTheNextSaveRetries) {
    const std::string blocker = dataDir_ + "/blocker";
    { std::ofstream(blocker) << "a file where the folder should be"; }
    // The parent of this path is a plain file, so the folder cannot be created and the save must
    // fail.
    store().setDirectory(blocker + "/data");
    model()->gameMission = 2;
    testing::internal::CaptureStderr();
    model()->saveData();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("settings not saved"), std::string::npos);

    eng::RefPtr<MainMenuScene> first(MainMenuScene::create());
    eng::RefPtr<MainMenuScene> second(MainMenuScene::create());
    EXPECT_EQ(notesOn(first.get(), "PROGRESS NOT SAVED"), 1);
    EXPECT_EQ(notesOn(second.get(), "PROGRESS NOT SAVED"), 0) << "one note, not one per screen";

    store().setDirectory(dataDir_ + "/data");
    model()->gameMission = 2;
    model()->saveData();  // the next save point
    // Reloading makes the check read what was written, not the value in memory.
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("gameMission"), 2);
    eng::RefPtr<MainMenuScene> third(MainMenuScene::create());
    EXPECT_EQ(notesOn(third.get(), "PROGRESS NOT SAVED"), 0);
}

}  // namespace
