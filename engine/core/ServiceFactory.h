#pragma once

// How the application creates the services that live in the layers above the core (graphics
// device, input system, sound system). The program registers the factories before it creates
// the application; a service without a factory is not created and every call to it is skipped.

#include <cstdint>
#include <vector>

namespace Engine {

struct cApplicationDesc;
class IGraphicsLink;
class IInputLink;
class ISoundLink;

struct cServiceFactory {
    IGraphicsLink* (*createGraphicsDevice)(cApplicationDesc& desc) = nullptr;
    IInputLink* (*createInputSystem)(cApplicationDesc& desc) = nullptr;
    ISoundLink* (*createSoundSystem)() = nullptr;
    // Decodes a picture file into width x height words 0xAARRGGBB, rows top first; throws a
    // narrow text saying what is wrong. The main window's icon is read with it; without it the
    // icon file must exist but the window keeps the desktop's icon.
    void (*decodeImage)(const std::vector<uint8_t>& bytes, int& width, int& height,
                        std::vector<uint32_t>& pixels) = nullptr;
};

void setServiceFactory(const cServiceFactory& factory);
const cServiceFactory& getServiceFactory();

} // namespace Engine
