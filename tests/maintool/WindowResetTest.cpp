/*
 * Follows a window reset from the edition to the file that disappears. The key builders turn a
 * type index and version into a registry-style path, SettingsStore::TreeFile maps that path to a
 * .conf file below the config folder, and the delete functions remove that file.
 * ExecuteWindowReset puts these together for the checked boxes and reports an outcome. The path
 * tests need no files; the others work on a scratch config folder that the fixture fills.
 */
#include "maintool/SettingsStore.h"
#include "maintool/WindowReset.h"

#include "common/ProductRegistry.h"
#include "MaintoolScratch.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

namespace {

using maintooltest::ReadFile;
using maintooltest::Scratch;
using maintooltest::WriteFile;
namespace fs = std::filesystem;

const std::wstring kRoot = L"SOFTWARE\\Orvane Technology";

// A key is built from the root, the program, the edition, an optional Batch part and the version
// with ".0" added: type 1, version 9 and batch give \simstudio\TIRSO\Batch\9.0.
TEST(SettingsKeyPath, MainAndBatchKeysOfEveryTypeIndex) {
    const ProductRegistryTable table(0);
    const struct {
        std::int32_t type, version;
        bool batch;
        const wchar_t* key;
    } cases[] = {
        {3, 27, false, L"\\simstudio\\TOOL\\27.0"},
        {3, 27, true, L"\\simstudio\\TOOL\\27.0"}, // TOOL and TURN have no batch key of their own
        {2, 27, true, L"\\simstudio\\TURN\\27.0"},
        {0, 27, false, L"\\simstudio\\SOLID\\27.0"},
        {0, 27, true, L"\\simstudio\\SOLID\\Batch\\27.0"},
        {1, 9, true, L"\\simstudio\\TIRSO\\Batch\\9.0"},
        {4, 14, true, L"\\simstudio\\Kiv\\Batch\\14.0"},
        {7, 7, false, L"\\simstudio\\Vorn\\7.0"},
    };
    for (const auto& c : cases) {
        std::wstring key;
        ASSERT_TRUE(BuildSettingsKeyPath(table, key, c.type, c.version, c.batch)) << c.type;
        EXPECT_EQ(key, kRoot + c.key) << c.type << " " << c.batch;
    }
    // 5 and 6 lie inside the range of indexes but have no key, while -1 and 8 lie outside it. The
    // preset text shows that a failed call leaves the output string alone.
    for (std::int32_t type : {5, 6, -1, 8}) {
        std::wstring key = L"untouched";
        EXPECT_FALSE(BuildSettingsKeyPath(table, key, type, 27, false)) << type;
        EXPECT_EQ(key, L"untouched");
    }
}

// These keys end in 3.0 for every listed edition, and the function takes no version. Types 2 and
// 3, which have no batch key of their own either, are refused here.
TEST(SettingsKeyPath, BatchManagerKeysOnlyForEditionsWithOne) {
    const ProductRegistryTable table(0);
    const struct {
        std::int32_t type;
        const wchar_t* key;
    } good[] = {{0, L"\\Tolvar\\SOLID\\3.0"},
                {1, L"\\Tolvar\\TIRSO\\3.0"},
                {4, L"\\Tolvar\\Kiv\\3.0"},
                {7, L"\\Tolvar\\Vorn\\3.0"}};
    for (const auto& c : good) {
        std::wstring key;
        ASSERT_TRUE(BuildTolvarKeyPath(table, key, c.type));
        EXPECT_EQ(key, kRoot + c.key);
    }
    for (std::int32_t type : {2, 3, 5, 6, -1}) {
        std::wstring key = L"untouched";
        EXPECT_FALSE(BuildTolvarKeyPath(table, key, type)) << type;
        EXPECT_EQ(key, L"untouched");
    }
}

// The edition and the version do not reach the file name: TOOL 27.0 and Kiv 14.0 both map to
// simstudio.conf, so deleting the tree of one removes the settings of the other too. Only a Batch
// part leads to a separate file.
TEST(SettingsStoreFiles, EachTreeIsOneFileOfItsProgram) {
    const SettingsStore store("/cfg/");
    const struct {
        const wchar_t* key;
        const char* file;
    } cases[] = {
        {L"\\simstudio\\TOOL\\27.0", "/cfg/simstudio/simstudio.conf"},
        {L"\\simstudio\\Kiv\\14.0", "/cfg/simstudio/simstudio.conf"},
        {L"\\simstudio\\SOLID\\Batch\\27.0", "/cfg/simstudio/simstudio-Batch.conf"},
        {L"\\Tolvar\\SOLID\\3.0", "/cfg/Tolvar/Tolvar.conf"},
        // Not a key of the maker, or a component that would leave the folder or name none.
        {L"\\..\\TOOL\\27.0", ""},
        {L"\\simstudio\\..\\27.0", ""},
        {L"\\simstudio\\a/b\\27.0", ""},
        {L"\\simstudio\\TOOL\\27.0\\", ""},
        {L"\\", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store.TreeFile(kRoot + c.key), c.file);
    EXPECT_EQ(store.TreeFile(L"SOFTWARE\\Other\\simstudio\\TOOL\\27.0"), "");
    // The root has to end at a separator; comparing only the leading characters would accept this
    // longer name.
    EXPECT_EQ(store.TreeFile(L"SOFTWARE\\Orvane Technologyx\\simstudio\\TOOL\\27.0"), "");
    // Without a config folder the result is empty, not a path that starts at the root of the file
    // system.
    EXPECT_EQ(SettingsStore("").TreeFile(kRoot + L"\\simstudio\\TOOL\\27.0"), "");
    // A component named in Shift-JIS keeps its bytes in the file name.
    const std::wstring sjis = platform::WideFromNative("\x95\x94");
    // The first component after the root gives both the folder and the file name, so its bytes
    // appear twice.
    EXPECT_EQ(store.TreeFile(kRoot + L"\\" + sjis + L"\\TOOL\\27.0"), "/cfg/\x95\x94/\x95\x94.conf");
}

class WindowResetFixture : public ::testing::Test {
protected:
    // Writes all the files anew, so a test may call it again to undo deletions. other/other.conf
    // belongs to no key used here and shows that a reset leaves foreign files alone.
    void SetUp() override {
        ASSERT_FALSE(scratch.root.empty());
        for (const char* name : {"simstudio/simstudio.conf", "simstudio/simstudio-Batch.conf",
                                 "Tolvar/Tolvar.conf", "other/other.conf"})
            WriteFile(Config() / name, std::string("[Workspace]\nname=") + name + "\n");
    }
    fs::path Config() const { return scratch.root / "config"; }
    bool Has(const char* name) const { return fs::exists(Config() / name); }
    SettingsStore Store() const { return SettingsStore(Config().string()); }

    Scratch scratch;
};

// The highest version depends on the type: 27 for types 0 and 3, 14 for type 4 and 7 for type 7.
// Version 0 is refused as well, and types 5, 6 and -1 fail for want of a key.
TEST_F(WindowResetFixture, RangeOfVersionsPerTypeIndex) {
    const ProductRegistryTable table(0);
    const struct {
        std::int32_t type, version;
        bool deleted;
    } cases[] = {
        {0, 27, true},  {0, 28, false}, {0, 0, false}, {3, 1, true},   {3, 28, false}, {4, 14, true},
        {4, 15, false}, {7, 7, true},   {7, 8, false}, {5, 10, false}, {6, 10, false}, {-1, 27, false},
    };
    for (const auto& c : cases) {
        // Puts the file back for each case, since the case before may have deleted it.
        WriteFile(Config() / "simstudio/simstudio.conf", "[a]\n");
        EXPECT_EQ(DeleteSettingsTree(Store(), table, c.type, c.version, false), c.deleted)
            << c.type << " " << c.version;
        EXPECT_EQ(Has("simstudio/simstudio.conf"), !c.deleted) << c.type << " " << c.version;
    }
}

// The delete functions report false when there was nothing to remove, and a folder under the
// file's name is left standing. Type 3 has no batch manager key, so its call fails with
// Tolvar.conf untouched.
TEST_F(WindowResetFixture, MissingTreeAndFolderInItsPlaceCountAsFailures) {
    const ProductRegistryTable table(0);
    fs::remove(Config() / "simstudio/simstudio.conf");
    EXPECT_FALSE(DeleteSettingsTree(Store(), table, 3, 27, false));
    fs::create_directories(Config() / "simstudio/simstudio.conf");
    EXPECT_FALSE(DeleteSettingsTree(Store(), table, 3, 27, false));
    EXPECT_TRUE(fs::is_directory(Config() / "simstudio/simstudio.conf"));
    EXPECT_FALSE(DeleteTolvarTree(Store(), table, 3));
    EXPECT_TRUE(Has("Tolvar/Tolvar.conf"));
}

// The three flags stand for the main, batch and batch manager trees, in that order. The second run
// finds no file, for which DeleteSettingsTree returns false, but the outcome does not pass that
// on.
TEST_F(WindowResetFixture, ToolEditionDeletesOnlyTheMainProgramsTree) {
    const PageOutcome outcome = ExecuteWindowReset(
        ToolEdition(), {true, false, false}, [] { return true; }, Store());
    EXPECT_EQ(outcome, PageOutcome::kDone);
    EXPECT_FALSE(Has("simstudio/simstudio.conf"));
    EXPECT_TRUE(Has("simstudio/simstudio-Batch.conf"));
    EXPECT_TRUE(Has("Tolvar/Tolvar.conf"));
    EXPECT_TRUE(Has("other/other.conf"));
    // Executing again finds no tree and still ends as done.
    EXPECT_EQ(ExecuteWindowReset(
                  ToolEdition(), {true, false, false}, [] { return true; }, Store()),
              PageOutcome::kDone);
}

TEST_F(WindowResetFixture, SolidEditionWithEveryBoxDeletesTheThreeTrees) {
    EXPECT_EQ(ExecuteWindowReset(
                  EditionForFlag(0x01), {true, true, true}, [] { return true; }, Store()),
              PageOutcome::kDone);
    EXPECT_FALSE(Has("simstudio/simstudio.conf"));
    EXPECT_FALSE(Has("simstudio/simstudio-Batch.conf"));
    EXPECT_FALSE(Has("Tolvar/Tolvar.conf"));
    EXPECT_TRUE(Has("other/other.conf"));
}

// The first two rows check one box each and lose just that file. In the last row every box is
// checked while the main program runs, and all three files remain, so the refusal comes before any
// deletion.
TEST_F(WindowResetFixture, ChoicesDecideWhatGoesAndWhatIsSaid) {
    const struct {
        WindowResetChoice choice;
        bool closed;
        PageOutcome outcome;
        bool mainLeft, batchLeft, tolvarLeft;
    } cases[] = {
        {{false, false, true}, true, PageOutcome::kDone, true, true, false},
        {{false, true, false}, true, PageOutcome::kDone, true, false, true},
        {{false, false, false}, true, PageOutcome::kNothingChosen, true, true, true},
        {{true, true, true}, false, PageOutcome::kMainProgramRunning, true, true, true},
    };
    for (const auto& c : cases) {
        // Restores the files between rows: the first row deletes Tolvar.conf, and the second
        // expects to find it.
        SetUp();
        const bool closed = c.closed;
        EXPECT_EQ(ExecuteWindowReset(
                      EditionForFlag(0x01), c.choice, [closed] { return closed; }, Store()),
                  c.outcome);
        EXPECT_EQ(Has("simstudio/simstudio.conf"), c.mainLeft);
        EXPECT_EQ(Has("simstudio/simstudio-Batch.conf"), c.batchLeft);
        EXPECT_EQ(Has("Tolvar/Tolvar.conf"), c.tolvarLeft);
    }
}

TEST_F(WindowResetFixture, TheCurrentUsersStoreIsTheConfigFolder) {
    {
        maintooltest::ScopedEnv config("XDG_CONFIG_HOME", Config().c_str());
        EXPECT_EQ(SettingsStore::ForCurrentUser().ConfigFolder(), Config().string());
        EXPECT_EQ(
            ExecuteWindowReset(
                ToolEdition(), {true, false, false}, [] { return true; }, SettingsStore::ForCurrentUser()),
            PageOutcome::kDone);
        EXPECT_FALSE(Has("simstudio/simstudio.conf"));
    }
    {
        // A relative XDG_CONFIG_HOME is passed over and the folder is built from HOME instead. The
        // separate blocks end the life of the first override before this one begins.
        maintooltest::ScopedEnv config("XDG_CONFIG_HOME", "relative");
        maintooltest::ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(SettingsStore::ForCurrentUser().ConfigFolder(), "/home/someone/.config");
    }
}

} // namespace
