#pragma once
// The shell's door into the battle: the app folder starts, pauses and checks a battle through
// these without knowing its classes (they are defined with the battle).
namespace eng {
class Scene;
}

namespace battle_entry {

// A new battle scene for the mission, or null when it cannot be built.
eng::Scene* sceneWithMission(int mission);
// During a battle, opens its pause overlay at the next frame; otherwise does nothing.
void pauseRunningBattle();
// The craft's picture, which the asset check wants present.
const char* craftPicture();

}  // namespace battle_entry
