/*
 * Checks where converted files are put and how they are named. PrepareOutputFolder derives the
 * folder from XDG_CACHE_HOME or, failing that, HOME, and creates it. CreateUniqueOutput then
 * creates a new file in it and returns an open descriptor together with the path.
 */
#include "cadbridge/convert/OutputFolder.h"

#include "cadbridge/CadFixtures.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace cadbridge_test {
namespace {

using testsupport::ScopedEnv;

TEST(OutputFolderTest, FollowsTheCacheRules) {
    ScratchFolder scratch;
    const std::string home = scratch.File("home");
    const std::string xdg = scratch.File("xdg");
    const struct {
        const char* what;
        const char* xdgValue;
        std::string expected;
    } cases[] = {
        {"absolute XDG_CACHE_HOME", xdg.c_str(), xdg + "/simstudio/cadbridge"},
        {"relative XDG_CACHE_HOME is ignored", "relative/cache", home + "/.cache/simstudio/cadbridge"},
        {"empty XDG_CACHE_HOME is ignored", "", home + "/.cache/simstudio/cadbridge"},
        {"no XDG_CACHE_HOME", nullptr, home + "/.cache/simstudio/cadbridge"},
    };
    // HOME stays set across the cases, because three of the four fall back to it.
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv xdgEnv("XDG_CACHE_HOME", c.xdgValue);
        std::string folder;
        ASSERT_TRUE(cadbridge::PrepareOutputFolder(folder));
        EXPECT_EQ(folder, c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    // Had the relative value been used, this folder would have appeared under the working
    // directory.
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

TEST(OutputFolderTest, UniqueNamesFromCleanStems) {
    ScratchFolder scratch;
    std::string folder;
    ASSERT_TRUE(cadbridge::PrepareOutputFolder(folder));
    const struct {
        std::string stem;
        std::string expectedStem;
    } cases[] = {
        {"part", "part"},
        {"tab\there\x7f", "tab_here_"}, // control characters would upset listings and logs
        {"", "model"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedStem);
        std::string first;
        std::string second;
        // Both calls get the same stem, so different paths show that the second did not reuse the
        // first file. The caller owns the descriptors and closes them.
        const int a = cadbridge::CreateUniqueOutput(folder, c.stem, first);
        const int b = cadbridge::CreateUniqueOutput(folder, c.stem, second);
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        ::close(a);
        ::close(b);
        EXPECT_NE(first, second);
        const std::string name = std::filesystem::path(first).filename().string();
        EXPECT_EQ(name.substr(0, c.expectedStem.size() + 1), c.expectedStem + "-");
        // The suffix is a dash, six characters that vary and .stl, 11 in all, so the stem part
        // gives a name of 15 characters.
        EXPECT_EQ(name.size(), c.expectedStem.size() + std::string("-XXXXXX.stl").size());
    }
    std::string none;
    EXPECT_EQ(cadbridge::CreateUniqueOutput(scratch.File("no/such/folder"), "part", none), -1);
}

} // namespace
} // namespace cadbridge_test
