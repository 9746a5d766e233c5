#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "stockfixtures.h"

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
        auto b = good;
        std::memcpy(b.data() + at, text, std::strlen(text));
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
