// Compensation modes of the Seicos dialect (diameter mode with its radius commands, the automatic
// mode and the cancel of both), the kept offset vector, and the nose-side helpers of the automatic
// mode: direction classes, the side table and the nose offset vector.

#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/motion/CompCommands.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/RadiusComp.h"

#include "MotionTestMachine.h"

#include <cmath>
#include <limits>

using namespace motiontest;

namespace {

constexpr const char* kContour = "G0 X-10. Y-10. Z5.\n"
                                 "G1 Z-5. F200\n"
                                 "N1 G37 D1 X0 Y0 F500\n"
                                 "N2 Y40.\n"
                                 "N3 X30.\n"
                                 "N4 Y20.\n"
                                 "N5 X50.\n"
                                 "N6 G3 X60. Y30. J10.\n"
                                 "N7 G1 Y50.\n"
                                 "N8 G35 X70. Y60.\n"
                                 "M30\n";

class CompModesTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        Define(L"DIA_COMP_MODE", L"G36");
        Define(L"RADIUS_COMP_LEFT_SEICOS", L"G37");
        Define(L"RADIUS_COMP_CANCEL_SEICOS", L"G35");
        Define(L"COMP_MODE_CANCEL_SEICOS", L"G34");
        Define(L"AUTO_RCOMP_MODE", L"G33");
        for (const wchar_t* axis : {L"X", L"Y", L"Z"})
            Define(axis[0] == L'X' ? L"X_AXIS" : axis[0] == L'Y' ? L"Y_AXIS" : L"Z_AXIS", axis);
        Define(L"I_AXIS", L"I");
        Define(L"J_AXIS", L"J");
        SetDiameterOffset(1, false, 5.0);
    }
    static std::vector<std::vector<double>> CutPoints() {
        std::vector<std::vector<double>> out;
        for (const Record& r : ToolPath())
            if (r.kind == 3) out.push_back({r.values[0], r.values[1]});
        return out;
    }
};

TEST_F(CompModesTest, RadiusCommandOutsideTheDiameterModeIsRefused) {
    Run(kContour);
    EXPECT_EQ(CountMessages(-2037), 1);
    const auto plain = CutPoints();
    ASSERT_EQ(plain.size(), 9u);
    EXPECT_EQ(plain[1], (std::vector<double>{0, 0}));
    EXPECT_EQ(plain[2], (std::vector<double>{0, 40}));
}

TEST_F(CompModesTest, RadiusCommandInTheDiameterModeCompensates) {
    Run(std::string("G36\n") + kContour);
    EXPECT_EQ(CountMessages(-2037), 0);
    const auto comp = CutPoints();
    ASSERT_EQ(comp.size(), 9u);
    const std::vector<std::vector<double>> want = {{-10, -10}, {-5, 0},  {-5, 45}, {35, 45}, {35, 25},
                                                   {50, 25},   {55, 30}, {55, 50}, {70, 60}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(comp[i][0], want[i][0], 1e-9) << i;
        EXPECT_NEAR(comp[i][1], want[i][1], 1e-9) << i;
    }
    EXPECT_EQ(GetCompensationState().CompAmountIsDiameter, 0) << "the value is a radius";
    EXPECT_EQ(RadiusCompMode(), 1441);
    EXPECT_EQ(CountMessages(9302), 1);
    EXPECT_EQ(CountMessages(9062), 1);
}

TEST_F(CompModesTest, LeavingTheModesRefusesTheRadiusCommandAgain) {
    Run(std::string("G36\nG34\n") + kContour);
    EXPECT_EQ(CountMessages(9300), 1);
    EXPECT_EQ(CountMessages(-2037), 1);
    EXPECT_EQ(GetCompensationState().CompModeState, 1441);
    EXPECT_EQ(CutPoints()[1], (std::vector<double>{0, 0}));
}

TEST_F(CompModesTest, AutomaticModeAndItsCancel) {
    Run("G33\nM30\n");
    const CompensationState& c = GetCompensationState();
    EXPECT_EQ(c.CompModeState, 14143);
    EXPECT_EQ(c.CompSubState, 14243);
    EXPECT_EQ(c.CompAutoStage, 1);
    EXPECT_EQ(CountMessages(9301), 1);
    Run("G33\nG34\nM30\n");
    EXPECT_EQ(CountMessages(9300), 1);
    EXPECT_EQ(c.CompModeState, 1441);
    EXPECT_EQ(c.CompSubState, 1441);
    EXPECT_EQ(c.CompAutoStage, 0);
}

TEST_F(CompModesTest, KeptVectorCommand) {
    CompensationState& c = GetCompensationState();
    OffsetVector& end = c.OffsetVectorRing[1];
    end.filled = 1;
    end.vx = -5.0, end.vy = 0.0, end.px = 0.0, end.py = 40.0;
    GetNcRunState().RunMode = 1204;
    ModalMotionSuppressed() = 0;
    EXPECT_EQ(OnCmd_RADIUS_COMP_VECTOR(nullptr, nullptr), 0);
    for (int i : {2, 3}) {
        EXPECT_EQ(c.OffsetVectorRing[i].filled, 1);
        EXPECT_EQ(c.OffsetVectorRing[i].vx, -5.0);
        EXPECT_EQ(c.OffsetVectorRing[i].py, 40.0);
    }
    EXPECT_EQ(ModalMotionSuppressed(), 1) << "the block step runs no modal move for it";
    EXPECT_EQ(c.CompHoldVector, 0) << "reading ahead holds nothing";
    GetNcRunState().RunMode = 1201;
    OnCmd_RADIUS_COMP_VECTOR(nullptr, nullptr);
    EXPECT_EQ(c.CompHoldVector, 1);
    GetToolOffsetState().ToolCompEnabled = 0;
    c.CompHoldVector = 0;
    EXPECT_EQ(OnCmd_RADIUS_COMP_VECTOR(nullptr, nullptr), -1);
    EXPECT_EQ(c.CompHoldVector, 0);
    GetToolOffsetState().ToolCompEnabled = 1;
    GetNcRunState().RunMode = 0;
}

// A corner arc block between two compensated lines: the line before ends at its own offset point,
// the arc turns about the corner onto the next line's offset start.
TEST_F(CompModesTest, CornerArcAboutTheProgrammedCorner) {
    Define(L"RADIUS_COMP_ARC", L"G39");
    Define(L"RADIUS_COMP_LEFT", L"G41");
    Define(L"RADIUS_COMP_RIGHT", L"G42");
    Define(L"RADIUS_COMP_CANCEL", L"G40");
    const double d = 5.0 / std::sqrt(2.0);
    struct Case {
        const char* start;
        const char* corner;
        std::vector<std::vector<double>> path;
        int arcCode;
    };
    const Case cases[] = {
        // The centre words give the direction the arc turns to: the next element's, or another. The
        // line before the cancel ends on its own offset point.
        {"G41", "G39 I1.", {{-10, -10}, {-5, 0}, {-5, 40}, {0, 45}, {35, 45}, {35, 20}}, 512},
        {"G41", "G39 I1. J1.", {{-10, -10}, {-5, 0}, {-5, 40}, {-d, 40 + d}, {35, 45}, {35, 20}}, 512},
        // On the right the vector turns the other way and the arc runs counter-clockwise.
        {"G42", "G39 I1.", {{-10, -10}, {5, 0}, {5, 40}, {0, 35}, {25, 35}, {25, 20}}, 912},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.start) + " " + k.corner);
        Run(std::string("G0 X-10. Y-10. Z5.\nG1 Z-5. F200\n") + k.start + " D1 X0 Y0 F500\nY40.\n" +
            k.corner + "\nX30.\nY20.\nG40 X40. Y10.\nM30\n");
        EXPECT_EQ(CountMessages(-2021) + CountMessages(-2020) + CountMessages(-2022), 0);
        auto got = CutPoints();
        ASSERT_GE(got.size(), k.path.size());
        for (size_t i = 0; i < k.path.size(); ++i) {
            EXPECT_NEAR(got[i][0], k.path[i][0], 1e-9) << i;
            EXPECT_NEAR(got[i][1], k.path[i][1], 1e-9) << i;
        }
        std::vector<Record> arcs;
        for (const Record& r : Records())
            if (r.code % 100 == 12) arcs.push_back(r);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0].code, k.arcCode);
        EXPECT_NEAR(arcs[0].values[2], 0.0, 1e-9);
        EXPECT_NEAR(arcs[0].values[3], 40.0, 1e-9);
        EXPECT_EQ(arcs[0].kind, 3);
        EXPECT_NEAR(GetNcPositionState().program[0], 40.0, 1e-12);
    }
}

TEST(NoseSides, DirectionClasses) {
    struct Case {
        double a, b;
        int cls;
    };
    const Case cases[] = {{0, 0, -1},  {1e-11, -1e-11, -1}, {1, 0, 1},    {1, 1e-11, 1},
                          {1, 2, 2},   {0, 3, 3},           {-1, 2, 4},   {-4, 0, 5},
                          {-1, -1, 6}, {1e-11, -2, 7},      {2, -0.5, 8}, {std::nan(""), 1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(DirectionQuadrant(c.a, c.b), c.cls) << c.a << " " << c.b;
}

TEST(NoseSides, AutomaticSideByTipAndDirection) {
    struct Case {
        int tip, cls, side;
    };
    const Case cases[] = {{0, 3, 14071}, {9, 1, 14071}, {1, 1, 1431},  {1, 2, 14070}, {1, 3, 1421},
                          {2, 4, 14070}, {3, 5, 1431},  {4, 8, 14070}, {5, 1, 14070}, {6, 3, 14070},
                          {7, 8, 1421},  {8, 1, 1421},  {8, 4, 1431},  {10, 1, -1},   {3, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(AutoCompSide(c.tip, c.cls), c.side) << "tip " << c.tip << " class " << c.cls;
}

TEST(NoseSides, NoseOffsetAcrossTheDirection) {
    GetNcRunState().RunMode = 1201;
    GetToolOffsetState().ToolCompEnabled = 1;
    struct Case {
        double a, b;
        int side;
        double x, z;
    };
    const double h = 2.0 / std::sqrt(2.0);
    const Case cases[] = {{3, 0, 1420, 2, 0},  {3, 0, 1431, -2, 0},  {0, 1, 1421, 0, -2},
                          {0, 1, 1430, 0, 2},  {-1, 0, 1420, -2, 0}, {0, -5, 1420, 0, 2},
                          {1, 1, 1420, h, -h}, {1, 1, 1431, -h, h},  {-1, -1, 1421, -h, h}};
    for (const Case& c : cases) {
        double v[3] = {9, 9, 9};
        EXPECT_EQ(QuadrantOffsetVector(v, c.a, c.b, c.side, 2.0), 0);
        EXPECT_NEAR(v[0], c.x, 1e-12) << c.a << " " << c.b << " " << c.side;
        EXPECT_EQ(v[1], 0.0);
        EXPECT_NEAR(v[2], c.z, 1e-12) << c.a << " " << c.b << " " << c.side;
    }
    // No class, no side, or reading ahead: the vector is left alone.
    for (const Case& c : {Case{0, 0, 1420, 0, 0}, Case{1, 0, 1441, 0, 0}}) {
        double v[3] = {9, 9, 9};
        QuadrantOffsetVector(v, c.a, c.b, c.side, 2.0);
        EXPECT_EQ(v[0], 9.0);
    }
    GetNcRunState().RunMode = 1204;
    double v[3] = {9, 9, 9};
    QuadrantOffsetVector(v, 1, 0, 1420, 2.0);
    EXPECT_EQ(v[0], 9.0);
    GetNcRunState().RunMode = 0;
}

// The side the automatic mode takes by the nose tip of the offset row and the move's direction.
TEST_F(CompModesTest, AutomaticSideByTipAndDirection) {
    struct Case {
        double tip, dz, dx;
        int side;
    };
    const Case cases[] = {
        {3, 1, 0, 1421}, {3, -1, 0, 1431}, {3, 0, 1, 1431}, {3, 1, 1, 14070}, {1, 1, 0, 1431},
        {0, 1, 0, 14071}, {9, 0, -1, 14071}, {3, 0, 0, -1}, {12, 1, 0, -1},
        {std::numeric_limits<double>::quiet_NaN(), 1, 0, -1},
    };
    GetToolOffsetState().DNumber = 1;
    for (const Case& c : cases) {
        *LatheOffsetCell(1, LatheColumn::Tip) = c.tip;
        GetCompensationState().CompModeState = 1441;
        EXPECT_EQ(SeicosAutoCompSide(c.dz, c.dx), c.side) << c.tip << " " << c.dz << " " << c.dx;
        EXPECT_EQ(GetCompensationState().CompModeState, c.dx == 0 && c.dz == 0 ? 1441 : 14143);
    }
    GetToolOffsetState().DNumber = 0;
    EXPECT_EQ(SeicosAutoCompSide(1, 0), 14071) << "no offset row: no nose direction";
    GetNcRunState().RunMode = 1204;
    EXPECT_EQ(SeicosAutoCompSide(1, 0), 0);
    GetNcRunState().RunMode = 0;
    GetToolOffsetState().ToolCompEnabled = 0;
    EXPECT_EQ(SeicosAutoCompSide(1, 0), 0);
    GetToolOffsetState().ToolCompEnabled = 1;
}

// A turning contour in the automatic mode: the first cutting move starts up on the side its
// direction gives, every move takes its own side (right along -Z and +X, left along +Z for tip 3),
// corners join the offsets of two sides, and the rapid after the cut leaves the path.
TEST_F(CompModesTest, AutomaticModeFollowsTheMovesSide) {
    Define(L"SELECT_ZXPLANE", L"G18");
    *LatheOffsetCell(1, LatheColumn::Tip) = 3;
    Run("G18 G33 D1\nG0 X20. Z10.\nG1 Z0 F100\nG1 X30.\nG1 Z10.\nG0 X50.\nM30\n");
    std::vector<std::vector<double>> cut, rapid;
    for (const Record& r : ToolPath())
        (r.kind == 3 ? cut : rapid).push_back({r.values[0], r.values[2]});
    const std::vector<std::vector<double>> want = {{20, 5}, {35, 5}, {35, 15}};
    ASSERT_EQ(cut.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(cut[i][0], want[i][0], 1e-9) << i;
        EXPECT_NEAR(cut[i][1], want[i][1], 1e-9) << i;
    }
    ASSERT_EQ(rapid.size(), 2u);
    EXPECT_EQ(rapid[1], (std::vector<double>{50, 10})) << "the rapid leaves the path";
    EXPECT_EQ(RadiusCompMode(), 1441);
    EXPECT_EQ(GetCompensationState().CompAutoStage, 0);

    // Two moves in line have no corner: the first keeps its own offset on its side.
    Run("G18 G33 D1\nG0 X20. Z10.\nG1 Z5. F100\nG1 Z-10.\nG1 Z-20.\nG0 X50.\nM30\n");
    cut.clear();
    for (const Record& r : ToolPath())
        if (r.kind == 3) cut.push_back({r.values[0], r.values[2]});
    EXPECT_EQ(cut, (std::vector<std::vector<double>>{{25, 5}, {25, -10}, {25, -15}}));
}

// Where every move's direction gives the right side, the automatic mode cuts what G42 cuts, arcs
// included (its corners come from the two sides' offsets, G42's from the ordinary corner rules).
TEST_F(CompModesTest, AutomaticModeOnOneSideCutsAsG42) {
    Define(L"SELECT_ZXPLANE", L"G18");
    Define(L"RADIUS_COMP_RIGHT", L"G42");
    Define(L"RADIUS_COMP_CANCEL", L"G40");
    Define(L"K_AXIS", L"K");
    *LatheOffsetCell(1, LatheColumn::Tip) = 3;
    const auto cut = [this](const std::string& program) {
        Run(program);
        std::vector<Record> out;
        for (const Record& r : ToolPath())
            if (r.kind == 3) out.push_back(r);
        return out;
    };
    const std::vector<Record> automatic =
        cut("G18 G33 D1\nG0 X20. Z10.\nG1 Z0 F100\nG3 X30. Z-10. K-10.\nG1 Z-20.\nG0 X50.\nM30\n");
    const std::vector<Record> plain =
        cut("G18 D1\nG0 X20. Z10.\nG42 G1 Z0 F100\nG3 X30. Z-10. K-10.\nG1 Z-20.\nG40 G0 X50.\nM30\n");
    ASSERT_EQ(automatic.size(), plain.size());
    ASSERT_GE(automatic.size(), 3u);
    // The last cut differs by design: G40 is seen ahead, so no corner is built; the automatic mode
    // leaves the path on the rapid, which the look-ahead takes as the next element.
    for (size_t i = 0; i + 1 < plain.size(); ++i) {
        EXPECT_EQ(automatic[i].code, plain[i].code) << i;
        ASSERT_EQ(automatic[i].values.size(), plain[i].values.size()) << i;
        for (size_t k = 0; k < plain[i].values.size(); ++k)
            EXPECT_NEAR(automatic[i].values[k], plain[i].values[k], 1e-9) << i << " " << k;
    }
    EXPECT_EQ(CountMessages(-2022) + CountMessages(-2021) + CountMessages(-2020), 0);
}

} // namespace

namespace {

// Turning a taper on the right of the contour in G18 (nose radius 5): the start-up ends beside the
// taper's start, the taper's offset runs 5 / sqrt 2 off on both axes and meets the diameter's offset
// (X35), and the last cut ends beside the diameter's end.
TEST_F(CompModesTest, RightCompensationOfATaperInTheZxPlane) {
    Define(L"SELECT_ZXPLANE", L"G18");
    Define(L"RADIUS_COMP_RIGHT", L"G42");
    Define(L"RADIUS_COMP_CANCEL", L"G40");
    Run("G18 D1\nG0 X20. Z10.\nG42 G1 Z0 F100\nG1 X30. Z-10.\nG1 X30. Z-30.\nG40 G0 X50.\nM30\n");
    std::vector<std::vector<double>> cut;
    for (const Record& r : ToolPath())
        if (r.kind == 3) cut.push_back({r.values[0], r.values[2]});
    const double h = 5.0 / std::sqrt(2.0);
    // On the taper's offset line X - 20 - h = -(Z - h); it reaches X35 at Z = h - (15 - h).
    const std::vector<std::vector<double>> want = {{20 + h, h}, {35, 2 * h - 15}, {35, -30}};
    ASSERT_EQ(cut.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(cut[i][0], want[i][0], 1e-9) << i;
        EXPECT_NEAR(cut[i][1], want[i][1], 1e-9) << i;
    }
    EXPECT_EQ(CountMessages(-2022) + CountMessages(-2021) + CountMessages(-2020), 0);
}

} // namespace

namespace {

// A kept vector (G38) ends its own block at its end point plus the vector the line before ended
// with; the next move then cuts from there to its own corner, as if nothing had been held before
// it. The held block is no element of the contour: the line after it must not be taken for the
// line before it.
TEST_F(CompModesTest, KeptVectorBlockInAContour) {
    Define(L"RADIUS_COMP_VECTOR", L"G38");
    Define(L"RADIUS_COMP_LEFT", L"G41");
    Define(L"RADIUS_COMP_CANCEL", L"G40");
    struct Case {
        const char* after;
        std::vector<std::vector<double>> path;
    };
    const Case cases[] = {
        // Down at X30 (offset to X35) meets X50 at Y0 (offset Y5): an inside corner.
        {"Y0\nX50.\n", {{-10, -10}, {-5, 0}, {-5, 40}, {25, 40}, {35, 5}, {50, 5}, {60, -10}}},
        // On along Y40 (offset Y45) to X50, then down (offset X55): an outside corner.
        {"X50.\nY0\n", {{-10, -10}, {-5, 0}, {-5, 40}, {25, 40}, {55, 45}, {55, 0}, {60, -10}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.after);
        Run(std::string("G0 X-10. Y-10. Z5.\nG1 Z-5. F200\nG41 D1 X0 Y0 F500\nY40.\nG38 X30.\n") + k.after +
            "G40 X60. Y-10.\nM30\n");
        EXPECT_EQ(CountMessages(-2021) + CountMessages(-2020) + CountMessages(-2022), 0);
        const auto got = CutPoints();
        ASSERT_EQ(got.size(), k.path.size());
        for (size_t i = 0; i < k.path.size(); ++i) {
            EXPECT_NEAR(got[i][0], k.path[i][0], 1e-9) << i;
            EXPECT_NEAR(got[i][1], k.path[i][1], 1e-9) << i;
        }
        EXPECT_EQ(RadiusCompMode(), 1441);
    }
}

} // namespace

namespace {

// A start-up block that does not move in the plane (G42 X20. standing at X20): a milling machine
// starts up on it, a turning machine keeps the start-up for the next move in the plane, which then
// ends beside the start of the move after it (Z5 before the rise to X30).
TEST_F(CompModesTest, TurningStartupWaitsForAMoveInThePlane) {
    Define(L"SELECT_ZXPLANE", L"G18");
    Define(L"RADIUS_COMP_RIGHT", L"G42");
    Define(L"RADIUS_COMP_CANCEL", L"G40");
    struct Case {
        int lathe;
        std::vector<std::vector<double>> cut; // X, Z
    };
    const Case cases[] = {
        {0, {{25, 10}, {25, 5}, {30, 5}}},
        {1, {{20, 5}, {30, 5}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lathe);
        GetNcMachineSettings().lathe = k.lathe;
        Run("G18 D1\nG0 X20. Z10.\nG42 G1 X20. F100\nG1 Z0\nG1 X30.\nG40 G0 X50.\nM30\n");
        std::vector<std::vector<double>> cut;
        for (const Record& r : ToolPath())
            if (r.kind == 3) cut.push_back({r.values[0], r.values[2]});
        ASSERT_EQ(cut.size(), k.cut.size());
        for (size_t i = 0; i < cut.size(); ++i) {
            EXPECT_NEAR(cut[i][0], k.cut[i][0], 1e-9) << i;
            EXPECT_NEAR(cut[i][1], k.cut[i][1], 1e-9) << i;
        }
        EXPECT_EQ(RadiusCompMode(), 1441);
    }
    GetNcMachineSettings().lathe = 0;
}

} // namespace

namespace {

// The cancel of the plain radius compensation notes itself in a run, but not on HEIDENHAIN, whose
// R0 in every tool move block would fill the list with the note.
TEST_F(CompModesTest, CancelNoteIsNotPostedOnHeidenhain) {
    Define(L"RADIUS_COMP_CANCEL", L"G40");
    int32_t& controller = GetControllerSelection().controllerId;
    const int32_t saved = controller;
    std::vector<int> notes;
    for (const int32_t id : {1, 25}) {
        controller = id;
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        Run("G40\nG40\nM30\n");
        notes.push_back(CountMessages(9061));
    }
    controller = saved;
    EXPECT_EQ(notes, (std::vector<int>{2, 0}));
}

} // namespace
