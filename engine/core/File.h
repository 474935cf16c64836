#pragma once

// A plain file reached through file-descriptor calls; the file system opens one for every
// folder file it reads and for every write. Only regular files open: a FIFO, a socket or a device
// in a file's place is refused without waiting on it.

#include "engine/core/DataStream.h"

#include <cstdint>
#include <string>

namespace Engine {

// Access bits and creation modes of cFile, with their Win32 values.
constexpr uint32_t GENERIC_READ = 0x80000000u;
constexpr uint32_t GENERIC_WRITE = 0x40000000u;
constexpr uint32_t CREATE_ALWAYS = 2;
constexpr uint32_t OPEN_EXISTING = 3;

// Makes a write past the process's file-size limit fail with EFBIG, like any failed write,
// instead of ending the process with SIGXFSZ. A handler somebody installed stays.
void ignoreFileSizeSignal();

// Far above any user file the game writes (the largest, the editor's levels file, is about 120 kB):
// a larger one is none of the game's making, and is neither read whole nor copied aside.
constexpr int64_t MAX_USER_FILE_SIZE = int64_t(32) << 20;

// Why what stands at path (links followed) is not a file the game may read or write: "it is a
// FIFO, not a regular file" and the like for a FIFO, a socket or a device; empty for a regular
// file, a folder, or nothing there.
std::string whyNotRegularFile(const std::string& path);

class cFile : public IDataStream {
public:
    // Throw "Can't open file \"<name>\"." as std::string (narrow name) or std::wstring (wide name);
    // a failed open for writing also logs the system's reason to the "error" channel, and so does
    // any refused file that is not a regular one.
    cFile(const std::string& name, uint32_t access, uint32_t creation);
    cFile(const std::wstring& name, uint32_t access, uint32_t creation);
    ~cFile() override;
    cFile(const cFile&) = delete;
    cFile& operator=(const cFile&) = delete;

    // Leaves the file positioned at its start.
    int64_t getSize() override;
    // -1 where the new position does not fit 32 bits.
    int32_t seek(int32_t offset, int origin) override;
    int32_t read(void* buffer, int32_t count) override;
    int32_t write(const void* buffer, int32_t count) override;
    void close() override;

    bool isOpen() const { return m_fd >= 0; }

protected:
    // For derived files that open their descriptor themselves.
    cFile() = default;
    // Opens path with the cFile flag rules, never waiting on a FIFO; returns -1 (errno set) on
    // failure. Anything but a regular file is refused, logged with its path.
    static int openDescriptor(const std::string& path, uint32_t access, uint32_t creation);
    void closeDescriptor();

    int32_t m_fd = -1;
};

} // namespace Engine
