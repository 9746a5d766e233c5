// The hole check as a machinist proves a program against its drawing: drilling programs run on the
// drilling mill record their holes, a DXF drawing gives the circle centres, and the comparison pairs
// them; the positions are worked out by hand from the program and the drawing's geometry.

#include "../cycles/DrillTestKernel.h"

#include "nckernel/GuiHoles.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/HoleCompare.h"
#include "nckernel/dxf/DxfDisplay.h"
#include "nckernel/views/HoleReport.h"
#include "toolform/qxlholelist.h"

#include "nckernel/support/DxfTestText.h"
#include "DxfLayerLoad.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Centre {
    double x, y;
};

// A block of the drawing: its name, base point and the circles it holds (centre, radius 2).
struct HoleBlock {
    const char* name;
    double baseX, baseY;
    std::vector<Centre> circles;
    std::string more = {}; // further entities, as group-code text
};

std::string BlockCircle(double x, double y) {
    std::ostringstream s;
    s.precision(17);
    s << "  0\nCIRCLE\n  8\n0\n 10\n" << x << "\n 20\n" << y << "\n 30\n0\n 40\n2\n";
    return s.str();
}

// The LAYER table, a BLOCKS section of the blocks given and the entities.
std::string DrawingWithBlocks(const std::vector<std::string>& layers, const std::vector<HoleBlock>& blocks,
                              const std::string& entities) {
    std::string text = dxftext::Dxf(layers, entities);
    std::ostringstream b;
    b.precision(17);
    b << "  0\nSECTION\n  2\nBLOCKS\n";
    for (const HoleBlock& block : blocks) {
        b << "  0\nBLOCK\n  8\n0\n  2\n" << block.name << "\n 70\n0\n 10\n" << block.baseX << "\n 20\n"
          << block.baseY << "\n 30\n0\n";
        for (const Centre& c : block.circles)
            b << BlockCircle(c.x, c.y);
        b << block.more;
        b << "  0\nENDBLK\n  8\n0\n";
    }
    b << "  0\nENDSEC\n";
    const size_t entitiesAt = text.find("  0\nSECTION\n  2\nENTITIES\n");
    text.insert(entitiesAt, b.str());
    return text;
}

// An INSERT with its scale, rotation and extrusion normal.
std::string Insert(const char* layer, const char* block, double x, double y, double sx = 1, double sy = 1,
                   double rotation = 0, double nz = 1) {
    std::ostringstream s;
    s.precision(17);
    s << "  0\nINSERT\n  8\n" << layer << "\n  2\n" << block << "\n 10\n" << x << "\n 20\n" << y << "\n 30\n0\n 41\n"
      << sx << "\n 42\n" << sy << "\n 43\n1\n 50\n" << rotation << "\n210\n0\n220\n0\n230\n" << nz << "\n";
    return s.str();
}

class HoleCheckProgramTest : public DrillKernelTest {
protected:
    void SetUp() override {
        DrillKernelTest::SetUp();
        dxftext::ClearDxfDisplay();
    }
    void TearDown() override {
        guiTermHoleReport();
        FreeKernelHoleList();
        guiFreeDxfDisplay();
        DrillKernelTest::TearDown();
    }

    // Runs the program with a D6 drill as T1 and a D8 as T2 from an empty hole list, then numbers
    // the holes as the hole report does.
    void RunHoles(const std::string& program) {
        DrillKernelTest::RunHoles(program);
        guiInitHoleReport();
    }

    // Loads the drawing; the layer numbers of the names given, each of which has a layer.
    std::vector<long> Load(const std::string& dxf, std::initializer_list<const wchar_t*> names) {
        std::vector<long> numbers = dxfholes::LoadLayers(WriteFile("holes.dxf", dxf), names);
        for (long found : numbers)
            EXPECT_GE(found, 0);
        return numbers;
    }

    // The circle centres of the layers, as the comparison collects them.
    static std::vector<qxpos> Centres(const std::vector<long>& layers) {
        std::vector<qxpos> all;
        for (long layer : layers) {
            std::vector<qxpos> some;
            GetDxfCircleCenters(static_cast<int>(layer), some);
            all.insert(all.end(), some.begin(), some.end());
        }
        return all;
    }

    // The index of the hole direction along (x, y, z), or -1.
    static long DirectionAlong(CQxHoleCompare& compare, double x, double y, double z) {
        auto pack = std::make_unique<tagGUIPackParams>();
        std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
        const long n = compare.GetHoleDirParam(*pack);
        for (long i = 0; i < n && i < pack->lValue[6]; ++i) {
            const double* v = &pack->dValueEx[3 * i];
            if (std::fabs(v[0] - x) < 1e-6 && std::fabs(v[1] - y) < 1e-6 && std::fabs(v[2] - z) < 1e-6) return i;
        }
        return -1;
    }

    // Compares the +Z holes with the layers; the rows.
    std::vector<qxHoleCompResult> Check(CQxHoleCompare& compare, const std::vector<long>& layers) {
        compare.Init(1);
        const long dir = DirectionAlong(compare, 0, 0, 1);
        EXPECT_GE(dir, 0) << "no hole along +Z";
        EXPECT_EQ(compare.SetCurrentHoleDir(dir, -1), 0);
        EXPECT_EQ(compare.Exec(layers), 0);
        std::vector<qxHoleCompResult> rows;
        compare.GetResult(rows);
        return rows;
    }
};

// Sorted (x, y) of the points, rounded to 1e-6, for order-free comparison.
std::vector<std::pair<double, double>> Plan(const std::vector<qxpos>& points) {
    std::vector<std::pair<double, double>> out;
    for (const qxpos& p : points)
        out.emplace_back(std::round(p.x * 1e6) / 1e6, std::round(p.y * 1e6) / 1e6);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::pair<double, double>> Plan(const std::vector<Centre>& points) {
    std::vector<qxpos> q;
    for (const Centre& c : points)
        q.push_back({c.x, c.y, 0});
    return Plan(q);
}

std::vector<qxpos> HolePositions() {
    std::vector<qxpos> out;
    ForEachHole(GetKernelHoleList(), [&](tagHole* h) { out.push_back(h->first); });
    return out;
}

} // namespace

// Circles placed through blocks: the block's own base point is the point that lands on the
// insertion point, scale and rotation act about it, and an extrusion of (0, 0, -1) mirrors in X.
TEST_F(HoleCheckProgramTest, BlockCirclesLandWhereTheDrawingShowsThem) {
    const std::vector<HoleBlock> blocks = {
        {"ATORIGIN", 0, 0, {{5, 0}}},
        {"BASED", 10, 10, {{15, 10}, {10, 13}}},
        // BASED placed inside a block of its own base point: each base lands on its insertion point.
        {"NESTED", 1, 1, {}, Insert("0", "BASED", 1, 1)},
    };
    const std::string entities = Insert("HOLES", "ATORIGIN", 50, 20, 2, 2, 90) + // (5,0)*2 turned 90: (0,10)
                                 Insert("HOLES", "BASED", 100, 0) +              // (5,0) and (0,3) from the base
                                 Insert("HOLES", "BASED", 200, 0, 2, 1, 0) +     // x doubled about the base
                                 Insert("HOLES", "BASED", 300, 0, 1, 1, 180) +   // turned half about the base
                                 Insert("HOLES", "BASED", -400, 0, 1, 1, 0, -1) + // mirrored: x negated
                                 Insert("HOLES", "NESTED", 500, 0) +
                                 dxftext::Circle("HOLES", 7, 8, 3);
    const std::vector<long> layers = Load(DrawingWithBlocks({"HOLES"}, blocks, entities), {L"HOLES"});
    EXPECT_EQ(Plan(Centres(layers)), Plan(std::vector<Centre>{{50, 30},
                                                             {105, 0},
                                                             {100, 3},
                                                             {210, 0},
                                                             {200, 3},
                                                             {295, 0},
                                                             {300, -3},
                                                             {395, 0},
                                                             {400, 3},
                                                             {505, 0},
                                                             {500, 3},
                                                             {7, 8}}));
}

// A program that drills every circle of a plate, each hole once, passes with no error; the same
// plate drilled with a hole forgotten, one moved and one extra gives exactly those errors.
TEST_F(HoleCheckProgramTest, APlateDrilledAsDrawnPassesAndItsFaultsAreFound) {
    const std::string drawing =
        dxftext::Dxf({"HOLES", "TEXT"}, dxftext::Circle("HOLES", 10, 10, 3) + dxftext::Circle("HOLES", 30, 10, 3) +
                                            dxftext::Circle("HOLES", 50, 10, 3) + dxftext::Circle("HOLES", 10, 40, 3) +
                                            dxftext::Arc("HOLES", 80, 80, 5, 0, 90) +
                                            dxftext::Circle("TEXT", 0, 0, 50));
    const std::vector<long> layers = Load(drawing, {L"HOLES"});
    ASSERT_EQ(Centres(layers).size(), 4u) << "the arc is no hole";

    RunHoles("G90 G00 X0 Y0 Z50.\n"
             "T1 M06\n"
             "G99 G81 X10. Y10. Z-5. R2. F100\n"
             "G91 X20. K2\n" // 30,10 and 50,10
             "G90 G83 X10. Y40. Z-9. Q3.\n" // pecked
             "G80\n"
             "T2 M06\n"
             "G99 G82 X10. Y10. Z-8. R2. P100 F80\n" // the first hole again, a second process
             "G80\n"
             "M30\n");
    ASSERT_EQ(Plan(HolePositions()), Plan(std::vector<Centre>{{10, 10}, {30, 10}, {50, 10}, {10, 40}}));
    CQxHoleCompare compare;
    std::vector<qxHoleCompResult> rows = Check(compare, layers);
    EXPECT_EQ(compare.GetErrorCount(), 0);
    ASSERT_EQ(rows.size(), 4u);
    for (const qxHoleCompResult& r : rows)
        EXPECT_TRUE(r.match) << r.position.x << " " << r.position.y;
    // The hole drilled twice is one row whose processes name both tools in order.
    const auto twice = std::find_if(rows.begin(), rows.end(), [](const qxHoleCompResult& r) {
        return std::fabs(r.position.x - 10) < 1e-9 && std::fabs(r.position.y - 10) < 1e-9;
    });
    ASSERT_NE(twice, rows.end());
    compare.SetCurrentResult(static_cast<long>(twice - rows.begin()));
    std::vector<long> tools;
    ASSERT_TRUE(compare.GetCurrentProcessParam(tools));
    EXPECT_EQ(tools, (std::vector<long>{1, 2}));

    RunHoles("G90 G00 X0 Y0 Z50.\n"
             "T1 M06\n"
             "G99 G81 X10. Y10. Z-5. R2. F100\n"
             "X30.02\n" // 0.02 off its circle
             "X50.\n"
             "X80. Y80.\n" // the arc's centre: no hole drawn there
             "G80\n"
             "M30\n"); // 10,40 forgotten
    rows = Check(compare, layers);
    EXPECT_EQ(compare.GetErrorCount(), 4);
    std::vector<qxpos> unmatchedHoles, loneCentres;
    for (const qxHoleCompResult& r : rows) {
        if (!r.match && r.hole >= 0) unmatchedHoles.push_back(r.position);
        if (r.hole < 0) loneCentres.push_back(r.position);
    }
    EXPECT_EQ(Plan(unmatchedHoles), Plan(std::vector<Centre>{{30.02, 10}, {80, 80}}));
    EXPECT_EQ(Plan(loneCentres), Plan(std::vector<Centre>{{30, 10}, {10, 40}}));
    // Row numbers are distinct and ascending: holes first by their numbers, then the lone centres.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1].number, rows[i].number);
}
