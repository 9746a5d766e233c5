// The arc hole pattern on a drilling mill (G71 bound to ARC_YASNAC): the centre move, the modal
// drilling cycle at every point of the arc, the words that make no pattern, U/V words for the
// centre and the ZX plane.

#include "nckernel/coords/ArcHolePattern.h"

#include "../cycles/DrillTestKernel.h"

#include "nckernel/interp/NcWordTable.h"

#include <array>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace {

using Point3 = std::array<double, 3>;

class ArcHolePatternTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        // The drilling mill with V as an address and the pattern bound to G71.
        std::ifstream in(Narrow(drilltest::MachinePath()));
        std::stringstream text;
        text << in.rdbuf();
        std::string machine = text.str();
        const size_t address = machine.find("W5.4");
        ASSERT_NE(address, std::string::npos);
        machine.insert(address, "V5.4");
        machine += "\nARC_YASNAC      G71\n";
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("arc_mill.mch", machine)), 0);
        SetMotionRecordConsumer(drilltest::KeepStraightRecords);
    }
    void TearDown() override {
        FreeWorkJigList(0);
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    static std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }
    void Run(const std::string& program) {
        drilltest::Moves().clear();
        ClearMessageList(0);
        LoadText(program);
        ResetInterpreterRun();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        contexec();
    }
    // Where the cycle fed to the bottom: one entry per drilled hole.
    static std::vector<Point3> Holes() {
        std::vector<Point3> out;
        for (const drilltest::Move& m : drilltest::Moves())
            if (m.kind == 3) out.push_back(m.at);
        return out;
    }
    // The rapid moves outside the cycle (the centre move among them).
    static std::vector<Point3> PlainRapids() {
        std::vector<Point3> out;
        const PathClassSettings& classes = GetPathClassSettings();
        for (const drilltest::Move& m : drilltest::Moves())
            if (m.kind == 5 && m.pathClass == classes.rapid) out.push_back(m.at);
        return out;
    }
};

void ExpectPoints(const std::vector<Point3>& got, const std::vector<Point3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[i][k], want[i][k], 1e-9) << "point " << i << " axis " << k;
}

// The cycle's own block drills at the origin and stays at the R level.
constexpr const char* kCycle = "G90 G00 X0 Y0 Z10.\nG99 G81 Z-5. R2. F100.\n";
constexpr Point3 kFirst = {0, 0, -5};

TEST_F(ArcHolePatternTest, HolesOnTheArcAfterACentreMove) {
    Run(std::string(kCycle) + "G71 X10. Y20. I5. J0 K90. L4\nG80\nM30\n");
    ExpectPoints(Holes(), {kFirst, {15, 20, -5}, {10, 25, -5}, {5, 20, -5}, {10, 15, -5}});
    const std::vector<Point3> rapids = PlainRapids();
    ASSERT_GE(rapids.size(), 2u);
    ExpectPoints({rapids[1]}, {{10, 20, 2}});
    EXPECT_EQ(CountMessages(-2525), 0);
    EXPECT_EQ(GetCoordinateState().IncrementalMode, 0);
}

TEST_F(ArcHolePatternTest, WithoutLOneHoleAndIncrementalCentre) {
    Run(std::string(kCycle) + "G71 X10. Y20. I5. J0 K90.\nG80\nM30\n");
    ExpectPoints(Holes(), {kFirst, {15, 20, -5}});
    // An incremental centre adds the current position; the pattern leaves the mode absolute.
    Run("G90 G00 X1. Y1. Z10.\nG99 G81 Z-5. R2. F100.\nG91 G71 X10. Y20. I5. J90. K90. L2\nG80\nM30\n");
    ExpectPoints(Holes(), {{1, 1, -5}, {11, 26, -5}, {6, 21, -5}});
    EXPECT_EQ(GetCoordinateState().IncrementalMode, 0);
}

TEST_F(ArcHolePatternTest, WordsThatMakeNoPatternAreRefused) {
    const char* const blocks[] = {
        "G71 X10. Y20. I5. J0 K0 L4",  "G71 X10. Y20. I5. J0 K90. L0", "G71 X10. Y20. I5. J0 K90. L-2",
        "G71 X10. Y20. I5. K90. L4",   "G71 X10. U1. Y20. I5. J0 K90.", "G71 X10. Y20. I-5. J0 K90.",
        "G71 X10. Y20. I5. J0 L4",
    };
    for (const char* block : blocks) {
        Run(std::string(kCycle) + block + "\nG80\nM30\n");
        EXPECT_EQ(CountMessages(-2525), 1) << block;
        ExpectPoints(Holes(), {kFirst});
        ExpectPoints(PlainRapids(), {{0, 0, 10}});
    }
}

TEST_F(ArcHolePatternTest, ParallelWordsGiveTheCentreWithoutAMove) {
    Run(std::string(kCycle) + "G91 G71 U10. V20. I5. J0 K180. L2\nG80\nM30\n");
    // Absolute from the U/V centre, no incremental addition and no centre move.
    ExpectPoints(PlainRapids(), {{0, 0, 10}});
    ASSERT_EQ(Holes().size(), 1u);
    const ArcPatternState& s = GetArcPatternState();
    EXPECT_EQ(s.centreLetters[0], L'U');
    EXPECT_EQ(s.centreLetters[1], L'V');
    EXPECT_EQ(s.centreLetters[2], L'Z');
    EXPECT_EQ(CountMessages(-2525), 0);
    EXPECT_DOUBLE_EQ(s.centre[0], 10);
    EXPECT_DOUBLE_EQ(s.centre[1], 20);
}

// A pattern block read ahead (run mode 1204) changes nothing: it set the mode absolute and took
// the block's words before the blocks in front of it had run, so they and the pattern itself ran
// under G91 as absolute; and a refused one reported its alarm twice.
TEST_F(ArcHolePatternTest, ReadAheadChangesNothing) {
    NcWordTable& t = GetNcWordTable();
    const struct {
        const char* what;
        std::vector<std::pair<wchar_t, double>> words;
    } cases[] = {
        {"a pattern", {{L'X', 10}, {L'Y', 20}, {L'I', 5}, {L'J', 0}, {L'K', 90}, {L'L', 4}}},
        {"a refused pattern", {{L'X', 10}, {L'Y', 20}, {L'I', 5}, {L'K', 90}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearMessageList(0);
        for (NcWordSlot& w : t.slots)
            w.setMark = 0;
        for (const auto& [letter, value] : c.words) {
            NcWordSlot& w = t.slots[NcWordSlotIndex(letter)];
            w.setMark = 1;
            w.value = value;
        }
        GetCoordinateState().IncrementalMode = 1;
        GetArcPatternState().ArcPatternRadius = 7;
        GetNcRunState().RunMode = 1204;
        EXPECT_EQ(OnCmd_ARC_YASNAC(nullptr, nullptr), -1);
        GetNcRunState().RunMode = 0;
        EXPECT_EQ(GetCoordinateState().IncrementalMode, 1);
        EXPECT_NE(t.slots[NcWordSlotIndex(L'X')].setMark, 0);
        EXPECT_EQ(t.slots[NcWordSlotIndex(L'X')].value, 10);
        EXPECT_EQ(GetArcPatternState().ArcPatternRadius, 7);
        EXPECT_EQ(CountMessages(-2525), 0);
    }
    GetCoordinateState().IncrementalMode = 0;
}

// A word that is no usable number makes no pattern: the centre move was written with it straight
// into the motion stream, past the moves' own check.
TEST_F(ArcHolePatternTest, WordsThatAreNoNumberAreRefused) {
    NcWordTable& t = GetNcWordTable();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const wchar_t bad : {L'X', L'Y', L'Z', L'U', L'I', L'J', L'K'}) {
        SCOPED_TRACE(static_cast<char>(bad));
        ClearMessageList(0);
        drilltest::Moves().clear();
        for (NcWordSlot& w : t.slots)
            w.setMark = 0;
        for (const wchar_t letter : {L'X', L'Y', L'I', L'J', L'K', bad}) {
            NcWordSlot& w = t.slots[NcWordSlotIndex(letter)];
            w.setMark = 1;
            w.value = letter == bad ? (bad == L'K' ? 1e20 : nan) : 5;
        }
        if (bad == L'U') t.slots[NcWordSlotIndex(L'X')].setMark = 0; // U alone gives the centre
        EXPECT_EQ(OnCmd_ARC_YASNAC(nullptr, nullptr), -1);
        EXPECT_EQ(CountMessages(-2525), 1);
        EXPECT_TRUE(drilltest::Moves().empty());
    }
}

TEST_F(ArcHolePatternTest, CentreInTheZxPlaneKeepsY) {
    // The centre routine on its own, from a known position.
    ProgramPosition()[0] = 1, ProgramPosition()[1] = 7, ProgramPosition()[2] = 3;
    ArcPatternState& s = GetArcPatternState();
    s = ArcPatternState{};
    s.given[0] = s.given[2] = true;
    s.axis[0] = 10, s.axis[2] = 20;
    ActivePlane() = 11;
    GetCoordinateState().IncrementalMode = 0;
    double point[3];
    EXPECT_TRUE(ArcPatternCentre(point));
    EXPECT_EQ(s.centreLetters[0], L'Z');
    EXPECT_EQ(s.centreLetters[1], L'X');
    EXPECT_EQ(s.centreLetters[2], L'Y');
    EXPECT_DOUBLE_EQ(s.centre[0], 20);
    EXPECT_DOUBLE_EQ(s.centre[1], 10);
    EXPECT_DOUBLE_EQ(s.centre[2], 7);
    ExpectPoints({{point[0], point[1], point[2]}}, {{10, 7, 20}});
    // YZ with only the tool axis given: no move, the plane from the current position.
    s = ArcPatternState{};
    s.given[0] = true;
    s.axis[0] = 4;
    ActivePlane() = 13;
    EXPECT_FALSE(ArcPatternCentre(point));
    EXPECT_EQ(s.centreLetters[2], L'X');
    EXPECT_DOUBLE_EQ(s.centre[0], 7);
    EXPECT_DOUBLE_EQ(s.centre[1], 3);
    EXPECT_DOUBLE_EQ(s.centre[2], 4);
    ActivePlane() = 10;
}

} // namespace
