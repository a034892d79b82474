#pragma once
// A short line of text for the player that shows for a few seconds near the top of the screen:
// progress that could not be saved, a mission whose data is missing.
#include <string>

namespace eng {
class Node;
}

class PlayerNote {
public:
    // Shows `text` on `parent` for a few seconds.
    static void show(eng::Node* parent, const std::string& text);
    // Shows "PROGRESS NOT SAVED" once per run of failed saves (again only after a save worked).
    static void showIfSaveFailed(eng::Node* parent);
    // A note for the next main menu (the battle that could not start goes back there).
    static void setPending(const std::string& text);
    // Shows and clears the pending note, if any.
    static void showPending(eng::Node* parent);
};
