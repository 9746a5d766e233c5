// Revolved-solid files met where a path names something other than a file.
#include <gtest/gtest.h>

#include "rvltestutil.h"
#include "support/FileSizeCap.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace rvltest;

TEST(RvlFileRead, PipesAndDevicesAreRefusedAndFilesStillRead) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rvlfile_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    SolidPtr written;
    SetPolygon(written, {{0, 0}, {5, 0}, {5, 10}, {0, 10}});
    const std::wstring file = (dir / "part.rvl").wstring();
    ASSERT_EQ(slWriteFileRvl(file.c_str(), written, 1, 1), 0);
    SolidPtr back;
    int position = 0;
    EXPECT_EQ(slReadFileRvl(file.c_str(), 0, &position, back, 0), 0);
    EXPECT_EQ(Elements(back->forms).size(), Elements(written->forms).size());

    // A pipe with no writer blocked the open for ever.
    const std::filesystem::path fifo = dir / "pipe.rvl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::wstring& path : {fifo.wstring(), std::wstring(L"/dev/zero")}) {
        SolidPtr none;
        EXPECT_EQ(slReadFileRvl(path.c_str(), 0, &position, none, 0), -9);
        EXPECT_EQ(none->forms, nullptr);
    }
    std::filesystem::remove_all(dir);
}

// A new file that fails part-way (here at a file-size cap, as on a full disk) keeps the file it was
// to replace; appending to a file still adds to it.
TEST(RvlFileWrite, FailedWriteKeepsTheFormerFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rvlfile_keep_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<Pt> outline;
    for (int i = 0; i < 60; ++i)
        outline.push_back({double(i), i % 2 == 0 ? 0.0 : 1.0});
    outline.push_back({59, 20});
    outline.push_back({0, 20});
    SolidPtr solid;
    SetPolygon(solid, outline); // some 60 records, far more than the cap below
    const std::filesystem::path file = dir / "part.rvl";
    std::ofstream(file, std::ios::binary) << "former";

    int32_t rc = 0;
    {
        testsupport::FileSizeCap cap(4096);
        ASSERT_TRUE(cap.Capped());
        rc = slWriteFileRvl(file.wstring().c_str(), solid, 1, 1);
    }
    EXPECT_EQ(rc, -8);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "former");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    ASSERT_EQ(slWriteFileRvl(file.wstring().c_str(), solid, 1, 1), 0);
    const auto one = std::filesystem::file_size(file);
    EXPECT_GT(one, 4096u);
    ASSERT_EQ(slWriteFileRvl(file.wstring().c_str(), solid, 0, 1), 0);
    EXPECT_EQ(std::filesystem::file_size(file), 2 * one);
    SolidPtr back;
    int position = 0;
    EXPECT_EQ(slReadFileRvl(file.wstring().c_str(), 0, &position, back, 0), 0);
    EXPECT_EQ(Elements(back->forms).size(), Elements(solid->forms).size());
    std::filesystem::remove_all(dir);
}
