// Initial and reference positions of the axes as the set-up pages read and write them.

#include "nckernel/GuiAxes.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/InitProgram.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/coords/MachinePositions.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/nctext/NcMessageList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>

namespace {

// Checks how axis positions, axis tables and work coordinates pass between the kernel's global
// records and the parameter pack. The calls under test read process-wide state, so the fixture
// copies three records, fills them with a known machine of seven axes over two channels, and puts
// the copies back at the end. A derived fixture adds base axes and a cleared work coordinate
// table. Test values are spaced so that a number tells which array and place it came from. The
// selected work coordinate and the kinematic routine are also restored where a test changes them.
class GuiAxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is freed and made anew, so the message counts of a test do not depend on what
        // ran before it.
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        // These are copies by value, and they have to be taken before the records are overwritten
        // below.
        m_axes = GetNcMachineAxes();
        m_channels = GetNcChannelTable();
        m_positions = GetMachinePositionRecord();
        NcMachineAxes& m = GetNcMachineAxes();
        m = NcMachineAxes{};
        // X Y Z C, U on X (an added axis of X kind), and a W of no linear kind; channel 0 has all but
        // the last X2, which belongs to channel 1.
        const struct {
            wchar_t letter;
            int32_t code;
        } axes[] = {{L'X', 110}, {L'Y', 111}, {L'Z', 148}, {L'C', 118}, {L'U', 110}, {L'W', 151}, {L'X', 110}};
        for (int i = 0; i < 7; ++i) {
            m.axes[i].letter = axes[i].letter;
            m.axes[i].code = axes[i].code;
        }
        m.axisCount = 7;
        NcChannelTable& t = GetNcChannelTable();
        t = NcChannelTable{};
        // Axis numbers in a channel record count from 1, so 7 means the machine's axes[6]. The -1
        // and the 0 name no axis: channel 0 counts four axes from the first list and two from the
        // second.
        const int32_t first[] = {1, 2, 3, 4, -1}, second[] = {5, 6, 0};
        std::copy(std::begin(first), std::end(first), t.records[0].firstAxes);
        std::copy(std::begin(second), std::end(second), t.records[0].secondAxes);
        t.records[1].firstAxes[0] = 7;
        GetMachinePositionRecord() = MachinePositionRecord{};
    }
    void TearDown() override {
        FreeMessageList();
        GetNcMachineAxes() = m_axes;
        GetNcChannelTable() = m_channels;
        GetMachinePositionRecord() = m_positions;
    }
    NcMachineAxes m_axes;
    NcChannelTable m_channels;
    MachinePositionRecord m_positions;
};

TEST_F(GuiAxesTest, PositionsOfAnAxisRoundTripThroughThePack) {
    tagGUIPackParams pack{};
    for (int k = 0; k < 5; ++k)
        pack.dValue[k] = 10.0 * (k + 1);
    ASSERT_EQ(guiSetAxisPosSetting(3, &pack), 0);
    tagGUIPackParams out{};
    ASSERT_EQ(guiGetAxisPosSetting(3, &out), 0);
    EXPECT_EQ(out.bFlag[0], L'C');
    EXPECT_EQ(out.bFlag[1], 1) << "C is rotary";
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(out.dValue[k], 10.0 * (k + 1));
        // The record is indexed by position set first and axis second, so the five values of one
        // axis lie in five different rows.
        EXPECT_EQ(GetMachinePositionRecord().axes[k][3], 10.0 * (k + 1));
    }
    ASSERT_EQ(guiGetAxisPosSetting(0, &out), 0);
    EXPECT_EQ(out.bFlag[1], 0);
    EXPECT_EQ(guiSetAxisPosSetting(3, nullptr), 0);
    EXPECT_EQ(guiGetAxisPosSetting(3, nullptr), -1);
    EXPECT_EQ(guiGetAxisPosSetting(15, &out), -1);
    // The count is taken after the refused read, so only the two refused writes are measured. Each
    // of them must add one message.
    const long before = GetMessageTotalCount();
    EXPECT_EQ(guiSetAxisPosSetting(-1, &pack), -1);
    EXPECT_EQ(guiSetAxisPosSetting(15, &pack), -1);
    EXPECT_EQ(GetMessageTotalCount(), before + 2);
    const NcMessageNode* m = FindMessageBySerial(before + 1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->msg.code, -3917);
}

TEST_F(GuiAxesTest, InitialAndReferencePositionsOfTheFirstChannel) {
    // The first point serves the channel's main X, Y and Z, the second the axes lettered U, V and
    // W. U carries the X code 110 and still takes its value from the second point, so the letter
    // decides there.
    guiSetInitAxis(qxpos{1, 2, 3}, qxpos{4, 5, 6});
    const double(&initial)[15] = GetMachinePositionRecord().axes[0];
    EXPECT_EQ(initial[0], 1.0);
    EXPECT_EQ(initial[1], 2.0);
    EXPECT_EQ(initial[2], 3.0) << "a Z kind of diameter code";
    EXPECT_EQ(initial[3], 0.0) << "C keeps its value";
    EXPECT_EQ(initial[4], 4.0) << "U takes b.x";
    EXPECT_EQ(initial[5], 6.0) << "W takes b.z whatever its kind";
    EXPECT_EQ(initial[6], 0.0) << "another channel's X";
    // Row 0 holds the initial positions and the reference positions follow it, so reference index
    // 2 lands in row 3.
    guiSetReferenceAxis(2, qxpos{7, 8, 9});
    const double(&reference)[15] = GetMachinePositionRecord().axes[3];
    EXPECT_EQ(reference[0], 7.0);
    EXPECT_EQ(reference[2], 9.0);
    EXPECT_EQ(reference[4], 0.0) << "U, V, W keep their reference positions";
    // Indexes 4 and -1 lie just outside the four reference positions. Index -1 would fall on the
    // row of initial positions if it were not refused.
    guiSetReferenceAxis(4, qxpos{100, 100, 100});
    guiSetReferenceAxis(-1, qxpos{100, 100, 100});
    for (int k = 0; k < 5; ++k)
        EXPECT_NE(GetMachinePositionRecord().axes[k][0], 100.0) << "no fifth reference position, set " << k;
}

TEST(GuiNextCoordTest, NextNamedWorkCoordinate) {
    ResetWorkCoordinateTable();
    WorkCoordEntry* table = WorkCoordinateTable();
    EXPECT_EQ(guiGetNextCoord(0, -1), -1);
    std::wcscpy(table[0].name, L"G54");
    std::wcscpy(table[54].name, L"P1");
    std::wcscpy(table[315].name, L"LAST");
    // The search begins after the given index: 53 finds 54, but 54 itself goes on to 315. An index
    // below -1 starts from the beginning, and one at or past the last entry finds nothing.
    const struct {
        long index;
        long next;
    } cases[] = {{-5, 0}, {-1, 0}, {0, 54}, {53, 54}, {54, 315}, {314, 315}, {315, -1}, {400, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(guiGetNextCoord(3, c.index), c.next) << c.index;
    ResetWorkCoordinateTable();
}

} // namespace

namespace {

TEST(GuiWorkCoordNameTest, NamesAndIndexesOfTheTable) {
    ResetWorkCoordinateTable();
    WorkCoordEntry* table = WorkCoordinateTable();
    std::wcscpy(table[2].name, L"G54");
    // Two entries share a name on purpose; the lookup below must answer the first of them, 2 and
    // not 9.
    std::wcscpy(table[9].name, L"G54");
    std::wcscpy(table[10].name, L"G54.1");
    // A name that fills all 16 characters has no terminator.
    std::wmemcpy(table[315].name, L"ABCDEFGHIJKLMNOP", 16);
    EXPECT_EQ(guiGetWorkCoordName(2), L"G54");
    EXPECT_EQ(guiGetWorkCoordName(315), L"ABCDEFGHIJKLMNOP");
    EXPECT_EQ(guiGetWorkCoordName(3), L"");
    EXPECT_EQ(guiGetWorkCoordName(-1), L"");
    EXPECT_EQ(guiGetWorkCoordName(316), L"");
    // Only whole names match. "G5" and "G54." are beginnings of stored names and find nothing, and
    // so do the first fifteen letters of the sixteen-letter name. The empty name answers -1
    // although the table is full of unnamed entries.
    const struct {
        const wchar_t* name;
        long index;
    } cases[] = {{L"G54", 2}, {L"G54.1", 10}, {L"G5", -1}, {L"G54.", -1}, {L"", -1},
                 {L"ABCDEFGHIJKLMNOP", 315}, {L"ABCDEFGHIJKLMNO", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(guiGetWorkCoordIndex(c.name), c.index) << std::wstring(c.name).size();
    ResetWorkCoordinateTable();
}

TEST(GuiWorkCoordNameTest, InitialWorkCoordIsTheSelectedEntry) {
    const double saved = WorkIndex();
    // The selection is kept as a double. 54.9 is cut to 54, not rounded, and a NaN gives 0; it
    // needs a case of its own because C++ leaves the conversion of a NaN to an integer undefined.
    const struct {
        double selection;
        long expected;
    } cases[] = {{-1.0, -1}, {2.0, 2}, {54.9, 54}, {std::nan(""), 0}};
    for (const auto& c : cases) {
        WorkIndex() = c.selection;
        EXPECT_EQ(guiGetInitialWorkCoord(), c.expected) << c.selection;
    }
    WorkIndex() = saved;
}

} // namespace

namespace {

// The fixture's axes with what the axis table reports: U is an added axis on X.
class GuiAxisTableTest : public GuiAxesTest {
protected:
    void SetUp() override {
        GuiAxesTest::SetUp();
        NcMachineAxes& m = GetNcMachineAxes();
        // These are the numbers reported for the axes. U and the second X repeat X's 56, and W
        // repeats Z's 58.
        const int32_t base[] = {56, 57, 58, 35, 56, 58, 56};
        for (int i = 0; i < 7; ++i)
            m.axes[i].baseAxis = base[i];
        m.axes[4].added = 1;
        ResetWorkCoordinateTable();
        m_work = WorkIndex();
    }
    void TearDown() override {
        ResetWorkCoordinateTable();
        WorkIndex() = m_work;
        GuiAxesTest::TearDown();
    }
    double m_work = 0.0;
};

TEST_F(GuiAxisTableTest, AxesOfEachChannelInMachineOrder) {
    EXPECT_EQ(guiGetAllAxisCnt(), 7);
    EXPECT_EQ(guiGetAxisCnt(0), 6);
    EXPECT_EQ(guiGetAxisCnt(1), 1);
    EXPECT_EQ(guiGetAxisCnt(2), 0);
    long kind = 0, number = 0;
    // The 9 is neither of the two answers expected below, so a call that left the mark unwritten
    // would be noticed.
    wchar_t letter = 0, added = 9;
    ASSERT_EQ(guiGetAddrname(0, 4, &kind, &letter, &number, &added), 0);
    EXPECT_EQ(kind, 110);
    EXPECT_EQ(letter, L'U');
    EXPECT_EQ(number, 56);
    EXPECT_EQ(added, 1);
    ASSERT_EQ(guiGetAddrname(1, 0, &kind, &letter, &number, &added), 0);
    EXPECT_EQ(letter, L'X') << "the second channel's first axis is the seventh of the machine";
    EXPECT_EQ(added, 0);
    kind = -7;
    EXPECT_EQ(guiGetAddrname(1, 1, &kind, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(kind, -7) << "no such axis: nothing written";
    // Outputs the caller does not want are passed as null; here only the letter is asked for.
    EXPECT_EQ(guiGetAddrname(0, 3, nullptr, &letter, nullptr, nullptr), 0);
    EXPECT_EQ(letter, L'C');
}

TEST_F(GuiAxisTableTest, WorkCoordinateReadAndWrittenByTheCallersAxisKinds) {
    WorkCoordEntry& e = WorkCoordinateTable()[54];
    std::wcscpy(e.name, L"G54");
    // Plain offsets start at 10, fixture offsets at 100 and per-axis offsets at 1000. A result of
    // 1002 can therefore only be axisOffset[2].
    for (int k = 0; k < 9; ++k) {
        e.offset[k] = 10.0 + k;
        e.fixtureOffset[k] = 100.0 + k;
    }
    for (int k = 0; k < 15; ++k)
        e.axisOffset[k] = 1000.0 + k;
    tagGUIPackParams pack{};
    // Axis 0 is of no known kind and lettered V: its letter must be read before the name overwrites
    // text 0. Axis 3 has an unknown kind and no letter flag: its value stays untouched.
    const int32_t kinds[] = {0, 111, 5800, 999, 118, 0, 146};
    for (int i = 0; i < 7; ++i)
        pack.lValue[8 + i] = kinds[i];
    pack.bFlag[0] = 1;
    pack.szText[0][0] = u'V';
    pack.bFlag[5] = 1;
    pack.szText[5][0] = u'U';
    pack.dValue[3] = -5.0;
    ASSERT_EQ(guiGetWorkCoordData(7, 54, &pack), 0);
    EXPECT_EQ(pack.szText[0][0], u'G');
    EXPECT_EQ(pack.szText[0][2], u'4');
    EXPECT_EQ(pack.szText[0][3], u'\0');
    // Letter V reads offset[7] = 17, kinds 111 and 146 both read offset[1] = 11, kind 5800 reads
    // the per-axis value 1002, kind 118 reads offset[5] = 15, and letter U reads offset[6] = 16.
    const double expected[] = {17.0, 11.0, 1002.0, -5.0, 15.0, 16.0, 11.0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pack.dValue[i], expected[i]) << "axis " << i;
    e.fixtureOffsetOn = 1;
    pack.lValue[8] = 110;
    ASSERT_EQ(guiGetWorkCoordData(0, 54, &pack), 0);
    EXPECT_EQ(pack.dValue[0], 100.0) << "X from the fixture set while its flag is on";
    EXPECT_EQ(pack.dValue[4], 15.0) << "the rotary axes do not use the fixture set";
    EXPECT_EQ(guiGetWorkCoordData(0, 316, &pack), -1);
    EXPECT_EQ(guiGetWorkCoordData(0, -1, &pack), -1);
    EXPECT_EQ(guiGetWorkCoordData(0, 54, nullptr), -1);

    // The mark is raised by hand so that the write below has something to clear.
    GetInitProgramState().snapshotValid = true;
    tagGUIPackParams in{};
    // With the fixture set on, X, Y and Z go to the fixture offsets. Kind 117 goes to offset[4] as
    // 1.5 * 4 = 6, and letter W to offset[8] as 7.5. Kind 999 and the last axis, which has neither
    // kind nor letter, change only their per-axis values.
    const int32_t writeKinds[] = {110, 111, 148, 117, 0, 999, 0};
    for (int i = 0; i < 7; ++i) {
        in.lValue[8 + i] = writeKinds[i];
        in.dValue[i] = 1.5 * (i + 1);
    }
    in.bFlag[4] = 1;
    in.szText[4][0] = u'W';
    ASSERT_EQ(guiSetWorkCoordData(0, 54, &in), 0);
    EXPECT_FALSE(GetInitProgramState().snapshotValid) << "the next reset keeps values set by hand";
    EXPECT_EQ(e.fixtureOffset[0], 1.5);
    EXPECT_EQ(e.fixtureOffset[1], 3.0);
    EXPECT_EQ(e.fixtureOffset[2], 4.5);
    EXPECT_EQ(e.offset[0], 10.0) << "the plain X is left while the fixture set is on";
    EXPECT_EQ(e.offset[4], 6.0);
    EXPECT_EQ(e.offset[8], 7.5) << "lettered W";
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(e.axisOffset[i], 1.5 * (i + 1)) << "per-axis value " << i << " in every case";
    EXPECT_EQ(e.axisOffset[7], 1007.0);
    EXPECT_EQ(guiSetWorkCoordData(0, 400, &in), -1);
}

TEST_F(GuiAxisTableTest, CurrentWorkCoordinateCollectedByKind) {
    WorkCoordEntry& e = WorkCoordinateTable()[3];
    for (int k = 0; k < 9; ++k)
        e.offset[k] = 10.0 + k;
    tagGUIPackParams pack{};
    // Values are planted at two distant places of the pack, so that the clearing is seen to reach
    // beyond the fields the call fills.
    pack.dValue[0] = 99.0;
    pack.lValue[40] = 7;
    WorkIndex() = -1.0;
    guiGetCurrentWorkCoordData(0, &pack);
    EXPECT_EQ(pack.dValue[0], 0.0);
    EXPECT_EQ(pack.lValue[40], 0) << "no work coordinate selected: the whole pack cleared";
    WorkIndex() = 3.0;
    guiGetCurrentWorkCoordData(0, &pack);
    EXPECT_EQ(pack.lValue[8], 110);
    // The axis facts lie in parallel runs of the pack: kinds from lValue[8], numbers from
    // lValue[18], added marks in bFlag and letters in szText, each indexed by axis.
    EXPECT_EQ(pack.lValue[18 + 4], 56);
    EXPECT_EQ(pack.bFlag[4], 1);
    EXPECT_EQ(pack.szText[3][0], u'C');
    EXPECT_EQ(pack.dValueEx[0], 10.0) << "X";
    EXPECT_EQ(pack.dValueEx[1], 11.0) << "Y";
    EXPECT_EQ(pack.dValueEx[2], 12.0) << "Z of diameter kind 148";
    EXPECT_EQ(pack.dValueEx[5], 15.0) << "C";
    EXPECT_EQ(pack.dValueEx[6], 10.0) << "the added U of X kind reads the X offset and goes to U's slot";
    EXPECT_EQ(pack.dValueEx[3], 0.0);
}

TEST_F(GuiAxisTableTest, OffsetLayoutsNamesAndConversion) {
    tagGUIPackParams pack{};
    for (int k = 0; k < 15; ++k)
        pack.dValue[k] = k + 0.5;
    // One pack feeds three layouts. The per-axis offsets take fifteen values, while the older
    // layout and the fixture set take nine. lValue[8] matters only to the fixture call, which
    // reads its on/off flag there.
    guiSetWorkCoordOffset(8, pack);
    guiSetWorkCoordOffsetOld(8, pack);
    pack.lValue[8] = 1;
    guiSetWorkCoordFixtureOffset(8, pack);
    guiSetWorkCoordName(8, L"ABCDEFGHIJKLMNOPQRS");
    guiSetWorkCoordName(-1, L"X");
    guiSetWorkCoordOffset(316, pack);
    const WorkCoordEntry& e = WorkCoordinateTable()[8];
    EXPECT_EQ(guiGetWorkCoordName(8), L"ABCDEFGHIJKLMNO") << "at most 15 characters";
    EXPECT_EQ(e.axisOffset[14], 14.5);
    EXPECT_EQ(e.offset[8], 8.5);
    EXPECT_EQ(e.fixtureOffsetOn, 1);
    EXPECT_EQ(e.fixtureOffset[8], 8.5);
    tagGUIPackParams out{};
    guiGetWorkCoordOffset(8, out);
    EXPECT_EQ(out.dValue[14], 14.5);
    // The pack is emptied between reads, so that a value left by the layout read before cannot
    // satisfy the checks of the next.
    out = tagGUIPackParams{};
    guiGetWorkCoordOffsetOld(8, out);
    EXPECT_EQ(out.dValue[8], 8.5);
    EXPECT_EQ(out.dValue[9], 0.0) << "the older layout has nine values";
    out = tagGUIPackParams{};
    guiGetWorkCoordFixtureOffset(8, out);
    EXPECT_EQ(out.lValue[8], 1);
    EXPECT_EQ(out.dValue[2], 2.5);

    // Conversion: the first channel's X Y Z C U W from the older layout; W has no known kind and
    // takes its value by letter, the second channel's X is left, as is a kind-5800 axis.
    GetNcMachineAxes().axes[2].code = 5800;
    WorkCoordEntry& f = WorkCoordinateTable()[200];
    for (int k = 0; k < 9; ++k)
        f.offset[k] = 20.0 + k;
    f.axisOffset[2] = -1.0;
    guiConvertWorkCoordOffset();
    // C takes offset[5] = 25. U has X's kind and takes offset[0] = 20, and W takes offset[8] = 28
    // by its letter. The -1.0 planted above survives on the axis of kind 5800.
    const double expected[] = {20.0, 21.0, -1.0, 25.0, 20.0, 28.0, 0.0};
    for (int a = 0; a < 7; ++a)
        EXPECT_EQ(f.axisOffset[a], expected[a]) << "axis " << a;
}

TEST_F(GuiAxisTableTest, CalcCoordPointWithoutKinematicsIsTheSum) {
    // The 90 degrees must have no effect here: without kinematics only the first and the last
    // point are added.
    const qxpos s = guiGetCalcCoordPoint(qxpos{1, 2, 3}, qxpos{0, 90, 0}, qxpos{10, 20, 30});
    EXPECT_EQ(s.x, 11.0);
    EXPECT_EQ(s.y, 22.0);
    EXPECT_EQ(s.z, 33.0);
}

// A table routine whose request 47 turns by the first angle about Z and shifts by 100 in X.
double* QuarterTurnRoutine(double* out, int request, double* a, double*, double*, double*) {
    // The caller gets its answer through the shared matrix; the output array is only zeroed.
    out[0] = out[1] = out[2] = 0.0;
    if (request == KREQ_REVERSE_ROTATION && a != nullptr) {
        const double t = *a * 3.14159265358979323846 / 180.0;
        // The matrix is written row by row with the shift in the fourth column, so x becomes x cos
        // t - y sin t + 100.
        const double m[16] = {std::cos(t), -std::sin(t), 0, 100, std::sin(t), std::cos(t), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::copy(m, m + 16, RotaryInverseMatrix());
    }
    return out;
}

TEST_F(GuiAxisTableTest, CalcCoordPointCarriedByTheRoutinesMatrix) {
    const int slot = CurrentRoutineIndex();
    const KinematicRoutine saved = GetKinematicRoutine(slot);
    double savedMatrix[16];
    std::copy(RotaryInverseMatrix(), RotaryInverseMatrix() + 16, savedMatrix);
    SetKinematicRoutine(slot, QuarterTurnRoutine);
    const qxpos s = guiGetCalcCoordPoint(qxpos{1, 0, 3}, qxpos{90, 0, 0}, qxpos{1, 0, 0});
    // Routine and matrix are process-wide, so both are put back before the results are checked.
    SetKinematicRoutine(slot, saved);
    std::copy(savedMatrix, savedMatrix + 16, RotaryInverseMatrix());
    EXPECT_NEAR(s.x, 100.0, 1e-12) << "(2, 0, 3) turned a quarter about Z, then shifted";
    EXPECT_NEAR(s.y, 2.0, 1e-12);
    EXPECT_NEAR(s.z, 3.0, 1e-12);
}

} // namespace
