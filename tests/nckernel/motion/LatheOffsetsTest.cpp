// The lathe offset table over the tool channel's P tables, the offset result it gives, the turret
// tool offset of CUTCOMP_T, the groove offsets and the LATHE_OFFSET commands.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/LatheOffsetCommands.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/MotionState.h"
#include "toolform/toolform.h"

#include "MotionTestMachine.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <cmath>

using namespace motiontest;

namespace {

class LatheOffsetsTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        ClearP();
        ActivePlane() = 11;
        m_tool.number = 7;
        m_tool.kind = L'T';
        m_tool.type = 80000; // OUTERCUT
        m_tool.bitedigit = 3;
        GetToolChannel(CurrentToolChannel())->current.tool = &m_tool;
    }
    void TearDown() override {
        GetToolChannel(CurrentToolChannel())->current.tool = nullptr;
        for (wchar_t letter : {L'H', L'B'})
            GetNcWordTable().slots[NcWordSlotIndex(letter)].setMark = 0;
        ClearP();
        MotionProgramTest::TearDown();
    }
    static void ClearP() {
        for (auto& table : POffsetTables())
            std::fill(std::begin(table), std::end(table), 0.0);
    }
    // Row n: X, Z, nose radius, Y, tip, then the wear of X, Z, nose radius, Y.
    static void SetRow(int n, std::initializer_list<double> columns) {
        int c = 0;
        for (double v : columns)
            *LatheOffsetCell(n, static_cast<LatheColumn>(c++)) = v;
    }
    static void Word(wchar_t letter, double value) {
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
        w.setMark = 1;
        w.value = value;
    }
    static void ExpectVector(const double* v, double x, double y, double z) {
        EXPECT_NEAR(v[0], x, 1e-12);
        EXPECT_NEAR(v[1], y, 1e-12);
        EXPECT_NEAR(v[2], z, 1e-12);
    }
    tagToolList m_tool;
};

TEST_F(LatheOffsetsTest, RowsAreThePEntriesOfTheToolChannel) {
    // A P entry's integer is the tip, its eight values X, Z, R, Y geometry and their wear.
    POffsetTables()[0][4] = 2;
    for (int k = 1; k <= 8; ++k)
        POffsetTables()[k][4] = 10 * k;
    const double expected[kLatheColumnCount] = {10, 20, 30, 40, 2, 50, 60, 70, 80};
    for (int c = 0; c < kLatheColumnCount; ++c)
        EXPECT_EQ(*LatheOffsetCell(4, static_cast<LatheColumn>(c)), expected[c]) << c;
    EXPECT_EQ(LatheOffsetCell(0, LatheColumn::XGeometry), nullptr);
    EXPECT_EQ(LatheOffsetCell(513, LatheColumn::XGeometry), nullptr);
    EXPECT_NE(LatheOffsetCell(512, LatheColumn::YWear), nullptr);
}

TEST_F(LatheOffsetsTest, ToolOffsetNoseRadiusAndLengthOffsetOfARow) {
    SetRow(2, {10, 5, 0.4, 1, 3, 0.5, -0.25, 0.1, 0.125});
    SetRow(3, {0, 0, 0.8, 0, 0, 0, 0, 0.05, 0});
    int second = 0;
    GetLatheToolOffset(2, -1, &second, 2.0, false);
    const LatheOffsetState& s = GetLatheOffsetState();
    // Geometry plus wear, times the factor: X 10.5, Y 1.125, Z 4.75.
    ExpectVector(s.LatheToolOffsetVector, 21, 2.25, 9.5);
    EXPECT_EQ(second, 0);
    EXPECT_NEAR(s.NoseRadius[0], 0.5, 1e-12);
    EXPECT_NEAR(GetCompensationState().CompOffsetAmount, 0.5, 1e-12);
    ExpectVector(CurrentChannelState().toolLengthVector, 21, 2.25, 9.5);
    ExpectVector(GetToolOffsetState().ActiveLengthOffset, 21, 2.25, 9.5);
    ExpectVector(s.PublishedLatheOffset, 21, 2.25, 9.5);

    GetLatheToolOffset(2, 3, &second, 1.0, false);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(s.NoseRadius[1], 0.85, 1e-12) << "the radius of the second row";

    // A diameter-programmed X on a diameter lathe halves X, its wear with it.
    GetNcMachineSettings().lathe = 1;
    GetNcWordTable().slots[NcWordSlotIndex(L'X')].flags |= 1;
    GetLatheToolOffset(2, -1, nullptr, 1.0, false);
    ExpectVector(s.LatheToolOffsetVector, 5.25, 1.125, 4.75);
    GetNcWordTable().slots[NcWordSlotIndex(L'X')].flags &= ~1;
    GetNcMachineSettings().lathe = 0;

    for (int row : {0, 513, -1}) {
        GetLatheToolOffset(row, -1, nullptr, 1.0, false);
        ExpectVector(s.LatheToolOffsetVector, 0, 0, 0);
        EXPECT_EQ(s.NoseRadius[0], 0.0);
    }
    SetRow(2, {10, 5, 0.4});
    GetToolOffsetState().ToolCompEnabled = 0;
    GetLatheToolOffset(2, -1, nullptr, 1.0, false);
    ExpectVector(s.LatheToolOffsetVector, 0, 0, 0); // compensation switched off: nothing read
}

TEST_F(LatheOffsetsTest, NoseCentreOffsetOfEachTip) {
    SetRow(1, {0, 0, 0.4, 0, 3});
    GetToolOffsetState().DNumber = 1;
    const double* g = GetLatheOffsetState().GrooveOffsetVector;
    // (p, q): Z and X in the ZX plane.
    const double pq[10][2] = {{0, 0}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1},
                              {1, 0}, {0, 1}, {-1, 0}, {0, -1},  {0, 0}};
    for (int tip = 0; tip <= 9; ++tip) {
        SCOPED_TRACE(tip);
        EXPECT_NEAR(ComputeNoseCentreOffset(&m_tool, tip), 0.4 * pq[tip][0], 1e-12);
        ExpectVector(g, 0.4 * pq[tip][1], 0, 0.4 * pq[tip][0]);
    }
    ComputeNoseCentreOffset(&m_tool, -1); // the row's tip 3
    ExpectVector(g, -0.4, 0, -0.4);
    ActivePlane() = 13;
    ComputeNoseCentreOffset(&m_tool, 1);
    ExpectVector(g, 0, 0.4, 0.4);
    ActivePlane() = 10;
    GetGrooveOffset(&m_tool, 1);
    ExpectVector(g, 0, 0, 0);
    ActivePlane() = 11;
    GetGrooveOffset(nullptr, 1);
    ExpectVector(g, 0, 0, 0);
}

// A tip number read from a tool file may be anything: one that names no tip gives no nose offset
// and no turned tip, whatever its size.
TEST_F(LatheOffsetsTest, TipsBeyondAnyIntegerNameNoTip) {
    GetNcMachineSettings().controlPoint = 1; // MACHINE_ZEROPT
    for (double tip : {1e20, -1e20, 3e9, std::nan("")}) {
        SCOPED_TRACE(tip);
        SetRow(1, {0, 0, 0.4, 0, tip});
        GetToolOffsetState().DNumber = 1;
        EXPECT_EQ(ComputeNoseCentreOffset(&m_tool, -1), 0.0);
        ExpectVector(GetLatheOffsetState().GrooveOffsetVector, 0, 0, 0);

        SetRow(2, {10, 5, 0.4, 0, tip});
        Word(L'H', 2);
        Word(L'B', 90);
        OnCmd_CUTCOMP_T(nullptr, nullptr);
        const double kept = *LatheOffsetCell(2, LatheColumn::Tip);
        EXPECT_FALSE(kept >= 1.0 && kept <= 8.0) << kept;
        Word(L'H', 2);
        OnCmd_CUTCOMP_T_CANCEL(nullptr, nullptr);
    }
}

TEST_F(LatheOffsetsTest, TipTurnsWithTheBAngle) {
    const struct {
        double b;
        int turned[10]; // tips 0 to 9
    } cases[] = {
        {-120, {0, 4, 1, 2, 3, 8, 5, 6, 7, 9}},  {-45, {0, 4, 1, 2, 3, 8, 5, 6, 7, 9}},
        {-44.9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {44.9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {45, {0, 2, 3, 4, 1, 6, 7, 8, 5, 9}},    {120, {0, 2, 3, 4, 1, 6, 7, 8, 5, 9}},
    };
    for (const auto& c : cases)
        for (int tip = 0; tip <= 9; ++tip)
            EXPECT_EQ(TurnedTipNumber(tip, c.b), c.turned[tip]) << c.b << " " << tip;
    for (double b : {-120.001, 120.001, std::nan("")})
        EXPECT_EQ(TurnedTipNumber(1, b), -1) << b;
}

TEST_F(LatheOffsetsTest, CutcompTTurnsTheRowAboutTheB) {
    GetNcMachineSettings().controlPoint = 1; // MACHINE_ZEROPT
    SetRow(2, {10, 5, 0.4, 0, 3});
    Word(L'H', 2);
    Word(L'B', 90);
    ASSERT_EQ(OnCmd_CUTCOMP_T(nullptr, nullptr), 0);
    EXPECT_EQ(LengthCompMode(), 1514);
    // a = -90 degrees: Z' = X sin a + Z cos a = -10, X' = X cos a - Z sin a = 5.
    ExpectVector(GetLatheOffsetState().LatheToolOffsetVector, 5, 0, -10);
    ExpectVector(CurrentChannelState().toolLengthVector, 5, 0, -10);
    EXPECT_EQ(*LatheOffsetCell(2, LatheColumn::Tip), 4.0) << "the turned tip stays";
    EXPECT_EQ(*LatheOffsetCell(2, LatheColumn::XGeometry), 10.0);
    EXPECT_EQ(*LatheOffsetCell(2, LatheColumn::ZGeometry), 5.0);
    EXPECT_EQ(GetNcWordTable().slots[NcWordSlotIndex(L'B')].setMark, 0) << "the B word is used up";

    ASSERT_EQ(OnCmd_CUTCOMP_T_CANCEL(nullptr, nullptr), 0);
    EXPECT_EQ(LengthCompMode(), 1520);
    ExpectVector(GetLatheOffsetState().LatheToolOffsetVector, 0, 0, 0);
    ExpectVector(CurrentChannelState().toolLengthVector, 0, 0, 0);
    EXPECT_EQ(OnCmd_CUTCOMP_T_CANCEL(nullptr, nullptr), -1) << "nothing to cancel";
}

TEST_F(LatheOffsetsTest, CutcompTRefusesAnAngleBeyond120AndRowsOutside1To240) {
    GetNcMachineSettings().controlPoint = 1;
    SetRow(2, {10, 5, 0.4, 0, 3});
    Word(L'H', 2);
    Word(L'B', 130);
    EXPECT_EQ(OnCmd_CUTCOMP_T(nullptr, nullptr), -1);
    EXPECT_EQ(CountMessages(-2100), 1);
    ExpectVector(GetLatheOffsetState().LatheToolOffsetVector, 0, 0, 0);
    m_tool.type = 90001; // a mill tool has no tip to turn
    Word(L'B', 130);
    EXPECT_EQ(OnCmd_CUTCOMP_T(nullptr, nullptr), 0);
    EXPECT_EQ(CountMessages(-2100), 1);
    for (double h : {0.0, 241.0}) {
        LengthCompMode() = 1520;
        Word(L'H', h);
        EXPECT_EQ(OnCmd_CUTCOMP_T(nullptr, nullptr), -1) << h;
        EXPECT_EQ(LengthCompMode(), 1514) << h;
    }
}

TEST_F(LatheOffsetsTest, GrooveOffsetsShiftByTheWidthOnceAndCancel) {
    m_tool.type = 80002; // OUTERGROOVE, insert width 4
    m_tool.count2 = 1;
    m_tool.cells[48].value = 4;
    ASSERT_EQ(GrooveWidth(m_tool), 4.0);
    SetRow(1, {10, 5, 0.4, 0, 3});
    GetToolOffsetState().DNumber = 1;
    GetLatheToolOffset(1, -1, nullptr, 1.0, false);
    GetCoordinateState().WorkOffset[0] = 100;
    UpdateWorkPosition(); // program = machine less the offsets now in force
    const double machineX = MachinePosition()[0];
    const double programX = ProgramPosition()[0];
    const LatheOffsetState& s = GetLatheOffsetState();
    const double* channel = CurrentChannelState().toolLengthVector;

    // Tip 3 is tip 4 in the tool-setting frame: X + w, nose tip 1.
    for (int twice = 0; twice < 2; ++twice) {
        ASSERT_EQ(OnCmd_GROOVEOFFSET_X(nullptr, nullptr), 0);
        EXPECT_EQ(GetNcInterpreterState().grooveOffsetMode, 1631);
        ExpectVector(channel, 14, 0, 5);
        ExpectVector(s.GrooveOffsetVector, 0.4, 0, 0.4);
        EXPECT_EQ(MachinePosition()[0], machineX);
        EXPECT_NEAR(ProgramPosition()[0] - programX, -4, 1e-9) << "by the width, not the work offset";
    }
    ASSERT_EQ(OnCmd_GROOVEOFFSET_Z(nullptr, nullptr), 0);
    EXPECT_EQ(GetNcInterpreterState().grooveOffsetMode, 1632);
    ExpectVector(channel, 10, 0, 1); // the X shift undone first; Z - w, nose tip 3
    ExpectVector(s.GrooveOffsetVector, -0.4, 0, -0.4);
    ASSERT_EQ(OnCmd_GROOVEOFFSET_CANCEL(nullptr, nullptr), 0);
    EXPECT_EQ(GetNcInterpreterState().grooveOffsetMode, 1630);
    ExpectVector(channel, 10, 0, 5);
    ExpectVector(s.LatheToolOffsetVector, 10, 0, 5);
    EXPECT_NEAR(ProgramPosition()[0], programX, 1e-9);

    m_tool.bitedigit = 7; // not a grooving direction
    ASSERT_EQ(OnCmd_GROOVEOFFSET_X(nullptr, nullptr), 0);
    EXPECT_EQ(GetNcInterpreterState().grooveOffsetMode, 1630);
}

// On a YZ work table with the tool-setting frame unturned, tip 3 is tip 2 in the frame: the X
// shift goes the other way (X - w) and the nose offset is taken at tip 3.
TEST_F(LatheOffsetsTest, GrooveOffsetReadsTheTipThroughTheWorkTablesFrame) {
    m_tool.type = 80002; // OUTERGROOVE, insert width 4
    m_tool.count2 = 1;
    m_tool.cells[48].value = 4;
    SetRow(1, {10, 5, 0.4, 0, 3});
    GetToolOffsetState().DNumber = 1;
    GetLatheToolOffset(1, -1, nullptr, 1.0, false);
    NcMachineSettings& m = GetNcMachineSettings();
    const int32_t table = m.workTablePlane;
    m.workTablePlane = 13;
    const int result = OnCmd_GROOVEOFFSET_X(nullptr, nullptr);
    m.workTablePlane = table;
    ASSERT_EQ(result, 0);
    EXPECT_EQ(GetNcInterpreterState().grooveOffsetMode, 1631);
    ExpectVector(CurrentChannelState().toolLengthVector, 6, 0, 5);
    ExpectVector(GetLatheOffsetState().GrooveOffsetVector, -0.4, 0, -0.4);
    ASSERT_EQ(OnCmd_GROOVEOFFSET_CANCEL(nullptr, nullptr), 0);
}


// LATHE_OFFSET and its cancel on a machine controlled at the machine zero point: the row's
// radial value on the lathe plane's axis, the offset it gives, the row left as it was.
class LatheOffsetCommandsTest : public LatheOffsetsTest {
protected:
    void SetUp() override {
        LatheOffsetsTest::SetUp();
        GetNcMachineSettings().controlPoint = 1; // MACHINE_ZEROPT
        LengthCompMode() = 1520;
    }
    void TearDown() override {
        GetNcWordTable().slots[NcWordSlotIndex(L'R')].setMark = 0;
        for (wchar_t letter : {L'X', L'Y'})
            GetNcWordTable().slots[NcWordSlotIndex(letter)].flags = 0;
        GetNcRunState().RunMode = 0;
        GetToolOffsetState().ToolCompEnabled = 1;
        LatheOffsetsTest::TearDown();
    }
    static NcCommandDef Def(const wchar_t* option = nullptr) {
        NcCommandDef d;
        d.value = kNcNotGiven;
        if (option) std::wcsncpy(d.options[0], option, kNcOptionLength);
        return d;
    }
};

TEST_F(LatheOffsetCommandsTest, RadialValueGoesOnTheLathePlanesAxis) {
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
        SetRow(2, {10, 5, 0.4, 3, 3.7});
        ActivePlane() = c.plane;
        GetNcMachineSettings().lathe = c.lathe;
        for (wchar_t letter : {L'X', L'Y'})
            GetNcWordTable().slots[NcWordSlotIndex(letter)].flags = letter == c.diameterLetter ? 1 : 0;
        GetNcWordTable().slots[NcWordSlotIndex(L'R')].setMark = 0;
        if (c.r >= 0) Word(L'R', c.r);
        Word(L'H', 2);
        NcCommandDef def = Def(c.option);
        Records().clear();
        ASSERT_EQ(OnCmd_LATHE_OFFSET(nullptr, &def), 0);
        EXPECT_EQ(LengthCompMode(), 1514);
        ExpectVector(GetLatheOffsetState().LatheToolOffsetVector, c.x, c.y, c.z);
        ExpectVector(CurrentChannelState().toolLengthVector, c.x, c.y, c.z);
        EXPECT_EQ(GetToolOffsetState().DNumber, 2);
        // The P text of the lathe offset in use shows the row, as a turret word's does; the length
        // word's text is not the lathe offset's.
        EXPECT_EQ(std::wstring(GetMotionStatusTexts().offsetNumber), L"P0002");
        EXPECT_EQ(std::wstring(GetMotionStatusTexts().lengthOffsetWord), L"");
        // The row holds its own values again, the tip as its whole part.
        const double kept[5] = {10, 5, 0.4, 3, 3};
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(*LatheOffsetCell(2, static_cast<LatheColumn>(col)), kept[col]) << col;
        EXPECT_EQ(Points(403, 0).size(), 1u) << "the change is marked by a rapid point";
        LengthCompMode() = 1520;
    }
}

TEST_F(LatheOffsetCommandsTest, CasesThatOnlySetTheStateOrRefuse) {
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
        std::copy(before, before + 3, GetLatheOffsetState().LatheToolOffsetVector);
        GetNcMachineSettings().controlPoint = c.controlPoint;
        GetNcRunState().RunMode = c.runMode;
        GetToolOffsetState().ToolCompEnabled = static_cast<int16_t>(c.compEnabled);
        GetNcWordTable().slots[NcWordSlotIndex(L'H')].setMark = 0;
        if (c.h != 0) Word(L'H', c.h);
        NcCommandDef def = Def();
        EXPECT_EQ(OnCmd_LATHE_OFFSET(nullptr, &def), c.result);
        EXPECT_EQ(LengthCompMode(), c.state);
        ExpectVector(GetLatheOffsetState().LatheToolOffsetVector, 1, 2, 3);
    }
    GetToolOffsetState().ToolCompEnabled = 1;
}

TEST_F(LatheOffsetCommandsTest, CancelEndsTheOffsetOnlyWhenOneIsActive) {
    SetRow(4, {8, 6, 0.4, 0, 2});
    Word(L'H', 4);
    NcCommandDef def = Def();
    ASSERT_EQ(OnCmd_LATHE_OFFSET(nullptr, &def), 0);
    ExpectVector(GetLatheOffsetState().PublishedLatheOffset, 8, 0, 6);
    GetNcWordTable().slots[NcWordSlotIndex(L'H')].setMark = 0;
    NcCommandDef cancel = Def();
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
    for (int state : {1510, 1511, 1512}) {
        LengthCompMode() = state;
        EXPECT_EQ(OnCmd_LATHE_OFFSET_CANCEL(nullptr, &cancel), 0) << state;
    }
    LengthCompMode() = 1514;
    GetNcRunState().RunMode = 1204;
    EXPECT_EQ(OnCmd_LATHE_OFFSET_CANCEL(nullptr, &cancel), -1);
    EXPECT_EQ(LengthCompMode(), 1514);
}

TEST_F(LatheOffsetCommandsTest, CommandRowsAreBound) {
    for (const wchar_t* keyword : {L"LATHE_OFFSET", L"LATHE_OFFSET_CANCEL"}) {
        const int row = FindCommandRow(keyword);
        ASSERT_GE(row, 0);
        EXPECT_TRUE(RowUsesHandlerOf(row, keyword));
    }
    EXPECT_EQ(NcCommandTable[FindCommandRow(L"LATHE_OFFSET")].handler, &OnCmd_LATHE_OFFSET);
    EXPECT_EQ(NcCommandTable[FindCommandRow(L"LATHE_OFFSET_CANCEL")].handler, &OnCmd_LATHE_OFFSET_CANCEL);
}

} // namespace
