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

ShaderProgram::~ShaderProgram() {
    if (name_ && device_ && RenderDevice::isLive(deviceSerial_)) device_->deleteProgram(name_);
}

bool ShaderProgram::initWithSources(const std::string& key, const char* vertexSource, const char* fragmentSource) {
    RenderDevice* device = Renderer::activeDevice();
    if (!device || !vertexSource || !fragmentSource) return false;
    unsigned name = device->createProgram(vertexSource, fragmentSource);
    if (!name) return false;
    name_ = name;
    device_ = device;
    deviceSerial_ = device->serial();
    key_ = key;
    uniforms_.mvp = device->uniformLocation(name, "u_MVPMatrix");
    uniforms_.texture = device->uniformLocation(name, "u_texture");
    uniforms_.color = device->uniformLocation(name, "u_color");
    uniforms_.pointSize = device->uniformLocation(name, "u_pointSize");
    return true;
}

int ShaderProgram::getUniformLocation(const char* name) const {
    if (!name_ || !RenderDevice::isLive(deviceSerial_)) return -1;
    return device_->uniformLocation(name_, name);
}

}  // namespace eng
