// LATHE_OFFSET and its cancel on a machine controlled at the machine zero point: the row's
// radial value on the lathe plane's axis, the offset it gives, the row left as it was.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/LatheOffsetCommands.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"

#include "MotionTestMachine.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace motiontest;

namespace {

// The tests call the command handlers directly instead of running a program. Each one fills a row
// of the offset tables, marks the words a block would carry, calls the handler and reads the
// outcome from shared state: compensation mode, offset vectors, status texts and motion records.
// That state outlives a single call, so whatever a case changes has to be set again before the
// next case. Mode 1514 is what LATHE_OFFSET leaves and 1520 is what its cancel leaves.
class LatheOffsetCommandTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        ClearRows();
        ActivePlane() = 11;
        GetNcMachineSettings().controlPoint = 1; // MACHINE_ZEROPT
        // Starts with no offset in force, so a 1514 read later can only come from the handler
        // under test.
        LengthCompMode() = 1520;
    }
    void TearDown() override {
        // The word table is shared, and a word left marked here would look programmed to the next
        // test that calls a handler.
        for (wchar_t letter : {L'H', L'R'})
            GetNcWordTable().slots[NcWordSlotIndex(letter)].setMark = 0;
        for (wchar_t letter : {L'X', L'Y'})
            GetNcWordTable().slots[NcWordSlotIndex(letter)].flags = 0;
        ClearRows();
        GetNcRunState().RunMode = 0;
        MotionProgramTest::TearDown();
    }
    static void ClearRows() {
        for (auto& table : POffsetTables())
            std::fill(std::begin(table), std::end(table), 0.0);
    }
    // Values go into the columns in LatheColumn order from 0. A shorter list leaves the remaining
    // columns as they were.
    static void SetRow(int n, std::initializer_list<double> columns) {
        int c = 0;
        for (double v : columns)
            *LatheOffsetCell(n, static_cast<LatheColumn>(c++)) = v;
    }
    // Marks the word as programmed. The mark stays until a test or TearDown clears it, so a case
    // without the word must clear it first.
    static void Word(wchar_t letter, double value) {
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
        w.setMark = 1;
        w.value = value;
    }
    static NcCommandDef Def(const wchar_t* option = nullptr) {
        NcCommandDef d;
        d.value = kNcNotGiven;
        if (option) std::wcsncpy(d.options[0], option, kNcOptionLength);
        return d;
    }
    static void ExpectVector(const double* v, double x, double y, double z) {
        EXPECT_NEAR(v[0], x, 1e-12);
        EXPECT_NEAR(v[1], y, 1e-12);
        EXPECT_NEAR(v[2], z, 1e-12);
    }
};

// The row gives X 10, Z 5 and Y 3. On the ZX plane the radial 10 lands on X and Y becomes 0, on
// the YZ plane the same 10 moves to Y, and on the XY plane 10 and 3 both stay. With the plane
// option the radial value is the row's 3 instead. In diameter mode it is 10 / 2 = 5.
TEST_F(LatheOffsetCommandTest, RadialValueGoesOnTheLathePlanesAxis) {
    struct Case {
        const char* name;
        int plane;
        double r; // -1: no R word
        const wchar_t* option;
        int lathe;
        wchar_t diameterLetter;
        double x, y, z; // the offset vector
    };
    const Case cases[] = {
        {"ZX plane: on X", 11, -1, nullptr, 0, 0, 10, 0, 5},
        {"YZ plane: on Y", 13, -1, nullptr, 0, 0, 0, 10, 5},
        {"XY plane: both stay", 10, -1, nullptr, 0, 0, 10, 3, 5},
        {"R0 is as no R", 13, 0, nullptr, 0, 0, 0, 10, 5},
        {"R1 names X whatever the plane", 13, 1, nullptr, 0, 0, 10, 0, 5},
        {"R2 names Y", 11, 2, nullptr, 0, 0, 0, 10, 5},
        {"R3 leaves both", 11, 3, nullptr, 0, 0, 10, 3, 5},
        {"plane option takes the Y geometry", 11, -1, L"PLANE", 0, 0, 3, 0, 5},
        // Diameter mode: the radial value is half of X; doubled again for the X diameter word and
        // halved by the offset computation for it.
        {"diameter X", 11, -1, nullptr, 1, L'X', 5, 0, 5},
        {"diameter mode without a marked X", 11, -1, nullptr, 1, 0, 5, 0, 5},
        {"diameter Y on the YZ plane", 13, -1, nullptr, 1, L'Y', 0, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten for each case because the call leaves 3 in the last column; otherwise only the
        // first case would start from 3.7.
        SetRow(2, {10, 5, 0.4, 3, 3.7});
        ActivePlane() = c.plane;
        GetNcMachineSettings().lathe = c.lathe;
        // Both letters are written each time, so the diameter flag of the case before cannot
        // linger. A letter of 0 matches neither and clears both.
        for (wchar_t letter : {L'X', L'Y'})
            GetNcWordTable().slots[NcWordSlotIndex(letter)].flags = letter == c.diameterLetter ? 1 : 0;
        // R0 must reach the handler as a marked word of value 0, unlike a missing R, so the mark
        // is cleared and set again only for r >= 0.
        GetNcWordTable().slots[NcWordSlotIndex(L'R')].setMark = 0;
        if (c.r >= 0) Word(L'R', c.r);
        Word(L'H', 2);
        NcCommandDef def = Def(c.option);
        // Emptied so that the rapid point counted below belongs to this call alone.
        Records().clear();
        ASSERT_EQ(OnCmd_LATHE_OFFSET(nullptr, &def), 0);
        EXPECT_EQ(LengthCompMode(), 1514);
        ExpectVector(GetLatheOffsetState().LatheToolOffsetVector, c.x, c.y, c.z);
        ExpectVector(CurrentChannelState().toolLengthVector, c.x, c.y, c.z);
        EXPECT_EQ(GetToolOffsetState().DNumber, 2);
        EXPECT_EQ(std::wstring(GetMotionStatusTexts().lengthOffsetWord), L"P0002");
        // The row holds its own values again, the tip as its whole part.
        const double kept[5] = {10, 5, 0.4, 3, 3};
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(*LatheOffsetCell(2, static_cast<LatheColumn>(col)), kept[col]) << col;
        EXPECT_EQ(Points(403, 0).size(), 1u) << "the change is marked by a rapid point";
        LengthCompMode() = 1520;
    }
}

// An H that is out of range, zero or not a number returns -1 but still leaves mode 1514, while
// reading ahead or switched-off compensation returns -1 with the mode still 1520. The vector must
// stay untouched in every case.
TEST_F(LatheOffsetCommandTest, CasesThatOnlySetTheStateOrRefuse) {
    SetRow(7, {10, 5, 0.4, 3, 3});
    const double before[3] = {1, 2, 3};
    struct Case {
        const char* name;
        double h; // 0: no H word
        int controlPoint, runMode, compEnabled;
        int result, state;
    };
    const Case cases[] = {
        {"no H word: the state only", 0, 1, 0, 1, 0, 1514},
        {"controlled at the tool's end: the state only", 7, 0, 0, 1, 0, 1514},
        {"H beyond the table", 600, 1, 0, 1, -1, 1514},
        {"H zero", 0.5, 1, 0, 1, -1, 1514},
        {"H no number", std::nan(""), 1, 0, 1, -1, 1514},
        {"reading ahead", 7, 1, 1204, 1, -1, 1520},
        {"compensation switched off", 7, 1, 0, 0, -1, 1520},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LengthCompMode() = 1520;
        // 1, 2, 3 matches nothing in row 7, so a vector that was recomputed or zeroed would show.
        std::copy(before, before + 3, GetLatheOffsetState().LatheToolOffsetVector);
        GetNcMachineSettings().controlPoint = c.controlPoint;
        GetNcRunState().RunMode = c.runMode;
        GetToolOffsetState().ToolCompEnabled = static_cast<int16_t>(c.compEnabled);
        GetNcWordTable().slots[NcWordSlotIndex(L'H')].setMark = 0;
        // Since 0 stands for no H word here, the zero case uses 0.5, whose whole part is 0. NaN
        // compares unequal to 0 and so is programmed too.
        if (c.h != 0) Word(L'H', c.h);
        NcCommandDef def = Def();
        EXPECT_EQ(OnCmd_LATHE_OFFSET(nullptr, &def), c.result);
        EXPECT_EQ(LengthCompMode(), c.state);
        ExpectVector(GetLatheOffsetState().LatheToolOffsetVector, 1, 2, 3);
    }
    // The last case leaves this at 0 and TearDown does not restore it. The loop uses only EXPECT
    // checks, so this line is reached even after a failure.
    GetToolOffsetState().ToolCompEnabled = 1;
}

TEST_F(LatheOffsetCommandTest, CancelEndsTheOffsetOnlyWhenOneIsActive) {
    SetRow(4, {8, 6, 0.4, 0, 2});
    Word(L'H', 4);
    NcCommandDef def = Def();
    ASSERT_EQ(OnCmd_LATHE_OFFSET(nullptr, &def), 0);
    ExpectVector(GetLatheOffsetState().PublishedLatheOffset, 8, 0, 6);
    // The cancel is called as a block of its own, without the H of the block before.
    GetNcWordTable().slots[NcWordSlotIndex(L'H')].setMark = 0;
    NcCommandDef cancel = Def();
    // The code number given here shows up in the status text checked below as G49.
    cancel.value = 49;
    ASSERT_EQ(OnCmd_LATHE_OFFSET_CANCEL(nullptr, &cancel), 0);
    EXPECT_EQ(LengthCompMode(), 1520);
    ExpectVector(GetLatheOffsetState().LatheToolOffsetVector, 0, 0, 0);
    ExpectVector(GetLatheOffsetState().PublishedLatheOffset, 0, 0, 0);
    ExpectVector(CurrentChannelState().toolLengthVector, 0, 0, 0);
    EXPECT_EQ(std::wstring(GetMotionStatusTexts().lengthComp), L"G49");
    EXPECT_EQ(GetMotionStatusTexts().lengthOffset[0], 0);
    // Right after a cancel there is nothing to cancel; nor while reading ahead.
    EXPECT_EQ(OnCmd_LATHE_OFFSET_CANCEL(nullptr, &cancel), -1);
    // These modes count as active too. They are set by hand, so only the mode decides whether the
    // cancel is accepted.
    for (int state : {1510, 1511, 1512}) {
        LengthCompMode() = state;
        EXPECT_EQ(OnCmd_LATHE_OFFSET_CANCEL(nullptr, &cancel), 0) << state;
    }
    // 1514 could be cancelled, so the refusal below comes from the run mode alone, and the mode
    // must survive it.
    LengthCompMode() = 1514;
    GetNcRunState().RunMode = 1204;
    EXPECT_EQ(OnCmd_LATHE_OFFSET_CANCEL(nullptr, &cancel), -1);
    EXPECT_EQ(LengthCompMode(), 1514);
}

TEST_F(LatheOffsetCommandTest, CommandRowsAreBound) {
    for (const wchar_t* keyword : {L"LATHE_OFFSET", L"LATHE_OFFSET_CANCEL"}) {
        const int row = FindCommandRow(keyword);
        // An ASSERT, because it ends the test before a negative row could be used as an index into
        // the command table below.
        ASSERT_GE(row, 0);
        EXPECT_TRUE(RowUsesHandlerOf(row, keyword));
    }
    EXPECT_EQ(NcCommandTable[FindCommandRow(L"LATHE_OFFSET")].handler, &OnCmd_LATHE_OFFSET);
    EXPECT_EQ(NcCommandTable[FindCommandRow(L"LATHE_OFFSET_CANCEL")].handler, &OnCmd_LATHE_OFFSET_CANCEL);
}

} // namespace
