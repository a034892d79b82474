// Trials of the settings store against what a player's machine does to it: the saving program
// killed at random moments (a loop of saves, and the real game playing a mission), the file cut
// short at every length, and garbled at random. One line per kind of trial: trials, failures and
// what was found. Exit 1 if any trial failed.
//   zorvanth-store-trials [--kills N] [--game-kills N] [--mutations N] [--seed S] [--game PATH]
// (defaults: 300, 240, 300, 5, zorvanth-headless next to this program).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"

namespace {

std::mt19937 rng;

int randomBetween(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

std::vector<std::string> names(const std::string& dir) {
    std::vector<std::string> out;
    std::string command = "ls -A '" + dir + "'";
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, p)) {
            std::string name(line);
            if (!name.empty() && name.back() == '\n') name.pop_back();
            out.push_back(name);
        }
        ::pclose(p);
    }
    return out;
}

int countContaining(const std::string& dir, const char* part) {
    int n = 0;
    for (const std::string& name : names(dir))
        if (name.find(part) != std::string::npos) ++n;
    return n;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Messages of the store run in this process (one per kept-aside copy) are not the trial's output.
class QuietStderr {
public:
    QuietStderr() : saved_(::dup(2)) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 2);
        ::close(devNull);
    }
    ~QuietStderr() {
        ::dup2(saved_, 2);
        ::close(saved_);
    }

private:
    int saved_;
};

// A player's store: every value the game keeps, at a check point late in a campaign.
void writePlayersStore(const std::string& dir) {
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    store.setDirectory(dir);
    store.setFloatForKey("musicVolume", 0.8f);
    store.setFloatForKey("soundVolume", 0.45f);
    store.setBoolForKey("relativeControl", true);
    store.setIntegerForKey("gameMission", 4);
    store.setIntegerForKey("checkPointPathLevel", 2);
    store.setIntegerForKey("checkPointPosition", 6000);
    store.setIntegerForKey("checkPointFighterWeaponType", 2);
    store.setIntegerForKey("checkPointFighterWeaponUpgrade", 3);
    store.setIntegerForKey("checkPointFighterLife", 2);
    store.setIntegerForKey("checkPointFighterBomb", 4);
    store.setIntegerForKey("checkPointTotalScore", 318450);
    store.setStringForKey("gameDifficulty", "normal");
    store.setIntegerForKey("easyContinue", 6);
    store.setIntegerForKey("normalContinue", 4);
    for (int rank = 1; rank <= 5; ++rank)
        store.setIntegerForKey("normalHighScores" + std::to_string(rank), 400000 - rank * 51000);
    store.flush();
}

void emptyFolder(const std::string& dir) {
    const std::string folder = dir + "/";
    for (const std::string& name : names(dir)) ::unlink((folder + name).c_str());
}

// True when settings.txt in dir reads as a whole store (checked in a copy, so the folder itself
// is left as the game will find it). A missing file counts as whole: nothing was saved yet.
bool readsWhole(const std::string& dir, const std::string& checkDir) {
    const std::string path = dir + "/" + eng::KeyValueStore::fileName();
    if (::access(path.c_str(), F_OK) != 0) return true;
    emptyFolder(checkDir);
    writeAll(checkDir + "/" + eng::KeyValueStore::fileName(), readAll(path));
    QuietStderr quiet;
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    store.setDirectory(checkDir);
    // The player's progress from before the trials is still there.
    return countContaining(checkDir, ".bad") == 0 && store.getIntegerForKey("checkPointTotalScore", 0) == 318450;
}

// The saving loop of a child: rounds of 64 values and a round number, each saved at once; the
// number of every save that returned is sent to the parent.
[[noreturn]] void saveForever(int confirmFd) {
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    for (int round = store.getIntegerForKey("round", 0) + 1;; ++round) {
        for (int k = 0; k < 64; ++k)
            store.setStringForKey("key" + std::to_string(k),
                                  std::string(40, static_cast<char>('a' + (round + k) % 26)));
        store.setIntegerForKey("round", round);
        if (store.flush() && ::write(confirmFd, &round, sizeof round) != sizeof round) ::_exit(3);
    }
}

// Kills a saving loop at a random moment, N times; a save that returned is never lost, the file
// always reads whole, and the next start leaves no temporary behind.
int killTrials(int trials, const std::string& dir) {
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    int failures = 0, temporariesFound = 0, lastConfirmed = 0;
    for (int t = 0; t < trials; ++t) {
        store.setDirectory(dir);
        int fds[2];
        if (::pipe(fds) != 0) return trials;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            saveForever(fds[1]);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(randomBetween(2000, 40000)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        int round;
        while (::read(fds[0], &round, sizeof round) == sizeof round) lastConfirmed = round;
        ::close(fds[0]);
        temporariesFound += countContaining(dir, ".tmp-");
        store.setDirectory(dir);
        const bool lost = store.getIntegerForKey("round", 0) < lastConfirmed;
        const bool bad = countContaining(dir, ".bad") > 0 || countContaining(dir, ".tmp-") > 0;
        if (lost || bad) {
            ++failures;
            std::fprintf(stderr, "kill trial %d: %s\n", t, lost ? "a returned save was lost" : "bad file or temporary");
        }
    }
    std::printf(
        "store kills: %d trials, %d failures, %d temporaries left by a kill (all removed at the next "
        "start), last round %d\n",
        trials, failures, temporariesFound, lastConfirmed);
    return failures;
}

// Runs the game with its settings in dir; returns its exit status (or -1 when killed or hung).
int runGame(const std::string& game, const std::string& dir, const std::vector<std::string>& args, int killAfterMs) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("ZORVANTH_DATA_DIR", dir.c_str(), 1);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        std::vector<char*> argv{const_cast<char*>(game.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(game.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    for (int waited = 0; waited < killAfterMs; waited += 5) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::usleep(5000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

const std::vector<std::string> kMission{"--null-renderer", "--difficulty", "easy",     "--mission", "1",
                                        "--autopilot",     "--until-end",  "--frames", "400000"};
const std::vector<std::string> kStart{"--null-renderer", "--frames", "60"};

// Kills the real game at random moments while it plays (and saves at its check points).
int gameKillTrials(int trials, const std::string& game, const std::string& dir, const std::string& checkDir) {
    int failures = 0, temporariesFound = 0, mostTemporaries = 0, saved = 0, killed = 0;
    writePlayersStore(dir);
    for (int t = 0; t < trials; ++t) {
        // Mission 1 not yet open, so the battle saves the whole store as it opens it.
        eng::KeyValueStore& store = eng::KeyValueStore::instance();
        store.setDirectory(dir);
        store.setIntegerForKey("easyContinue", 0);
        store.flush();
        const std::string before = readAll(dir + "/settings.txt");
        killed += runGame(game, dir, kMission, randomBetween(20, 600)) == -1;
        const int temporaries = countContaining(dir, ".tmp-");
        temporariesFound += temporaries;
        mostTemporaries = std::max(mostTemporaries, temporaries);
        // The battle's end saves: a file newer than the last trial's.
        saved += readAll(dir + "/settings.txt") != before;
        // The game's own start removes the earlier ones: more than one at a time is a leak.
        if (!readsWhole(dir, checkDir) || countContaining(dir, ".bad") > 0 || temporaries > 1) {
            ++failures;
            std::fprintf(stderr, "game kill trial %d: the settings did not survive\n", t);
        }
    }
    // A temporary as a kill leaves it: the game's own start removes it.
    writeAll(dir + "/settings.txt.tmp-Zk3q9a", "zorvanth-settings 1\neasyC");
    const bool started = runGame(game, dir, kStart, 60000) == 0;
    const int left = countContaining(dir, ".tmp-");
    if (!started || left > 0) ++failures;
    std::printf(
        "game kills: %d trials (%d killed before the battle's end), %d failures, %d temporaries left by "
        "a kill (at most %d at once), the file rewritten in %d, %d temporaries after a last start\n",
        trials, killed, failures, temporariesFound, mostTemporaries, saved, left);
    return failures;
}

// A valid store cut at every length: each cut copy is kept aside, none is read as a store.
int cutTrials(const std::string& whole, const std::string& dir) {
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    QuietStderr quiet;
    int failures = 0;
    for (size_t length = 0; length < whole.size(); ++length) {
        emptyFolder(dir);
        writeAll(dir + "/settings.txt", whole.substr(0, length));
        store.setDirectory(dir);
        if (countContaining(dir, ".bad") != 1 || store.hasKey("gameMission")) ++failures;
    }
    std::printf("cuts: %zu trials (every length of a %zu-byte store), %d failures\n", whole.size(), whole.size(),
                failures);
    return failures;
}

std::string mutate(std::string text) {
    const int edits = randomBetween(1, 4);
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const size_t at = static_cast<size_t>(randomBetween(0, static_cast<int>(text.size()) - 1));
        switch (randomBetween(0, 4)) {
        case 0: text[at] = static_cast<char>(randomBetween(0, 255)); break;
        case 1: text.insert(at, 1, static_cast<char>(randomBetween(0, 255))); break;
        case 2: text.erase(at, 1); break;
        case 3: text[at] = static_cast<char>('0' + randomBetween(0, 9)); break;  // a plausible digit
        default: {
            const size_t lineEnd = text.find('\n', at);
            if (lineEnd != std::string::npos) text.insert(at, text.substr(at, lineEnd + 1 - at));
        }
        }
    }
    return text;
}

// A valid game store garbled at random, then the game started on it: it always starts and
// exits 0; the file is either read (its values then brought into range) or kept aside.
int mutationTrials(int trials, const std::string& whole, const std::string& game, const std::string& dir) {
    int failures = 0, keptAside = 0, read = 0;
    for (int t = 0; t < trials; ++t) {
        emptyFolder(dir);
        writeAll(dir + "/settings.txt", mutate(whole));
        const int status = runGame(game, dir, kStart, 60000);
        const bool aside = countContaining(dir, ".bad") > 0;
        keptAside += aside;
        read += !aside;
        if (status != 0) {
            ++failures;
            std::fprintf(stderr, "mutation trial %d: the game exited %d\n", t, status);
        }
    }
    std::printf("mutations: %d trials, %d failures, %d kept aside, %d read (values brought into range)\n", trials,
                failures, keptAside, read);
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    int kills = 300, gameKills = 240, mutations = 300;
    unsigned seed = 5;
    std::string self = argv[0];
    std::string game = self.substr(0, self.find_last_of('/') + 1) + "zorvanth-headless";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--kills")) kills = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--game-kills")) gameKills = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--mutations")) mutations = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) seed = static_cast<unsigned>(std::atol(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--game")) game = argv[i + 1];
    }
    rng.seed(seed);
    char root[] = "/tmp/zv-trials-XXXXXX";
    if (!::mkdtemp(root)) return 1;
    const std::string base = root;
    for (const char* sub : {"/loop", "/game", "/check", "/cut"}) ::mkdir((base + sub).c_str(), 0700);

    int failures = killTrials(kills, base + "/loop");
    failures += gameKillTrials(gameKills, game, base + "/game", base + "/check");
    // The game's own file, as it saved it, for the cuts and the garbling.
    const std::string whole = readAll(base + "/game/settings.txt");
    if (whole.empty()) {
        std::fputs("zorvanth-store-trials: the game saved nothing to cut or garble\n", stderr);
        ++failures;
    } else {
        failures += cutTrials(whole, base + "/cut");
        failures += mutationTrials(mutations, whole, game, base + "/cut");
    }
    const std::string cleanup = "rm -rf '" + base + "'";
    if (std::system(cleanup.c_str()) != 0) std::fputs("zorvanth-store-trials: scratch folder left behind\n", stderr);
    return failures ? 1 : 0;
}
