/*
 * Passes what the runner reports to a ReplayWriter and adds the state digests. frames_ counts the
 * frames written, and both the digest lines and the ending carry it, as the parser checks it
 * against the f lines.
 */
#include "hosts/common/ReplayRecorder.h"

#include "app/DataModel.h"
#include "hosts/common/HostOptions.h"
#include "replay/StateChecksum.h"

bool ReplayRecorder::start(const std::string& path, const ReplayHeader& header, std::string& error) {
    frames_ = 0;
    if (!writer_.open(path, header)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Call it after the engine has run the frame, because the digest is taken from the state at that
// moment. The frame is written first: at frame 60 the file gets "f 60" and then "c 60 ...".
void ReplayRecorder::frameRan(float dt) {
    if (!writer_.isOpen()) return;
    writer_.frame(dt);
    if (++frames_ % kReplayDigestInterval != 0) return;
    char text[StateDigest::kDescribedSize];
    takeStateDigest().describe(text, sizeof text);
    writer_.digest(frames_, text);
}

void ReplayRecorder::touched(TouchPhase phase, int count, const int* ids, const float* xs, const float* ys) {
    // Indexed by TouchPhase, so the order must follow that enum: End is 2 and picks TouchesEnd.
    static constexpr ReplayStepKind kinds[] = {ReplayStepKind::TouchesBegin, ReplayStepKind::TouchesMove,
                                               ReplayStepKind::TouchesEnd, ReplayStepKind::TouchesCancel};
    writer_.touches(kinds[static_cast<int>(phase)], count, ids, xs, ys);
}

void ReplayRecorder::resized(int width, int height) { writer_.resize(width, height); }

void ReplayRecorder::switchedBackground(bool entering) { writer_.background(entering); }

// outcome must be "cleared", "game_over" or "quit", or parseReplay will refuse the file.
bool ReplayRecorder::finish(const std::string& outcome, int score) {
    if (!writer_.isOpen()) return false;
    return writer_.finish(ReplayEnding{frames_, outcome, score});
}

ReplayHeader replayHeaderForBattle(const HostOptions& options, int frameWidth, int frameHeight) {
    const DataModel* model = DataModel::sharedDataModel();
    ReplayHeader h;
    h.gameVersion = replayGameVersion();
    h.seed = options.seed;
    h.difficulty = model->getGameDifficulty();
    h.mission = model->gameMission;
    h.relativeControl = model->relativeControl;
    h.frameWidth = frameWidth;
    h.frameHeight = frameHeight;
    h.checkPointLevel = model->checkPointPathLevel;
    h.checkPointPosition = model->checkPointPosition;
    return h;
}
