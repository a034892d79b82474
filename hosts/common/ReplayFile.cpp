/*
 * Turns replay text into a Replay and, through ReplayWriter, writes the same text while a battle
 * is played. readReplayFile loads the bytes and passes them to parseReplay, which splits each line
 * into words and moves from the magic line through the header and the steps to the end line. The
 * frame total ties the parts together: f lines raise it, and digest lines and the ending must
 * agree with it. The writer gathers equal frames in pendingFrames_ and writes them out before
 * another kind of line, so the text keeps the order of events.
 */
#include "hosts/common/ReplayFile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#ifndef ZV_GAME_VERSION
// Used when the build defines no version. It goes into the game line, and adoptReplayHeader only
// warns when it differs.
#define ZV_GAME_VERSION "dev"
#endif

namespace {

constexpr const char* kMagic = "ZORVANTH-REPLAY";
// Far more than hours of play; a bigger file is not a replay of ours.
constexpr std::streamoff kMaxReplayBytes = 256L * 1024 * 1024;
constexpr long kMaxFramesPerStep = 100000000L;

// The whole word must be a decimal number within min and max, both included; "12x" fails because
// strtol stops at the x. On failure out keeps its old value.
bool toLong(const std::string& word, long min, long max, long& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow only through errno and never clears it, so an older error would
    // otherwise fail a good number.
    errno = 0;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (errno || *end || v < min || v > max) return false;
    out = v;
    return true;
}

bool toInt(const std::string& word, int min, int max, int& out) {
    long v = 0;
    if (!toLong(word, min, max, v)) return false;
    out = static_cast<int>(v);
    return true;
}

// Finite floats only: the frame time and touch points of a real screen.
bool toFloat(const std::string& word, float& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(word.c_str(), &end);
    if (errno || *end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// "key=value" words of a header line.
bool keyedInt(const std::string& word, const char* key, int min, int max, int& out) {
    // For "level=3" and the key "level", n is 5, word[5] is the equals sign and "3" goes to toInt.
    // A bare "level=" fails there as an empty word.
    const size_t n = std::strlen(key);
    if (word.compare(0, n, key) != 0 || word.size() <= n || word[n] != '=') return false;
    return toInt(word.substr(n + 1), min, max, out);
}

// Splitting at white space also drops the '\r' of a file saved with CRLF line ends. A blank line
// gives an empty list.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// Needs at least one word in w, which parseReplay ensures by skipping blank lines. A known key
// with the wrong number of words falls through to "unknown header line". Lines may come in any
// order, and a repeated key overwrites the earlier value.
bool parseHeaderLine(const std::vector<std::string>& w, ReplayHeader& h, std::string& why) {
    const std::string& key = w[0];
    if (key == "game" && w.size() == 2) {
        h.gameVersion = w[1];
    } else if (key == "seed" && w.size() == 2) {
        if (!toLong(w[1], -2147483647L - 1, 2147483647L, h.seed)) return why = "bad seed", false;
    } else if (key == "difficulty" && w.size() == 2) {
        if (w[1] != "easy" && w[1] != "normal" && w[1] != "hard" && w[1] != "infinity")
            return why = "unknown difficulty", false;
        h.difficulty = w[1];
    } else if (key == "mission" && w.size() == 2) {
        if (!toInt(w[1], 0, 6, h.mission)) return why = "mission must be 0 to 6", false;
    } else if (key == "control" && w.size() == 2) {
        if (w[1] != "absolute" && w[1] != "relative") return why = "control must be absolute or relative", false;
        h.relativeControl = w[1] == "relative";
    } else if (key == "frame" && w.size() == 3) {
        if (!toInt(w[1], 16, 8192, h.frameWidth) || !toInt(w[2], 16, 8192, h.frameHeight))
            return why = "bad frame size", false;
    } else if (key == "checkpoint" && w.size() == 3) {
        if (!keyedInt(w[1], "level", 0, 1000, h.checkPointLevel) ||
            !keyedInt(w[2], "position", 0, 100000000, h.checkPointPosition))
            return why = "bad check point", false;
    } else {
        return why = "unknown header line", false;
    }
    return true;
}

bool parseTouches(const std::vector<std::string>& w, ReplayStep& step, std::string& why) {
    int count = 0;
    // Each touch takes three words after the key and the count: "b 2 0 10 20 1 30 40" has 2 + 3 *
    // 2 = 8. The upper limit on count keeps the loop below inside the step's fixed arrays.
    if (w.size() < 2 || !toInt(w[1], 1, kReplayMaxTouches, count) || w.size() != 2 + 3 * static_cast<size_t>(count))
        return why = "bad touch count", false;
    step.touches = count;
    for (int i = 0; i < count; ++i) {
        if (!toInt(w[2 + 3 * i], 0, 1000, step.ids[i]) || !toFloat(w[3 + 3 * i], step.xs[i]) ||
            !toFloat(w[4 + 3 * i], step.ys[i]))
            return why = "bad touch", false;
    }
    return true;
}

// Fills one step from its words. The untouched line is passed as well because a digest's text may
// contain spaces. framesSoFar grows with each f line, and c lines are checked against it.
bool parseStepLine(const std::vector<std::string>& w, const std::string& line, long& framesSoFar, ReplayStep& step,
                   std::string& why) {
    const std::string& key = w[0];
    if (key == "f" && w.size() == 2) {
        step.kind = ReplayStepKind::Frames;
        if (!toLong(w[1], 1, kMaxFramesPerStep, step.count)) return why = "bad frame count", false;
        framesSoFar += step.count;
    } else if (key == "dt" && w.size() == 2) {
        step.kind = ReplayStepKind::FrameTime;
        if (!toFloat(w[1], step.frameTime) || !(step.frameTime > 0) || step.frameTime > 1)
            return why = "bad frame time", false;
    } else if (key == "b" || key == "m" || key == "e" || key == "x") {
        step.kind = key == "b"   ? ReplayStepKind::TouchesBegin
                    : key == "m" ? ReplayStepKind::TouchesMove
                    : key == "e" ? ReplayStepKind::TouchesEnd
                                 : ReplayStepKind::TouchesCancel;
        return parseTouches(w, step, why);
    } else if (key == "size" && w.size() == 3) {
        step.kind = ReplayStepKind::Resize;
        int width = 0;
        if (!toInt(w[1], 16, 8192, width) || !toInt(w[2], 16, 8192, step.height)) return why = "bad size", false;
        // A resize has no width field of its own: count carries the width, and ReplayPlayer reads
        // it back from there.
        step.count = width;
    } else if (key == "bg" && w.size() == 1) {
        step.kind = ReplayStepKind::Background;
    } else if (key == "fg" && w.size() == 1) {
        step.kind = ReplayStepKind::Foreground;
    } else if (key == "c" && w.size() > 2) {
        step.kind = ReplayStepKind::Digest;
        // A digest belongs right after the frame it names: after "f 60" and "f 60" only "c 120
        // ..." passes. Before the first frame the range is 1 to 0, so no digest is accepted.
        if (!toLong(w[1], 1, framesSoFar, step.count) || step.count != framesSoFar)
            return why = "digest out of place", false;
        const size_t at = line.find(w[2]);
        step.digest = line.substr(at);
        // The text comes from the raw line, so a '\r' or trailing blanks are still on it and would
        // become part of the digest.
        while (!step.digest.empty() && (step.digest.back() == '\r' || step.digest.back() == ' '))
            step.digest.pop_back();
    } else {
        return why = "unknown step", false;
    }
    return true;
}

// Expects exactly "end frames=N outcome=WORD score=N". N frames must equal the sum of the f lines,
// which shows up steps lost or added when a file is edited by hand.
bool parseEnding(const std::vector<std::string>& w, long framesSoFar, ReplayEnding& e, std::string& why) {
    if (w.size() != 4) return why = "bad ending", false;
    int frames = 0;
    if (w[1].compare(0, 7, "frames=") != 0 || !toLong(w[1].substr(7), 0, 2000000000L, e.frames) ||
        e.frames != framesSoFar)
        return why = "ending does not match the frames played", false;
    (void)frames;
    if (w[2].compare(0, 8, "outcome=") != 0) return why = "bad outcome", false;
    e.outcome = w[2].substr(8);
    if (e.outcome != "cleared" && e.outcome != "game_over" && e.outcome != "quit") return why = "bad outcome", false;
    if (!keyedInt(w[3], "score", -2147483647 - 1, 2147483647, e.score)) return why = "bad score", false;
    return true;
}

}  // namespace

const char* replayGameVersion() { return ZV_GAME_VERSION; }

// Writes to out only after the whole text has passed; on failure out is unchanged and error holds
// the reason.
bool parseReplay(const std::string& text, Replay& out, std::string& error) {
    Replay replay;
    // A number cut short can still be a valid number, so a missing final newline counts as
    // truncation. Empty text fails the compare first, which keeps back() from being called on it.
    if (text.compare(0, std::strlen(kMagic), kMagic) == 0 && text.back() != '\n')
        return error = "truncated replay (the last line is cut off)", false;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // The stage only moves forward, and each one accepts its own kind of line.
    enum { Magic, Header, Steps, Done } stage = Magic;
    long frames = 0;
    bool sawFrameTime = false;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        // Blank and comment lines are counted before they are skipped, so the number in a message
        // matches what an editor shows.
        ++number;
        const std::vector<std::string> w = splitWords(line);
        if (w.empty() || w[0][0] == '#') continue;
        std::string why;
        switch (stage) {
        case Magic:
            if (w[0] != kMagic) return fail("not a replay file");
            if (w.size() != 2 || !toInt(w[1], 0, 1000000, replay.header.formatVersion))
                return fail("bad format version");
            if (replay.header.formatVersion != kReplayFormatVersion)
                return fail("replay format " + w[1] + ", this game reads format " +
                            std::to_string(kReplayFormatVersion));
            stage = Header;
            break;
        case Header:
            if (w[0] == "start" && w.size() == 1) {
                const ReplayHeader& h = replay.header;
                // A frame line accepts nothing below 16, so a width of 0 means that the line was
                // absent.
                if (h.difficulty.empty() || h.frameWidth == 0)
                    return fail("header lacks the difficulty or the frame size");
                // Mission 0 and "infinity" go together: either one without the other is refused.
                if ((h.difficulty == "infinity") != (h.mission == 0))
                    return fail("mission does not fit the difficulty");
                stage = Steps;
            } else if (!parseHeaderLine(w, replay.header, why)) {
                return fail(why);
            }
            break;
        case Steps: {
            if (w[0] == "end") {
                if (!parseEnding(w, frames, replay.ending, why)) return fail(why);
                stage = Done;
                break;
            }
            ReplayStep step;
            if (!parseStepLine(w, line, frames, step, why)) return fail(why);
            if (step.kind == ReplayStepKind::FrameTime) sawFrameTime = true;
            // Without this, playback would run the first frames at the player's default frame time
            // instead of a recorded one.
            if (step.kind == ReplayStepKind::Frames && !sawFrameTime) return fail("frames before any frame time");
            replay.steps.push_back(step);
            break;
        }
        case Done: return fail("text after the end");
        }
    }
    if (stage == Magic) return error = "empty file: not a replay", false;
    if (stage != Done) return error = "truncated replay (no end line after line " + std::to_string(number) + ")", false;
    out = std::move(replay);
    return true;
}

// The file is opened in binary so that the size from tellg is also the number of bytes read. An
// empty file passes through here and is refused by parseReplay.
bool readReplayFile(const std::string& path, Replay& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = "cannot read " + path, false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxReplayBytes) return error = path + ": not a replay (too large)", false;
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in.read(&text[0], size)) return error = "cannot read " + path, false;
    // strtol and strtof stop at a zero byte as if the word ended there, so text holding one must
    // not reach the parser.
    if (text.find('\0') != std::string::npos) return error = path + ": not a replay (binary data)", false;
    if (!parseReplay(text, out, error)) return error = path + ": " + error, false;
    return true;
}

// Closes a recording that never reached finish. Such a file has no end line, and parseReplay
// reports it as truncated.
ReplayWriter::~ReplayWriter() {
    if (file_) std::fclose(file_);
}

// Replaces an existing file at path. The game line takes this build's version, not h.gameVersion.
// Write errors are not reported here; stdio keeps them in the stream's error flag until finish
// looks at it.
bool ReplayWriter::open(const std::string& path, const ReplayHeader& h) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    std::fprintf(file_, "%s %d\n", kMagic, kReplayFormatVersion);
    std::fprintf(file_, "game %s\nseed %ld\ndifficulty %s\nmission %d\ncontrol %s\nframe %d %d\n", replayGameVersion(),
                 h.seed, h.difficulty.c_str(), h.mission, h.relativeControl ? "relative" : "absolute", h.frameWidth,
                 h.frameHeight);
    std::fprintf(file_, "checkpoint level=%d position=%d\nstart\n", h.checkPointLevel, h.checkPointPosition);
    return true;
}

// Must come before any other line is written. Otherwise a touch made after 30 frames would land
// ahead of "f 30" and be replayed 30 frames early.
void ReplayWriter::flushFrames() {
    if (!file_ || pendingFrames_ == 0) return;
    std::fprintf(file_, "f %ld\n", pendingFrames_);
    pendingFrames_ = 0;
}

void ReplayWriter::frame(float dt) {
    if (!file_) return;
    // A new writer starts with -1, so the first real frame time gets its dt line before any f
    // line. Sixty frames at 1/60 s then become "dt 0.0166666675" and "f 60".
    if (dt != lastFrameTime_) {
        flushFrames();
        // Nine digits give the float back exactly.
        std::fprintf(file_, "dt %.9g\n", dt);
        lastFrameTime_ = dt;
    }
    ++pendingFrames_;
}

void ReplayWriter::touches(ReplayStepKind kind, int count, const int* ids, const float* xs, const float* ys) {
    if (!file_ || count <= 0) return;
    flushFrames();
    const char* key = kind == ReplayStepKind::TouchesBegin  ? "b"
                      : kind == ReplayStepKind::TouchesMove ? "m"
                      : kind == ReplayStepKind::TouchesEnd  ? "e"
                                                            : "x";
    // parseTouches refuses a line with more touches than this.
    if (count > kReplayMaxTouches) count = kReplayMaxTouches;
    std::fprintf(file_, "%s %d", key, count);
    for (int i = 0; i < count; ++i) std::fprintf(file_, " %d %.9g %.9g", ids[i], xs[i], ys[i]);
    std::fputc('\n', file_);
}

void ReplayWriter::resize(int width, int height) {
    if (!file_) return;
    flushFrames();
    std::fprintf(file_, "size %d %d\n", width, height);
}

void ReplayWriter::background(bool entering) {
    if (!file_) return;
    flushFrames();
    std::fputs(entering ? "bg\n" : "fg\n", file_);
}

void ReplayWriter::digest(long frame, const char* text) {
    if (!file_) return;
    flushFrames();
    std::fprintf(file_, "c %ld %s\n", frame, text);
}

// Works once per open file: afterwards file_ is null, and later calls to the writer do nothing.
bool ReplayWriter::finish(const ReplayEnding& e) {
    if (!file_) return false;
    flushFrames();
    std::fprintf(file_, "end frames=%ld outcome=%s score=%d\n", e.frames, e.outcome.c_str(), e.score);
    // The error flag must be read while the stream is open. fclose still writes out the buffer, so
    // a full disk may show only in its result.
    const bool ok = !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok && closed && !failed_;
}
