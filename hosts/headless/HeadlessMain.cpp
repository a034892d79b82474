// The game without a display: frames at a fixed time step, drawn offscreen through EGL
// (or not at all with --null-renderer), with sounds played nowhere.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/AudioBackend.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/render/GLES2RenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/OffscreenContext.h"
#include "hosts/common/AutopilotDriver.h"
#include "hosts/common/BattleRecording.h"
#include "hosts/common/GameStart.h"
#include "hosts/common/HostLaunch.h"
#include "hosts/common/HostOptions.h"
#include "hosts/common/HostRunner.h"
#include "hosts/common/ReplayFile.h"
#include "hosts/common/ReplayPlayer.h"
#include "hosts/common/TouchScript.h"
#include "hosts/common/VirtualFinger.h"
#include "hosts/headless/FrameStats.h"

namespace {

constexpr const char* kProgram = "zorvanth-headless";

// What the frames are drawn into: an EGL offscreen context, or nothing at all.
struct FrameTarget {
    std::unique_ptr<eng::OffscreenContext> context;
    std::unique_ptr<eng::RenderDevice> device;
};

// The parts of one run that its steps share.
struct HeadlessRun {
    const HostOptions& options;
    HostRunner& runner;
    BattleRecording& records;
    FrameStats& stats;
    eng::OffscreenContext* context;
};

bool readTouches(const HostOptions& options, std::vector<ScriptedTouch>& touches) {
    if (options.touchScript.empty()) return true;
    std::string error;
    if (readTouchScript(options.touchScript, touches, error)) return true;
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return false;
}

FrameTarget createFrameTarget(const HostOptions& options) {
    FrameTarget target;
    if (!options.nullRenderer) {
        std::string error;
        target.context = eng::OffscreenContext::create(options.width, options.height, &error);
        if (target.context) {
            target.device =
                std::make_unique<eng::GLES2RenderDevice>(target.context->framebuffer(), options.width, options.height);
        } else {
            std::fprintf(stderr, "%s: no EGL offscreen context (%s); using the null renderer\n", kProgram,
                         error.c_str());
        }
    }
    if (!target.device) target.device = std::make_unique<eng::NullRenderDevice>(options.width, options.height);
    return target;
}

void sendTouch(HostRunner& runner, const ScriptedTouch& t) {
    const int id = 0;
    float px, py;
    designToFramePixels(eng::Vec2(t.x, t.y), px, py);
    if (t.phase == 0) runner.touchesBegin(1, &id, &px, &py);
    else if (t.phase == 1) runner.touchesMove(1, &id, &px, &py);
    else runner.touchesEnd(1, &id, &px, &py);
}

// Plays the replay to its end; 0 when every digest and the ending matched, 1 otherwise.
int verifyReplay(const HeadlessRun& run, const Replay& replay) {
    ReplayPlayer player(replay);
    for (;;) {
        run.stats.beginFrame(static_cast<double>(player.framesPlayed()) * run.options.frameTime);
        const bool played = player.playFrame(run.runner);
        run.stats.endFrame(played && std::strcmp(battleState(), "running") == 0);
        if (!played) break;
        if (run.context) run.context->endFrame();
        run.records.frameDone(run.runner);
    }
    if (player.diverged()) {
        std::fprintf(stderr, "%s: replay diverged at %s\n", kProgram, player.divergence().c_str());
        return 1;
    }
    const ReplayEnding& end = replay.ending;
    const std::string outcome = battleOutcome();
    const int score = battleScore();
    std::printf("replay: frames=%ld score=%d outcome=%s digests=%d\n", player.framesPlayed(), score, outcome.c_str(),
                player.digestsChecked());
    if (outcome != end.outcome || score != end.score || player.framesPlayed() != end.frames) {
        std::fprintf(stderr, "%s: replay diverged at the end: recorded %s with score %d after %ld frames\n", kProgram,
                     end.outcome.c_str(), end.score, end.frames);
        return 1;
    }
    return 0;
}

// The replay verified; its frame timings and allocations printed.
int verifyReplayRun(const HeadlessRun& run, const Replay& replay) {
    const int status = verifyReplay(run, replay);
    run.stats.print();
    run.records.finish(run.runner);
    if (run.stats.on()) std::printf("%s\n", run.stats.facts().c_str() + 1);
    return status;
}

// --frames frames, the scripted touches and the autopilot's before each; a battle run stops
// shortly after the battle's end is on the screen.
void runFrames(const HeadlessRun& run, const std::vector<ScriptedTouch>& touches, AutopilotDriver* autopilot) {
    const HostOptions& options = run.options;
    const bool battle = battleAsked(options);
    size_t nextTouch = 0;
    long endedAt = -1;
    for (long i = 0; i < options.frames; ++i) {
        // Touches due by the start of this frame go first, as a real screen delivers them.
        const double now = static_cast<double>(i) * options.frameTime;
        while (nextTouch < touches.size() && touches[nextTouch].time <= now + 1e-9)
            sendTouch(run.runner, touches[nextTouch++]);
        if (autopilot) autopilot->beforeFrame(run.runner, static_cast<float>(options.frameTime));
        // The frame alone: the autopilot's thinking is no part of the game's frame.
        run.stats.beginFrame(now);
        run.runner.frame(static_cast<float>(options.frameTime));
        // The mission's last frames (its end overlay) are not steady play.
        const bool running = !battle || std::strcmp(battleState(), "running") == 0;
        run.stats.endFrame(running);
        if (run.context) run.context->endFrame();
        run.records.frameDone(run.runner);
        if (battle && endedAt < 0 && !running) endedAt = i;
        if (endedAt >= 0 && (options.untilEnd || i - endedAt >= 2)) break;
    }
}

bool writeScreenshot(const HostOptions& options, eng::OffscreenContext* context) {
    if (options.screenshot.empty()) return true;
    if (context && context->savePng(options.screenshot)) return true;
    std::fprintf(stderr, "%s: could not write %s\n", kProgram, options.screenshot.c_str());
    return false;
}

int runGame(const HostOptions& options, const Replay* replay, const std::vector<ScriptedTouch>& touches,
            const FrameTarget& target) {
    HostRunner runner;
    int status = 0;
    if (!runner.launch(target.device.get(), options.width, options.height)) {
        std::fprintf(stderr, "%s: the game did not start\n", kProgram);
        status = 1;
    }
    BattleRecording records;
    if (status == 0 && !setUpBattleRun(kProgram, options, replay, runner, records, options.width, options.height))
        status = 1;
    FrameStats stats(options.frameStatsFrom, options.frames);
    const HeadlessRun run{options, runner, records, stats, target.context.get()};
    if (status == 0 && replay) return verifyReplayRun(run, *replay);
    std::unique_ptr<AutopilotDriver> autopilot;
    if (options.autopilot) autopilot = std::make_unique<AutopilotDriver>(options.autopilotSkill);
    if (status == 0) runFrames(run, touches, autopilot.get());
    stats.print();
    if (!records.finish(runner)) status = 1;
    if (!writeScreenshot(options, run.context)) status = 1;
    const std::string facts = runner.facts() + stats.facts();
    std::printf("%s\n", facts.c_str());
    std::fflush(stdout);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    int exitStatus = 0;
    if (!readHostOptions(HostKind::Headless, argc, argv, options, exitStatus)) return exitStatus;
    std::vector<ScriptedTouch> touches;
    if (!readTouches(options, touches)) return 2;
    Replay replay;
    const bool replaying = !options.replayFile.empty();
    if (replaying && !readReplayForRun(kProgram, options, replay)) return 2;
    adoptLaunchOptions(options);
    // Nobody reads a record of the sounds here; keeping one would grow through a long run.
    eng::AudioPlayer::instance().setBackend(eng::createSilentAudioBackend());
    FrameTarget target = createFrameTarget(options);
    const int status = runGame(options, replaying ? &replay : nullptr, touches, target);
    target.device.reset();
    target.context.reset();
    return status;
}
