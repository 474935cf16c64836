/*
 * Exercises cSettings and cConstants. A FileServices fixture places a default XML file in the data
 * folder and an optional user copy, then starts the services. The object under test is built from
 * the relative path, reads values through typed getValue overloads, and on destruction writes its
 * merged state to the user folder as UTF-16 XML. Each case checks returned flags and values, the
 * written bytes, the ".bad" copy, error.log and the recorded write failure.
 * getSettings/getConstants must point at the live instance only while it exists.
 */
#include "engine/core/Settings.h"

#include "engine/core/AtomicFile.h"
#include "tests/support/FileServices.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

using namespace Engine;
using TestSupport::FileServices;
using TestSupport::utf16Bytes;

namespace {

// Relative path that is resolved in both the data folder (defaults) and the user folder (saved
// copy).
const char* const kSettings = "sys/settings.xml";
// Every expected saved file starts with this UTF-16 declaration before the root element.
const wchar_t* const kHeader = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>";

class SettingsTest : public ::testing::Test {
protected:
    // The defaults must be written before start(), so each test calls this before constructing
    // cSettings.
    void startWith(const std::string& xml) {
        m_services.writeData(kSettings, xml);
        m_services.start();
    }
    // Reads a stored value as raw text, so tests can see the exact string a setter produced rather
    // than a reparsed value.
    std::wstring stored(cSettings& settings, const wchar_t* section, const wchar_t* key) {
        std::wstring text;
        settings.getValue(section, key, text);
        return text;
    }

    FileServices m_services;
};

} // namespace

TEST_F(SettingsTest, MissingKeyKeepsValueAndIsWrittenEmptyAtShutdown) {
    startWith("<settings><Sound Music=\"70\"/></settings>");
    {
        cSettings settings(kSettings);
        // Construction registers the instance as the global one, and destruction at the closing
        // brace clears it, as checked below.
        EXPECT_EQ(getSettings(), &settings);
        bool fullscreen = true;
        // The first read of an absent key returns false, and the key is then held with empty text,
        // so the second read finds it.
        EXPECT_FALSE(settings.getValue(L"graphics", L"fullscreen", fullscreen));
        // The key now exists with empty text, which does not parse as bool, so the call returns
        // true and the caller's true survives.
        EXPECT_TRUE(settings.getValue(L"graphics", L"fullscreen", fullscreen));
        EXPECT_TRUE(fullscreen);
    }
    EXPECT_EQ(getSettings(), nullptr);
    // The root becomes main although the defaults used settings, and the added key is written as
    // an empty attribute.
    EXPECT_EQ(
        m_services.readUser(kSettings),
        utf16Bytes(std::wstring(kHeader) + L"<main><Sound Music=\"70\" /><graphics fullscreen=\"\" /></main>", true));
}

TEST_F(SettingsTest, TypedGettersParseGoodTextAndKeepTheValueOtherwise) {
    // The text attribute holds UTF-8 bytes for é; "bad", "empty" and "word" drive the unparsable
    // cases, "big" the overflow and "hex" the decimal-only rule.
    startWith("<settings><v int=\"-12\" uint=\"4000000000\" long=\"-7\" ulong=\"4294967295\" float=\"1.5\""
              " bool=\"1\" color=\"80FF0000\" rgb=\"00FF00\" vec=\"1 2 3\" text=\"H\xC3\xA9\""
              " bad=\"abc\" empty=\"\" word=\"true\" big=\"99999999999\" hex=\"0x1F\"/></settings>");
    cSettings settings(kSettings);

    int i = 0;
    unsigned u = 0;
    long l = 0;
    unsigned long ul = 0;
    float f = 0;
    bool b = false;
    // Alpha starts at 1 so the six-digit "rgb" read can show that the caller's alpha is kept.
    cColor c(0.f, 0.f, 0.f, 1.f);
    cColor rgb(0.f, 0.f, 0.f, 1.f);
    cVector3 v;
    std::wstring w;
    std::string n;
    EXPECT_TRUE(settings.getValue(L"v", L"int", i));
    EXPECT_TRUE(settings.getValue(L"v", L"uint", u));
    EXPECT_TRUE(settings.getValue(L"v", L"long", l));
    EXPECT_TRUE(settings.getValue(L"v", L"ulong", ul));
    EXPECT_TRUE(settings.getValue(L"v", L"float", f));
    EXPECT_TRUE(settings.getValue(L"v", L"bool", b));
    EXPECT_TRUE(settings.getValue(L"v", L"color", c));
    EXPECT_TRUE(settings.getValue(L"v", L"rgb", rgb));
    EXPECT_TRUE(settings.getValue(L"v", L"vec", v));
    EXPECT_TRUE(settings.getValue(L"v", L"text", w));
    EXPECT_TRUE(settings.getValue(L"v", L"text", n));
    EXPECT_EQ(i, -12);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(l, -7);
    EXPECT_EQ(ul, 4294967295ul);
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_TRUE(b);
    EXPECT_EQ(c.toARGB(), 0x80FF0000u);
    // Six digits set only red, green and blue, so the caller's alpha of 1 gives FF in the top
    // byte.
    EXPECT_EQ(rgb.toARGB(), 0xFF00FF00u) << "six digits keep the caller's alpha";
    EXPECT_FLOAT_EQ(v.z, 3.f);
    EXPECT_EQ(w, L"H\u00E9");
    // A narrow read gives the single byte 0xE9 for é, not the two UTF-8 bytes the file held.
    EXPECT_EQ(n, "H\xE9");

    // Present but unparsable: true, and the caller's value stays.
    for (const wchar_t* key : {L"bad", L"empty", L"word"}) {
        // Each variable starts at a value that a successful parse of these keys could not leave
        // unchanged, so a kept value proves the parse was rejected.
        int i2 = 5;
        unsigned u2 = 5;
        long l2 = 5;
        unsigned long ul2 = 5;
        float f2 = 5;
        bool b2 = false;
        cColor c2(0.f, 0.f, 1.f, 1.f);
        cVector3 v2(5.f, 5.f, 5.f);
        EXPECT_TRUE(settings.getValue(L"v", key, i2));
        EXPECT_TRUE(settings.getValue(L"v", key, u2));
        EXPECT_TRUE(settings.getValue(L"v", key, l2));
        EXPECT_TRUE(settings.getValue(L"v", key, ul2));
        EXPECT_TRUE(settings.getValue(L"v", key, f2));
        EXPECT_TRUE(settings.getValue(L"v", key, b2));
        EXPECT_TRUE(settings.getValue(L"v", key, v2));
        EXPECT_EQ(i2, 5) << key;
        EXPECT_EQ(u2, 5u) << key;
        EXPECT_EQ(l2, 5) << key;
        EXPECT_EQ(ul2, 5u) << key;
        EXPECT_EQ(f2, 5.f) << key;
        EXPECT_FALSE(b2) << key;
        EXPECT_EQ(v2.x, 5.f) << key;
        // "abc" is hexadecimal, so only the others fail as colours.
        if (std::wstring(key) != L"bad") {
            EXPECT_TRUE(settings.getValue(L"v", key, c2));
            // The constructor arguments are red, green, blue, alpha, so blue 1 and alpha 1 give
            // ARGB 0xFF0000FF.
            EXPECT_EQ(c2.toARGB(), 0xFF0000FFu) << key;
        }
    }
    // Out of the 32-bit range: the integers stay.
    int i3 = 5;
    // 99999999999 exceeds 32 bits, so even the long types keep 5, which fits a 32-bit long.
    unsigned u3 = 5;
    long l3 = 5;
    unsigned long ul3 = 5;
    settings.getValue(L"v", L"big", i3);
    settings.getValue(L"v", L"big", u3);
    settings.getValue(L"v", L"big", l3);
    settings.getValue(L"v", L"big", ul3);
    EXPECT_EQ(i3, 5);
    EXPECT_EQ(u3, 5u);
    EXPECT_EQ(l3, 5);
    EXPECT_EQ(ul3, 5u);
    // Integers are decimal: "0x1F" reads as its leading 0.
    unsigned long hex = 5;
    // Parsing stops at the x and still returns true with 0.
    EXPECT_TRUE(settings.getValue(L"v", L"hex", hex));
    EXPECT_EQ(hex, 0u);
}

TEST_F(SettingsTest, SettersStoreTheirTextForms) {
    startWith("<settings/>");
    cSettings settings(kSettings);
    // Colours are stored as 0x plus eight lowercase hex digits, alpha first.
    settings.setValue(L"s", L"red", cColor(1.f, 0.f, 0.f, 1.f));
    settings.setValue(L"s", L"white", cColor(1.f, 1.f, 1.f, 1.f));
    settings.setValue(L"s", L"vector", cVector3(1.5f, 2.f, 0.25f));
    // Floats keep six significant digits, so 3.14159265 is stored as 3.14159.
    settings.setValue(L"s", L"float", 3.14159265f);
    settings.setValue(L"s", L"true", true);
    settings.setValue(L"s", L"false", false);
    settings.setValue(L"s", L"int", -5);
    settings.setValue(L"s", L"uint", 4000000000u);
    settings.setValue(L"s", L"long", -7L);
    settings.setValue(L"s", L"ulong", 4294967295UL);
    settings.setValue(L"s", L"narrow", std::string("H\xE9"));
    // Stored text keeps the raw quote, angle bracket and ampersand; escaping happens only when the
    // file is written.
    settings.setValue(L"s", L"wide", std::wstring(L"a\"b<c&d"));

    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        {L"red", L"0xffff0000"},   {L"white", L"0xffffffff"}, {L"vector", L"1.5 2 0.25"},
        {L"float", L"3.14159"},    {L"true", L"1"},           {L"false", L"0"},
        {L"int", L"-5"},           {L"uint", L"4000000000"},  {L"long", L"-7"},
        {L"ulong", L"4294967295"}, {L"narrow", L"H\u00E9"},   {L"wide", L"a\"b<c&d"},
    };
    for (const auto& [key, text] : expected)
        EXPECT_EQ(stored(settings, L"s", key), text) << key;
}

TEST_F(SettingsTest, TransparentColourKeepsItsZeroAlpha) {
    startWith("<settings/>");
    cSettings settings(kSettings);
    settings.setValue(L"s", L"green", cColor(0.f, 1.f, 0.f, 0.f));
    // Zero alpha still gives eight digits, and reading them back does not take the six-digit path
    // that would keep the caller's alpha.
    EXPECT_EQ(stored(settings, L"s", L"green"), L"0x0000ff00");
    cColor read(0.f, 0.f, 0.f, 1.f);
    settings.getValue(L"s", L"green", read);
    EXPECT_EQ(read.toARGB(), 0x0000FF00u);
}

TEST_F(SettingsTest, ElementsOfOneNameMergeAndLaterAttributesWin) {
    // Both graphics elements feed one section; the later width of 1024 replaces 800.
    startWith("<settings><graphics width=\"800\"/><graphics height=\"600\" width=\"1024\"/></settings>");
    cSettings settings(kSettings);
    int width = 0, height = 0;
    EXPECT_TRUE(settings.getValue(L"graphics", L"width", width));
    EXPECT_TRUE(settings.getValue(L"graphics", L"height", height));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 600);
}

TEST_F(SettingsTest, WrittenFileShadowsTheDefaultsAndKeepsSpecialCharacters) {
    startWith("<settings><graphics width=\"800\"/></settings>");
    {
        cSettings settings(kSettings);
        settings.setValue(L"graphics", L"width", 1024);
        settings.setValue(L"game", L"name", std::wstring(L"a\"b<c&d>e'f"));
        // A key that no XML attribute can hold is left out rather than spoiling the file.
        settings.setValue(L"game", L"bad key", 1);
    }
    // Special characters become XML entities, the unusable key is absent, and game precedes
    // graphics in sorted order even though graphics came first from the defaults.
    EXPECT_EQ(m_services.readUser(kSettings),
              utf16Bytes(std::wstring(kHeader) + L"<main><game name=\"a&quot;b&lt;c&amp;d&gt;e&apos;f\" />"
                                                 L"<graphics width=\"1024\" /></main>",
                         true));

    // After the restart the user copy exists, so its width of 1024 takes precedence over the
    // default of 800.
    m_services.restart();
    cSettings settings(kSettings);
    int width = 0;
    std::wstring name;
    settings.getValue(L"graphics", L"width", width);
    settings.getValue(L"game", L"name", name);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(name, L"a\"b<c&d>e'f");
}

TEST_F(SettingsTest, FailedWriteAtShutdownIsLoggedNotThrown) {
    startWith("<settings><graphics width=\"800\"/></settings>");
    // A folder where the file should go: the rename over it fails.
    std::filesystem::create_directories(m_services.userPath(kSettings));
    // The save error is caught inside the destructor, so it must not escape this block.
    EXPECT_NO_THROW({
        cSettings settings(kSettings);
        settings.setValue(L"graphics", L"width", 1024);
    });
    // The folder standing in for the file is left as it was.
    EXPECT_TRUE(std::filesystem::is_directory(m_services.userPath(kSettings)));
    std::string log = TestSupport::readFileBytes("error.log");
    EXPECT_NE(log.find("Settings not saved: "), std::string::npos) << log;
}

// A second instance while one is alive throws a C string, and the first stays registered.
TEST_F(SettingsTest, SecondInstanceIsRefused) {
    startWith("<settings/>");
    cSettings settings(kSettings);
    try {
        cSettings second(kSettings);
        FAIL();
    } catch (const char* text) {
        EXPECT_STREQ(text, "Object already exist.");
    }
    EXPECT_EQ(getSettings(), &settings);
}

TEST_F(SettingsTest, ConstantsWriteNothing) {
    // Constants are read from their own file under the game section.
    m_services.writeConstants("window_title=\"Meadow\" DumpStrings=\"1\"");
    m_services.start();
    {
        cConstants constants("sys/constants.xml");
        EXPECT_EQ(getConstants(), &constants);
        std::wstring title;
        bool dump = false;
        float missing = 2.f;
        EXPECT_TRUE(constants.getValue(L"game", L"window_title", title));
        EXPECT_TRUE(constants.getValue(L"game", L"DumpStrings", dump));
        // An absent constant returns false and leaves the caller's value.
        EXPECT_FALSE(constants.getValue(L"game", L"low_fps_value", missing));
        EXPECT_EQ(title, L"Meadow");
        EXPECT_TRUE(dump);
        EXPECT_EQ(missing, 2.f);
    }
    EXPECT_EQ(getConstants(), nullptr);
    // Destroying constants writes no user copy.
    EXPECT_FALSE(m_services.userExists("sys/constants.xml"));
}

TEST_F(SettingsTest, MissingFileFailsConstruction) {
    m_services.start();
    // With no defaults file the constructor throws, and nothing is registered.
    EXPECT_ANY_THROW(cSettings settings(kSettings));
    EXPECT_EQ(getSettings(), nullptr);
}

TEST_F(SettingsTest, DamagedUserFileGivesWayToTheDefaults) {
    // A truncated user copy is ignored, and the defaults are read instead.
    m_services.writeUser(kSettings, "<main><graphics width=\"1024\"");
    startWith("<settings><graphics width=\"800\"/></settings>");
    cSettings settings(kSettings);
    int width = 0;
    EXPECT_TRUE(settings.getValue(L"graphics", L"width", width));
    EXPECT_EQ(width, 800);
}

TEST_F(SettingsTest, FullDiskAtShutdownKeepsThePreviousFile) {
    startWith("<settings><graphics width=\"800\"/></settings>");
    {
        cSettings settings(kSettings);
        settings.setValue(L"graphics", L"width", 1024);
    }
    const std::string previous = m_services.readUser(kSettings);
    // The new instance loads the 1024 copy just written.
    auto settings = std::make_unique<cSettings>(kSettings);
    // 4000 wide characters written as UTF-16 far exceed the 2048-byte limit set below.
    settings->setValue(L"game", L"long", std::wstring(4000, L'x'));
    {
        TestSupport::FileSizeLimit disk(2048);
        // Destruction runs inside the size limit, so the save fails and is logged instead of
        // thrown.
        EXPECT_NO_THROW(settings.reset());
    }
    // The previous saved copy survives byte for byte.
    EXPECT_EQ(m_services.readUser(kSettings), previous);
    std::string log = TestSupport::readFileBytes("error.log");
    EXPECT_NE(log.find("Settings not saved: "), std::string::npos) << log;
}

// A number of the user's file that does not parse (or overflows): the file is kept as ".bad" and
// the value logged with its path before the end writes over it; the default is used and written.
TEST_F(SettingsTest, AValueThatDoesNotParseKeepsTheFileAsideAndUsesTheDefault) {
    // Each value gets its own FileServices so that the cases share no files.
    for (const char* bad : {"abc", "99999999999"}) {
        SCOPED_TRACE(bad);
        FileServices services;
        const std::string damaged = std::string("<main><graphics width=\"") + bad + "\" height=\"600\"/></main>";
        services.writeUser(kSettings, damaged);
        services.writeData(kSettings, "<settings><graphics width=\"800\"/></settings>");
        services.start();
        // The current log length is noted so only lines added by this case are searched.
        const size_t logged = std::filesystem::exists("error.log") ? TestSupport::readFileBytes("error.log").size() : 0;
        {
            cSettings settings(kSettings);
            int width = 1024, height = 0;
            settings.getValue(L"graphics", L"width", width);
            settings.getValue(L"graphics", L"height", height);
            // The user value overrides the default of 800 but is rejected, so width keeps the
            // caller's 1024 rather than the default.
            EXPECT_EQ(width, 1024) << "the caller's default";
            EXPECT_EQ(height, 600);
        }
        EXPECT_EQ(services.readUser(std::string(kSettings) + ".bad"), damaged);
        EXPECT_EQ(services.readUser(kSettings),
                  utf16Bytes(std::wstring(kHeader) + L"<main><graphics height=\"600\" width=\"\" /></main>", true));
        // The message names the user path, the section, the key and the rejected text.
        const std::string log = TestSupport::readFileBytes("error.log").substr(logged);
        EXPECT_NE(log.find(services.userPath(kSettings) + "\" of the user folder holds graphics width=\"" + bad +
                           "\", which does not parse"),
                  std::string::npos)
            << log;
    }
}

// A link that loops, a folder, a FIFO, a link to a device or a file far larger than the game
// writes where the user's file should be: the defaults are read, the player is to be told at the
// start that the settings will not be saved, and nothing there is replaced at the end.
TEST_F(SettingsTest, APathThatCannotBeUsedGivesTheDefaultsAndIsLeftAlone) {
    // Each kind of unusable entry placed at the user path.
    enum ePlace { LOOP, FOLDER, FIFO, DEVICE, OVERSIZED };
    const std::pair<ePlace, const char*> places[] = {{LOOP, "Too many levels of symbolic links"},
                                                     {FOLDER, "Is a directory"},
                                                     {FIFO, "it is a FIFO, not a regular file"},
                                                     {DEVICE, "it is a device, not a regular file"},
                                                     {OVERSIZED, "more than any file the game writes"}};
    for (const auto& [place, why] : places) {
        SCOPED_TRACE(why);
        FileServices services;
        const std::string path = services.userPath(kSettings);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The link targets its own name in the same folder, so resolving it loops.
        if (place == LOOP)
            std::filesystem::create_symlink("settings.xml", path);
        else if (place == FOLDER)
            std::filesystem::create_directory(path);
        else if (place == FIFO)
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else if (place == DEVICE)
            std::filesystem::create_symlink("/dev/zero", path);
        else {
            // An empty file grown to one byte past MAX_USER_FILE_SIZE.
            services.writeUser(kSettings, "");
            std::filesystem::resize_file(path, uintmax_t(MAX_USER_FILE_SIZE) + 1);
        }
        services.writeData(kSettings, "<settings><graphics width=\"800\"/></settings>");
        services.start();
        // Clears any failure recorded earlier so takeWriteFailure below sees only this
        // construction's.
        resetWriteFailures();
        {
            std::unique_ptr<cSettings> settings;
            ASSERT_NO_THROW(settings = std::make_unique<cSettings>(kSettings));
            int width = 0;
            settings->getValue(L"graphics", L"width", width);
            EXPECT_EQ(width, 800);
            cWriteFailure failure;
            // The failure is recorded while constructing, before any save is tried.
            ASSERT_TRUE(takeWriteFailure(failure));
            EXPECT_EQ(failure.path, path);
            EXPECT_NE(failure.reason.find(why), std::string::npos) << failure.reason;
            EXPECT_NO_THROW(settings.reset());
        }
        // symlink_status does not follow links, so the loop and the device link are checked as
        // links themselves.
        const auto status = std::filesystem::symlink_status(path);
        EXPECT_TRUE(place == LOOP || place == DEVICE ? std::filesystem::is_symlink(status)
                    : place == FOLDER                ? std::filesystem::is_directory(status)
                    : place == FIFO                  ? std::filesystem::is_fifo(status)
                                    : std::filesystem::file_size(path) == uintmax_t(MAX_USER_FILE_SIZE) + 1);
        // Nothing is moved aside for these entries, unlike a value that does not parse.
        EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
        // Leaves no failure recorded for the next case.
        resetWriteFailures();
    }
}

// A number the file may hold only within bounds (a window's side, a volume): one outside goes as a
// value that does not parse (the file is kept as ".bad", the value logged, the caller's default
// used and written), the bounds themselves are used.
TEST_F(SettingsTest, ANumberOutsideItsBoundsKeepsTheFileAsideAndUsesTheDefault) {
    struct Case {
        const char* text;
        int used;
    };
    // Bounds are 800 to 8192 inclusive: 0, -600 and 100000 fall outside and give the caller's
    // 1024, while both bounds are used as read.
    const Case cases[] = {{"0", 1024}, {"-600", 1024}, {"100000", 1024}, {"800", 800}, {"8192", 8192}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FileServices services;
        const std::string held = std::string("<main><graphics width=\"") + c.text + "\"/></main>";
        services.writeUser(kSettings, held);
        services.writeData(kSettings, "<settings/>");
        services.start();
        const size_t logged = std::filesystem::exists("error.log") ? TestSupport::readFileBytes("error.log").size() : 0;
        // For "800", used equals 800, so it is inside; for "0", 1024 differs from 0, so it is
        // outside.
        const bool outside = c.used != std::stoi(c.text);
        {
            cSettings settings(kSettings);
            int width = 1024;
            // Even an out-of-bounds value returns true, since the key is present.
            EXPECT_TRUE(settings.getValueWithin(L"graphics", L"width", width, 800, 8192));
            EXPECT_EQ(width, c.used);
            int missing = 7;
            // An absent key returns false and keeps 7, but is added with empty text, as the
            // rewritten file shows.
            EXPECT_FALSE(settings.getValueWithin(L"graphics", L"height", missing, 600, 8192));
            EXPECT_EQ(missing, 7);
        }
        // Only an out-of-bounds value makes a ".bad" copy.
        EXPECT_EQ(services.userExists(std::string(kSettings) + ".bad"), outside);
        if (outside) {
            EXPECT_EQ(services.readUser(std::string(kSettings) + ".bad"), held);
            // Checked only when outside, since in-bounds cases keep their width.
            EXPECT_EQ(services.readUser(kSettings),
                      utf16Bytes(std::wstring(kHeader) + L"<main><graphics height=\"\" width=\"\" /></main>", true));
        }
        const std::string log = TestSupport::readFileBytes("error.log").substr(logged);
        // The message appears exactly when the value was outside, naming the bounds and the ".bad"
        // path.
        EXPECT_EQ(log.find(services.userPath(kSettings) + "\" of the user folder holds graphics width=\"" + c.text +
                           "\", which lies outside what it may hold (800 to 8192); it is kept as \"" +
                           services.userPath(kSettings) + ".bad\" and the default is used") != std::string::npos,
                  outside)
            << log;
    }
}
