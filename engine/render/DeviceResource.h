#pragma once
// Something holding names on a render device: a texture, a program, a framebuffer. A lost GL
// context takes every name with it; ContextReload then walks the resources still alive and has
// each make its names again from what it kept. The list is intrusive, so making and dropping
// resources allocates nothing for it.
namespace eng {

class RenderDevice;

class DeviceResource {
public:
    // Framebuffers attach textures, so they are made again after every texture.
    enum class Kind { Texture, Program, Framebuffer };
    enum class Remade { NotOnDevice, Remade, Failed };

    DeviceResource(const DeviceResource&) = delete;
    DeviceResource& operator=(const DeviceResource&) = delete;

    Kind resourceKind() const { return kind_; }
    // The first resource alive and the one after this (creation order, newest first).
    static DeviceResource* first() { return first_; }
    DeviceResource* next() const { return next_; }

    // The names this resource held on `device` are dead and a new context is current: make
    // them again. Never deletes the old names: their numbers may already belong to new objects.
    virtual Remade remakeOnDevice(RenderDevice& device) = 0;
    // True when this resource's names live on `device`.
    virtual bool isOnDevice(const RenderDevice& device) const = 0;

protected:
    explicit DeviceResource(Kind kind);
    virtual ~DeviceResource();

private:
    Kind kind_;
    DeviceResource* prev_ = nullptr;
    DeviceResource* next_ = nullptr;
    static DeviceResource* first_;
};

}  // namespace eng
