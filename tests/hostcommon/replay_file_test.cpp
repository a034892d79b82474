// The replay file: what the writer puts down is read back exactly, and anything else is refused
// with a message that names the fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "hosts/common/ReplayFile.h"

namespace {

// Checks the replay text from both sides: a session recorded by the writer is parsed and compared
// step by step, and a valid replay damaged in one place at a time must be refused with a fitting
// message. Parsing works on text in memory, so the file tests either load it here first or go
// through readReplayFile. The writer has to finish before its file is read.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ReplayHeader sampleHeader() {
    ReplayHeader h;
    h.gameVersion = replayGameVersion();
    // A negative seed shows that the sign survives the text form.
    h.seed = -42;
    h.difficulty = "hard";
    h.mission = 3;
    h.relativeControl = true;
    h.frameWidth = 1080;
    h.frameHeight = 2400;
    return h;
}

// A small valid replay to damage in the table below.
const char* kValid =
    "ZORVANTH-REPLAY 1\n"
    "game 0.9.0\nseed 7\ndifficulty easy\nmission 1\ncontrol absolute\nframe 640 960\n"
    "checkpoint level=0 position=0\nstart\n"
    "dt 0.0166666675\nf 2\nb 1 0 320 790\nf 58\n"
    "c 60 fighter=320,200 lives=3 bombs=3 score=0 weapon=0/0 enemies=0 bullets=0 shots=0 "
    "enemyhash=cbf29ce484222325 bullethash=cbf29ce484222325 random=0000000330e\n"
    "e 1 0 320 790\nend frames=60 outcome=quit score=0\n";

}  // namespace

TEST(ReplayFile, WhatIsWrittenIsReadBackExactly) {
    const std::string path = ::testing::TempDir() + "/round_trip.replay";
    ReplayWriter writer;
    ASSERT_TRUE(writer.open(path, sampleHeader()));
    // The gap between 0 and 3 shows that the ids themselves are kept, not just the place in the
    // list.
    const int ids[2] = {0, 3};
    // 0.1 and 1/3 have no exact binary value, so the text needs up to nine significant digits to
    // give the same float back.
    const float xs[2] = {0.1f, 1079.99f}, ys[2] = {1.0f / 3.0f, 2399.5f};
    writer.frame(1.0f / 60.0f);
    writer.touches(ReplayStepKind::TouchesBegin, 2, ids, xs, ys);
    // The touches split the equal frames into runs of 1 and 59. That makes 60 in all, the number
    // the digest below has to carry.
    for (int i = 0; i < 59; ++i) writer.frame(1.0f / 60.0f);  // one run of frames
    writer.digest(60, "fighter=1,2 lives=3");
    writer.frame(0.031f);  // a slow frame changes the frame time
    writer.background(true);
    writer.background(false);
    writer.resize(800, 600);
    writer.touches(ReplayStepKind::TouchesCancel, 2, ids, xs, ys);
    // 61 is 1 + 59 + 1 frames; the parser compares this count with the frames it has read.
    ASSERT_TRUE(writer.finish(ReplayEnding{61, "game_over", 123456}));

    Replay replay;
    std::string error;
    ASSERT_TRUE(parseReplay(readAll(path), replay, error)) << error;
    const ReplayHeader& h = replay.header;
    EXPECT_EQ(h.seed, -42);
    EXPECT_EQ(h.difficulty, "hard");
    EXPECT_EQ(h.mission, 3);
    EXPECT_TRUE(h.relativeControl);
    EXPECT_EQ(h.frameWidth, 1080);
    EXPECT_EQ(h.frameHeight, 2400);

    using K = ReplayStepKind;
    // The frame time is written only when it changes: the first frame and the slow one give
    // FrameTime and Frames, while the run of 59 gives Frames alone.
    const K expected[] = {K::FrameTime, K::Frames, K::TouchesBegin, K::Frames, K::Digest, K::FrameTime,
                          K::Frames,    K::Background, K::Foreground, K::Resize, K::TouchesCancel};
    // Stops the test here on a mismatch, since the loop and the checks below index both lists.
    ASSERT_EQ(replay.steps.size(), std::size(expected));
    for (size_t i = 0; i < replay.steps.size(); ++i) EXPECT_EQ(replay.steps[i].kind, expected[i]) << "step " << i;
    EXPECT_EQ(replay.steps[0].frameTime, 1.0f / 60.0f);
    EXPECT_EQ(replay.steps[3].count, 59);
    EXPECT_EQ(replay.steps[5].frameTime, 0.031f);
    const ReplayStep& touch = replay.steps[2];
    ASSERT_EQ(touch.touches, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(touch.ids[i], ids[i]);
        EXPECT_EQ(touch.xs[i], xs[i]);  // bit for bit: a replay must hand on the same floats
        EXPECT_EQ(touch.ys[i], ys[i]);
    }
    EXPECT_EQ(replay.steps[4].digest, "fighter=1,2 lives=3");
    // A resize step carries its width in count, the field that holds the run length for frames.
    EXPECT_EQ(replay.steps[9].count, 800);
    EXPECT_EQ(replay.ending.outcome, "game_over");
    EXPECT_EQ(replay.ending.score, 123456);
    EXPECT_EQ(replay.ending.frames, 61);
}

TEST(ReplayFile, DamagedOrForeignFilesAreRefusedWithTheReason) {
    Replay replay;
    std::string error;
    // The undamaged text has to pass first, or a row below could be refused for a fault that all
    // of them share.
    ASSERT_TRUE(parseReplay(kValid, replay, error)) << error;

    const std::string valid = kValid;
    // Changes the first match only. If the pattern is not in the text, find gives npos and replace
    // throws, so an outdated row fails instead of testing undamaged text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // The frame runs are 2 + 58 = 60, so a digest at 59 or an ending of 61 contradicts them. "b 2"
    // announces two fingers but brings the id, x and y of one. Cutting before "end frames" leaves
    // whole lines, while dropping five characters also takes the final line break, which gives a
    // different message.
    const Case cases[] = {
        {"empty", "", "empty file"},
        {"foreign", "PNG\x1a binary stuff\n", "line 1: not a replay file"},
        {"newer format", replaced("REPLAY 1", "REPLAY 2"), "replay format 2"},
        {"no end line", valid.substr(0, valid.find("end frames")), "truncated replay"},
        {"cut mid-line", valid.substr(0, valid.size() - 5), "the last line is cut off"},
        {"unknown difficulty", replaced("difficulty easy", "difficulty brutal"), "line 4: unknown difficulty"},
        {"mission of another campaign", replaced("mission 1", "mission 0"), "mission does not fit"},
        {"huge frame", replaced("frame 640 960", "frame 640 99999"), "bad frame size"},
        {"touch count lies", replaced("b 1 0 320 790", "b 2 0 320 790"), "bad touch count"},
        {"touch not a number", replaced("b 1 0 320 790", "b 1 0 nan 790"), "bad touch"},
        {"frames before a frame time", replaced("dt 0.0166666675\n", ""), "frames before any frame time"},
        {"zero frame time", replaced("dt 0.0166666675", "dt 0"), "bad frame time"},
        {"digest at the wrong frame", replaced("c 60 ", "c 59 "), "digest out of place"},
        {"ending disagrees", replaced("end frames=60", "end frames=61"), "ending does not match"},
        {"unknown outcome", replaced("outcome=quit", "outcome=won"), "bad outcome"},
        {"unknown step", replaced("e 1 0 320 790", "jump 3"), "unknown step"},
        {"text after the end", valid + "f 1\n", "text after the end"},
    };
    for (const Case& c : cases) {
        // Cleared so that a message left from the row before cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(parseReplay(c.text, replay, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ReplayFile, FilesThatAreNotReplaysAreRefusedByTheReader) {
    Replay replay;
    std::string error;
    EXPECT_FALSE(readReplayFile(::testing::TempDir() + "/no-such.replay", replay, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    const std::string binary = ::testing::TempDir() + "/binary.replay";
    {
        // The block closes the stream, which puts the bytes on disk before the reader opens the
        // file.
        std::ofstream out(binary, std::ios::binary);
        // The first line is a valid one, so the refusal must come from the zero bytes. They are
        // built with a count because a plain literal would end at the first zero.
        out << "ZORVANTH-REPLAY 1\n" << std::string(3, '\0') << "\n";
    }
    EXPECT_FALSE(readReplayFile(binary, replay, error));
    EXPECT_NE(error.find("binary data"), std::string::npos) << error;
}
