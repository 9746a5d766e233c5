// Revolved-solid files met where a path names something other than a file.
#include <gtest/gtest.h>

#include "rvltestutil.h"

#include <filesystem>
#include <string>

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
