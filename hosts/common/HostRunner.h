#pragma once
// What every host does with the engine once it has a render device: create the game through
// createGameApplication, launch it once, then run frames and pass on touches, resizes and the
// background / foreground switches. The device stays the host's.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "hosts/common/DriverMemory.h"

namespace eng {
class Application;
class RenderDevice;
class Renderer;
}  // namespace eng

class ReplayRecorder;

// The phases of a touch as the host hands them on.
enum class TouchPhase { Begin, Move, End, Cancel };

class HostRunner {
public:
    HostRunner();
    ~HostRunner();

    // Sets the frame size (pixels), creates the application and calls its launch hook.
    // Returns false when the application refused to start. Later calls do nothing.
    bool launch(eng::RenderDevice* device, int frameWidth, int frameHeight);
    bool isLaunched() const { return launched_; }
    eng::Application* application() const { return app_.get(); }
    eng::Renderer* renderer() const { return renderer_.get(); }

    // One frame of dt seconds (skipped while the game stopped its animation).
    void frame(float dt);
    long framesRun() const { return frames_; }
    // The surface changed size: the design area is fitted again.
    void resize(int frameWidth, int frameHeight);

    // Touches in frame pixels, origin top left. Ignored while a replay plays (see below).
    void touchesBegin(int count, const int* ids, const float* xs, const float* ys);
    void touchesMove(int count, const int* ids, const float* xs, const float* ys);
    void touchesEnd(int count, const int* ids, const float* xs, const float* ys);
    void touchesCancel(int count, const int* ids, const float* xs, const float* ys);

    // Touches of a replay: always delivered.
    void replayTouches(TouchPhase phase, int count, const int* ids, const float* xs, const float* ys);
    // While set, the screen's own touches are dropped (a replay is being watched).
    void setScreenTouchesIgnored(bool ignored) { screenTouchesIgnored_ = ignored; }

    // Everything handed to the engine from now on is also written to `recorder` (null: stop).
    void setRecorder(ReplayRecorder* recorder) { recorder_ = recorder; }

    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

    // "frames=.. scene=.. draw_calls=.." plus whatever the game's facts providers add.
    std::string facts() const;
    // Class name of the running scene's first layer (or of the scene when it has none).
    static std::string runningLayerName();

private:
    std::unique_ptr<eng::Renderer> renderer_;
    std::unique_ptr<eng::Application> app_;
    eng::RenderDevice* device_ = nullptr;
    bool launched_ = false;
    bool background_ = false;
    bool screenTouchesIgnored_ = false;
    ReplayRecorder* recorder_ = nullptr;
    long frames_ = 0;
    DriverMemory driverMemory_;
};
