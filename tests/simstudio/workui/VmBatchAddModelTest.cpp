// The component batch add's file types and its listing of a folder written by the test.
#include "simstudio/workui/VmBatchAddModel.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The tests give the model type entries whose second line holds a description and its patterns,
// and check what it reads from them and lists from a real folder. Fill lists one type's matches,
// Files returns the names, and ChosenPaths turns ticked rows into full paths, so Fill has to come
// first. The fixture writes a fresh folder before each of its tests and removes it afterwards; the
// wildcard and Japanese tests do without it.
std::array<std::wstring, VmBatchAddModel::kTypes> Types() {
    // The tests use these entries by index. Entry 2 has two patterns split at the semicolon, 3 has
    // no bar, 4 has no second line, and 5 has a third line that must be ignored.
    return {L"stl\nSTL files (*.stl)|*.stl|",
            L"dxf\nDXF drawings (*.dxf)|*.dxf|",
            L"both\nShapes|*.stl;*.S?L",
            L"none\nNo patterns",
            L"one line only",
            L"first\nA|*.x|\nthird|*.y|"};
}

class VmBatchAddModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("vmbatchadd_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an interrupted run would show up in the listings, so the folder is emptied
        // first.
        fs::remove_all(folder);
        // This makes the test folder and, inside it, a directory whose name matches *.stl, to show
        // that only files are listed.
        fs::create_directories(folder / "d.stl");
        for (const char* name : {"b.stl", "A.stl", "c.dxf", "e.STL"})
            std::ofstream(folder / name) << "solid\n";
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
    VmBatchAddModel model{Types()};
};

TEST_F(VmBatchAddModelTest, DescriptionsAndPatterns) {
    const struct {
        int type;
        const wchar_t* description;
        std::vector<std::wstring> patterns;
    } cases[] = {
        {0, L"STL files (*.stl)", {L"*.stl"}},
        {2, L"Shapes", {L"*.stl", L"*.S?L"}},
        {3, L"No patterns", {L""}},
        {4, L"", {L""}},
        {5, L"A", {L"*.x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(model.Description(c.type), c.description);
        EXPECT_EQ(model.Patterns(c.type), c.patterns);
    }
    // A type outside the range has no patterns at all, whereas one without pattern text has a
    // single empty pattern, which matches nothing.
    EXPECT_TRUE(model.Patterns(6).empty());
}

TEST_F(VmBatchAddModelTest, ListsMatchingFilesInCaseBlindOrder) {
    model.Fill(folder.wstring(), 0);
    EXPECT_EQ(model.Files(), (std::vector<std::wstring>{L"A.stl", L"b.stl", L"e.STL"}))
        << "names compare without regard to case; the folder d.stl is left out";

    model.Fill(folder.wstring(), 1);
    EXPECT_EQ(model.Files(), std::vector<std::wstring>{L"c.dxf"});

    // Every pattern lists what it matches: a file matching two is listed twice.
    model.Fill(folder.wstring(), 2);
    // Three files match *.stl and the same three match *.S?L, both without regard to case, which
    // makes six rows; sorting puts the two rows of a file next to each other.
    EXPECT_EQ(model.Files().size(), 6u);
    EXPECT_EQ(model.Files()[0], L"A.stl");
    EXPECT_EQ(model.Files()[1], L"A.stl");

    // The first case follows the listing of six, so it also shows that Fill drops the old rows
    // when it finds nothing.
    for (const auto& [what, dir, type] :
         {std::tuple{"no pattern", folder.wstring(), 3}, std::tuple{"empty folder text", std::wstring(), 0},
          std::tuple{"missing folder", (folder / "gone").wstring(), 0},
          std::tuple{"type outside the range", folder.wstring(), 6}}) {
        SCOPED_TRACE(what);
        model.Fill(dir, type);
        EXPECT_TRUE(model.Files().empty());
    }
}

TEST_F(VmBatchAddModelTest, TickedRowsGiveFullPaths) {
    model.Fill(folder.wstring(), 0);
    // Ticks go by row of the last listing, A.stl, b.stl, e.STL, so the second one picks b.stl.
    const std::vector<std::wstring> paths = model.ChosenPaths(folder.wstring(), {false, true, false});
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0], (folder / "b.stl").wstring());
    EXPECT_TRUE(fs::exists(paths[0]));
    // Rows without a tick entry count as not ticked.
    EXPECT_TRUE(model.ChosenPaths(folder.wstring(), {}).empty());
    EXPECT_EQ(VmBatchAddModel::Join(L"C:\\parts", L"a.stl"), L"C:\\parts\\a.stl");
}

TEST(VmBatchAddMatchTest, Wildcards) {
    // The pattern must cover the whole name, so a.stlx fails. A star may stand for nothing, as in
    // .stl, but a question mark needs exactly one character, so a.x fails against a?.x.
    const struct {
        const wchar_t* name;
        const wchar_t* pattern;
        bool match;
    } cases[] = {{L"a.stl", L"*.stl", true}, {L"a.STL", L"*.stl", true}, {L"a.stlx", L"*.stl", false},
                 {L"stl", L"*.stl", false},  {L"ab.x", L"a?.x", true},   {L"a.x", L"a?.x", false},
                 {L"a.x", L"", false},       {L".stl", L"*.stl", true}};
    for (const auto& c : cases)
        EXPECT_EQ(VmBatchAddModel::Matches(c.name, c.pattern), c.match)
            << std::string(c.name, c.name + wcslen(c.name));
}

TEST(VmBatchAddModelJapanese, ListsAFolderWithJapaneseNames) {
    // "加工/部品.stl" (machining / part) and "治具.STL" (jig): names that are not ASCII.
    const fs::path folder = fs::temp_directory_path() /
                            ("vmbatchadd_ja_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())) /
                            "\xe5\x8a\xa0\xe5\xb7\xa5";
    // The Japanese folder lies inside the one made for this test, so the parent is removed;
    // otherwise it would be left behind.
    fs::remove_all(folder.parent_path());
    fs::create_directories(folder);
    std::ofstream(folder / "\xe9\x83\xa8\xe5\x93\x81.stl") << "solid\n";
    std::ofstream(folder / "\xe6\xb2\xbb\xe5\x85\xb7.STL") << "solid\n";
    std::ofstream(folder / "note.txt") << "x\n";
    VmBatchAddModel model{Types()};
    const std::wstring wideFolder = platform::WideFromNative(folder.string());
    ASSERT_NO_THROW(model.Fill(wideFolder, 0));
    std::vector<std::wstring> files = model.Files();
    // Sorting here by character code keeps the check independent of how the model orders names
    // that are not ASCII.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::wstring>{L"\x6cbb\x5177.STL", L"\x90e8\x54c1.stl"}));
    ASSERT_NO_THROW(model.Fill(wideFolder + L"/\x7121\x3057", 0)); // a folder that is not there
    EXPECT_TRUE(model.Files().empty());
    fs::remove_all(folder.parent_path());
}

} // namespace
