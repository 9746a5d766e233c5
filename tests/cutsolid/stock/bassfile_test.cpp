#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "stockfixtures.h"
#include "support/FileSizeCap.h"

namespace {

using stocktest::Bar;
using stocktest::StockPtr;

std::vector<unsigned char> Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Spill(const std::filesystem::path& p, const std::vector<unsigned char>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class BassFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bassfile_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // A small stock on a grid given by corner and pitch, with material that the
        // reader's simplification leaves alone.
        qxpos lo{-3, -2, -1}, hi{7, 6, 9}, origin{-3.5, -2.25, -1};
        double pitch = 0.75;
        ASSERT_EQ(slSpecFormBass(stock, &lo, &hi, &origin, &pitch), 0);
        stocktest::FillBox(stock, {-1, 0, 0}, {5, 4, 8}, 3);
        SLbassExt* e = stock->pExt;
        BassBar mid = Bar(500000, 700, 0xB8, 14); // colour 14 is lost in the packed version
        mid.nrmU[0] = 90;
        mid.nrmL[1] = -90;
        mid.spare = 0x5A;
        mid.attrL = 1;
        mid.attrU = 2;
        e->pBoards->xBoards[7] = {Bar(10, 1024, 0xA0, 2), mid, Bar(900000, 300, 0x98, 2)};
        slPositionBass(stock, {10, 20, 30});
        slRotateBass(stock, 0, 0, 1, 30);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::wstring Path(const char* name) const { return (dir / name).wstring(); }

    std::filesystem::path dir;
    StockPtr stock;
};

TEST_F(BassFileTest, EachVersionRoundTripsAndRewritesByteForByte) {
    // The reader simplifies every board; the comparison is with the simplified stock.
    for (int t = 1; t <= stock->pExt->nTileCnt; ++t)
        slOptimModelBass(stock, t);
    for (long version : {1L, 2L}) {
        const std::wstring first = Path("first.bass"), second = Path("second.bass");
        ASSERT_EQ(slWriteFileBass(first.c_str(), stock, 1, version), 0);
        StockPtr back;
        int end = -1;
        ASSERT_EQ(slReadFileBass(first.c_str(), 0, &end, back, 944, 0), 0) << version;
        EXPECT_EQ(end, static_cast<int>(std::filesystem::file_size(dir / "first.bass")));
        EXPECT_EQ(back->dTileSize, stock->dTileSize);
        EXPECT_EQ(back->BassOriginInBody.x, stock->BassOriginInBody.x);
        EXPECT_EQ(back->BodyOriginInWorld.y, 20.0);
        EXPECT_EQ(std::memcmp(&back->mRot, &stock->mRot, sizeof stock->mRot), 0);
        const SLbassExt* e = back->pExt;
        ASSERT_EQ(e->pBoards->xBoards[7].size(), 3u);
        const BassBar& mid = e->pBoards->xBoards[7][1];
        EXPECT_EQ(mid.nrmU[0], 90);
        EXPECT_EQ(mid.nrmL[1], -90);
        EXPECT_EQ(mid.colL, version == 2 ? 14 : 0);
        EXPECT_EQ(mid.attrU, version == 2 ? 2 : 0);
        EXPECT_EQ(mid.spare, version == 2 ? 0x5A : 0);
        EXPECT_NEAR(slVolumeBass(back), slVolumeBass(stock), 1e-9);
        // What was read writes back to the very same bytes.
        ASSERT_EQ(slWriteFileBass(second.c_str(), back, 1, version), 0);
        if (version == 2) {
            EXPECT_EQ(Slurp(dir / "first.bass"), Slurp(dir / "second.bass"));
            EXPECT_TRUE(stocktest::SameBoards(stock, back));
        }
        StockPtr again;
        ASSERT_EQ(slReadFileBass(second.c_str(), 0, nullptr, again, 944, 0), 0);
        EXPECT_TRUE(stocktest::SameBoards(back, again)) << version;
    }
}

// The section as the layout describes it, built field by field at its documented offsets.
class SectionImage {
public:
    SectionImage(const SLbass& s, long version) : version_(version) {
        bytes_.assign(950, 0);
        const std::string magic = version == 1 ? "BASS_IOH_00000001" : "BASS_IOH_00000002";
        std::memcpy(&bytes_[0], magic.data(), 17); // byte 17 stays zero
        std::memcpy(&bytes_[18], s.szTag, 12);
        F64(30, s.dItem0);
        F64(38, s.dFactor);
        F64(46, s.dTileSize);
        F64(54, s.dSubSize);
        Pos(62, s.BassOriginInBody);
        Pos(86, s.MinInBody);
        Pos(110, s.MaxInBody);
        Mat(134, s.mMc);
        Mat(262, s.mMcInv);
        Mat(390, s.mPostureInv);
        Mat(518, s.mPosture);
        Mat(646, s.mRot);
        F64(774, s.dRotA);
        F64(782, s.dRotB);
        F64(790, s.dRotC);
        Pos(798, s.BodyOriginInWorld);
        Pos(822, s.BassOriginInWorld);
        Pos(846, s.FormMin);
        Pos(870, s.FormMax);
        F64(894, s.dFormFactor);
        Pos(902, s.FormOrigin);
        Pos(926, s.FormShift);
    }
    // One record; colours of 12 or more are not kept by version 1.
    void Record(uint32_t flag, const BassBar& b) {
        const size_t at = bytes_.size();
        bytes_.resize(at + (version_ == 1 ? 16 : 20), 0);
        U32(at, flag);
        for (int i = 0; i < 3; ++i) {
            bytes_[at + 4 + i] = static_cast<unsigned char>(b.nrmU[i]);
            bytes_[at + 7 + i] = static_cast<unsigned char>(b.nrmL[i]);
        }
        if (version_ == 1) {
            const int l = b.colL < 12 ? b.colL : 0, u = b.colU < 12 ? b.colU : 0;
            bytes_[at + 10] = static_cast<unsigned char>(l | u << 4);
            bytes_[at + 11] = b.aux;
            U32(at + 12, b.bz);
        } else {
            const unsigned char tail[6] = {b.colL, b.colU, b.aux, b.spare, b.attrL, b.attrU};
            std::memcpy(&bytes_[at + 10], tail, 6);
            U32(at + 16, b.bz);
        }
    }
    void EmptyTile() { Record(0, BassBar{}); }
    const std::vector<unsigned char>& Bytes() const { return bytes_; }

private:
    void U32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
    void F64(size_t at, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i)
            bytes_[at + i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    void Pos(size_t at, const qxpos& p) {
        F64(at, p.x);
        F64(at + 8, p.y);
        F64(at + 16, p.z);
    }
    void Mat(size_t at, const tagSLm4x4s& m) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                F64(at + 8 * (4 * r + c), m.m[r][c]);
    }
    long version_;
    std::vector<unsigned char> bytes_;
};

TEST_F(BassFileTest, ElementRecordsFollowTheLayoutByteForByte) {
    // Tile 1 has both boards, tile 3 only a Y board, tile 6 an X board of one curved run marked full;
    // the other tiles are empty.
    StockPtr small;
    qxpos lo{0, 0, 0}, hi{3, 2, 1}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(small, &lo, &hi, &origin, &pitch), 0);
    const int tiles = small->pExt->nTileCnt;
    ASSERT_GE(tiles, 6);
    slPositionBass(small, {1, 2, 3});
    slRotateBass(small, 0, 0, 1, 15);
    BassBar xLow = Bar(100, 1024, BassAux::XBoard | BassAux::Up, 3);
    xLow.nrmL[2] = -127;
    xLow.spare = 0x11;
    xLow.attrL = 0x22;
    xLow.attrU = 0x33;
    BassBar xTop = Bar(900, 512, BassAux::XBoard | BassAux::Low | BassAux::Ms, 13); // colour 13 is lost in v1
    xTop.nrmU[0] = -5;
    xTop.nrmU[2] = 126;
    BassBar yLow = Bar(0, 700, BassAux::Up, 0);
    yLow.colU = 11;
    yLow.nrmL[1] = -128;
    BassBar yTop = Bar(kBassTopLevel, 700, BassAux::Low, 4);
    yTop.nrmU[1] = 64;
    BassBar lone = Bar(5, kBassMarkedFull, BassAux::XBoard | BassAux::Curved | BassAux::Up, 7);
    BassBar loneTop = Bar(6, kBassMarkedFull, BassAux::XBoard | BassAux::Low, 7);
    SLbassExt* e = small->pExt;
    e->pBoards->xBoards[1] = {xLow, xTop};
    e->pBoards->yBoards[1] = {yLow, yTop};
    e->pBoards->yBoards[3] = {yLow, yTop};
    e->pBoards->xBoards[6] = {lone, loneTop};

    for (long version : {1L, 2L}) {
        SCOPED_TRACE(version);
        SectionImage image(*small, version);
        image.Record(1, xLow); // tile 1: X board first, then Y board; only the last record has flag 0
        image.Record(1, xTop);
        image.Record(1, yLow);
        image.Record(0, yTop);
        image.EmptyTile();     // tile 2
        image.Record(1, yLow); // tile 3
        image.Record(0, yTop);
        image.EmptyTile();     // tile 4
        image.EmptyTile();     // tile 5
        image.Record(1, lone); // tile 6
        image.Record(0, loneTop);
        for (int t = 7; t <= tiles; ++t)
            image.EmptyTile();
        ASSERT_EQ(image.Bytes().size(), 950u + (tiles + 5u) * (version == 1 ? 16u : 20u));

        const std::wstring written = Path("written.bass");
        ASSERT_EQ(slWriteFileBass(written.c_str(), small, 1, version), 0);
        EXPECT_EQ(Slurp(dir / "written.bass"), image.Bytes());

        // The reader takes the hand-made image: elements with Aux bit 7 go to the X board.
        Spill(dir / "image.bass", image.Bytes());
        StockPtr back;
        const std::wstring p = Path("image.bass");
        int end = -1;
        ASSERT_EQ(slReadFileBass(p.c_str(), 0, &end, back, 944, 0), 0);
        EXPECT_EQ(end, static_cast<int>(image.Bytes().size()));
        EXPECT_EQ(back->BodyOriginInWorld.z, 3.0);
        EXPECT_EQ(std::memcmp(&back->mRot, &small->mRot, sizeof small->mRot), 0);
        BassBar xTopKept = xTop, xLowKept = xLow;
        if (version == 1) {
            xTopKept.colL = xTopKept.colU = 0;
            xLowKept.spare = xLowKept.attrL = xLowKept.attrU = 0;
        }
        const SLbassExt* b = back->pExt;
        ASSERT_EQ(b->pBoards->xBoards[1].size(), 2u);
        EXPECT_TRUE(stocktest::SameBar(b->pBoards->xBoards[1][0], xLowKept));
        EXPECT_TRUE(stocktest::SameBar(b->pBoards->xBoards[1][1], xTopKept));
        ASSERT_EQ(b->pBoards->yBoards[1].size(), 2u);
        EXPECT_TRUE(stocktest::SameBar(b->pBoards->yBoards[1][0], yLow));
        EXPECT_TRUE(stocktest::SameBar(b->pBoards->yBoards[1][1], yTop));
        EXPECT_TRUE(b->pBoards->xBoards[3].empty());
        EXPECT_EQ(b->pBoards->yBoards[3].size(), 2u);
        ASSERT_EQ(b->pBoards->xBoards[6].size(), 2u);
        EXPECT_TRUE(stocktest::SameBar(b->pBoards->xBoards[6][0], lone));
        EXPECT_TRUE(stocktest::SameBar(b->pBoards->xBoards[6][1], loneTop));
        for (int t = 2; t <= tiles; ++t) {
            if (t != 3 && t != 6) {
                EXPECT_TRUE(b->pBoards->xBoards[t].empty() && b->pBoards->yBoards[t].empty()) << t;
            }
        }
    }
}

TEST_F(BassFileTest, EmptyStockLayoutAndSectionAppendedToAnotherFile) {
    StockPtr empty;
    qxpos lo{0, 0, 0}, hi{3, 2, 1}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(empty, &lo, &hi, &origin, &pitch), 0);
    const int tiles = empty->pExt->nTileCnt;
    for (long version : {1L, 2L}) {
        const std::wstring p = Path("empty.bass");
        ASSERT_EQ(slWriteFileBass(p.c_str(), empty, 1, version), 0);
        const auto bytes = Slurp(dir / "empty.bass");
        ASSERT_EQ(bytes.size(), 18u + 932u + tiles * (version == 1 ? 16u : 20u));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 17),
                  version == 1 ? "BASS_IOH_00000001" : "BASS_IOH_00000002");
        EXPECT_EQ(bytes[17], 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 18, 12), "BASS20050923");
        EXPECT_TRUE(std::all_of(bytes.begin() + 950, bytes.end(), [](unsigned char c) { return c == 0; }));
    }
    // mode 0 appends after a caller's own header; the reader starts at its offset.
    const std::wstring p = Path("work.bin");
    Spill(dir / "work.bin", std::vector<unsigned char>(123, 0xEE));
    ASSERT_EQ(slWriteFileBass(p.c_str(), stock, 0, 2), 0);
    StockPtr back;
    ASSERT_EQ(slReadFileBass(p.c_str(), 123, nullptr, back, 944, 0), 0);
    EXPECT_NEAR(slVolumeBass(back), slVolumeBass(stock), 1e-9);
}

// Clearing (also what a failed build leaves) frees the boards but keeps the grid's counts: the
// section of such a stock is written with every tile empty, so that it reads back instead of
// ending short of its tiles and being refused.
TEST_F(BassFileTest, ClearedStockIsWrittenWithEmptyTilesAndReadsBack) {
    const int tiles = stock->pExt->nTileCnt;
    slClearBass(stock);
    ASSERT_EQ(stock->pExt->pBoards, nullptr);
    ASSERT_EQ(stock->pExt->nTileCnt, tiles);
    for (long version : {1L, 2L}) {
        const std::wstring p = Path("cleared.bass");
        ASSERT_EQ(slWriteFileBass(p.c_str(), stock, 1, version), 0) << version;
        const auto bytes = Slurp(dir / "cleared.bass");
        ASSERT_EQ(bytes.size(), 18u + 932u + tiles * (version == 1 ? 16u : 20u)) << version;
        EXPECT_TRUE(std::all_of(bytes.begin() + 950, bytes.end(), [](unsigned char c) { return c == 0; }));
        StockPtr back;
        int end = -1;
        ASSERT_EQ(slReadFileBass(p.c_str(), 0, &end, back, 944, 0), 0) << version;
        EXPECT_EQ(end, static_cast<int>(bytes.size()));
        EXPECT_EQ(back->pExt->nTileCnt, tiles);
        EXPECT_EQ(slVolumeBass(back), 0.0);
    }
}

TEST_F(BassFileTest, SectionFollowedByOtherDataIsReadWhole) {
    // A grid of some thousand tiles spans several record blocks, so the data after it may start
    // inside the last block or past it.
    StockPtr large;
    qxpos lo{0, 0, 0}, hi{9, 9, 4}, origin{0, 0, 0};
    double pitch = 0.2;
    ASSERT_EQ(slSpecFormBass(large, &lo, &hi, &origin, &pitch), 0);
    stocktest::FillBox(large, {1, 1, 0}, {8, 7, 3}, 5);
    for (const SLbass* source : {static_cast<const SLbass*>(stock), static_cast<const SLbass*>(large)}) {
        for (long version : {1L, 2L}) {
            const size_t recSize = version == 1 ? 16 : 20;
            const std::wstring p = Path("followed.bass");
            ASSERT_EQ(slWriteFileBass(p.c_str(), source, 1, version), 0);
            const auto section = Slurp(dir / "followed.bass");
            // The packed version drops some element bytes: compare with the section read on its own.
            StockPtr alone;
            ASSERT_EQ(slReadFileBass(p.c_str(), 0, nullptr, alone, 944, 0), 0);
            if (version == 2) {
                EXPECT_TRUE(stocktest::SameBoards(source, alone));
            }
            for (size_t extra : {size_t{1}, recSize - 1, recSize + 3, 1000 * recSize + 7}) {
                auto bytes = section;
                bytes.insert(bytes.end(), extra, 0xEE);
                Spill(dir / "followed.bass", bytes);
                StockPtr back;
                int end = -1;
                ASSERT_EQ(slReadFileBass(p.c_str(), 0, &end, back, 944, 0), 0) << version << " +" << extra;
                EXPECT_TRUE(stocktest::SameBoards(alone, back)) << version << " +" << extra;
                // The end is that of the section, where the data after it begins.
                EXPECT_EQ(end, static_cast<int>(section.size())) << version << " +" << extra;
            }
        }
    }
}

TEST_F(BassFileTest, GridOfAStockLaidOnAnotherGridIsRestored) {
    // The forming rule would derive another pitch and corner from FormMin .. FormMax.
    const std::wstring p = Path("spec.bass");
    ASSERT_EQ(slWriteFileBass(p.c_str(), stock, 1, 2), 0);
    StockPtr back;
    ASSERT_EQ(slReadFileBass(p.c_str(), 0, nullptr, back, 944, 0), 0);
    EXPECT_EQ(back->dTileSize, 0.75);
    EXPECT_EQ(back->pExt->nTileCntX, stock->pExt->nTileCntX);
    EXPECT_EQ(back->pExt->nTileCntY, stock->pExt->nTileCntY);
    EXPECT_EQ(back->pExt->dZScale, stock->pExt->dZScale);
    EXPECT_TRUE(stocktest::SameBoards(stock, back));
}

TEST_F(BassFileTest, WriterRefusesBadArgumentsWithoutTouchingTheFile) {
    const std::wstring p = Path("keep.bass");
    Spill(dir / "keep.bass", {1, 2, 3});
    struct Case {
        long mode, version;
        long rc;
    };
    for (const Case c : {Case{1, 0, -8}, Case{1, 3, -8}, Case{2, 2, -8}, Case{-1, 1, -8}}) {
        EXPECT_EQ(slWriteFileBass(p.c_str(), stock, c.mode, c.version), c.rc) << c.mode << "/" << c.version;
        EXPECT_EQ(Slurp(dir / "keep.bass"), (std::vector<unsigned char>{1, 2, 3}));
    }
    EXPECT_EQ(slWriteFileBass(p.c_str(), nullptr, 1, 2), -1);
    const std::wstring missing = Path("missing.bass");
    EXPECT_EQ(slWriteFileBass(missing.c_str(), stock, 0, 2), -7);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.bass"));
}

TEST_F(BassFileTest, ReaderRejectsDamagedOrForeignSections) {
    const std::wstring p = Path("good.bass");
    ASSERT_EQ(slWriteFileBass(p.c_str(), stock, 1, 2), 0);
    const auto good = Slurp(dir / "good.bass");
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        int rc;
    };
    auto patched = [&](size_t at, const char* text) {
        // Checked element access: the patch must lie inside the written section.
        auto b = good;
        for (size_t i = 0; text[i]; ++i)
            b.at(at + i) = static_cast<unsigned char>(text[i]);
        return b;
    };
    const Case cases[] = {
        {"later version", patched(9, "00000003"), -9},
        {"not hexadecimal", patched(9, "zz000001"), -9},
        {"wrong magic", patched(0, "BASS_IOX_"), -9},
        {"short magic", std::vector<unsigned char>(good.begin(), good.begin() + 10), -9},
        {"short header", std::vector<unsigned char>(good.begin(), good.begin() + 500), -9},
        {"wrong tag", patched(18, "XASS"), -13},
        {"later layout date", patched(22, "20050924"), -11},
        {"cut inside the records", std::vector<unsigned char>(good.begin(), good.end() - 30), -9},
        {"cut on a record boundary", std::vector<unsigned char>(good.begin(), good.end() - 40), -9},
        {"records missing", std::vector<unsigned char>(good.begin(), good.begin() + 950), -9},
    };
    for (const Case& c : cases) {
        Spill(dir / "bad.bass", c.bytes);
        StockPtr back;
        const std::wstring bad = Path("bad.bass");
        EXPECT_EQ(slReadFileBass(bad.c_str(), 0, nullptr, back, 944, 0), c.rc) << c.what;
    }
    Spill(dir / "old.bass", patched(22, "20050922"));
    StockPtr older;
    const std::wstring old = Path("old.bass");
    EXPECT_EQ(slReadFileBass(old.c_str(), 0, nullptr, older, 944, 0), 0);
    const std::wstring none = Path("none.bass");
    EXPECT_EQ(slReadFileBass(none.c_str(), 0, nullptr, older, 944, 0), -7);
    EXPECT_EQ(slReadFileBass(p.c_str(), 0, nullptr, nullptr, 944, 0), -1);
}

// Element lists no cut or build leaves behind (a run out of order or unclosed, an element that is
// neither end of a run, a Y-board element before the X board's, a width past the full mark) come
// from a damaged file: read as they are they gave wrong volumes and made later cuts fail.
TEST_F(BassFileTest, DamagedElementListsAreRefused) {
    BassBar yUp = Bar(20, 1024, 0x20, 2), yLow = Bar(40, 1024, 0x10, 2);
    BassBar wide = Bar(500000, 700, 0xB8, 2);
    wide.bz = (static_cast<uint32_t>(1500) << 21) | 500000u;
    const struct {
        const char* what;
        BassBarList x, y;
    } cases[] = {
        {"levels going down", {Bar(900000, 1024, 0xA0, 2), Bar(10, 1024, 0x90, 2)}, {}},
        {"no run role", {Bar(10, 1024, 0x80, 2), Bar(900000, 1024, 0x90, 2)}, {}},
        {"run left open", {Bar(10, 1024, 0xA0, 2)}, {}},
        {"run starting with its lower end", {Bar(10, 1024, 0x90, 2), Bar(900000, 1024, 0xA0, 2)}, {}},
        {"Y element first", {yUp, Bar(10, 1024, 0xA0, 2), Bar(900000, 1024, 0x90, 2)}, {yLow}},
        {"width past the full mark", {Bar(10, 1024, 0xA0, 2), wide, Bar(900000, 300, 0x98, 2)}, {}},
    };
    const std::wstring p = Path("damaged.bass");
    for (const auto& c : cases) {
        stock->pExt->pBoards->xBoards[7] = c.x;
        stock->pExt->pBoards->yBoards[7] = c.y;
        ASSERT_EQ(slWriteFileBass(p.c_str(), stock, 1, 2), 0) << c.what;
        StockPtr back;
        EXPECT_EQ(slReadFileBass(p.c_str(), 0, nullptr, back, 944, 0), -9) << c.what;
    }
    // A well-formed list in both boards still reads.
    stock->pExt->pBoards->xBoards[7] = {Bar(10, 1024, 0xA0, 2), Bar(900000, 1024, 0x90, 2)};
    stock->pExt->pBoards->yBoards[7] = {yUp, yLow};
    ASSERT_EQ(slWriteFileBass(p.c_str(), stock, 1, 2), 0);
    StockPtr back;
    ASSERT_EQ(slReadFileBass(p.c_str(), 0, nullptr, back, 944, 0), 0);
    EXPECT_EQ(back->pExt->pBoards->yBoards[7].size(), 2u);
}

TEST_F(BassFileTest, HeaderWithoutNumbersIsRefusedAndTheStockKept) {
    const std::wstring p = Path("good.bass");
    ASSERT_EQ(slWriteFileBass(p.c_str(), stock, 1, 2), 0);
    const auto good = Slurp(dir / "good.bass");
    // Section offsets of the corner, extent and placement fields the reader uses.
    struct Field {
        const char* what;
        size_t at;
    };
    const Field fields[] = {{"BassOriginInBody.x", 62},  {"MinInBody.y", 86 + 8},   {"MaxInBody.z", 110 + 16},
                            {"mRot[1][2]", 646 + 48},    {"BodyOriginInWorld.z", 798 + 16},
                            {"FormMin.x", 846},          {"FormMax.y", 870 + 8},    {"FormOrigin.z", 902 + 16}};
    for (const Field& f : fields) {
        for (double v : {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
            auto b = good;
            ASSERT_LE(f.at + 8, b.size());
            std::memcpy(b.data() + f.at, &v, 8);
            Spill(dir / "bad.bass", b);
            // The stock the refused read must keep, on a grid of its own (9 x 9 tiles, not the
            // file's): a read that touched it shows in its tile count or its volume.
            StockPtr back;
            qxpos lo{0, 0, 0}, hi{4, 4, 4}, origin{0, 0, 0};
            double pitch = 0.5;
            ASSERT_EQ(slSpecFormBass(back, &lo, &hi, &origin, &pitch), 0);
            stocktest::FillBox(back, {0, 0, 0}, {4, 4, 4}, 2);
            const double before = slVolumeBass(back);
            const int tiles = back->pExt->nTileCnt;
            const std::wstring bad = Path("bad.bass");
            EXPECT_EQ(slReadFileBass(bad.c_str(), 0, nullptr, back, 944, 0), -9) << f.what << " " << v;
            EXPECT_EQ(back->pExt->nTileCnt, tiles) << f.what;
            EXPECT_EQ(slVolumeBass(back), before) << f.what;
        }
    }
}

// A section refused after its header was taken (records damaged or missing, a grid the rest of the
// file cannot fill) must not cost the stock it was read into its grid, material or factor.
TEST_F(BassFileTest, RefusedRecordsLeaveTheStockAsItWas) {
    const std::wstring p = Path("good.bass");
    ASSERT_EQ(slWriteFileBass(p.c_str(), stock, 1, 2), 0);
    const auto good = Slurp(dir / "good.bass");
    auto withRecord = [&](size_t record, size_t byte, unsigned char value) {
        auto b = good;
        b.at(950 + 20 * record + byte) = value;
        return b;
    };
    // Tile 7's X board is the third record group; its second record (the middle element) starts at
    // record 6 + 1: tiles 1..6 take one empty record each.
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"cut inside the records", std::vector<unsigned char>(good.begin(), good.end() - 30)},
        {"records missing", std::vector<unsigned char>(good.begin(), good.begin() + 950 + 20 * 3)},
        {"element without a run role", withRecord(7, 12, 0x80)},
        {"width past the full mark", withRecord(7, 19, 0xFF)},
    };
    for (const auto& c : cases) {
        Spill(dir / "bad.bass", c.bytes);
        StockPtr back;
        qxpos lo{0, 0, 0}, hi{4, 4, 4}, origin{0, 0, 0};
        double pitch = 0.5;
        ASSERT_EQ(slSpecFormBass(back, &lo, &hi, &origin, &pitch), 0);
        stocktest::FillBox(back, {0, 0, 0}, {4, 4, 4}, 2);
        back->dFactor = 2.0;
        const double before = slVolumeBass(back);
        const int tiles = back->pExt->nTileCnt;
        const std::wstring bad = Path("bad.bass");
        int end = -5;
        EXPECT_EQ(slReadFileBass(bad.c_str(), 0, &end, back, 944, 0), -9) << c.what;
        EXPECT_EQ(end, -5) << c.what;
        EXPECT_EQ(back->pExt->nTileCnt, tiles) << c.what;
        EXPECT_EQ(back->dTileSize, 0.5) << c.what;
        EXPECT_EQ(back->dFactor, 2.0) << c.what;
        EXPECT_EQ(slVolumeBass(back), before) << c.what;
    }
    // The whole section still replaces the stock's grid and material.
    StockPtr back;
    qxpos lo{0, 0, 0}, hi{4, 4, 4}, origin{0, 0, 0};
    double pitch = 0.5;
    ASSERT_EQ(slSpecFormBass(back, &lo, &hi, &origin, &pitch), 0);
    stocktest::FillBox(back, {0, 0, 0}, {4, 4, 4}, 2);
    ASSERT_EQ(slReadFileBass(p.c_str(), 0, nullptr, back, 944, 0), 0);
    EXPECT_EQ(back->pExt->nTileCnt, stock->pExt->nTileCnt);
    EXPECT_EQ(back->dTileSize, stock->dTileSize);
    EXPECT_NEAR(slVolumeBass(back), slVolumeBass(stock), 1e-9);
}

TEST_F(BassFileTest, SectionOfItsOwnThatFailsPartWayKeepsTheFormerFile) {
    const std::wstring p = Path("own.bass");
    ASSERT_EQ(slWriteFileBass(p.c_str(), stock, 1, 2), 0);
    const auto whole = Slurp(dir / "own.bass");
    ASSERT_GT(whole.size(), 1024u);
    const std::vector<unsigned char> former{'f', 'o', 'r', 'm', 'e', 'r'};
    Spill(dir / "own.bass", former);
    long rc = 0;
    {
        // As a full disk would: the section cannot be written whole.
        testsupport::FileSizeCap cap(1024);
        ASSERT_TRUE(cap.Capped());
        rc = slWriteFileBass(p.c_str(), stock, 1, 2);
    }
    EXPECT_EQ(rc, -8);
    EXPECT_EQ(Slurp(dir / "own.bass"), former);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    // Written whole, it replaces the former file; appending still adds to it.
    ASSERT_EQ(slWriteFileBass(p.c_str(), stock, 1, 2), 0);
    EXPECT_EQ(Slurp(dir / "own.bass"), whole);
    ASSERT_EQ(slWriteFileBass(p.c_str(), stock, 0, 2), 0);
    EXPECT_EQ(std::filesystem::file_size(dir / "own.bass"), 2 * whole.size());
}

TEST_F(BassFileTest, HeaderOnlyAndFactorClamp) {
    stock->dFactor = 20.0;
    stock->dFormFactor = 20.0;
    const std::wstring p = Path("h.bass");
    ASSERT_EQ(slWriteFileBass(p.c_str(), stock, 1, 1), 0);
    StockPtr back;
    int end = -5;
    ASSERT_EQ(slReadFileBass(p.c_str(), 0, &end, back, 944, 1), 0);
    EXPECT_EQ(end, -5);
    EXPECT_EQ(back->dFactor, 10.0);
    EXPECT_EQ(back->pExt->nTileCntX, stock->pExt->nTileCntX);
    EXPECT_EQ(slVolumeBass(back), 0.0);
    EXPECT_EQ(back->BodyOriginInWorld.z, 30.0);
}

TEST_F(BassFileTest, OlderLayoutIsRead) {
    // Build a version-0 section by hand: 12,680-byte record, 24-byte element records.
    std::vector<unsigned char> bytes;
    auto put = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    put("BASS_IOH_00000000", 18);
    const size_t head = bytes.size();
    bytes.resize(head + 12680, 0);
    std::memcpy(&bytes[head], "BASS2004010", 11);
    auto f64 = [&](size_t at, double v) { std::memcpy(&bytes[head + at], &v, 8); };
    f64(16, 6.0);
    f64(24, 1.0);
    f64(32, 1.0); // tile size
    f64(40, 1.0 / 1024);
    // MinInBody .. MaxInBody and the form record: a 3 x 2 x 1 box on a unit grid.
    f64(96, 3.0); // MaxInBody
    f64(104, 2.0);
    f64(112, 1.0);
    for (int m = 0; m < 5; ++m) // five identity matrices
        for (int i = 0; i < 4; ++i)
            f64(120 + m * 128 + i * 40, 1.0);
    f64(936 + 24, 3.0);
    f64(936 + 32, 2.0);
    f64(936 + 40, 1.0);
    f64(936 + 48, 1.0);
    const int tiles = 4 * 3;
    for (int t = 1; t <= tiles; ++t) {
        unsigned char rec[24] = {};
        if (t == 5) {
            const uint64_t more = 1;
            std::memcpy(rec, &more, 8);
            rec[14] = 0x21; // colour L 1, colour U 2
            rec[15] = 0xA0;
            const uint32_t bz = BarCode(1024, 0);
            std::memcpy(rec + 16, &bz, 4);
            put(rec, 24);
            std::memset(rec, 0, 8);
            rec[15] = 0x90;
            const uint32_t top = BarCode(1024, 1000);
            std::memcpy(rec + 16, &top, 4);
        }
        put(rec, 24);
    }
    Spill(dir / "v0.bass", bytes);
    StockPtr back;
    const std::wstring p = Path("v0.bass");
    ASSERT_EQ(slReadFileBass(p.c_str(), 0, nullptr, back, 12680, 0), 0);
    EXPECT_EQ(back->pExt->nTileCntX, 4);
    ASSERT_EQ(back->pExt->pBoards->xBoards[5].size(), 2u);
    EXPECT_EQ(back->pExt->pBoards->xBoards[5][0].colL, 1);
    EXPECT_EQ(back->pExt->pBoards->xBoards[5][0].colU, 2);
    EXPECT_EQ(BarLevel(back->pExt->pBoards->xBoards[5][1]), 1000);
    EXPECT_TRUE(back->pExt->pBoards->yBoards[5].empty());
}

} // namespace
