// Stock slots: the box built through hook 3, the stock file header byte for byte, the writer check
// and what a failed load or save leaves behind.
#include "StockSlotFixture.h"

#include "cutsolid/slrevolved.h"
#include "cutsolid/slsolid.h"
#include "cutsolid/slview.h"
#include "nckernel/views/KernelView.h"
#include "cutsolid/stock/bassext.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockSlotContact.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "nckernel/workactions/WorkRevolved.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <cstring>
#include <fstream>

using namespace stockslots;

namespace {

std::string Field(const std::string& text) {
    std::string f = text;
    f.resize(32, ' ');
    return f;
}

void WriteAt(const std::wstring& path, size_t offset, const std::string& bytes) {
    std::fstream f(platform::NativePath(path), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

class StockFileTest : public StockSlotTest {
protected:
    // Cases about the file's header and its writing need no fine stock: they pass level 1.
    std::wstring SavedBox(const char* name, int level = 3) {
        EXPECT_EQ(BuildBox(0, 40, 30, 20, level), 0);
        const std::wstring path = (m_dir / name).wstring();
        EXPECT_EQ(GetKernelStockHooks().saveToFile(0, path.c_str()), 0);
        return path;
    }
};

TEST_F(StockFileTest, HeaderBytes) {
    const std::wstring path = SavedBox("box.wrk", 1);
    std::string expected = Field("MILVOX_FILE_HEADER") + Field("Vorn") + Field("14.0$") + Field("WORK_FILE2");
    expected[127] = 0;
    const std::string bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 128u);
    EXPECT_EQ(bytes.substr(0, 128), expected);
    char header[128];
    std::memset(header, 'x', sizeof header);
    BuildStockFileHeader(header);
    EXPECT_EQ(std::string(header, 128), expected);
}

TEST_F(StockFileTest, WriterCheck) {
    const std::wstring mine = SavedBox("vorn.wrk", 1);
    EXPECT_EQ(CheckStockWriter(mine.c_str()), 0);
    struct Case {
        const char* writer;
        long check;
        long load;
    };
    const Case cases[] = {{"Kiv", -13, -10},
                          {"", -11, -1705},
                          {"Quorlin", 0, 0},
                          {"TURNvorl", -13, -10},
                          {"Someone", -11, -1705}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        // The saved file with another writer: the stock need not be built again for it.
        const std::wstring path = WriteFile("other.wrk", ReadBytes(mine));
        WriteAt(path, 32, Field(c.writer));
        EXPECT_EQ(CheckStockWriter(path.c_str()), c.check);
        EXPECT_EQ(GetKernelStockHooks().loadFromFile(1, path.c_str(), nullptr, nullptr), c.load);
    }
    // Written by the Kiv edition itself: the Vorn edition refuses it.
    SetEdition(0x10, L"Kiv");
    const std::wstring kiv = (m_dir / "kiv.wrk").wstring();
    ASSERT_EQ(GetKernelStockHooks().saveToFile(0, kiv.c_str()), 0);
    EXPECT_EQ(CheckStockWriter(kiv.c_str()), 0);
    SetEdition(kVorn, L"Vorn");
    EXPECT_EQ(LoadStockFromFile(1, kiv.c_str(), nullptr, nullptr), -10);
}

TEST_F(StockFileTest, LoadPlacesTheStockAndKeepsItOnFailure) {
    const std::wstring path = SavedBox("box.wrk", 1);
    const qxpos at{5, 6, 7};
    ASSERT_EQ(LoadStockFromFile(2, path.c_str(), &at, nullptr), 0);
    qxpos pos{};
    qxlGetStockSettingPos(GetStockSlot(2), &pos);
    EXPECT_EQ(pos.x, 5);
    EXPECT_EQ(pos.z, 7);
    const double volume = slVolumeBass(GetStockSlot(2)->bass);
    EXPECT_NEAR(volume, 40 * 30 * 20, 0.01 * 40 * 30 * 20);

    // Short, foreign and broken files: a code, and the slot keeps its stock.
    const std::string good = ReadBytes(path);
    const std::string shortFile = good.substr(0, 100);
    std::string foreign = good;
    foreign.replace(0, 6, "NOTMIL");
    std::string huge = good;
    for (size_t i = 128 + 24; i < 128 + 24 + 16 && i < huge.size(); ++i)
        huge[i] = '\xff';
    for (const std::string* bytes :
         {&shortFile, static_cast<const std::string*>(&foreign), static_cast<const std::string*>(&huge)}) {
        const std::wstring bad = WriteFile("bad.wrk", *bytes);
        EXPECT_LT(LoadStockFromFile(2, bad.c_str(), nullptr, nullptr), 0);
        ASSERT_NE(GetStockSlot(2), nullptr);
        EXPECT_EQ(slVolumeBass(GetStockSlot(2)->bass), volume);
    }
}

TEST_F(StockFileTest, FailingSaveKeepsTheOldFile) {
    const std::wstring path = SavedBox("box.wrk", 1);
    const std::string old = ReadBytes(path);
    // Slot 3 is empty; slots outside 0-7 do not exist.
    EXPECT_EQ(SaveStockToFile(3, path.c_str()), -1);
    EXPECT_EQ(SaveStockToFile(-1, path.c_str()), -1);
    EXPECT_EQ(SaveStockToFile(8, path.c_str()), -1);
    EXPECT_EQ(ReadBytes(path), old);
    // The writer fails (a stock without its model): the old file stays, message -6.
    SLbass* model = GetStockSlot(0)->bass;
    GetStockSlot(0)->bass = nullptr;
    EXPECT_NE(SaveStockToFile(0, path.c_str()), 0);
    GetStockSlot(0)->bass = model;
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(CountMessages(-6), 1);
    // A target in a folder that does not exist cannot be written: message -5.
    const std::wstring nowhere = (m_dir / "missing" / "x.wrk").wstring();
    EXPECT_EQ(SaveStockToFile(0, nowhere.c_str()), -1);
    EXPECT_EQ(CountMessages(-5), 1);
    EXPECT_EQ(GetStockSlot(-1), nullptr);
    EXPECT_EQ(GetStockSlot(8), nullptr);
}

TEST_F(StockFileTest, BuildFromWorkModel) {
    WorkShapeRecord none;
    EXPECT_EQ(BuildStockFromWorkModel(0, &none), 0);
    EXPECT_EQ(GetStockSlot(0), nullptr);
    // Facets not built yet: the work set-up has to build them first.
    WorkShapeRecord bare;
    bare.shapeCode = 1;
    BuildFailureFlag() = 0;
    EXPECT_EQ(BuildStockFromWorkModel(0, &bare), -1);
    EXPECT_EQ(BuildFailureFlag(), 1);
    EXPECT_EQ(CountMessages(-3909), 1);
    // With the work set-up's shape the hook builds the facets itself; a shape it cannot build fails
    // with that build's code (index 1).
    tagWrkJigShape cylinder;
    cylinder.form = kShapeCylinder;
    cylinder.param[1] = 20;
    cylinder.param[5] = 10;
    WorkShapeRecord fromSetup;
    fromSetup.shapeCode = cylinder.form;
    fromSetup.precisionLevel = 1;
    fromSetup.source = &cylinder;
    EXPECT_EQ(BuildStockFromWorkModel(0, &fromSetup), 0);
    EXPECT_NE(cylinder.facets, nullptr);
    EXPECT_EQ(fromSetup.facets, cylinder.facets);
    ASSERT_NE(GetStockSlot(0), nullptr);
    slDestroyFacets(cylinder.facets);
    tagWrkJigShape missing;
    missing.form = kShapeStl;
    std::wcscpy(missing.path, L"/nonexistent/work.stl");
    WorkShapeRecord unbuilt;
    unbuilt.shapeCode = missing.form;
    unbuilt.source = &missing;
    BuildFailureFlag() = 0;
    EXPECT_EQ(BuildStockFromWorkModel(0, &unbuilt), -1);
    EXPECT_EQ(BuildFailureFlag(), 1);
    EXPECT_EQ(CountMessages(-3909), 2);
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    qxpos lo, hi;
    ASSERT_EQ(slMinMaxBassInWorld(&lo, &hi, GetStockSlot(0)->bass), 0);
    const double pitch = GetStockSlot(0)->bass->dTileSize;
    EXPECT_NEAR(hi.x - lo.x, 100, pitch);
    EXPECT_NEAR(hi.z - lo.z, 50, pitch);
    // Other editions have no dexel hooks.
    InstallKernelStockHooks(0x04);
    EXPECT_EQ(GetKernelStockHooks().cutByMove, nullptr);
    EXPECT_EQ(GetKernelStockHooks().buildFromWork, nullptr);
    InstallKernelStockHooks(kVorn);
}

// A stock rebuilt in its slot keeps the resolution the slot's stock had; an empty slot takes the
// shape's precision level unless its stock is to come from a master model.
TEST_F(StockFileTest, RebuildKeepsTheSlotsResolution) {
    // The coarsest level and a factor coarser than the default keep the builds cheap; 0.5 is no
    // level's factor, so a factor snapped to the nearest level (0.447) shows too.
    ASSERT_EQ(BuildBox(1, 40, 30, 20, 1), 0);
    double levelOne = 0;
    ASSERT_EQ(slGetBassItems(GetStockSlot(1)->bass, 1, &levelOne), 0);
    EXPECT_NEAR(levelOne, 0.447, 1e-9);
    tagBassItems coarse{6.0, 0.5, 0};
    slSetBassAllItems(GetStockSlot(1)->bass, &coarse);
    ASSERT_EQ(BuildBox(1, 40, 30, 20, 5), 0);
    double factor = 0;
    ASSERT_EQ(slGetBassItems(GetStockSlot(1)->bass, 1, &factor), 0);
    EXPECT_EQ(factor, 0.5);
    ASSERT_EQ(BuildBox(4, 40, 30, 20, 1), 0);
    ASSERT_EQ(slGetBassItems(GetStockSlot(4)->bass, 1, &factor), 0);
    EXPECT_EQ(factor, levelOne);
    // An empty slot whose stock is to come from its master model keeps the model's default.
    GetNcKernelSettings().simFlags17 |= 0x4;
    std::wcscpy(GetGuiSimSettings().masterModels[5], L"master.wrk");
    ASSERT_EQ(BuildBox(5, 40, 30, 20, 1), 0);
    ASSERT_EQ(slGetBassItems(GetStockSlot(5)->bass, 1, &factor), 0);
    EXPECT_EQ(factor, 1.0);
    ASSERT_EQ(BuildBox(6, 40, 30, 20, 1), 0); // no master model for slot 6
    ASSERT_EQ(slGetBassItems(GetStockSlot(6)->bass, 1, &factor), 0);
    EXPECT_EQ(factor, levelOne);
    GetNcKernelSettings().simFlags17 &= ~0x4u;
    GetGuiSimSettings().masterModels[5][0] = 0;
}

// The start options that keep a loaded stock's tile closing (option 51) or its cut shading (option
// 76, or temporary switch 3) on one thread set that worker count of the loaded model to 0.
TEST_F(StockFileTest, LoadAppliesTheWorkerOptions) {
    const std::wstring path = SavedBox("workers.wrk", 1);
    int32_t parallel = -1, subtraction = -1;
    slGetBassWorkerCounts(GetStockSlot(0)->bass, &parallel, &subtraction);
    const int32_t fullParallel = parallel, fullSubtraction = subtraction;
    if (fullParallel == 0 || fullSubtraction == 0) GTEST_SKIP() << "one hardware thread: no workers to turn off";
    struct Case {
        int field;    // parameter field switched on, -1 none
        int tempEnv;  // temporary switch on, -1 none
        bool parallelOff, subtractionOff;
    };
    for (const Case& c : {Case{-1, -1, false, false}, Case{kFieldNoParallelStock, -1, true, false},
                          Case{kFieldNoSubtractWorkers, -1, false, true},
                          Case{-1, kTempEnvNoSubtractWorkers, false, true}}) {
        GetParamFields() = KernelParamFields{};
        for (int t = 0; t < 8; ++t)
            SetTempEnvFlag(t, 0);
        if (c.field >= 0) GetParamFields().flags[c.field] = 1;
        if (c.tempEnv >= 0) SetTempEnvFlag(c.tempEnv, 1);
        ASSERT_EQ(LoadStockFromFile(2, path.c_str(), nullptr, nullptr), 0);
        slGetBassWorkerCounts(GetStockSlot(2)->bass, &parallel, &subtraction);
        EXPECT_EQ(parallel, c.parallelOff ? 0 : fullParallel) << c.field << " " << c.tempEnv;
        EXPECT_EQ(subtraction, c.subtractionOff ? 0 : fullSubtraction) << c.field << " " << c.tempEnv;
    }
    SetTempEnvFlag(kTempEnvNoSubtractWorkers, 0);
}

// Largest radius and axial range of a revolved form's profile.
struct StockRvlExtent {
    double radius = 0, zMin = 1e9, zMax = -1e9;
};

StockRvlExtent RvlExtentOfStock(const tagRvls* rvl) {
    StockRvlExtent e;
    for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
        for (const qxpos& p : {f->start, f->end}) {
            e.radius = std::max(e.radius, std::hypot(p.x, p.y));
            e.zMin = std::min(e.zMin, p.z);
            e.zMax = std::max(e.zMax, p.z);
        }
    return e;
}

// On a lathe programmed in diameters a stock built from a work model gets the work's revolved form,
// built by the work set-up when the shape has none: its own for a turned shape, the enclosing one of
// its facets for a box.
TEST_F(StockFileTest, BuildFromWorkModelRevolvedForm) {
    struct LatheOffAtEnd {
        ~LatheOffAtEnd() {
            qxlSetMcLatheOnOff(0);
            GetCoordinateState().DiameterProgramming = 0;
            GetParamFields().flags[kFieldStockRevolvedForm] = 0;
        }
    } latheOff;
    GetCoordinateState().DiameterProgramming = 1;
    GetParamFields().flags[kFieldStockRevolvedForm] = 1;
    struct Case {
        int32_t form;
        const wchar_t* path;
        bool fails;
        bool hasForm;
    };
    const Case cases[] = {
        {kShapeCylinder, L"", false, true},
        {kShapeBox, L"", false, true},
        // A model file that is gone: its error, with the dexel model kept and no form.
        {kShapeStl, L"/nonexistent/turned.stl", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        tagWrkJigShape s;
        s.form = kShapeCylinder;
        s.param[1] = 20;
        s.param[3] = 30;
        s.param[4] = 40;
        s.param[5] = 50;
        if (c.form == kShapeBox) {
            s.form = kShapeBox;
            s.param[0] = 30;
            s.param[1] = 40;
            s.param[2] = 50;
        }
        ASSERT_EQ(LoadWorkModelFacets(&s, 0, 0), 0);
        s.form = c.form;
        std::wcscpy(s.path, c.path);
        WorkShapeRecord record;
        record.shapeCode = s.form;
        record.precisionLevel = 1;
        record.facets = s.facets;
        record.source = &s;
        BuildFailureFlag() = 0;
        EXPECT_EQ(BuildStockFromWorkModel(1, &record) < 0, c.fails);
        EXPECT_EQ(BuildFailureFlag(), 0);
        const QXLstock* stock = GetStockSlot(1);
        ASSERT_NE(stock, nullptr);
        ASSERT_NE(stock->bass, nullptr);
        EXPECT_EQ(record.rvl, s.rvl);
        ASSERT_EQ(stock->rvl != nullptr, c.hasForm);
        if (c.hasForm) {
            // A copy of the work's form, enclosing the dexel model.
            EXPECT_NE(stock->rvl, s.rvl);
            EXPECT_EQ(slCountRvlForm(stock->rvl), slCountRvlForm(s.rvl));
            qxpos lo, hi;
            ASSERT_EQ(slMinMaxBassInWorld(&lo, &hi, stock->bass), 0);
            const double pitch = stock->bass->dTileSize;
            const StockRvlExtent e = RvlExtentOfStock(stock->rvl);
            // The box turns through its farthest vertical edge.
            const double x = std::max(-lo.x, hi.x), y = std::max(-lo.y, hi.y);
            const double radius = c.form == kShapeBox ? std::hypot(x, y) : x;
            EXPECT_NEAR(e.radius, radius, 2 * pitch);
            EXPECT_NEAR(e.zMin, lo.z, pitch);
            EXPECT_NEAR(e.zMax, hi.z, pitch);
        }
        slDestroyFacets(s.facets);
        slDestroyRvl(s.rvl);
    }

    // A shape that has its form keeps it: the stock gets a copy, nothing is rebuilt.
    tagWrkJigShape turned;
    turned.form = kShapeCylinder;
    turned.param[1] = 10;
    turned.param[5] = 20;
    ASSERT_EQ(LoadWorkModelFacets(&turned, 0, 0), 0);
    ASSERT_EQ(BuildWorkRevolvedForm(&turned), 0);
    tagRvls* form = turned.rvl;
    WorkShapeRecord record;
    record.shapeCode = turned.form;
    record.facets = turned.facets;
    record.rvl = turned.rvl;
    record.source = &turned;
    ASSERT_EQ(BuildStockFromWorkModel(0, &record), 0);
    EXPECT_EQ(turned.rvl, form);
    ASSERT_NE(GetStockSlot(0)->rvl, nullptr);
    EXPECT_EQ(slCountRvlForm(GetStockSlot(0)->rvl), slCountRvlForm(form));

    // Without the start option, or off the lathe, the stock is the dexel model alone; toolform's
    // mill-turn switch does not make a lathe.
    GetParamFields().flags[kFieldStockRevolvedForm] = 0;
    ASSERT_EQ(BuildStockFromWorkModel(0, &record), 0);
    EXPECT_EQ(GetStockSlot(0)->rvl, nullptr);
    GetParamFields().flags[kFieldStockRevolvedForm] = 1;
    GetCoordinateState().DiameterProgramming = 0;
    qxlSetMcLatheOnOff(1);
    ASSERT_EQ(BuildStockFromWorkModel(0, &record), 0);
    EXPECT_EQ(GetStockSlot(0)->rvl, nullptr);
    GetParamFields().flags[kFieldStockRevolvedForm] = 0;
    slDestroyFacets(turned.facets);
    slDestroyRvl(turned.rvl);
}

TEST_F(StockFileTest, RevolvedDivisionFromTolerance) {
    ASSERT_EQ(BuildBox(0, 40, 30, 20, 1), 0);
    QXLstock* stock = GetStockSlot(0);
    stock->rvl = slCreateRvl();
    tagRvlForms* f = slGetRvlFormHeap();
    f->next = nullptr;
    f->start = {10, 0, 0};
    f->end = {10, 0, 20};
    stock->rvl->forms = f;
    struct Case {
        double tolerance;
        int32_t count;
    };
    // R = 10: acos(0.9999) is 0.8103 degrees a half step, 222 steps; 0.01 would give 70, raised to
    // 72; no step angle exists for 0, negative or 2R and more. A tolerance too fine for any step angle
    // (below the radius's precision the half step is 0) takes the finest division a file can hold.
    const int32_t finest = static_cast<int32_t>(kMaxRvlSteps);
    for (const Case c : {Case{0.001, 222}, Case{0.01, 72}, Case{0, 72}, Case{-1, 72}, Case{20, 72}, Case{25, 72},
                         Case{1e-9, finest}, Case{1e-16, finest}}) {
        stock->rvl->stepCount = 0;
        stock->rvlFacetsCurrent = 1;
        EXPECT_EQ(SetRvlDivisionFromTolerance(0, c.tolerance), 0);
        EXPECT_EQ(stock->rvl->stepCount, c.count) << c.tolerance;
        EXPECT_EQ(stock->rvlFacetsCurrent, 0);
    }
    f->start.x = f->end.x = 0;
    SetRvlDivisionFromTolerance(0, 0.01);
    EXPECT_EQ(stock->rvl->stepCount, 72);
    EXPECT_EQ(SetRvlDivisionFromTolerance(5, 0.01), 0); // an empty slot
}

namespace {

// A closed loop through the (x, z) points, one line element per edge.
struct Loop {
    tagRvls* rvl = slCreateRvl();
    std::vector<tagRvlForms*> elements;
    explicit Loop(std::initializer_list<std::pair<double, double>> xz) {
        const std::vector<std::pair<double, double>> p(xz);
        tagRvlForms** link = &rvl->forms;
        for (size_t i = 0; i < p.size(); ++i) {
            tagRvlForms* f = slGetRvlFormHeap();
            const auto& a = p[i];
            const auto& b = p[(i + 1) % p.size()];
            f->next = nullptr;
            f->start = {a.first, 0, a.second};
            f->end = {b.first, 0, b.second};
            f->kind = RVL_LINE;
            *link = f;
            link = &f->next;
            elements.push_back(f);
        }
    }
    ~Loop() { slDestroyRvl(rvl); }
};

} // namespace

TEST(RvlContactTest, BeginContactOfTwoProfiles) {
    const Loop a{{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    RvlContact c{};
    long kind = 0;
    // Apart: no contact.
    const Loop apart{{0, 30}, {10, 30}, {10, 40}, {0, 40}};
    EXPECT_FALSE(ChooseRvlBeginContact(a.rvl, apart.rvl, 0, &c, &kind));
    // Wholly inside A without crossing it: no contact.
    const Loop within{{2, 5}, {8, 5}, {8, 15}, {2, 15}};
    EXPECT_FALSE(ChooseRvlBeginContact(a.rvl, within.rvl, 0, &c, &kind));
    // Crossing the element at x 10 in its middle, at z 5 and z 15: the smaller z, inside the element.
    const Loop crossing{{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    for (const long side : {0L, 1L}) {
        ASSERT_TRUE(ChooseRvlBeginContact(a.rvl, crossing.rvl, side, &c, &kind));
        EXPECT_NEAR(c.point.x, 10, 1e-9);
        EXPECT_NEAR(c.point.z, 5, 1e-9);
        EXPECT_EQ(c.element, a.elements[1]);
        EXPECT_EQ(kind, 192);
    }
    // A wholly inside: every start is a contact; side 1 the smallest x, else the largest, and the
    // smaller z between the two of each x.
    const Loop around{{-5, -5}, {15, -5}, {15, 25}, {-5, 25}};
    ASSERT_TRUE(ChooseRvlBeginContact(a.rvl, around.rvl, 1, &c, &kind));
    EXPECT_EQ(c.element, a.elements[0]);
    EXPECT_EQ(kind, 128);
    ASSERT_TRUE(ChooseRvlBeginContact(a.rvl, around.rvl, 0, &c, &kind));
    EXPECT_EQ(c.element, a.elements[1]);
    EXPECT_EQ(kind, 128);
    EXPECT_FALSE(ChooseRvlBeginContact(a.rvl, nullptr, 0, &c, &kind));
}

TEST(RvlContactTest, LoopStartsAtTheChosenContact) {
    // Crossing the element at x 10 in its middle: that element is split at (10, 5) and the loop starts
    // from its second half.
    {
        const Loop a{{0, 0}, {10, 0}, {10, 20}, {0, 20}};
        const Loop crossing{{5, 5}, {15, 5}, {15, 15}, {5, 15}};
        ASSERT_EQ(SetRvlBeginAtContact(a.rvl, crossing.rvl, 0), 1);
        const tagRvlForms* head = a.rvl->forms;
        EXPECT_NEAR(head->start.x, 10, 1e-9);
        EXPECT_NEAR(head->start.z, 5, 1e-9);
        EXPECT_NEAR(head->end.z, 20, 1e-9);
        EXPECT_NEAR(a.elements[1]->end.z, 5, 1e-9);
        EXPECT_EQ(slCountRvlForm(a.rvl), 5);
    }
    // Touching only at A's corner (10, 20), where element 1 ends: the element after it comes first.
    {
        const Loop a{{0, 0}, {10, 0}, {10, 20}, {0, 20}};
        const Loop corner{{10, 20}, {20, 20}, {20, 30}, {10, 30}};
        ASSERT_EQ(SetRvlBeginAtContact(a.rvl, corner.rvl, 0), 1);
        EXPECT_EQ(a.rvl->forms, a.elements[2]);
        EXPECT_EQ(slCountRvlForm(a.rvl), 4);
    }
    // Apart: nothing set. Without another item the start is at the lowest z face: the largest x.
    {
        const Loop a{{0, 0}, {10, 0}, {10, 20}, {0, 20}};
        const Loop apart{{0, 30}, {10, 30}, {10, 40}, {0, 40}};
        EXPECT_EQ(SetRvlBeginAtContact(a.rvl, apart.rvl, 0), 0);
        EXPECT_EQ(a.rvl->forms, a.elements[0]);
        ASSERT_EQ(SetRvlBeginAtContact(a.rvl, nullptr, 0), 1);
        EXPECT_EQ(a.rvl->forms, a.elements[1]);
        EXPECT_EQ(SetRvlBeginAtContact(nullptr, nullptr, 0), 0);
    }
}

TEST(RvlContactTest, OutlineOfTooFewElementsSetsNoStart) {
    // A square polygon first, so the next one's fill cannot borrow a vertex count left behind.
    const Loop a{{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    const Loop crossing{{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    RvlContact c{};
    long kind = 0;
    ASSERT_TRUE(ChooseRvlBeginContact(a.rvl, crossing.rvl, 0, &c, &kind));
    // Two elements there and back across A's first element, whose start must be located against them:
    // they enclose nothing, no polygon can be made of them, so no start is set and A keeps its loop.
    const Loop there{{5, -5}, {5, 5}};
    EXPECT_FALSE(ChooseRvlBeginContact(a.rvl, there.rvl, 0, &c, &kind));
    EXPECT_EQ(SetRvlBeginAtContact(a.rvl, there.rvl, 0), 0);
    EXPECT_EQ(a.rvl->forms, a.elements[0]);
    EXPECT_EQ(slCountRvlForm(a.rvl), 4);
}

TEST_F(StockFileTest, SlotBoxAndStandardStockName) {
    double lo[3] = {7, 7, 7}, hi[3] = {7, 7, 7};
    const double offset[3] = {1, 2, 3};
    GetStockSlotMinMax(0, lo, hi, offset); // empty slot: untouched
    EXPECT_EQ(lo[0], 7);
    ASSERT_EQ(BuildBox(0, 40, 30, 20, 1), 0);
    GetStockSlotMinMax(0, lo, hi, offset);
    const double pitch = GetStockSlot(0)->bass->dTileSize;
    EXPECT_NEAR(lo[0], 1, pitch);
    EXPECT_NEAR(hi[0], 41, pitch);
    EXPECT_NEAR(lo[2], -20 + 3, pitch);
    EXPECT_NEAR(hi[2], 3, pitch);

    struct Case {
        const wchar_t* path;
        wchar_t standard;
    };
    for (const Case c : {Case{L"", 1}, Case{L"C:\\w\\_qx$stdstock__1.wrk", 1}, Case{L"/w/_qx$stdstock__", 1},
                         Case{L"/w/_qx$stdstock_", 0}, Case{L"_qx$stdstock__/x.wrk", 0}, Case{L"box.wrk", 0}})
        EXPECT_EQ(IsStdStockName(c.path), c.standard) << c.path;
}

// A slot's revolved form gets the same section, its point taken from the stock's setting position;
// switching the section off clears it.
TEST_F(StockFileTest, SectionReachesTheRevolvedForm) {
    ASSERT_EQ(BuildBox(0, 40, 30, 20, 1), 0);
    QXLstock* stock = GetStockSlot(0);
    stock->rvl = slCreateRvl();
    ASSERT_EQ(slBuildRvl(stock->rvl, RVL_BUILD_FRUSTUM, 20, 20, 20, nullptr, 1), 0);
    stock->settingPos = {1, 2, 3};
    StockSectionSettings& s = GetStockSectionSettings();
    s = StockSectionSettings{1, -56, qxpos{10, 20, -5}, 4};
    EXPECT_EQ(ApplyStockSection(), 0);
    ASSERT_NE(stock->rvl->section, nullptr);
    const double plane[4] = {1, 0, 0, -9};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(stock->rvl->section->plane[i], plane[i]) << i;
    EXPECT_EQ(stock->rvl->section->corners[0].x, 9);
    EXPECT_EQ(stock->rvl->section->color, 4);
    s.on = 0;
    EXPECT_EQ(ApplyStockSection(), 0);
    EXPECT_EQ(stock->rvl->section, nullptr);
    s = StockSectionSettings{};
}

// Revolved stocks can be shown on a lathe when every stock in use has its revolved form.
TEST_F(StockFileTest, RevolvedDisplayNeedsALatheAndEveryStocksForm) {
    NcMachineSettings& machine = GetNcMachineSettings();
    const NcMachineSettings saved = machine;
    // Only whether the slots hold stocks matters: the coarsest level will do.
    ASSERT_EQ(BuildBox(0, 40, 30, 20, 1), 0);
    QXLstock* stock = GetStockSlot(0);
    stock->rvl = slCreateRvl();
    EXPECT_EQ(guiGetEnableShowRvl(), 0); // not a lathe
    machine.lathe = 1;
    EXPECT_EQ(guiGetEnableShowRvl(), 1);
    ASSERT_EQ(BuildBox(2, 40, 30, 20, 1), 0); // a second stock without a revolved form
    EXPECT_EQ(guiGetEnableShowRvl(), 0);
    machine = saved;
}

// The section setting reaches every slot's dexel model: the plane by the axis code, the side by its
// sign; switched off or cleared, no model keeps a section.
TEST_F(StockFileTest, SectionReachesEverySlot) {
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    ASSERT_EQ(BuildBox(3, 40, 40, 20, 1), 0);
    auto section = [](long slot) { return *GetStockSlot(slot)->bass->pExt->pViewSec; };
    ASSERT_NE(GetStockSlot(0)->bass->pExt->pViewSec, nullptr);
    StockSectionSettings& s = GetStockSectionSettings();
    struct Case {
        int32_t axis;
        int32_t plane;
        int32_t side;
    };
    for (const Case c : {Case{56, 601, 0}, Case{-57, 602, 1}, Case{58, 603, 0}}) {
        SCOPED_TRACE(c.axis);
        s = StockSectionSettings{1, c.axis, qxpos{10, 20, -5}, 0};
        EXPECT_EQ(ApplyStockSection(), 0);
        for (long slot : {0L, 3L}) {
            EXPECT_EQ(section(slot).mode, 1);
            EXPECT_EQ(section(slot).axis, c.plane);
            EXPECT_EQ(section(slot).side, c.side);
        }
    }
    s.on = 0;
    EXPECT_EQ(ApplyStockSection(), 0);
    EXPECT_EQ(section(0).mode, 0);
    s.on = 1;
    ApplyStockSection();
    EXPECT_EQ(ClearStockSection(), 0);
    EXPECT_EQ(section(3).mode, 0);
    s = StockSectionSettings{};
    // The milling cuts stay on the dexel model.
    EXPECT_EQ(ApplyMillCutToRvlStock(-1), 0);
}

// A drag start converts each dexel stock into its coarse mesh: the box's mesh spans the box, a view
// that shows the revolved forms builds none, the mesh is rebuilt from the cut stock at the next drag,
// and freeing the slots frees the meshes. Hook 6 refuses a null view.
TEST_F(StockFileTest, DragMeshesFollowTheStocks) {
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    QxViewCtx view;
    view.rvlStockDisplay = 1;
    EXPECT_EQ(BuildStockDragMeshes(&view), 0);
    EXPECT_EQ(GetStockDragMesh(0), nullptr) << "the view shows the revolved forms";
    view.rvlStockDisplay = 0;
    EXPECT_EQ(BuildStockDragMeshes(&view), 0);
    const tagSLpolygon4* mesh = GetStockDragMesh(0);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(GetStockDragMesh(1), nullptr) << "an empty slot has none";
    ASSERT_GT(mesh->count, 0);
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (int32_t i = 0; i < mesh->count; ++i)
        for (const auto& v : mesh->quads[i].vertex)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], v[k]);
                hi[k] = std::max(hi[k], v[k]);
            }
    const double pitch = GetStockSlot(0)->bass->dTileSize;
    EXPECT_NEAR(lo[0], 0, pitch);
    EXPECT_NEAR(hi[0], 100, pitch);
    EXPECT_NEAR(lo[2], -50, pitch);
    EXPECT_NEAR(hi[2], 0, pitch);
    // Cells lying flat at Z-5: the floor of the slot cut below.
    const auto floorCells = [](const tagSLpolygon4* m) {
        int n = 0;
        for (int32_t i = 0; i < m->count; ++i)
            n += std::all_of(std::begin(m->quads[i].vertex), std::end(m->quads[i].vertex),
                             [](const float* v) { return std::fabs(v[2] + 5) < 1; });
        return n;
    };
    EXPECT_EQ(floorCells(mesh), 0);
    MountTool("T1 FLAT 10 50 20\r\n", 1);
    Cut(-10, 50, -5, 110, 50, -5, kStockMoveCut);
    slBassThreadPoolWait();
    EXPECT_EQ(BuildStockDragMeshes(&view), 0);
    EXPECT_EQ(GetStockDragMesh(0), mesh) << "kept and rebuilt";
    EXPECT_GT(floorCells(GetStockDragMesh(0)), 0) << "the slot's floor";
    EXPECT_EQ(GetKernelStockHooks().drawDragMesh(0, nullptr, 0), -1);
    FreeStockSlots();
    EXPECT_EQ(GetStockDragMesh(0), nullptr);
}

// A drawing view's dexel display gets one buffer per filled slot; a view without one is left alone.
TEST_F(StockFileTest, ViewBufferPerFilledSlot) {
    QxViewCtx view;
    EXPECT_EQ(BuildStockViewBuffer(&view), 0);
    EXPECT_EQ(BuildStockViewBuffer(nullptr), 0);
    view.dexelView = slCreateView();
    ASSERT_NE(view.dexelView, nullptr);
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    EXPECT_EQ(BuildStockViewBuffer(&view), 0);
    EXPECT_NE(view.dexelView->stockBuf[0], nullptr);
    EXPECT_EQ(view.dexelView->stockBuf[1], nullptr);
    ASSERT_EQ(BuildBox(3, 50, 50, 50, 1), 0);
    EXPECT_EQ(BuildStockViewBuffer(&view), 0);
    EXPECT_NE(view.dexelView->stockBuf[1], nullptr);
    EXPECT_EQ(view.dexelView->stockBuf[2], nullptr);
    view.dexelView = slDestroyView(view.dexelView);
}
