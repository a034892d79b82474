// The game without a display: frames at a fixed time step, drawn offscreen through EGL
// (or not at all with --null-renderer), sounds recorded by the null audio player.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/render/GLES2RenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/OffscreenContext.h"
#include "hosts/common/HostOptions.h"
#include "hosts/common/HostRunner.h"

int main(int argc, char** argv) {
    HostOptions options;
    std::string message;
    switch (parseHostOptions(HostKind::Headless, argc, argv, options, message)) {
    case ParseResult::Help: std::fputs(message.c_str(), stdout); return 0;
    case ParseResult::Error: std::fputs(message.c_str(), stderr); return 2;
    case ParseResult::Run: break;
    }
    setHostOptions(options);
    if (options.seedGiven) srand48(options.seed);

    std::unique_ptr<eng::OffscreenContext> context;
    std::unique_ptr<eng::RenderDevice> device;
    if (!options.nullRenderer) {
        std::string error;
        context = eng::OffscreenContext::create(options.width, options.height, &error);
        if (context) {
            device = std::make_unique<eng::GLES2RenderDevice>(context->framebuffer(), options.width, options.height);
        } else {
            std::fprintf(stderr, "zorvanth-headless: no EGL offscreen context (%s); using the null renderer\n",
                         error.c_str());
        }
    }
    if (!device) device = std::make_unique<eng::NullRenderDevice>(options.width, options.height);

    int status = 0;
    {
        HostRunner runner;
        if (!runner.launch(device.get(), options.width, options.height)) {
            std::fputs("zorvanth-headless: the game did not start\n", stderr);
            status = 1;
        }
        for (long i = 0; status == 0 && i < options.frames; ++i) runner.frame(static_cast<float>(options.frameTime));

        if (!options.screenshot.empty()) {
            if (!context || !context->savePng(options.screenshot)) {
                std::fprintf(stderr, "zorvanth-headless: could not write %s\n", options.screenshot.c_str());
                status = 1;
            }
        }
        std::printf("%s\n", runner.facts().c_str());
        std::fflush(stdout);
    }
    device.reset();
    context.reset();
    return status;
}
