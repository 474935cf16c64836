#pragma once

// The services that the layout and XML targets stand on, as the program makes them: a file
// system over the shipped data folder, the resource manager with the media kinds' loaders and a
// texture factory over a recording device. A layout's pictures, fonts and sounds are then read
// and decoded as in the game, and an element may copy one of another file. Made once per
// process: an input only adds to the resource cache.

#include "engine/core/FileSystem.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/String.h"
#include "engine/media/TextureFactory.h"
#include "engine/platform/headless/RecordingRenderDevice.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace FuzzServices {

inline void start() {
    static const bool started = [] {
        // The file system makes its user folder: a temporary one, never the home folder's.
        static std::string userFolder = (std::filesystem::temp_directory_path() / "meadow-fuzz-XXXXXX").string();
        if (!mkdtemp(userFolder.data()))
            std::abort();
        setenv("MEADOW_USER_DIR", userFolder.c_str(), 1);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(userFolder, ignored);
        });
        std::wstring dataFolder;
        Engine::utf8ToWide(MEADOW_DATA_DIR, dataFolder);
        static Engine::cFileSystem files(dataFolder, "pack");
        static Engine::cResourceManager resources;
        static Platform::cRecordingRenderDevice device;
        static Engine::cTextureFactory textures(&device);
        return true;
    }();
    (void)started;
}

} // namespace FuzzServices
