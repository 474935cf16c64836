/*
 * Writes a file through a hidden temporary beside its target and renames it over the target on
 * close, so the old contents stay until the new ones are complete. The constructor refuses targets
 * the rename must not replace, creates the temporary and, when asked, copies the current contents
 * into it; writes then go to the temporary, and close() flushes it, keeps the old permissions,
 * renames it and syncs the folder. Any failure removes the temporary, logs, records the first
 * failure in a process-wide record, calls the close handler with false and throws. The
 * process-wide injected error g_writeFault makes opening fail, or with ENOSPC makes the write fail
 * at close.
 */
#include "engine/core/AtomicFile.h"

#include "engine/core/ExceptionLog.h"
#include "engine/core/String.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

// A destructor cannot throw: the failure goes to the "error" log, or to stderr without one.
void reportCloseFailure(const std::string& text) noexcept {
    // When logError returns false the text goes to stderr instead.
    if (!logError(text))
        std::cerr << text << '\n';
}

// Examples: "a/b.txt" gives "a", "b.txt" gives ".", "/b.txt" gives "/".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The injected errno value of setWriteFault; 0 is no fault. ENOSPC fails at writing and closing,
// any other value at opening.
int g_writeFault = 0;

// Only the first noted failure is kept; taken marks that it has been handed out once.
struct cFailureState {
    cWriteFailure first;
    bool noted = false;
    bool taken = false;
};

// A function-local static, built at its first use.
cFailureState& failures() {
    static cFailureState state;
    return state;
}

} // namespace

// The injected fault is reported before anything is checked on disk. A missing target is not a
// reason: stat failing with anything but ELOOP falls through to the folder check.
std::string whyPathCannotBeWritten(const std::string& path) {
    if (g_writeFault != 0)
        return std::strerror(g_writeFault);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ELOOP)
            return std::strerror(ELOOP);
    } else if (S_ISDIR(info.st_mode)) {
        return std::strerror(EISDIR);
    } else if (!S_ISREG(info.st_mode)) {
        return whyNotRegularFile(path);
    }
    // A folder not made yet is made by the write.
    if (::access(folderOf(path).c_str(), W_OK) != 0 && errno != ENOENT)
        return std::strerror(errno);
    return std::string();
}

void setWriteFault(int error) {
    g_writeFault = error;
}

int getWriteFault() {
    return g_writeFault;
}

void noteWriteFailure(const std::string& path, int error) {
    noteWriteFailure(path, std::string(std::strerror(error)));
}

// Once a failure is noted, later ones are dropped, even after it has been taken; only
// resetWriteFailures clears it.
void noteWriteFailure(const std::string& path, const std::string& reason) {
    cFailureState& state = failures();
    if (state.noted)
        return;
    state.noted = true;
    state.first = cWriteFailure{path, reason};
}

bool takeWriteFailure(cWriteFailure& failure) {
    cFailureState& state = failures();
    if (!state.noted || state.taken)
        return false;
    state.taken = true;
    failure = state.first;
    return true;
}

void resetWriteFailures() {
    failures() = cFailureState{};
}

// The signal is set aside first so that a write past the file-size limit fails with EFBIG instead
// of ending the process.
cAtomicFile::cAtomicFile(const std::wstring& target, bool keepContents) {
    wideToUtf8(target, m_target);
    ignoreFileSizeSignal();
    // Logs and notes the reason, then returns the wide text for the caller to throw; cantOpen uses
    // errno, or EIO when errno is 0.
    auto cantOpenFor = [&](const std::string& reason) {
        logError("Can't open file \"" + m_target + "\". " + reason);
        noteWriteFailure(m_target, reason);
        return std::wstring(L"Can't open file \"" + target + L"\".");
    };
    auto cantOpen = [&] { return cantOpenFor(std::strerror(errno ? errno : EIO)); };

    // ENOSPC is let through here: a full disk makes the write fail at close, not the open.
    if (g_writeFault != 0 && g_writeFault != ENOSPC) {
        errno = g_writeFault;
        throw cantOpen();
    }
    // The rename would replace a link that loops, or a FIFO or a device (or the link to one),
    // which are the player's to remove (a folder refuses it by itself).
    struct stat info {};
    // Only a loop stops here; stat failing because nothing is there lets a new file be made.
    if (::stat(m_target.c_str(), &info) != 0 && errno == ELOOP)
        throw cantOpen();
    const std::string notRegular = whyNotRegularFile(m_target);
    if (!notRegular.empty())
        throw cantOpenFor(notRegular);

    int source = -1;
    if (keepContents) {
        // openDescriptor refuses a target that is missing or not a regular file, so keepContents
        // needs an existing regular target.
        source = openDescriptor(m_target, GENERIC_READ, OPEN_EXISTING);
        if (source < 0)
            throw cantOpen();
    }
    // A leading '.' keeps a temporary file left by a crash out of the file system's listings.
    size_t slash = m_target.rfind('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Example: "save/game.xml" gives "save/.game.xml.tmp-XXXXXX"; mkostemp replaces the six X
    // characters and creates the file with owner-only permissions.
    std::string pattern = m_target.substr(0, nameStart) + "." + m_target.substr(nameStart) + ".tmp-XXXXXX";
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0) {
        // errno is saved because closing the source may change it.
        int error = errno;
        if (source >= 0)
            ::close(source);
        errno = error;
        throw cantOpen();
    }
    // A non-empty m_temp marks a temporary still to be committed; close() and fail() rely on it.
    m_temp = pattern;
    if (source >= 0) {
        char buffer[65536];
        // Copies in 64 KiB chunks, retrying reads broken by a signal; the first error ends the
        // copy and is kept in m_error.
        for (;;) {
            ssize_t got = ::read(source, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                m_error = errno;
                break;
            }
            if (got == 0)
                break;
            // The base write is called, so the injected ENOSPC does not stop the copy; it still
            // fails the file at close.
            if (cFile::write(buffer, static_cast<int32_t>(got)) != got) {
                m_error = errno ? errno : EIO;
                break;
            }
        }
        ::close(source);
        if (m_error != 0) {
            closeDescriptor();
            ::unlink(m_temp.c_str());
            errno = m_error;
            throw cantOpen();
        }
        ::lseek(m_fd, 0, SEEK_SET);
    }
}

// fail() throws a std::string after logging it, so only other exceptions are reported here.
cAtomicFile::~cAtomicFile() {
    try {
        close();
    } catch (const std::string&) {
        // fail() has logged it.
    } catch (...) {
        reportCloseFailure("Can't write file \"" + m_target + "\".");
    }
}

// Under the injected ENOSPC nothing reaches the disk and the error is kept for close(). errno is
// cleared so that a short write leaving it at 0 counts as ENOSPC.
int32_t cAtomicFile::write(const void* buffer, int32_t count) {
    if (g_writeFault == ENOSPC) {
        if (m_error == 0)
            m_error = ENOSPC;
        return 0;
    }
    errno = 0;
    int32_t written = cFile::write(buffer, count);
    if (written < count && m_error == 0)
        m_error = errno ? errno : ENOSPC;
    return written;
}

// m_temp is cleared so a later close() returns at once, and the handler is moved out so it runs
// only once.
void cAtomicFile::fail(int error) {
    closeDescriptor();
    ::unlink(m_temp.c_str());
    m_temp.clear();
    CloseHandler handler = std::move(m_onClose);
    m_onClose = nullptr;
    std::string text = "Can't write file \"" + m_target + "\". " + std::strerror(error);
    reportCloseFailure(text);
    noteWriteFailure(m_target, error);
    if (handler)
        handler(false);
    throw text;
}

// An empty m_temp means the file was already committed or failed.
void cAtomicFile::close() {
    if (m_temp.empty())
        return;
    // An empty file written on a full disk fails as well.
    if (m_error == 0 && g_writeFault == ENOSPC)
        m_error = ENOSPC;
    if (m_error != 0)
        fail(m_error);
    // The data must be on disk before the target's name points at it.
    if (::fsync(m_fd) != 0)
        fail(errno);
    // Keep the permissions of the file being replaced.
    struct stat old {};
    // Where no target exists yet, the temporary keeps the owner-only mode mkostemp gave it.
    if (::stat(m_target.c_str(), &old) == 0)
        ::fchmod(m_fd, old.st_mode & 07777);
    int closed = ::close(m_fd);
    m_fd = -1;
    // EINTR is not a failure, since the descriptor is released either way.
    if (closed != 0 && errno != EINTR)
        fail(errno);
    // rename replaces the target in one step; the old contents stay until here.
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        fail(errno);
    m_temp.clear();
    // Syncing the folder makes the rename itself durable; a folder that cannot be opened is
    // skipped.
    int folder = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    // Reached only after the rename succeeded, so the handler hears true.
    CloseHandler handler = std::move(m_onClose);
    m_onClose = nullptr;
    if (handler)
        handler(true);
}

} // namespace Engine
