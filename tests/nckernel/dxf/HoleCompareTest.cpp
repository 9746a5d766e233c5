// The hole check against a DXF drawing: the pairing of one direction's holes with the circle centres
// of chosen layers, the rows with their numbers and states, the tolerance, the marks the selection
// leaves in the hole list and in a view, and the kernel's one instance with its exports.
#include "nckernel/GuiDxfDisplay.h"
#include "nckernel/GuiHoles.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/HoleCompare.h"
#include "nckernel/dxf/DxfDisplay.h"
#include "nckernel/dxf/HoleDirectionWalk.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/ViewDraw.h"
#include "toolform/qxlholelist.h"
#include "toolform/toolform.h"

#include "cutsolid/slview.h"

#include "nckernel/support/DxfTestText.h"
#include "DxfLayerLoad.h"
#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/OffscreenKernelView.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using dxftext::Circle;
using dxftext::Dxf;
using dxftext::Line;

// Holes recorded into a kernel hole list of one cell per group, so that the walk order is the chain
// order: the newest hole first.
class HoleCompareTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        dxftext::ClearDxfDisplay();
        FreeKernelHoleList();
        tagHoleList* list = qxlCreateHoleList(1);
        ASSERT_NE(list, nullptr);
        qxlBuildHoleList(list, {-500, -500, -500}, {500, 500, 500});
        GetHoleReportState().list = list;
        m_drill.number = 1, m_drill.type = kToolDrill, m_drill.diameter = 5;
        m_tap.number = 2, m_tap.type = kToolTap, m_tap.diameter = 6;
    }
    void TearDown() override {
        FreeKernelHoleList();
        guiFreeDxfDisplay();
        NcKernelTest::TearDown();
    }

    // One step along -Z at (x, y) from z 5 to -10: a hole of direction +Z with its position at z 5.
    tagHole* Drill(double x, double y, tagToolList& tool, int64_t textPosition = 0, long kind = 0) {
        return Move({x, y, 5}, {x, y, -10}, tool, textPosition, kind);
    }
    tagHole* Move(qxpos from, qxpos to, tagToolList& tool, int64_t textPosition = 0, long kind = 0) {
        tagSLm4x4s I{};
        for (int i = 0; i < 4; ++i)
            I.m[i][i] = 1;
        tagHole* hole = nullptr;
        qxlAddHoleList(GetKernelHoleList(), from, to, &tool, I, -1, 3000, 250, L"G81", 5, -10, textPosition, kind,
                       &hole, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_NE(hole, nullptr);
        return hole;
    }

    // Loads the drawing and gives the layer numbers of the names, -1 for a name without a layer.
    std::vector<long> Load(const std::string& dxf, std::initializer_list<const wchar_t*> names) {
        return dxfholes::LoadLayers(WriteFile("holes.dxf", dxf), names);
    }

    static std::vector<qxHoleCompResult> Rows(const CQxHoleCompare& c) {
        std::vector<qxHoleCompResult> rows;
        EXPECT_TRUE(c.GetResult(rows));
        return rows;
    }
    static std::vector<long> States(std::initializer_list<const tagHole*> holes) {
        std::vector<long> states;
        for (const tagHole* h : holes)
            states.push_back(h->state);
        return states;
    }

    tagToolList m_drill, m_tap;
};

struct ExpectedRow {
    long hole;
    long dxf;
    bool match;
    qxpos position;
    long number;
};

void ExpectRows(const std::vector<qxHoleCompResult>& rows, const std::vector<ExpectedRow>& expected,
                long direction) {
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].direction, direction);
        EXPECT_EQ(rows[i].hole, expected[i].hole);
        EXPECT_EQ(rows[i].dxf, expected[i].dxf);
        EXPECT_EQ(rows[i].match, expected[i].match);
        EXPECT_NEAR(rows[i].position.x, expected[i].position.x, 1e-9);
        EXPECT_NEAR(rows[i].position.y, expected[i].position.y, 1e-9);
        EXPECT_NEAR(rows[i].position.z, expected[i].position.z, 1e-9);
        EXPECT_EQ(rows[i].number, expected[i].number);
    }
}

// Four holes along Z and one along X against circles on two chosen layers and one layer left out:
// a centre within the tolerance matches, a centre 0.02 off does not, a hole without a centre and
// centres without a hole are errors; the rows come sorted by running number, the lone centres
// numbered after the largest number of the compared holes.
TEST_F(HoleCompareTest, HolesOfOneDirectionPairWithCentresOfTheChosenLayers) {
    tagHole* d = Drill(20, 50, m_drill);
    tagHole* c = Drill(70, 30, m_drill);
    tagHole* b = Drill(40, 10, m_drill);
    tagHole* a = Drill(10, 10, m_drill);
    tagHole* x = Move({100, 20, -5}, {90, 20, -5}, m_drill); // along X, not compared
    // Walk order a, b, c, d; running numbers out of that order.
    a->index = 3, b->index = 7, c->index = 5, d->index = 9, x->index = 20;
    const std::vector<long> layers =
        Load(Dxf({"HOLES", "DRILL2", "NOTES"},
                 Circle("HOLES", 10, 10, 3) + Circle("HOLES", 70, 30.02, 3) + Circle("HOLES", 90, 90, 3) +
                     Circle("DRILL2", 40.005, 10, 2) + Circle("NOTES", 20, 50, 3) + Line("NOTES", 0, 0, 5, 5)),
             {L"HOLES", L"DRILL2", L"NOTES"});
    ASSERT_GE(layers[2], 0);

    CQxHoleCompare compare;
    compare.Init(1);
    ASSERT_EQ(compare.SetCurrentHoleDir(0, -1), 0);
    ASSERT_EQ(compare.Exec({layers[0], layers[1]}), 0);
    EXPECT_EQ(compare.GetErrorCount(), 4);
    ExpectRows(Rows(compare),
               {{0, 0, true, {10, 10, 0}, 3},
                {2, -1, false, {70, 30, 5}, 5},
                {1, 3, true, {40.005, 10, 0}, 7},
                {3, -1, false, {20, 50, 5}, 9},
                {-1, 1, false, {70, 30.02, 0}, 10},
                {-1, 2, false, {90, 90, 0}, 11}},
               0);

    // The direction along X: its one hole has no centre on its axis (y 20, z -5).
    ASSERT_EQ(compare.SetCurrentHoleDir(1, -1), 0);
    ASSERT_EQ(compare.Exec({layers[0]}), 0);
    EXPECT_EQ(compare.GetErrorCount(), 4);
    ExpectRows(Rows(compare),
               {{0, -1, false, {100, 20, -5}, 20},
                {-1, 0, false, {10, 10, 0}, 21},
                {-1, 1, false, {70, 30.02, 0}, 22},
                {-1, 2, false, {90, 90, 0}, 23}},
               1);
}

// Two holes within the tolerance of one centre both take it, and it is not reported as lone; a
// centre on a drawing plane far below the holes still lies on their axes.
TEST_F(HoleCompareTest, OneCentreServesEveryHoleOnItsAxis) {
    // Holes closer than 0.05 are one hole of the list; these two are 0.1 apart.
    tagHole* far = Drill(10.1, 10, m_drill);
    tagHole* near = Drill(10, 10, m_drill);
    near->index = 1, far->index = 2;
    const std::vector<long> layers = Load(Dxf({"HOLES"}, Circle("HOLES", 10.05, 10, 3, -40)), {L"HOLES"});
    CQxHoleCompare compare;
    compare.SetTolerance(0.2);
    compare.Init(1);
    compare.SetCurrentHoleDir(0, -1);
    ASSERT_EQ(compare.Exec(layers), 0);
    EXPECT_EQ(compare.GetErrorCount(), 0);
    ExpectRows(Rows(compare), {{0, 0, true, {10.05, 10, -40}, 1}, {1, 0, true, {10.05, 10, -40}, 2}}, 0);
}

// A centre matches while its distance from the hole's axis is below the tolerance: 1e-6 inside
// matches, 1e-6 outside and exactly at the tolerance do not.
TEST_F(HoleCompareTest, TheToleranceIsAStrictBound) {
    tagHole* h = Drill(10, 10, m_drill);
    h->index = 1;
    const struct {
        const char* layer;
        double x, y;
        double tolerance;
        bool match;
    } cases[] = {
        {"IN", 10.009999, 10, 0.01, true},   {"OUT", 10.010001, 10, 0.01, false},
        {"INY", 10, 9.500001, 0.5, true},    {"AT", 10.5, 10, 0.5, false},
        {"OUTY", 10, 9.499999, 0.5, false},  {"WIDE", 12.9, 10, 3, true},
    };
    std::string entities;
    std::vector<std::string> names;
    for (const auto& c : cases) {
        entities += Circle(c.layer, c.x, c.y, 1);
        names.push_back(c.layer);
    }
    EXPECT_EQ(guiLoadDxfDisplay(WriteFile("edges.dxf", Dxf(names, entities)).c_str(), 0), 0);
    CQxHoleCompare compare;
    compare.Init(1);
    compare.SetCurrentHoleDir(0, -1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        long layer = -1;
        for (size_t i = 0; i < GetDxfDisplay().layers.size(); ++i)
            if (GetDxfDisplay().layers[i].name == std::wstring(c.layer, c.layer + std::strlen(c.layer)))
                layer = static_cast<long>(i);
        ASSERT_GE(layer, 0);
        ASSERT_EQ(compare.SetTolerance(c.tolerance), c.tolerance);
        ASSERT_EQ(compare.Exec({layer}), 0);
        const std::vector<qxHoleCompResult> rows = Rows(compare);
        ASSERT_EQ(rows.size(), c.match ? 1u : 2u);
        EXPECT_EQ(rows[0].match, c.match);
        EXPECT_EQ(compare.GetErrorCount(), c.match ? 0 : 2);
    }
}

// Without circle centres (no layer, a layer of lines only, layers that do not exist) every hole is
// an error row at its own position.
TEST_F(HoleCompareTest, WithoutCentresEveryHoleIsAnError) {
    tagHole* b = Drill(40, 10, m_drill);
    tagHole* a = Drill(10, 10, m_drill);
    a->index = 1, b->index = 2;
    const std::vector<long> layers = Load(Dxf({"EDGE"}, Line("EDGE", 0, 0, 100, 0)), {L"EDGE"});
    CQxHoleCompare compare;
    compare.Init(1);
    compare.SetCurrentHoleDir(0, -1);
    const std::vector<std::vector<long>> choices = {{}, layers, {-3, 57, 0x7FFFFFFFFFL}};
    for (const std::vector<long>& choice : choices) {
        ASSERT_EQ(compare.Exec(choice), 0);
        EXPECT_EQ(compare.GetErrorCount(), 2);
        ExpectRows(Rows(compare), {{0, -1, false, {10, 10, 5}, 1}, {1, -1, false, {40, 10, 5}, 2}}, 0);
    }
}

// A hole drawn on two of the chosen layers (a counterbore and its drill, or one layer chosen twice)
// is one centre of the drawing: the drilled hole matches it and no copy of it is left without a hole.
TEST_F(HoleCompareTest, ACentreOnSeveralChosenLayersIsOneCentre) {
    tagHole* b = Drill(40, 10, m_drill);
    tagHole* a = Drill(10, 10, m_drill);
    a->index = 1, b->index = 2;
    const std::vector<long> layers =
        Load(Dxf({"CBORE", "DRILL"}, Circle("CBORE", 10, 10, 5) + Circle("DRILL", 10, 10, 2.5) +
                                         Circle("DRILL", 40, 10, 2.5) + Circle("CBORE", 60, 10, 5)),
             {L"CBORE", L"DRILL"});
    CQxHoleCompare compare;
    compare.Init(1);
    compare.SetCurrentHoleDir(0, -1);
    for (const std::vector<long>& choice :
         std::vector<std::vector<long>>{layers, {layers[1], layers[0], layers[1]}}) {
        ASSERT_EQ(compare.Exec(choice), 0);
        EXPECT_EQ(compare.GetErrorCount(), 1);
        const std::vector<qxHoleCompResult> rows = Rows(compare);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_TRUE(rows[0].match && rows[1].match);
        EXPECT_FALSE(rows[2].match);
        EXPECT_EQ(rows[2].hole, -1);
        EXPECT_NEAR(rows[2].position.x, 60, 1e-9);
    }
}

// A bolt circle drawn once as a block and placed as an array of 2 columns 30 apart and 2 rows 40 apart:
// every drilled hole finds its copy, and the copy left without a hole is reported.
TEST_F(HoleCompareTest, EveryCopyOfAnArrayReferenceIsACentre) {
    tagHole* c = Drill(10, 50, m_drill);
    tagHole* b = Drill(40, 10, m_drill);
    tagHole* a = Drill(10, 10, m_drill);
    a->index = 1, b->index = 2, c->index = 3;
    const std::string block = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nHOLE\n 10\n0\n 20\n0\n 30\n0\n" +
                              Circle("0", 0, 0, 3) + "  0\nENDBLK\n  0\nENDSEC\n";
    const std::string array = "  0\nINSERT\n  8\nHOLES\n  2\nHOLE\n 10\n10\n 20\n10\n 30\n0\n"
                              " 70\n2\n 71\n2\n 44\n30\n 45\n40\n";
    std::string text = Dxf({"HOLES"}, array);
    const std::string entities = "  0\nSECTION\n  2\nENTITIES\n";
    ASSERT_NE(text.find(entities), std::string::npos);
    text.insert(text.find(entities), block);
    const std::vector<long> layers = Load(text, {L"HOLES"});
    CQxHoleCompare compare;
    compare.Init(1);
    compare.SetCurrentHoleDir(0, -1);
    ASSERT_EQ(compare.Exec(layers), 0);
    EXPECT_EQ(compare.GetErrorCount(), 1);
    ExpectRows(Rows(compare),
               {{0, 0, true, {10, 10, 0}, 1},
                {1, 1, true, {40, 10, 0}, 2},
                {2, 2, true, {10, 50, 0}, 3},
                {-1, 3, false, {40, 50, 0}, 4}},
               0);
}

// Refused arguments leave the state as it was: the tolerance, the direction, the error count of the
// last comparison and its rows.
TEST_F(HoleCompareTest, BadArgumentsAreAnsweredByTheirResults) {
    CQxHoleCompare compare;
    EXPECT_EQ(compare.GetTolerance(), 0.01);
    EXPECT_EQ(compare.GetErrorCount(), -1);
    for (double refused : {0.0, 1e-10, -1.0})
        EXPECT_EQ(compare.SetTolerance(refused), 0.01) << refused;
    EXPECT_EQ(compare.SetTolerance(2e-10), 2e-10);
    compare.SetTolerance(0.01);
    std::vector<qxHoleCompResult> rows(3);
    EXPECT_FALSE(compare.GetResult(rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(compare.Exec({}), -1) << "no direction yet";
    EXPECT_EQ(compare.SetCurrentHoleDir(0, -1), -1) << "no directions before Init";

    tagHole* a = Drill(10, 10, m_drill);
    a->index = 1;
    compare.Init(1);
    for (long bad : {-1L, 1L, 5L})
        EXPECT_EQ(compare.SetCurrentHoleDir(bad, -1), -1) << bad;
    ASSERT_EQ(compare.SetCurrentHoleDir(0, 0), 0);
    ASSERT_EQ(compare.Exec({}), 0);
    EXPECT_EQ(compare.GetErrorCount(), 1);
    EXPECT_EQ(compare.SetCurrentHoleDir(3, -1), -1);
    EXPECT_EQ(Rows(compare).size(), 1u) << "a refused direction keeps the current one";

    // Without a hole list the directions stay, Exec fails with the count kept, and a direction is
    // taken without marking anything.
    FreeKernelHoleList();
    compare.Init(1);
    EXPECT_FALSE(compare.GetResult(rows));
    EXPECT_EQ(compare.Exec({}), -1);
    EXPECT_EQ(compare.GetErrorCount(), 0) << "set before the hole list was looked for";
    EXPECT_FALSE(compare.GetResult(rows));
    EXPECT_EQ(compare.SetCurrentHoleDir(0, 0), 0);
    EXPECT_EQ(guiInitHoleState(1), -1);
    tagGUIPackParams pack{};
    EXPECT_EQ(compare.GetHoleDirParam(pack), 1);
    EXPECT_EQ(pack.lValue[6], 1);
    EXPECT_EQ(pack.lValue[0], 0) << "no hole count without a hole list";
    compare.SetCurrentResult(0);
    EXPECT_EQ(compare.GetCurrentProcess(), nullptr);
    std::vector<long> tools{7};
    EXPECT_FALSE(compare.GetCurrentProcessParam(tools));
    EXPECT_TRUE(tools.empty());
    compare.DrawComparePos(nullptr);
}

// A rebuild with fewer directions leaves the current direction pointing past them: the comparison
// then fails like any invalid direction, keeping the last error count, and nothing reads a stale row.
TEST_F(HoleCompareTest, ADirectionGoneAfterARebuildIsInvalid) {
    Drill(10, 10, m_drill)->index = 1;
    Move({100, 20, -5}, {90, 20, -5}, m_drill)->index = 2;
    const std::vector<long> layers = Load(Dxf({"HOLES"}, Circle("HOLES", 10, 10, 3)), {L"HOLES"});
    CQxHoleCompare compare;
    compare.Init(1);
    ASSERT_EQ(compare.SetCurrentHoleDir(1, -1), 0);
    ASSERT_EQ(compare.Exec(layers), 0);
    EXPECT_EQ(compare.GetErrorCount(), 2);
    compare.SetCurrentResult(0);
    compare.SetCurrentProcess(0);
    ASSERT_NE(compare.GetCurrentProcess(), nullptr);

    qxlResetHoleList(GetKernelHoleList());
    Drill(10, 10, m_drill)->index = 1;
    compare.Init(1);
    EXPECT_EQ(compare.Exec(layers), -1);
    EXPECT_EQ(compare.GetErrorCount(), 2);
    std::vector<qxHoleCompResult> rows;
    EXPECT_FALSE(compare.GetResult(rows));
    compare.SetCurrentResult(0);
    EXPECT_EQ(compare.GetCurrentProcess(), nullptr);
    std::vector<long> tools;
    EXPECT_FALSE(compare.GetCurrentProcessParam(tools));
    ASSERT_EQ(compare.SetCurrentHoleDir(0, -1), 0);
    ASSERT_EQ(compare.Exec(layers), 0);
    EXPECT_EQ(compare.GetErrorCount(), 0);
}

// Choosing a direction marks its holes for the views; a row marks its own hole as the current one,
// a lone centre's row none, and a row out of range clears the current row.
TEST_F(HoleCompareTest, SelectionMarksTheDirectionsHoles) {
    tagHole* x = Move({100, 20, -5}, {90, 20, -5}, m_drill);
    tagHole* b = Drill(40, 10, m_drill);
    tagHole* a = Drill(10, 10, m_drill);
    a->index = 1, b->index = 2, x->index = 3;
    x->state = 1;
    const std::vector<long> layers = Load(Dxf({"HOLES"}, Circle("HOLES", 40, 10, 3) + Circle("HOLES", 60, 60, 3)),
                                          {L"HOLES"});
    CQxHoleCompare compare;
    compare.Init(1);
    ASSERT_EQ(compare.SetCurrentHoleDir(0, 1), 0);
    EXPECT_EQ(States({a, b, x}), (std::vector<long>{1, 3, 0}));
    ASSERT_EQ(compare.Exec(layers), 0);
    ASSERT_EQ(Rows(compare).size(), 3u);

    const struct {
        long row;
        std::vector<long> states;
    } cases[] = {
        {0, {3, 1, 0}},  // hole a, unmatched
        {1, {1, 3, 0}},  // hole b, matched
        {2, {1, 1, 0}},  // the centre at (60, 60)
        {3, {1, 1, 0}},  // no such row
        {-1, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        compare.SetCurrentResult(c.row);
        EXPECT_EQ(States({a, b, x}), c.states);
    }
    EXPECT_EQ(guiInitHoleState(0), 0);
    EXPECT_EQ(States({a, b, x}), (std::vector<long>{0, 0, 0}));
}

// The processes of the current row's hole: the tool numbers in order, the current process by index,
// none for a lone centre or past the last process, and the block text of the instance's process.
TEST_F(HoleCompareTest, ProcessesOfTheCurrentRowsHole) {
    LoadText("G81 X10 Y10\nG84 X10 Y10\n");
    tagHole* b = Drill(40, 10, m_drill);
    tagHole* a = Drill(10, 10, m_drill, 0, 0);
    Drill(10, 10, m_tap, 12, 7); // the second block starts at 13
    a->index = 1, b->index = 2;
    const std::vector<long> layers = Load(Dxf({"HOLES"}, Circle("HOLES", 80, 80, 3)), {L"HOLES"});
    CQxHoleCompare& compare = *guiGetHoleCompareInstance();
    EXPECT_EQ(&compare, guiGetHoleCompareInstance());
    compare.Init(1);
    compare.SetCurrentHoleDir(0, -1);
    ASSERT_EQ(compare.Exec(layers), 0);
    ASSERT_EQ(Rows(compare).size(), 3u);

    compare.SetCurrentResult(0);
    std::vector<long> tools;
    ASSERT_TRUE(compare.GetCurrentProcessParam(tools));
    EXPECT_EQ(tools, (std::vector<long>{1, 2}));
    compare.SetCurrentProcess(1);
    ASSERT_NE(compare.GetCurrentProcess(), nullptr);
    EXPECT_EQ(compare.GetCurrentProcess()->toolNumber, 2);
    long id = 0;
    const wchar_t* block = guiGetHoleCompareObj(&id);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::wstring(block, 11), L"G84 X10 Y10");
    EXPECT_EQ(id, 7);
    compare.SetCurrentProcess(0);
    ASSERT_NE(guiGetHoleCompareObj(&id), nullptr);
    EXPECT_EQ(std::wstring(guiGetHoleCompareObj(&id), 3), L"G81");
    EXPECT_EQ(id, 0);

    for (long process : {2L, -1L}) {
        compare.SetCurrentProcess(process);
        EXPECT_EQ(compare.GetCurrentProcess(), nullptr) << process;
        EXPECT_EQ(guiGetHoleCompareObj(&id), nullptr);
        EXPECT_EQ(id, -1);
    }
    compare.SetCurrentProcess(0);
    compare.SetCurrentResult(2); // the lone centre
    EXPECT_EQ(compare.GetCurrentProcess(), nullptr);
    EXPECT_FALSE(compare.GetCurrentProcessParam(tools));
    compare.SetCurrentResult(1);
    ASSERT_TRUE(compare.GetCurrentProcessParam(tools));
    EXPECT_EQ(tools, (std::vector<long>{1}));

    // A position outside the loaded text gives no block.
    compare.Init(0);
    FreeKernelHoleList();
    tagHoleList* list = qxlCreateHoleList(1);
    qxlBuildHoleList(list, {-500, -500, -500}, {500, 500, 500});
    GetHoleReportState().list = list;
    Drill(10, 10, m_drill, 1 << 30, 3)->index = 1;
    compare.Init(1);
    compare.SetCurrentHoleDir(0, -1);
    ASSERT_EQ(compare.Exec({}), 0);
    compare.SetCurrentResult(0);
    compare.SetCurrentProcess(0);
    ASSERT_NE(compare.GetCurrentProcess(), nullptr);
    EXPECT_EQ(guiGetHoleCompareObj(&id), nullptr);
    EXPECT_EQ(id, -1);
    compare.Init(0);
    compare.SetCurrentResult(-1);
}

// The directions for the dialog: each direction's vector and, per direction, its hole count; the
// walk of one direction by index.
TEST_F(HoleCompareTest, DirectionsAndTheirHoles) {
    const double s = std::sqrt(0.5);
    tagHole* free1 = Move({50 + 10 * s, 0, 10 * s}, {50, 0, 0}, m_drill);
    Move({100, 20, -5}, {90, 20, -5}, m_drill);
    Move({100, 40, -5}, {90, 40, -5}, m_drill);
    Drill(10, 10, m_drill);
    Drill(40, 10, m_drill);
    Drill(70, 10, m_drill);
    CQxHoleCompare compare;
    compare.Init(1);
    tagGUIPackParams pack{};
    pack.lValue[0] = pack.lValue[6] = 9;
    ASSERT_EQ(compare.GetHoleDirParam(pack), 3);
    ASSERT_EQ(pack.lValue[6], 3);
    const double expected[9] = {0, 0, 1, 1, 0, 0, s, 0, s};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(pack.dValueEx[i], expected[i], 1e-9) << i;
    ASSERT_EQ(pack.lValue[0], 3);
    EXPECT_EQ(PackIntSlot(pack, 0), 3);
    EXPECT_EQ(PackIntSlot(pack, 1), 2);
    EXPECT_EQ(PackIntSlot(pack, 2), 1);

    // The walk by index of the free direction, and the count for index -1.
    const tagHoleDir& dir = *qxlGetHoleDir(GetKernelHoleList(), free1);
    tagHole* found = nullptr;
    long count = 0;
    EXPECT_EQ(FindHoleInDirection(0, dir, &count, &found), 0);
    EXPECT_EQ(found, free1);
    EXPECT_EQ(FindHoleInDirection(1, dir, &count, &found), -1);
    EXPECT_EQ(count, 0) << "the count is given only for index -1";
    EXPECT_EQ(FindHoleInDirection(-1, dir, &count, &found), -1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(FindHoleInDirection(-1, GetKernelHoleList()->groups[0].dir, &count, &found), -1);
    EXPECT_EQ(count, 3);
}

// A copy has its own rows and centres: a new comparison of the original leaves them, and both
// objects free what they hold.
TEST_F(HoleCompareTest, CopiesOwnTheirCentres) {
    Drill(10, 10, m_drill)->index = 1;
    const std::vector<long> layers =
        Load(Dxf({"A", "B"}, Circle("A", 10, 10, 3) + Circle("B", 50, 50, 3)), {L"A", L"B"});
    CQxHoleCompare compare;
    compare.SetTolerance(0.2);
    compare.Init(1);
    compare.SetCurrentHoleDir(0, -1);
    ASSERT_EQ(compare.Exec({layers[0]}), 0);
    compare.SetCurrentResult(0);
    CQxHoleCompare copy(compare);
    CQxHoleCompare assigned;
    assigned = compare;
    ASSERT_EQ(compare.Exec({layers[1]}), 0);
    EXPECT_EQ(Rows(compare).size(), 2u);
    for (const CQxHoleCompare* c : {&copy, &assigned}) {
        EXPECT_EQ(c->GetTolerance(), 0.2);
        EXPECT_EQ(c->GetErrorCount(), 0);
        ExpectRows(Rows(*c), {{0, 0, true, {10, 10, 0}, 1}}, 0);
    }
    const CQxHoleCompare& same = assigned;
    assigned = same;
    EXPECT_EQ(Rows(assigned).size(), 1u);
}

// A circle whose extrusion normal has no length (or is not a number) has no entity coordinate system
// of its own; it is taken as drawn in the plane of the drawing, not as a centre at the origin.
TEST_F(HoleCompareTest, ACircleWithoutAUsableNormalStaysWhereItIsDrawn) {
    tagHole* a = Drill(10, 10, m_drill);
    tagHole* b = Drill(0, 0, m_drill);
    tagHole* c = Drill(30, 20, m_drill);
    a->index = 1, b->index = 2, c->index = 3;
    const std::string zero = Circle("HOLES", 10, 10, 3, 0) + "210\n0\n220\n0\n230\n0\n";
    const std::string nan = Circle("HOLES", 30, 20, 3, 0) + "210\nnan\n220\n0\n230\n1\n";
    const std::vector<long> layers = Load(Dxf({"HOLES"}, zero + nan), {L"HOLES"});
    CQxHoleCompare compare;
    compare.Init(1);
    compare.SetCurrentHoleDir(0, -1);
    ASSERT_EQ(compare.Exec(layers), 0);
    EXPECT_EQ(compare.GetErrorCount(), 1) << "only the hole at the origin has no circle";
    ExpectRows(Rows(compare),
               {{2, 0, true, {10, 10, 0}, 1}, {1, -1, false, {0, 0, 5}, 2}, {0, 1, true, {30, 20, 0}, 3}}, 0);
}

// The current row's mark in a view: green over a matched row, red over an error, nothing without a
// current row; the kernel's frame draws the instance's mark.
class HoleCompareViewTest : public HoleCompareTest {
protected:
    void SetUp() override {
        HoleCompareTest::SetUp();
        if (HasFatalFailure()) return;
        m_view.OpenView();
        if (IsSkipped() || HasFatalFailure()) return;
        m_view.view->slView = slCreateView();
        m_view.view->slView->width = m_view.view->slView->height = 100;
    }
    void TearDown() override {
        guiGetHoleCompareInstance()->Init(0);
        guiGetHoleCompareInstance()->SetCurrentResult(-1);
        if (m_view.view) m_view.view->slView = slDestroyView(m_view.view->slView);
        m_view.CloseView();
        HoleCompareTest::TearDown();
    }
    // The pixel at an offset from where a point appears, in GL window coordinates.
    static std::vector<int> PixelNear(qxpos p, int dx, int dy) {
        const tagSLintpos at = slGetGLScreenPoint2i(p);
        unsigned char rgb[3] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(at.x + dx, at.y + dy, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }
    static void Clear() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    OffscreenKernelView m_view;
};

TEST_F(HoleCompareViewTest, TheCurrentRowIsMarkedInItsColour) {
    const qxpos origin{0, 0, 0};
    const tagSLintpos at = slGetGLScreenPoint2i(origin);
    ASSERT_TRUE(at.x > 15 && at.x < 85 && at.y > 15 && at.y < 85) << at.x << " " << at.y;
    tagHole* b = Drill(0, 0, m_drill);
    tagHole* a = Drill(-30, 0, m_drill);
    a->index = 1, b->index = 2;
    const std::vector<long> layers = Load(Dxf({"HOLES"}, Circle("HOLES", 0, 0, 3)), {L"HOLES"});
    CQxHoleCompare& compare = *guiGetHoleCompareInstance();
    compare.Init(1);
    compare.SetCurrentHoleDir(0, -1);
    ASSERT_EQ(compare.Exec(layers), 0);

    const std::vector<int> black{0, 0, 0}, green{0, 255, 0}, red{255, 0, 0};
    Clear();
    compare.DrawComparePos(m_view.view);
    EXPECT_EQ(PixelNear(origin, 4, 4), black) << "no current row";

    compare.SetCurrentResult(1); // hole b on the centre
    Clear();
    compare.DrawComparePos(m_view.view);
    EXPECT_EQ(PixelNear(origin, 4, 4), green) << "a filled quarter";
    EXPECT_EQ(PixelNear(origin, -4, 4), black) << "an open quarter";
    EXPECT_EQ(PixelNear(origin, -4, -4), green);

    // Hole a has no centre: its mark is red at the hole. A frame draws it with the drawing, and only
    // while the holes are shown.
    compare.SetCurrentResult(0);
    const uint32_t edition = GetNcKernelSettings().productMode;
    GetNcKernelSettings().productMode = kEditionVorn;
    InstallViewLayers();
    ViewLayerSwitches& switches = GetViewLayerSwitches();
    const ViewLayerSwitches kept = switches;
    const struct {
        int16_t dxf, holes;
        bool marked;
    } cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dxf " << c.dxf << " holes " << c.holes);
        switches.dxf = c.dxf;
        switches.holes = c.holes;
        Clear();
        ASSERT_EQ(DrawViewScene(m_view.view, kDrawFrame), 0);
        EXPECT_EQ(PixelNear({-30, 0, 5}, 4, 4), c.marked ? red : black);
        EXPECT_NE(PixelNear(origin, 4, 4), green);
    }
    switches = kept;
    FreeViewLayers();
    GetNcKernelSettings().productMode = edition;
}

// A lone centre far off any screen, or not a number, is a row like any other; selecting it draws
// no mark instead of projecting it to a pixel that no integer holds.
TEST_F(HoleCompareViewTest, ARowOffEveryScreenDrawsNoMark) {
    tagHole* h = Drill(0, 0, m_drill);
    h->index = 1;
    const std::vector<long> layers =
        Load(Dxf({"HOLES"}, Circle("HOLES", 0, 0, 3) + Circle("HOLES", 1e300, 0, 3) +
                                Circle("HOLES", 0, std::nan(""), 3) + Circle("HOLES", -3e9, 0, 3)),
             {L"HOLES"});
    CQxHoleCompare& compare = *guiGetHoleCompareInstance();
    compare.Init(1);
    compare.SetCurrentHoleDir(0, -1);
    ASSERT_EQ(compare.Exec(layers), 0);
    const std::vector<qxHoleCompResult> rows = Rows(compare);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(compare.GetErrorCount(), 3);
    const std::vector<int> black{0, 0, 0}, green{0, 255, 0};
    for (long row : {1L, 2L, 3L}) {
        SCOPED_TRACE(row);
        compare.SetCurrentResult(row);
        Clear();
        compare.DrawComparePos(m_view.view);
        EXPECT_EQ(PixelNear({0, 0, 0}, 4, 4), black);
    }
    // The matched row still draws its mark.
    compare.SetCurrentResult(0);
    Clear();
    compare.DrawComparePos(m_view.view);
    EXPECT_EQ(PixelNear({0, 0, 0}, 4, 4), green);
}

} // namespace
