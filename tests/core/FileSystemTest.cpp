/*
 * Tests a cFileSystem that merges a user folder, a data folder and pack archives into one name
 * space of case-folded names. The tests cover which source wins, writes that shadow and deletes
 * that fall back, reading zip and zip64 packs, listing, error texts, moving files in, and user
 * files that are held back. Each test lays out its files through the fixture's folders and then
 * builds one file system with make(). Only one may exist at a time, so an instance must be
 * released before the next one is made. The helpers read and write whole names, build sample text,
 * turn whatever an action throws into a string, and assemble a zip64 pack byte by byte.
 */
#include "engine/core/FileSystem.h"

#include "engine/core/AtomicFile.h"
#include "tests/support/DataFolders.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PackBuilder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Engine;
using TestSupport::writePack;

namespace {

// Reads the whole file through readFile and returns its bytes as a string. Anything readFile
// throws passes through, so tests that expect an error wrap the call in thrownText.
std::string readAll(IFileSystem& fs, const std::string& name) {
    std::vector<uint8_t> bytes;
    fs.readFile(name, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Opens the name with the create flag set and asserts that the whole string was written. Because
// ASSERT_EQ is fatal inside a void helper, a short write ends only this helper; the calling test
// keeps running.
void writeName(IFileSystem& fs, const std::string& name, const std::string& bytes) {
    auto file = fs.openWrite(name, true);
    ASSERT_EQ(file->write(bytes.data(), static_cast<int32_t>(bytes.size())), static_cast<int32_t>(bytes.size()));
    file->close();
}

// Cycles through the 23 letters 'a' to 'w'. For example, i = 22 gives 'w' and i = 23 gives 'a'
// again, so the text repeats but is not a run of a single byte.
std::string sample(size_t size) {
    std::string text;
    for (size_t i = 0; i < size; ++i)
        text += char('a' + i % 23);
    return text;
}

// The catch clauses are tried in order: std::string, std::wstring, const char*, then
// std::exception::what(). A wide string is narrowed by cutting each character to a char, which
// keeps ASCII messages intact. Any other thrown type propagates. When nothing is thrown, the
// marker "(nothing thrown)" is returned, so a missing error shows up as a mismatch against the
// expected text.
template <class F> std::string thrownText(F&& action) {
    try {
        action();
    } catch (const std::string& text) {
        return text;
    } catch (const std::wstring& text) {
        return std::string(text.begin(), text.end());
    } catch (const char* text) {
        return text;
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

// Appends the low 16 bits least significant byte first, so 0x1234 becomes 0x34 then 0x12; higher
// bits are dropped.
void put16(std::string& out, uint32_t value) {
    out += char(value & 0xFF);
    out += char(value >> 8 & 0xFF);
}

// Two put16 calls, low half first, give four little-endian bytes, as the zip format requires for
// its fixed fields.
void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// One stored entry in the form other zip programs write in zip64 mode: the local header's sizes and
// the directory record's uncompressed size are 0xFFFFFFFF, the real ones sit in zip64 extra
// fields (in the directory behind another field).
std::string zip64StoredPack(const std::string& name, const std::string& bytes) {
    // zlib's crc32 is started from 0 over the raw bytes. Since the entry is stored, this one
    // checksum is right for both the local header and the directory record.
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
    const uint32_t size = uint32_t(bytes.size());
    std::string out;
    // The local header's fixed part is 30 bytes up to the name: signature 4, version needed 2,
    // flags 2, method 2 (0, stored), time and date 4, crc 4, two sizes 4 each, name length 2,
    // extra length 2.
    put32(out, 0x04034b50);
    put16(out, 45);
    put16(out, 0);
    put16(out, 0);
    put32(out, 0);
    put32(out, crc);
    put32(out, 0xFFFFFFFFu);
    put32(out, 0xFFFFFFFFu);
    put16(out, uint32_t(name.size()));
    // 20 is the zip64 field's 4-byte id and length plus its 16-byte payload, written just after
    // the name.
    put16(out, 20);
    out += name;
    // The payload carries two 64-bit sizes, each as a low word followed by a zero high word. Both
    // equal the stored length because nothing is compressed.
    put16(out, 0x0001);
    put16(out, 16);
    put32(out, size);
    put32(out, 0);
    put32(out, size);
    put32(out, 0);
    // The stored data follows directly after the header's extra field, with no data descriptor,
    // because flag bit 0 was written.
    out += bytes;
    // Only one directory value is 0xFFFFFFFF, so the directory's zip64 field carries a single
    // 64-bit value (length 8). The time stamp field before it makes a reader walk past a foreign
    // field to find it.
    std::string extra;
    put16(extra, 0x5455); // a time stamp field
    put16(extra, 5);
    // The length 5 in the constructor is required: the literal holds NUL bytes, which would end a
    // plain C string after its first byte.
    extra += std::string("\x01\0\0\0\0", 5);
    put16(extra, 0x0001);
    put16(extra, 8);
    put32(extra, size);
    put32(extra, 0);
    // The directory's start offset is taken before anything is appended, because the end record at
    // 125 must point to it.
    const uint32_t directory = uint32_t(out.size());
    // Central directory record: signature, version made by and version needed (both 45), flags,
    // method 0, time and date, crc, the real compressed size, then the masked uncompressed size.
    put32(out, 0x02014b50);
    put16(out, 45);
    put16(out, 45);
    put16(out, 0);
    put16(out, 0);
    put32(out, 0);
    put32(out, crc);
    put32(out, size);
    put32(out, 0xFFFFFFFFu);
    put16(out, uint32_t(name.size()));
    put16(out, uint32_t(extra.size()));
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put32(out, 0);
    // The local header offset is 0 because the entry's header opens the pack; the 0 before it is
    // the external attributes.
    put32(out, 0);
    out += name + extra;
    // Spans the record's fixed part, the name and the extra field. All offsets fit in 32 bits, so
    // no zip64 end record is written.
    const uint32_t directorySize = uint32_t(out.size()) - directory;
    // End of directory record: disk numbers 0 and 0, one entry on this disk and one in total, the
    // directory's size and offset, and a zero comment length.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    put32(out, directorySize);
    put32(out, directory);
    put16(out, 0);
    return out;
}

// The fixture builds the file system over the fixture's data folder with "pack" as its second
// argument and an optional pack filter. gtest creates a fresh fixture, and so fresh folders, for
// every test.
class FileSystemTest : public ::testing::Test {
protected:
    std::unique_ptr<cFileSystem> make(cFileSystem::PackFilter filter = nullptr) const {
        return std::make_unique<cFileSystem>(m_folders.dataFolder(), "pack", std::move(filter));
    }

    TestSupport::DataFolders m_folders;
};

} // namespace

// A second construction throws while the first is alive. After the scope ends, the getter is null
// again, so destruction unregisters the instance.
TEST_F(FileSystemTest, GetterFollowsTheLifetime) {
    EXPECT_EQ(getFileSystem(), nullptr);
    {
        auto fs = make();
        EXPECT_EQ(getFileSystem(), fs.get());
        EXPECT_EQ(thrownText([&] { make(); }), "Object already exist.");
    }
    EXPECT_EQ(getFileSystem(), nullptr);
}

// Packs are found in subfolders of the data folder (sub/b.pack) and in the user folder. The pack
// files themselves never become names, as 174–175 check.
TEST_F(FileSystemTest, PrecedenceOfUserFolderDataFolderAndPacks) {
    m_folders.writeData("both.txt", "data file");
    m_folders.writeData("shadowed.txt", "data file");
    writePack(m_folders.dataPath("a.pack"),
              {{"both.txt", "pack a"}, {"packs.txt", "pack a"}, {"dataVsUser.txt", "pack a"}});
    writePack(m_folders.dataPath("sub/b.pack"), {{"packs.txt", "pack b"}, {"Deep/Inner.txt", "pack b"}});
    m_folders.writeUser("shadowed.txt", "user file");
    writePack(m_folders.userPath("mine.pack"), {{"dataVsUser.txt", "user pack"}, {"onlyUser.txt", "user pack"}});

    auto fs = make();
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"both.txt", "data file"},     // a plain data file beats a pack entry
        {"packs.txt", "pack b"},       // the pack that sorts last wins
        {"deep/inner.txt", "pack b"},  // entries are named from the pack's root
        {"shadowed.txt", "user file"}, // the user folder beats everything
        {"dataVsUser.txt", "pack a"},  // data packs beat user packs
        {"onlyUser.txt", "user pack"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readAll(*fs, c.name), c.expected) << c.name;
    EXPECT_FALSE(fs->exists("a.pack"));
    EXPECT_FALSE(fs->exists("sub/b.pack"));
}

// The forget hook receives names in lower case whatever spelling was written or deleted. Deleting
// a name that shadowed something makes the shipped file or pack entry visible again. A second
// delete of a name that is gone returns false.
TEST_F(FileSystemTest, WrittenFileShadowsUntilDeletedThenFallsBack) {
    m_folders.writeData("sys/Settings.xml", "shipped");
    writePack(m_folders.userPath("extra.pack"), {{"level.xml", "packed"}});
    auto fs = make();
    std::vector<std::string> forgotten;
    fs->setForgetHook([&](const std::string& name) { forgotten.push_back(name); });

    writeName(*fs, "Sys/Settings.xml", "mine");
    writeName(*fs, "level.xml", "edited");
    writeName(*fs, "fresh/new.xml", "new");
    EXPECT_TRUE(fs->isUserFile("SYS/SETTINGS.XML"));
    EXPECT_EQ(readAll(*fs, "sys/settings.xml"), "mine");
    EXPECT_EQ(readAll(*fs, "level.xml"), "edited");
    // Only the shadowing write of sys/settings.xml is checked to reach the hook; how often the
    // other writes call it is left open.
    EXPECT_NE(std::find(forgotten.begin(), forgotten.end(), "sys/settings.xml"), forgotten.end());

    forgotten.clear();
    EXPECT_TRUE(fs->deleteFile("SYS/settings.XML"));
    EXPECT_TRUE(fs->deleteFile("level.xml"));
    EXPECT_TRUE(fs->deleteFile("fresh/new.xml"));
    EXPECT_EQ(forgotten, (std::vector<std::string>{"sys/settings.xml", "level.xml", "fresh/new.xml"}));
    EXPECT_EQ(readAll(*fs, "sys/settings.xml"), "shipped");
    EXPECT_EQ(readAll(*fs, "level.xml"), "packed");
    EXPECT_FALSE(fs->exists("fresh/new.xml"));
    EXPECT_FALSE(fs->deleteFile("fresh/new.xml"));
}

// A write through a differently cased name must land on the existing file, not create a lower-case
// twin; 209 checks that no twin exists.
TEST_F(FileSystemTest, UserFileKeepsItsOnDiskCase) {
    m_folders.writeUser("Profiles/Player.XML", "old");
    auto fs = make();
    writeName(*fs, "profiles/player.xml", "new");
    EXPECT_EQ(TestSupport::readFileBytes(m_folders.userPath("Profiles/Player.XML")), "new");
    EXPECT_FALSE(std::filesystem::exists(m_folders.userPath("profiles/player.xml")));
    EXPECT_TRUE(fs->deleteFile("PROFILES/PLAYER.xml"));
    EXPECT_FALSE(std::filesystem::exists(m_folders.userPath("Profiles/Player.XML")));
}

// On write, a backslash acts as a folder separator: "Saves\\Slot.SAVE" lands at saves/slot.save.
// Folders that already exist keep their on-disk case (Profiles), while new folders and file names
// are written in lower case (sub/three.xml).
TEST_F(FileSystemTest, NewFilesAreWrittenLowerCaseInsideFoldersAsSpelledOnDisk) {
    m_folders.writeUser("Profiles/00000001.xml", "kept");
    auto fs = make();
    writeName(*fs, "Saves\\Slot.SAVE", "a");
    writeName(*fs, "profiles/00000002.XML", "b");
    writeName(*fs, "PROFILES/Sub/Three.xml", "c");
    EXPECT_EQ(TestSupport::readFileBytes(m_folders.userPath("saves/slot.save")), "a");
    EXPECT_EQ(TestSupport::readFileBytes(m_folders.userPath("Profiles/00000002.xml")), "b");
    EXPECT_EQ(TestSupport::readFileBytes(m_folders.userPath("Profiles/sub/three.xml")), "c");
    EXPECT_FALSE(std::filesystem::exists(m_folders.userPath("profiles")));
    EXPECT_EQ(readAll(*fs, "saves/slot.save"), "a");
}

// The two files shaped ".<name>.tmp-<suffix>" are expected to be removed by construction alone.
// ".notes.tmp-1" and the real settings file are left in place.
TEST_F(FileSystemTest, TemporaryFilesOfAnInterruptedWriteAreRemovedAtStart) {
    m_folders.writeUser(".settings.xml.tmp-Ab12Cd", "half");
    m_folders.writeUser("profiles/.00000001.xml.tmp-XyZ789", "half");
    m_folders.writeUser(".notes.tmp-1", "kept");
    m_folders.writeUser("settings.xml", "kept");
    auto fs = make();
    EXPECT_FALSE(std::filesystem::exists(m_folders.userPath(".settings.xml.tmp-Ab12Cd")));
    EXPECT_FALSE(std::filesystem::exists(m_folders.userPath("profiles/.00000001.xml.tmp-XyZ789")));
    EXPECT_TRUE(std::filesystem::exists(m_folders.userPath(".notes.tmp-1")));
    EXPECT_EQ(readAll(*fs, "settings.xml"), "kept");
}

// Two packs exercise two zip64 forms: one from writePack with its last flag set, and one
// hand-built by zip64StoredPack. Each name is first read inside thrownText, so a failure reports
// the thrown text instead of aborting the test.
TEST_F(FileSystemTest, Zip64PacksAreRead) {
    writePack(m_folders.dataPath("minizip64.pack"), {{"a.txt", sample(3000)}, {"b.txt", "bee"}}, false, true);
    m_folders.writeData("other64.pack", zip64StoredPack("c.txt", "stored in zip64 form"));
    auto fs = make();
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        EXPECT_EQ(thrownText([&] { readAll(*fs, name); }), "(nothing thrown)") << name;
    EXPECT_EQ(readAll(*fs, "a.txt"), sample(3000));
    EXPECT_EQ(readAll(*fs, "b.txt"), "bee");
    EXPECT_EQ(readAll(*fs, "c.txt"), "stored in zip64 form");
}

// The entries named with a backslash and with "../" are dropped, while the valid ones before and
// after them are still indexed. sys/constants.xml is not written by this test, so it comes from
// the folders the file system is built on. error.log is read from the working directory, and only
// the backslash entry's log line is checked.
TEST_F(FileSystemTest, PackEntriesWithUnsafeNamesAreSkippedTheRestIsRead) {
    writePack(m_folders.dataPath("mixed.pack"),
              {{"ui/ok.xml", "ok"}, {"ui\\win.xml", "x"}, {"../up.xml", "x"}, {"ui/last.xml", "last"}});
    auto fs = make();
    std::vector<std::string> names;
    fs->listNames("", names, true);
    EXPECT_EQ(names, (std::vector<std::string>{"sys/constants.xml", "ui/last.xml", "ui/ok.xml"}));
    EXPECT_EQ(readAll(*fs, "ui/last.xml"), "last");
    std::string log = TestSupport::readFileBytes("error.log");
    EXPECT_NE(log.find("Pack \"" + m_folders.dataPath("mixed.pack") +
                       "\" holds the entry \"ui\\win.xml\", which is skipped: its name holds a backslash."),
              std::string::npos)
        << log;
}

// Only ASCII letters are folded: the UTF-8 bytes for ß and É are matched as written. When reading,
// a backslash is an ordinary character, unlike on write, so the backslash spelling names nothing.
TEST_F(FileSystemTest, NamesIgnoreAsciiCaseButBackslashesAreNotSeparators) {
    m_folders.writeData("Meadow/Model/GameModel.xml", "model");
    m_folders.writeData("Fonts/Stra\xC3\x9F\xC3\x89.fnt", "font"); // UTF-8 on disk
    auto fs = make();
    EXPECT_EQ(readAll(*fs, "MEADOW/model/GAMEMODEL.xml"), "model");
    EXPECT_EQ(readAll(*fs, "fonts/STRA\xC3\x9F\xC3\x89.FNT"), "font");
    EXPECT_FALSE(fs->exists("Meadow\\Model\\GameModel.xml"));
}

// A leading dot on a file or on any folder in the path keeps a data file out. A pack's folder
// entry ("ui/") yields no name. The filter receives each pack's file name, and returning false
// drops that whole pack, so ui/other.xml is missing and ui/button.xml comes from kept.pack.
TEST_F(FileSystemTest, HiddenFilesFolderEntriesAndFilteredPacksStayOut) {
    m_folders.writeData(".hidden.xml", "x");
    m_folders.writeData(".svn/entries.xml", "x");
    m_folders.writeData("ui/.swap.xml", "x");
    writePack(m_folders.dataPath("kept.pack"), {{"ui/", ""}, {"ui/Button.xml", "kept"}});
    writePack(m_folders.dataPath("skipped.pack"), {{"ui/Button.xml", "skipped"}, {"ui/Other.xml", "skipped"}});
    auto fs = make([](const std::string& pack) { return pack != "skipped.pack"; });

    std::vector<std::string> names;
    fs->listNames("", names, true);
    EXPECT_EQ(names, (std::vector<std::string>{"sys/constants.xml", "ui/button.xml"}));
    EXPECT_EQ(readAll(*fs, "ui/button.xml"), "kept");
}

// The prefix is matched case-insensitively, and results come back lower-cased and sorted.
// "uix.xml" is excluded because the prefix includes the slash.
TEST_F(FileSystemTest, ListNamesByPrefix) {
    for (const char* name : {"ui/b.xml", "ui/A.xml", "ui/sub/c.xml", "uix.xml"})
        m_folders.writeData(name, "x");
    auto fs = make();
    std::vector<std::string> names;
    fs->listNames("UI/", names, true);
    EXPECT_EQ(names, (std::vector<std::string>{"ui/a.xml", "ui/b.xml", "ui/sub/c.xml"}));
    names.clear();
    // With the third argument false, the test expects nothing for a folder prefix but the one name
    // when the text spells a whole name; names is empty at that point, so it is not cleared again.
    fs->listNames("ui/", names, false);
    EXPECT_TRUE(names.empty());
    fs->listNames("ui/B.xml", names, false);
    EXPECT_EQ(names, (std::vector<std::string>{"ui/b.xml"}));
}

// listUserFolder returns bare file names directly inside the folder, without the pack or the
// subfolder. Their order is not fixed, hence the sort.
TEST_F(FileSystemTest, ListUserFolderGivesFilesWithoutPacks) {
    m_folders.writeUser("profiles/1.xml", "x");
    m_folders.writeUser("profiles/2.xml", "x");
    writePack(m_folders.userPath("profiles/old.pack"), {{"x.xml", "x"}});
    m_folders.writeUser("profiles/sub/3.xml", "x");
    auto fs = make();
    std::vector<std::string> list;
    fs->listUserFolder("profiles/", list);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::string>{"1.xml", "2.xml"}));
}

// An empty file returns 0 and leaves the caller's vector as it was, so callers that need an empty
// result must clear the vector themselves.
TEST_F(FileSystemTest, ReadFileOfEmptyFileLeavesTheVector) {
    m_folders.writeData("empty.txt", "");
    auto fs = make();
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(fs->readFile("empty.txt", bytes), 0);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
}

// gone.txt is removed after construction, so the file system still knows the name and the open
// fails on the real path. The three messages differ: an unknown name is quoted as the caller
// spelled it, while a failed open quotes the full data or user path. A failed openWrite does not
// register the name.
TEST_F(FileSystemTest, ErrorsNameTheFile) {
    m_folders.writeData("gone.txt", "x");
    auto fs = make();
    std::filesystem::remove(m_folders.dataPath("gone.txt"));
    std::vector<uint8_t> bytes;
    EXPECT_EQ(thrownText([&] { fs->readFile("Nothing/Here.xml", bytes); }), "File \"Nothing/Here.xml\" not found.");
    EXPECT_EQ(thrownText([&] { fs->openRead("gone.txt"); }),
              "Can't open file \"" + m_folders.dataPath("gone.txt") + "\".");
    EXPECT_EQ(thrownText([&] { fs->openWrite("missing.txt", false); }),
              "Can't open file \"" + m_folders.userPath("missing.txt") + "\".");
    EXPECT_FALSE(fs->exists("missing.txt"));
}

TEST_F(FileSystemTest, CorruptPackEntryIsAReadError) {
    std::string text(4000, 'a');
    writePack(m_folders.dataPath("bad.pack"), {{"big.txt", text}});
    // An invalid deflate block type right at the start of the entry's data.
    std::fstream pack(m_folders.dataPath("bad.pack"), std::ios::in | std::ios::out | std::ios::binary);
    // 30 is the fixed local header size counted in zip64StoredPack and 7 is the length of
    // "big.txt", so byte 37 is the first byte of the entry's data. This assumes writePack adds no
    // extra field to the local header.
    pack.seekp(30 + 7);
    pack.put('\xFF');
    pack.close();
    auto fs = make();
    std::vector<uint8_t> bytes;
    EXPECT_EQ(thrownText([&] { fs->readFile("big.txt", bytes); }), "Can't read file \"big.txt\".");
    // A failed read leaves the output vector empty.
    EXPECT_TRUE(bytes.empty());
}

TEST_F(FileSystemTest, BrokenPacksStopStartUpNamingThePack) {
    m_folders.writeData("broken.pack", "this is not a zip");
    // A pack that is not a zip stops construction, and the message names the pack's full path.
    EXPECT_EQ(thrownText([&] { make(); }), m_folders.dataPath("broken.pack") + " cannot be opened.");
}

TEST_F(FileSystemTest, OpenWriteKeepsContentsWithoutCreate) {
    m_folders.writeUser("log.txt", "first");
    auto fs = make();
    auto file = fs->openWrite("log.txt", false);
    // Without create, the old contents stay; the seek puts the position at the end, as the result
    // "first+second" shows.
    file->seek(0, 2);
    file->write("+second", 7);
    file->close();
    EXPECT_EQ(readAll(*fs, "log.txt"), "first+second");
}

// movePath takes real paths, replaces an existing destination, and makes the moved file readable
// by its logical name as a user file.
TEST_F(FileSystemTest, MovePathRegistersAUserFileAndReplacesTheDestination) {
    auto fs = make();
    std::string source = m_folders.userPath("incoming.tmp");
    TestSupport::writeFileBytes(source, "moved");
    m_folders.writeUser("saves/slot.save", "old");
    fs->movePath(source, m_folders.userPath("saves/slot.save"));
    EXPECT_FALSE(std::filesystem::exists(source));
    EXPECT_TRUE(fs->isUserFile("saves/slot.save"));
    EXPECT_EQ(readAll(*fs, "saves/slot.save"), "moved");
}

// Each stream keeps its own position. b reads 3 bytes, later 4 more (bytes 3 to 6), and finally
// gets 1 of the 2 it asks for, because 8 − 7 = 1 byte is left. That last read also shows a stream
// stays usable after the file system is destroyed.
TEST_F(FileSystemTest, PackStreamsOpenTogetherStayIndependent) {
    writePack(m_folders.dataPath("ui.pack"), {{"a.txt", "aaaaaaaa"}, {"b.txt", "bbbbbbbb"}});
    auto fs = make();
    char buffer[4];
    auto a = fs->openRead("a.txt");
    auto b = fs->openRead("b.txt");
    ASSERT_EQ(a->read(buffer, 2), 2);
    ASSERT_EQ(b->read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "bbb");
    a.reset();
    // Reading "bbbb" shows the reused handle starts at the beginning of b.txt, unaffected by b's
    // position.
    auto again = fs->openRead("B.TXT"); // takes the handle a gave back
    ASSERT_EQ(again->read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "bbbb");
    ASSERT_EQ(b->read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "bbbb");
    fs.reset();
    EXPECT_EQ(b->read(buffer, 2), 1); // streams outlive the file system
}

// app_directory names the user folder under the user data path, with its backslash turned into a
// slash. When app_directory is empty, window_title is used instead, and the folder is created. A
// missing app_directory, or one on another element, throws and leaves no instance registered.
TEST_F(FileSystemTest, UserFolderIsNamedByTheConstants) {
    std::string base = m_folders.userDataPath();
    struct Case {
        const char* constants;
        std::string userFolder;
    } cases[] = {
        {"<c><game app_directory='Studio\\Meadow' window_title='Title'/></c>", base + "Studio/Meadow/"},
        {"<c><game app_directory='' window_title='Meadow Game'/></c>", base + "Meadow Game/"},
    };
    for (const Case& c : cases) {
        m_folders.writeData("sys/constants.xml", c.constants);
        auto fs = make();
        EXPECT_EQ(fs->getUserFolder(), std::wstring(c.userFolder.begin(), c.userFolder.end())) << c.constants;
        EXPECT_TRUE(std::filesystem::is_directory(c.userFolder));
    }
    for (const char* constants : {"<c><game window_title=''/></c>", "<c><other app_directory='x'/></c>"}) {
        m_folders.writeData("sys/constants.xml", constants);
        EXPECT_EQ(thrownText([&] { make(); }), "app_directory not defined.") << constants;
        EXPECT_EQ(getFileSystem(), nullptr);
    }
}

// The move is tested only when /dev/shm is on a different device (a different st_dev) from the
// working directory, so a rename cannot work and the file must be copied. The process id keeps
// concurrent runs from sharing a source file.
TEST_F(FileSystemTest, MovePathAcrossDevicesCopiesAndReportsAShortCopy) {
    struct stat shm {
    }, here{};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(".", &here) != 0 || shm.st_dev == here.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm to move across";
    m_folders.writeUser("saves/slot.save", "old");
    auto fs = make();
    std::string source = "/dev/shm/meadow-move-" + std::to_string(::getpid());
    TestSupport::writeFileBytes(source, std::string(300000, 'm'));

    {
        // The size limit of 100000 bytes cuts the copy of the 300000-byte source short.
        // rfind(prefix, 0) == 0 checks that the message starts with the text shown. The
        // destination keeps "old", so a short copy never replaces it.
        TestSupport::FileSizeLimit limit(100000);
        EXPECT_EQ(thrownText([&] { fs->movePath(source, m_folders.userPath("saves/slot.save")); })
                      .rfind("File \"" + source + "\" can't be moved into \"" + m_folders.userPath("saves/slot.save") +
                                 "\".\n",
                             0),
                  0u);
    }
    EXPECT_EQ(readAll(*fs, "saves/slot.save"), "old");

    fs->movePath(source, m_folders.userPath("saves/slot.save"));
    EXPECT_EQ(readAll(*fs, "saves/slot.save"), std::string(300000, 'm'));
    EXPECT_TRUE(std::filesystem::exists(source)); // a copy leaves the source
    std::filesystem::remove(source);
}

// Construction still succeeds with the damaged signature; the error appears only when the entry is
// opened, and it names the entry in lower case along with the pack's path.
TEST_F(FileSystemTest, DamagedEntryHeaderNamesEntryAndPack) {
    writePack(m_folders.dataPath("ui.pack"), {{"a.txt", "aaaa"}});
    std::fstream pack(m_folders.dataPath("ui.pack"), std::ios::in | std::ios::out | std::ios::binary);
    pack.put('X'); // the entry's local header signature
    pack.close();
    auto fs = make();
    for (int attempt = 0; attempt < 2; ++attempt) // the failed handle is not kept for reuse
        EXPECT_EQ(thrownText([&] { fs->openRead("A.txt"); }),
                  "Cant't open file 'a.txt' in the '" + m_folders.dataPath("ui.pack") + "' pack.");
}

TEST_F(FileSystemTest, PathOperationsWorkOnRealPaths) {
    auto fs = make();
    // root sits beside the user folder, so writeUser reaches it through "../paths".
    std::string root = m_folders.userDataPath("paths");
    {
        auto file = fs->openPath(root + "/Deep/Er/New.bin", true);
        file->write("abc", 3);
    }
    m_folders.writeUser("../paths/top.txt", "x");
    m_folders.writeUser("../paths/.hidden/inner.txt", "x");
    EXPECT_TRUE(fs->pathExists(root + "/Deep/Er/New.bin"));
    // pathExists compares the real path exactly, so a differently cased spelling is not found.
    EXPECT_FALSE(fs->pathExists(root + "/deep/er/new.bin"));
    EXPECT_FALSE(fs->exists("deep/er/new.bin")); // real paths stay out of the name space

    std::wstring wideRoot(root.begin(), root.end());
    std::vector<std::wstring> flat, deep;
    // Non-recursive listing gives only top.txt. The recursive listing reaches Deep/Er/New.bin but
    // skips the .hidden folder, and a trailing slash on the root adds no double slash to the
    // results.
    fs->listFolder(wideRoot, flat, false);
    fs->listFolder(wideRoot + L"/", deep, true);
    std::sort(deep.begin(), deep.end());
    EXPECT_EQ(flat, std::vector<std::wstring>{wideRoot + L"/top.txt"});
    EXPECT_EQ(deep, (std::vector<std::wstring>{wideRoot + L"/Deep/Er/New.bin", wideRoot + L"/top.txt"}));
}

// A copy set aside never goes over an earlier one (it may be all that is left of a player's
// progress): it takes the first name of "<name>.bad", "<name>.bad.2", ... that nothing holds,
// whether a file, a folder or a link; a file that holds nothing leaves no copy.
TEST_F(FileSystemTest, ACopySetAsideGoesBesideTheEarlierOnes) {
    m_folders.writeUser("profiles/00000001.xml", "third");
    m_folders.writeUser("profiles/00000001.xml.bad", "first");
    std::filesystem::create_directories(m_folders.userPath("profiles/00000001.xml.bad.2"));
    std::filesystem::create_symlink("nowhere", m_folders.userPath("profiles/00000001.xml.bad.3"));
    m_folders.writeUser("empty.xml", "");
    auto fs = make();
    std::string copy;
    // A dangling link counts as taken too, so .bad, .bad.2 and .bad.3 are skipped and .bad.4 is
    // used. The copy's name keeps the caller's spelling ("Profiles/"), and the second call moves
    // on to .bad.5.
    EXPECT_EQ(keepBadCopy(*fs, "Profiles/00000001.xml", &copy), eBadCopy::KEPT);
    EXPECT_EQ(copy, "Profiles/00000001.xml.bad.4");
    EXPECT_EQ(keepBadCopy(*fs, "profiles/00000001.xml", &copy), eBadCopy::KEPT);
    EXPECT_EQ(copy, "profiles/00000001.xml.bad.5");
    EXPECT_EQ(TestSupport::readFileBytes(m_folders.userPath("profiles/00000001.xml.bad")), "first");
    EXPECT_TRUE(std::filesystem::is_directory(m_folders.userPath("profiles/00000001.xml.bad.2")));
    EXPECT_TRUE(std::filesystem::is_symlink(m_folders.userPath("profiles/00000001.xml.bad.3")));
    EXPECT_EQ(TestSupport::readFileBytes(m_folders.userPath("profiles/00000001.xml.bad.4")), "third");
    EXPECT_EQ(TestSupport::readFileBytes(m_folders.userPath("profiles/00000001.xml.bad.5")), "third");
    EXPECT_EQ(readAll(*fs, "profiles/00000001.xml"), "third") << "the file itself stays for its owner";
    // The copy's name is an optional out parameter. An empty file returns EMPTY and no .bad file
    // appears.
    EXPECT_EQ(keepBadCopy(*fs, "empty.xml"), eBadCopy::EMPTY);
    EXPECT_FALSE(fs->exists("empty.xml.bad"));

    const struct {
        const char* name;
        bool copy;
    } names[] = {{"00000001.xml.bad", true},     {"00000001.SAVE.BAD", true}, {"00000001.save.bad.2", true},
                 {"00000001.save.bad.17", true}, {"00000001.save", false},    {"00000001.save.bad.", false},
                 {"00000001.save.bad.x", false}, {"00000001.badge", false},   {"00000001.save.bad.2x", false}};
    // The test expects a name to be a copy only when it ends in ".bad" or ".bad.<digits>",
    // case-insensitively. Names ending in ".bad.", ".bad.x", ".bad.2x" or "badge" are not copies.
    for (const auto& n : names)
        EXPECT_EQ(isBadCopyName(n.name), n.copy) << n.name;
}

// A damaged file of which no copy could be kept is held: its name falls back to the shipped file
// (or none), and for the rest of the run nothing writes over it or deletes it; the refused write
// is noted for the player. The next run starts without the hold.
TEST_F(FileSystemTest, AHeldUserFileIsNeitherWrittenOverNorDeleted) {
    m_folders.writeData("sys/settings.xml", "shipped");
    m_folders.writeUser("sys/settings.xml", "damaged");
    m_folders.writeUser("profiles/00000001.save", "level");
    // Write failures are kept across instances, so they are cleared before and after this test to
    // keep it apart from others.
    resetWriteFailures();
    auto fs = make();
    // holdUserFile accepts any case. A held name falls back to the shipped file, or to nothing
    // when none ships, as with the profile.
    fs->holdUserFile("SYS/Settings.xml");
    fs->holdUserFile("profiles/00000001.save");
    EXPECT_FALSE(fs->isUserFile("sys/settings.xml"));
    EXPECT_EQ(readAll(*fs, "sys/settings.xml"), "shipped");
    EXPECT_FALSE(fs->exists("profiles/00000001.save"));
    EXPECT_EQ(thrownText([&] { fs->openWrite("sys/settings.xml", true); }),
              "Can't write file \"" + m_folders.userPath("sys/settings.xml") +
                  "\": it is damaged and no copy of it could be kept.");
    // openWrite refuses a held file even without create and in another case; the failure recorded
    // first is the settings write.
    EXPECT_ANY_THROW(fs->openWrite("Profiles/00000001.SAVE", false));
    EXPECT_FALSE(fs->deleteFile("profiles/00000001.save"));
    EXPECT_EQ(TestSupport::readFileBytes(m_folders.userPath("sys/settings.xml")), "damaged");
    EXPECT_EQ(TestSupport::readFileBytes(m_folders.userPath("profiles/00000001.save")), "level");
    cWriteFailure failure;
    ASSERT_TRUE(takeWriteFailure(failure));
    EXPECT_EQ(failure.path, m_folders.userPath("sys/settings.xml"));
    EXPECT_EQ(failure.reason, "it is damaged and no copy of it could be kept");
    resetWriteFailures();

    fs.reset();
    // A new instance starts without holds, so the damaged user file wins again and can be deleted.
    fs = make();
    EXPECT_EQ(readAll(*fs, "sys/settings.xml"), "damaged");
    EXPECT_TRUE(fs->deleteFile("profiles/00000001.save"));
}

// What stands in a user file's place but is none the game opens (a FIFO, a link to a device, a
// file far larger than any the game writes) is held from the start, never opened, read or copied:
// its name falls back to the shipped file (or none), the log names it and why, writes and deletes
// refuse it, and it is left as it is. A file within the limit is used.
TEST_F(FileSystemTest, WhatIsNoUserFileIsHeldFromTheStart) {
    enum ePlace { FIFO, DEVICE, OVERSIZED, WITHIN };
    struct Case {
        ePlace place;
        const char* name;
        const char* why;
    };
    const Case cases[] = {
        {DEVICE, "profiles/profiles.xml", "it is a device, not a regular file"},
        {OVERSIZED, "profiles/00000001.save", "it holds 2147483648 bytes, more than any file the game writes"},
        {WITHIN, "meadow/model/gamelevels.xml", nullptr},
        {FIFO, "sys/settings.xml", "it is a FIFO, not a regular file"},
    };
    // 2^31 = 2147483648 bytes, the size named in the OVERSIZED reason.
    const int64_t oversized = int64_t(1) << 31;
    for (const Case& c : cases) {
        const std::string path = m_folders.userPath(c.name);
        m_folders.writeData(c.name, "shipped");
        m_folders.writeUser(c.name, "");
        // The FIFO and DEVICE cases remove the empty user file so mkfifo and create_symlink can
        // make their node at that path.
        if (c.place != WITHIN && c.place != OVERSIZED)
            std::filesystem::remove(path);
        if (c.place == FIFO)
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else if (c.place == DEVICE)
            std::filesystem::create_symlink("/dev/zero", path);
        else
            std::filesystem::resize_file(path, uintmax_t(c.place == OVERSIZED ? oversized : MAX_USER_FILE_SIZE));
    }
    resetWriteFailures();
    auto logText = [] { return std::filesystem::exists("error.log") ? TestSupport::readFileBytes("error.log") : ""; };
    // Only log text added during construction is searched, so older lines in error.log cannot
    // match.
    const size_t logged = logText().size();
    auto fs = make();
    const std::string log = logText().substr(logged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folders.userPath(c.name);
        if (c.place == WITHIN) {
            EXPECT_TRUE(fs->isUserFile(c.name));
            EXPECT_EQ(fs->openRead(c.name)->getSize(), MAX_USER_FILE_SIZE);
            EXPECT_EQ(log.find(path), std::string::npos) << log;
            continue;
        }
        EXPECT_FALSE(fs->isUserFile(c.name));
        EXPECT_EQ(readAll(*fs, c.name), "shipped");
        EXPECT_NE(
            log.find("The file \"" + path + "\" of the user folder cannot be opened and is left as it is: " + c.why),
            std::string::npos)
            << log;
        EXPECT_EQ(thrownText([&] { fs->openWrite(c.name, true); }),
                  "Can't write file \"" + path + "\": " + c.why + ".");
        EXPECT_FALSE(fs->deleteFile(c.name));
        // symlink_status does not follow the link, so the DEVICE case is checked as a link and
        // /dev/zero is never opened.
        const auto status = std::filesystem::symlink_status(path);
        EXPECT_TRUE(c.place == FIFO     ? std::filesystem::is_fifo(status)
                    : c.place == DEVICE ? std::filesystem::is_symlink(status)
                                        : std::filesystem::file_size(path) == uintmax_t(oversized));
    }
    cWriteFailure failure;
    ASSERT_TRUE(takeWriteFailure(failure));
    // The first refused write in loop order is DEVICE, cases[0], and that is the failure
    // takeWriteFailure returns.
    EXPECT_EQ(failure.path, m_folders.userPath(cases[0].name));
    EXPECT_EQ(failure.reason, cases[0].why);
    resetWriteFailures();
}

// A data file larger than a whole read can hold is refused by readFile, not read as empty.
TEST_F(FileSystemTest, ReadFileRefusesWhatItCannotReadWhole) {
    // The two sizes are one past the largest int32_t value and one past the largest uint32_t
    // value. Each pass rewrites huge.bin and releases its file system before the next make().
    for (const int64_t size : {int64_t(1) << 31, int64_t(1) << 32}) {
        SCOPED_TRACE(size);
        m_folders.writeData("huge.bin", "");
        std::filesystem::resize_file(m_folders.dataPath("huge.bin"), uintmax_t(size));
        auto fs = make();
        std::vector<uint8_t> bytes;
        EXPECT_EQ(thrownText([&] { fs->readFile("huge.bin", bytes); }),
                  "Can't read file \"huge.bin\": it is too large to read whole.");
    }
}
