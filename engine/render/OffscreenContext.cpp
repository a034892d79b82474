/*
 * Sets up an OpenGL ES 2 context on EGL without any window or surface, and gives it a framebuffer
 * of its own to draw into. Setup runs from display to config, context and framebuffer, storing
 * what it made in members before the next step that can fail. When a step does fail, create()
 * drops the object and its destructor releases what was stored. Reading pixels needs this context
 * to be current; setup leaves it so, and makeCurrent() brings it back after another context was
 * used.
 */
#include "engine/render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/render/GL.h"
#include "engine/render/Image.h"

namespace eng {

namespace {
void setError(std::string* error, const char* what) {
    if (error) *error = what;
}
}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height, std::string* error) {
    std::unique_ptr<OffscreenContext> ctx(new OffscreenContext());
    if (!ctx->init(width, height, error)) return nullptr;
    return ctx;
}

bool OffscreenContext::init(int width, int height, std::string* error) {
    if (width <= 0 || height <= 0) {
        setError(error, "bad size");
        return false;
    }
    // Asking without a display returns the client extensions, which must be known before a display
    // is opened. The result is null where EGL cannot answer this, hence the test before strstr.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        setError(error, "EGL_MESA_platform_surfaceless not available");
        return false;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        setError(error, "eglGetPlatformDisplayEXT missing");
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        setError(error, "no surfaceless EGL display");
        return false;
    }
    display_ = display;
    // eglCreateContext makes a context for the API bound on this thread, so this has to come
    // before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        setError(error, "no OpenGL ES API");
        return false;
    }
    // clang-format off
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                    EGL_NONE};
    // clang-format on
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be tested as well.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) {
        // Surfaceless contexts need no surface type; accept any ES 2 config.
        const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
        // With no match at all a null config goes on to eglCreateContext, and a refusal there is
        // reported as a context error.
        if (!eglChooseConfig(display, anyAttribs, &config, 1, &count) || count == 0) config = nullptr;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        setError(error, "cannot create an ES 2 context");
        return false;
    }
    // Stored before the context is made current, so the destructor can destroy it if that fails.
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        setError(error, "cannot make the context current");
        return false;
    }
    width_ = width;
    height_ = height;
    GLuint tex = 0, fb = 0, rb = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // A null pointer allocates storage without filling it; the clear at the end gives the pixels a
    // defined value.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
    // The first check decides whether the stencil buffer can stay. If not, it is detached and its
    // handle zeroed, so the destructor skips it, and the second check below judges colour alone.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Colour alone is all the engine needs.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &rb);
        rb = 0;
    }
    colorTexture_ = tex;
    framebuffer_ = fb;
    depthStencil_ = rb;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        setError(error, "offscreen framebuffer incomplete");
        return false;
    }
    // Set by hand because no surface was bound that could give the viewport its size.
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

OffscreenContext::~OffscreenContext() {
    if (display_ && context_) {
        // GL deletes act on the current context, so this one must be current before its objects
        // go. It is released again before eglDestroyContext, which would otherwise put off the
        // destruction. The thread is left with no current context.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
        GLuint fb = framebuffer_, tex = colorTexture_, rb = depthStencil_;
        if (fb) glDeleteFramebuffers(1, &fb);
        if (tex) glDeleteTextures(1, &tex);
        if (rb) glDeleteRenderbuffers(1, &rb);
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    // The display is shared by every context of the process; leave it initialised.
}

bool OffscreenContext::makeCurrent() {
    return display_ && context_ && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

void OffscreenContext::endFrame() {
    // There is no surface to swap, so the frame ends by waiting until the GPU has finished all its
    // commands.
    if (context_) glFinish();
}

std::vector<uint8_t> OffscreenContext::readPixels() const {
    std::vector<uint8_t> bottomUp(size_t(width_) * size_t(height_) * 4);
    GLint previous = 0;
    // The caller's framebuffer binding is saved here and put back after the read, so reading in
    // the middle of a frame does not redirect later draws.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Keeps rows at exactly width * 4 bytes, as the buffer size assumes. An alignment of 8 would
    // pad a row 3 pixels wide from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = size_t(width_) * 4;
    // GL returns the bottom row first, so rows are copied in reverse: at height 3, output row 0
    // comes from row 2.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&topDown[size_t(y) * row], &bottomUp[size_t(height_ - 1 - y) * row], row);
    return topDown;
}

// Here y goes to GL unchanged and counts from the bottom, unlike the rows of readPixels(), which
// start at the top. A point outside the target gives four zeros.
void OffscreenContext::readPixel(int x, int y, uint8_t rgba[4]) const {
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

bool OffscreenContext::savePng(const std::string& path) const {
    std::vector<uint8_t> pixels = readPixels();
    // The rows are already top first, so the default row order of Image::savePng fits.
    return Image::savePng(path, width_, height_, pixels.data());
}

}  // namespace eng
