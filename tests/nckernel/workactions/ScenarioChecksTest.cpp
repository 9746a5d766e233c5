// The checks a user proves a program with, each on a whole run of the sample mill into a small box:
// the cut stock against a design model (gouge and uncut), the drilled holes against a drawing, and
// the collisions of a rapid and of the holder with the stock. Every expected value is worked out by
// hand from the program, the model and the rules of the check.
#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/stock/bassext.h"
#include "nckernel/GuiHoles.h"
#include "nckernel/GuiModelCompare.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiWork.h"
#include "nckernel/HoleCompare.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ModelCompare.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/toolstock.h"

#include "nckernel/support/DxfTestText.h"
#include "nckernel/support/QuadStl.h"
#include "../dxf/DxfLayerLoad.h"
#include "MillCaseFixture.h"
#include "WorkTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Named: the test program builds its files together, and their unnamed namespaces meet.
namespace scenariochecks {

// Every case cuts the 60 x 40 x 20 box over X0-60 Y0-40 Z-20-0.
class ScenarioChecksTest : public MillCaseTest {
protected:
    void SetUp() override {
        MillCaseTest::SetUp();
        // The comparison saves the cut stock for restoring into the per-user data folder.
        GetNcKernelSettings().appDataFolder = GetNcKernelSettings().workFolder;
        ResetModelCompSettings();
        dxftext::ClearDxfDisplay();
        PrepareCase(CaseMachine::FanucMill);
    }
    void TearDown() override {
        guiTermModelComp();
        ResetModelCompSettings();
        guiTermHoleReport();
        guiFreeDxfDisplay();
        GetGuiSimSettings().collision = 0;
        MillCaseTest::TearDown();
    }

    // The tools, the box, then the program from the origin.
    void Run(const std::string& tools, const std::string& program) {
        ASSERT_EQ(LoadToolFile(0, WriteFile("checks.tol", tools).c_str(), false), 0);
        guiBatchSetLoadBoxMaterial(0, 60, 40, 20, 1, qxpos{0, 0, -20}, 0, qxpos{0, 0, 0});
        ASSERT_NE(GetStockSlot(0), nullptr);
        LoadText(program);
        ClearMessageList(0);
        ResetKernelHoleList();
        RunLoadedProgramFromOrigin();
    }
};

// The design: the box with two slots 10 wide along X right through it, over Y5-15 and Y25-35, their
// floors at Z-5. Faces are split where the slots meet them so that the mesh is closed.
std::string TwoSlotPartStl() {
    const std::vector<double> xs{0, 60}, ys{0, 5, 15, 25, 35, 40}, zs{-20, -5, 0};
    // The top has no face over the slots, the ends none where the slots open out.
    bool (*const overSlot)(double, double) = [](double, double y) {
        return (y > 5 && y < 15) || (y > 25 && y < 35);
    };
    bool (*const slotEnd)(double, double) = [](double y, double z) {
        return z > -5 && ((y > 5 && y < 15) || (y > 25 && y < 35));
    };
    QuadStl stl;
    stl.Plane(2, -20, xs, ys, {0, 0, -1});
    stl.Plane(2, 0, xs, ys, {0, 0, 1}, overSlot);
    stl.Plane(0, 0, ys, zs, {-1, 0, 0}, slotEnd);
    stl.Plane(0, 60, ys, zs, {1, 0, 0}, slotEnd);
    stl.Plane(1, 0, xs, zs, {0, -1, 0});
    stl.Plane(1, 40, xs, zs, {0, 1, 0});
    // The walls face into their slots; the floors face up.
    const std::vector<double> wall{-5, 0};
    stl.Plane(1, 5, xs, wall, {0, 1, 0});
    stl.Plane(1, 15, xs, wall, {0, -1, 0});
    stl.Plane(1, 25, xs, wall, {0, 1, 0});
    stl.Plane(1, 35, xs, wall, {0, -1, 0});
    stl.Plane(2, -5, xs, {5, 15}, {0, 0, 1});
    stl.Plane(2, -5, xs, {25, 35}, {0, 0, 1});
    return stl.Text();
}

// The D10 end mill runs along both slots of the design from outside the box to beyond it: the first,
// along Y10, d below the design's floor (Z-5 - d), the second, along Y30, d above it (Z-5 + d). Its
// sides keep to the design's walls (Y10 +- 5, Y30 +- 5).
//
// Bands 0.2, 0.4 and 1.0 both ways. A point of the first slot's floor, (x, y, -5 - d), lies inside
// the design; the nearest design surface is the design's floor d above it (the walls end at Z-5,
// their lower edges lie at least d away). With d = 0.5 the smallest sphere that meets the design is
// that of 1.0 and the gouge is the nearest distance, 0.5; with d = 1.5 no sphere meets it and the
// gouge counts at the largest band, 1.0. The second slot's floor lies outside, d over the design's
// floor: an uncut of 0.5, or 1.0 for d = 1.5. The walls of the first slot below Z-5 lie less deep
// inside, as do the ends of the layer the second slot leaves, at X0 and X60 from Z-5 to Z-5 + d,
// outside; everything else lies on the design's surface, nearer than the smallest band less the
// stock's surface tolerance, and counts for nothing.
//
// The area grid of two divisions over the box has cells of 30 x 20 x 10: the gouge lies in the two
// cells X0-30 and X30-60 of Y0-20, Z-10-0; the uncut in the two of Y20-40. Each cell's maximum lies
// in the band of 0.4 for 0.5 (0.4 < 0.5 < 1.0), "0.4000 - 1.0000", and in the open band of 1.0 for
// 1.0, "1.0000 - "; the run's bands are 1, or 2, both ways.
TEST_F(ScenarioChecksTest, SlotsCutBelowAndAboveTheDesignAreReportedAsGougeAndUncut) {
    static const mlxConstLanguageTag kTexts[] = {{9066, L"gouge areas %ld"}, {9067, L"uncut areas %ld"}};
    SetMessLanguageTable(kTexts, 2);
    const struct {
        double d;         // below and above the design's floor
        double deviation; // the largest gouge and uncut
        long band;
        const wchar_t* bandText;
    } cases[] = {{0.5, 0.5, 1, L"0.4000 - 1.0000"}, {1.5, 1.0, 2, L"1.0000 - "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        // A new stock under a comparison left from the last case would be replaced by its saved stock.
        guiTermModelComp();
        ResetModelCompSettings();
        char floors[128];
        std::snprintf(floors, sizeof floors,
                      "G00 X-10. Y10. Z5.\nG01 Z%.1f F500\nX70.\nG00 Z5.\nY30.\nG01 Z%.1f\nX-10.\n", -5 - c.d,
                      -5 + c.d);
        Run("T1 FLAT 10 50 20\r\n",
            std::string("O0001\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03\n") + floors + "G00 Z50.\nM30\n");
        auto pack = std::make_unique<tagGUIPackParams>();
        guiGetModelComp(pack.get());
        const double bands[3] = {0.2, 0.4, 1.0};
        for (int i = 0; i < 3; ++i)
            pack->dValue[i] = pack->dValue[3 + i] = bands[i];
        guiSetTolModelComp(pack.get());
        const qxpos lo{0, 0, -20}, hi{60, 40, 0};
        guiSetAreaModelComp(1, 2, &lo, &hi);

        const std::wstring path = WriteFile("part.stl", TwoSlotPartStl());
        auto design = std::make_unique<tagGUIPackParams>();
        for (size_t i = 0; i < path.size() && i < 259; ++i)
            design->szPath[0][i] = static_cast<char16_t>(path[i]);
        design->lValue[4] = 1;
        ASSERT_EQ(guiSetDesignModelComp(design.get()), 0);

        struct Region {
            int32_t code;
            double y0, y1;
            double floor;     // of the slot, where the largest deviation lies
            double low, high; // the heights of all deviations
            int32_t total;
            const wchar_t* text;
        } regions[] = {{9070, 5, 15, -5 - c.d, -5 - c.d, -5, 9066, L"gouge areas 2"},
                       {9071, 25, 35, -5 + c.d, -5, -5 + c.d, 9067, L"uncut areas 2"}};
        // The comparison marks the stock's faces and puts vertices on its walls, but leaves its
        // shape: a second run, on the stock the first restores, finds the same.
        const double volume = slVolumeBass(GetStockSlot(0)->bass);
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            FreeMessageList();
            ASSERT_EQ(InitMessageList(), 0);
            ASSERT_EQ(guiDoModelComp(), 0);
            // The floors lie on the stock's Z levels and the distances are measured within its
            // surface tolerance.
            const SLbass* stock = GetStockSlot(0)->bass;
            const double w = std::max(stock->dSubSize, stock->pExt->dZStep);
            CBassModelCompInfo& result = *GetModelCompSettings().run->result;
            EXPECT_NEAR(result.GetGougeMax(), c.deviation, w);
            EXPECT_NEAR(result.GetUncutMax(), c.deviation, w);
            long gouge = 7, uncut = 7;
            EXPECT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
            EXPECT_EQ(gouge, c.band);
            EXPECT_EQ(uncut, c.band);

            // Every element of the result lies in its slot and none exceeds the largest deviation.
            int counted[2] = {0, 0};
            result.GetInit();
            double value = 0;
            qxpos a{}, b{};
            while (result.GetNext(value, a, b)) {
                const Region& r = regions[value > 0 ? 0 : 1];
                ++counted[value > 0 ? 0 : 1];
                EXPECT_LE(std::fabs(value), c.deviation + w);
                for (const qxpos& p : {a, b}) {
                    EXPECT_GE(p.x, -1e-6);
                    EXPECT_LE(p.x, 60 + 1e-6);
                    EXPECT_GE(p.y, r.y0 - 1e-6) << value;
                    EXPECT_LE(p.y, r.y1 + 1e-6) << value;
                    EXPECT_GE(p.z, r.low - w) << value;
                    EXPECT_LE(p.z, r.high + w) << value;
                }
            }
            EXPECT_GT(counted[0], 0);
            EXPECT_GT(counted[1], 0);
            for (const Region& r : regions) {
                SCOPED_TRACE(r.code);
                const std::vector<const NcMessageNode*> cells = MessagesOfCode(r.code);
                ASSERT_EQ(cells.size(), 2u);
                std::vector<double> xs;
                for (const NcMessageNode* m : cells) {
                    EXPECT_EQ(std::wstring(m->msg.word), c.bandText);
                    EXPECT_EQ(m->msg.hasPosition, 1);
                    const double* at = m->msg.position;
                    EXPECT_GE(at[1], r.y0 - 1e-6);
                    EXPECT_LE(at[1], r.y1 + 1e-6);
                    // Below the largest band only the floor reaches the maximum; at the largest band
                    // the walls and ends that lie beyond it count at that band too.
                    if (c.deviation < 1.0) EXPECT_NEAR(at[2], r.floor, w);
                    EXPECT_GE(at[2], r.low - w);
                    EXPECT_LE(at[2], r.high + w);
                    xs.push_back(at[0]);
                }
                // One in each cell along X (a maximum on the cells' border counts for either).
                std::sort(xs.begin(), xs.end());
                EXPECT_LE(xs[0], 30 + 1e-6);
                EXPECT_GE(xs[1], 30 - 1e-6);
                const std::vector<const NcMessageNode*> total = MessagesOfCode(r.total);
                ASSERT_EQ(total.size(), 1u);
                EXPECT_EQ(std::wstring(total[0]->msg.text), r.text);
            }
            // Within a width step over the box's faces and the slots' walls and floors.
            const double surface = 2 * (60 * 40 + 60 * 20 + 40 * 20) + 2 * 60 * 10 + 4 * 60 * (5 + c.d);
            EXPECT_NEAR(slVolumeBass(GetStockSlot(0)->bass), volume, surface * w);
        }
    }
    SetMessLanguageTable(nullptr, 0);
}

// The drawing has four holes of diameter 8 on its layer HOLES: (10, 10), (30, 10), (50, 10) and
// (30, 30), the third drawn in a plane 3 below the others, and a frame on a layer not compared.
// The program drills (10, 10), (30.2, 10), 0.2 off its circle in X, (50, 10) and (50, 30), which
// the drawing does not have; (30, 30) it forgets.
//
// All four holes run along +Z, one hole direction. A hole matches the first circle whose centre
// lies nearer its axis than the tolerance: the axis of (30.2, 10) passes 0.2 from (30, 10) and at
// least 19.8 from the others, that of (50, 30) at least 20 from every centre; the distance is
// taken across the axis, so the circle in its lower plane matches the hole (50, 10). With the fresh
// comparison's 0.01 (a tolerance of 0 is refused) and with 0.1 the moved hole and the extra one are
// errors, and the circles (30, 10) and (30, 30), second and fourth in the drawing, are errors as
// circles without a hole: four errors. With 0.3 the moved hole takes (30, 10): the extra hole and
// the forgotten circle are left, two errors.
//
// The holes are numbered 1 to 4 in the hole list's walk order; the circles left over follow the
// largest of them in their order in the drawing, 5 and then 6; the rows come sorted by number.
TEST_F(ScenarioChecksTest, HolesAgainstTheDrawingFindTheMovedTheExtraAndTheForgottenHole) {
    const std::string drawing =
        dxftext::Dxf({"HOLES", "FRAME"},
                     dxftext::Circle("HOLES", 10, 10, 4) + dxftext::Circle("HOLES", 30, 10, 4) +
                         dxftext::Circle("HOLES", 50, 10, 4, -3) + dxftext::Circle("HOLES", 30, 30, 4) +
                         dxftext::Line("FRAME", 0, 0, 60, 0) + dxftext::Circle("FRAME", 50, 30, 4));
    const std::vector<long> layers = dxfholes::LoadLayers(WriteFile("plate.dxf", drawing), {L"HOLES"});
    ASSERT_EQ(layers.size(), 1u);
    ASSERT_GE(layers[0], 0);
    Run("T10 DRILL 8 60 2.403701\r\n", "O0001\nG90 G54 G17 G40 G80\nT10 M06\nS1500 M03\nG00 X0 Y0 Z20.\n"
                                       "G99 G81 X10. Y10. Z-5. R2. F100\nX30.2\nX50.\nY30.\nG80\nM30\n");
    guiInitHoleReport();

    CQxHoleCompare compare;
    compare.Init(1);
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    ASSERT_EQ(compare.GetHoleDirParam(*pack), 1);
    EXPECT_NEAR(pack->dValueEx[2], 1, 1e-9) << "the holes run along +Z";
    ASSERT_EQ(compare.SetCurrentHoleDir(0, -1), 0);

    struct Row {
        double x, y;
        bool match;
    };
    const std::vector<Row> holesAt01 = {{10, 10, true}, {30.2, 10, false}, {50, 10, true}, {50, 30, false}};
    const std::vector<Row> lonesAt01 = {{30, 10, false}, {30, 30, false}};
    const struct {
        double given, tolerance;
        long errors;
        std::vector<Row> holes;   // by position
        std::vector<Row> circles; // the circles without a hole, in their order
    } cases[] = {
        {0, 0.01, 4, holesAt01, lonesAt01},
        {0.1, 0.1, 4, holesAt01, lonesAt01},
        {0.3, 0.3, 2, {{10, 10, true}, {30, 10, true}, {50, 10, true}, {50, 30, false}}, {{30, 30, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_DOUBLE_EQ(compare.SetTolerance(c.given), c.tolerance);
        ASSERT_EQ(compare.Exec(layers), 0);
        EXPECT_EQ(compare.GetErrorCount(), c.errors);
        std::vector<qxHoleCompResult> rows;
        ASSERT_TRUE(compare.GetResult(rows));
        ASSERT_EQ(rows.size(), 4 + c.circles.size());
        // A matched hole stands at its circle's centre, an unmatched one where it was drilled.
        std::vector<Row> holes;
        std::vector<long> numbers;
        for (size_t i = 0; i < 4; ++i) {
            const qxHoleCompResult& r = rows[i];
            EXPECT_GE(r.hole, 0);
            EXPECT_EQ(r.dxf >= 0, r.match);
            holes.push_back({r.position.x, r.position.y, r.match});
            numbers.push_back(r.number);
        }
        std::sort(holes.begin(), holes.end(),
                  [](const Row& a, const Row& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        for (size_t i = 0; i < holes.size(); ++i) {
            EXPECT_NEAR(holes[i].x, c.holes[i].x, 1e-9) << i;
            EXPECT_NEAR(holes[i].y, c.holes[i].y, 1e-9) << i;
            EXPECT_EQ(holes[i].match, c.holes[i].match) << i;
        }
        EXPECT_EQ(numbers, (std::vector<long>{1, 2, 3, 4}));
        for (size_t k = 0; k < c.circles.size(); ++k) {
            const qxHoleCompResult& r = rows[4 + k];
            EXPECT_EQ(r.hole, -1);
            EXPECT_FALSE(r.match);
            EXPECT_EQ(r.number, static_cast<long>(5 + k));
            EXPECT_NEAR(r.position.x, c.circles[k].x, 1e-9) << k;
            EXPECT_NEAR(r.position.y, c.circles[k].y, 1e-9) << k;
        }
        // Chosen in the list, an error row of a hole names the tool that drilled it; a circle
        // without a hole has no machining to show.
        for (size_t i = 0; i < rows.size(); ++i) {
            compare.SetCurrentResult(static_cast<long>(i));
            std::vector<long> tools;
            EXPECT_EQ(compare.GetCurrentProcessParam(tools), rows[i].hole >= 0) << i;
            EXPECT_EQ(tools, rows[i].hole >= 0 ? std::vector<long>{10} : std::vector<long>{}) << i;
        }
    }
}

// Collisions with the stock, with the collision check on. The end mill T2 (diameter 10) stands 15
// out of a holder of diameter 40, its edge the whole 15; its shank is the ring at the top of the
// edge, where the holder starts.
//
// T3 (diameter 12, edge 20) first clears the slot Y14-26 down to Z-16 and meets nothing but the
// material its edge cuts. Then two rapids of T2 at Z-2 run through fresh material, along Y5 (the
// tool takes Y0-10) and back along Y35 (Y30-40): each block is one rapid collision, two -5001 in
// all, however far each runs in the material. The moves down and across outside the box meet
// nothing. Last T2 runs along the slot with its tip at Z-16: its edge and its shank (at Z-1, 5 from
// the axis) stay inside the cleared slot, while its holder, from Z-1 up and 20 from the axis, drags
// over the box's top beside the slot along the whole move: one -5002 for that block, no -5000.
TEST_F(ScenarioChecksTest, RapidIntoTheStockAndATouchingHolderAreCountedOncePerBlock) {
    GetGuiSimSettings().collision = 1;
    Run("T2 FLAT 10 15 15 0 /3\r\n/3 STD_HOLDER 40 50\r\nT3 FLAT 12 50 20\r\n",
        "O0001\nG90 G54 G17 G40 G80\nT3 M06\nS3000 M03\nG00 X-30. Y20. Z5.\nG01 Z-16. F500\nX90.\n"
        "G00 Z5.\nT2 M06\nS3000 M03\n"
        "G00 X-10. Y5. Z5.\nZ-2.\nX70.\nZ5.\nY35.\nZ-2.\nX-10.\nZ5.\n"
        "X-30. Y20.\nG01 Z-16. F500\nX90.\nG00 Z50.\nM30\n");
    EXPECT_EQ(CountMessages(-5001), 2);
    EXPECT_EQ(CountMessages(-5002), 1);
    EXPECT_EQ(CountMessages(-5000), 0);
    // Each names the work it met.
    const std::wstring work = FindWorkJigItem(kKindWork, 0)->name;
    for (int32_t code : {-5001, -5002})
        for (const NcMessageNode* m : MessagesOfCode(code))
            EXPECT_NE(std::wstring(m->msg.word).find(L" / " + work), std::wstring::npos) << code;
}

} // namespace scenariochecks
