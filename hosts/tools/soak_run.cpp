// Plays the endless mode for a long simulated time on the null renderer and prints, every few
// simulated minutes, the process's resident memory, the live objects and the mission speeds:
//   zorvanth-soak [--minutes N] [--every M] [--seed S]
// (defaults: 120 minutes, a line every 10). A finger sweeps the craft across the lower screen
// so it fires, kills and collects; a lost life is given back at once so the run never ends in
// a game over. The settings live in a scratch folder. Exit 1 if the battle stops running.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/DataModel.h"
#include "battle/GameScene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "hosts/common/GameStart.h"
#include "hosts/common/HostOptions.h"
#include "hosts/common/HostRunner.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;
constexpr float kStep = 1.0f / 60;

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

size_t countNodes(const eng::Node* node) {
    if (!node) return 0;
    size_t n = 1;
    for (const eng::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

// The finger's point at time t: a slow sweep over the lower third, in frame pixels (top left).
void fingerAt(double t, float& x, float& y) {
    const double phase = t * 0.35;
    const double across = 0.5 + 0.4 * std::sin(phase);
    const double down = 0.75 + 0.08 * std::sin(phase * 2.3);
    x = static_cast<float>(across * kWidth);
    y = static_cast<float>(down * kHeight);
}

void report(double seconds, long frames, long deaths, double cpuSeconds) {
    DataModel* model = DataModel::sharedDataModel();
    GameScene* layer = model->getGameLayer();
    std::printf(
        "t=%6.1fmin frames=%ld rss_kb=%ld nodes=%zu enemies=%zu enemy_bullets=%zu shots=%zu "
        "jet_speed=%d bullet_speed=%d floor_speed=%d score=%d deaths=%ld cpu=%.1fs\n",
        seconds / 60, frames, residentKilobytes(), countNodes(eng::SceneManager::instance().getRunningScene()),
        model->getEnemyArray().size(), model->getEnemyProjectileArray().size(), model->getProjectileArray().size(),
        layer ? layer->enemyJetSpeed() : 0, layer ? layer->enemyBulletSpeed() : 0, layer ? layer->tileMapSpeed() : 0,
        model->getTotalScore(), deaths, cpuSeconds);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 120, every = 10;
    long seed = 11;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--minutes")) minutes = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--every")) every = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) seed = std::atol(argv[i + 1]);
    }
    if (!(minutes > 0) || !(every > 0)) {
        std::fputs("usage: zorvanth-soak [--minutes N] [--every M] [--seed S]\n", stderr);
        return 2;
    }
    char folder[] = "/tmp/zv-soak-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    eng::KeyValueStore::instance().setDirectory(folder);
    srand48(seed);

    HostOptions options;
    options.difficulty = "infinity";
    options.mission = 0;
    options.nullRenderer = true;
    setHostOptions(options);
    eng::NullRenderDevice device(kWidth, kHeight);
    int status = 0;
    {
        HostRunner runner;
        if (!runner.launch(&device, kWidth, kHeight) || !startBattle(options)) {
            std::fputs("zorvanth-soak: the endless battle could not start\n", stderr);
            return 1;
        }
        // Rounded, not truncated: 60 / (1/60.f) lands just under 3600.
        const long frames = std::lround(minutes * 60 / kStep);
        const long reportEvery = std::max(1L, std::lround(every * 60 / kStep));
        const std::clock_t started = std::clock();
        const int finger = 0;
        bool down = false;
        long deaths = 0;
        for (long i = 0; i <= frames; ++i) {
            const double t = static_cast<double>(i) * kStep;
            float x, y;
            fingerAt(t, x, y);
            // Down from the first second on; lifted and put down again each minute.
            if (t >= 1 && !down) {
                runner.touchesBegin(1, &finger, &x, &y);
                down = true;
            } else if (down && i % 3600 == 0) {
                runner.touchesEnd(1, &finger, &x, &y);
                down = false;
            } else if (down) {
                runner.touchesMove(1, &finger, &x, &y);
            }
            DataModel* model = DataModel::sharedDataModel();
            if (model->getFighterLife() < 3) {
                deaths += 3 - model->getFighterLife();
                model->setFighterLife(3);
            }
            if (i % reportEvery == 0)
                report(t, i, deaths, static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC);
            if (std::string(battleState()) != "running") {
                std::fprintf(stderr, "zorvanth-soak: the battle stopped (%s) at %.1f min\n", battleState(), t / 60);
                status = 1;
                break;
            }
            runner.frame(kStep);
        }
    }
    std::string cleanup = std::string("rm -rf '") + folder + "'";
    if (std::system(cleanup.c_str()) != 0) std::fputs("zorvanth-soak: scratch folder left behind\n", stderr);
    return status;
}
