#include "engine/core/File.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace Engine;
using TestSupport::readFileBytes;
using TestSupport::TempFolder;

TEST(FileTest, ZeroCountsAndClosedFilesGiveZero) {
    TempFolder folder;
    folder.write("a.bin", "abc");
    cFile file(folder.file("a.bin"), GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    char buffer[4];
    EXPECT_EQ(file.read(buffer, 0), 0);
    EXPECT_EQ(file.write("x", 0), 0);
    file.close();
    EXPECT_EQ(file.getSize(), 0);
    EXPECT_EQ(file.seek(2, 0), 0);
    EXPECT_EQ(file.read(buffer, 3), 0);
    file.close();
}

TEST(FileTest, GetSizeRewindsToTheStart) {
    TempFolder folder;
    std::string bytes(300, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i);
    folder.write("a.bin", bytes);
    cFile file(folder.file("a.bin"), GENERIC_READ, OPEN_EXISTING);
    char buffer[100];
    ASSERT_EQ(file.read(buffer, 100), 100);
    EXPECT_EQ(file.getSize(), 300);
    ASSERT_EQ(file.read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], 0);
}

TEST(FileTest, SeekOriginsAndShortRead) {
    TempFolder folder;
    folder.write("a.bin", "0123456789");
    cFile file(folder.file("a.bin"), GENERIC_READ, OPEN_EXISTING);
    EXPECT_EQ(file.seek(4, 0), 4);
    EXPECT_EQ(file.seek(2, 1), 6);
    EXPECT_EQ(file.seek(-3, 2), 7);
    EXPECT_EQ(file.seek(1, 9), 1); // an unknown origin counts from the start
    char buffer[20];
    EXPECT_EQ(file.read(buffer, 20), 9);
    EXPECT_EQ(std::string(buffer, 9), "123456789");
}

TEST(FileTest, CreateAlwaysTruncatesAndOpenExistingThrowsForMissingFiles) {
    TempFolder folder;
    folder.write("a.bin", "old contents");
    {
        cFile file(folder.file("a.bin"), GENERIC_WRITE, CREATE_ALWAYS);
        EXPECT_EQ(file.write("new", 3), 3);
    }
    EXPECT_EQ(folder.read("a.bin"), "new");

    std::string missing = folder.file("missing.bin");
    try {
        cFile file(missing, GENERIC_READ, OPEN_EXISTING);
        FAIL();
    } catch (const std::string& text) {
        EXPECT_EQ(text, "Can't open file \"" + missing + "\".");
    }
    try {
        cFile file(std::wstring(missing.begin(), missing.end()), GENERIC_READ, 7);
        FAIL();
    } catch (const std::wstring& text) {
        EXPECT_EQ(text, L"Can't open file \"" + std::wstring(missing.begin(), missing.end()) + L"\".");
    }
}

// A FIFO (with no writer), a device (through a link, as a player's folder may hold one) or a folder
// in a file's place: the open returns at once and is refused, for reading and for writing, and
// the log names the path and what stands there.
TEST(FileTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    struct Case {
        const char* what;
        const char* logged;
    };
    const Case cases[] = {
        {"fifo", "it is a FIFO, not a regular file"},
        {"device", "it is a device, not a regular file"},
        {"folder", "it is a folder, not a regular file"},
    };
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.file("device"));
    std::filesystem::create_directory(folder.file("folder"));
    for (const Case& c : cases) {
        const std::string path = folder.file(c.what);
        for (uint32_t access : {GENERIC_READ, GENERIC_WRITE}) {
            SCOPED_TRACE(std::string(c.what) + (access == GENERIC_READ ? " read" : " written"));
            const size_t logged = std::filesystem::exists("error.log") ? readFileBytes("error.log").size() : 0;
            EXPECT_THROW(cFile(path, access, OPEN_EXISTING), std::string);
            const std::string log = readFileBytes("error.log").substr(logged);
            // Written, a FIFO without a reader and a folder are refused by the system itself.
            if (access == GENERIC_READ || std::string(c.what) == "device") {
                EXPECT_NE(log.find("\"" + path + "\" cannot be opened and is left as it is: " + c.logged),
                          std::string::npos)
                    << log;
            }
        }
    }
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file("fifo")));
    EXPECT_EQ(whyNotRegularFile(folder.file("fifo")), "it is a FIFO, not a regular file");
    EXPECT_EQ(whyNotRegularFile(folder.file("device")), "it is a device, not a regular file");
    EXPECT_EQ(whyNotRegularFile(folder.file("folder")), "");
}

// Sizes past 2 GiB (sparse files: no disk is used) are told whole; a seek past 2 GiB, which no
// 32-bit position holds, gives -1.
TEST(FileTest, SizesAre64Bit) {
    TempFolder folder;
    for (const int64_t size : {int64_t(2000000000), int64_t(1) << 31, int64_t(5) << 30}) {
        SCOPED_TRACE(size);
        const std::string path = folder.file("big.bin");
        folder.write("big.bin", "");
        std::filesystem::resize_file(path, uintmax_t(size));
        cFile file(path, GENERIC_READ, OPEN_EXISTING);
        EXPECT_EQ(file.getSize(), size);
        EXPECT_EQ(file.seek(0, IDataStream::SEEK_FROM_END), size > INT32_MAX ? -1 : int32_t(size));
    }
}
