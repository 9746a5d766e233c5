// Full circles on the test mill: G12/G13 cut the circle of radius I about the tool position (less
// the compensation radius, with the programmed contour beside it); with the option word "tosnuc"
// the circle cycle: one circle of radius R, or passes over levels and radii inside or outside.

#include "MotionTestMachine.h"

#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/motion/FullCircle.h"

#include <array>

namespace {

using namespace motiontest;

constexpr const wchar_t* kCircleAddresses =
    L"G2.0M2.0X4.3Y4.3Z4.3C4.3I4.3J4.3K4.3R4.3F5.3N5.0P4.0L8.0Q4.3D4.0H4.0S5.0T4.0/";

// An arc record: code, kind, end u, end v, centre u, centre v, level.
struct CircleArc {
    int code, kind;
    double eu, ev, cu, cv, w;
};

class FullCircleTest : public MotionProgramTest {
protected:
    void Declare(const wchar_t* option1 = nullptr, const wchar_t* option2 = nullptr) {
        DeclareMachine(kCircleAddresses);
        Define(L"CLWCIR_MOVE", L"G12", option1, option2);
        Define(L"CCWCIR_MOVE", L"G13", option1, option2);
    }
    static std::vector<Record> Arcs() {
        std::vector<Record> out;
        for (const Record& r : Records())
            if (r.code % 100 == 12) out.push_back(r);
        return out;
    }
    static void ExpectArcs(const std::vector<CircleArc>& want) {
        const std::vector<Record> got = Arcs();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "arc " << i);
            EXPECT_EQ(got[i].code, want[i].code);
            EXPECT_EQ(got[i].kind, want[i].kind);
            const double values[5] = {want[i].eu, want[i].ev, want[i].cu, want[i].cv, want[i].w};
            for (int k = 0; k < 5; ++k)
                EXPECT_NEAR(got[i].values[k], values[k], 1e-9) << k;
            EXPECT_EQ(got[i].values[5], 1.0);
        }
    }
    // Straight records (kind and point) after the first rapid of the program.
    static std::vector<std::array<double, 4>> Lines() {
        std::vector<std::array<double, 4>> out;
        bool first = true;
        for (const Record& r : Records())
            if (r.code == 403 && (r.kind == 3 || r.kind == 5)) {
                if (!first) out.push_back({double(r.kind), r.values[0], r.values[1], r.values[2]});
                first = false;
            }
        return out;
    }
};

// The standard circle about P = (5, 5): a half circle out to P + (r, 0), round the circle and back;
// with compensation radius 3 the cut radius is 7, then the radius-10 contour follows (kind 2).
TEST_F(FullCircleTest, StandardCircleAboutTheToolPosition) {
    Declare();
    Run("G0 X5. Y5. Z-1.\nG12 I10. F100\nM30\n");
    ExpectArcs({{512, 3, 15, 5, 10, 5, -1}, {512, 3, -5, 5, 5, 5, -1}, {512, 3, 15, 5, 5, 5, -1},
                {512, 3, 5, 5, 10, 5, -1}});
    EXPECT_NEAR(ProgramPosition()[0], 5.0, 1e-12);
    EXPECT_NEAR(ProgramPosition()[1], 5.0, 1e-12);

    ASSERT_TRUE(SetDiameterOffset(1, false, 3.0));
    Run("G0 X5. Y5. Z-1.\nD1\nG13 I10. F100\nM30\n");
    ExpectArcs({{912, 3, 12, 5, 8.5, 5, -1}, {912, 3, -2, 5, 5, 5, -1}, {912, 3, 12, 5, 5, 5, -1},
                {912, 3, 5, 5, 8.5, 5, -1}, {912, 2, 15, 5, 10, 5, -1}, {912, 2, -5, 5, 5, 5, -1},
                {912, 2, 15, 5, 5, 5, -1}, {912, 2, 5, 5, 10, 5, -1}});
    EXPECT_NEAR(GetToolOffsetState().DValue, 3.0, 1e-12);
}

TEST_F(FullCircleTest, StandardCircleWithoutIIsRefused) {
    Declare();
    const int before = CountMessages(-2013);
    Run("G0 X5. Y5. Z-1.\nG12 F100\nM30\n");
    EXPECT_EQ(CountMessages(-2013) - before, 1);
    EXPECT_TRUE(Arcs().empty());
}

// A circle whose compensation radius is larger than the circle cannot be cut from inside: the tool
// would cut a circle on the other side of its centre, larger than the one programmed. The block
// posts -2022, cuts nothing and the run stops (the next move is not made), as a compensated arc
// turned inside out does. A circle exactly the size of the offset is still taken.
TEST_F(FullCircleTest, CircleSmallerThanTheOffsetIsRefused) {
    ASSERT_TRUE(SetDiameterOffset(1, false, 6.0));
    const struct {
        const wchar_t* option;
        const char* block;
        bool refused;
    } cases[] = {
        {nullptr, "G12 I5. F100", false}, // no offset in force yet
        {nullptr, "D1\nG12 I5. F100", true},
        {nullptr, "D1\nG13 I5.9 F100", true},
        {nullptr, "D1\nG12 I6. F100", false},
        {L"tosnuc", "G1 F100\nG12 R5. D1", true},
        {L"tosnuc", "G1 F100\nG12 R6. D1", false},
        // Passes inside: the smallest radius decides.
        {L"tosnuc", "G1 F100\nG12 R2. Z-2. I5. J5. D1", true},
        {L"tosnuc", "G1 F100\nG12 R2. Z-2. I8. J5. K1. D1", true},
        {L"tosnuc", "G1 F100\nG12 R2. Z-2. I8. J6. K1. D1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        Declare(c.option, c.option != nullptr ? L"radius" : nullptr);
        const int before = CountMessages(-2022);
        Run(std::string("G0 X5. Y5. Z-1.\n") + c.block + "\nG0 X50.\nM30\n");
        EXPECT_EQ(CountMessages(-2022) - before, c.refused ? 1 : 0);
        EXPECT_EQ(Arcs().empty(), c.refused);
        EXPECT_NEAR(ProgramPosition()[0], c.refused ? 5.0 : 50.0, 1e-12);
    }
}

// The plain TOSNUC circle of radius R about P = (0, 0): in along a quarter of half the radius, round,
// and out along the other quarter; fed in and out, or with the rapid option a rapid approach, in
// two steps when the clearance I is within the entry point's reach.
TEST_F(FullCircleTest, TosnucPlainCircle) {
    const struct {
        const wchar_t* option2;
        const char* block;
        double s; // +1 clockwise
        std::vector<std::array<double, 4>> lines;
    } cases[] = {
        {nullptr, "G12 R10.", 1, {{3, 5, 5, 0}, {3, 0, 0, 0}}},
        {nullptr, "G13 R10.", -1, {{3, 5, -5, 0}, {3, 0, 0, 0}}},
        {L"rapid", "G12 R10.", 1, {{5, 5, 5, 0}, {5, 0, 0, 0}}},
        {L"rapid", "G12 R10. I7.", 1, {{5, 3.5, 3.5, 0}, {3, 5, 5, 0}, {5, 0, 0, 0}}},
        {L"rapid", "G12 R10. I7.2", 1, {{5, 5, 5, 0}, {5, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        Declare(L"tosnuc", c.option2);
        Run(std::string("G0 X0 Y0 Z0\nG1 F100\n") + c.block + "\nM30\n");
        const int code = c.s > 0 ? 512 : 912;
        ExpectArcs({{code, 3, 10, 0, 5, 0, 0}, {code, 3, -10, 0, 0, 0, 0}, {code, 3, 10, 0, 0, 0, 0},
                    {code, 3, 5, -5 * c.s, 5, 0, 0}});
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(lines[i][k], c.lines[i][k], 1e-9) << i << " " << k;
    }
}

// In absolute mode R0, C-1, Z-5 and Q2 cut the circle at the levels -1, -3 and -5 and retract by 5;
// the radii 5 to 9 by 2 (the last step ends on 9) are each cut at every level before the next depth
// when the machine asks for radial passes first.
TEST_F(FullCircleTest, TosnucInsidePassesOverLevelsAndRadii) {
    const struct {
        uint16_t radialFirst;
        const char* words;
        std::vector<std::array<double, 2>> passes; // level, circle radius
    } cases[] = {
        {0, "R0 C-1. Z-5. Q2. I5.", {{-1, 5}, {-3, 5}, {-5, 5}}},
        {1, "R0 C-1. Z-5. Q2. I5.", {{-1, 5}, {-3, 5}, {-5, 5}}},
        {1, "R0 C-1. Z-3. Q2. I5. J9. K3.", {{-1, 5}, {-1, 8}, {-1, 9}, {-3, 5}, {-3, 8}, {-3, 9}}},
        {0, "R0 C-1. Z-3. Q2. I5. J9. K3.", {{-1, 5}, {-3, 5}, {-1, 8}, {-3, 8}, {-1, 9}, {-3, 9}}},
        {0, "R0 Z-2. I5. J5.", {{-2, 5}}}, // one radius, no depth step: straight to the bottom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radialFirst << " " << c.words);
        Declare(L"tosnuc");
        machineSwitches[22] = c.radialFirst;
        Run(std::string("G0 X0 Y0 Z10.\nG1 F100\nG12 ") + c.words + "\nM30\n");
        machineSwitches[22] = 0;
        const std::vector<Record> arcs = Arcs();
        ASSERT_EQ(arcs.size(), 4 * c.passes.size());
        for (size_t n = 0; n < c.passes.size(); ++n) {
            // The full circle's arcs end at +-radius about the start point.
            EXPECT_NEAR(arcs[4 * n + 1].values[0], -c.passes[n][1], 1e-9) << n;
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(arcs[4 * n + k].values[4], c.passes[n][0], 1e-9) << n;
        }
        const auto lines = Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), (std::array<double, 4>{5, 0, 0, 0})); // rapid to the R level
        ASSERT_GE(lines.size(), 2u);
        // Retract to it, then (the drilling return mode's initial-point bit, on by default) back to
        // the start.
        EXPECT_EQ(lines[lines.size() - 2], (std::array<double, 4>{5, 0, 0, 0}));
        EXPECT_EQ(lines.back(), (std::array<double, 4>{5, 0, 0, 10}));
        EXPECT_NEAR(ProgramPosition()[2], 10.0, 1e-12);
    }
}

// In the passes a second I word is the clearance: with the rapid approach each pass comes in by a
// rapid move to the clearance point and is fed from there to the entry point, as the single circle
// does with its one I word; without the second I the approach is one rapid move.
TEST_F(FullCircleTest, TosnucPassesTakeTheClearanceFromASecondI) {
    const struct {
        const char* words;
        std::vector<std::array<double, 4>> lines;
    } cases[] = {
        {"R0 Z-2. I10. J10. I7.", {{5, 0, 0, 0}, {3, 0, 0, -2}, {5, 3.5, 3.5, -2}, {3, 5, 5, -2}, {5, 0, 0, -2},
                                   {5, 0, 0, 0}, {5, 0, 0, 10}}},
        {"R0 Z-2. I10. J10.", {{5, 0, 0, 0}, {3, 0, 0, -2}, {5, 5, 5, -2}, {5, 0, 0, -2}, {5, 0, 0, 0},
                               {5, 0, 0, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        Declare(L"tosnuc", L"rapid");
        Run(std::string("G0 X0 Y0 Z10.\nG1 F100\nG12 ") + c.words + "\nM30\n");
        ASSERT_EQ(Arcs().size(), 4u);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(lines[i][k], c.lines[i][k], 1e-9) << i << " " << k;
    }
}

// Without the initial-point bit the cycle ends at the R level.
TEST_F(FullCircleTest, TosnucPassesEndAtTheRLevelWithoutInitialReturn) {
    Declare(L"tosnuc");
    Run("G0 X0 Y0 Z10.\nG1 F100\nG12 R2. Z-2. I5. J5.\nM30\n");
    ASSERT_EQ(Arcs().size(), 4u);
    const auto all = Lines();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), (std::array<double, 4>{5, 0, 0, 10}));
    Define(L"MC_CYCLE_RETURN_TO_RPOINT", L"G99");
    Run("G99\nG0 X0 Y0 Z10.\nG1 F100\nG12 R2. Z-2. I5. J5.\nM30\n");
    ASSERT_EQ(Arcs().size(), 4u);
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), (std::array<double, 4>{5, 0, 0, 2}));
    EXPECT_NEAR(ProgramPosition()[2], 2.0, 1e-12);
}

// Outside the circle about X0 Y0 from (50, 0): a half circle onto the circle (against the command's
// direction), the circle in two halves, and back; radii 20 and 10.
TEST_F(FullCircleTest, TosnucOutsidePasses) {
    Declare(L"tosnuc", L"outside");
    Define(L"MC_CYCLE_RETURN_TO_RPOINT", L"G99");
    Run("G99\nG0 X50. Y0 Z10.\nG1 F100\nG12 R0 Z-2. I20. J10. K10. X0 Y0\nM30\n");
    ExpectArcs({{912, 3, 20, 0, 35, 0, -2}, {512, 3, -20, 0, 0, 0, -2}, {512, 3, 20, 0, 0, 0, -2},
                {512, 3, 50, 0, 35, 0, -2}, {912, 3, 10, 0, 30, 0, -2}, {512, 3, -10, 0, 0, 0, -2},
                {512, 3, 10, 0, 0, 0, -2}, {512, 3, 50, 0, 30, 0, -2}});
    EXPECT_NEAR(ProgramPosition()[0], 50.0, 1e-12);
    EXPECT_NEAR(ProgramPosition()[2], 0.0, 1e-12);
}

// The word checks of the circle cycle: each refused block names its word and writes nothing.
TEST_F(FullCircleTest, TosnucWordChecks) {
    const struct {
        const char* words;
        const char* distance;
        const wchar_t* detail;
        long instance;
    } cases[] = {
        {"R0 C-1. Z-5. I5.", "G90", L"(C)", 2},
        {"R0 C-1. Z-5. Q0 I5.", "G90", L"(Q)", 0},
        {"R0 C-1. Z-5. Q2. I5. J0", "G90", L"(J)", 0},
        {"R0 C-1. Z-5. Q2. I5. J8. K-1.", "G90", L"(K)", 0},
        {"R0 C-1. Z-5. Q2.", "G90", L"(I)", 2},
        {"R0 C-1. Z-5. Q2. I-1.", "G90", L"(I)", 1},
        {"C-1. Z-5. Q2. I5.", "G90", L"(R)", 2},
        {"R0 C-1. Q2. I5.", "G90", L"(Z)", 2},
        {"R0 C-1. Z2. Q2. I5.", "G90", L"(R > C < Z)", 0},
        {"R0 C3. Z2. Q2. I5.", "G90", L"(R < C > Z)", 0},
        {"R-1. C1. Z5. Q2. I5.", "G91", L"(R)", 1},
        {"R1. C1. Z-5. Q2. I5.", "G91", L"(Z)", 1},
        {"R0 C-1. Z-50. Q0.001 I5.", "G90", L"(Q)", 0}, // tens of thousands of levels
        {"R0 C-1. Z-5. Q2. I5. J9000. K0.001", "G90", L"(K)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        Declare(L"tosnuc");
        const int before = CountMessages(-2531);
        Run(std::string(c.distance) + "\nG0 X0 Y0 Z10.\nG1 F100\nG12 " + c.words + "\nM30\n");
        EXPECT_EQ(CountMessages(-2531) - before, 1);
        const NcMessageNode* last = nullptr;
        for (long serial = 1; serial <= GetMessageTotalCount() + 64; ++serial)
            if (const NcMessageNode* m = FindMessageBySerial(serial); m && m->msg.code == -2531) last = m;
        ASSERT_NE(last, nullptr);
        EXPECT_STREQ(last->msg.word, c.detail);
        EXPECT_EQ(last->msg.origin, 413 | (c.instance << 24));
        EXPECT_TRUE(Arcs().empty());
    }
    // Negative C in incremental mode.
    Declare(L"tosnuc");
    const int before = CountMessages(-2531);
    Run("G0 X0 Y0 Z10.\nG1 F100\nG91\nG12 R1. C-1. Z5. Q2. I5.\nM30\n");
    EXPECT_EQ(CountMessages(-2531) - before, 1);
    EXPECT_TRUE(Arcs().empty());
}

TEST_F(FullCircleTest, PlainTosnucCircleWithoutRIsRefused) {
    Declare(L"tosnuc");
    const int before = CountMessages(-2013);
    Run("G0 X0 Y0 Z0\nG1 F100\nG12 I5.\nM30\n");
    EXPECT_EQ(CountMessages(-2013) - before, 1);
    EXPECT_TRUE(Arcs().empty());
}

} // namespace
