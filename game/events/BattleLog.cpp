/*
 * Keeps one shared battle clock and writes lines stamped with it while a file is open. advance
 * moves the clock, battleEnded records the first ending, and beginBattle clears both for the next
 * battle. The static helpers sort enemy kinds by pieces of their class names.
 */
#include "events/BattleLog.h"

#include <cctype>
#include <cstdarg>
#include <cstring>

BattleLog& BattleLog::instance() {
    static BattleLog log;
    return log;
}

bool BattleLog::open(const std::string& path) {
    // Closes a file left from an earlier call, whose handle would otherwise be lost.
    close();
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void BattleLog::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void BattleLog::beginBattle() {
    frame_ = 0;
    seconds_ = 0;
    endFrame_ = -1;
    finalScore_ = 0;
}

void BattleLog::advance(float dt) {
    ++frame_;
    seconds_ += dt;
}

void BattleLog::note(const char* kind, const char* format, ...) {
    if (!file_) return;
    std::fprintf(file_, "%ld %.3f %s", frame_, seconds_, kind);
    if (format && *format) {
        std::fputc(' ', file_);
        va_list args;
        va_start(args, format);
        std::vfprintf(file_, format, args);
        va_end(args);
    }
    std::fputc('\n', file_);
}

void BattleLog::battleEnded(const char* outcome, int finalScore) {
    // A negative endFrame_ means the battle is still running, so a second ending can't replace the
    // first outcome or its score.
    if (endFrame_ >= 0) return;
    endFrame_ = frame_;
    finalScore_ = finalScore;
    note(outcome, "score=%d", finalScore);
    if (file_) std::fflush(file_);
}

// The mid-boss test has to come first, because "ET_MID_BOSS2" also contains "BOSS".
const char* BattleLog::roleOfKind(const char* kind) {
    // The snow mid-boss carries "BOSS" in its name but flies as a mid-boss.
    if (std::strstr(kind, "MID_BOSS") || std::strstr(kind, "BATTLESHIP") || std::strcmp(kind, "ET_SNOW_BOSS_03") == 0)
        return "midboss";
    if (std::strstr(kind, "BOSS")) return "boss";
    return "";
}

bool BattleLog::isMainPart(const char* kind) {
    for (const char* part : {"_BODY", "_TAIL", "_TURRET", "_SIDE"})
        if (std::strstr(kind, part)) return false;
    return true;
}

// "9ET_JET_01" becomes "ET_JET_01". The result points into the same string, so nothing is copied.
const char* BattleLog::stripLength(const char* mangled) {
    // A plain class name is mangled as its length then the name.
    while (std::isdigit(static_cast<unsigned char>(*mangled))) ++mangled;
    return mangled;
}
