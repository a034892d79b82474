#pragma once
// GoogleTest fixture for drawing tests: an EGL surfaceless GL ES 2 context with an offscreen
// framebuffer, a GL device and Renderer over it, and the SceneManager's frame and design sizes
// set to match. Tests are skipped (not failed) where no EGL/GL ES 2 is available.
//
//   class MyPixels : public PixelTest {};
//   TEST_F(MyPixels, Red) { renderFrame(node); EXPECT_TRUE(pixelNear(10, 10, {255, 0, 0, 255})); }
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/render/GLES2RenderDevice.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {
class Node;
}

class PixelTest : public ::testing::Test {
protected:
    // 320 x 480 pixels showing a 320 x 480 design area.
    void SetUp() override;
    void TearDown() override;

    // Replaces the context: a frame of w x h pixels showing a design area with the no-border
    // policy. False (and the test should stop) when no context can be made.
    bool startContext(int frameWidth, int frameHeight, float designWidth, float designHeight);

    // One frame: begin, visit `root` from the identity, end. Releases auto-released objects after.
    void renderFrame(eng::Node* root);
    // Draw calls of the last frame.
    unsigned drawCalls() const { return renderer_ ? renderer_->drawCallsLastFrame() : 0; }

    // Framebuffer pixel, (0, 0) at the bottom left.
    eng::Color4B pixel(int x, int y) const;
    // Each channel within `tolerance` of `expected`.
    ::testing::AssertionResult pixelNear(int x, int y, const eng::Color4B& expected, int tolerance = 8) const;
    // Writes the framebuffer to $ZV_PIXEL_OUT/<name>.png (or /tmp) for a look.
    bool save(const std::string& name) const;

    // A texture of one colour (straight colour in, premultiplied like loaded images).
    static eng::Texture* solidTexture(int width, int height, const eng::Color4B& color);
    // Top half `top`, bottom half `bottom` (for orientation checks).
    static eng::Texture* twoToneTexture(int width, int height, const eng::Color4B& top, const eng::Color4B& bottom);

    eng::Renderer& renderer() { return *renderer_; }
    eng::OffscreenContext& context() { return *context_; }
    eng::GLES2RenderDevice& device() { return *device_; }
    int frameWidth() const { return context_ ? context_->width() : 0; }
    int frameHeight() const { return context_ ? context_->height() : 0; }

private:
    void stopContext();

    std::unique_ptr<eng::OffscreenContext> context_;
    std::unique_ptr<eng::GLES2RenderDevice> device_;
    std::unique_ptr<eng::Renderer> renderer_;
};
