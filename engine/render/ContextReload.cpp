/*
 * Rebuilds device objects after a context loss by walking the list of live resources, and counts
 * them by kind. The device's own objects come first, then textures and programs, then
 * framebuffers.
 */
#include "engine/render/ContextReload.h"

#include "engine/render/DeviceResource.h"
#include "engine/render/RenderDevice.h"

namespace eng {

namespace {

void countOne(ContextReloadReport& report, DeviceResource::Kind kind) {
    switch (kind) {
    case DeviceResource::Kind::Texture: ++report.textures; break;
    case DeviceResource::Kind::Program: ++report.programs; break;
    case DeviceResource::Kind::Framebuffer: ++report.framebuffers; break;
    }
}

// Two passes are needed because the list runs newest first, so a framebuffer usually comes before
// the texture it attaches.
void remakePass(RenderDevice& device, bool framebuffers, ContextReloadReport& report) {
    for (DeviceResource* r = DeviceResource::first(); r; r = r->next()) {
        if ((r->resourceKind() == DeviceResource::Kind::Framebuffer) != framebuffers) continue;
        DeviceResource::Remade result = r->remakeOnDevice(device);
        if (result == DeviceResource::Remade::NotOnDevice) continue;
        // A failed resource is counted under its kind as well: three textures with one failure
        // give textures 3, failed 1.
        countOne(report, r->resourceKind());
        if (result == DeviceResource::Remade::Failed) ++report.failed;
    }
}

}  // namespace

ContextReloadReport ContextReload::run(RenderDevice& device) {
    ContextReloadReport report;
    device.remakeDeviceObjects();
    remakePass(device, false, report);
    remakePass(device, true, report);
    // Binding caches still name objects of the old context.
    device.invalidateStateCache();
    return report;
}

ContextReloadReport ContextReload::countLive(const RenderDevice& device) {
    ContextReloadReport report;
    for (const DeviceResource* r = DeviceResource::first(); r; r = r->next())
        if (r->isOnDevice(device)) countOne(report, r->resourceKind());
    return report;
}

}  // namespace eng
