#pragma once
// A linked vertex + fragment program. Every program uses the attributes a_position (vec2),
// a_color (vec4, normalised bytes) and a_texCoord (vec2), and may use the uniforms
// u_MVPMatrix, u_texture, u_color and u_pointSize, which the renderer sets on each draw.
// The sources are kept so that a lost GL context can be recovered.
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/DeviceResource.h"
#include "engine/render/RenderDevice.h"

namespace eng {

class ShaderProgram : public Ref, public DeviceResource {
public:
    // Compiles and links on the current device; null on a compile or link error.
    static ShaderProgram* createWithSources(const std::string& key, const char* vertexSource,
                                            const char* fragmentSource);
    ShaderProgram();
    ~ShaderProgram() override;
    bool initWithSources(const std::string& key, const char* vertexSource, const char* fragmentSource);

    unsigned getName() const { return name_; }
    const std::string& getKey() const { return key_; }
    const ProgramUniforms& getUniforms() const { return uniforms_; }
    // Location of any uniform by name; -1 when absent.
    int getUniformLocation(const char* name) const;
    bool usesTexture() const { return uniforms_.texture >= 0; }

    Remade remakeOnDevice(RenderDevice& device) override;
    bool isOnDevice(const RenderDevice& device) const override;

private:
    void readUniforms(RenderDevice& device);

    unsigned name_ = 0;
    unsigned deviceSerial_ = 0;
    RenderDevice* device_ = nullptr;
    std::string key_;
    std::string vertexSource_, fragmentSource_;
    ProgramUniforms uniforms_;
};

}  // namespace eng
