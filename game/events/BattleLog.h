#pragma once
// The battle's event log: one line per thing that happened ("FRAME SECONDS KIND details"), for
// the balance report and for comparing runs. Costs one test of a flag while no file is open.
// Also keeps how the current battle ended (frame and final score) for the run's summary.
#include <cstdio>
#include <string>
#include <typeinfo>

class BattleLog {
public:
    static BattleLog& instance();

    // Starts writing to `path` (truncated). False when it cannot be opened.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // A new battle begins: its frame count and clock start again at 0.
    void beginBattle();
    // One battle frame of dt seconds has started (the scene's tick, so a paused battle stops the clock).
    void advance(float dt);
    long frame() const { return frame_; }
    double seconds() const { return seconds_; }

    // One line: `kind` then the printf-formatted details. Nothing happens without a file.
    void note(const char* kind, const char* format = "", ...) __attribute__((format(printf, 3, 4)));

    // The score the run ends with, kept before the display drops it to 0 on the last life.
    void keepFinalScore(int score) { finalScore_ = score; }
    // The battle ended (game over or cleared) with this score, at the current frame.
    void battleEnded(const char* outcome, int finalScore);
    bool hasEnded() const { return endFrame_ >= 0; }
    long endFrame() const { return endFrame_; }
    int finalScore() const { return finalScore_; }

    // "boss", "midboss" or "" for an enemy kind ("ET_FIGHTER_BOSS", "ET_MID_BOSS2", ...).
    static const char* roleOfKind(const char* kind);
    // True for the part whose fall ends a boss or mid-boss fight (not a segment, turret or pod).
    static bool isMainPart(const char* kind);

    // Kind of a game object from its class, "ET_JET_01" or "EnemyProjectile2": no allocation.
    template <typename T>
    static const char* kindOf(const T& object) {
        return stripLength(typeid(object).name());
    }

private:
    static const char* stripLength(const char* mangled);
    FILE* file_ = nullptr;
    long frame_ = 0;
    double seconds_ = 0;
    long endFrame_ = -1;
    int finalScore_ = 0;
};
