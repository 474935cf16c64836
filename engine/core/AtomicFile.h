#pragma once

// A file written under a temporary name in its target's folder and renamed over the target when
// closed, so that a crash or a full disk never leaves a half-written file: the old file stays
// until the new one is complete.

#include "engine/core/File.h"

#include <functional>
#include <string>

namespace Engine {

class cAtomicFile : public cFile {
public:
    // Called once when the file is closed: true when the target now holds the new contents.
    using CloseHandler = std::function<void(bool committed)>;

    // keepContents starts from a copy of the existing target (which must exist); otherwise the
    // file starts empty. Throws the wide "Can't open file \"<target>\"." on failure, also where
    // the target is not a regular file (a FIFO, a device); the log gets the reason.
    cAtomicFile(const std::wstring& target, bool keepContents);
    // Closes; a failure is logged to the "error" channel, never thrown.
    ~cAtomicFile() override;

    int32_t write(const void* buffer, int32_t count) override;
    // Flushes and renames over the target. On failure the target is left as it was, the
    // temporary file is removed and the std::string "Can't write file \"<target>\". <reason>"
    // is logged to the "error" channel and thrown.
    void close() override;

    void setCloseHandler(CloseHandler handler) { m_onClose = std::move(handler); }
    const std::string& getTargetPath() const { return m_target; }

private:
    void fail(int error);

    std::string m_target;
    std::string m_temp;
    int m_error = 0;
    CloseHandler m_onClose;
};

// Why a file cannot be written at path, as the system's text or the game's, or empty: a folder,
// a link that loops, a FIFO or a device where the file should be, or the injected fault. Writing
// nothing, it lets a reader tell early that its file will not be saved.
std::string whyPathCannotBeWritten(const std::string& path);

// Makes every atomic write (and every delete of the user folder) fail with error, as a read-only
// folder (EROFS) or a full disk (ENOSPC) would: at opening for the one, when the contents are
// written for the other. 0 ends the fault.
void setWriteFault(int error);
int getWriteFault();

// The first file since the start that could not be written, with the system's reason: the game
// goes on without saving and tells the player once.
struct cWriteFailure {
    std::string path;
    std::string reason;
};
void noteWriteFailure(const std::string& path, int error);
void noteWriteFailure(const std::string& path, const std::string& reason);
// The first failure not yet taken; false when there is none or it was taken before.
bool takeWriteFailure(cWriteFailure& failure);
// Forgets every failure, taken or not (a new start, and tests).
void resetWriteFailures();

} // namespace Engine
