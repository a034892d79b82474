/*
 * Gives each device a serial number, keeps a list of the serials whose devices still exist, and
 * holds the one current-device pointer, which a device clears if it is destroyed while current.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {
unsigned g_nextSerial = 1;
// Never destroyed: caches that outlive main still ask whether their device is alive.
std::vector<unsigned>& liveSerials() {
    static auto* serials = new std::vector<unsigned>();
    return *serials;
}
RenderDevice* g_current = nullptr;
}  // namespace

RenderDevice::RenderDevice() : serial_(g_nextSerial++) { liveSerials().push_back(serial_); }

RenderDevice::~RenderDevice() {
    auto& serials = liveSerials();
    serials.erase(std::remove(serials.begin(), serials.end(), serial_), serials.end());
    if (g_current == this) g_current = nullptr;
}

bool RenderDevice::isLive(unsigned serial) {
    const auto& serials = liveSerials();
    // Serials count up from 1, so 0 can stand for no device and is never live.
    return serial != 0 && std::find(serials.begin(), serials.end(), serial) != serials.end();
}

RenderDevice* RenderDevice::current() { return g_current; }
void RenderDevice::setCurrent(RenderDevice* device) { g_current = device; }

}  // namespace eng
