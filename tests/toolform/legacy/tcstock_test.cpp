// Turning-centre stock record and its file: life cycle, builders, a byte image written from the layout,
// the older layout, truncated and corrupt files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "tcstocktestutil.h"
#include "toolform/qxltcstock.h"
#include "support/WholeFile.h"

namespace {

namespace fs = std::filesystem;

struct Stock {
    QXLtcstock* p = qxlCreateTCStock();
    ~Stock() { qxlDestroyTCStock(p); }
};

class TempDir {
public:
    TempDir() {
        m_dir = fs::temp_directory_path() / ("tcstock_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    ~TempDir() { fs::remove_all(m_dir); }
    std::wstring Path(const char* name) const { return (m_dir / name).wstring(); }
    fs::path Native(const char* name) const { return m_dir / name; }

private:
    fs::path m_dir;
};

std::vector<unsigned char> ReadAll(const fs::path& p) {
    return testsupport::ReadWholeFile<std::vector<unsigned char>>(p);
}

void WriteAll(const fs::path& p, const std::vector<unsigned char>& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

// Byte image builder: fields placed at the offsets of the layout.
struct Image {
    std::vector<unsigned char> b;
    size_t base = 0;
    void Block(size_t n) {
        base = b.size();
        b.resize(b.size() + n, 0);
    }
    template <class T> void At(size_t off, T v) { std::memcpy(&b[base + off], &v, sizeof v); }
    void Text(size_t off, const char* s) { std::memcpy(&b[base + off], s, std::strlen(s)); }
};

TEST(TCStock, LifeCycleAndSwitches) {
    Stock s;
    EXPECT_EQ(qxlGetTCStockStatus(s.p), 0);
    EXPECT_EQ(s.p->enable_kind1, 1);
    EXPECT_EQ(s.p->enable_kind2, 1);
    EXPECT_EQ(qxlGetTCStockStatus(nullptr), -1001);
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 30, 100, 5, 0, {}), 0);
    EXPECT_EQ(qxlGetTCStockStatus(s.p), 1);
    EXPECT_EQ(slCountRvlForm(s.p->rvl_last), slCountRvlForm(s.p->rvl_main));
    EXPECT_NE(s.p->rvl_last->forms, s.p->rvl_main->forms);
    EXPECT_EQ(qxlEnableTCStock(s.p, 3), -1001);
    EXPECT_EQ(qxlDisableTCStock(s.p, 2), 0);
    EXPECT_EQ(s.p->enable_kind2, 0);
    EXPECT_EQ(qxlEnableTCStock(nullptr, 1), -1001);
    // An eccentricity within 1e-10 keeps the revolved forms; another empties them.
    qxlSetEccentricity(s.p, 5e-11);
    EXPECT_EQ(qxlGetTCStockStatus(s.p), 1);
    qxlSetEccentricity(s.p, 2);
    EXPECT_EQ(qxlGetTCStockStatus(s.p), 0);
    EXPECT_EQ(qxlGetEccentricity(s.p), 2);
    qxlSetSettingPos(s.p, {1, 2, 3});
    EXPECT_EQ(qxlGetSettingPos(s.p).y, 2);
    EXPECT_EQ(qxlResetTCStock(s.p), 0);
    EXPECT_EQ(qxlGetEccentricity(s.p), 0);
    EXPECT_EQ(s.p->enable_kind2, 1);
    EXPECT_EQ(qxlResetTCStock(nullptr), 0);
    EXPECT_EQ(qxlDestroyTCStock(nullptr), nullptr);
    qxlTCStockForMillTol(36);
    EXPECT_EQ(qxlGetTCStockForMillTol(), 36);
    qxlTCStockForMillTol(24);
}

TEST(TCStock, FailedBuildersKeepTheStock) {
    Stock s;
    TempDir dir;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 5, 0, {}), 0);
    tagRvls* main = s.p->rvl_main;
    EXPECT_LT(qxlBuildTCStockRvl(s.p, dir.Path("missing.txt").c_str(), 1, {}), 0);
    EXPECT_EQ(s.p->rvl_main, main);
    // A path longer than the original buffer would name another file.
    const std::wstring longPath(600, L'a');
    EXPECT_EQ(qxlBuildTCStockRvl(s.p, longPath.c_str(), 1, {}), -1001);
    EXPECT_EQ(qxlBuildTCStockRvl(s.p, nullptr, 1, {}), -1001);
    qxlDisableTCStock(s.p, 1);
    qxlDisableTCStock(s.p, 2);
    EXPECT_EQ(qxlBuildTCStockSTL(s.p, L"x.stl", 1, {}), -1001);
    EXPECT_EQ(s.p->rvl_main, main);
    EXPECT_EQ(qxlBuildTCStockCylinder(nullptr, 1, 1, 1, 0, 0, {}), -1001);
}

// A cylinder of a size that is not a number is refused and leaves the stock as it was.
TEST(TCStock, CylinderOfNonFiniteSizeIsRefused) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    const double sizes[][3] = {{nan, 40, 100}, {40, inf, 100}, {40, 40, nan}, {40, 40, -inf}};
    for (const auto& d : sizes) {
        Stock s;
        ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 30, 30, 50, 5, 0, {}), 0);
        tagRvls* main = s.p->rvl_main;
        EXPECT_EQ(qxlBuildTCStockCylinder(s.p, d[0], d[1], d[2], 5, 0, {}), -1001) << d[0] << d[1] << d[2];
        EXPECT_EQ(s.p->rvl_main, main);
    }
}

TEST(TCStock, RefreshClearsTheUpdateMarks) {
    Stock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 5, 0, {}), 0);
    for (tagRvls* r : {s.p->rvl_main, s.p->rvl_last})
        for (tagRvlForms* f = r->forms; f != nullptr; f = f->next)
            f->aux.value[kTCStockUpdateMark] = 1.0;
    qxlRefreshUpdeteRvlForm(s.p);
    for (tagRvls* r : {s.p->rvl_main, s.p->rvl_last})
        for (tagRvlForms* f = r->forms; f != nullptr; f = f->next)
            EXPECT_EQ(f->aux.value[kTCStockUpdateMark], 0.0);
}

// A position or an eccentricity that is not a number would be spread over the B-rep and the record, and
// the file written from them could not be read back: both are ignored.
TEST(TCStock, NonFiniteSettingPosAndEccentricityKeepTheStock) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    const qxpos positions[] = {{nan, 0, 0}, {1, inf, 1}, {1, 1, -inf}};
    const double eccentricities[] = {nan, inf, -inf};
    TempDir dir;
    for (int i = 0; i < 3; ++i) {
        Stock s;
        ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 5, 0, {}), 0);
        s.p->brep = tcstocktest::BoxBrep({0, 0, 0}, {1, 2, 3});
        qxlSetSettingPos(s.p, {1, 1, 1});
        const qxpos v0 = s.p->brep->vtbl[0].pos;
        qxlSetSettingPos(s.p, positions[i]);
        qxlSetEccentricity(s.p, eccentricities[i]);
        EXPECT_EQ(qxlGetSettingPos(s.p).x, 1) << i;
        EXPECT_EQ(qxlGetSettingPos(s.p).y, 1) << i;
        EXPECT_EQ(qxlGetSettingPos(s.p).z, 1) << i;
        EXPECT_EQ(s.p->brep->vtbl[0].pos.x, v0.x) << i;
        EXPECT_EQ(s.p->brep->vtbl[0].pos.y, v0.y) << i;
        EXPECT_EQ(s.p->brep->vtbl[0].pos.z, v0.z) << i;
        EXPECT_EQ(qxlGetEccentricity(s.p), 0) << i;
        EXPECT_EQ(qxlGetTCStockStatus(s.p), 3) << i;
        ASSERT_EQ(qxlSaveTCStock(s.p, dir.Path("f.tcs").c_str(), nullptr), 0);
        Stock t;
        EXPECT_EQ(qxlLoadTCStock(t.p, dir.Path("f.tcs").c_str()), 0) << i;
    }
}

// A stock with one line element, every field set, and a B-rep of one facet, one wing-edge, one vertex.
void Fill(QXLtcstock* s) {
    s->eccentricity = 0.25;
    s->enable_kind1 = 1;
    s->enable_kind2 = 0;
    s->setting_pos = {1, 2, 3};
    s->model_comp = 1;
    s->model_tol_1 = 0.01;
    s->model_tol_2 = 0.02;
    std::strcpy(s->model_path, "C:\\models\\part.stl");
    s->rvl_main = slCreateRvl();
    s->rvl_last = slCreateRvl();
    s->rvl_main->color = 9;
    s->rvl_main->stepCount = 36;
    s->rvl_main->subGrid = 0.001;
    tagRvlForms* e = slGetRvlFormHeap();
    e->next = nullptr;
    e->start = {1, 0, 2};
    e->end = {3, 0, 4};
    e->startNormal = e->endNormal = {0, 0, 1};
    e->color = 5;
    e->state = 4;
    e->attr = 77;
    for (int k = 0; k < 6; ++k)
        e->aux.value[k] = k + 0.5;
    e->kind = RVL_LINE;
    e->center = {7, 0, 8};
    e->radius = 9;
    e->mark = 11;
    e->id = 12;
    s->rvl_main->forms = e;
    slCopyRvl(s->rvl_last, s->rvl_main);
    tagBreps* b = slCreateBrep();
    brADDfacet(b, 1);
    brADDwel(b, 1);
    brADDvrtx(b, 1);
    b->color = 3;
    b->ftbl[0].vrtx[0] = 0;
    b->ftbl[0].fattr = 42;
    b->ftbl[0].vnrm[0] = {1, 2, 3, 4};
    b->ftbl[0].vnrm[1] = {5, 6, 7, 8};
    b->ftbl[0].minmax = {-1, -2, -3, 1, 2, 3};
    b->ftbl[0].nrm = {0, 0, 1};
    b->wtbl[0].vrtx[1] = 6;
    b->wtbl[0].attr = 99;
    b->wtbl[0].mark = 1;
    b->wtbl[0].minmax = {-4, -5, -6, 4, 5, 6};
    b->vtbl[0].pos = {10, 20, 30};
    b->vtbl[0].attr = 5;
    b->vtbl[0].mark = 1;
    b->minmax = {-7, -8, -9, 7, 8, 9};
    s->brep = b;
}

// The expected file, written from the layout field by field.
std::vector<unsigned char> ExpectedImage(const QXLtcstock* s) {
    Image im;
    im.Block(128);
    // The standard header: columns padded with spaces, the last one with zeros.
    std::memset(im.b.data(), ' ', 96);
    im.Text(0, "MILVOX_FILE_HEADER");
    im.Text(32, "TURNvorl");
    im.Text(96, "WORK_FILE1");
    im.Block(28);
    const int32_t sizes[7] = {360, 24, 224, 208, 128, 80, 32};
    for (int k = 0; k < 7; ++k)
        im.At(4 * k, sizes[k]);
    im.Block(360);
    im.At(16, 0.25);
    im.At<uint8_t>(24, 1);
    im.At<uint8_t>(40, 0);
    im.At(48, 1.0), im.At(56, 2.0), im.At(64, 3.0);
    im.At<int32_t>(72, 1);
    im.At(80, 0.01), im.At(88, 0.02);
    im.Text(96, "C:\\models\\part.stl");
    im.Block(24);
    im.At<int32_t>(0, 9), im.At<int32_t>(4, 36), im.At(8, 0.001);
    im.Block(4);
    im.At<int32_t>(0, 1);
    im.Block(224);
    im.At(8, 1.0), im.At(24, 2.0), im.At(32, 3.0), im.At(48, 4.0);
    im.At(72, 1.0), im.At(96, 1.0); // normals (0, 0, 1)
    im.At<int16_t>(104, 5), im.At<int16_t>(106, 4), im.At<int64_t>(112, 77);
    for (int k = 0; k < 6; ++k)
        im.At(120 + 8 * k, k + 0.5);
    im.At<int32_t>(176, RVL_LINE);
    im.At(184, 7.0), im.At(200, 8.0), im.At(208, 9.0);
    const tagBreps* b = s->brep;
    im.Block(208);
    im.At<int32_t>(0, 3);
    const int32_t counts[6] = {b->fcnt, b->wcnt, b->vcnt, b->fsize, b->wsize, b->vsize};
    for (int k = 0; k < 6; ++k)
        im.At(32 + 4 * k, counts[k]);
    const double box[6] = {-7, -8, -9, 7, 8, 9};
    for (int k = 0; k < 6; ++k)
        im.At(56 + 8 * k, box[k]);
    for (int32_t i = 0; i < b->fsize; ++i) {
        im.Block(128);
        if (i > 0) continue;
        const signed char n[12] = {1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0};
        std::memcpy(&im.b[im.base], n, 12);
        im.At<int32_t>(16, 0), im.At<int32_t>(20, 0); // vrtx[1], vrtx[2]: the first vertex
        for (int k = 0; k < 3; ++k)
            im.At<int32_t>(24 + 4 * k, b->ftbl[0].wel[k]);
        im.At<int32_t>(12, 0);
        im.At<int16_t>(48, b->ftbl[0].stat);
        im.At<uint16_t>(50, b->ftbl[0].mark);
        im.At<int64_t>(40, 42);
        const double fb[6] = {-1, -2, -3, 1, 2, 3};
        for (int k = 0; k < 6; ++k)
            im.At(56 + 8 * k, fb[k]);
        im.At(120, 1.0);
    }
    for (int32_t i = 0; i < b->wsize; ++i) {
        im.Block(80);
        const tagBrepWels& w = b->wtbl[i];
        const int32_t ints[6] = {w.vrtx[0], w.vrtx[1], w.wel[0], w.wel[1], w.facet[0], w.facet[1]};
        for (int k = 0; k < 6; ++k)
            im.At(4 * k, ints[k]);
        im.At<uint16_t>(30, w.mark);
        const double* wb = &w.minmax.xmin;
        for (int k = 0; k < 6; ++k)
            im.At(32 + 8 * k, wb[k]);
    }
    for (int32_t i = 0; i < b->vsize; ++i) {
        im.Block(32);
        const tagBrepVrtxs& v = b->vtbl[i];
        im.At(0, v.pos.x), im.At(8, v.pos.y), im.At(16, v.pos.z);
        im.At<uint16_t>(30, v.mark);
    }
    return im.b;
}

TEST(TCStockFile, ByteImageOfTheLayoutAndRoundTrip) {
    Stock s;
    Fill(s.p);
    // The facet's second and third corners name the first vertex, the only one in use.
    s.p->brep->ftbl[0].vrtx[1] = s.p->brep->ftbl[0].vrtx[2] = 0;
    TempDir dir;
    ASSERT_EQ(qxlSaveTCStock(s.p, dir.Path("a.tcs").c_str(), nullptr), 0);
    std::vector<unsigned char> got = ReadAll(dir.Native("a.tcs"));
    const std::vector<unsigned char> want = ExpectedImage(s.p);
    // Column 3 of the standard header is not read; it is compared apart.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        if (i >= 64 && i < 96) continue;
        ASSERT_EQ(got[i], want[i]) << "byte " << i;
    }
    Stock t;
    ASSERT_EQ(qxlLoadTCStock(t.p, dir.Path("a.tcs").c_str()), 0);
    EXPECT_EQ(qxlGetTCStockStatus(t.p), 3);
    EXPECT_EQ(t.p->eccentricity, 0.25);
    EXPECT_STREQ(t.p->model_path, "C:\\models\\part.stl");
    EXPECT_EQ(t.p->rvl_main->forms->aux.value[kTCStockUpdateMark], 0.0);
    EXPECT_EQ(t.p->rvl_last->forms->attr, 77);
    EXPECT_EQ(t.p->brep->vtbl[0].pos.z, 30);
    // Saved again, the file is the same but for the cleared update mark and the fields written as zero.
    ASSERT_EQ(qxlSaveTCStock(t.p, dir.Path("b.tcs").c_str(), nullptr), 0);
    std::vector<unsigned char> again = ReadAll(dir.Native("b.tcs"));
    ASSERT_EQ(again.size(), got.size());
    const size_t mark = 128 + 28 + 360 + 24 + 4 + 120 + 8 * kTCStockUpdateMark;
    std::memset(&again[mark], 0, 8);
    std::memset(&got[mark], 0, 8);
    EXPECT_EQ(again, got);
}

TEST(TCStockFile, ModelPathInCodePage932) {
    Stock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 5, 0, {}), 0);
    std::strcpy(s.p->model_path, "C:\\\xE9\x83\xA8\xE5\x93\x81.stl"); // "部品" in UTF-8
    TempDir dir;
    ASSERT_EQ(qxlSaveTCStock(s.p, dir.Path("a.tcs").c_str(), nullptr), 0);
    const std::vector<unsigned char> bytes = ReadAll(dir.Native("a.tcs"));
    const unsigned char want[] = {'C', ':', '\\', 0x95, 0x94, 0x95, 0x69, '.', 's', 't', 'l', 0};
    for (size_t i = 0; i < sizeof want; ++i)
        EXPECT_EQ(bytes[128 + 28 + 96 + i], want[i]) << i;
    Stock t;
    ASSERT_EQ(qxlLoadTCStock(t.p, dir.Path("a.tcs").c_str()), 0);
    EXPECT_STREQ(t.p->model_path, s.p->model_path);
    // A character the code page lacks cannot be written: refused, the file kept.
    std::strcpy(s.p->model_path, "\xF0\x9F\x98\x80.stl");
    EXPECT_EQ(qxlSaveTCStock(s.p, dir.Path("a.tcs").c_str(), nullptr), -1001);
    EXPECT_EQ(ReadAll(dir.Native("a.tcs")), bytes);
}

TEST(TCStockFile, WithoutBrepLoadsStatusOne) {
    Stock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 5, 0, {}), 0);
    TempDir dir;
    ASSERT_EQ(qxlSaveTCStock(s.p, dir.Path("a.tcs").c_str(), nullptr), 0);
    Stock t;
    ASSERT_EQ(qxlLoadTCStock(t.p, dir.Path("a.tcs").c_str()), 0);
    EXPECT_EQ(qxlGetTCStockStatus(t.p), 1);
    EXPECT_EQ(slCountRvlForm(t.p->rvl_main), 4);
}

TEST(TCStockFile, HeaderColumns) {
    Stock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 5, 0, {}), 0);
    TempDir dir;
    struct Case {
        const char* header;
        long load;
    } cases[] = {
        {"MILVOX_FILE_HEADER              TURNvorl                        x                               "
         "WORK_FILE1",
         0},
        {"MILVOX_FILE_HEADER              SOLIDvorl                       x                               "
         "WORK_FILE1",
         -2001},
        {"MILVOX_FILE_HEADER              TIRSOvorl                       x                               "
         "WORK_FILE1",
         -2001},
        {"MILVOX_FILE_HEADER              TURNvorlX                       x                               "
         "WORK_FILE1",
         -2000},
        {"MILVOX_FILE_HEADER              TURNvorl                        x                               "
         "WORK_FILE2",
         -13},
        // Without a header the file is read as the older layout, whose size table does not match.
        {"", -2000},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(qxlSaveTCStock(s.p, dir.Path("h.tcs").c_str(), c.header), 0);
        Stock t;
        EXPECT_EQ(qxlLoadTCStock(t.p, dir.Path("h.tcs").c_str()), c.load) << c.header;
    }
}

// A file shorter than the header still has its columns read from the bytes it holds: the edition and the
// layout tag give their codes, and a complete header with nothing after it is a short read.
TEST(TCStockFile, HeaderOfAShortFile) {
    TempDir dir;
    const std::string a = "MILVOX_FILE_HEADER              ";
    const std::string turn = "TURNvorl                        x                               ";
    struct Case {
        std::string bytes;
        long load;
    } cases[] = {
        {a + "SOLIDvorl", -2001},
        {a + "MILLvorl", -2000},
        {a + turn + "WORK_FI", -13},
        {a + turn + "WORK_FILE1", -1009},
        {a + turn + "WORK_FILE", -1009},
    };
    for (const Case& c : cases) {
        WriteAll(dir.Native("short.tcs"), std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()));
        Stock t;
        EXPECT_EQ(qxlLoadTCStock(t.p, dir.Path("short.tcs").c_str()), c.load) << c.bytes;
    }
}

// A file of the older layout: 80-byte stock record, 160-byte B-rep head, records with float boxes.
std::vector<unsigned char> OlderImage() {
    Image im;
    im.Block(128);
    im.Text(0, "MILVOX_FILE_HEADER");
    im.Text(32, "TURNvorl");
    im.Text(96, "WORK_FILE");
    im.Block(28);
    const int32_t sizes[7] = {80, 24, 224, 160, 104, 56, 32};
    for (int k = 0; k < 7; ++k)
        im.At(4 * k, sizes[k]);
    im.Block(80);
    im.At(16, 1.5);
    im.At<uint8_t>(24, 1);
    im.At<uint8_t>(40, 1);
    im.At(48, 4.0);
    im.At<int32_t>(72, 0);
    im.Block(24);
    im.At<int32_t>(4, 72), im.At(8, 0.0001);
    im.Block(4);
    im.At<int32_t>(0, 3);
    const double pts[4][2] = {{0, 0}, {10, 0}, {0, 10}, {0, 0}};
    for (int i = 0; i < 3; ++i) {
        im.Block(224);
        im.At(8, pts[i][0]), im.At(24, pts[i][1]), im.At(32, pts[i + 1][0]), im.At(48, pts[i + 1][1]);
        im.At<int32_t>(176, RVL_LINE);
    }
    im.Block(160);
    im.At<int32_t>(0, 6);
    im.At<int32_t>(32, 1), im.At<int32_t>(36, 1), im.At<int32_t>(40, 1);
    im.At<int32_t>(44, 2), im.At<int32_t>(48, 1), im.At<int32_t>(52, 1);
    const float box[6] = {-1, 1, -2, 2, -3, 3}; // x min, x max, y min, y max, z min, z max
    for (int k = 0; k < 6; ++k)
        im.At(56 + 4 * k, box[k]);
    im.At<int32_t>(80, 12);
    for (int i = 0; i < 2; ++i) {
        im.Block(104);
        im.At<int64_t>(40, 50 + i);
        const float fb[6] = {-0.5f, 0.5f, -1.5f, 1.5f, -2.5f, 2.5f};
        for (int k = 0; k < 6; ++k)
            im.At(52 + 4 * k, fb[k]);
        im.At(96, 1.0); // normal z
    }
    im.Block(56);
    im.At<int32_t>(4, -1); // second vertex: none
    const float wb[6] = {-4, 4, -5, 5, -6, 6};
    for (int k = 0; k < 6; ++k)
        im.At(32 + 4 * k, wb[k]);
    im.Block(32);
    im.At(0, 7.0), im.At(8, 8.0), im.At(16, 9.0);
    return im.b;
}

TEST(TCStockFile, OlderLayoutConverts) {
    TempDir dir;
    WriteAll(dir.Native("old.tcs"), OlderImage());
    Stock t;
    ASSERT_EQ(qxlLoadTCStock(t.p, dir.Path("old.tcs").c_str()), 0);
    EXPECT_EQ(t.p->eccentricity, 1.5);
    EXPECT_EQ(t.p->setting_pos.x, 4.0);
    EXPECT_EQ(t.p->model_tol_1, 0.0);
    EXPECT_STREQ(t.p->model_path, "");
    EXPECT_EQ(slCountRvlForm(t.p->rvl_main), 3);
    const tagBreps* b = t.p->brep;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->color, 6);
    EXPECT_EQ(b->fsize, 2);
    EXPECT_EQ(b->sav_color, 12);
    EXPECT_EQ(b->minmax.xmin, -1);
    EXPECT_EQ(b->minmax.xmax, 1);
    EXPECT_EQ(b->minmax.ymax, 2);
    EXPECT_EQ(b->minmax.zmin, -3);
    EXPECT_EQ(b->ftbl[1].fattr, 51);
    EXPECT_EQ(b->ftbl[0].minmax.ymin, -1.5);
    EXPECT_EQ(b->ftbl[0].minmax.zmax, 2.5);
    EXPECT_EQ(b->ftbl[0].nrm.z, 1.0);
    EXPECT_EQ(b->wtbl[0].vrtx[1], -1);
    EXPECT_EQ(b->wtbl[0].minmax.xmax, 4);
    EXPECT_EQ(b->wtbl[0].minmax.zmin, -6);
    EXPECT_EQ(b->vtbl[0].pos.y, 8);
}

TEST(TCStockFile, DamagedFilesLeaveTheStock) {
    Stock s;
    Fill(s.p);
    TempDir dir;
    ASSERT_EQ(qxlSaveTCStock(s.p, dir.Path("a.tcs").c_str(), nullptr), 0);
    const std::vector<unsigned char> good = ReadAll(dir.Native("a.tcs"));
    Stock t;
    ASSERT_EQ(qxlBuildTCStockCylinder(t.p, 40, 40, 100, 5, 0, {}), 0);
    tagRvls* main = t.p->rvl_main;
    const size_t elementsEnd = 128 + 28 + 360 + 24 + 4 + 224;
    // Cut at every record boundary and in the middle of each record (beyond the elements the B-rep is
    // optional as a whole, but not in part).
    const size_t cuts[] = {130,
                           128 + 28,
                           128 + 100,
                           128 + 28 + 360,
                           128 + 28 + 360 + 24,
                           elementsEnd - 1,
                           elementsEnd + 1,
                           elementsEnd + 208,
                           good.size() - 1};
    for (size_t cut : cuts) {
        WriteAll(dir.Native("cut.tcs"), std::vector<unsigned char>(good.begin(), good.begin() + cut));
        EXPECT_EQ(qxlLoadTCStock(t.p, dir.Path("cut.tcs").c_str()), -1009) << cut;
        EXPECT_EQ(t.p->rvl_main, main);
    }
    // Counts the file cannot hold are refused before anything is allocated.
    struct Patch {
        size_t offset;
        int32_t value;
    } patches[] = {{128 + 28 + 360 + 24, 0x7fffffff},
                   {elementsEnd + 44, 0x7fffffff},
                   {elementsEnd + 32, s.p->brep->fsize + 1} /* used above capacity */,
                   // Steps of a turn finer than any revolved-solid file holds: displaying or meshing
                   // the stock would not end.
                   {128 + 28 + 360 + 4, kMaxRvlSteps + 1},
                   {128 + 28 + 360 + 4, 0x7fffffff}};
    for (const Patch& p : patches) {
        std::vector<unsigned char> bad = good;
        std::memcpy(&bad[p.offset], &p.value, 4);
        WriteAll(dir.Native("bad.tcs"), bad);
        EXPECT_EQ(qxlLoadTCStock(t.p, dir.Path("bad.tcs").c_str()), -1009) << p.offset;
        EXPECT_EQ(t.p->rvl_main, main);
    }
    std::vector<unsigned char> nan = good;
    const double q = std::nan("");
    std::memcpy(&nan[128 + 28 + 16], &q, 8);
    WriteAll(dir.Native("nan.tcs"), nan);
    EXPECT_EQ(qxlLoadTCStock(t.p, dir.Path("nan.tcs").c_str()), -1009);
    EXPECT_EQ(qxlLoadTCStock(t.p, dir.Path("none.tcs").c_str()), -1);
    EXPECT_EQ(qxlLoadTCStock(nullptr, dir.Path("a.tcs").c_str()), -1001);
    EXPECT_EQ(t.p->rvl_main, main);
}

TEST(TCStockFile, FailedSaveKeepsTheOldFile) {
    Stock s;
    Fill(s.p);
    TempDir dir;
    ASSERT_EQ(qxlSaveTCStock(s.p, dir.Path("a.tcs").c_str(), nullptr), 0);
    const std::vector<unsigned char> before = ReadAll(dir.Native("a.tcs"));
    // A B-rep without its tables cannot be written.
    tagBrepVrtxs* v = s.p->brep->vtbl;
    s.p->brep->vtbl = nullptr;
    EXPECT_EQ(qxlSaveTCStock(s.p, dir.Path("a.tcs").c_str(), nullptr), -1001);
    s.p->brep->vtbl = v;
    Stock empty;
    EXPECT_EQ(qxlSaveTCStock(empty.p, dir.Path("a.tcs").c_str(), nullptr), -1001);
    EXPECT_EQ(ReadAll(dir.Native("a.tcs")), before);
    EXPECT_EQ(qxlSaveTCStock(nullptr, dir.Path("a.tcs").c_str(), nullptr), -1);
    EXPECT_EQ(qxlSaveTCStock(s.p, dir.Path("no/such/dir.tcs").c_str(), nullptr), -1007);
    // Nothing but the file is left in the folder.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Native("")))
        ++files;
    EXPECT_EQ(files, 1);
}

// A save over an existing file replaces the file a link points at, link and permissions kept.
TEST(TCStockFile, SaveThroughLinkKeepsLinkAndPermissions) {
    Stock s;
    Fill(s.p);
    TempDir dir;
    ASSERT_EQ(qxlSaveTCStock(s.p, dir.Path("real.tcs").c_str(), nullptr), 0);
    const std::vector<unsigned char> image = ReadAll(dir.Native("real.tcs"));
    WriteAll(dir.Native("real.tcs"), {1, 2, 3});
    fs::permissions(dir.Native("real.tcs"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(dir.Native("real.tcs"), dir.Native("link.tcs"));
    ASSERT_EQ(qxlSaveTCStock(s.p, dir.Path("link.tcs").c_str(), nullptr), 0);
    EXPECT_TRUE(fs::is_symlink(dir.Native("link.tcs")));
    EXPECT_EQ(ReadAll(dir.Native("real.tcs")), image);
    EXPECT_EQ(fs::status(dir.Native("real.tcs")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A pipe named as the stock file is refused at once (the open waited for a writer for ever).
TEST(TCStockFile, PipeIsRefusedWithoutBlocking) {
    Stock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 5, 0, {}), 0);
    const tagRvls* before = s.p->rvl_main;
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.Native("pipe.tcs").c_str(), 0600), 0);
    EXPECT_EQ(qxlLoadTCStock(s.p, dir.Path("pipe.tcs").c_str()), -1009);
    EXPECT_EQ(s.p->rvl_main, before);
}

} // namespace

namespace {

TEST(TCStockConvert, FirstMillingBuildsTheBrepAtTheSettingPosition) {
    Stock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 5, 0, {}), 0);
    s.p->setting_pos = {0, 0, 10};
    EXPECT_EQ(qxlTCStockForMill(s.p, 0.01), 0);
    ASSERT_NE(s.p->brep, nullptr);
    EXPECT_EQ(qxlGetTCStockStatus(s.p), 3);
    // Revolved in 24 sections from the refined profile (total length 240): each end disc in 10 pieces, the
    // mantle in trunc(100 / 12 + 0.5) = 8, so 29 records and 2 * 29 - 4 facets per section.
    EXPECT_EQ(s.p->brep->fcnt, (2 * 29 - 4) * 24);
    EXPECT_EQ(brCHECKtopology(s.p->brep), nullptr);
    EXPECT_NEAR(slVolumeBrep(s.p->brep), 0.5 * 24 * 20 * 20 * std::sin(2 * M_PI / 24) * 100, 1e-6);
    EXPECT_NEAR(s.p->brep->minmax.zmin, 10, 0.011);
    EXPECT_NEAR(s.p->brep->minmax.zmax, 110, 0.011);
    // No marked element: nothing to carry.
    tagBreps* brep = s.p->brep;
    EXPECT_EQ(qxlTCStockForMill(s.p, 0.01), 0);
    EXPECT_EQ(s.p->brep, brep);
    EXPECT_EQ(qxlTCStockForMill(nullptr, 0), -1);
}

using tcstocktest::BrepVolume;

// Area of a profile in the (z, x) half plane, and its largest radius.
double ProfileArea(const tagRvls* r, double* rmax = nullptr) {
    double a = 0, m = 0;
    for (const tagRvlForms* f = r->forms; f != nullptr; f = f->next) {
        a += f->start.z * f->end.x - f->end.z * f->start.x;
        m = std::max(m, f->start.x);
    }
    if (rmax != nullptr) *rmax = m;
    return std::fabs(a) / 2;
}

TEST(TCStock, StlWithBothFormsBuildsTheBrepAndItsProfile) {
    // A bar of radius 20 and length 100 in 24 sides, written as STL.
    TempDir dir;
    tagRvls* bar = slCreateRvl();
    ASSERT_EQ(slBuildRvl(bar, RVL_BUILD_FRUSTUM, 40, 40, 100, nullptr, 3), 0);
    bar->stepCount = 24;
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(slCnvRvlToFacet(mesh, bar, 0), 0);
    ASSERT_EQ(slOutputSTLFacet(dir.Path("bar.stl").c_str(), 1, mesh), 0);
    slDestroyFacet(mesh);
    slDestroyRvl(bar);

    Stock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 10, 10, 10, 5, 0, {}), 0);
    qxlSetEccentricity(s.p, 0.5);
    ASSERT_EQ(qxlBuildTCStockSTL(s.p, dir.Path("bar.stl").c_str(), 7, {0, 0, 5}), 0);
    EXPECT_EQ(qxlGetTCStockStatus(s.p), 3);
    EXPECT_EQ(s.p->eccentricity, 0);
    ASSERT_NE(s.p->brep, nullptr);
    EXPECT_EQ(brCHECKtopology(s.p->brep), nullptr);
    // STL keeps single precision.
    const double volume = 12 * 400 * std::sin(M_PI / 12) * 100;
    EXPECT_NEAR(BrepVolume(s.p->brep), volume, 1e-6 * volume);
    EXPECT_NEAR(s.p->brep->minmax.zmin, 5, 0.011);
    double rmax = 0;
    EXPECT_NEAR(ProfileArea(s.p->rvl_main, &rmax), 20 * 100, 0.01);
    EXPECT_NEAR(rmax, 20, 1e-5);
    EXPECT_EQ(slCountRvlForm(s.p->rvl_last), slCountRvlForm(s.p->rvl_main));
    // A file that cannot be read leaves the stock as it was.
    tagBreps* brep = s.p->brep;
    tagRvls* main = s.p->rvl_main;
    EXPECT_NE(qxlBuildTCStockSTL(s.p, dir.Path("none.stl").c_str(), 7, {}), 0);
    EXPECT_EQ(s.p->brep, brep);
    EXPECT_EQ(s.p->rvl_main, main);
    // So does an origin that is not a number: the solid could not be placed.
    for (const qxpos& o : {qxpos{std::nan(""), 0, 0}, qxpos{0, 0, HUGE_VAL}}) {
        EXPECT_LT(qxlBuildTCStockSTL(s.p, dir.Path("bar.stl").c_str(), 7, o), 0);
        EXPECT_EQ(s.p->brep, brep);
        EXPECT_EQ(s.p->rvl_main, main);
    }
}

TEST(TCStockConvert, GrooveIsCarriedIntoTheBrep) {
    Stock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 5, 0, {}), 0);
    s.p->setting_pos = {0, 0, 10};
    ASSERT_EQ(qxlTCStockForMill(s.p, 0.01), 0);
    const double before = BrepVolume(s.p->brep);
    tagBreps* brep = s.p->brep;
    // The turning cut: a groove 3 wide down to radius 15 at z 48 .. 51.
    slDestroyRvl(s.p->rvl_main);
    s.p->rvl_main = tcstocktest::Profile(
        {{0, 0}, {20, 0}, {20, 48}, {15, 48}, {15, 51}, {20, 51}, {20, 100}, {0, 100}}, {2, 3, 4});
    ASSERT_EQ(qxlTCStockOfBrepFromRVL(s.p, 0.01), 0);
    EXPECT_EQ(s.p->brep, brep);
    EXPECT_EQ(brCHECKtopology(brep), nullptr);
    // The 24-sided bar loses its polygon minus the groove floor, which the three sectors of 8 chords (17.5
    // and 18.75 degrees) put between radius 15 cos(18.75 / 2 degrees) and 15. A sector retried with the
    // first stage's displacement (the distance 0.01) moves the groove by that much.
    const double outer = 12 * 400 * std::sin(M_PI / 12);
    const double rmin = 15 * std::cos(18.75 / 2 * M_PI / 180);
    const double removed = before - BrepVolume(brep);
    const double shift = 0.01 * M_PI * (20 * 20 - 15 * 15);
    EXPECT_GT(removed, 3 * (outer - M_PI * 15 * 15) - shift);
    EXPECT_LT(removed, 3 * (outer - M_PI * rmin * rmin) + shift);
    // In place at the setting position: the groove between z 58 and 61, the ends untouched.
    int floor[2] = {0, 0};
    for (int32_t i = 0; i < brep->vcnt; ++i) {
        const qxpos p = brep->vtbl[i].pos;
        const double r = std::hypot(p.x, p.y);
        if (p.z < 58 - 0.0101 || p.z > 61 + 0.0101) {
            // The bar's own end discs and mantle (chords of radius 20 in 15-degree steps).
            if (std::fabs(p.z - 10) > 1e-9 && std::fabs(p.z - 110) > 1e-9) {
                EXPECT_GT(r, 20 * std::cos(M_PI / 24) - 1e-9) << p.z;
            }
            continue;
        }
        EXPECT_GT(r, rmin - 0.0101);
        if (r < 15 + 0.0101) ++floor[p.z > 59.5];
    }
    EXPECT_GT(floor[0], 0);
    EXPECT_GT(floor[1], 0);
    EXPECT_NEAR(brep->minmax.zmin, 10, 0.011);
    EXPECT_NEAR(brep->minmax.zmax, 110, 0.011);
    // Synchronised: no marks left, the last profile a copy of the main one; a second call has nothing to do.
    for (const tagRvlForms* f = s.p->rvl_main->forms; f != nullptr; f = f->next)
        EXPECT_EQ(f->aux.value[kTCStockUpdateMark], 0.0);
    EXPECT_EQ(slCountRvlForm(s.p->rvl_last), slCountRvlForm(s.p->rvl_main));
    const double after = BrepVolume(brep);
    EXPECT_EQ(qxlTCStockForMill(s.p, 0.01), 0);
    EXPECT_EQ(BrepVolume(brep), after);
    // Back to turning: the profile taken from the milled B-rep has the groove, 3 wide and 5 deep.
    ASSERT_EQ(qxlTCStockForTurn(s.p, 0), 0);
    EXPECT_NEAR(ProfileArea(s.p->rvl_main), 20 * 100 - 5 * 3, 0.2);
}

TEST(TCStockConvert, TurningConversionTakesTheProfileFromTheBrep) {
    Stock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 5, 0, {}), 0);
    s.p->setting_pos = {0, 0, 10};
    ASSERT_EQ(qxlTCStockForMill(s.p, 0.01), 0);
    s.p->rvl_main->forms->aux.value[kTCStockUpdateMark] = 1.0;
    struct Case {
        double eccentricity, radius;
    } cases[] = {{0, 20}, {1.5, 21.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eccentricity);
        const tagRvls* old = s.p->rvl_main;
        ASSERT_EQ(qxlTCStockForTurn(s.p, c.eccentricity), 0);
        EXPECT_NE(s.p->rvl_main, old);
        EXPECT_EQ(s.p->eccentricity, c.eccentricity);
        // The corners of the 24-sided bar lie on its circle: the enclosing profile is the bar's, about the
        // turning axis (the setting position taken off), wider by the eccentricity.
        double rmax = 0;
        EXPECT_NEAR(ProfileArea(s.p->rvl_main, &rmax), c.radius * 100, 0.01);
        EXPECT_NEAR(rmax, c.radius, 1e-9);
        for (const tagRvlForms* f = s.p->rvl_main->forms; f != nullptr; f = f->next) {
            EXPECT_EQ(f->aux.value[kTCStockUpdateMark], 0.0);
            EXPECT_GT(f->start.z, -1e-9);
            EXPECT_LT(f->start.z, 100 + 1e-9);
        }
        EXPECT_EQ(slCountRvlForm(s.p->rvl_last), slCountRvlForm(s.p->rvl_main));
    }
    // The B-rep is back in place.
    EXPECT_NEAR(s.p->brep->minmax.zmin, 10, 0.011);
    // Without a B-rep nothing is taken and the profiles stay.
    Stock bare;
    ASSERT_EQ(qxlBuildTCStockCylinder(bare.p, 40, 40, 100, 5, 0, {}), 0);
    const tagRvls* main = bare.p->rvl_main;
    EXPECT_EQ(qxlTCStockForTurn(bare.p, 0), -1001);
    EXPECT_EQ(bare.p->rvl_main, main);
    EXPECT_EQ(qxlTCStockForTurn(nullptr, 0), -1001);
}

// An eccentricity that is not a number is refused before anything is taken from the B-rep: the stock
// keeps its axis and its profiles, and stays savable and loadable.
TEST(TCStockConvert, TurningConversionRefusesNonFiniteEccentricity) {
    TempDir dir;
    for (double e : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        SCOPED_TRACE(e);
        Stock s;
        ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 5, 0, {}), 0);
        ASSERT_EQ(qxlTCStockForMill(s.p, 0.01), 0);
        const tagRvls* main = s.p->rvl_main;
        EXPECT_EQ(qxlTCStockForTurn(s.p, e), -1001);
        EXPECT_EQ(s.p->rvl_main, main);
        EXPECT_EQ(s.p->eccentricity, 0);
        ASSERT_EQ(qxlSaveTCStock(s.p, dir.Path("e.tcs").c_str(), nullptr), 0);
        Stock t;
        EXPECT_EQ(qxlLoadTCStock(t.p, dir.Path("e.tcs").c_str()), 0);
    }
}

TEST(TCStockConvert, ResyncAfterASuccessfulConversion) {
    Stock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 5, 0, {}), 0);
    EXPECT_EQ(qxlTCStockOfBrepFromRVL(s.p, 0.01), 0);
    EXPECT_NE(s.p->brep, nullptr);
    EXPECT_EQ(slCountRvlForm(s.p->rvl_last), slCountRvlForm(s.p->rvl_main));
}

} // namespace

// Found by fuzzing the reader: a B-rep whose facet names an edge past the edge table was taken, and
// the B-rep algorithms then read outside the table. Such a file is refused and the stock kept.
TEST(TCStockFile, ReferenceOutsideItsTableIsRefused) {
    Stock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 5, 0, {}), 0);
    const tagRvls* before = s.p->rvl_main;
    const fs::path file =
        fs::path(SIM_TEST_DATA_DIR) / "toolform" / "regress" / "tcstock_edge_beyond_table.tcs";
    EXPECT_EQ(qxlLoadTCStock(s.p, file.wstring().c_str()), -1009);
    EXPECT_EQ(s.p->rvl_main, before);
    EXPECT_EQ(qxlGetTCStockStatus(s.p), 1);

    // The same file with the edge inside the table loads with its B-rep.
    std::vector<unsigned char> bytes = ReadAll(file);
    TempDir dir;
    const size_t facet = bytes.size() - 128 - 3 * 80 - 3 * 32;
    const int32_t edge = 0;
    std::memcpy(&bytes[facet + 24], &edge, 4);
    std::ofstream(dir.Native("fixed.tcs"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(qxlLoadTCStock(s.p, dir.Path("fixed.tcs").c_str()), 0);
    EXPECT_EQ(qxlGetTCStockStatus(s.p), 3);

    // A counted facet whose corner is -1 or names a vertex past the count would be read by the volume
    // and the STL output: refused, and the stock loaded before is kept.
    const tagBreps* loaded = s.p->brep;
    ASSERT_NE(loaded, nullptr);
    const int32_t vcnt = loaded->vcnt;
    for (const int32_t corner : {int32_t{-1}, vcnt}) {
        std::vector<unsigned char> bad = bytes;
        std::memcpy(&bad[facet + 12], &corner, 4);
        std::ofstream(dir.Native("corner.tcs"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bad.data()), static_cast<std::streamsize>(bad.size()));
        EXPECT_EQ(qxlLoadTCStock(s.p, dir.Path("corner.tcs").c_str()), -1009) << corner;
        EXPECT_EQ(s.p->brep, loaded) << corner;
    }
}
