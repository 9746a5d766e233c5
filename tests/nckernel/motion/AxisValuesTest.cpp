// Superimposed additional axes: a U axis addressed by its own letter moves the channel's X by its
// machine value, the offsets of its work-offset column and shifts included; the reset's values; one
// position record per channel when a block moves an additional axis.

#include "nckernel/GuiAxes.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/AxisWords.h"
#include "nckernel/motion/MoveHandlers.h"

#include "MotionTestMachine.h"

#include <cwchar>

using namespace motiontest;

namespace {

// Evaluates an additional axis U, tied to X, into the channel's machine point and checks the sums.
// The fixture gives the offsets different numbers, so an expected sum shows which of them took
// part. The tests put a word into the shared word table, run the evaluation directly or through
// the cutting-move handler, and read the result from the shared axis value state. Values stay
// there between evaluations and are the start of the next one, so the order of calls inside a test
// matters. Two plain tests at the end cover the address-change rule and the copying of word
// attributes.
class AxisValuesTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        m_axes = GetNcMachineAxes();
        NcMachineAxes& m = GetNcMachineAxes();
        m = NcMachineAxes{};
        for (int i = 0; i < 3; ++i) {
            m.axes[i].letter = L"XYZ"[i];
            m.axes[i].baseAxis = 56 + i;
        }
        NcAxisRecord& u = m.axes[6];
        u.letter = L'U';
        u.added = 1;
        u.baseAxis = 56; // moves with X
        u.code = 151;    // ADD_AXIS_1
        u.offset[0] = 0.25;
        NcChannelRecord& r = GetNcChannelTable().records[0];
        // The channel record counts axes from 1: numbers 1 to 3 are axes[0] to axes[2], and the 7
        // in secondAxes is the U axis at axes[6].
        const int32_t first[] = {1, 2, 3};
        std::copy(first, first + 3, r.firstAxes);
        r.secondAxes[0] = 7;
        ResetAxisValues();
        GetAxisValueState().AxisChangeThreshold = 0.001;
        CoordinateState& s = GetCoordinateState();
        const double work[3] = {10, 20, 30};
        std::copy(work, work + 3, s.WorkOffset);
        s.OriginShift[0] = 1;
        s.LocalOffset[0] = 0.5;
        s.AuxOriginShift[0] = 2;
        s.AuxLocalOffset[0] = 0.125;
        WorkIndex() = 2;
        WorkCoordinateTable()[2].offset[6] = 3; // U of the selected system
        WorkCoordinateTable()[1].offset[6] = 4; // U of the common system the dialect names
        GetNcRunState().RunMode = 1202;
    }
    void TearDown() override {
        GetNcRunState().RunMode = 0;
        GetNcMachineAxes() = m_axes;
        // The word table and the coordinate state are shared, so a U word left marked here would
        // still count as given in the next test.
        GetCoordinateState().AdditionalAxisWords = 0;
        GetNcWordTable().slots[NcWordSlotIndex(L'U')].setMark = 0;
        ResetAxisValues();
        MotionProgramTest::TearDown();
    }
    // Sets only the mark and the value. No axis-word handler runs on it, so the number reaches the
    // evaluation unscaled.
    static void Word(wchar_t letter, double value) {
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
        w.setMark = 1;
        w.value = value;
    }
    NcMachineAxes m_axes;
};

TEST_F(AxisValuesTest, SuperimposedAxisMovesTheChannelsX) {
    double p[3];
    // X's own part is work offset 10 + origin shift 1 + local offset 0.5 = 11.5. Y and Z have only
    // their work offsets.
    ComputeChannelMachinePoint(p, 0);
    EXPECT_EQ(p[0], 11.5) << "no additional-axis words: the offsets alone";
    EXPECT_EQ(p[1], 20.0);
    EXPECT_EQ(p[2], 30.0);

    CoordinateState& s = GetCoordinateState();
    s.AdditionalAxisWords = 1;
    Word(L'U', 5);
    ComputeChannelMachinePoint(p, 0);
    // 5 + base offset 0.25 + column 3 + shifts 2 and 0.125 + the common system's 4.
    const AxisValueState& v = GetAxisValueState();
    EXPECT_EQ(v.axes[6].programValue, 5.0);
    EXPECT_EQ(v.axes[6].machineValue, 14.375);
    // The entry keeps a pointer into the work-offset table, not a copy of the 3 found there.
    EXPECT_EQ(v.axes[6].workOffset, &WorkCoordinateTable()[2].offset[6]);
    EXPECT_EQ(v.axes[6].changed, 1);
    // The travel is the change of the machine value since the evaluation before. Here it starts
    // from the reset's 0, so it equals the whole 14.375; the incremental word below moves the axis
    // from 14.375 to 15.375 and gives 1.
    EXPECT_EQ(v.additionalTravel[0], 14.375);
    EXPECT_EQ(p[0], 11.5 + 14.375);
    EXPECT_EQ(p[1], 20.0);
    EXPECT_EQ(s.AuxMachinePosition[0], 14.375);
    EXPECT_EQ(s.AuxProgramPosition[0], 5.0);

    // An incremental word adds to the program value kept from the last evaluation: 5 + 1 = 6.
    s.IncrementalMode = 1;
    Word(L'U', 1);
    ComputeChannelMachinePoint(p, 0);
    EXPECT_EQ(v.axes[6].programValue, 6.0);
    EXPECT_EQ(v.additionalTravel[0], 1.0);
    s.IncrementalMode = 0;

    // In machine coordinates the word is the machine value.
    s.MachineCoordinateFlag = 1;
    Word(L'U', 5);
    ComputeChannelMachinePoint(p, 0);
    EXPECT_EQ(v.axes[6].machineValue, 5.0);
    // X's own 11.5 drops out as well, which leaves U's 5 alone.
    EXPECT_EQ(p[0], 5.0);
    s.MachineCoordinateFlag = 0;
}

TEST_F(AxisValuesTest, ResetPutsTheAxisAtItsInitialValue) {
    // The set-up page's initial position of axis 7.
    tagGUIPackParams pack{};
    pack.dValue[0] = 7;
    ASSERT_EQ(guiSetAxisPosSetting(6, &pack), 0);
    CurrentChannelState().toolLengthVector[0] = 0.5;
    SetAxisValuesFromWords(0);
    const AxisValueEntry& u = GetAxisValueState().axes[6];
    EXPECT_EQ(u.programValue, 7.0);
    // This call does not use U's own offsets: it adds X's 11.5, the tool length 0.5 and the
    // initial 7, which makes 19. The refresh below replaces that with U's own sum, 16.375, without
    // the tool length, so p[0] becomes 27.875.
    EXPECT_EQ(u.machineValue, 11.5 + 0.5 + 7);
    double p[3];
    RefreshAxisMachineValues(p, 0);
    EXPECT_EQ(u.machineValue, 7 + 0.25 + 3 + 2 + 0.125 + 4);
    EXPECT_EQ(p[0], 11.5 + u.machineValue);
}

TEST_F(AxisValuesTest, AdditionalAxisMoveWritesEveryChannelsPosition) {
    GetNcChannelTable().count = 1; // channels 0 and 1
    GetCoordinateState().AdditionalAxisWords = 1;
    Word(L'U', 5);
    // Drops what was recorded before the move, so the count below holds the position records of
    // this one block.
    Records().clear();
    OnCmd_CUTTING_MOVE(nullptr, nullptr);
    int positions = 0;
    for (const Record& r : Records())
        if (r.code == 4010) ++positions;
    EXPECT_EQ(positions, 2);
    EXPECT_EQ(GetAxisValueState().axes[6].programValue, 5.0);
    EXPECT_EQ(CurrentChannel(), 0) << "the current channel comes back";
}

// An axis counted the other way round takes reference - word as a position and goes the other way
// by a distance, and a block run in two legs turns its word only once.
TEST_F(AxisValuesTest, InverseAxisTakesReferenceMinusWord) {
    NcAxisRecord& u = GetNcMachineAxes().axes[6];
    u.inverse = 1;
    u.inverseReference = 100;
    CoordinateState& s = GetCoordinateState();
    s.AdditionalAxisWords = 1;
    const AxisValueEntry& v = GetAxisValueState().axes[6];
    Word(L'U', 30);
    OnCmd_CUTTING_MOVE(nullptr, nullptr);
    // 100 - 30 = 70. The turned value goes to the axis entry while the word slot keeps its 30,
    // which is why evaluating the block again gives 70 and not 100 - 70 = 30.
    EXPECT_EQ(v.programValue, 70.0);
    EXPECT_EQ(v.machineValue, 70 + 0.25 + 3 + 2 + 0.125 + 4);
    EXPECT_EQ(s.AuxProgramPosition[0], 70.0);
    double p[3];
    ComputeChannelMachinePoint(p, 0);
    EXPECT_EQ(v.programValue, 70.0) << "the same block again: the same value";
    EXPECT_EQ(GetNcWordTable().slots[NcWordSlotIndex(L'U')].value, 30.0);
    s.IncrementalMode = 1;
    Word(L'U', 40);
    ComputeChannelMachinePoint(p, 0);
    // As a distance the word only changes its sign, and the reference 100 plays no part: 70 - 40 =
    // 30.
    EXPECT_EQ(v.programValue, 70.0 - 40.0);
    s.IncrementalMode = 0;
    u.inverse = 0;
    Word(L'U', 30);
    ComputeChannelMachinePoint(p, 0);
    EXPECT_EQ(v.programValue, 30.0) << "flag off: the word as it is";
}

// A clamped superimposed axis that moves is reported once per block evaluation (the latch), and
// only for a change of the least input increment or more.
TEST_F(AxisValuesTest, ClampedAxisMoveIsReportedOnce) {
    GetNcMachineSettings().leastIncrement = 0.001;
    GetNcMachineAxes().axes[6].clampState = 1;
    RunControlState& run = GetRunControlState();
    // 0 arms the report. The first reported move sets it to 1, and further moves then stay silent
    // until it is cleared again.
    run.jumpCheckSuppression = 0;
    GetCoordinateState().AdditionalAxisWords = 1;
    double p[3];
    Word(L'U', 5);
    ComputeChannelMachinePoint(p, 0);
    EXPECT_EQ(CountMessages(-2033), 1);
    EXPECT_EQ(run.jumpCheckSuppression, 1);
    Word(L'U', 6);
    ComputeChannelMachinePoint(p, 0);
    EXPECT_EQ(CountMessages(-2033), 1) << "the latch holds";
    EXPECT_EQ(GetAxisValueState().axes[6].programValue, 6.0) << "the value is still taken";
    // With the latch open again, only the size of the change can hold the report back: 6.0005 - 6
    // = 0.0005 is under the increment of 0.001.
    run.jumpCheckSuppression = 0;
    Word(L'U', 6.0005);
    ComputeChannelMachinePoint(p, 0);
    EXPECT_EQ(CountMessages(-2033), 1) << "below the least increment";
    GetNcMachineAxes().axes[6].clampState = 0;
    Word(L'U', 9);
    ComputeChannelMachinePoint(p, 0);
    EXPECT_EQ(CountMessages(-2033), 1) << "an unclamped axis moves freely";
    run.jumpCheckSuppression = 1;
}

TEST(AddressChangeAllowed, GAndMWordsOfTheBlock) {
    struct Case {
        double g; // -1: no G word
        bool m;
        int allowed;
    };
    // An M word alone does not forbid the change, but together with G98 it does. Without an M
    // word, G65 and G100 forbid it while G99.9 still allows it, so the limit lies at 100 itself.
    const Case cases[] = {{-1, false, 1}, {-1, true, 1}, {1, false, 1},  {65, false, 0}, {99.9, false, 1},
                          {100, false, 0}, {150, true, 0}, {98, false, 1}, {98, true, 0}};
    NcWordTable& t = GetNcWordTable();
    // A plain TEST has no fixture to prepare the shared word table, so the test lays it out before
    // the cases and again after the last one.
    LayOutWordChains(t);
    for (const Case& c : cases) {
        NcWordSlot& g = t.slots[NcWordSlotIndex(L'G')];
        g.setMark = c.g >= 0 ? 1 : 0;
        g.value = c.g;
        t.slots[NcWordSlotIndex(L'M')].setMark = c.m ? 1 : 0;
        EXPECT_EQ(AddressChangeAllowed(), c.allowed) << c.g << " " << c.m;
    }
    LayOutWordChains(t);
}

TEST(CopyBlockWordAttributes, AttributesAndTextOnlyTextAlwaysEnded) {
    NcWordSlot source, destination;
    source.flags = 2;
    source.decimalPoint = 1;
    source.negative = 1;
    source.setMark = 0;
    source.value = 7.0;
    source.orderIndex = 9;
    // Fills the whole array, so a plain copy would leave the destination without an end and wcslen
    // below would read past it. The copy has to give up the last character for the terminator.
    std::wmemset(source.text, L'x', kNcWordTextLength); // no terminator
    destination.setMark = 1;
    destination.value = 3.0;
    destination.orderIndex = 2;
    CopyBlockWordAttributes(destination, source);
    EXPECT_EQ(destination.flags, 2);
    EXPECT_EQ(destination.decimalPoint, 1);
    EXPECT_EQ(destination.negative, 1);
    EXPECT_EQ(std::wcslen(destination.text), static_cast<size_t>(kNcWordTextLength - 1));
    // Mark, value and order differ between the two slots, so these checks show that the
    // destination keeps its own.
    EXPECT_EQ(destination.setMark, 1);
    EXPECT_EQ(destination.value, 3.0);
    EXPECT_EQ(destination.orderIndex, 2);
}

} // namespace
