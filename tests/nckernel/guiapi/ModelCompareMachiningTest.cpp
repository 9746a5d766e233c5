// Model comparison after real machining: the sample mill cuts a box stock through the interpreter,
// a design model written here says what the part should be, and the comparison's depths, bands,
// per-area messages and totals are checked against the geometry worked by hand.
#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/GuiModelCompare.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiWork.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/ModelCompare.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "toolform/toolform.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/QuadStl.h"
#include "nckernel/support/SampleMillKernel.h"
#include "../workactions/WorkTestSupport.h"
#include "StockSlotFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kVornEdition = 0x20;

using stockslots::Related;

// A slot of the D10 flat end mill along X at Y50, `depth` below the stock's top, right through the
// 100 mm box.
std::string SlotProgram(const char* depth) {
    return std::string("O0001\n"
                       "G90 G54 G17 G40 G80\n"
                       "T1 M06\n"
                       "S3000 M03\n"
                       "G00 X-10. Y50. Z5.\n"
                       "G01 Z-") +
           depth +
           " F500\n"
           "X110.\n"
           "G00 Z50.\n"
           "M30\n";
}

// The D10 flat end mill clears X31-69 Y31-69 down to `depth`: zig-zag at 8 mm steps, then the
// contour, the tool centre 5 mm inside. The corners keep the cutter's 5 mm radius.
std::string PocketProgram(const char* depth) {
    return std::string("O0002\n"
                       "G90 G54 G17 G40 G80\n"
                       "T1 M06\n"
                       "S3000 M03\n"
                       "G00 X36. Y36. Z5.\n"
                       "G01 Z-") +
           depth +
           " F500\n"
           "X64.\nY44.\nX36.\nY52.\nX64.\nY60.\nX36.\nY64.\nX64.\n"
           "Y36.\nX36.\nY64.\nX64.\n"
           "G00 Z50.\n"
           "M30\n";
}

// The 100 x 100 x 50 block (X0-100 Y0-100 Z-50-0) with a pocket X30-70 Y30-70 whose floor lies at
// Z-10, its origin moved by `shift`.
std::string PocketedBlockStl(qxpos shift = {0, 0, 0}) {
    const double x = shift.x, y = shift.y, z = shift.z;
    const std::vector<double> xs{x + 0, x + 30, x + 70, x + 100}, ys{y + 0, y + 30, y + 70, y + 100};
    QuadStl stl;
    stl.Plane(2, z - 50, xs, ys, {0, 0, -1});
    static qxpos centre;
    centre = {x + 50, y + 50, 0};
    stl.Plane(2, z + 0, xs, ys, {0, 0, 1}, [](double a, double b) {
        return std::fabs(a - centre.x) < 20 && std::fabs(b - centre.y) < 20;
    });
    const std::vector<double> zs{z - 50, z + 0};
    stl.Plane(0, x + 0, ys, zs, {-1, 0, 0});
    stl.Plane(0, x + 100, ys, zs, {1, 0, 0});
    stl.Plane(1, y + 0, xs, zs, {0, -1, 0});
    stl.Plane(1, y + 100, xs, zs, {0, 1, 0});
    const std::vector<double> pz{z - 10, z + 0}, px{x + 30, x + 70}, py{y + 30, y + 70};
    stl.Plane(0, x + 30, py, pz, {1, 0, 0});
    stl.Plane(0, x + 70, py, pz, {-1, 0, 0});
    stl.Plane(1, y + 30, px, pz, {0, 1, 0});
    stl.Plane(1, y + 70, px, pz, {0, -1, 0});
    stl.Plane(2, z - 10, px, py, {0, 0, 1});
    return stl.Text();
}

class ModelCompareMachiningTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        GetNcKernelSettings().appDataFolder = GetNcKernelSettings().workFolder;
        ResetModelCompSettings();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        {
            // The box loaded below replaces the work: the machine read need not build it first.
            const WorkStockBuildsDeferred deferred;
            ASSERT_EQ(samplemill::SetUp(kVornEdition), 0);
        }
        ASSERT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
        slBassThreadPoolInit(2);
        // The stock: 100 x 100 x 50 over X0-100 Y0-100 Z-50-0.
        CoarseWork(0);
        guiBatchSetLoadBoxMaterial(0, 100, 100, 50, 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0});
        ASSERT_NE(GetStockSlot(0), nullptr);
        ResetSimulationState();
        SetBands({0.2, 0.5, 2.0}, {0.2, 0.5, 2.0});
    }
    void TearDown() override {
        ResetModelCompSettings();
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
        samplemill::TearDown();
        InstallKernelStockHooks(0);
        NcKernelTest::TearDown();
    }

    void Machine(const std::string& program) {
        LoadText(program);
        RunLoadedProgramFromOrigin();
    }

    static void SetBands(std::vector<double> gouge, std::vector<double> uncut) {
        auto pack = std::make_unique<tagGUIPackParams>();
        guiGetModelComp(pack.get());
        for (int i = 0; i < 3; ++i) {
            pack->dValue[i] = gouge[static_cast<size_t>(i)];
            pack->dValue[3 + i] = uncut[static_cast<size_t>(i)];
        }
        guiSetTolModelComp(pack.get());
    }

    // A box STL from the corner with the sizes.
    std::wstring BoxStl(const char* name, qxpos corner, qxpos size) {
        slSetPrimitiveAttr(corner.x, corner.y, corner.z, 0);
        tagfacets* box = slBoxFacets(size.x, size.y, size.z);
        slSetPrimitiveAttr(0, 0, 0, 0);
        const std::wstring path = (m_dir / name).wstring();
        EXPECT_EQ(slOutputSTLFacets(path.c_str(), 1, box), 0);
        slDestroyFacets(box);
        return path;
    }

    static long SetDesign(const std::wstring& path) {
        auto pack = std::make_unique<tagGUIPackParams>();
        for (size_t i = 0; i < path.size() && i < 259; ++i)
            pack->szPath[0][i] = static_cast<char16_t>(path[i]);
        pack->lValue[4] = 1;
        return guiSetDesignModelComp(pack.get());
    }

    static long SetPlacement(int32_t mode, qxpos point) {
        auto pack = std::make_unique<tagGUIPackParams>();
        pack->lValue[0] = 1;
        PackIntSlot(*pack, 0) = mode;
        SetExPoint(*pack, 18, point);
        return guiSetDesignModelComp(pack.get());
    }

    static const CBassModelCompInfo& Result() { return *GetModelCompSettings().run->result; }
    static double Pitch() { return GetStockSlot(0)->bass->dTileSize; }
};

// The part is the stock less a 1.2 mm wall on its +X side; the slot goes 0.7 below the part's top.
// Gouge: the slot floor, 0.7 deep, in the cells of the slot (X 0-98.8, Y 45-55, top layer of the
// 10 mm cells). Uncut: the 1.2 mm wall over the whole +X face, in the cells of the last column.
TEST_F(ModelCompareMachiningTest, SlotBelowThePartAndAWallLeftGiveTheirDepthsBandsAndCells) {
    static const mlxConstLanguageTag kTexts[] = {{9066, L"gouge areas %ld"}, {9067, L"uncut areas %ld"}};
    SetMessLanguageTable(kTexts, 2);
    Machine(SlotProgram("0.7"));
    ASSERT_EQ(SetDesign(BoxStl("part.stl", {0, 0, -50}, {98.8, 100, 50})), 0);
    ASSERT_EQ(guiDoModelComp(), 0);
    const double pitch = Pitch();
    const CBassModelCompInfo& result = Result();
    EXPECT_NEAR(const_cast<CBassModelCompInfo&>(result).GetGougeMax(), 0.7, 1e-3) << "pitch " << pitch;
    EXPECT_NEAR(const_cast<CBassModelCompInfo&>(result).GetUncutMax(), 1.2, pitch / 1024 + 1e-6);
    long gouge = 7, uncut = 7;
    EXPECT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
    EXPECT_EQ(gouge, 1); // 0.7 lies in 0.5 - 2.0
    EXPECT_EQ(uncut, 1); // 1.2 too

    const std::vector<const NcMessageNode*> gouges = MessagesOfCode(9070);
    const std::vector<const NcMessageNode*> uncuts = MessagesOfCode(9071);
    for (const NcMessageNode* m : gouges) {
        EXPECT_EQ(m->msg.hasPosition, 1);
        EXPECT_GE(m->msg.position[0], 0.0);
        EXPECT_LE(m->msg.position[0], 98.8 + 1e-6);
        EXPECT_GE(m->msg.position[1], 45.0 - 1e-6);
        EXPECT_LE(m->msg.position[1], 55.0 + 1e-6);
        EXPECT_GE(m->msg.position[2], -0.7 - 1e-3);
    }
    for (const NcMessageNode* m : uncuts)
        EXPECT_GE(m->msg.position[0], 98.8 - 1e-6);
    // Ten cells along X times the two rows Y40-50 and Y50-60, top layer only.
    EXPECT_EQ(gouges.size(), 20u);
    // The whole last column: 10 x 10 cells of the +X face.
    EXPECT_EQ(uncuts.size(), 100u);
    for (const NcMessageNode* m : gouges)
        EXPECT_EQ(std::wstring(m->msg.word), L"0.5000 - 2.0000");
    // The totals count the cells and name the work.
    const std::vector<const NcMessageNode*> gougeTotal = MessagesOfCode(9066);
    const std::vector<const NcMessageNode*> uncutTotal = MessagesOfCode(9067);
    ASSERT_EQ(gougeTotal.size(), 1u);
    ASSERT_EQ(uncutTotal.size(), 1u);
    EXPECT_EQ(std::wstring(gougeTotal[0]->msg.text), L"gouge areas 20");
    EXPECT_EQ(std::wstring(uncutTotal[0]->msg.text), L"uncut areas 100");
    EXPECT_EQ(std::wstring(gougeTotal[0]->msg.word), std::wstring(FindWorkJigItem(kKindWork, 0)->name));
    SetMessLanguageTable(nullptr, 0);
}

// The pocket milled 0.5 below its floor and 1 mm short of its walls. Gouge: the floor, 0.5 deep,
// over the 4 x 4 cells (10 x 10 x 5 mm) of the pocket's layer Z-15..-10. Uncut: the 1 mm walls from
// the floor up in the ring of 12 cells around the pocket's middle, in the two top layers; the
// cutter's corner radius leaves 2.46 mm, beyond the last band, in the four corner columns.
TEST_F(ModelCompareMachiningTest, PocketCutBelowItsFloorAndShortOfItsWalls) {
    SetBands({0.2, 0.4, 2.0}, {0.2, 0.4, 2.0});
    Machine(PocketProgram("10.5"));
    const std::wstring part = WriteFile("pocket.stl", PocketedBlockStl());
    ASSERT_EQ(SetDesign(part), 0);
    // The cells are counted on the box of the stock and the part, X0-100 Y0-100 Z-50-0.
    qxpos lo{}, hi{};
    ASSERT_EQ(guiGetModelCompMinMax(&lo, &hi), 0);
    EXPECT_EQ(lo.x, 0);
    EXPECT_EQ(lo.z, -50);
    EXPECT_EQ(hi.x, 100);
    EXPECT_EQ(hi.y, 100);
    EXPECT_EQ(hi.z, 0);
    ASSERT_EQ(guiDoModelComp(), 0);
    CBassModelCompInfo& result = const_cast<CBassModelCompInfo&>(Result());
    EXPECT_NEAR(result.GetGougeMax(), 0.5, 1e-3);
    EXPECT_DOUBLE_EQ(result.GetUncutMax(), 2.0); // no sphere up to the last band reaches the part
    long gouge = 7, uncut = 7;
    EXPECT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
    EXPECT_EQ(gouge, 1);
    EXPECT_EQ(uncut, 2);

    const std::vector<const NcMessageNode*> gouges = MessagesOfCode(9070);
    const std::vector<const NcMessageNode*> uncuts = MessagesOfCode(9071);
    EXPECT_EQ(gouges.size(), 16u);
    for (const NcMessageNode* m : gouges) {
        EXPECT_EQ(std::wstring(m->msg.word), L"0.4000 - 2.0000");
        EXPECT_NEAR(m->msg.position[2], -10.5, 0.51);
        EXPECT_GE(m->msg.position[0], 31 - 1e-3);
        EXPECT_LE(m->msg.position[0], 69 + 1e-3);
    }
    EXPECT_EQ(uncuts.size(), 24u);
    int open = 0;
    for (const NcMessageNode* m : uncuts) {
        const std::wstring band = m->msg.word;
        if (band == L"2.0000 - ")
            ++open;
        else
            EXPECT_EQ(band, L"0.4000 - 2.0000");
        EXPECT_GE(m->msg.position[2], -10.0);
    }
    EXPECT_EQ(open, 8);
}

// One gouge band only and no uncut band (the batch's single tolerance): the slot floor, 0.7 deep,
// lies beyond the only sphere and counts at that band's threshold; the wall left is not looked at.
TEST_F(ModelCompareMachiningTest, OneGougeBandAndNoUncutBand) {
    SetBands({0.2, 0, 0}, {0, 0, 0});
    Machine(SlotProgram("0.7"));
    ASSERT_EQ(SetDesign(BoxStl("part.stl", {0, 0, -50}, {98.8, 100, 50})), 0);
    ASSERT_EQ(guiDoModelComp(), 0);
    CBassModelCompInfo& result = const_cast<CBassModelCompInfo&>(Result());
    EXPECT_DOUBLE_EQ(result.GetGougeMax(), 0.2);
    EXPECT_EQ(result.GetUncutMax(), 0.0);
    long gouge = 7, uncut = 7;
    EXPECT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
    EXPECT_EQ(gouge, 0);
    EXPECT_EQ(uncut, -1);
    EXPECT_EQ(MessagesOfCode(9070).size(), 20u);
    for (const NcMessageNode* m : MessagesOfCode(9070))
        EXPECT_EQ(std::wstring(m->msg.word), L"0.2000 - ");
    EXPECT_EQ(MessagesOfCode(9071).size(), 0u);
    EXPECT_EQ(MessagesOfCode(9066).size(), 1u);
    EXPECT_EQ(MessagesOfCode(9067).size(), 0u);
}

// The same part in its own frame (origin at its lowest corner) placed at the stock's position or
// at an entered point: the comparison finds what it finds with the part where it belongs.
TEST_F(ModelCompareMachiningTest, PlacementPutsThePartWhereTheStockIs) {
    Machine(SlotProgram("0.7"));
    ASSERT_EQ(SetDesign(BoxStl("part.stl", {0, 0, 0}, {98.8, 100, 50})), 0);
    const struct {
        int32_t mode;
        qxpos point;
    } cases[] = {{1, {0, 0, 0}}, {2, {0, 0, -50}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        ASSERT_EQ(SetPlacement(c.mode, c.point), 0);
        ASSERT_EQ(guiDoModelComp(), 0);
        CBassModelCompInfo& result = const_cast<CBassModelCompInfo&>(Result());
        EXPECT_NEAR(result.GetGougeMax(), 0.7, 1e-3);
        EXPECT_NEAR(result.GetUncutMax(), 1.2, Pitch() / 1024 + 1e-6);
        EXPECT_EQ(MessagesOfCode(9070).size(), 20u);
        EXPECT_EQ(MessagesOfCode(9071).size(), 100u);
    }
}

// A part turned half a turn about Z lands on the same place whatever the sense of the turn: turned
// about its own origin alone, or turned and then put at an entered point (the turn comes first:
// the other order would put it at X-20-78.8 Y-40-60).
TEST_F(ModelCompareMachiningTest, TurnedPartIsComparedAsTurned) {
    Machine(SlotProgram("0.7"));
    const struct {
        qxpos corner, size;
        int32_t mode;
        qxpos point;
    } cases[] = {{{-98.8, -100, -50}, {98.8, 100, 50}, 0, {0, 0, 0}},
                 {{-88.8, -80, 0}, {98.8, 100, 50}, 2, {10, 20, -50}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        ASSERT_EQ(SetDesign(BoxStl("part.stl", c.corner, c.size)), 0);
        auto pack = std::make_unique<tagGUIPackParams>();
        pack->lValue[6] = 1;
        SetExPoint(*pack, 27, qxpos{0, 0, 180});
        ASSERT_EQ(guiSetDesignModelComp(pack.get()), 0);
        ASSERT_EQ(SetPlacement(c.mode, c.point), 0);
        qxpos lo{}, hi{};
        ASSERT_EQ(guiGetModelCompMinMax(&lo, &hi), 0);
        EXPECT_DOUBLE_EQ(lo.x, 0);
        EXPECT_DOUBLE_EQ(lo.y, 0);
        EXPECT_DOUBLE_EQ(hi.x, 100);
        EXPECT_DOUBLE_EQ(hi.y, 100);
        ASSERT_EQ(guiDoModelComp(), 0);
        CBassModelCompInfo& result = const_cast<CBassModelCompInfo&>(Result());
        EXPECT_NEAR(result.GetGougeMax(), 0.7, 1e-3);
        EXPECT_NEAR(result.GetUncutMax(), 1.2, Pitch() / 1024 + 1e-6);
        EXPECT_EQ(MessagesOfCode(9070).size(), 20u);
        EXPECT_EQ(MessagesOfCode(9071).size(), 100u);
    }
}

// A comparison box limits what is compared and reported, in its own divisions. Over X0-50 (5: 10 x
// 20 x 10 mm cells) the slot reports in five cells and the wall left at X98.8-100 not at all; over
// Z-20-0 (2: 50 x 50 x 10 mm) the slot reports in the four cells of Y0-100 X0-100 of the top layer,
// the wall in the four cells of X50-100, and nothing is measured below Z-20.
TEST_F(ModelCompareMachiningTest, AreaBoxLimitsWhatIsComparedAndReported) {
    Machine(SlotProgram("0.7"));
    ASSERT_EQ(SetDesign(BoxStl("part.stl", {0, 0, -50}, {98.8, 100, 50})), 0);
    const struct {
        qxpos lo, hi;
        long divisions;
        size_t gougeCells, uncutCells;
        long uncutBand;
    } cases[] = {{{0, 0, -50}, {50, 100, 0}, 5, 5, 0, -1}, {{0, 0, -20}, {100, 100, 0}, 2, 4, 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.divisions);
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        guiSetAreaModelComp(1, c.divisions, &c.lo, &c.hi);
        ASSERT_EQ(guiDoModelComp(), 0);
        long gouge = 7, uncut = 7;
        EXPECT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
        EXPECT_EQ(gouge, 1);
        EXPECT_EQ(uncut, c.uncutBand);
        EXPECT_EQ(MessagesOfCode(9070).size(), c.gougeCells);
        EXPECT_EQ(MessagesOfCode(9071).size(), c.uncutCells);
        for (long code : {9070L, 9071L})
            for (const NcMessageNode* m : MessagesOfCode(code))
                for (int k = 0; k < 3; ++k) {
                    const double at = m->msg.position[k];
                    EXPECT_GE(at, (&c.lo.x)[k] - 1e-6) << k;
                    EXPECT_LE(at, (&c.hi.x)[k] + 1e-6) << k;
                }
        CBassModelCompInfo& result = const_cast<CBassModelCompInfo&>(Result());
        result.GetInit();
        double value = 0;
        qxpos a{}, b{};
        // The lowest compared level lies within one Z step of the box.
        const double step = 1e-4;
        while (result.GetNext(value, a, b)) {
            EXPECT_GE(a.z, c.lo.z - step);
            EXPECT_GE(b.z, c.lo.z - step);
        }
    }
}

// What cannot be compared fails with the comparison's message and leaves no result.
TEST_F(ModelCompareMachiningTest, NothingToCompareFailsWithItsMessage) {
    Machine(SlotProgram("0.7"));
    // No design model.
    EXPECT_EQ(guiDoModelComp(), -1);
    EXPECT_EQ(MessagesOfCode(-1404).size(), 1u);
    EXPECT_EQ(Related(-1404), -3115);
    EXPECT_EQ(guiGetResultModelComp(nullptr, nullptr), 0);
    // A target slot without a stock.
    ASSERT_EQ(SetDesign(BoxStl("part.stl", {0, 0, -50}, {98.8, 100, 50})), 0);
    guiSetTargetIDModelComp(3);
    EXPECT_EQ(guiDoModelComp(), -1);
    EXPECT_EQ(MessagesOfCode(-1404).size(), 2u);
    EXPECT_EQ(guiGetResultModelComp(nullptr, nullptr), 0);
    // A stock with no material left.
    guiSetTargetIDModelComp(0);
    slClearBass(GetStockSlot(0)->bass);
    EXPECT_EQ(guiDoModelComp(), -1);
    EXPECT_EQ(MessagesOfCode(-1404).size(), 3u);
    EXPECT_EQ(guiGetResultModelComp(nullptr, nullptr), 0);
    EXPECT_EQ(MessagesOfCode(9066).size(), 0u);
}

// A part placed wholly beside the stock in +X: all the stock is material the part does not have,
// uncut beyond the last band; nothing is gouged.
TEST_F(ModelCompareMachiningTest, PartBesideTheStockLeavesItAllUncut) {
    ASSERT_EQ(SetDesign(BoxStl("far.stl", {300, 0, -50}, {98.8, 100, 50})), 0);
    ASSERT_EQ(guiDoModelComp(), 0);
    long gouge = 7, uncut = 7;
    EXPECT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
    EXPECT_EQ(gouge, -1);
    EXPECT_EQ(uncut, 2);
    EXPECT_DOUBLE_EQ(const_cast<CBassModelCompInfo&>(Result()).GetUncutMax(), 2.0);
    EXPECT_EQ(MessagesOfCode(9070).size(), 0u);
    EXPECT_GT(MessagesOfCode(9071).size(), 0u);
    for (const NcMessageNode* m : MessagesOfCode(9071)) {
        EXPECT_EQ(std::wstring(m->msg.word), L"2.0000 - ");
        EXPECT_LE(m->msg.position[0], 100.0 + 1e-6);
    }
}

// A stock turned a quarter turn about X about its own position (0, 0, -50): the 100 x 60 x 50 box
// now stands over Y-50-0 Z-50-10. The part covers Y-30-0 only; the 20 mm of stock beyond it is
// uncut, beyond the last band, and the comparison box holds the turned stock.
TEST_F(ModelCompareMachiningTest, TurnedStockIsComparedWhereItStands) {
    CoarseWork(0);
    guiBatchSetLoadBoxMaterial(0, 100, 60, 50, 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0});
    SLbass* stock = GetStockSlot(0)->bass;
    ASSERT_EQ(slRotateBass(stock, 1, 0, 0, 90), 0);
    ASSERT_EQ(slSetBassPosture(stock), 0);
    ASSERT_EQ(slSetBassMc(stock), 0);
    ASSERT_EQ(stock->BodyOriginInWorld.z, -50);
    qxpos lo{}, hi{};
    ASSERT_EQ(guiGetModelCompMinMax(&lo, &hi), 0);
    EXPECT_EQ(lo.x, 0);
    EXPECT_EQ(hi.x, 100);
    EXPECT_GE(lo.y, -51);
    EXPECT_LE(lo.y, -50);
    EXPECT_GE(hi.y, 0);
    EXPECT_LE(hi.y, 1);
    EXPECT_GE(lo.z, -51); // the material's box carries the pitch's rounding (a few 1e-5)
    EXPECT_LE(lo.z, -50);
    EXPECT_GE(hi.z, 10);
    EXPECT_LE(hi.z, 11);

    ASSERT_EQ(SetDesign(BoxStl("part.stl", {0, -30, -50}, {100, 30, 60})), 0);
    ASSERT_EQ(guiDoModelComp(), 0);
    long gouge = 7, uncut = 7;
    EXPECT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
    EXPECT_EQ(gouge, -1);
    EXPECT_EQ(uncut, 2);
    const std::vector<const NcMessageNode*> uncuts = MessagesOfCode(9071);
    EXPECT_FALSE(uncuts.empty());
    for (const NcMessageNode* m : uncuts) {
        EXPECT_LE(m->msg.position[1], -30 + 1e-3);
        EXPECT_GE(m->msg.position[1], -50 - 1e-3);
    }
}

} // namespace
