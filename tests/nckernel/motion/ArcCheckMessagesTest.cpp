// The radius, spiral and helix checks of arc interpolation: which message each mismatch posts and
// the detail text it carries as the message's word.

#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"

#include "../support/NcKernelTestSupport.h"
#include "../workactions/WorkTestSupport.h"
#include "MotionTestMachine.h"
#include "nckernel/support/SampleMillKernel.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Provokes arc mismatches at two levels and reads the outcome from the kernel's message list. The
// first fixture sets the run mode and start position by hand and calls InterpolateArc directly,
// comparing code, origin and word of each message. The second rewrites the sample machine file,
// loads it and runs whole NC programs, counting messages by code. Both work on shared kernel
// state, so the list is cleared and the start position set again before each arc or program.
struct PostedArcMessage {
    long code;
    // Holds the reporting site, here 123 for counterclockwise and 128 for clockwise arcs. A
    // per-turn mismatch also sets 1 << 24 for the radius or 2 << 24 for the lead, so two messages
    // with code -2008 can be told apart.
    long origin;
    std::wstring word;
};

class ArcCheckMessagesTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        GetMoveState() = MoveState{};
        GetMotionReplayState() = MotionReplayState{};
        SetCuttingDispatch(nullptr);
        GetNcRunState().RunMode = 1201;
    }
    // Collects the messages in ascending serial order, which matters because the cases compare
    // them by index. A serial that has no node is skipped.
    static std::vector<PostedArcMessage> Posted() {
        std::vector<PostedArcMessage> out;
        for (long serial = 1; serial <= GetMessageTotalCount(); ++serial)
            if (const NcMessageNode* n = FindMessageBySerial(serial))
                out.push_back({n->msg.code, n->msg.origin, n->msg.word});
        return out;
    }
};

TEST_F(ArcCheckMessagesTest, MismatchesPostTheirCodeWithTheMeasuredValuesAsWord) {
    // Every arc starts at (10, 0, 0) about the origin of the XY plane and ends a quarter turn on
    // (clockwise: three quarters, 0.75 turns).
    struct Turns {
        // With 1 the per-turn checks report instead of the plain radius check, -2008 rather than
        // -2009. It adds no turn to the sweep: the quarter arc still expects 0.25 * 2 = 0.5 of
        // radius growth.
        int multiTurn;
        // Expected change over one full turn, scaled by the swept part. In the last case 0.75
        // turns of 2 give 1.5 for both, against a measured radius growth of 11 - 10 = 1 and a rise
        // of 3, so both messages are due, radius first.
        double radiusPerTurn, leadPerTurn;
    };
    struct Case {
        const char* name;
        int runMode;
        bool clockwise;
        double end[3];
        Turns turns;
        std::vector<PostedArcMessage> expected;
    };
    const std::wstring grown = L"r1=10.000000, r2=11.000000 in ";
    const Case cases[] = {
        {"radius grows by 1", 1201, false, {0, 11, 0}, {}, {{-2009, 123, grown}}},
        {"clockwise, its own site", 1202, true, {0, 11, 0}, {}, {{-2009, 128, grown}}},
        {"within the tolerance", 1201, false, {0, 10.05, 0}, {}, {}},
        {"no run", 0, false, {0, 11, 0}, {}, {}},
        {"a multi-turn arc is not radius-checked", 1201, false, {0, 10, 0}, {1, 0, 0}, {}},
        {"spiral: 1 against 0.25 turns of 2",
         1201,
         false,
         {0, 11, 0},
         {1, 2, 0},
         {{-2008, 123 | 1 << 24, L"r1=1.000000, r2=0.500000 in "}}},
        {"spiral that matches", 1201, false, {0, 10.5, 0}, {1, 2, 0}, {}},
        {"helix: 3 against 0.75 turns of 2",
         1201,
         true,
         {0, 10, 3},
         {1, 0, 2},
         {{-2008, 128 | 2 << 24, L"h1=3.000000, h2=1.500000 in "}}},
        {"spiral and helix both off",
         1201,
         true,
         {0, 11, 3},
         {1, 2, 2},
         {{-2008, 128 | 1 << 24, L"r1=1.000000, r2=1.500000 in "},
          {-2008, 128 | 2 << 24, L"h1=3.000000, h2=1.500000 in "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearMessageList(0);
        GetNcRunState().RunMode = c.runMode;
        MotionReplayState& replay = GetMotionReplayState();
        // Set again for every case, so that the start radius is 10 and the start height 0 whatever
        // the arc before it left behind.
        replay.current[0] = 10, replay.current[1] = 0, replay.current[2] = 0;
        InterpolateArc(c.clockwise, 10, c.end[0], c.end[1], 0, 0, c.end[2], 1, c.turns.multiTurn,
                       c.turns.radiusPerTurn, c.turns.leadPerTurn, 1, 0);
        const std::vector<PostedArcMessage> posted = Posted();
        // Fatal on purpose: the loop below indexes the expected list by the posted count, and a
        // surplus message would read past its end.
        ASSERT_EQ(posted.size(), c.expected.size());
        for (size_t i = 0; i < posted.size(); ++i) {
            EXPECT_EQ(posted[i].code, c.expected[i].code) << i;
            EXPECT_EQ(posted[i].origin, c.expected[i].origin) << i;
            EXPECT_EQ(posted[i].word, c.expected[i].word) << i;
        }
    }
}

// The radius tolerance of the arcs is twice the third value of the machine file's DIMENSION line
// (0.1 without one): the sample mill with DIMENSION 0.001 1.0 (0.1), 0.001 1.0 0.005 (0.01) and
// 0.001 1.0 0.5 (1.0). An end 0.05 or 0.5 off the start radius, and a radius 4.95 for a half chord
// of 5, are faults only beyond the tolerance.
class ArcToleranceFromMachineTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
    }
    void TearDown() override {
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    void UseDimension(const std::string& line) {
        // Binary mode keeps the line ends as stored, and the search below matches only if a bare
        // newline follows the DIMENSION values.
        std::ifstream in(SIM_SAMPLES_DIR "/machines/vertical_mill_3axis.mch", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string machine = text.str();
        const size_t at = machine.find("DIMENSION 0.001 1.0\n");
        ASSERT_NE(at, std::string::npos);
        machine.replace(at, std::string("DIMENSION 0.001 1.0\n").size(), line + "\n");
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("tolerance_mill.mch", machine)), 0);
    }
    void Run(const std::string& program) {
        LoadText(program);
        ResetInterpreterRun();
        // Cleared after loading and resetting but before the run, so the counts cover only what
        // executing this program posts.
        ClearMessageList(0);
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        contexec();
    }
};

TEST_F(ArcToleranceFromMachineTest, DimensionLineSetsTheRadiusTolerance) {
    // I-10. puts the centre at (0, 0), so the radius is 10 at the start and 10.05 at the end. The
    // difference of 0.05 passes tolerances of 0.1 and 1.0 but not 0.01.
    const char* const offBy005 = "G0 X10. Y0 Z0\nG3 X0 Y10.05 I-10. F100\nM30\n";
    const char* const offBy05 = "G0 X10. Y0 Z0\nG3 X0 Y10.5 I-10. F100\nM30\n";
    // The chord is 10 long, so a radius below 5 has no real centre: 4.95^2 - 5^2 = -0.4975. The
    // missing 0.05 is accepted within the tolerance and otherwise posts -2011, not the -2009 of
    // the centre-programmed arcs.
    const char* const shortRadius = "G0 X0 Y0 Z0\nG2 X10. Y0 R4.95 F100\nM30\n";
    const struct {
        const char* dimension;
        int mismatch005, mismatch05, shortRadius;
    } cases[] = {
        {"DIMENSION 0.001 1.0", 0, 1, 0},
        {"DIMENSION 0.001 1.0 0.005", 1, 1, 1},
        {"DIMENSION 0.001 1.0 0.5", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dimension);
        UseDimension(c.dimension);
        Run(offBy005);
        EXPECT_EQ(motiontest::CountMessages(-2009), c.mismatch005);
        Run(offBy05);
        EXPECT_EQ(motiontest::CountMessages(-2009), c.mismatch05);
        Run(shortRadius);
        EXPECT_EQ(motiontest::CountMessages(-2011), c.shortRadius);
    }
}

} // namespace
