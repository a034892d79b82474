/*
 * Shows short messages near the top of a scene that fade and remove themselves. A note can be
 * shown at once or left with setPending for a later scene to pick up through showPending.
 */
#include "menus/PlayerNote.h"

#include "engine/actions/Actions.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Label.h"
#include "menus/MenuParts.h"

namespace {

constexpr float kShownSeconds = 3.0f;
constexpr float kFadeSeconds = 0.5f;
constexpr int kNoteZ = 100;

// Kept outside any scene so that it survives a scene change. It holds one text: a second
// setPending before showPending replaces the first.
std::string pendingNote;
bool saveFailureNoted = false;

}  // namespace

void PlayerNote::show(eng::Node* parent, const std::string& text) {
    if (!parent || text.empty()) return;
    eng::Label* label = menu_parts::makeLabel(text.c_str(), 2, 28);
    if (!label) return;
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    label->setPosition(win.width * 0.5f, win.height * 0.85f);
    parent->addChild(label, kNoteZ);
    // The label is on screen for 3.5 seconds in all, then leaves its parent without help from the
    // caller.
    label->runAction(eng::Sequence::create(eng::DelayTime::create(kShownSeconds), eng::FadeOut::create(kFadeSeconds),
                                           eng::RemoveSelf::create()));
}

// Reports a run of failed saves once; a flush that succeeds resets the flag, so the next failure
// is reported again.
void PlayerNote::showIfSaveFailed(eng::Node* parent) {
    if (!eng::KeyValueStore::instance().lastFlushFailed()) {
        saveFailureNoted = false;
        return;
    }
    if (saveFailureNoted) return;
    saveFailureNoted = true;
    show(parent, "PROGRESS NOT SAVED");
}

void PlayerNote::setPending(const std::string& text) { pendingNote = text; }

void PlayerNote::showPending(eng::Node* parent) {
    if (pendingNote.empty()) return;
    show(parent, pendingNote);
    pendingNote.clear();
}
