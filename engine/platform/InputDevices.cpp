/*
 * Numbers buffered input changes in one shared row, and chooses between the display backend's
 * input devices and scripted ones.
 */
#include "engine/platform/InputDevices.h"

#include "engine/platform/DisplayBackend.h"
#include "engine/platform/System.h"
#include "engine/platform/headless/ScriptedInputDevices.h"

#include <atomic>

namespace Platform {

uint32_t nextInputSequence() {
    static std::atomic<uint32_t> s_next{1};
    // The atomic increment gives each caller a distinct number, starting at 1.
    return s_next.fetch_add(1, std::memory_order_relaxed);
}

std::unique_ptr<IInputDevices> createInputDevices() {
    // A backend without a factory also falls back to scripted devices.
    if (isHeadless() || !getDisplayBackend().createInputDevices)
        return std::make_unique<cScriptedInputDevices>();
    return getDisplayBackend().createInputDevices();
}

} // namespace Platform
