/*
 * Builds a linked program on the active device, keeps its uniform locations at hand and rebuilds
 * it after a context loss. The name, the device pointer and the device's serial belong together:
 * the serial tells whether the pointer may still be followed. Copies of both sources are kept
 * because the rebuild compiles from them.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/Renderer.h"

namespace eng {

ShaderProgram* ShaderProgram::createWithSources(const std::string& key, const char* vertexSource,
                                                const char* fragmentSource) {
    ShaderProgram* p = new ShaderProgram();
    if (!p->initWithSources(key, vertexSource, fragmentSource)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

ShaderProgram::ShaderProgram() : DeviceResource(Kind::Program) {}

ShaderProgram::~ShaderProgram() {
    // The live check comes before device_ is followed, since a program can outlive its device.
    if (name_ && device_ && RenderDevice::isLive(deviceSerial_)) device_->deleteProgram(name_);
}

bool ShaderProgram::initWithSources(const std::string& key, const char* vertexSource, const char* fragmentSource) {
    RenderDevice* device = Renderer::activeDevice();
    if (!device || !vertexSource || !fragmentSource) return false;
    unsigned name = device->createProgram(vertexSource, fragmentSource);
    if (!name) return false;
    // Members are set only after the link succeeded, so a failed call leaves the object as it was.
    name_ = name;
    device_ = device;
    deviceSerial_ = device->serial();
    key_ = key;
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    readUniforms(*device);
    return true;
}

void ShaderProgram::readUniforms(RenderDevice& device) {
    uniforms_.mvp = device.uniformLocation(name_, "u_MVPMatrix");
    uniforms_.texture = device.uniformLocation(name_, "u_texture");
    uniforms_.color = device.uniformLocation(name_, "u_color");
    uniforms_.pointSize = device.uniformLocation(name_, "u_pointSize");
}

bool ShaderProgram::isOnDevice(const RenderDevice& device) const {
    return name_ && device_ == &device && deviceSerial_ == device.serial();
}

// The old name is overwritten without a delete, as it went with the lost context.
DeviceResource::Remade ShaderProgram::remakeOnDevice(RenderDevice& device) {
    if (!isOnDevice(device)) return Remade::NotOnDevice;
    // Compiled again: locations may differ in the new context.
    name_ = device.createProgram(vertexSource_.c_str(), fragmentSource_.c_str());
    if (!name_) {
        // Locations from the old context must not outlive the program they were read from.
        uniforms_ = ProgramUniforms();
        return Remade::Failed;
    }
    readUniforms(device);
    return Remade::Remade;
}

int ShaderProgram::getUniformLocation(const char* name) const {
    if (!name_ || !RenderDevice::isLive(deviceSerial_)) return -1;
    return device_->uniformLocation(name_, name);
}

}  // namespace eng
