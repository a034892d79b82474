// The game without a display: frames at a fixed time step, drawn offscreen through EGL
// (or not at all with --null-renderer), with sounds played nowhere.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/AudioBackend.h"
#include "engine/render/GLES2RenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/OffscreenContext.h"
#include "hosts/common/AutopilotDriver.h"
#include "hosts/common/GameStart.h"
#include "hosts/common/HostOptions.h"
#include "hosts/common/HostRunner.h"
#include "hosts/common/BattleRecording.h"
#include "hosts/common/ReplayFile.h"
#include "hosts/common/ReplayPlayer.h"
#include "app/DataModel.h"
#include "hosts/common/TouchScript.h"
#include "hosts/headless/FrameStats.h"

namespace {

// Design point to frame pixels, origin top left, as a finger on the screen would give it.
void designToPixels(float x, float y, float& px, float& py) {
    const eng::SceneManager& scenes = eng::SceneManager::instance();
    const eng::Rect vp = scenes.getViewportRect();
    const eng::Size win = scenes.getWinSize();
    px = vp.origin.x + x * vp.size.width / win.width;
    py = scenes.getFrameSize().height - (vp.origin.y + y * vp.size.height / win.height);
}

void sendTouch(HostRunner& runner, const ScriptedTouch& t) {
    const int id = 0;
    float px, py;
    designToPixels(t.x, t.y, px, py);
    if (t.phase == 0) runner.touchesBegin(1, &id, &px, &py);
    else if (t.phase == 1) runner.touchesMove(1, &id, &px, &py);
    else runner.touchesEnd(1, &id, &px, &py);
}

// Plays the replay to its end; 0 when every digest and the ending matched, 1 otherwise.
int verifyReplay(HostRunner& runner, const Replay& replay, BattleRecording& records, FrameStats& stats,
                 double frameTime, eng::OffscreenContext* context) {
    ReplayPlayer player(replay);
    for (;;) {
        stats.beginFrame(static_cast<double>(player.framesPlayed()) * frameTime);
        const bool played = player.playFrame(runner);
        stats.endFrame(played && std::strcmp(battleState(), "running") == 0);
        if (!played) break;
        if (context) context->endFrame();
        records.frameDone(runner);
    }
    if (player.diverged()) {
        std::fprintf(stderr, "zorvanth-headless: replay diverged at %s\n", player.divergence().c_str());
        return 1;
    }
    const ReplayEnding& end = replay.ending;
    const std::string outcome = battleOutcome();
    const int score = battleScore();
    std::printf("replay: frames=%ld score=%d outcome=%s digests=%d\n", player.framesPlayed(), score, outcome.c_str(),
                player.digestsChecked());
    if (outcome != end.outcome || score != end.score || player.framesPlayed() != end.frames) {
        std::fprintf(stderr, "zorvanth-headless: replay diverged at the end: recorded %s with score %d after %ld frames\n",
                     end.outcome.c_str(), end.score, end.frames);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    std::string message;
    switch (parseHostOptions(HostKind::Headless, argc, argv, options, message)) {
    case ParseResult::Help:
    case ParseResult::Version: std::fputs(message.c_str(), stdout); return 0;
    case ParseResult::Error: std::fputs(message.c_str(), stderr); return 2;
    case ParseResult::Run: break;
    }
    std::vector<ScriptedTouch> touches;
    if (!options.touchScript.empty()) {
        std::string error;
        if (!readTouchScript(options.touchScript, touches, error)) {
            std::fprintf(stderr, "zorvanth-headless: %s\n", error.c_str());
            return 2;
        }
    }
    Replay replay;
    if (!options.replayFile.empty()) {
        std::string error;
        if (!readReplayFile(options.replayFile, replay, error) || !adoptReplayHeader(replay, options, error)) {
            std::fprintf(stderr, "zorvanth-headless: %s\n", error.c_str());
            return 2;
        }
    }
    const bool replaying = !options.replayFile.empty();
    const bool battle = !options.difficulty.empty() || options.mission >= 0;
    if (battle && (options.difficulty.empty() || options.mission < 0)) {
        std::fputs("zorvanth-headless: --difficulty and --mission go together\n", stderr);
        return 2;
    }
    if (battle && !isDifficultyName(options.difficulty)) {
        std::fprintf(stderr, "zorvanth-headless: unknown difficulty %s\n", options.difficulty.c_str());
        return 2;
    }
    // Seeded once per launch: from --seed for a repeatable run, else from the clock.
    if (!options.seedGiven) options.seed = static_cast<long>(std::time(nullptr));
    setHostOptions(options);
    srand48(options.seed);
    addGameFacts();
    // Nobody reads a record of the sounds here; keeping one would grow through a long run.
    eng::AudioPlayer::instance().setBackend(eng::createSilentAudioBackend());

    std::unique_ptr<eng::OffscreenContext> context;
    std::unique_ptr<eng::RenderDevice> device;
    if (!options.nullRenderer) {
        std::string error;
        context = eng::OffscreenContext::create(options.width, options.height, &error);
        if (context) {
            device = std::make_unique<eng::GLES2RenderDevice>(context->framebuffer(), options.width, options.height);
        } else {
            std::fprintf(stderr, "zorvanth-headless: no EGL offscreen context (%s); using the null renderer\n",
                         error.c_str());
        }
    }
    if (!device) device = std::make_unique<eng::NullRenderDevice>(options.width, options.height);

    int status = 0;
    {
        HostRunner runner;
        if (!runner.launch(device.get(), options.width, options.height)) {
            std::fputs("zorvanth-headless: the game did not start\n", stderr);
            status = 1;
        }
        BattleRecording records;
        std::string error;
        if (status == 0 && !records.openEvents(options, error)) {
            std::fprintf(stderr, "zorvanth-headless: %s\n", error.c_str());
            status = 1;
        }
        if (status == 0 && replaying) prepareReplayBattle(replay.header.relativeControl);
        if (status == 0 && battle && !startBattle(options)) {
            std::fputs("zorvanth-headless: the battle could not be set up\n", stderr);
            status = 1;
        }
        if (status == 0 && !records.startReplay(options, runner, options.width, options.height, error)) {
            std::fprintf(stderr, "zorvanth-headless: %s\n", error.c_str());
            status = 1;
        }
        FrameStats stats(options.frameStatsFrom, options.frames);
        if (status == 0 && replaying) {
            status = verifyReplay(runner, replay, records, stats, options.frameTime, context.get());
            stats.print();
            records.finish(runner);
            if (stats.on()) std::printf("%s\n", stats.facts().c_str() + 1);
            return status;
        }
        std::unique_ptr<AutopilotDriver> autopilot;
        if (options.autopilot) autopilot = std::make_unique<AutopilotDriver>(options.autopilotSkill);
        size_t nextTouch = 0;
        long endedAt = -1;
        for (long i = 0; status == 0 && i < options.frames; ++i) {
            // Touches due by the start of this frame go first, as a real screen delivers them.
            const double now = static_cast<double>(i) * options.frameTime;
            while (nextTouch < touches.size() && touches[nextTouch].time <= now + 1e-9)
                sendTouch(runner, touches[nextTouch++]);
            if (autopilot) autopilot->beforeFrame(runner, static_cast<float>(options.frameTime));
            // The frame alone: the autopilot's thinking is no part of the game's frame.
            stats.beginFrame(now);
            runner.frame(static_cast<float>(options.frameTime));
            // The mission's last frames (its end overlay) are not steady play.
            const bool running = !battle || std::strcmp(battleState(), "running") == 0;
            stats.endFrame(running);
            if (context) context->endFrame();
            records.frameDone(runner);
            // A battle run stops shortly after the battle's end is on the screen.
            if (battle && endedAt < 0 && !running) endedAt = i;
            if (endedAt >= 0 && (options.untilEnd || i - endedAt >= 2)) break;
        }
        stats.print();
        if (!records.finish(runner)) status = 1;

        if (!options.screenshot.empty()) {
            if (!context || !context->savePng(options.screenshot)) {
                std::fprintf(stderr, "zorvanth-headless: could not write %s\n", options.screenshot.c_str());
                status = 1;
            }
        }
        const std::string facts = runner.facts() + stats.facts();
        std::printf("%s\n", facts.c_str());
        std::fflush(stdout);
    }
    device.reset();
    context.reset();
    return status;
}
