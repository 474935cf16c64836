/*
 * Checks how cProfileManager stores players in a user folder. The folder holds a UTF-16 XML list
 * naming each player with a numeric ID and the current player, plus one property file per player,
 * named by the eight-digit ID, that holds the process-wide typed tables (gIntProps and the rest).
 * FileServices builds the folders for a test, and start and restart stand for program runs.
 * cConstants, read after the services start, gives the profiles folder's spelling. The tests cover
 * round trips, damaged or unwritable files set aside as ".bad", injected write faults, the name
 * length limit, switching, deleting and ID choice. The tables and the current manager are global,
 * so every case ends with clearAll.
 */
#include "engine/core/ProfileManager.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Constants.h"
#include "tests/support/FileServices.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using TestSupport::FileServices;
using TestSupport::utf16Bytes;

namespace {

// Relative to the user folder and in lower case, although the constant spells the folder
// "Profiles".
const char* const kList = "profiles/profiles.xml";
const std::wstring kHeader = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>";

// Builds the bytes of a list as the manager writes it: header, newline, root tag, newline, the
// profile lines (each with its own newline), then the closing tag. For one player with the root
// "<Profiles NextID="2" ...>", that is four lines of text.
std::string listBytes(const std::wstring& root, const std::wstring& lines) {
    return utf16Bytes(kHeader + L"\n" + root + L"\n" + lines + L"</Profiles>", true);
}

// A property file has no line breaks: the header runs straight into <Props>. propsBytes(L"") is
// the file of a player whose tables are empty.
std::string propsBytes(const std::wstring& props) {
    return utf16Bytes(kHeader + L"<Props>" + props + L"</Props>", true);
}

// Returns the whole log, or nothing while there is none. Tests take its size before acting and
// search only the part after it, so lines left by earlier cases cannot match.
std::string errorLog() {
    return std::filesystem::exists("error.log") ? TestSupport::readFileBytes("error.log") : std::string();
}

class ProfileManagerTest : public ::testing::Test {
protected:
    // The tables and the current manager outlive tests, so they are emptied before the constants
    // for this test's folder are written.
    void SetUp() override {
        cProfileManager::clearAll();
        // The constant spells the folder in its own case; files are written lower case.
        m_services.writeConstants("profiles=\"Profiles\"");
    }
    // The constants are dropped before the tables are cleared, the reverse of start.
    void TearDown() override {
        m_constants.reset();
        cProfileManager::clearAll();
    }
    // The constants are read only after the services start, the same order every case below
    // follows.
    void start() {
        m_services.start();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
    }
    // What the next run of the program sees.
    void restart() {
        m_constants.reset();
        m_services.restart();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
    }
    // Dereferences the current manager with no null check, so it needs one to exist.
    std::list<std::wstring> names() {
        std::list<std::wstring> list;
        getProfileManager()->getProfileNames(list);
        return list;
    }

    FileServices m_services;
    // Held by pointer so it can be dropped and rebuilt around a restart.
    std::unique_ptr<cConstants> m_constants;
};

} // namespace

// The first manager writes the list at once, with NowPlaying 1 and NextID 2, but no property file
// yet. When the manager goes, the list is rewritten with NowPlaying 0, the property file is
// written from the tables, the tables are emptied and the current manager is null.
TEST_F(ProfileManagerTest, FirstStartCreatesTheListAndAnExitClosesIt) {
    start();
    {
        cProfileManager manager(L"Anna");
        EXPECT_EQ(getProfileManager(), &manager);
        EXPECT_EQ(manager.getCurrentProfileId(), "00000001");
        EXPECT_EQ(m_services.readUser(kList),
                  listBytes(L"<Profiles NextID=\"2\" CurrentUser=\"Anna\" NowPlaying=\"1\" >",
                            L"<Profile Name=\"Anna\" ID=\"1\" />\n"));
        EXPECT_FALSE(m_services.userExists("profiles/00000001.xml"));
        gBoolProps["HasBinarySave"] = true;
    }
    EXPECT_EQ(getProfileManager(), nullptr);
    EXPECT_TRUE(gBoolProps.empty()) << "the tables are emptied with the manager";
    EXPECT_EQ(m_services.readUser(kList), listBytes(L"<Profiles NextID=\"2\" CurrentUser=\"Anna\" NowPlaying=\"0\" >",
                                                    L"<Profile Name=\"Anna\" ID=\"1\" />\n"));
    EXPECT_EQ(m_services.readUser("profiles/00000001.xml"),
              propsBytes(L"<prop Name=\"HasBinarySave\" Val=\"1\" Type=\"Bool\" />"));
}

// The file lists the tables in a fixed type order, from Float down to WString, with names sorted
// inside each type (Timer before Volume, Clear before White). The same name in two tables makes
// two entries. Doubles keep six significant digits, so 3.14159265 is written "3.14159". Colours
// are written as 0x and eight lower-case hex digits, a Vector2 as "x y", and markup characters
// escaped.
TEST_F(ProfileManagerTest, EveryTableIsWrittenInTypeOrderAndReadBack) {
    start();
    {
        cProfileManager manager(L"Anna");
        gFloatProps["Volume"] = 0.5f;
        gFloatProps["Timer"] = 1.5f;
        gDoubleProps["Pi"] = 3.14159265;
        gIntProps["Volume"] = -3;
        gUIntProps["MusicVolume"] = 70;
        gLongProps["Low"] = INT32_MIN;
        gULongProps["High"] = UINT32_MAX;
        gLongLongProps["Big"] = -9000000000LL;
        gDXColorProps["White"] = cColor(1.f, 1.f, 1.f, 1.f);
        gDXColorProps["Clear"] = cColor(0.f, 0.f, 0.f, 0.f);
        gBoolProps["Off"] = false;
        gUInt16Props["Short"] = 65535;
        gVector2Props["Pos"] = cVector2(1.5f, 2.f);
        gStringProps["Name"] = "H\xE9";
        gWStringProps["Quote"] = L"a\"<&>'b";
        manager.save();
        EXPECT_EQ(m_services.readUser("profiles/00000001.xml"),
                  propsBytes(L"<prop Name=\"Timer\" Val=\"1.5\" Type=\"Float\" />"
                             L"<prop Name=\"Volume\" Val=\"0.5\" Type=\"Float\" />"
                             L"<prop Name=\"Pi\" Val=\"3.14159\" Type=\"Double\" />"
                             L"<prop Name=\"Volume\" Val=\"-3\" Type=\"Int\" />"
                             L"<prop Name=\"MusicVolume\" Val=\"70\" Type=\"UInt\" />"
                             L"<prop Name=\"Low\" Val=\"-2147483648\" Type=\"Long\" />"
                             L"<prop Name=\"High\" Val=\"4294967295\" Type=\"ULong\" />"
                             L"<prop Name=\"Big\" Val=\"-9000000000\" Type=\"LongLong\" />"
                             L"<prop Name=\"Clear\" Val=\"0x00000000\" Type=\"DXColor\" />"
                             L"<prop Name=\"White\" Val=\"0xffffffff\" Type=\"DXColor\" />"
                             L"<prop Name=\"Off\" Val=\"0\" Type=\"Bool\" />"
                             L"<prop Name=\"Short\" Val=\"65535\" Type=\"UInt16\" />"
                             L"<prop Name=\"Pos\" Val=\"1.5 2\" Type=\"Vector2\" />"
                             L"<prop Name=\"Name\" Val=\"H\u00E9\" Type=\"String\" />"
                             L"<prop Name=\"Quote\" Val=\"a&quot;&lt;&amp;&gt;&apos;b\" Type=\"WString\" />"));
    }
    // Leaving the manager's scope has saved and then emptied every table.
    EXPECT_TRUE(gFloatProps.empty());

    restart();
    cProfileManager manager(L"Anna");
    EXPECT_EQ(gFloatProps["Timer"], 1.5f);
    EXPECT_EQ(gFloatProps["Volume"], 0.5f);
    EXPECT_EQ(gIntProps["Volume"], -3);
    // Only the six digits written survive the round trip, hence the comparison with 3.14159.
    EXPECT_NEAR(gDoubleProps["Pi"], 3.14159, 1e-9);
    EXPECT_EQ(gUIntProps["MusicVolume"], 70u);
    EXPECT_EQ(gLongProps["Low"], INT32_MIN);
    EXPECT_EQ(gULongProps["High"], UINT32_MAX);
    EXPECT_EQ(gLongLongProps["Big"], -9000000000LL);
    EXPECT_EQ(gDXColorProps["White"].toARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(gDXColorProps["Clear"].toARGB(), 0u);
    EXPECT_EQ(gBoolProps.count("Off"), 1u);
    EXPECT_FALSE(gBoolProps["Off"]);
    EXPECT_EQ(gUInt16Props["Short"], 65535);
    EXPECT_EQ(gVector2Props["Pos"], cVector2(1.5f, 2.f));
    // The narrow byte written as U+00E9 in the UTF-16 file comes back as the same single byte.
    EXPECT_EQ(gStringProps["Name"], "H\xE9");
    EXPECT_EQ(gWStringProps["Quote"], L"a\"<&>'b");
}

TEST_F(ProfileManagerTest, UnusualButValidTextsLoadAndUnknownTypesAreSkipped) {
    // Plain 8-bit text with no declaration and tight "/>" tags still loads, and the list's ID 7
    // becomes "00000007".
    m_services.writeUser(kList, "<Profiles NextID=\"8\" CurrentUser=\"Anna\" NowPlaying=\"0\">"
                                "<Profile Name=\"Anna\" ID=\"7\"/></Profiles>");
    m_services.writeUser("profiles/00000007.xml", "<Props>"
                                                  "<prop Name=\"E\" Val=\"7\" Type=\"int\"/>"
                                                  "<prop Name=\"F\" Val=\"7\" Type=\"Money\"/>"
                                                  "<prop Name=\"G\" Val=\"0x1F\" Type=\"ULong\"/>"
                                                  "<prop Name=\"H\" Val=\"FF0000\" Type=\"DXColor\"/>"
                                                  "<prop Name=\"S\" Val=\"\" Type=\"String\"/>"
                                                  "</Props>");
    start();
    cProfileManager manager(L"Anna");
    EXPECT_EQ(manager.getCurrentProfileId(), "00000007");
    // An unknown type name, including a known one in the wrong case, is skipped without setting
    // the file aside. Only G, H and S load.
    EXPECT_EQ(gIntProps.count("E"), 0u) << "type names are case-sensitive";
    // A ULong value may be written in hex: 0x1F is 31.
    EXPECT_EQ(gULongProps.at("G"), 31u);
    EXPECT_EQ(gDXColorProps.at("H").toARGB(), 0x00FF0000u) << "six digits leave the alpha at zero";
    EXPECT_EQ(gStringProps.at("S"), "");
    EXPECT_EQ(gULongProps.size() + gDXColorProps.size() + gStringProps.size() + gIntProps.size(), 3u);
    EXPECT_FALSE(m_services.userExists("profiles/00000007.xml.bad"));
}

// A value of the player's file that does not parse as its type (or overflows it) makes the whole
// file unusable, as a malformed one: kept as ".bad", logged with its path and the value, the
// player goes on with empty tables and the save the file offered goes aside, never a zero
// written over the player's progress.
TEST_F(ProfileManagerTest, AValueThatDoesNotParseSetsThePlayersFileAside) {
    // Each case pairs a bad prop with the text the log must hold. 4294967296 is one past the
    // 32-bit range of ULong, 70000 is past 65535 for UInt16, and Bool takes only the digit forms
    // the writer uses.
    const struct {
        const wchar_t* prop;
        const char* logged;
    } cases[] = {
        {L"<prop Name=\"Level\" Val=\"abc\" Type=\"Int\"/>", "Level=\"abc\" does not parse as Int"},
        {L"<prop Name=\"Level\" Val=\"99999999999999999999\" Type=\"Int\"/>",
         "Level=\"99999999999999999999\" does not parse as Int"},
        {L"<prop Name=\"Money\" Val=\"4294967296\" Type=\"ULong\"/>", "Money=\"4294967296\" does not parse as ULong"},
        {L"<prop Name=\"Short\" Val=\"70000\" Type=\"UInt16\"/>", "Short=\"70000\" does not parse as UInt16"},
        {L"<prop Name=\"On\" Val=\"true\" Type=\"Bool\"/>", "On=\"true\" does not parse as Bool"},
        {L"<prop Name=\"Speed\" Val=\"\" Type=\"Float\"/>", "Speed=\"\" does not parse as Float"},
        {L"<prop Name=\"Pos\" Val=\"3\" Type=\"Vector2\"/>", "Pos=\"3\" does not parse as Vector2"},
    };
    // Each case gets a fresh folder. A valid Level=12 precedes the bad prop, so the case also
    // checks that a file failing part way leaves no value behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        FileServices services;
        services.writeConstants("profiles=\"Profiles\"");
        services.writeUser(kList, listBytes(L"<Profiles NextID=\"2\" CurrentUser=\"Anna\" NowPlaying=\"0\" >",
                                            L"<Profile Name=\"Anna\" ID=\"1\" />\n"));
        const std::string damaged =
            propsBytes(L"<prop Name=\"Level\" Val=\"12\" Type=\"Int\"/>" + std::wstring(c.prop));
        services.writeUser("profiles/00000001.xml", damaged);
        services.writeUser("profiles/00000001.save", "level");
        services.start();
        auto constants = std::make_unique<cConstants>("sys/constants.xml");
        // Only log lines written from here on are searched.
        const size_t logged = errorLog().size();
        {
            cProfileManager manager(L"Anna");
            EXPECT_EQ(manager.getCurrentProfileId(), "00000001");
            EXPECT_TRUE(gIntProps.empty()) << "no value of an unusable file is used";
        }
        EXPECT_EQ(services.readUser("profiles/00000001.xml.bad"), damaged);
        // The player's save goes aside with the unusable file, so the game cannot load it against
        // empty tables.
        EXPECT_EQ(services.readUser("profiles/00000001.save.bad"), "level");
        const std::string log = errorLog().substr(logged);
        EXPECT_NE(log.find(services.userPath("profiles/00000001.xml") +
                           "\" of the user folder cannot be used and is set aside as \""),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        // The services are local to the case, so the constants and the tables are reset before the
        // next iteration builds new ones.
        constants.reset();
        cProfileManager::clearAll();
    }
}

// A value of the player's file that the game uses changed (a counter out of range, used clamped):
// the file as read is kept beside itself once, however many values changed, before a write goes
// over it, and the log names the file with the value. Where no copy can be kept (a full disk),
// the file is not written over while the game runs, even once the disk has room again.
TEST_F(ProfileManagerTest, AValueUsedChangedKeepsThePlayersFileAsRead) {
    // Two out-of-range values in one file. The test expects a single ".bad" copy for both.
    const std::string read = propsBytes(L"<prop Name=\"money\" Val=\"-5\" Type=\"Int\" />"
                                        L"<prop Name=\"Level\" Val=\"99\" Type=\"Int\" />");
    // Fault 0 lets the copy be written. ENOSPC makes it fail.
    for (const int fault : {0, ENOSPC}) {
        SCOPED_TRACE(fault);
        FileServices services;
        services.writeConstants("profiles=\"Profiles\"");
        services.writeUser(kList, listBytes(L"<Profiles NextID=\"2\" CurrentUser=\"Anna\" NowPlaying=\"0\" >",
                                            L"<Profile Name=\"Anna\" ID=\"1\" />\n"));
        services.writeUser("profiles/00000001.xml", read);
        services.start();
        auto constants = std::make_unique<cConstants>("sys/constants.xml");
        // Clears any write failure an earlier case recorded, so only this case's outcome counts.
        resetWriteFailures();
        const size_t logged = errorLog().size();
        {
            cProfileManager manager(L"Anna");
            // The fault covers only the two keep calls. The save that follows runs with writes
            // working again.
            setWriteFault(fault);
            manager.keepPropsFileAsRead("Profile value \"money\" = -5 is out of range [0, 9]; 0 is used.");
            manager.keepPropsFileAsRead("Profile value \"Level\" = 99 is out of range [0, 9]; 9 is used.");
            setWriteFault(0);
            gIntProps["money"] = 0;
            gIntProps["Level"] = 9;
            // With ENOSPC the save still returns false and leaves the file as read, because no
            // copy was kept. With no fault the copy exists, and the file is rewritten with the
            // clamped values.
            EXPECT_EQ(manager.save(), fault == 0);
        }
        EXPECT_EQ(services.readUser("profiles/00000001.xml") == read, fault != 0) << "written with the values used";
        EXPECT_EQ(services.userExists("profiles/00000001.xml.bad"), fault == 0);
        if (fault == 0) {
            EXPECT_EQ(services.readUser("profiles/00000001.xml.bad"), read);
        }
        // Two calls, one copy: a second value changed does not make a ".bad.2".
        EXPECT_FALSE(services.userExists("profiles/00000001.xml.bad.2"));
        const std::string log = errorLog().substr(logged);
        const std::string file = services.userPath("profiles/00000001.xml");
        // The log ends each value's line with one of two texts, depending on whether the copy was
        // kept.
        const std::string kept = fault == 0 ? "is kept as \"" + file + ".bad\" before it is written over."
                                            : "stays as it is, not written over (no copy of it can be kept).";
        EXPECT_NE(log.find("\"money\" = -5 is out of range [0, 9]; 0 is used. The file \"" + file +
                           "\" of player \"Anna\" " + kept),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("\"Level\" = 99 is out of range [0, 9]; 9 is used. The file \"" + file +
                           "\" of player \"Anna\" " + kept),
                  std::string::npos)
            << log;
        constants.reset();
        cProfileManager::clearAll();
        resetWriteFailures();
    }
}

// A list whose ID does not parse, overflows or is 0 is unusable as a malformed one: kept as
// ".bad" and logged with the value; the front end finds no list, and a new player never takes
// the ID whose files the list named.
TEST_F(ProfileManagerTest, AListValueItMayNotHoldSetsTheListAside) {
    // An ID that does not parse, overflows or is zero, a NextID that does not parse, and a
    // NowPlaying other than 0 or 1 each make the whole list unusable.
    const struct {
        const wchar_t* root;
        const wchar_t* id;
        const char* logged;
    } cases[] = {
        {L"NextID=\"2\"", L"abc", "ID=\"abc\" of player \"Anna\" does not parse as a 32-bit number"},
        {L"NextID=\"2\"", L"99999999999999999999", "ID=\"99999999999999999999\" of player \"Anna\" does not parse"},
        {L"NextID=\"2\"", L"0", "ID=\"0\" of player \"Anna\" names no player's file"},
        {L"NextID=\"x\"", L"1", "NextID=\"x\" does not parse as a 32-bit number"},
        {L"NextID=\"2\" NowPlaying=\"yes\"", L"1", "NowPlaying=\"yes\" does not parse as 0 or 1"},
    };
    const std::string props = propsBytes(L"<prop Name=\"Level\" Val=\"12\" Type=\"Int\"/>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        FileServices services;
        services.writeConstants("profiles=\"Profiles\"");
        const std::string damaged = listBytes(L"<Profiles " + std::wstring(c.root) + L" CurrentUser=\"Anna\">",
                                              L"<Profile Name=\"Anna\" ID=\"" + std::wstring(c.id) + L"\" />\n");
        services.writeUser(kList, damaged);
        services.writeUser("profiles/00000001.xml", props);
        services.start();
        auto constants = std::make_unique<cConstants>("sys/constants.xml");
        const size_t logged = errorLog().size();
        // An unusable list has no current user to report.
        EXPECT_EQ(readCurrentUserName(), L"");
        {
            cProfileManager manager(L"Anna");
            // Anna becomes a new player. She gets 00000002 and not 1 because 00000001.xml is still
            // there, and her tables stay empty.
            EXPECT_EQ(manager.getCurrentProfileId(), "00000002");
            EXPECT_TRUE(gIntProps.empty());
        }
        EXPECT_EQ(services.readUser("profiles/profiles.xml.bad"), damaged);
        // The file the bad list pointed at is left untouched.
        EXPECT_EQ(services.readUser("profiles/00000001.xml"), props);
        const std::string log = errorLog().substr(logged);
        EXPECT_NE(log.find(services.userPath(kList) + "\" of the user folder cannot be used and is set aside as \""),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        constants.reset();
        cProfileManager::clearAll();
    }
}

// A user folder the game cannot write, or a link that loops or a folder where a file should be:
// choosing the player never stops the game, nothing there is written over, and once the folder
// is writable again the next save goes through.
TEST_F(ProfileManagerTest, AFolderThatCannotBeWrittenNeverLocksThePlayerOut) {
    // Two cases inject a write error on every write. The other four put a link that points to
    // itself, or a folder, in place of the list or of the player's file.
    enum eWhat { READ_ONLY, FULL_DISK, LIST_LOOP, LIST_FOLDER, PLAYER_LOOP, PLAYER_FOLDER };
    const struct {
        eWhat what;
        const char* name;
    } cases[] = {
        {READ_ONLY, "read-only"},
        {FULL_DISK, "full disk"},
        {LIST_LOOP, "list loops"},
        {LIST_FOLDER, "list is a folder"},
        {PLAYER_LOOP, "player's file loops"},
        {PLAYER_FOLDER, "player's file is a folder"},
    };
    const std::string list = listBytes(L"<Profiles NextID=\"2\" CurrentUser=\"Anna\" NowPlaying=\"0\" >",
                                       L"<Profile Name=\"Anna\" ID=\"1\" />\n");
    const std::string props = propsBytes(L"<prop Name=\"Level\" Val=\"12\" Type=\"Int\" />");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileServices services;
        services.writeConstants("profiles=\"Profiles\"");
        services.writeUser(kList, list);
        services.writeUser("profiles/00000001.xml", props);
        // Chooses which of the two files a case blocks.
        const bool onList = c.what == LIST_LOOP || c.what == LIST_FOLDER;
        const std::string blocked = services.userPath(onList ? kList : "profiles/00000001.xml");
        if (c.what != READ_ONLY && c.what != FULL_DISK) {
            std::filesystem::remove(blocked);
            if (c.what == LIST_LOOP || c.what == PLAYER_LOOP)
                std::filesystem::create_symlink(std::filesystem::path(blocked).filename(), blocked);
            else
                std::filesystem::create_directory(blocked);
        }
        services.start();
        auto constants = std::make_unique<cConstants>("sys/constants.xml");
        resetWriteFailures();
        // Injected only after the manager's files are in place, so only the writes the manager
        // makes fail.
        setWriteFault(c.what == READ_ONLY ? EROFS : c.what == FULL_DISK ? ENOSPC : 0);
        {
            std::unique_ptr<cProfileManager> manager;
            ASSERT_NO_THROW(manager = std::make_unique<cProfileManager>(L"Anna"));
            // What can be read is played; a list that cannot makes Anna a new player.
            EXPECT_EQ(gIntProps.count("Level"), c.what == READ_ONLY || c.what == FULL_DISK ? 1u : 0u);
            gIntProps["Level"] = 13;
            // The save reports failure by its result, and destroying the manager afterwards must
            // not throw either.
            EXPECT_FALSE(manager->save()) << "logged, never thrown";
            EXPECT_NO_THROW(manager.reset());
        }
        cWriteFailure failure;
        ASSERT_TRUE(takeWriteFailure(failure));
        // Under an injected fault the failure recorded is on the list. Otherwise it is on the
        // blocked path.
        EXPECT_EQ(failure.path, c.what == READ_ONLY || c.what == FULL_DISK ? services.userPath(kList) : blocked);
        setWriteFault(0);
        // Once writes work again, both files are as they were, and a new manager's save goes
        // through.
        if (c.what == READ_ONLY || c.what == FULL_DISK) {
            EXPECT_EQ(services.readUser(kList), list);
            EXPECT_EQ(services.readUser("profiles/00000001.xml"), props);
            // Writable again.
            cProfileManager manager(L"Anna");
            gIntProps["Level"] = 13;
            manager.save();
            EXPECT_EQ(services.readUser("profiles/00000001.xml"),
                      propsBytes(L"<prop Name=\"Level\" Val=\"13\" Type=\"Int\" />"));
        } else if (c.what == LIST_LOOP || c.what == PLAYER_LOOP) {
            EXPECT_TRUE(std::filesystem::is_symlink(blocked));
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(blocked));
        }
        // Only the player's file was blocked in these cases, so the list must come through
        // unchanged.
        if (!onList && c.what != READ_ONLY && c.what != FULL_DISK) {
            EXPECT_EQ(services.readUser(kList), list) << "the list is whole";
        }
        const std::string log = errorLog();
        EXPECT_NE(log.find(blocked), std::string::npos) << log;
        constants.reset();
        cProfileManager::clearAll();
        resetWriteFailures();
    }
}

// A name is held to the limit however it comes: a name read from the list is used cut, and its
// player keeps the ID and so the files (a cut name another player holds gets a number, a name
// within the limit keeps its own); the list as read is kept as ".bad" before it is written over
// with the names held, once, and the log says what was cut.
TEST_F(ProfileManagerTest, NamesOverTheLimitAreHeldCutAndEveryPlayerKeepsItsFile) {
    // A name of exactly the limit, which the log gives as 12 characters.
    const std::wstring twelve(cProfileManager::MAX_NAME_LENGTH, L'W');
    const std::wstring huge(100000, L'W');
    const struct {
        const char* what;
        std::vector<std::wstring> listed; // IDs 1, 2, 3 in order
        std::wstring current;
        std::list<std::wstring> held; // in name order
        std::wstring currentHeld;
        std::string currentId;
    } cases[] = {
        {"a name of 100000 letters", {huge}, huge, {twelve}, twelve, "00000001"},
        {"a name one letter over, beside a shorter one",
         {L"Anna", twelve + L"X"},
         L"Anna",
         {L"Anna", twelve},
         L"Anna",
         "00000001"},
        {"two cut names and one within the limit that all read alike",
         {twelve + L"a", twelve + L"b", twelve},
         twelve + L"b",
         {L"WWWWWWWWWW-2", L"WWWWWWWWWW-3", twelve},
         L"WWWWWWWWWW-3",
         "00000002"},
        {"a character of two units on the cut",
         {L"AAAAAAAAAAA\xD83D\xDE00B"},
         L"AAAAAAAAAAA\xD83D\xDE00B",
         {L"AAAAAAAAAAA"},
         L"AAAAAAAAAAA",
         "00000001"},
    };
    // Each listed player i+1 gets a file holding Level 10+i, so ID n reads Level 9+n. The Level
    // then shows which player's file was loaded.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileServices services;
        services.writeConstants("profiles=\"Profiles\"");
        std::wstring lines;
        for (size_t i = 0; i < c.listed.size(); ++i) {
            lines += L"<Profile Name=\"" + c.listed[i] + L"\" ID=\"" + std::to_wstring(i + 1) + L"\" />\n";
            services.writeUser(
                "profiles/0000000" + std::to_string(i + 1) + ".xml",
                propsBytes(L"<prop Name=\"Level\" Val=\"" + std::to_wstring(10 + i) + L"\" Type=\"Int\"/>"));
        }
        const std::string list =
            listBytes(L"<Profiles NextID=\"9\" CurrentUser=\"" + c.current + L"\" NowPlaying=\"0\">", lines);
        services.writeUser(kList, list);
        services.start();
        auto constants = std::make_unique<cConstants>("sys/constants.xml");
        const size_t logged = errorLog().size();
        // The second start reads the list the first one rewrote. It must give the same names and
        // IDs and must not set the list aside a second time.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE("start " + std::to_string(run));
            // Without the expected current name the rest of the run means nothing, so it stops
            // here.
            ASSERT_EQ(readCurrentUserName(), c.currentHeld);
            {
                cProfileManager manager(readCurrentUserName().c_str());
                EXPECT_EQ(manager.getCurrentName(), c.currentHeld);
                EXPECT_EQ(manager.getCurrentProfileId(), c.currentId);
                // For example, a current ID of 00000002 must load Level 11.
                EXPECT_EQ(gIntProps["Level"], 9 + std::stoi(c.currentId)) << "the player's progress";
                EXPECT_EQ(names(), c.held);
            }
            EXPECT_EQ(services.readUser("profiles/profiles.xml.bad"), list) << "the list as read";
            EXPECT_FALSE(services.userExists("profiles/profiles.xml.bad.2")) << "kept once";
            for (size_t i = 0; i < c.listed.size(); ++i)
                EXPECT_TRUE(services.userExists("profiles/0000000" + std::to_string(i + 1) + ".xml"));
            constants.reset();
            services.restart();
            constants = std::make_unique<cConstants>("sys/constants.xml");
        }
        const std::string log = errorLog().substr(logged);
        EXPECT_NE(log.find(services.userPath(kList) + "\" are longer than the 12 characters a name may hold"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("is kept as \"" + services.userPath("profiles/profiles.xml.bad") + "\""), std::string::npos)
            << log;
        constants.reset();
        cProfileManager::clearAll();
    }

    // A name given over the limit is held cut too.
    start();
    cProfileManager manager((twelve + L"XYZ").c_str());
    EXPECT_EQ(manager.getCurrentName(), twelve);
    EXPECT_EQ(names(), std::list<std::wstring>{twelve});
}

// Bert takes the next ID, 2. A stale entry put in the tables outside any manager is dropped when
// his manager starts, and he becomes current. Anna's Level is kept in her file, and the final list
// orders the players by ID.
TEST_F(ProfileManagerTest, NewNameJoinsTheListWithTheNextIdAndEmptyTables) {
    start();
    {
        cProfileManager manager(L"Anna");
        gIntProps["Level"] = 4;
    }
    gIntProps["Stale"] = 1;
    {
        cProfileManager manager(L"Bert");
        EXPECT_EQ(manager.getCurrentProfileId(), "00000002");
        EXPECT_TRUE(gIntProps.empty());
        EXPECT_EQ(names(), (std::list<std::wstring>{L"Anna", L"Bert"}));
        EXPECT_EQ(readCurrentUserName(), L"Bert");
    }
    {
        cProfileManager manager(L"Anna");
        EXPECT_EQ(gIntProps["Level"], 4);
    }
    EXPECT_EQ(m_services.readUser(kList), listBytes(L"<Profiles NextID=\"3\" CurrentUser=\"Anna\" NowPlaying=\"0\" >",
                                                    L"<Profile Name=\"Anna\" ID=\"1\" />\n"
                                                    L"<Profile Name=\"Bert\" ID=\"2\" />\n"));
}

// The player dialogs' switch: the current player's manager goes (saving its tables) and the named
// player's comes; an empty name leaves nobody.
TEST_F(ProfileManagerTest, SwitchingMakesTheNamedPlayerCurrentAndAnEmptyNameLeavesNobody) {
    // The empty name leaves no manager, and a second empty switch is harmless. The list's current
    // user still reads Anna, the last player who was current.
    start();
    switchProfile(L"Anna");
    ASSERT_NE(getProfileManager(), nullptr);
    EXPECT_EQ(getProfileManager()->getCurrentName(), L"Anna");
    gIntProps["Level"] = 4;
    switchProfile(L"Bert");
    EXPECT_EQ(getProfileManager()->getCurrentName(), L"Bert");
    EXPECT_TRUE(gIntProps.empty());
    switchProfile(L"Anna");
    EXPECT_EQ(gIntProps["Level"], 4);
    switchProfile(L"");
    EXPECT_EQ(getProfileManager(), nullptr);
    switchProfile(L"");
    EXPECT_EQ(getProfileManager(), nullptr);
    EXPECT_EQ(readCurrentUserName(), L"Anna");
}

// Deleting the current player removes its property file and its other files. The remaining player,
// Bert, becomes current.
TEST_F(ProfileManagerTest, DeletingTheCurrentPlayerRemovesItsFilesAndIdsAreNotReused) {
    start();
    { cProfileManager manager(L"Anna"); }
    m_services.writeUser("profiles/00000001.save", "level");
    restart();
    { cProfileManager manager(L"Bert"); }
    {
        cProfileManager manager(L"Anna");
        manager.deleteProfile(L"Anna");
        EXPECT_EQ(manager.getCurrentName(), L"Bert");
        // Set after the delete. The test expects it to be written nowhere.
        gIntProps["Unsaved"] = 1;
    }
    EXPECT_FALSE(m_services.userExists("profiles/00000001.xml"));
    EXPECT_FALSE(m_services.userExists("profiles/00000001.save"));
    EXPECT_TRUE(m_services.userExists("profiles/00000002.xml"));
    // The deleting manager writes nothing more: Bert's file is untouched.
    EXPECT_EQ(m_services.readUser("profiles/00000002.xml"), propsBytes(L""));
    // The list keeps NextID 3, so Cleo below gets 3 and the deleted ID 1 is not handed out again.
    EXPECT_EQ(m_services.readUser(kList), listBytes(L"<Profiles NextID=\"3\" CurrentUser=\"Bert\" NowPlaying=\"1\" >",
                                                    L"<Profile Name=\"Bert\" ID=\"2\" />\n"));
    {
        cProfileManager manager(L"Cleo");
        EXPECT_EQ(manager.getCurrentProfileId(), "00000003");
    }
}

// Deleting the only player removes the list and leaves no current name. With no list and no files
// left, the next player starts again at ID 1.
TEST_F(ProfileManagerTest, DeletingTheLastPlayerDeletesTheListAndNumberingRestarts) {
    start();
    {
        cProfileManager manager(L"Anna");
        manager.save();
        manager.deleteProfile(L"Anna");
        EXPECT_EQ(manager.getCurrentName(), L"");
        EXPECT_FALSE(profilesFileExists());
    }
    EXPECT_FALSE(m_services.userExists(kList));
    EXPECT_FALSE(m_services.userExists("profiles/00000001.xml"));
    EXPECT_EQ(readCurrentUserName(), L"");

    restart();
    cProfileManager manager(L"Bert");
    EXPECT_EQ(manager.getCurrentProfileId(), "00000001");
}

// Deleting another player saves the current tables at once, so Level 9 is on disk while the
// manager lives. Its closing save then writes 10.
TEST_F(ProfileManagerTest, DeletingAnotherPlayerKeepsAndSavesTheCurrentOne) {
    start();
    { cProfileManager manager(L"Anna"); }
    {
        cProfileManager manager(L"Bert");
        gIntProps["Level"] = 9;
        manager.deleteProfile(L"Anna");
        EXPECT_EQ(manager.getCurrentName(), L"Bert");
        EXPECT_EQ(m_services.readUser("profiles/00000002.xml"),
                  propsBytes(L"<prop Name=\"Level\" Val=\"9\" Type=\"Int\" />"));
        gIntProps["Level"] = 10;
    }
    EXPECT_FALSE(m_services.userExists("profiles/00000001.xml"));
    EXPECT_EQ(m_services.readUser(kList), listBytes(L"<Profiles NextID=\"3\" CurrentUser=\"Bert\" NowPlaying=\"0\" >",
                                                    L"<Profile Name=\"Bert\" ID=\"2\" />\n"));
    cProfileManager manager(L"Bert");
    EXPECT_EQ(gIntProps["Level"], 10);
}

TEST_F(ProfileManagerTest, DeletingAnUnknownNameDoesNothing) {
    start();
    cProfileManager manager(L"Anna");
    manager.deleteProfile(L"Nobody");
    EXPECT_EQ(names(), std::list<std::wstring>{L"Anna"});
    EXPECT_EQ(manager.getCurrentName(), L"Anna");
}

// A lost or unreadable list must not cost a player's progress: its files outlive the list, and a
// new player takes the first ID none of them uses.
TEST_F(ProfileManagerTest, ANewPlayerAfterALostListLeavesTheFilesOfEarlierPlayersAlone) {
    // A null list means the file is absent. An empty one is written with no bytes, and a truncated
    // one is malformed.
    const std::string props = propsBytes(L"<prop Name=\"Level\" Val=\"5\" Type=\"Int\" />");
    struct Case {
        const char* list; // bytes of the list; null: there is none
        std::vector<std::string> files;
        const char* id;
    } cases[] = {
        {nullptr, {"00000001.xml"}, "00000002"},
        {nullptr, {"00000001.save"}, "00000002"},
        {nullptr, {"00000001.xml.bad", "00000002.xml", "00000003.save", "00000010.xml"}, "00000004"},
        {"<Profiles NextID=\"2\"", {"00000001.xml"}, "00000002"},
        {"", {"00000001.xml", "00000002.xml"}, "00000003"},
        {nullptr, {"00000011.xml", "notes.txt"}, "00000001"},
    };
    // In the third case IDs 1, 2 and 3 are used (a ".bad" copy and a ".save" file count as well),
    // so 4 is the first free one. In the last case neither 11 nor a file that is not named by an
    // ID blocks 1.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.files.front());
        FileServices services;
        services.writeConstants("profiles=\"Profiles\"");
        if (test.list)
            services.writeUser(kList, test.list);
        for (const std::string& file : test.files)
            services.writeUser("profiles/" + file, props);
        services.start();
        auto constants = std::make_unique<cConstants>("sys/constants.xml");
        const size_t logged = errorLog().size();
        // A malformed or empty list counts as no list at all.
        EXPECT_FALSE(profilesFileExists());
        {
            cProfileManager manager(L"Robin");
            EXPECT_EQ(manager.getCurrentProfileId(), test.id);
            EXPECT_TRUE(gIntProps.empty());
            // Gives Robin a value, so the manager writes Robin's own file when it goes. The loop
            // below shows the earlier players' files were still not touched.
            gIntProps["Level"] = 0;
        }
        for (const std::string& file : test.files)
            EXPECT_EQ(services.readUser("profiles/" + file), props) << file;
        // An empty list leaves no ".bad" copy. Only the truncated one is checked.
        if (test.list && *test.list) {
            EXPECT_EQ(services.readUser("profiles/profiles.xml.bad"), test.list);
        }
        const std::string log = errorLog().substr(logged);
        if (std::string(test.id) != "00000001") {
            EXPECT_NE(log.find("the new player \"Robin\" takes ID " + std::to_string(std::stoi(test.id))),
                      std::string::npos)
                << log;
        }
        if (test.list) {
            EXPECT_NE(log.find(services.userPath("profiles/profiles.xml")), std::string::npos) << log;
        }
        constants.reset();
        cProfileManager::clearAll();
    }
}

// The player's own file unreadable: it is kept aside, the player stays on the list with its ID
// and goes on with empty tables, and the next save writes a whole file again. The player's other
// files, which the lost properties named, go aside too before anything is written over them.
TEST_F(ProfileManagerTest, AnUnreadablePropertyFileIsSetAsideAndThePlayerGoesOn) {
    start();
    { cProfileManager manager(L"Anna"); }
    // The first 60 bytes of a valid file, cut short so the file no longer parses.
    const std::string cut = propsBytes(L"<prop Name=\"Level\" Val=\"5\" Type=\"Int\" />").substr(0, 60);
    m_services.writeUser("profiles/00000001.xml", cut);
    m_services.writeUser("profiles/00000001.save", "level");
    m_services.writeUser("profiles/00000001.notes", "");
    restart();
    // The list itself is fine; only Anna's property file is damaged.
    EXPECT_TRUE(profilesFileExists());
    {
        cProfileManager manager(L"Anna");
        EXPECT_EQ(manager.getCurrentProfileId(), "00000001");
        EXPECT_TRUE(gIntProps.empty());
        EXPECT_EQ(names(), std::list<std::wstring>{L"Anna"});
        gIntProps["Level"] = 1;
    }
    EXPECT_EQ(m_services.readUser("profiles/00000001.xml.bad"), cut);
    EXPECT_EQ(m_services.readUser("profiles/00000001.xml"),
              propsBytes(L"<prop Name=\"Level\" Val=\"1\" Type=\"Int\" />"));
    // The save goes aside as ".save.bad". The empty notes file is removed and no copy is kept.
    EXPECT_FALSE(m_services.userExists("profiles/00000001.save"));
    EXPECT_EQ(m_services.readUser("profiles/00000001.save.bad"), "level");
    EXPECT_FALSE(m_services.userExists("profiles/00000001.notes"));
    EXPECT_FALSE(m_services.userExists("profiles/00000001.notes.bad")) << "an empty file leaves no copy";
    const std::string log = errorLog();
    EXPECT_NE(log.find(m_services.userPath("profiles/00000001.xml") +
                       "\" of the user folder cannot be used and is "
                       "set aside as \"" +
                       m_services.userPath("profiles/00000001.xml.bad") + "\""),
              std::string::npos)
        << log;
    const std::string lost = "\" of player \"Anna\" goes with the player's properties, which are lost (\"" +
                             m_services.userPath("profiles/00000001.xml") + "\" is missing or was set aside): ";
    EXPECT_NE(log.find(m_services.userPath("profiles/00000001.save") + lost + "it is set aside as \"" +
                       m_services.userPath("profiles/00000001.save.bad") + "\""),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(m_services.userPath("profiles/00000001.notes") + lost + "it is empty and is removed"),
              std::string::npos)
        << log;
}

// A manager built with an empty name lists nobody and has no ID. Its save leaves the list and the
// current user as they were.
TEST_F(ProfileManagerTest, ManagerWithoutANameTouchesNoFile) {
    start();
    { cProfileManager manager(L"Anna"); }
    std::string list = m_services.readUser(kList);
    {
        cProfileManager manager(L"");
        EXPECT_TRUE(names().empty());
        EXPECT_THROW(manager.getCurrentProfileId(), const char*);
        manager.save();
    }
    EXPECT_EQ(m_services.readUser(kList), list);
    EXPECT_EQ(readCurrentUserName(), L"Anna");
}

// After deleting the only player the current name is empty, so asking for its ID throws this text.
TEST_F(ProfileManagerTest, UnknownCurrentNameIsAProfileIdError) {
    start();
    cProfileManager manager(L"Anna");
    manager.deleteProfile(L"Anna");
    try {
        manager.getCurrentProfileId();
        FAIL();
    } catch (const char* text) {
        EXPECT_STREQ(text, "ProfileID error.");
    }
}

// In the list, the ampersand, quotes and less-than sign of a name are written as entities, and the
// name reads back unchanged.
TEST_F(ProfileManagerTest, NamesWithMarkupCharactersAreEscapedAndReadBack) {
    start();
    { cProfileManager manager(L"T & \"J\" <3"); }
    EXPECT_EQ(m_services.readUser(kList),
              listBytes(L"<Profiles NextID=\"2\" CurrentUser=\"T &amp; &quot;J&quot; &lt;3\" NowPlaying=\"0\" >",
                        L"<Profile Name=\"T &amp; &quot;J&quot; &lt;3\" ID=\"1\" />\n"));
    restart();
    EXPECT_EQ(readCurrentUserName(), L"T & \"J\" <3");
    cProfileManager manager(L"T & \"J\" <3");
    EXPECT_EQ(names(), std::list<std::wstring>{L"T & \"J\" <3"});
    EXPECT_EQ(manager.getCurrentProfileId(), "00000001");
}

// The save fails because a folder stands where the property file goes. The result reports it and
// the log names it, while the list is still written.
TEST_F(ProfileManagerTest, FailedWriteAtShutdownIsLoggedNotThrown) {
    start();
    {
        cProfileManager manager(L"Anna");
        // A folder where the property file should go: the rename over it fails.
        std::filesystem::create_directories(m_services.userPath("profiles/00000001.xml"));
        gIntProps["Level"] = 3;
        EXPECT_FALSE(manager.save()) << "logged, never thrown";
    }
    std::string log = TestSupport::readFileBytes("error.log");
    EXPECT_NE(log.find("Profile properties not saved: "), std::string::npos) << log;
    // The list was still written.
    EXPECT_EQ(m_services.readUser(kList), listBytes(L"<Profiles NextID=\"2\" CurrentUser=\"Anna\" NowPlaying=\"0\" >",
                                                    L"<Profile Name=\"Anna\" ID=\"1\" />\n"));
}

// 4000 wide characters take at least 8000 bytes in UTF-16, well past the 2048-byte limit. The save
// fails and the file from the earlier save stays.
TEST_F(ProfileManagerTest, FullDiskKeepsThePreviousPropertyFile) {
    start();
    auto manager = std::make_unique<cProfileManager>(L"Anna");
    gIntProps["Level"] = 3;
    manager->save();
    const std::string previous = m_services.readUser("profiles/00000001.xml");
    gWStringProps["Diary"] = std::wstring(4000, L'x');
    {
        TestSupport::FileSizeLimit disk(2048);
        EXPECT_FALSE(manager->save()) << "logged, never thrown";
        // Destroyed while the limit still holds, so its closing save fails too and must not throw.
        EXPECT_NO_THROW(manager.reset());
    }
    EXPECT_EQ(m_services.readUser("profiles/00000001.xml"), previous);
    std::string log = TestSupport::readFileBytes("error.log");
    EXPECT_NE(log.find("Profile properties not saved: "), std::string::npos) << log;
}

TEST_F(ProfileManagerTest, HelpersNameTheFiles) {
    // IDs are padded to eight digits. A longer one, such as the nine-digit 123456789, is written
    // as it is.
    EXPECT_EQ(idToString(1), "00000001");
    EXPECT_EQ(idToString(123456789), "123456789");
    start();
    // The folder keeps the constant's own case and ends in a slash.
    EXPECT_EQ(profilesFolder(), "Profiles/");
    EXPECT_FALSE(profilesFileExists());
    EXPECT_EQ(readCurrentUserName(), L"");
}
