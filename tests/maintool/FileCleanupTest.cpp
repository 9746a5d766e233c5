#include "maintool/FileCleanup.h"

#include "MaintoolScratch.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using maintooltest::Scratch;
using maintooltest::WriteFile;

class FileCleanupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.root.empty());
        folder = scratch.root / "TOOL";
        for (const char* name : {"keep.mlxx", "a.mof", "B.MOF", ".mof", "c.mofx", "d.txt", "keep.mlxx.bak",
                                 "sub/e.mof", "sub/keep.mlxx"})
            WriteFile(folder / name, name);
        fs::create_directories(folder / "dir.mof");
        WriteFile(folder / "dir.mof" / "inner.mof", "x");
        WriteFile(scratch.root / "outside.mof", "x");
        WriteFile(scratch.root / "keep.mlxx", "base");
    }
    std::wstring Folder() const { return folder.wstring() + L"/"; }
    bool Has(const char* name) const { return fs::exists(fs::symlink_status(folder / name)); }

    Scratch scratch;
    fs::path folder;
};

const auto kClosed = [] { return true; };

TEST_F(FileCleanupFixture, BothBoxesRemoveTheProjectFileAndMotionRecordsOfTheFolderOnly) {
    const FileCleanResult result = ExecuteFileCleanup(Folder(), {true, true}, kClosed);
    EXPECT_EQ(result.outcome, PageOutcome::kDone);
    for (const char* gone : {"keep.mlxx", "a.mof", "B.MOF", ".mof"})
        EXPECT_FALSE(Has(gone)) << gone;
    for (const char* kept :
         {"c.mofx", "d.txt", "keep.mlxx.bak", "sub/e.mof", "sub/keep.mlxx", "dir.mof", "dir.mof/inner.mof"})
        EXPECT_TRUE(Has(kept)) << kept;
    // The base folder above the edition's folder is not touched.
    EXPECT_TRUE(fs::exists(scratch.root / "outside.mof"));
    EXPECT_TRUE(fs::exists(scratch.root / "keep.mlxx"));
}

TEST_F(FileCleanupFixture, EachBoxOnItsOwn) {
    EXPECT_EQ(ExecuteFileCleanup(Folder(), {true, false}, kClosed).outcome, PageOutcome::kDone);
    EXPECT_FALSE(Has("keep.mlxx"));
    EXPECT_TRUE(Has("a.mof"));
    SetUp();
    EXPECT_EQ(ExecuteFileCleanup(Folder(), {false, true}, kClosed).outcome, PageOutcome::kDone);
    EXPECT_TRUE(Has("keep.mlxx"));
    EXPECT_FALSE(Has("a.mof"));
}

TEST_F(FileCleanupFixture, NothingPresentStillEndsAsDone) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    EXPECT_EQ(ExecuteFileCleanup(Folder(), {true, true}, kClosed).outcome, PageOutcome::kDone);
    // A folder that is not there at all is no failure either.
    EXPECT_EQ(ExecuteFileCleanup(Folder() + L"missing/", {true, true}, kClosed).outcome, PageOutcome::kDone);
}

TEST_F(FileCleanupFixture, NothingChosenOrMainProgramRunningRemovesNothing) {
    EXPECT_EQ(ExecuteFileCleanup(Folder(), {false, false}, kClosed).outcome, PageOutcome::kNothingChosen);
    EXPECT_EQ(ExecuteFileCleanup(Folder(), {true, true}, [] { return false; }).outcome,
              PageOutcome::kMainProgramRunning);
    EXPECT_TRUE(Has("keep.mlxx"));
    EXPECT_TRUE(Has("a.mof"));
}

TEST_F(FileCleanupFixture, ProjectFileThatCannotBeRemovedEndsTheExecution) {
    fs::remove(folder / "keep.mlxx");
    fs::create_directories(folder / "keep.mlxx");
    const FileCleanResult result = ExecuteFileCleanup(Folder(), {true, true}, kClosed);
    EXPECT_EQ(result.outcome, PageOutcome::kFileError);
    EXPECT_EQ(result.failedPath, Folder() + L"keep.mlxx");
    EXPECT_FALSE(result.reason.empty());
    // The motion record files wait for an execution that succeeds.
    EXPECT_TRUE(Has("a.mof"));
    EXPECT_TRUE(fs::is_directory(folder / "keep.mlxx"));
}

// The settings folder under a data folder named in Shift-JIS ("部品"), as the environment gives it.
TEST_F(FileCleanupFixture, AFolderNameThatIsNotUtf8IsCleanedUnderItsOwnBytes) {
    const fs::path sjis = scratch.root / "\x95\x94\x95\x69";
    WriteFile(sjis / "keep.mlxx", "k");
    WriteFile(sjis / "a.mof", "m");
    const std::wstring wide = platform::WideFromNative(sjis.string()) + L"/";
    EXPECT_EQ(ExecuteFileCleanup(wide, {true, true}, kClosed).outcome, PageOutcome::kDone);
    EXPECT_FALSE(fs::exists(sjis / "keep.mlxx"));
    EXPECT_FALSE(fs::exists(sjis / "a.mof"));

    // The failure names the file as the caller can show and use it again.
    fs::create_directories(sjis / "keep.mlxx");
    const FileCleanResult result = ExecuteFileCleanup(wide, {true, false}, kClosed);
    EXPECT_EQ(result.outcome, PageOutcome::kFileError);
    EXPECT_EQ(result.failedPath, wide + L"keep.mlxx");
    EXPECT_TRUE(Has("keep.mlxx")) << "another folder's files are not touched";
}

TEST_F(FileCleanupFixture, LinksAreRemovedThemselvesAndLinksToFoldersPassedOver) {
    WriteFile(scratch.root / "target.bin", "t");
    fs::create_symlink(scratch.root / "target.bin", folder / "file-link.mof");
    fs::create_directories(scratch.root / "target-dir");
    fs::create_symlink(scratch.root / "target-dir", folder / "dir-link.mof");
    fs::create_symlink(scratch.root / "absent", folder / "dangling.mof");
    EXPECT_EQ(ExecuteFileCleanup(Folder(), {false, true}, kClosed).outcome, PageOutcome::kDone);
    EXPECT_FALSE(Has("file-link.mof"));
    EXPECT_FALSE(Has("dangling.mof"));
    EXPECT_TRUE(Has("dir-link.mof"));
    EXPECT_TRUE(fs::exists(scratch.root / "target.bin"));
}

} // namespace
