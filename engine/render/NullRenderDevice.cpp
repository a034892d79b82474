#include "engine/render/NullRenderDevice.h"

#include <cstring>

namespace eng {

NullRenderDevice::NullRenderDevice(int width, int height) : width_(width), height_(height) { records_.reserve(256); }

unsigned NullRenderDevice::createTexture(int, int, const uint8_t*) {
    ++liveTextures_;
    return nextHandle_++;
}

void NullRenderDevice::setTextureParams(unsigned, const TextureParams& params) { lastParams_ = params; }

unsigned NullRenderDevice::createProgram(const char* vertexSource, const char* fragmentSource) {
    if (!vertexSource || !fragmentSource || !*vertexSource || !*fragmentSource) return 0;
    unsigned handle = nextHandle_++;
    programSources_[handle] = std::string(vertexSource) + "\n" + fragmentSource;
    return handle;
}

int NullRenderDevice::uniformLocation(unsigned program, const char* name) {
    // Stable fake locations for the uniforms the sources mention.
    auto it = programSources_.find(program);
    if (!name || it == programSources_.end() || it->second.find(name) == std::string::npos) return -1;
    if (std::strcmp(name, "u_MVPMatrix") == 0) return 0;
    if (std::strcmp(name, "u_texture") == 0) return 1;
    if (std::strcmp(name, "u_color") == 0) return 2;
    if (std::strcmp(name, "u_pointSize") == 0) return 3;
    return 4;
}

unsigned NullRenderDevice::createFramebuffer(unsigned texture) { return texture ? nextHandle_++ : 0; }

void NullRenderDevice::draw(const DrawCommand& c) {
    DrawRecord r;
    r.primitive = c.primitive;
    r.vertexCount = c.vertexCount;
    r.indexCount = c.quadIndices ? c.vertexCount / 4 * 6 : c.indexCount;
    r.texture = c.texture;
    r.program = c.program;
    std::strncpy(r.programKey, c.programKey ? c.programKey : "", sizeof(r.programKey) - 1);
    r.blend = c.blend;
    r.scissor = scissorOn_;
    r.scissorBox = scissorBox_;
    r.framebuffer = framebuffer_;
    r.hasUniformColor = c.hasUniformColor;
    r.uniformColor = c.uniformColor;
    r.pointSize = c.pointSize;
    records_.push_back(r);
}

}  // namespace eng
