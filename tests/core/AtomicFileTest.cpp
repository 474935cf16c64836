/*
 * Tests cAtomicFile, which replaces a file's contents only when it is closed, along with the
 * write-failure record it keeps. Each test works in a temporary folder and checks the target's
 * contents, the close handler's committed flag, and that no extra file remains. It also checks the
 * messages thrown or written to error.log. Failures are forced with a file size limit, a folder or
 * special file at the target path, a missing folder, or an error code injected with setWriteFault.
 * The size-limit case runs in a forked child so the signal cannot end the test process.
 */
#include "engine/core/AtomicFile.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine;
using TestSupport::TempFolder;

namespace {

// Widens byte by byte, so only ASCII paths come through unchanged.
std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// Counts every entry, so a leftover temporary file shows as a count above 1.
size_t fileCount(const TempFolder& folder) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++count;
    }
    return count;
}

} // namespace

TEST(AtomicFileTest, TargetChangesOnlyWhenClosed) {
    TempFolder folder;
    folder.write("settings.xml", "old");
    std::vector<bool> closes;
    {
        // false starts the new contents empty instead of from the old file.
        cAtomicFile file(wide(folder.file("settings.xml")), false);
        file.setCloseHandler([&](bool committed) { closes.push_back(committed); });
        EXPECT_EQ(file.write("new", 3), 3);
        // Written but not closed: the target still holds the old contents.
        EXPECT_EQ(folder.read("settings.xml"), "old");
    }
    EXPECT_EQ(folder.read("settings.xml"), "new");
    // The handler runs once, at destruction, with true for a committed replace.
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_EQ(fileCount(folder), 1u);
}

TEST(AtomicFileTest, ShortWriteLeavesTheOldFileAndIsReported) {
    TempFolder folder;
    folder.write("profile.xml", "saved progress");
    std::string path = folder.file("profile.xml");
    std::vector<bool> closes;
    {
        // Caps file size within this scope, so the 4096-byte write stops short.
        TestSupport::FileSizeLimit limit(1024);
        cAtomicFile file(wide(path), false);
        file.setCloseHandler([&](bool committed) { closes.push_back(committed); });
        std::string big(4096, 'x');
        EXPECT_LT(file.write(big.data(), 4096), 4096);
        try {
            file.close();
            ADD_FAILURE() << "close must report the failed write";
        } catch (const std::string& text) {
            // close throws a std::string that starts with the path message; rfind at 0 checks that
            // prefix.
            EXPECT_EQ(text.rfind("Can't write file \"" + path + "\". ", 0), 0u) << text;
        }
    }
    EXPECT_EQ(folder.read("profile.xml"), "saved progress");
    // Nothing was committed, so the handler got false and the old file stands.
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_EQ(fileCount(folder), 1u);
}

TEST(AtomicFileTest, FailedRenameIsReportedAndDestructorNeverThrows) {
    TempFolder folder;
    // A folder at the target path makes the final replace fail.
    std::filesystem::create_directory(folder.file("taken"));
    {
        cAtomicFile file(wide(folder.file("taken")), false);
        file.write("x", 1);
        EXPECT_THROW(file.close(), std::string);
        file.close(); // a second close has nothing left to do
    }
    {
        cAtomicFile file(wide(folder.file("taken")), false);
        file.write("x", 1);
    } // the failure goes to the log, not out of the destructor
    // The destructor's failure appears in error.log in the working folder.
    std::string log = TestSupport::readFileBytes("error.log");
    EXPECT_NE(log.find("Can't write file \"" + folder.file("taken") + "\""), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken")));
    EXPECT_EQ(fileCount(folder), 1u);
}

TEST(AtomicFileTest, KeepContentsStartsFromTheOldFile) {
    TempFolder folder;
    folder.write("data.bin", "0123456789");
    {
        // true starts from a copy of the old contents, so seeking to 4 and writing 2 bytes changes
        // only bytes 4 and 5: "0123456789" becomes "0123ab6789".
        cAtomicFile file(wide(folder.file("data.bin")), true);
        EXPECT_EQ(file.seek(4, 0), 4);
        file.write("ab", 2);
    }
    EXPECT_EQ(folder.read("data.bin"), "0123ab6789");
    // Keeping the contents of a missing file throws a std::wstring at construction.
    EXPECT_THROW(cAtomicFile(wide(folder.file("missing.bin")), true), std::wstring);
}

TEST(AtomicFileTest, FileSizeLimitIsAFailedWriteNotTheEndOfTheProcess) {
    TempFolder folder;
    folder.write("save.bin", "old");
    std::string path = folder.file("save.bin");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As a fresh process starts: the signal's default ends the process.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        // A 512-byte soft limit makes the 4096-byte write exceed it. The child exits 0 only if
        // close throws with the system's "File too large" text, showing that SIGXFSZ did not end
        // it.
        small.rlim_cur = 512;
        setrlimit(RLIMIT_FSIZE, &small);
        try {
            cAtomicFile file(wide(path), false);
            std::string big(4096, 'x');
            file.write(big.data(), 4096);
            file.close();
        } catch (const std::string& text) {
            _exit(text.find("File too large") != std::string::npos ? 0 : 3);
        }
        // Status 4 means close did not throw.
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(folder.read("save.bin"), "old");
}

TEST(AtomicFileTest, FailedOpenKeepsItsTextAndLogsTheReason) {
    TempFolder folder;
    std::string path = folder.file("no/such/folder/x.xml");
    try {
        cAtomicFile file(wide(path), false);
        ADD_FAILURE() << "the open must fail";
    } catch (const std::wstring& text) {
        // The thrown text carries no reason; only error.log gets the system's reason.
        EXPECT_EQ(text, wide("Can't open file \"" + path + "\"."));
    }
    std::string log = TestSupport::readFileBytes("error.log");
    EXPECT_NE(log.find("Can't open file \"" + path + "\". No such file or directory"), std::string::npos) << log;
}

// What stands where the file should be (a link that loops, a FIFO, a link to a device), or a folder
// that cannot take it: the write fails, nothing there is replaced, no temporary file stays, and
// the first failure is kept for the player once.
TEST(AtomicFileTest, WhatCannotBeWrittenIsNeverReplacedAndTheFirstFailureIsKept) {
    enum ePlace { FILE_THERE, LOOP, FIFO, DEVICE };
    struct Case {
        const char* what;
        int fault;
        ePlace place;
        const char* reason;
    };
    // A fault of 0 injects nothing. The first three cases fail on what sits at the path; the last
    // two fail on an ordinary file through the injected error code.
    const Case cases[] = {
        {"a link that loops", 0, LOOP, "Too many levels of symbolic links"},
        {"a FIFO", 0, FIFO, "it is a FIFO, not a regular file"},
        {"a link to a device", 0, DEVICE, "it is a device, not a regular file"},
        {"a read-only folder", EROFS, FILE_THERE, "Read-only file system"},
        {"a full disk", ENOSPC, FILE_THERE, "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder.file("profile.xml");
        if (c.place == LOOP)
            std::filesystem::create_symlink("profile.xml", path);
        else if (c.place == FIFO)
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else if (c.place == DEVICE)
            std::filesystem::create_symlink("/dev/null", path);
        else
            folder.write("profile.xml", "saved progress");
        // Clears any failure recorded by an earlier case, so takeWriteFailure sees only this one.
        resetWriteFailures();
        setWriteFault(c.fault);
        // Gives the same reason that the failed write then records.
        EXPECT_EQ(whyPathCannotBeWritten(path), c.reason);
        EXPECT_ANY_THROW({
            cAtomicFile file(wide(path), false);
            file.write("new", 3);
            file.close();
        });
        // Cleared before the checks, so reads and the later rewrite go through normally.
        setWriteFault(0);
        std::error_code error;
        // symlink_status examines a link itself rather than its target, so the link, FIFO or old
        // file must still stand unchanged.
        const auto status = std::filesystem::symlink_status(path, error);
        if (c.place == FIFO)
            EXPECT_TRUE(std::filesystem::is_fifo(status));
        else if (c.place != FILE_THERE)
            EXPECT_TRUE(std::filesystem::is_symlink(status));
        else
            EXPECT_EQ(folder.read("profile.xml"), "saved progress");
        EXPECT_EQ(fileCount(folder), 1u);
        cWriteFailure failure;
        ASSERT_TRUE(takeWriteFailure(failure));
        EXPECT_EQ(failure.path, path);
        EXPECT_EQ(failure.reason, c.reason);
        EXPECT_FALSE(takeWriteFailure(failure)) << "the player is told once";
        if (c.place == FILE_THERE) {
            // Writable again: the next write goes through.
            cAtomicFile file(wide(path), false);
            file.write("new", 3);
            file.close();
            EXPECT_EQ(folder.read("profile.xml"), "new");
        }
    }
    // Leaves no recorded failure for later tests.
    resetWriteFailures();
}
