// The graphics dump's paths and the background switches it puts off while the kernel dumps.
#include "simstudio/shell/GraphicDump.h"

#include "nckernel/GuiPackParams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

TEST(GraphicDumpTest, DumpFolderLiesInTheDataFolder) {
    const struct {
        const wchar_t* data;
        const wchar_t* folder;
    } cases[] = {
        {L"/home/u/.local/share/Orvane Technology/MILVOX/", L"/home/u/.local/share/Orvane Technology/MILVOX/GrDump/"},
        {L"/srv/data", L"/srv/data/GrDump/"},
        {L"C:\\Users\\u\\MILVOX\\", L"C:\\Users\\u\\MILVOX\\GrDump\\"},
        {L"C:\\Users\\u", L"C:\\Users\\u\\GrDump\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(GraphicDump::DumpFolder(c.data), c.folder) << c.data;
}

TEST(GraphicDumpTest, ArchiveIsNamedAfterTheLocalTime) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March. Single digits are
    // padded, which gives 20260307090502 and keeps the stamp at fourteen digits.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 2;
    EXPECT_EQ(GraphicDump::ArchiveName(&local), L"GrDump_20260307090502.zip");
    local.tm_mon = 11;
    local.tm_mday = 31;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 59;
    EXPECT_EQ(GraphicDump::ArchivePath(L"/home/u/Desktop", &local), L"/home/u/Desktop/GrDump_20261231235959.zip");
    EXPECT_EQ(GraphicDump::ArchivePath(L"/home/u/Desktop/", &local), L"/home/u/Desktop/GrDump_20261231235959.zip");
    // A time that could not be converted.
    EXPECT_EQ(GraphicDump::ArchiveName(nullptr), L"GrDump_00000000-1-1-1.zip");
}

TEST(GraphicDumpTest, TheFourBackgroundSwitchesGoOffAndComeBack) {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    // The values differ from one another, so a switch put back in the wrong place would show. Six
    // are set although four are taken, to see that bFlag[4] and bFlag[5] are left alone.
    const std::int16_t before[6] = {1, 200, 30, 4, 77, -1};
    std::memcpy(pack->bFlag, before, sizeof(before));
    const auto kept = GraphicDump::TakeSwitches(*pack);
    EXPECT_EQ(kept, (std::array<std::int16_t, 4>{1, 200, 30, 4}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pack->bFlag[i], 0) << i;
    EXPECT_EQ(pack->bFlag[4], 77); // the others stay
    EXPECT_EQ(pack->bFlag[5], -1);
    GraphicDump::PutSwitches(*pack, kept);
    EXPECT_EQ(std::memcmp(pack->bFlag, before, sizeof(before)), 0);
}

} // namespace
