// Index heads and index tables: the head and table records, the C-axis stepping, head changes with
// their warnings, and the hand-made head change of the host.
#include "StockSlotFixture.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/AxisWordHelpers.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/IndexHeads.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/support/NonAsciiPartFiles.h"
#include "toolform/qxltoollib.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cwchar>
#include <vector>

using namespace stockslots;

namespace {

struct Record {
    int code, kind;
    std::vector<double> values;
};
std::vector<Record> g_records;

std::vector<Record> Of(int code) {
    std::vector<Record> out;
    std::copy_if(g_records.begin(), g_records.end(), std::back_inserter(out),
                 [code](const Record& r) { return r.code == code; });
    return out;
}

} // namespace

class IndexHeadCommandTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ResetIndexHeadState();
        ProgramPosition()[0] = 1, ProgramPosition()[1] = 2, ProgramPosition()[2] = 3;
        GetMoveState().CoolantState = 0;
        GetMoveState().SpindleState = 0;
        g_records.clear();
        SetMotionRecordInterceptor([](int code, const double* values, int kind, int) {
            g_records.push_back({code, kind, std::vector<double>(values, values + code % 100)});
        });
    }
    void TearDown() override {
        SetMotionRecordInterceptor(nullptr);
        ToolChannelRecord& rec = *GetToolChannel(0);
        rec.current.attachment = nullptr;
        qxlAllDeleteAttachList(&rec.attachments);
        GetNcWordTable() = NcWordTable{};
        ResetChannelKinematics();
        ResetIndexHeadState();
        NcKernelTest::TearDown();
    }
    // Head n in turret 0's list, mounted on its station when `mount`; kind without the bit that hands
    // the turning to the machine's own axis.
    tagAttachList* AddHead(long n, bool mount, int32_t kind = kAttachStdType1) {
        ToolChannelRecord& rec = *GetToolChannel(0);
        tagAttachList* e = qxlAddAttachList(&rec.attachments, n);
        if (e->attachment == nullptr) e->attachment = qxlCreateAttachment();
        e->attachment->definition->kind = kind;
        if (mount) rec.current.attachment = e;
        return e;
    }
    NcCommandDef Def(const wchar_t* o1, const wchar_t* o2 = L"", const wchar_t* o3 = L"") {
        NcCommandDef d;
        std::wcscpy(d.options[0], o1);
        std::wcscpy(d.options[1], o2);
        std::wcscpy(d.options[2], o3);
        return d;
    }
    static NcWordSlot& Word(wchar_t letter) { return GetNcWordTable().slots[NcWordSlotIndex(letter)]; }
    static double* Kinematics() { return GetChannelKinematics(std::max(0, FindChannelOfAxes())).parameters; }
};

// Commanding one table axis sets the other two to 0; the increments add to the axis's angle.
TEST_F(IndexHeadCommandTest, IndexTableAnglesAndRecord) {
    struct Step {
        NcCommandHandler handler;
        const wchar_t* option;
        double a, b, c;
    };
    const Step steps[] = {
        {OnCmd_INDEXTABLE_B_INCR, L"90", 0, 90, 0}, {OnCmd_INDEXTABLE_B_INCR, L"90", 0, 180, 0},
        {OnCmd_INDEXTABLE_C, L"90", 0, 0, 90},      {OnCmd_INDEXTABLE_A, L"45", 45, 0, 0},
        {OnCmd_INDEXTABLE_A_INCR, L"-5", 40, 0, 0}, {OnCmd_INDEXTABLE_C_INCR, L"", 0, 0, 0},
        {OnCmd_INDEXTABLE_B, L"", 0, 0, 0},
    };
    double old[3] = {};
    for (const Step& s : steps) {
        g_records.clear();
        NcCommandDef d = Def(s.option);
        ASSERT_EQ(s.handler(nullptr, &d), 0);
        const double* t = GetIndexHeadState().tableAngles;
        EXPECT_EQ(t[0], s.a);
        EXPECT_EQ(t[1], s.b);
        EXPECT_EQ(t[2], s.c);
        ASSERT_EQ(g_records.size(), 1u);
        const Record& r = g_records[0];
        EXPECT_EQ(r.code, 1514);
        EXPECT_EQ(r.kind, 5);
        const std::vector<double> expect = {1, 2, 3, s.a - old[0], s.b - old[1], s.c - old[2], old[0], old[1], old[2],
                                            12, 0, 0, 0, 0};
        EXPECT_EQ(r.values, expect);
        old[0] = s.a, old[1] = s.b, old[2] = s.c;
    }
    // The table bindings reach the handlers.
    EXPECT_TRUE(RowUsesHandlerOf(FindCommandRow(L"INDEXTABLE_B_INCR"), L"INDEXTABLE_B_INCR"));
    EXPECT_EQ(NcCommandTable[FindCommandRow(L"CHANGE_INDEXHEAD")].handler, &OnCmd_CHANGE_INDEXHEAD);
}

// The C word turns a head the handler drives in one-degree steps: the head's sense (P5), the shortest
// way unless P6 asks otherwise.
TEST_F(IndexHeadCommandTest, CAxisSteps) {
    AddHead(1, true);
    struct Case {
        double from, word, p5, p6;
        size_t steps;       // record pairs
        double firstStep;   // C of the first pair
        double finalValue;  // the word's value after the handler
    };
    const Case cases[] = {
        {350, 10, 0, 0, 20, 351, 370},  {350, 10, 0, 1, 20, 351, 370},  {10, 350, 0, 0, 20, 9, 350},
        {10, 350, 0, 1, 340, 11, 350},  {10, 10.5, 0, 0, 1, 10.5, 10.5}, {10, 5, -1, 0, 15, 9, -5},
    };
    NcAddressGroup group;
    group.letter = L'C';
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.word << " P5 " << c.p5 << " P6 " << c.p6);
        ResetIndexHeadState();
        IndexHeadAngles()[2] = c.from;
        GetIndexHeadState().slots[0].current = c.from;
        Kinematics()[4] = c.p5;
        Kinematics()[5] = c.p6;
        NcWordSlot& w = Word(L'C');
        w.setMark = 1, w.decimalPoint = 1, w.value = c.word;
        g_records.clear();
        ASSERT_EQ(OnCmd_C_AXIS_INDEXHEAD(&group, nullptr), 0);
        const std::vector<Record> heads = Of(1416);
        ASSERT_EQ(heads.size(), 2 * c.steps);
        EXPECT_EQ(heads[0].kind, 0);
        EXPECT_EQ(heads[1].kind, 5);
        EXPECT_NEAR(heads[0].values[5], c.firstStep - c.from, 1e-9);
        EXPECT_EQ(heads[0].values[8], c.from);
        EXPECT_NEAR(heads.back().values[5], w.value - c.from, 1e-9);
        EXPECT_EQ(w.value, c.finalValue);
        // The handler turned the head: no ordinary axis motion follows.
        EXPECT_EQ(w.setMark, 0);
        EXPECT_EQ(IndexHeadAngles()[2], c.finalValue);
        EXPECT_EQ(GetIndexHeadState().slots[0].current, c.finalValue);
        EXPECT_EQ(GetIndexHeadState().headMoved, 1);
    }
    // A sense parameter from the machine file beyond any integer still leaves the head at the word.
    for (double p6 : {1e30, -std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(p6);
        ResetIndexHeadState();
        IndexHeadAngles()[2] = 10;
        GetIndexHeadState().slots[0].current = 10;
        Kinematics()[4] = 0;
        Kinematics()[5] = p6;
        NcWordSlot& w = Word(L'C');
        w.setMark = 1, w.decimalPoint = 1, w.value = 350;
        ASSERT_EQ(OnCmd_C_AXIS_INDEXHEAD(&group, nullptr), 0);
        EXPECT_EQ(IndexHeadAngles()[2], 350);
    }
}

// A head the machine's own C axis turns: the word stays for the axis, the handler only keeps the slot.
TEST_F(IndexHeadCommandTest, MachineTurnedHeadLeavesTheWord) {
    AddHead(1, true, kAttachUniversal);
    NcAddressGroup group;
    group.letter = L'C';
    NcWordSlot& w = Word(L'C');
    w.setMark = 1, w.decimalPoint = 1, w.value = 30;
    ASSERT_EQ(OnCmd_C_AXIS_INDEXHEAD(&group, nullptr), 0);
    EXPECT_EQ(w.setMark, 1);
    EXPECT_TRUE(Of(1416).empty());
    EXPECT_EQ(GetIndexHeadState().slots[0].current, 30);
    EXPECT_EQ(IndexHeadAngles()[2], 0);
    // B the same way; without a head on the turret both refuse after keeping the slot.
    GetToolChannel(0)->current.attachment = nullptr;
    group.letter = L'B';
    NcWordSlot& b = Word(L'B');
    b.setMark = 1, b.decimalPoint = 1, b.value = 45;
    EXPECT_EQ(OnCmd_B_AXIS_INDEXHEAD(&group, nullptr), -1);
    EXPECT_EQ(GetIndexHeadState().slots[1].current, 45);
    EXPECT_TRUE(Of(1416).empty());
}

// The B word moves the head in one record pair and leaves the slot unchanged from there on.
TEST_F(IndexHeadCommandTest, BAxisOnePair) {
    AddHead(1, true);
    GetIndexHeadState().slots[0].current = 20;
    IndexHeadAngles()[1] = 10;
    IndexHeadAngles()[2] = 20;
    Kinematics()[3] = -1; // the sign
    NcAddressGroup group;
    group.letter = L'B';
    NcWordSlot& b = Word(L'B');
    b.setMark = 1, b.decimalPoint = 1, b.value = 30;
    ASSERT_EQ(OnCmd_B_AXIS_INDEXHEAD(&group, nullptr), 0);
    const std::vector<Record> heads = Of(1416);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0].values[4], -40);
    EXPECT_EQ(heads[0].values[5], 0);
    EXPECT_EQ(heads[0].values[7], 10);
    EXPECT_EQ(IndexHeadAngles()[1], -30);
    EXPECT_EQ(GetIndexHeadState().slots[1].changed, 0);
    EXPECT_EQ(GetIndexHeadState().slots[1].previous, -30);
}

// Part files whose names are not ASCII ("部品" part, "加工/テスト" machining/test) are checked like
// any other: the present one passes, the missing one is named, nothing throws.
TEST_F(IndexHeadCommandTest, ChangeIndexHeadWithJapanesePartFiles) {
    tagAttachList* head = AddHead(6, false);
    const NonAsciiPartFiles files(head->attachment->definition, WriteFile("\xe9\x83\xa8\xe5\x93\x81.stp", "x"));
    const std::wstring& missing = files.missing;
    int result = -1;
    ASSERT_NO_THROW(result = ChangeIndexHead(6, nullptr));
    EXPECT_EQ(result, 0);
    ASSERT_EQ(CountMessages(-1153), 1);
    EXPECT_EQ(std::wstring(LastMessage(-1153)->msg.word), missing);
    EXPECT_EQ(Of(5501).size(), 1u);
}

// IDX3 mounts head 3: record 5501, the angles back to zero in a zero pair, the change time added;
// missing heads and part files are reported and the change goes on.
TEST_F(IndexHeadCommandTest, ChangeIndexHead) {
    AddHead(3, false);
    GetNcMachineSettings().indexHeadChangeTime = 7;
    GetRunControlState().auxiliaryTime = 0;
    IndexHeadAngles()[1] = 30, IndexHeadAngles()[2] = 40;
    GetIndexHeadState().slots[0].current = 40;
    NcCommandDef d = Def(L"IDX3");
    ASSERT_EQ(OnCmd_CHANGE_INDEXHEAD(nullptr, &d), 0);
    ASSERT_GE(g_records.size(), 3u);
    EXPECT_EQ(g_records[0].code, 5501);
    EXPECT_EQ(g_records[0].values[0], 3);
    const std::vector<Record> heads = Of(1416);
    ASSERT_EQ(heads.size(), 2u);
    for (int i = 3; i < 9; ++i)
        EXPECT_EQ(heads[0].values[i], 0) << i;
    EXPECT_EQ(heads[0].values[9], 12);
    EXPECT_EQ(IndexHeadAngles()[2], 0);
    EXPECT_EQ(GetIndexHeadState().slots[0].current, 0);
    EXPECT_EQ(GetIndexHeadState().slots[0].changed, 1);
    EXPECT_EQ(GetRunControlState().auxiliaryTime, 7);
    EXPECT_EQ(CountMessages(-1153), 0);

    // Head 4 is not in the list: -1153 naming it, the records all the same.
    g_records.clear();
    EXPECT_EQ(ChangeIndexHead(4, nullptr), 0);
    ASSERT_EQ(CountMessages(-1153), 1);
    EXPECT_STREQ(LastMessage(-1153)->msg.word, L"4");
    EXPECT_EQ(Of(5501).size(), 1u);
    EXPECT_EQ(Of(1416).size(), 2u);

    // A head number from the definition beyond any integer is a head that is not in the list.
    NcCommandDef huge = Def(L"IDX1E30");
    EXPECT_EQ(OnCmd_CHANGE_INDEXHEAD(nullptr, &huge), 0);
    EXPECT_EQ(CountMessages(-1153), 2);

    // A part file that does not exist is named; an existing one is not.
    tagAttachList* head = AddHead(5, false);
    const std::wstring present = WriteFile("part.stp", "x");
    const std::wstring missing = present + L".gone";
    std::wcscpy(head->attachment->definition->partFiles[0], present.c_str());
    std::wcscpy(head->attachment->definition->partFiles[2], missing.c_str());
    EXPECT_EQ(ChangeIndexHead(5, nullptr), 0);
    ASSERT_EQ(CountMessages(-1153), 3);
    EXPECT_EQ(std::wstring(LastMessage(-1153)->msg.word), missing);

    // -1 cancels nothing and writes nothing; the running spindle and coolant are still warned of.
    g_records.clear();
    GetMoveState().CoolantState = 1;
    GetMoveState().SpindleState = 1;
    EXPECT_EQ(ChangeIndexHead(-1, nullptr), -1);
    EXPECT_TRUE(g_records.empty());
    EXPECT_EQ(CountMessages(-6012), 1);
    EXPECT_EQ(CountMessages(-6013), 1);
}

// The host's change by hand goes the same way.
TEST_F(IndexHeadCommandTest, ManualChangeFromTheHost) {
    AddHead(2, false);
    EXPECT_EQ(guiManuSetIdxhead(2), 0);
    ASSERT_EQ(Of(5501).size(), 1u);
    EXPECT_EQ(Of(5501)[0].values[0], 2);
    EXPECT_EQ(Of(1416).size(), 2u);
    EXPECT_EQ(guiManuSetIdxhead(-1), 0);
    EXPECT_EQ(Of(5501).size(), 1u);
}

// Cancel: record 5501 with -1 and a zero pair, no time; the head commands that need a head refuse
// without one and write nothing.
TEST_F(IndexHeadCommandTest, CancelAndCommandsWithoutAHead) {
    GetNcMachineSettings().indexHeadRotateTime = 2;
    GetRunControlState().auxiliaryTime = 0;
    NcCommandDef d = Def(L"30", L"K");
    EXPECT_EQ(OnCmd_ROTATE_INDEXHEAD_BC(nullptr, &d), -1);
    EXPECT_EQ(OnCmd_INPUT_C_INDEXHEAD(nullptr, &d), -1);
    EXPECT_EQ(OnCmd_AUTOCOMPCANCEL_INDEXHEAD(nullptr, &d), -1);
    GetNcMachineSettings().controlPoint = 1;
    EXPECT_EQ(OnCmd_AUTOCOMP_INDEXHEAD(nullptr, &d), -1);
    GetNcMachineSettings().controlPoint = 0;
    EXPECT_TRUE(g_records.empty());
    EXPECT_EQ(GetRunControlState().auxiliaryTime, 0);

    IndexHeadAngles()[1] = 15;
    ASSERT_EQ(OnCmd_CANCEL_INDEXHEAD(nullptr, nullptr), 0);
    ASSERT_EQ(g_records.size(), 5u); // 5501, then 1416 and the position record twice
    EXPECT_EQ(g_records[0].code, 5501);
    EXPECT_EQ(g_records[0].values[0], -1);
    EXPECT_EQ(Of(1416).size(), 2u);
    EXPECT_EQ(IndexHeadAngles()[1], 0);
    EXPECT_EQ(GetRunControlState().auxiliaryTime, 0);
}

// Under a machine-zero control point each new G of the head compensation shifts the channel origin
// by the head's offset once more; the same G again, or a tool-tip control point, changes nothing.
TEST_F(IndexHeadCommandTest, AutoCompensationShiftsTheChannelOriginByTheHeadOffset) {
    tagAttachList* head = AddHead(1, true);
    ASSERT_NE(head->attachment->placement, nullptr);
    head->attachment->placement->resultPoint = qxpos{10, 20, 30};
    const double* origin = GetNcPositionState().channelOrigin;
    NcCommandDef d = Def(L"");
    d.value = 43;
    EXPECT_EQ(OnCmd_AUTOCOMP_INDEXHEAD(nullptr, &d), -1) << "tool-tip control point";
    EXPECT_EQ(origin[0], 0);
    GetNcMachineSettings().controlPoint = 1;
    struct Step {
        double g;
        int result;
        double x, y, z;
    } steps[] = {{43, 0, -10, -20, -30}, {43, -1, -10, -20, -30}, {44, 0, -20, -40, -60}};
    for (const Step& s : steps) {
        g_records.clear();
        d.value = s.g;
        EXPECT_EQ(OnCmd_AUTOCOMP_INDEXHEAD(nullptr, &d), s.result) << s.g;
        EXPECT_EQ(origin[0], s.x) << s.g;
        EXPECT_EQ(origin[1], s.y) << s.g;
        EXPECT_EQ(origin[2], s.z) << s.g;
        EXPECT_EQ(Of(4010).size(), s.result == 0 ? 1u : 0u) << s.g;
    }
    // The machine-zero point now lies the shift off the machine position: the lowest Z follows it.
    GetNcPositionState().lowestZ = 999999.999999;
    SetProgramPosition(0, 0, 0);
    EXPECT_NEAR(GetNcPositionState().lowestZ, GetNcPositionState().machine[2] - 60, 1e-9);
    EXPECT_NEAR(GetNcPositionState().absolute[0], GetNcPositionState().offsetFree[0] - 20, 1e-9);
    GetNcMachineSettings().controlPoint = 0;
    std::fill_n(GetNcPositionState().channelOrigin, 3, 0.0);
}

// Rotate with the block's K word as C, then a C increment; INDEXHEAD from its option words.
TEST_F(IndexHeadCommandTest, RotateIncrementAndSet) {
    AddHead(1, true);
    GetNcMachineSettings().indexHeadRotateTime = 2;
    GetRunControlState().auxiliaryTime = 0;
    NcWordSlot& k = Word(L'K');
    k.setMark = 1, k.value = 45;
    NcCommandDef rotate = Def(L"30", L"K");
    ASSERT_EQ(OnCmd_ROTATE_INDEXHEAD_BC(nullptr, &rotate), 0);
    std::vector<Record> heads = Of(1416);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0].values[4], 30);
    EXPECT_EQ(heads[0].values[5], 45);
    EXPECT_EQ(IndexHeadAngles()[1], 30);
    EXPECT_EQ(IndexHeadAngles()[2], 45);
    // A digit names C itself; anything else is 0.
    NcCommandDef digits = Def(L"0", L"90");
    ASSERT_EQ(OnCmd_ROTATE_INDEXHEAD_BC(nullptr, &digits), 0);
    EXPECT_EQ(IndexHeadAngles()[2], 90);
    NcCommandDef other = Def(L"0", L"x90");
    ASSERT_EQ(OnCmd_ROTATE_INDEXHEAD_BC(nullptr, &other), 0);
    EXPECT_EQ(IndexHeadAngles()[2], 0);

    g_records.clear();
    IndexHeadAngles()[1] = 12;
    NcCommandDef step = Def(L"-15");
    ASSERT_EQ(OnCmd_INPUT_C_INDEXHEAD(nullptr, &step), 0);
    heads = Of(1416);
    ASSERT_EQ(heads.size(), 2u);
    const std::vector<double> expect = {1, 2, 3, 0, 0, -15, 0, 12, 0, 12, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(heads[0].values, expect);
    EXPECT_EQ(IndexHeadAngles()[2], -15);
    EXPECT_EQ(GetRunControlState().auxiliaryTime, 8);

    g_records.clear();
    NcCommandDef set = Def(L"20.5", L"-90");
    ASSERT_EQ(OnCmd_INDEXHEAD(nullptr, &set), 0);
    heads = Of(1416);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0].values[4], 20.5 - 12);
    EXPECT_EQ(heads[0].values[5], -90 + 15);
    EXPECT_EQ(IndexHeadAngles()[1], 20.5);
    EXPECT_EQ(IndexHeadAngles()[2], -90);
}

// IGNORE_ADDRESS drops its letter's word; a letter without a word slot is reported.
TEST_F(IndexHeadCommandTest, IgnoreAddress) {
    NcWordSlot& q = Word(L'Q');
    q.setMark = 1, q.value = 5;
    NcAddressGroup group;
    group.letter = L'Q';
    EXPECT_EQ(OnCmd_IGNORE_ADDRESS(&group, nullptr), 0);
    EXPECT_EQ(q.setMark, 0);
    group.letter = L'q';
    EXPECT_EQ(OnCmd_IGNORE_ADDRESS(&group, nullptr), 0);
    EXPECT_EQ(CountMessages(-2004), 1);
    EXPECT_EQ(LastMessage(-2004)->msg.origin, 169);
}

// A new run starts with the head and the table at 0.
TEST_F(IndexHeadCommandTest, NewRunClearsHeadAndTable) {
    NcCommandDef d = Def(L"90");
    ASSERT_EQ(OnCmd_INDEXTABLE_B(nullptr, &d), 0);
    IndexHeadAngles()[2] = 45;
    GetIndexHeadState().slots[0].current = 45;
    ResetInterpreterRun();
    EXPECT_EQ(GetIndexHeadState().tableAngles[1], 0);
    EXPECT_EQ(GetIndexHeadState().slots[0].current, 0);
    EXPECT_EQ(IndexHeadAngles()[2], 0);
}

// A head command's tool word mounts the tool and shows it on the status panel; a tool number of 0
// or another letter mounts nothing.
TEST_F(IndexHeadCommandTest, HeadCommandToolShowsOnTheStatusPanel) {
    AddHead(3, true);
    const struct {
        const char* name;
        bool change; // CHANGE_INDEXHEAD, else INDEXHEAD
        const wchar_t* tool;
        const wchar_t* text; // the T status text after the command
        int32_t mounted;
    } cases[] = {
        {"INDEXHEAD with T7", false, L"T7", L"T7", 7},
        {"CHANGE_INDEXHEAD with T12", true, L"T12", L"T12", 12},
        {"T0 mounts nothing", false, L"T0", L"T99", 99},
        {"another letter mounts nothing", true, L"D5", L"T99", 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wcscpy(GetMotionStatusTexts().tool, L"T99");
        GetNcInterpreterState().mountedTool = 99;
        GetCoordinateState().changedStatusItems = 0;
        NcCommandDef d = c.change ? Def(L"IDX3", c.tool) : Def(L"30", L"40", c.tool);
        ASSERT_EQ(c.change ? OnCmd_CHANGE_INDEXHEAD(nullptr, &d) : OnCmd_INDEXHEAD(nullptr, &d), 0);
        EXPECT_STREQ(GetMotionStatusTexts().tool, c.text);
        EXPECT_EQ(GetNcInterpreterState().mountedTool, c.mounted);
        EXPECT_EQ((GetCoordinateState().changedStatusItems >> 9) & 1u, c.mounted != 99 ? 1u : 0u);
    }
}
