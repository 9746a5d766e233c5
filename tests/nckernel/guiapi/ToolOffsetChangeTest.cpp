// The lathe tool word that shifts the tool length by the offset table: its nine packings, the tool
// change and state record, the shift from the table or from the tool's geometry, and its turning.
#include "StockSlotFixture.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/machinedef/ToolOffsetChange.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"

#include <cmath>
#include <cwchar>
#include <vector>

using namespace stockslots;

namespace {

std::vector<std::vector<double>> g_stateRecords;

NcCommandDef Def(std::initializer_list<const wchar_t*> options) {
    NcCommandDef d;
    int i = 0;
    for (const wchar_t* o : options)
        std::wcscpy(d.options[i++], o);
    return d;
}

} // namespace

TEST(ToolOffsetWordTest, Packings) {
    struct Case {
        const wchar_t* word;
        double x, b;
        int packing;
        int32_t tool, offset, second;
        double angle;
    };
    const Case cases[] = {
        {L"tthh", 102, 0, 1, 1, 2, 0, 0},          {L"th", 12, 0, 2, 1, 2, 0, 0},
        {L"nntthh", 30102, 0, 3, 1, 2, 3, 0},     {L"tthhnn", 10203, 0, 4, 1, 2, 3, 0},
        {L"ttthhh", 12034, 0, 5, 12, 34, 0, 0},   {L"ttthhhB", 12034.01, 0, 6, 12, 34, 0, 90},
        {L"nntt00", 30100, 0, 7, 1, 0, 3, 0},     {L"tthhB", 102.11, 0, 8, 1, 2, 0, 180},
        {L"nntthhB", 30102, 45, 9, 1, 2, 3, 45},  {L"tthhB", 102.02, 0, 8, 1, 2, 0, 0},
        {L"TTHH", 405, 0, 1, 4, 5, 0, 0},         {L"other", 405, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x);
        NcCommandDef d = Def({L"AUTO", c.word});
        const ToolOffsetWord w = SplitToolOffsetWord(&d, c.x, c.b);
        EXPECT_EQ(w.packing, c.packing);
        EXPECT_EQ(w.tool, c.tool);
        EXPECT_EQ(w.offset, c.offset);
        EXPECT_EQ(w.second, c.second);
        EXPECT_EQ(w.angle, c.angle);
    }
    // The first packing word in search order decides, not the first option.
    NcCommandDef both = Def({L"tthhnn", L"th"});
    EXPECT_EQ(SplitToolOffsetWord(&both, 12, 0).packing, 2);
    const double fractions[][2] = {{0.01, 90}, {0.03, 90}, {0.10, 90}, {0.14, 90}, {0.90, 90},
                                   {0.11, 180}, {0.15, 180}, {0.02, 0}, {0.12, 0}, {0.0, 0}};
    for (const auto& f : fractions)
        EXPECT_EQ(ToolAngleFromFraction(7 + f[0]), f[1]) << f[0];
    EXPECT_EQ(ToolAngleFromFraction(1e300), 0);
}

class ToolOffsetChangeTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        GetNcMachineSettings().controlPoint = 1;
        GetToolOffsetState() = ToolOffsetState{};
        LengthCompMode() = 1520;
        ResetLatheOffsetState();
        GetToolSelectionState() = ToolSelectionState{};
        group.letter = L'T';
        g_stateRecords.clear();
        SetMotionRecordInterceptor([](int code, const double* values, int, int) {
            if (code == 1621) g_stateRecords.emplace_back(values, values + 21);
        });
    }
    void TearDown() override {
        SetMotionRecordInterceptor(nullptr);
        GetNcWordTable() = NcWordTable{};
        for (int row : {2, 3, 99})
            for (int c = 0; c < kLatheColumnCount; ++c)
                *LatheOffsetCell(row, static_cast<LatheColumn>(c)) = 0;
        GetNcMachineSettings().controlPoint = 0;
        std::fill(GetToolChannel(0)->toolOffsetOrigin, GetToolChannel(0)->toolOffsetOrigin + 3, 0.0);
        LengthCompMode() = 1520;
        StockSlotTest::TearDown();
    }
    // The mill tool T1 (reach 150) on station 1, then the rows (loading a tool file refills the
    // table): row 2 X 4, Z 7; row 3 nose radius 0.8.
    void MountMill() {
        MountTool("T1 FLAT 10 100 20 0 /3\r\n/3 STD_HOLDER 40 50\r\n", 1);
        *LatheOffsetCell(2, LatheColumn::XGeometry) = 4;
        *LatheOffsetCell(2, LatheColumn::ZGeometry) = 7;
        *LatheOffsetCell(3, LatheColumn::NoseRadius) = 0.8;
    }
    int Run(NcCommandDef& def, double x) {
        NcWordSlot& t = GetNcWordTable().slots[NcWordSlotIndex(L'T')];
        t.setMark = 1, t.value = x;
        return OnCmd_CHANGE_TOOL_OFFSET(&group, &def);
    }
    static void ExpectShift(double x, double y, double z) {
        const double* v = GetToolOffsetState().LengthOffsetVector;
        const double* f = GetToolChannel(0)->toolOffsetOrigin;
        const double expect[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(v[i], expect[i], 1e-12) << i;
            EXPECT_NEAR(f[i], expect[i], 1e-12) << i;
            EXPECT_NEAR(GetLatheOffsetState().PublishedLatheOffset[i], expect[i], 1e-12) << i;
        }
    }
    NcAddressGroup group;
};

// T010203 under the machine zero point: tool 1, the shift of row 2, the nose radius of row 3.
TEST_F(ToolOffsetChangeTest, PackedWordChangesToolAndShifts) {
    MountMill();
    NcCommandDef def = Def({L"tthhnn"});
    ASSERT_EQ(Run(def, 10203), 0);
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 1);
    EXPECT_EQ(GetToolSelectionState().TCodeValue, 1);
    EXPECT_EQ(GetToolOffsetState().HNumber, 2);
    ExpectShift(4, 0, 7);
    EXPECT_EQ(GetLatheOffsetState().NoseRadius[0], 0.8);
    EXPECT_EQ(LengthCompMode(), 1510);
    ASSERT_FALSE(g_stateRecords.empty());
    EXPECT_EQ(g_stateRecords.back()[6], 12.0);

    // TOOL_AXIS selects the second length mode.
    NcCommandDef axis = Def({L"tthh", L"TOOL_AXIS"});
    ASSERT_EQ(Run(axis, 102), 0);
    EXPECT_EQ(LengthCompMode(), 1511);
    ExpectShift(4, 0, 7);
}

// With the tool tip programmed the tool still changes and the state record is written, but the
// length shift is neither cancelled nor applied.
TEST_F(ToolOffsetChangeTest, ToolTipProgrammedKeepsTheShift) {
    MountMill();
    GetNcMachineSettings().controlPoint = 0;
    GetToolOffsetState().LengthOffsetVector[2] = 33;
    LengthCompMode() = 1510;
    NcCommandDef def = Def({L"tthh"});
    ASSERT_EQ(Run(def, 102), 0);
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 1);
    EXPECT_EQ(g_stateRecords.size(), 1u);
    EXPECT_EQ(GetToolOffsetState().LengthOffsetVector[2], 33);
    EXPECT_EQ(LengthCompMode(), 1510);
}

// OMIT without an H word: row 99 is written from the tool's geometry and used.
TEST_F(ToolOffsetChangeTest, OmitComputesTheScratchRow) {
    MountMill();
    NcCommandDef def = Def({L"tthh", L"OMIT"});
    ASSERT_EQ(Run(def, 102), 0);
    EXPECT_EQ(*LatheOffsetCell(99, LatheColumn::ZGeometry), 150);
    EXPECT_EQ(*LatheOffsetCell(99, LatheColumn::XGeometry), 0);
    EXPECT_EQ(*LatheOffsetCell(99, LatheColumn::NoseRadius), 5);
    ExpectShift(0, 0, 150);
    // With an H word in the block row 2 is used as written.
    GetNcWordTable().slots[NcWordSlotIndex(L'H')].setMark = 1;
    ASSERT_EQ(Run(def, 102), 0);
    ExpectShift(4, 0, 7);
}

// ROT turns the shift by the word's angle; ROTCD only for turning tools or a turning frame.
TEST_F(ToolOffsetChangeTest, RotatedShift) {
    MountMill();
    NcCommandDef rot = Def({L"tthhB", L"ROT"});
    ASSERT_EQ(Run(rot, 102.01), 0);
    ExpectShift(7, 0, -4);
    NcCommandDef rotcd = Def({L"tthhB", L"ROTCD"});
    ASSERT_EQ(Run(rotcd, 102.01), 0);
    ExpectShift(4, 0, 7);
    EXPECT_EQ(NcCommandTable[FindCommandRow(L"CHANGE_TOOL_OFFSET")].handler, &OnCmd_CHANGE_TOOL_OFFSET);
}

// The tool-setting frame: a turning frame turns the shift by rows of its rotation, and a turning
// tool's nose point is mapped through the frame's matrix even while the frame is off.
TEST_F(ToolOffsetChangeTest, ToolSettingFrameTurnsShiftAndNosePoint) {
    ToolChannelRecord* rec = GetToolChannel(0);
    const ToolSettingFrame saved = rec->frame;
    // A quarter turn about Z for row vectors: (1, 0, 0) becomes (0, 1, 0).
    rec->frame.matrix = tagSLm4x4s{{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    rec->frame.enabled = 1;
    MountMill();
    NcCommandDef rotcd = Def({L"tthh", L"ROTCD"});
    ASSERT_EQ(Run(rotcd, 102), 0);
    ExpectShift(0, -4, 7);

    rec->frame.enabled = 0;
    MountTool("T1  0 4 RIGHTBITE OUTERCUT 4 50 58 19 11 35 9 S 2 0.4\r\n", 1);
    tagToolList* tool = rec->current.tool;
    ASSERT_NE(tool, nullptr);
    double v[3];
    double radius = 0;
    int32_t tip = 0;
    ASSERT_EQ(ComputeToolNosePosition(tool, 0, v, &radius, &tip), 0);
    ASSERT_GT(std::fabs(v[0]) + std::fabs(v[1]), 1e-6);
    ComputeAutoToolOffset(0, tool, 2, 3);
    // The nose point as a row vector times the matrix: (-y, x, z).
    const double xk = IsLatheDiameterLetter(L'X') ? 2.0 : 1.0;
    const double yk = IsLatheDiameterLetter(L'Y') ? 2.0 : 1.0;
    EXPECT_NEAR(*LatheOffsetCell(2, LatheColumn::XGeometry), xk * v[1], 1e-9);
    EXPECT_NEAR(*LatheOffsetCell(2, LatheColumn::YGeometry), -yk * v[0], 1e-9);
    EXPECT_NEAR(*LatheOffsetCell(2, LatheColumn::ZGeometry), -v[2], 1e-9);
    EXPECT_EQ(*LatheOffsetCell(2, LatheColumn::Tip), tip);
    EXPECT_EQ(*LatheOffsetCell(3, LatheColumn::NoseRadius), radius);
    rec->frame = saved;
}

// An index head turns the nose point as the kinematics turns the tool: a head that points the tool
// along -X (TOOL_ANGLE -X) puts the mill tool's reach of 150 into the X column.
TEST_F(ToolOffsetChangeTest, IndexHeadTurnsTheNosePoint) {
    MountMill();
    auto& head = GetNcMachineSettings().heads[0];
    const auto saved = head;
    head.set = true;
    const double quarterAboutY[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0}; // row form: (0, 0, -1) becomes (-1, 0, 0)
    std::copy(quarterAboutY, quarterAboutY + 9, head.matrix);
    ComputeAutoToolOffset(0, GetToolChannel(0)->current.tool, 2, 0);
    const double xk = IsLatheDiameterLetter(L'X') ? 2.0 : 1.0;
    EXPECT_NEAR(*LatheOffsetCell(2, LatheColumn::XGeometry), xk * 150, 1e-9);
    EXPECT_NEAR(*LatheOffsetCell(2, LatheColumn::ZGeometry), 0, 1e-9);
    head = saved;
}
