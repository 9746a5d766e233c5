/*
 * Writes packet records to a text file, reads them back, and then gives the reader damaged input.
 * The text is one header line starting with '>' and then a line of 11 numbers for each end, two
 * ends to a pair. Bit 0x80 in the aux of the first end decides whether the pair joins the X or the
 * Y list. Each test holds a PacketFolder, which has to exist before a path is built and must
 * outlive the file in it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "cutsolid/slbass.h"
#include "cutsolid/stock/bassshader.h"
#include "platform/FileSystem.h"
#include "stockfixtures.h"

namespace {

using stocktest::StockPtr;

// Points the dump folder at a folder of this test and restores the former setting afterwards.
struct PacketFolder {
    std::string saved;
    // Tells an unset TMPDIR from one set to an empty string, which the saved text alone could not.
    bool had = false;
    std::wstring folder;
    PacketFolder() {
        if (const char* t = std::getenv("TMPDIR")) {
            saved = t;
            had = true;
        }
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        const std::string mine = "/tmp/packetdump_test_" + std::to_string(::getpid()) + "/";
        ::setenv("TMPDIR", mine.c_str(), 1);
        platform::CreateFolders(platform::WideFromNative(mine));
        // Has to follow the change of TMPDIR, or it would name the former folder.
        folder = slDbgPacketFolder();
    }
    ~PacketFolder() {
        // rmdir removes only empty folders, so the file goes first, then its folder, then the
        // parent, whose path is found by cutting off the last 14 characters.
        std::remove(platform::NativePath(folder + L"12_1_2_Dbg_ShowPacket.txt").c_str());
        ::rmdir(platform::NativePath(folder).c_str());
        ::rmdir(platform::NativePath(folder.substr(0, folder.size() - 14)).c_str());
        if (had)
            ::setenv("TMPDIR", saved.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
};

// A file that cannot be opened gives an empty string, so it shows up as a text mismatch.
std::string PacketFileText(const std::wstring& path) {
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixed components 1, 2, 3 and 4 differ from one another, so fields written in the wrong order
// show in the text.
tagNrm8x2s PacketRecord(int8_t u0, int8_t l2, uint8_t colL, uint8_t colU, uint8_t aux) {
    tagNrm8x2s r{};
    r.nrmU[0] = u0;
    r.nrmU[1] = 1;
    r.nrmU[2] = 2;
    r.nrmL[0] = 3;
    r.nrmL[1] = 4;
    r.nrmL[2] = l2;
    r.colL = colL;
    r.colU = colU;
    r.aux = aux;
    return r;
}

TEST(BassPacketDump, WrittenTextAndReadBack) {
    PacketFolder pf;
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{4, 4, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    s->pExt->dInvTileSize = 1;
    s->pExt->dZScale = 2048;
    s->BassOriginInWorld = {1.5, -2, 0.25};
    // Tiles count from 1: with 5 in a row, tile 12 is column 11 % 5 = 1 and row 11 / 5 = 2, hence
    // 12_1_2 in the file name.
    ASSERT_EQ(s->pExt->nTileCntX, 5);
    int levels[4] = {10, 2000000, 5, 7};
    int widths[4] = {1024, 1025, 0, 512};
    tagNrm8x2s recs[4] = {PacketRecord(-127, -1, 1, 2, 0xA4), PacketRecord(127, 0, 3, 4, 0x90),
                          PacketRecord(0, 5, 0, 0, 0x20), PacketRecord(-5, 6, 9, 9, 0x12)};
    // The third argument is the index of the pair's first end: 0 writes ends 0 and 1, 2 writes
    // ends 2 and 3. The second call appends to the same file without another header.
    ASSERT_EQ(slDbgOutputPacket(s, 12, 0, levels, widths, recs, nullptr, nullptr), 0);
    ASSERT_EQ(slDbgOutputPacket(s, 12, 2, levels, widths, recs, nullptr, nullptr), 0);
    const std::wstring path = pf.folder + L"12_1_2_Dbg_ShowPacket.txt";
    EXPECT_EQ(PacketFileText(path), ">1.000000,2048.000000,1.500000,-2.000000,0.250000,4.000000,4.000000\n"
                                    "10,1024,1,2,164,3,4,-1,-127,1,2\n"
                                    "2000000,1025,3,4,144,3,4,0,127,1,2\n"
                                    "5,0,0,0,32,3,4,5,0,1,2\n"
                                    "7,512,9,9,18,3,4,6,-5,1,2\n");

    tagDbgShowPacketInfo* info = slDbgInputPacket(path.c_str());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->tileNo, 12);
    EXPECT_EQ(info->column, 1);
    EXPECT_EQ(info->row, 2);
    EXPECT_EQ(info->selectedList, 255);
    EXPECT_EQ(info->selectedIndex, -1);
    const double header[7] = {1, 2048, 1.5, -2, 0.25, 4, 4};
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(info->header[i], header[i]) << i;
    // The first pair starts on an X board, the second on a Y board.
    struct Want {
        tagDbgPacketNode* node;
        int k;
    };
    const Want want[] = {{info->xList, 0}, {info->xList ? info->xList->next : nullptr, 1},
                         {info->yList, 2}, {info->yList ? info->yList->next : nullptr, 3}};
    for (const Want& w : want) {
        ASSERT_NE(w.node, nullptr) << w.k;
        EXPECT_EQ(w.node->level, levels[w.k]) << w.k;
        EXPECT_EQ(w.node->width, widths[w.k]) << w.k;
        // The 9 bytes are the six normal components, colL, colU and aux.
        EXPECT_EQ(std::memcmp(w.node->rec, &recs[w.k], 9), 0) << w.k;
    }
    EXPECT_EQ(info->xList->next->next, nullptr);
    EXPECT_EQ(info->yList->next->next, nullptr);
    EXPECT_EQ(slDbgDestroyPacketInfo(info), nullptr);
    EXPECT_EQ(slDbgOutputPacket(nullptr, 12, 0, levels, widths, recs, nullptr, nullptr), -1);
}

TEST(BassPacketDump, HostileFilesGiveOnlyWellFormedPairs) {
    PacketFolder pf;
    const std::wstring path = pf.folder + L"12_1_2_Dbg_ShowPacket.txt";
    ASSERT_TRUE(platform::CreateFolders(pf.folder));
    const std::string longLine(3000, '7');
    {
        // The enclosing block closes the stream, so the text is in the file before the reader
        // opens it.
        std::ofstream out(platform::NativePath(path), std::ios::binary);
        out << ">1,2\n"                                  // short header: the rest stays 0
            << "1,2,3,4,128,0,0,0,0,0,0\n" << longLine << "\n" // second end overlong: pair dropped
            << "1,2,3\n5,6,7,8,9,1,1,1,1,1,1\n"          // too few fields: dropped
            << "1,2,3,4,5,6,7,8,9,10,11,12\n1,2,3,4,5,6,7,8,9,10,11\n" // too many: dropped
            << "4,5,0,0,128,0,0,0,0,0,0\n6,7,0,0,0,0,0,0,0,0,0\n"    // kept, on the X list
            << "9,9,9,9,9,9,9,9,9,9,9\n";                // a lone end
    }
    // Lines are taken two at a time, and a bad end drops its partner too. If the bad line alone
    // were dropped, the first end would pair with the 5,6,7 line and stand at the head of the X
    // list.
    tagDbgShowPacketInfo* info = slDbgInputPacket(path.c_str());
    ASSERT_NE(info, nullptr);
    EXPECT_DOUBLE_EQ(info->header[0], 1);
    EXPECT_DOUBLE_EQ(info->header[1], 2);
    EXPECT_DOUBLE_EQ(info->header[2], 0);
    ASSERT_NE(info->xList, nullptr);
    EXPECT_EQ(info->xList->level, 4);
    ASSERT_NE(info->xList->next, nullptr);
    EXPECT_EQ(info->xList->next->level, 6);
    EXPECT_EQ(info->xList->next->next, nullptr);
    // The lone last end has aux 9, without 0x80, so it would show up here if it were kept.
    EXPECT_EQ(info->yList, nullptr);
    slDbgDestroyPacketInfo(info);

    EXPECT_EQ(slDbgInputPacket(nullptr), nullptr);
    EXPECT_EQ(slDbgInputPacket((pf.folder + L"missing_0_0_Dbg_ShowPacket.txt").c_str()), nullptr);
    EXPECT_EQ(slDbgDestroyPacketInfo(nullptr), nullptr);
    tagDbgShowPacketInfo* empty = slDbgCreatePacketInfo();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->flags, 0);
    EXPECT_EQ(empty->xList, nullptr);
    slDbgDestroyPacketInfo(empty);
}

} // namespace
