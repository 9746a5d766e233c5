// Axis-word handlers: scaling of words without a decimal point, radius and diameter letters,
// incremental and inverted letters, circle words, rotary letters bound crosswise, SET_DIA_AXIS and
// the forbidden-region check.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/AxisWords.h"

#include "MotionTestMachine.h"

using namespace motiontest;

namespace {

// Runs axis words through their handlers and checks the lengths, angles and messages that come
// out. AxisWordsTest binds commands to letters, runs short NC programs and reads the recorded
// moves. AxisWordTableTest goes below that: it fills the word table by hand and calls single
// handlers. Both work on the shared word table, coordinate state and machine settings, so a
// command has to be bound before the program that uses it runs, and a changed setting holds for
// the runs that follow it.
constexpr const wchar_t* kAxisAddresses =
    L"G3.1M2.0X4.3Y4.3Z4.3U4.3V4.3W4.3A4.3B4.3C4.3E4.3I4.3J4.3K4.3R4.3F5.3N5.0P4.0L8.0Q4.3D4.0H4.0S5.0T4.0/";

// X is left to each test: two any-value definitions of one letter both run.
class AxisWordsTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        DeclareMachine(kAxisAddresses);
        Define(L"Y_AXIS", L"Y");
        Define(L"Z_AXIS", L"Z");
        Define(L"I_AXIS", L"I");
        Define(L"J_AXIS", L"J");
        Define(L"R_AXIS", L"R");
        Define(L"SET_DIA_AXIS", L"G10.9");
        Define(L"SET_X_AXIS_DIA", L"G10.7");
        Define(L"SET_X_AXIS_RADIUS", L"G10.6");
        Define(L"AXIS_COLSNREGEON_ON", L"M80");
        Define(L"AXIS_COLSNREGEON_OFF", L"M81");
        // One test below gives a channel its own rotary factor. The reset keeps that factor from
        // scaling the words of the next test.
        ResetChannelKinematics();
    }

    // The end point of the last G0 move among the 403 records; the G1 test further down asks for
    // kind 3 instead of 5. Without such a move the vector is empty, so a caller that indexes it
    // must check the size first.
    std::vector<double> LastRapid() {
        const auto rapid = Points(403, 5);
        return rapid.empty() ? std::vector<double>{} : rapid.back();
    }
};

// increment multiplies words written without a decimal point, decimalFactor those written with
// one. In the last case X1234 gives 1234 * 0.0001 = 0.1234 and Y-1.5 gives -1.5 * 2 = -3.
struct ScalingCase {
    const char* program;
    double increment, decimalFactor;
    std::vector<double> end;
};

TEST_F(AxisWordsTest, WordsWithoutPointTakeTheLeastIncrement) {
    const ScalingCase cases[] = {
        {"G0 X10 Y20. Z-5", 0.001, 1.0, {0.01, 20.0, -0.005}},
        {"G0 X10 Y20. Z-5", 0.01, 1.0, {0.1, 20.0, -0.05}},
        {"G0 X10 Y2. Z0", 1.0, 10.0, {10.0, 20.0, 0.0}},
        {"G0 X1234 Y-1.5 Z1.", 0.0001, 2.0, {0.1234, -3.0, 2.0}},
    };
    Define(L"X_AXIS", L"X");
    for (const ScalingCase& c : cases) {
        SCOPED_TRACE(c.program);
        GetNcMachineSettings().leastIncrement = c.increment;
        GetNcMachineSettings().dimension2 = c.decimalFactor;
        Run(std::string(c.program) + "\nM30\n");
        const auto end = LastRapid();
        ASSERT_EQ(end.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(end[i], c.end[i], 1e-12) << "axis " << i;
    }
}

TEST_F(AxisWordsTest, CircleWordsAreScaledLikeLengths) {
    Define(L"X_AXIS", L"X");
    // I-1000 without a point is -10 in hundredths: a half circle about (-10, 0).
    GetNcMachineSettings().leastIncrement = 0.01;
    Run("G0 X0 Y0 Z0\nG3 X-20. Y0 I-1000 J0 F100\nG0 X0 Y0\nG2 X20. Y0 R1000\nM30\n");
    std::vector<Record> arcs;
    // The last two digits of the code pick out the arcs, whatever stands before them.
    for (const Record& r : Records())
        if (r.code % 100 == 12) arcs.push_back(r);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_NEAR(arcs[0].values[2], -10.0, 1e-9);
    EXPECT_NEAR(arcs[0].values[3], 0.0, 1e-9);
    // R1000 is 10 in hundredths, and the chord from X0 to X20 is twice that, so the only possible
    // centre is the middle of the chord, (10, 0). Here the centre has to be worked out from the
    // radius, hence the wider tolerance.
    EXPECT_NEAR(arcs[1].values[2], 10.0, 1e-6);
    EXPECT_NEAR(arcs[1].values[3], 0.0, 1e-6);
    EXPECT_EQ(CountMessages(-2011), 0);
}

TEST_F(AxisWordsTest, LatheLettersDiameterIncrementalAndInverted) {
    Define(L"DIA_X_AXIS", L"X");
    Define(L"INCR_DIA_X_AXIS", L"U");
    Define(L"INCR_Z_AXIS", L"W");
    Define(L"Y_AXIS_INVERSE", L"V");
    struct Case {
        const char* program;
        std::vector<double> end;
    };
    // X40. is a diameter and ends at 20. U10. is a diameter step and adds 5, while W-3. is a plain
    // length: 2 - 3 = -1. G91 changes nothing for U and W, which are incremental already.
    const Case cases[] = {
        {"G0 X40. Z2.", {20.0, 0.0, 2.0}},
        {"G0 X40. Z2.\nU10. W-3.", {25.0, 0.0, -1.0}},
        {"G0 X40. Z2.\nG91 U10. W-3.", {25.0, 0.0, -1.0}},
        {"G0 X40. V7.", {20.0, -7.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // The third case ends in G91, so each program starts with G90 and does not depend on the
        // mode left by the one before.
        Run(std::string("G90\n") + c.program + "\nM30\n");
        EXPECT_EQ(LastRapid(), c.end);
    }
}

TEST_F(AxisWordsTest, IncrementalLetterAddsToTheProgramPosition) {
    Define(L"X_AXIS", L"X");
    Define(L"INCR_X_AXIS", L"U");
    Run("G0 X20. Y1.\nU5.\nM30\n");
    EXPECT_EQ(LastRapid(), (std::vector<double>{25.0, 1.0, 0.0}));
}

TEST_F(AxisWordsTest, SetDiaAxisSwitchesTheLetterForTheRun) {
    Define(L"X_AXIS", L"X");
    // X1 switches to diameter, so 40 gives 20 and 30 gives 15. X2 is refused with a message and
    // the diameter mode stays, so 30 gives 15 again. X0 returns to radius and 30 stays 30.
    Run("G0 X40.\nG10.9 X1\nG0 X40.\nG0 X30.\nG10.9 X2\nG0 X30.\nG10.9 X0\nG0 X30.\nM30\n");
    const auto rapid = Points(403, 5);
    std::vector<double> xs;
    for (const auto& p : rapid)
        xs.push_back(p[0]);
    // The G10.9 blocks make no move of their own.
    EXPECT_EQ(xs, (std::vector<double>{40.0, 20.0, 15.0, 15.0, 30.0}));
    EXPECT_EQ(CountMessages(-2007), 1);
}

TEST_F(AxisWordsTest, XAddressInRadiusOrDiameter) {
    // The mode lasts from its block on, for X and its incremental U alike.
    Define(L"X_AXIS", L"X");
    Run("G0 X40.\nG10.7\nG0 X40.\nG0 X30.\nG10.6\nG0 X30.\nM30\n");
    std::vector<double> xs;
    for (const auto& p : Points(403, 5))
        xs.push_back(p[0]);
    EXPECT_EQ(xs, (std::vector<double>{40.0, 20.0, 15.0, 30.0}));
    Run("G10.7\nM30\n");
    // The mode is kept as a flag on the word slot, 1 for diameter and 2 for radius. U gets it too,
    // although no command is bound to U in this test.
    EXPECT_EQ(GetNcWordTable().slots[NcWordSlotIndex(L'U')].flags, 1);
    Run("G10.6\nM30\n");
    EXPECT_EQ(GetNcWordTable().slots[NcWordSlotIndex(L'U')].flags, 2);
}

TEST_F(AxisWordsTest, AdditionalAxisLookups) {
    NcMachineAxes& m = GetNcMachineAxes();
    const NcMachineAxes saved = m;
    m = NcMachineAxes{};
    m.axes[0].letter = L'X';
    m.axes[3].letter = L'U';
    m.axes[3].added = 1;
    // A second axis with the letter U but without the added mark. The lookup must still answer 3,
    // and once axes[3] loses its mark this entry does not count as an additional axis either.
    m.axes[5].letter = L'U';
    NcWordSlot& u = GetNcWordTable().slots[NcWordSlotIndex(L'U')];
    u.setMark = 1;
    CoordinateState& s = GetCoordinateState();
    s.AdditionalAxisWords = 0;
    EXPECT_EQ(FindAdditionalAxisIndex(L'U'), -1) << "no additional-axis words in the block";
    EXPECT_EQ(AnyAdditionalAxisWordGiven(), 0);
    s.AdditionalAxisWords = 1;
    EXPECT_EQ(FindAdditionalAxisIndex(L'U'), 3);
    EXPECT_EQ(FindAdditionalAxisIndex(L'W'), -1);
    EXPECT_EQ(AnyAdditionalAxisWordGiven(), 1);
    m.axes[3].added = 0;
    EXPECT_EQ(AnyAdditionalAxisWordGiven(), 0) << "U here is no axis of its own letter";
    m.axes[3].added = 1;
    u.setMark = 0;
    EXPECT_EQ(AnyAdditionalAxisWordGiven(), 0);
    s.AdditionalAxisWords = 0;
    m = saved;
}

TEST_F(AxisWordsTest, ForbiddenRegionIsCheckedWhileSwitchedOn) {
    double* box = GetNcMachineSettings().collisionRegion;
    const double region[6] = {50.0, 50.0, 0.0, 0.0, 0.0, -100.0}; // corners in either order
    std::copy(region, region + 6, box);
    Define(L"X_AXIS", L"X");
    // With the check on, X10 Y60 Z5 has only X inside and passes, and X20 Y20 Z5 has X and Y
    // inside and is the first message. X30 Y30 Z-5 lies fully inside but comes after M81. The last
    // move, with the check on again, is the second message.
    Run("G0 X10. Y10. Z5.\nM80\nG0 X10. Y60. Z5.\nG0 X20. Y20. Z5.\nM81\nG0 X30. Y30. Z-5.\nM80\n"
        "G0 X31. Y31. Z-5.\nM30\n");
    EXPECT_EQ(CountMessages(-5030), 2) << "the moves with two axes or more inside while switched on";
}

TEST_F(AxisWordsTest, LetterAfterTheLastAxisLetterPostsAndGoesOn) {
    Define(L"X_AXIS_INVERSE", L"Y");
    Run("G0 X1. Y4.\nM30\n");
    EXPECT_EQ(CountMessages(-2004), 1);
    // X itself has no definition in this test, so its end value comes from the Y word: Y4. runs
    // both definitions and gives X -4 and Y 4.
    EXPECT_EQ(LastRapid(), (std::vector<double>{-4.0, 4.0, 0.0}));
}

TEST_F(AxisWordsTest, RotaryWordsMoveThroughTheRotaryRecord) {
    Define(L"X_AXIS", L"X");
    Define(L"A_AXIS", L"A");
    Define(L"C_AXIS", L"C");
    Run("G0 X10. A90.\nG91 A10. C5.\nG90 X20.\nM30\n");
    std::vector<Record> rotary;
    for (const Record& r : Records())
        if (r.code == 1621) rotary.push_back(r);
    ASSERT_EQ(rotary.size(), 2u);
    // The records carry each axis's travel.
    EXPECT_EQ(rotary[0].values[0], 10.0);
    EXPECT_EQ(rotary[0].values[3], 90.0);
    EXPECT_EQ(rotary[0].values[5], 0.0);
    EXPECT_EQ(rotary[0].kind, 5);
    // The second block has no X word, yet value 0 is 10, where the first block left X. Values 3
    // and 5 hold the travel of A and C.
    EXPECT_EQ(rotary[1].values[0], 10.0);
    EXPECT_EQ(rotary[1].values[3], 10.0) << "incremental: the word is the travel";
    EXPECT_EQ(rotary[1].values[5], 5.0);
    EXPECT_EQ(LastRapid(), (std::vector<double>{20.0, 0.0, 0.0}))
        << "a block without rotary words: record 403";
    // The program position adds up the rotary words: A 90 + 10 = 100, C 0 + 5 = 5.
    const double* abc = GetCoordinateState().RotaryProgramPosition;
    EXPECT_EQ(std::vector<double>(abc, abc + 3), (std::vector<double>{100.0, 0.0, 5.0}));
}

TEST_F(AxisWordsTest, AdditionalAxisWordsCountForTheirBlockOnly) {
    Define(L"X_AXIS", L"X");
    Define(L"ADD_AXIS_1", L"U");
    Run("G1 X10. U5. F100\nF200\nM30\n");
    // If the mark from U5. outlived its block, the F200 block would still count as one with
    // additional-axis words.
    EXPECT_EQ(Points(403, 3).size(), 1u) << "the feed block makes no move";
    EXPECT_EQ(GetCoordinateState().AdditionalAxisWords, 0);
}

// Handler-level cases: the word table of one block set by hand.
class AxisWordTableTest : public AxisWordsTest {
protected:
    // Besides the value, a handler needs to know whether a point was written, since that decides
    // the scaling. NoteSetSlot enters the slot in the block's list of set slots, which TearDown
    // empties again.
    NcWordSlot& Word(wchar_t letter, double value, bool point) {
        NcWordSlot& s = GetNcWordTable().slots[NcWordSlotIndex(letter)];
        s.setMark = 1;
        s.value = value;
        s.decimalPoint = point ? 1 : 0;
        NoteSetSlot(&s);
        return s;
    }
    static NcWordSlot& Slot(wchar_t letter) { return GetNcWordTable().slots[NcWordSlotIndex(letter)]; }
    // Keeps the block as written. Handlers that move a word to another letter change the table, so
    // a later handler of the same block needs this copy; take it after the last Word call and
    // before the first handler.
    void Snapshot() { CopyBlockState(GetNcWordSnapshot(), GetNcWordTable()); }
    void TearDown() override {
        ForgetBlockSlotLists();
        for (NcWordSlot& s : GetNcWordTable().slots)
            s.setMark = 0;
        AxisWordsTest::TearDown();
    }
};

TEST_F(AxisWordTableTest, CrosswiseRotaryLettersEachGetTheWrittenNumber) {
    Word(L'A', 10.0, true);
    Word(L'C', 20.0, true);
    Snapshot();
    OnCmd_A_AXIS(FindAddressGroup(L'C'), nullptr); // A_AXIS bound to C
    // The first handler has already put 20 into A's slot. Reading the table here would give C its
    // own 20 back; the snapshot still holds the written 10.
    OnCmd_C_AXIS(FindAddressGroup(L'A'), nullptr); // C_AXIS bound to A
    EXPECT_EQ(Slot(L'A').value, 20.0);
    EXPECT_EQ(Slot(L'C').value, 10.0);
    EXPECT_EQ(Slot(L'A').setMark, 1);
    EXPECT_EQ(Slot(L'C').setMark, 1);
    EXPECT_EQ(GetMoveState().RotaryLetterRemapped, 1);
}

TEST_F(AxisWordTableTest, RotaryWordMovesToItsAxisAndTakesTheChannelFactor) {
    const int channel = CurrentChannel();
    GetChannelKinematics(channel).parameters[2] = -0.01; // C: hundredths of a degree
    Word(L'E', 9000.0, false);
    Snapshot();
    OnCmd_C_AXIS(FindAddressGroup(L'E'), nullptr);
    // 9000 * 0.01 = 90: the minus sign of the factor does not reach the value.
    EXPECT_DOUBLE_EQ(Slot(L'C').value, 90.0);
    EXPECT_EQ(Slot(L'C').setMark, 1);
    EXPECT_EQ(Slot(L'E').setMark, 0) << "the word has moved to C";
    // With a point, or without a factor, the decimal factor applies.
    Word(L'B', 45.0, false);
    Snapshot();
    OnCmd_B_AXIS(FindAddressGroup(L'B'), nullptr);
    // No factor is set for B, so 45 stays 45 and is not cut down by the least increment as a
    // length without a point would be.
    EXPECT_EQ(Slot(L'B').value, 45.0);
}

TEST_F(AxisWordTableTest, IncrementalAndAbsoluteRotaryLetters) {
    GetCoordinateState().RotaryProgramPosition[0] = 30.0;
    GetCoordinateState().RotaryProgramPosition[2] = 100.0;
    GetCoordinateState().IncrementalMode = 0;
    Word(L'E', 15.0, true);
    OnCmd_INCR_A_AXIS(FindAddressGroup(L'E'), nullptr);
    // The handler turns the word into what the active mode expects. In absolute mode the step of
    // 15 becomes the position 30 + 15 = 45; in incremental mode below, the position 120 becomes
    // the travel 120 - 100 = 20.
    EXPECT_EQ(Slot(L'A').value, 45.0);
    GetCoordinateState().IncrementalMode = 1;
    Word(L'H', 120.0, true);
    OnCmd_ABS_C_AXIS(FindAddressGroup(L'H'), nullptr);
    EXPECT_EQ(Slot(L'C').value, 20.0);
    EXPECT_EQ(Slot(L'C').setMark, 0) << "only the value is set";
    GetCoordinateState().IncrementalMode = 0;
}

TEST_F(AxisWordTableTest, IncrementalCTakesTheWordFromLaterDefinitions) {
    NcCommandDef* later = Define(L"ADD_AXIS_1", L"H");
    NcCommandDef* first = Define(L"INCR_C_AXIS", L"H");
    // A new definition goes in front of the older ones of its letter, so the command defined last
    // is the first in the chain. The test relies on that order.
    ASSERT_EQ(first->next, later);
    later->blockMark = 1;
    Word(L'H', 5.0, true);
    OnCmd_INCR_C_AXIS(FindAddressGroup(L'H'), first);
    // Clearing the mark takes the word away from the later definition, so the same H is not used a
    // second time as an additional axis.
    EXPECT_EQ(later->blockMark, 0);
    EXPECT_EQ(Slot(L'C').value, 5.0);
}

TEST_F(AxisWordTableTest, AdditionalAxisWordIsScaledInPlace) {
    GetCoordinateState().AdditionalAxisWords = 0;
    Word(L'U', 2500.0, false);
    OnCmd_ADD_AXIS_1(FindAddressGroup(L'U'), nullptr);
    // 2500 * 0.001 = 2.5, written back to U's own slot. The handler also marks the block as one
    // with additional-axis words.
    EXPECT_DOUBLE_EQ(Slot(L'U').value, 2.5);
    EXPECT_EQ(GetCoordinateState().AdditionalAxisWords, 1);
    GetCoordinateState().AdditionalAxisWords = 0;
}

TEST_F(AxisWordTableTest, EveryOccurrenceOfACircleLetterIsScaled) {
    NcWordSlot& first = Word(L'R', 1000.0, false);
    // A letter that may occur more than once has its slots linked through next. Word reaches only
    // the first, so the second is filled by hand. Each is scaled by its own decimal point: 1000
    // becomes 1, and 3. stays 3.
    NcWordSlot* second = first.next;
    ASSERT_NE(second, nullptr);
    second->setMark = 1;
    second->value = 3.0;
    second->decimalPoint = 1;
    NoteSetSlot(second);
    OnCmd_R_AXIS(FindAddressGroup(L'R'), nullptr);
    EXPECT_EQ(first.value, 1.0);
    EXPECT_EQ(second->value, 3.0);
    EXPECT_EQ(first.next, second) << "the chain stays intact";
}

} // namespace
