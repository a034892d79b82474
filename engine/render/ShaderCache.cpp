/*
 * Compiles the built-in shader programs on demand and hands them out by key or by number. A lookup
 * by key first drops what a former device left behind, then searches the map, and compiles as a
 * last step. The lookup by number keeps raw pointers beside the map; the map holds the references,
 * so both have to be emptied together. Callers borrow the returned pointer: a purge or a device
 * change can end its life.
 */
#include "engine/render/ShaderCache.h"

#include <cstring>

#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

// Shared by all five fragment stages. a_position is fed two components, and GL fills in z = 0 and
// w = 1 for the matrix product.
const char* kVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
uniform float u_pointSize;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kFragTexture = R"(
precision mediump float;
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }
)";

const char* kFragColor = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() { gl_FragColor = v_color; }
)";

const char* kFragTextureUColor = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform vec4 u_color;
varying mediump vec2 v_texCoord;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * u_color; }
)";

const char* kFragTextureColor = R"(
precision mediump float;
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); }
)";

const char* kFragUColor = R"(
precision mediump float;
uniform vec4 u_color;
void main() { gl_FragColor = u_color; }
)";

const char* fragmentFor(const std::string& key) {
    if (key == shader::kPositionTexture) return kFragTexture;
    if (key == shader::kPositionColor) return kFragColor;
    if (key == shader::kPositionTextureUColor) return kFragTextureUColor;
    if (key == shader::kPositionTextureColor) return kFragTextureColor;
    if (key == shader::kPositionUColor) return kFragUColor;
    return nullptr;
}

}  // namespace

ShaderCache& ShaderCache::instance() {
    static ShaderCache cache;
    return cache;
}

void ShaderCache::dropIfDeviceChanged() {
    RenderDevice* device = Renderer::activeDevice();
    // No device counts as serial 0, so the cache is also emptied once the device has gone.
    unsigned serial = device ? device->serial() : 0;
    if (serial != deviceSerial_) {
        programs_.clear();
        for (auto& p : builtIns_) p = nullptr;
        deviceSerial_ = serial;
    }
}

// Neither an unknown key nor a failed compile is remembered, so asking again repeats the attempt.
ShaderProgram* ShaderCache::loadBuiltIn(const std::string& key) {
    const char* fragment = fragmentFor(key);
    if (!fragment) return nullptr;
    ShaderProgram* program = ShaderProgram::createWithSources(key, kVertex, fragment);
    if (program) programs_[key] = program;
    return program;
}

ShaderProgram* ShaderCache::getProgram(const std::string& key) {
    dropIfDeviceChanged();
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.get();
    return loadBuiltIn(key);
}

ShaderProgram* ShaderCache::builtIn(BuiltInProgram which) {
    // In the order of BuiltInProgram, whose value is the index: PositionTextureColor is 3 and
    // reads keys[3]. Change both together.
    static const char* const keys[5] = {shader::kPositionTexture, shader::kPositionColor,
                                        shader::kPositionTextureUColor, shader::kPositionTextureColor,
                                        shader::kPositionUColor};
    size_t i = size_t(which);
    if (i >= 5) return nullptr;
    RenderDevice* device = Renderer::activeDevice();
    // A remembered pointer counts only under the serial it was fetched with. Otherwise getProgram
    // clears stale entries before it finds or compiles the program.
    if (!builtIns_[i] || !device || device->serial() != deviceSerial_) builtIns_[i] = getProgram(keys[i]);
    return builtIns_[i];
}

// deviceSerial_ stays, so the next lookup compiles again on the same device.
void ShaderCache::purge() {
    programs_.clear();
    for (auto& p : builtIns_) p = nullptr;
}

}  // namespace eng
