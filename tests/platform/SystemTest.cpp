#include "engine/platform/System.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

using namespace Platform;

namespace {

// Sets or unsets an environment variable for the test's scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

} // namespace

TEST(SystemTest, UserDataFolderPrefersOverrideThenXdgThenHome) {
    const std::string here = std::filesystem::current_path().string();
    const std::string unset = "<unset>";
    struct Case {
        std::string user, xdg, home, expected;
    } cases[] = {
        {here + "/override", here + "/xdg", here + "/home", here + "/override"},
        {unset, here + "/xdg", here + "/home", here + "/xdg"},
        {unset, "relative/xdg", here + "/home", here + "/home/.local/share"},
        {"", unset, here + "/home2", here + "/home2/.local/share"},
    };
    auto value = [&](const std::string& s) { return s == unset ? nullptr : s.c_str(); };
    for (const auto& c : cases) {
        ScopedEnv user("MEADOW_USER_DIR", value(c.user)), xdg("XDG_DATA_HOME", value(c.xdg)),
            home("HOME", value(c.home));
        EXPECT_EQ(getUserDataFolder(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
    }
}

TEST(SystemTest, ExecutablePathAndErrorText) {
    EXPECT_EQ(std::filesystem::path(getExecutablePath()).filename(), "platform_tests");
    errno = ENOENT;
    EXPECT_EQ(lastErrorText(), "No such file or directory");
    errno = 0;
    EXPECT_EQ(lastErrorText(), "");
    EXPECT_TRUE(isHeadless());
}

// Large blocks go back to the system each time they are freed, the second one too (glibc would
// have raised its threshold after the first). The smaller blocks a frame takes and frees stay in
// the heap: frame after frame, the heap's top is neither given back nor taken again.
TEST(SystemTest, LargeBlocksGoBackWhileAFramesBlocksStayInTheHeap) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's allocator stands in for glibc's heap";
#endif
    returnLargeBlocksToTheSystem();
    for (int round = 0; round < 2; ++round) {
        const size_t mapped = mallinfo2().hblkhd;
        char* block = static_cast<char*>(std::malloc(2 << 20));
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, 2 << 20);
        EXPECT_GE(mallinfo2().hblkhd, mapped + (2 << 20)) << "round " << round;
        std::free(block);
        EXPECT_EQ(mallinfo2().hblkhd, mapped) << "round " << round;
    }

    malloc_trim(0);
    // Held in an array: a vector's own buffer above the blocks would keep them off the top.
    const auto frame = [] {
        std::array<char*, 6> blocks{};
        for (char*& block : blocks) {
            block = static_cast<char*>(std::malloc(96 << 10));
            std::memset(block, 1, 96 << 10);
        }
        const void* held = sbrk(0);
        for (char* block : blocks)
            std::free(block);
        return held;
    };
    const void* before = sbrk(0);
    const void* held = frame();
    ASSERT_GT(held, before) << "the blocks did not come from the heap's top";
    EXPECT_EQ(sbrk(0), held);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frame(), held) << "frame " << i;
        EXPECT_EQ(sbrk(0), held) << "frame " << i;
    }
}
