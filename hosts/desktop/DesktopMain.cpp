// The desktop game's entry: the options, a replay to watch, the window's facts, then the
// window itself (DesktopHost).
#include <SDL.h>

#include <cstdio>
#include <string>

#include "app/DataModel.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioBackend.h"
#include "engine/platform/AudioPlayer.h"
#include "hosts/common/GameCommands.h"
#include "hosts/common/HostFacts.h"
#include "hosts/common/HostLaunch.h"
#include "hosts/common/ReplayFile.h"
#include "hosts/desktop/DesktopHost.h"
#include "player/Fighter.h"

namespace {

// The replay's battle and seed; the window it was recorded in, unless one was asked for.
bool readReplay(HostOptions& options, Replay& replay) {
    const bool windowGiven = options.width > 0;
    const int w = options.width, h = options.height;
    if (!readReplayForRun("zorvanth", options, replay)) return false;
    if (windowGiven) {
        options.width = w;
        options.height = h;
    }
    return true;
}

// The craft's place, the pause and the help page's scroll, for tests that watch the window.
void addWindowFacts() {
    addHostFactsProvider([](std::string& line) {
        if (const Fighter* craft = DataModel::sharedDataModel()->getFighter()) {
            char at[48];
            std::snprintf(at, sizeof at, "%.0f,%.0f", craft->getPositionX(), craft->getPositionY());
            appendFact(line, "fighter", at);
        }
        appendFact(line, "paused", eng::SceneManager::instance().isPaused() ? "yes" : "no");
        appendFact(line, "pause_menu", battlePauseMenuUp() ? "yes" : "no");
        float page = 0;
        if (pageOffset(page)) appendFact(line, "page", std::to_string(static_cast<int>(page)));
    });
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    int exitStatus = 0;
    if (!readHostOptions(HostKind::Desktop, argc, argv, options, exitStatus)) return exitStatus;
    Replay replay;
    const bool watching = !options.replayFile.empty();
    if (watching && !readReplay(options, replay)) return 2;
    adoptLaunchOptions(options);
    addWindowFacts();
    int status;
    {
        DesktopHost host;
        status = host.run(options, watching ? &replay : nullptr);
    }
    eng::AudioPlayer::instance().setBackend(nullptr);
    SDL_Quit();
    return status;
}
