#pragma once
// The game in a browser tab: a WebGL 1 context on the page's canvas, touches (several fingers)
// and the mouse as touches, frames driven by requestAnimationFrame with the real frame time,
// the tab's visibility as background and foreground, a lost WebGL context as the background
// until the browser gives it back. One instance for the life of the page.
#include <memory>
#include <string>

#include "hosts/common/FingerIds.h"
#include "hosts/common/HostRunner.h"

namespace eng {
class GLES2RenderDevice;
}

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;

// Frame timings over the last frames, in milliseconds, from the page's own clock.
struct WebFrameStats {
    double intervalMs = 0;   // between two animation frames, on average
    double workMs = 0;       // spent in the engine's frame, on average
    double worstWorkMs = 0;  // the longest engine frame of the window
    int samples = 0;
};

class WebHost {
public:
    WebHost();
    ~WebHost();

    // Creates the WebGL context and launches the game; false (with the page told why) when
    // WebGL is missing or the game refused to start.
    bool start();
    // One animation frame (called by the browser's frame loop).
    void animationFrame();

    // "frames=.. scene=.. ..." as the other hosts print it, plus the frame timings.
    std::string facts() const;
    const WebFrameStats& frameStats() const { return stats_; }
    // A design point in CSS pixels of the page (tests tap through this).
    void designToPage(float x, float y, float& pageX, float& pageY) const;

    bool onTouch(int eventType, const EmscriptenTouchEvent& e);
    bool onMouse(int eventType, const EmscriptenMouseEvent& e);
    void onVisibility(bool hidden);
    // The browser took the WebGL context away (a phone short of memory, a GPU reset) or gave it
    // back; the textures and programs are then made again.
    void onContextLost();
    void onContextRestored();

private:
    void fitCanvas();
    void recordFrame(double intervalMs, double workMs);

    std::unique_ptr<eng::GLES2RenderDevice> device_;
    HostRunner runner_;
    int context_ = 0;
    // Canvas size in CSS pixels and in drawing-buffer pixels.
    double cssW_ = 0, cssH_ = 0;
    int pixelW_ = 0, pixelH_ = 0;
    double lastFrameAt_ = 0;
    bool mouseDown_ = false;
    bool contextLost_ = false;
    bool hiddenTab_ = false;
    int reloads_ = 0;
    int reloadFailures_ = 0;

    // Browser touch identifiers are arbitrary; the game sees small numbers (the mouse is 0).
    FingerIds fingers_;

    // Ring of the last frames' timings; the averages are refreshed from it.
    static constexpr int kWindow = 120;
    double intervals_[kWindow] = {};
    double works_[kWindow] = {};
    int ringNext_ = 0, ringCount_ = 0;
    WebFrameStats stats_;
};
