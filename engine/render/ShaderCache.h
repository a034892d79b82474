#pragma once
// Programs by key. Built-in keys:
//   "ShaderPositionTexture"        texture only (vertex colour ignored)
//   "ShaderPositionColor"          vertex colour only
//   "ShaderPositionTexture_uColor" texture times the uniform u_color
//   "ShaderPositionTextureColor"   texture times vertex colour: the sprite program
//   "ShaderPositionUColor"         the uniform colour only, with u_pointSize (primitives)
#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

namespace shader {
constexpr const char* kPositionTexture = "ShaderPositionTexture";
constexpr const char* kPositionColor = "ShaderPositionColor";
constexpr const char* kPositionTextureUColor = "ShaderPositionTexture_uColor";
constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
constexpr const char* kPositionUColor = "ShaderPositionUColor";
}  // namespace shader

// Built-in programs by number, for lookups on the per-frame path.
enum class BuiltInProgram {
    PositionTexture,
    PositionColor,
    PositionTextureUColor,
    PositionTextureColor,
    PositionUColor
};

class ShaderCache {
public:
    static ShaderCache& instance();

    // The program for a key, or null for an unknown key. Built-in programs are made on the
    // current device on first use (and again after the device changed).
    ShaderProgram* getProgram(const std::string& key);
    // The sprite program and the colour program, the renderer's defaults.
    // Remembered, so the per-frame path does no string lookups.
    ShaderProgram* spriteProgram() { return builtIn(BuiltInProgram::PositionTextureColor); }
    ShaderProgram* colorProgram() { return builtIn(BuiltInProgram::PositionColor); }
    ShaderProgram* builtIn(BuiltInProgram which);
    void purge();

private:
    void dropIfDeviceChanged();
    ShaderProgram* loadBuiltIn(const std::string& key);

    std::unordered_map<std::string, RefPtr<ShaderProgram>> programs_;
    unsigned deviceSerial_ = 0;
    ShaderProgram* builtIns_[5] = {};
};

}  // namespace eng
