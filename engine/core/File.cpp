/*
 * Implements cFile on POSIX descriptors. openDescriptor maps the Win32-valued access bits and
 * creation modes to open flags, opens without blocking so a FIFO cannot stall it, checks through
 * fstat that a regular file was opened, then restores blocking mode. The two constructors throw
 * the open failure as a narrow or wide string to match the name given. read and write loop until
 * the whole count is moved, retrying calls broken by EAGAIN or EINTR; sizes are 64-bit and
 * positions 32-bit.
 */
#include "engine/core/File.h"

#include "engine/core/ExceptionLog.h"
#include "engine/core/String.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

// Without a 64-bit off_t, lseek could not report sizes past 2 GiB.
static_assert(sizeof(off_t) == 8, "file sizes past 2 GiB need a 64-bit off_t");

namespace {

bool retryable(int error) {
    return error == EAGAIN || error == EINTR;
}

std::string utf8Path(const std::wstring& name) {
    std::string path;
    wideToUtf8(name, path);
    return path;
}

// The folder case is reached through openDescriptor only; whyNotRegularFile returns empty for a
// folder.
const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISDIR(mode))
        return "a folder";
    return "something else";
}

// Example: a FIFO gives "it is a FIFO, not a regular file".
std::string notRegularText(mode_t mode) {
    return std::string("it is ") + kindOf(mode) + ", not a regular file";
}

// The text stays the caller's; the log gets it with the reason the system gave.
void logOpenFailure(const std::string& path, uint32_t access, int error) {
    if (access & GENERIC_WRITE)
        logError("Can't open file \"" + path + "\". " + std::strerror(error));
}

} // namespace

// stat follows links; nothing there, or a link that loops, gives empty, as do a regular file and a
// folder.
std::string whyNotRegularFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))
        return std::string();
    return notRegularText(info.st_mode);
}

// sigaction with a null new action only reads the current disposition, so the signal is ignored
// only while it has its default handler.
void ignoreFileSizeSignal() {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGXFSZ, SIG_IGN);
}

// Read and write give O_RDWR, write alone O_WRONLY, anything else O_RDONLY. OPEN_EXISTING adds no
// flag, so a missing file fails with ENOENT; CREATE_ALWAYS creates with owner read and write
// (before the umask) and truncates.
int cFile::openDescriptor(const std::string& path, uint32_t access, uint32_t creation) {
    int flags = O_RDONLY;
    if ((access & GENERIC_READ) && (access & GENERIC_WRITE))
        flags = O_RDWR;
    else if (access & GENERIC_WRITE)
        flags = O_WRONLY;
    flags |= O_CLOEXEC;
    if (access & GENERIC_WRITE)
        ignoreFileSizeSignal();
    if (creation == CREATE_ALWAYS)
        flags |= O_CREAT | O_TRUNC;
    // A FIFO would wait for a writer (or a reader) for good.
    flags |= O_NONBLOCK;
    int fd;
    do {
        fd = ::open(path.c_str(), flags, S_IRUSR | S_IWUSR);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fd;
    struct stat info {};
    // fstat checks what was actually opened. A folder sets errno to EISDIR and any other kind
    // EINVAL; a failed fstat leaves the mode 0, which gives EINVAL and "something else".
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        logError("The file \"" + path + "\" cannot be opened and is left as it is: " + notRegularText(info.st_mode));
        ::close(fd);
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

cFile::cFile(const std::string& name, uint32_t access, uint32_t creation) {
    m_fd = openDescriptor(name, access, creation);
    if (m_fd < 0) {
        logOpenFailure(name, access, errno);
        throw std::string("Can't open file \"" + name + "\".");
    }
}

cFile::cFile(const std::wstring& name, uint32_t access, uint32_t creation) {
    std::string path = utf8Path(name);
    m_fd = openDescriptor(path, access, creation);
    if (m_fd < 0) {
        logOpenFailure(path, access, errno);
        throw std::wstring(L"Can't open file \"" + name + L"\".");
    }
}

cFile::~cFile() {
    closeDescriptor();
}

// Measuring moves to the end, so the position is reset to the start; a failed lseek gives -1, and
// a closed file 0.
int64_t cFile::getSize() {
    if (m_fd < 0)
        return 0;
    ::lseek(m_fd, 0, SEEK_SET);
    const off_t size = ::lseek(m_fd, 0, SEEK_END);
    ::lseek(m_fd, 0, SEEK_SET);
    return int64_t(size);
}

int32_t cFile::seek(int32_t offset, int origin) {
    if (m_fd < 0)
        return 0;
    // Any origin but 1 or 2 is taken as SEEK_SET.
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    const off_t position = ::lseek(m_fd, offset, whence);
    // Example: a position of 3 GiB gives -1; a failed lseek gives -1 as well, by the cast.
    return position > INT32_MAX ? -1 : static_cast<int32_t>(position);
}

// Returns fewer bytes than asked at the end of the file or on a lasting error; 0 for a count of 0
// or less.
int32_t cFile::read(void* buffer, int32_t count) {
    if (count <= 0 || m_fd < 0)
        return 0;
    auto* out = static_cast<char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        ssize_t got = ::read(m_fd, out + done, static_cast<size_t>(count - done));
        if (got > 0)
            done += static_cast<int32_t>(got);
        else if (got == 0 || !retryable(errno))
            break;
    }
    return done;
}

// A short result after a failed call leaves that call's errno set, which cAtomicFile::write reads.
int32_t cFile::write(const void* buffer, int32_t count) {
    if (count <= 0 || m_fd < 0)
        return 0;
    auto* in = static_cast<const char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        ssize_t put = ::write(m_fd, in + done, static_cast<size_t>(count - done));
        if (put > 0)
            done += static_cast<int32_t>(put);
        else if (put == 0 || !retryable(errno))
            break;
    }
    return done;
}

void cFile::close() {
    closeDescriptor();
}

// Can be called again: the descriptor is marked -1 after the first close.
void cFile::closeDescriptor() {
    if (m_fd < 0)
        return;
    // After EINTR Linux has already released the descriptor; closing again could hit a reused one.
    ::close(m_fd);
    m_fd = -1;
}

} // namespace Engine
