// Stock file: the byte layout of a format-2 file, round trips with and without a profile, hostile
// and short files that must leave the stock as it was, and the revolved-solid section alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "cutsolid/slrevolved.h"
#include "tests/toolform/cutting/stockcut.h"
#include "support/WholeFile.h"

using namespace stockcut;

namespace {
void WaitForCuts(QXLstock* s) {
    double v = 0;
    qxlGetStockCutVolume(s, &v); // waits for the queued cuts
}
} // namespace

namespace {

std::string Field(const std::string& text) {
    std::string f = text;
    f.resize(32, ' ');
    return f;
}

std::string MakeHeader(const std::string& marker, const std::string& writer = "SIMSTUDIO") {
    std::string h = Field("MILVOX_FILE_HEADER") + Field(writer) + Field("1.0") + Field(marker);
    h[127] = 0;
    return h;
}

struct TempDir {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("stockfile_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { std::filesystem::create_directories(dir); }
    ~TempDir() { std::filesystem::remove_all(dir); }
    std::wstring Path(const char* name) const { return (dir / name).wstring(); }
};

std::vector<unsigned char> Bytes(const std::wstring& path) {
    return testsupport::ReadWholeFile<std::vector<unsigned char>>(path);
}

void WriteBytes(const std::wstring& path, const std::vector<unsigned char>& b) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

template <class T> void Append(std::vector<unsigned char>& b, T v) {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    b.insert(b.end(), raw, raw + sizeof(T));
}

tagRvls* ThreeElements() {
    tagRvls* r = slCreateRvl();
    tagRvlForms* last = nullptr;
    const qxpos pts[4] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 20}, {0, 0, 20}};
    for (int i = 0; i < 3; ++i) {
        tagRvlForms* e = slGetRvlFormHeap();
        e->next = nullptr;
        e->start = pts[i];
        e->end = pts[i + 1];
        e->startNormal = e->endNormal = {0, 0, -1};
        e->color = static_cast<int16_t>(3 + i);
        e->state = 1;
        e->attr = 77;
        e->aux.value[0] = 0.5 * i;
        e->kind = RVL_LINE;
        e->mark = i;
        e->id = 100 + i;
        (last ? last->next : r->forms) = e;
        last = e;
    }
    r->color = 9;
    r->stepCount = 36;
    r->subGrid = 0.001;
    return r;
}

} // namespace

// The file tests' blocks are on the coarsest grid: what they check (layout, round trip, refusals,
// kept files) is the same on every grid.
namespace {
constexpr long kFileFineness = 1;
} // namespace

TEST(StockFile, Format2ByteLayoutAndRoundTrip) {
    Pool pool(2);
    TempDir tmp;
    Block b(kFileFineness);
    qxlSetStockSettingPos(b.stock, {1.5, -2, 3});
    const std::string header = MakeHeader("WORK_FILE2");
    const std::wstring path = tmp.Path("stock.bin");
    ASSERT_EQ(qxlSaveStock(b.stock, path.c_str(), header.c_str(), 2), 0);
    const std::vector<unsigned char> f = Bytes(path);
    ASSERT_GT(f.size(), 200u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 127), header.substr(0, 127));
    EXPECT_EQ(f[127], 0);
    double pos[3];
    std::memcpy(pos, f.data() + 128, 24);
    EXPECT_EQ(pos[0], 1.5);
    EXPECT_EQ(pos[1], -2);
    EXPECT_EQ(pos[2], 3);
    // The empty profile section: header with version digits and NUL, colour, steps, sub-grid, count.
    std::vector<unsigned char> rvl(37, 0);
    std::memcpy(rvl.data(), "RVL_IOH_00000001", 16);
    EXPECT_EQ(std::vector<unsigned char>(f.begin() + 152, f.begin() + 189), rvl);
    EXPECT_EQ(std::string(f.begin() + 189, f.begin() + 189 + 17), std::string("BASS_IOH_00000002"));
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.dir), std::filesystem::directory_iterator()),
              1);

    Block back(kFileFineness);
    ASSERT_EQ(qxlLoadStock(back.stock, path.c_str(), 0), 0);
    EXPECT_EQ(back.stock->rvl, nullptr);
    EXPECT_EQ(back.stock->rvlFacets, nullptr);
    EXPECT_EQ(back.stock->settingPos.y, -2);
    EXPECT_TRUE(SameBoards(b.stock->bass, back.stock->bass));
    EXPECT_DOUBLE_EQ(back.Volume(), b.Volume());

    std::wstring name;
    EXPECT_EQ(qxlGetModuleNameStock(path, name), 0);
    EXPECT_EQ(name, L"SIMSTUDIO");

    // A loaded stock takes asynchronous cuts at once.
    Tool flat(kToolFlat);
    const tagSLm4x4s I = Identity();
    const long axial = 0;
    const double full = back.Volume();
    ASSERT_EQ(qxlLinMillStock(back.stock, &flat.tool, 0x3, {20, 50, 48}, {40, 50, 48}, &I, &I, &axial, 6,
                              0.01, 1, nullptr, nullptr),
              0);
    WaitForCuts(back.stock);
    EXPECT_GT(full - back.Volume(), 100);
}

TEST(StockFile, BadFilesLeaveTheStockUnchanged) {
    Pool pool(2);
    TempDir tmp;
    Block b(kFileFineness);
    qxlSetStockSettingPos(b.stock, {4, 5, 6});
    const std::wstring good = tmp.Path("good.bin");
    ASSERT_EQ(qxlSaveStock(b.stock, good.c_str(), MakeHeader("WORK_FILE2").c_str(), 2), 0);
    const std::vector<unsigned char> bytes = Bytes(good);

    auto withHeader = [&](const std::string& h, size_t keep) {
        std::vector<unsigned char> v(h.begin(), h.end());
        v.resize(128, 0);
        v.insert(v.end(), bytes.begin() + 128,
                 bytes.begin() + static_cast<long>(std::min(keep, bytes.size())));
        return v;
    };
    const std::string h0 = MakeHeader("WORK_FILE");
    std::vector<unsigned char> format0(h0.begin(), h0.end());
    format0.resize(128, 0);
    for (int32_t v : {72, 33, 224, 1})
        Append(format0, v);
    format0.resize(format0.size() + 72, 0);
    std::string longerMagic = MakeHeader("WORK_FILE2");
    longerMagic[18] = 'X';

    struct Case {
        const char* name;
        std::vector<unsigned char> file;
        int code;
    } cases[] = {
        {"unknown format", withHeader(MakeHeader("WORK_FILE3"), bytes.size()), -13},
        {"cut after header", withHeader(MakeHeader("WORK_FILE2"), 128), -1009},
        {"cut in the model", withHeader(MakeHeader("WORK_FILE2"), bytes.size() / 2), -9},
        {"format 0 size 33", format0, -11},
        {"longer magic", withHeader(longerMagic, bytes.size()), -11},
        {"short header", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 100), -1009},
    };
    SLbass* before = b.stock->bass;
    const double volume = b.Volume();
    for (const Case& c : cases) {
        const std::wstring p = tmp.Path("bad.bin");
        WriteBytes(p, c.file);
        EXPECT_EQ(qxlLoadStock(b.stock, p.c_str(), 0), c.code) << c.name;
        EXPECT_EQ(b.stock->bass, before) << c.name;
        EXPECT_EQ(b.stock->settingPos.x, 4) << c.name;
        EXPECT_EQ(b.Volume(), volume) << c.name;
    }
    EXPECT_EQ(qxlLoadStock(b.stock, tmp.Path("missing.bin").c_str(), 0), -1007);
    // The writer-name query reads the header alone: a short one or none at all.
    const std::wstring shortHeader = tmp.Path("short.bin");
    WriteBytes(shortHeader, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 127));
    std::wstring name = L"kept";
    EXPECT_EQ(qxlGetModuleNameStock(shortHeader, name), -1009);
    EXPECT_EQ(qxlGetModuleNameStock(tmp.Path("missing.bin"), name), -1007);
    EXPECT_EQ(name, L"kept");
    EXPECT_EQ(qxlLoadStock(nullptr, good.c_str(), 0), -1001);
}

// A pipe named as the stock file is no file to read: refused at once instead of blocking the open.
TEST(StockFile, PipeIsNoStockFile) {
    Pool pool(1);
    TempDir tmp;
    Block b(kFileFineness);
    const std::wstring fifo = tmp.Path("pipe.bin");
    const std::string native = std::filesystem::path(fifo).string();
    ASSERT_EQ(::mkfifo(native.c_str(), 0600), 0);
    SLbass* before = b.stock->bass;
    auto load = std::async(std::launch::async, [&] { return qxlLoadStock(b.stock, fifo.c_str(), 0); });
    auto name = std::async(std::launch::async, [&] {
        std::wstring n;
        return qxlGetModuleNameStock(fifo, n);
    });
    const bool loaded = load.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    const bool named = name.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
    if (!loaded || !named) {
        // Release the blocked readers so that the test can end.
        for (int i = 0; i < 2; ++i) {
            const int w = ::open(native.c_str(), O_WRONLY | O_NONBLOCK);
            if (w >= 0) ::close(w);
        }
    }
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(named);
    EXPECT_EQ(load.get(), -1007);
    EXPECT_EQ(name.get(), -1007);
    EXPECT_EQ(b.stock->bass, before);
}

TEST(StockFile, SaveRefusesBeforeTouchingTheFile) {
    Pool pool(1);
    TempDir tmp;
    Block b(kFileFineness);
    const std::string h = MakeHeader("WORK_FILE2");
    const std::wstring p = tmp.Path("never.bin");
    EXPECT_EQ(qxlSaveStock(b.stock, p.c_str(), h.c_str(), 0), -13);
    EXPECT_EQ(qxlSaveStock(b.stock, p.c_str(), h.c_str(), 3), -13);
    b.stock->rvl = slCreateRvl(); // a profile object without elements
    EXPECT_EQ(qxlSaveStock(b.stock, p.c_str(), h.c_str(), 2), -1001);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(p)));
    EXPECT_EQ(qxlSaveStock(nullptr, p.c_str(), h.c_str(), 2), -1001);
    // A failed write keeps an existing file as it was.
    WriteBytes(p, {1, 2, 3});
    EXPECT_EQ(qxlSaveStock(b.stock, p.c_str(), h.c_str(), 2), -1001);
    EXPECT_EQ(Bytes(p), (std::vector<unsigned char>{1, 2, 3}));
}

// A save that fails part way (here the file size limit stops the model section) leaves the file
// that was there untouched and no sibling behind.
TEST(StockFile, FailedWriteKeepsTheOldFile) {
    Pool pool(1);
    TempDir tmp;
    Block b(kFileFineness);
    const std::string h = MakeHeader("WORK_FILE2");
    const std::wstring p = tmp.Path("kept.bin");
    ASSERT_EQ(qxlSaveStock(b.stock, p.c_str(), h.c_str(), 2), 0);
    const std::vector<unsigned char> before = Bytes(p);
    ASSERT_GT(before.size(), 400u);
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 300; // header, setting position and profile section fit, the model does not
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int r = qxlSaveStock(b.stock, p.c_str(), h.c_str(), 2);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_LT(r, 0);
    EXPECT_EQ(Bytes(p), before);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp.dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// Saving over a file replaces its contents only: a file kept private stays so, and a save through a
// link writes the file the link names and leaves the link in place.
TEST(StockFile, SaveKeepsPermissionsAndLinks) {
    Pool pool(1);
    TempDir tmp;
    Block b(kFileFineness);
    const std::string h = MakeHeader("WORK_FILE2");
    const std::wstring direct = tmp.Path("direct.bin");
    ASSERT_EQ(qxlSaveStock(b.stock, direct.c_str(), h.c_str(), 2), 0);
    const std::vector<unsigned char> image = Bytes(direct);
    namespace fs = std::filesystem;
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                                 fs::perms::owner_all | fs::perms::group_all}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const std::wstring p = tmp.Path("private.bin");
        WriteBytes(p, {1, 2, 3});
        fs::permissions(fs::path(p), mode);
        ASSERT_EQ(qxlSaveStock(b.stock, p.c_str(), h.c_str(), 2), 0);
        EXPECT_EQ(fs::status(fs::path(p)).permissions(), mode);
        EXPECT_EQ(Bytes(p), image);
    }
    fs::create_directories(tmp.dir / "kept");
    const fs::path real = tmp.dir / "kept" / "real.bin", link = tmp.dir / "link.bin";
    WriteBytes(real.wstring(), {1, 2, 3});
    fs::create_symlink(real, link);
    ASSERT_EQ(qxlSaveStock(b.stock, link.wstring().c_str(), h.c_str(), 2), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Bytes(real.wstring()), image);
    Block back(kFileFineness);
    ASSERT_EQ(qxlLoadStock(back.stock, link.wstring().c_str(), 0), 0);
    EXPECT_TRUE(SameBoards(b.stock->bass, back.stock->bass));
}

// A file name as long as a folder takes (255 bytes) saves and loads: the file written first has a
// short name of its own.
TEST(StockFile, LongestFileNameSavesAndLoads) {
    Pool pool(1);
    TempDir tmp;
    Block b(kFileFineness);
    const std::string name = std::string(251, 'n') + ".wrk";
    const std::wstring p = tmp.Path(name.c_str());
    ASSERT_EQ(qxlSaveStock(b.stock, p.c_str(), MakeHeader("WORK_FILE2").c_str(), 2), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.dir), std::filesystem::directory_iterator()),
              1);
    Block back(kFileFineness);
    ASSERT_EQ(qxlLoadStock(back.stock, p.c_str(), 0), 0);
    EXPECT_TRUE(SameBoards(b.stock->bass, back.stock->bass));
}

TEST(StockFile, ProfileRoundTripAndWriterName) {
    Pool pool(1);
    TempDir tmp;
    Block b(kFileFineness);
    b.stock->rvl = ThreeElements();
    const std::string writer(31, 'W');
    const std::wstring p = tmp.Path("profile.bin");
    ASSERT_EQ(
        qxlSaveStock(b.stock, p.c_str(), MakeHeader("WORK_FILE1", writer + "Z").substr(0, 128).c_str(), 1),
        0);
    Block back(kFileFineness);
    ASSERT_EQ(qxlLoadStock(back.stock, p.c_str(), 0), 0);
    ASSERT_NE(back.stock->rvl, nullptr);
    EXPECT_EQ(back.stock->rvl->stepCount, 36);
    int n = 0;
    for (const tagRvlForms *e = back.stock->rvl->forms, *o = b.stock->rvl->forms; e && o;
         e = e->next, o = o->next) {
        EXPECT_EQ(e->end.x, o->end.x);
        EXPECT_EQ(e->id, o->id);
        EXPECT_EQ(e->aux.value[0], o->aux.value[0]);
        EXPECT_EQ(e->attr, 0);
        ++n;
    }
    EXPECT_EQ(n, 3);
    std::wstring name;
    EXPECT_EQ(qxlGetModuleNameStock(p, name), 0);
    EXPECT_EQ(name, std::wstring(31, L'W'));
    // Outline only: placement and form, no profile elements and no material.
    Block outline(kFileFineness);
    ASSERT_EQ(qxlLoadStock(outline.stock, p.c_str(), 1), 0);
    ASSERT_NE(outline.stock->rvl, nullptr); // still a revolved stock
    EXPECT_EQ(outline.stock->rvl->forms, nullptr);
    EXPECT_EQ(outline.stock->rvl->stepCount, 36);
    EXPECT_EQ(outline.stock->rvlFacets, nullptr);
}

TEST(RvlFile, SectionLayoutLegacyAndHostileCounts) {
    TempDir tmp;
    tagRvls* r = ThreeElements();
    const std::wstring p = tmp.Path("rvl.bin");
    ASSERT_EQ(slWriteFileRvl(p.c_str(), r, 1, 1), 0);
    const std::vector<unsigned char> f = Bytes(p);
    ASSERT_EQ(f.size(), 613u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 17), std::string("RVL_IOH_00000001", 17));
    int32_t count;
    std::memcpy(&count, f.data() + 33, 4);
    EXPECT_EQ(count, 3);
    double endX;
    std::memcpy(&endX, f.data() + 37 + 24, 8);
    EXPECT_EQ(endX, 10);
    int32_t id;
    std::memcpy(&id, f.data() + 37 + 192 + 188, 4);
    EXPECT_EQ(id, 101);

    tagRvls* back = slCreateRvl();
    int pos = 0;
    EXPECT_EQ(slReadFileRvl(p.c_str(), 0, &pos, back, 0), 0);
    EXPECT_EQ(pos, 613);
    EXPECT_EQ(back->color, 9);
    ASSERT_NE(back->forms, nullptr);
    EXPECT_EQ(back->forms->next->id, 101);
    slDestroyRvl(back);

    // Legacy layout (any other version): 24-byte settings record, 224-byte elements.
    std::vector<unsigned char> legacy(17, 0);
    std::memcpy(legacy.data(), "RVL_IOH_00000002", 16);
    Append(legacy, int32_t{5}), Append(legacy, int32_t{72}), Append(legacy, 0.01), Append(legacy, int64_t{0});
    Append(legacy, int32_t{1});
    std::vector<unsigned char> rec(224, 0);
    const double endLegacy[3] = {7, 0, 8};
    std::memcpy(rec.data() + 32, endLegacy, 24);
    const int64_t attr = 42;
    std::memcpy(rec.data() + 112, &attr, 8);
    const int32_t kind = RVL_ARC_CW, lid = 9;
    std::memcpy(rec.data() + 176, &kind, 4);
    std::memcpy(rec.data() + 220, &lid, 4);
    legacy.insert(legacy.end(), rec.begin(), rec.end());
    WriteBytes(p, legacy);
    back = slCreateRvl();
    EXPECT_EQ(slReadFileRvl(p.c_str(), 0, &pos, back, 0), 0);
    EXPECT_EQ(pos, static_cast<int>(legacy.size()));
    ASSERT_NE(back->forms, nullptr);
    EXPECT_EQ(back->forms->end.z, 8);
    EXPECT_EQ(back->forms->attr, 42);
    EXPECT_EQ(back->forms->kind, RVL_ARC_CW);
    EXPECT_EQ(back->forms->id, 9);
    slDestroyRvl(back);

    // A count the file cannot hold is refused before allocating; short or foreign files give -9.
    std::vector<unsigned char> huge = f;
    const int32_t lots = 0x7fffffff;
    std::memcpy(huge.data() + 33, &lots, 4);
    WriteBytes(p, huge);
    back = slCreateRvl();
    EXPECT_EQ(slReadFileRvl(p.c_str(), 0, &pos, back, 0), -9);
    WriteBytes(p, std::vector<unsigned char>(f.begin(), f.begin() + 10));
    EXPECT_EQ(slReadFileRvl(p.c_str(), 0, &pos, back, 0), -9);
    WriteBytes(p, std::vector<unsigned char>(40, 'x'));
    EXPECT_EQ(slReadFileRvl(p.c_str(), 0, &pos, back, 0), -9);
    EXPECT_EQ(back->forms, nullptr);
    EXPECT_EQ(slReadFileRvl(tmp.Path("none").c_str(), 0, &pos, back, 0), -7);
    EXPECT_EQ(slReadFileRvl(nullptr, 0, &pos, back, 0), -1);
    slDestroyRvl(back);
    slDestroyRvl(r);
}

// Found by fuzzing the stock file: a profile asking for hundreds of millions of steps made the load
// build its mesh for hours. Step counts finer than a hundredth of a degree are refused as damaged.
// A profile whose steps times elements pass what a mesh here holds is a real stock (a fine
// tolerance on a long profile saves one): it loads, turned in as many steps as that mesh allows.
TEST(RvlFile, StepCountsBeyondAnyMeshAreRefusedOrLowered) {
    TempDir tmp;
    const std::wstring p = tmp.Path("steps.bin");
    struct Case {
        int32_t steps;
        int elements;
        int code;
        int32_t loadedSteps;
    } cases[] = {
        {72, 3, 0, 72},
        {kMaxRvlSteps, 3, 0, kMaxRvlSteps},
        {kMaxRvlSteps + 1, 3, -9, 0},
        {0x305fffff, 3, -9, 0},
        {static_cast<int32_t>(kMaxRvlStepElements / 40), 40, 0, static_cast<int32_t>(kMaxRvlStepElements / 40)},
        {static_cast<int32_t>(kMaxRvlStepElements / 40) + 1, 40, 0, static_cast<int32_t>(kMaxRvlStepElements / 40)},
        {1566, 640, 0, static_cast<int32_t>(kMaxRvlStepElements / 640)},
        {-5, 3, 0, -5}, // no triangle at all: harmless
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        tagRvls* r = slCreateRvl();
        tagRvlForms* last = nullptr;
        for (int i = 0; i < c.elements; ++i) {
            tagRvlForms* e = slGetRvlFormHeap();
            e->next = nullptr;
            e->start = {10.0 + i, 0, 0};
            e->end = {11.0 + i, 0, 1};
            e->kind = RVL_LINE;
            (last ? last->next : r->forms) = e;
            last = e;
        }
        r->stepCount = c.steps;
        ASSERT_EQ(slWriteFileRvl(p.c_str(), r, 1, 1), 0);
        tagRvls* back = slCreateRvl();
        int pos = 0;
        EXPECT_EQ(slReadFileRvl(p.c_str(), 0, &pos, back, 0), c.code);
        if (c.code != 0) {
            EXPECT_EQ(back->forms, nullptr);
        } else {
            EXPECT_EQ(back->stepCount, c.loadedSteps);
            int n = 0;
            for (const tagRvlForms* e = back->forms; e != nullptr; e = e->next) ++n;
            EXPECT_EQ(n, c.elements);
        }
        slDestroyRvl(back);
        slDestroyRvl(r);
    }
}

// A stock file in a folder with a Japanese name and a blank: the save, the load and the writer-name
// query find it; nothing is left beside it.
TEST(StockFile, PathsOutsideAsciiSaveAndLoad) {
    Pool pool(1);
    TempDir tmp;
    const std::filesystem::path folder = tmp.dir / std::filesystem::path(u8"加工 結果");
    std::filesystem::create_directories(folder);
    const std::wstring path = tmp.Path("") + L"加工 結果/元 ストック.wrk";
    Block b(kFileFineness);
    qxlSetStockSettingPos(b.stock, {0, 0, -50});
    ASSERT_EQ(qxlSaveStock(b.stock, path.c_str(), MakeHeader("WORK_FILE2").c_str(), 2), 0);
    const std::filesystem::path written = folder / std::filesystem::path(u8"元 ストック.wrk");
    ASSERT_TRUE(std::filesystem::is_regular_file(written));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    Block back(kFileFineness);
    ASSERT_EQ(qxlLoadStock(back.stock, path.c_str(), 0), 0);
    EXPECT_EQ(back.stock->settingPos.z, -50);
    EXPECT_TRUE(SameBoards(b.stock->bass, back.stock->bass));
    std::wstring name;
    EXPECT_EQ(qxlGetModuleNameStock(path, name), 0);
    EXPECT_EQ(name, L"SIMSTUDIO");
}

// The batch names work files in the Windows spelling, its folder ending in a backslash: the save
// writes the file in that folder and the load reads it back.
TEST(StockFile, BackslashSeparatedPathsSaveAndLoad) {
    Pool pool(1);
    TempDir tmp;
    std::filesystem::create_directories(tmp.dir / "out");
    const std::wstring path = tmp.dir.wstring() + L"\\out\\job_O0001.wrk";
    Block b(kFileFineness);
    ASSERT_EQ(qxlSaveStock(b.stock, path.c_str(), MakeHeader("WORK_FILE2").c_str(), 2), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(tmp.dir / "out" / "job_O0001.wrk"));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(tmp.dir), std::filesystem::directory_iterator()),
        1);
    Block back(kFileFineness);
    ASSERT_EQ(qxlLoadStock(back.stock, path.c_str(), 0), 0);
    EXPECT_TRUE(SameBoards(b.stock->bass, back.stock->bass));
}
