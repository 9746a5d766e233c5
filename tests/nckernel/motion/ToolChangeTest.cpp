// Tool change against a magazine built in code: the unload, tool and position records, a tool the
// magazine lacks, the active tool decoded from the record, and cutter offsets taken from the tool.

#include "machmodel/machmodel.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectEvaluator.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/ToolProfileRings.h"
#include "nckernel/kinematics/Orientation.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/support/NonAsciiPartFiles.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/motion/ToolLife.h"
#include "nckernel/NcMessage.h"
#include "nckernel/workactions/MachineModel.h"
#include "platform/FileSystem.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <cwchar>

#include "MotionTestMachine.h"

using namespace motiontest;

namespace {

bool Magazine(int magazine, int number, ToolDefinitionView& out) {
    if (magazine != 0) return false;
    out = ToolDefinitionView{};
    if (number == 1) {
        out.typeWord = 90001; // FLAT, diameter 10
        const double d[7] = {10, 60, 25, 0, 0, 0, 0};
        std::copy(d, d + 7, out.dimensions);
        out.colour = 140;
        out.holder = 3;
        out.cValue = 75;
        return true;
    }
    if (number == 2) {
        out.typeWord = 90002; // BALL, diameter 12
        const double d[7] = {12, 70, 30, 0, 0, 0, 0};
        std::copy(d, d + 7, out.dimensions);
        out.colour = 150;
        out.holder = 4;
        out.cValue = 80;
        return true;
    }
    if (number == 4) {
        out.typeWord = 80001; // a turning tool
        return true;
    }
    if (number == 3) {
        out.typeWord = 90015; // a face mill whose profile is missing
        out.faceMillUnusable = true;
        return true;
    }
    // Tools on attachments: mills on list entries 1 (listed) and 8 (not listed), turning tools on
    // entries 1 (a turret attachment) and 2 (an index head).
    const struct {
        int number;
        double type;
        int32_t attachment;
    } onAttachments[] = {{5, 90001, 2}, {6, 90001, 9}, {7, 80001, 2}, {8, 80001, 3}};
    for (const auto& t : onAttachments)
        if (t.number == number) {
            out.typeWord = t.type;
            out.attachment = t.attachment;
            return true;
        }
    return false;
}

class ToolChangeTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        // A machine loaded by an earlier test may leave its tool-direction orientation behind; these
        // tools change on a machine without one.
        DeleteToolDirectionOrientation();
        SetToolLookup(Magazine);
        GetToolOffsetState().SetDOffsetMode = 2; // SETD_OFFSET set_auto_radius
    }
    void TearDown() override {
        SetToolLookup(nullptr);
        MotionProgramTest::TearDown();
    }
    static std::vector<Record> ToolRecords() {
        std::vector<Record> out;
        for (const Record& r : Records())
            if (r.code == 5602 || r.code == 5015 || r.code == 4010) out.push_back(r);
        return out;
    }
};

TEST_F(ToolChangeTest, MountedToolWritesItsRecords) {
    GetCoordinateState().changedStatusItems = 0;
    Run("T1 M06\nM30\n");
    const auto records = ToolRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].code, 5602);
    EXPECT_EQ(records[0].values, (std::vector<double>{0, 0}));
    EXPECT_EQ(records[1].code, 5015);
    const std::vector<double> want = {9000100000001.0, 10, 60, 25, 0, 0, 0, 0, 140, 3, 75, 0, 0, 0, 0};
    EXPECT_EQ(records[1].values, want);
    EXPECT_EQ(records[2].code, 4010);
    EXPECT_STREQ(GetMotionStatusTexts().tool, L"T1");
    const uint32_t items = GetCoordinateState().changedStatusItems;
    EXPECT_EQ(items & (1u << kStatusTool | 1u << kStatusLengthComp), 1u << kStatusTool | 1u << kStatusLengthComp);
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 1);
    EXPECT_EQ(GetToolSelectionState().SelectedToolNumber, -1);
    EXPECT_EQ(GetToolSelectionState().MountedToolCValue, 75.0);
    const ActiveToolState& a = GetActiveToolState();
    EXPECT_EQ(a.ActiveToolType, 90001);
    EXPECT_EQ(a.ActiveToolNumber, 1);
    EXPECT_EQ(a.ActiveToolRadius, 5.0);
    EXPECT_EQ(a.ActiveToolColor, 140);
    EXPECT_EQ(a.ActiveHolderNumber, 3);
}

TEST_F(ToolChangeTest, ToolMissingFromTheMagazine) {
    Run("T99 M06\nM30\n");
    const auto records = ToolRecords();
    ASSERT_EQ(records.size(), 3u);
    const std::vector<double> want = {-99, 2, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(records[1].values, want);
    EXPECT_EQ(GetActiveToolState().ActiveToolType, -1);
    EXPECT_EQ(GetActiveToolState().ActiveToolNumber, 99);
    // A change without a T word since the last one mounts "tool 0", which no magazine holds.
    Run("T1 M06\nM06\nM30\n");
    const auto again = ToolRecords();
    ASSERT_EQ(again.size(), 6u);
    EXPECT_EQ(again[4].values, (std::vector<double>{0, 2, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 0);
}

// A HEIDENHAIN tool call changes the tool at the end of its block, after the block's move; a
// definition marked "incall" changes it at once.
TEST_F(ToolChangeTest, HeidenhainToolCallWaitsForTheEndOfItsBlock) {
    ControllerSelectionState& c = GetControllerSelection();
    const ControllerSelectionState saved = c;
    c.controllerId = 25;
    c.installedEvaluator = HeidenhainEvaluator;
    const auto order = [] {
        std::vector<int> out;
        for (const Record& r : Records())
            if (r.code == 5015 || (r.code == 403 && r.values[0] == 5.0)) out.push_back(r.code);
        return out;
    };
    NcCommandDef* change = nullptr;
    for (NcCommandDef* d = FindAddressGroup(L'M')->definitions; d != nullptr; d = d->next)
        if (d->handler == OnCmd_CHANGE_TOOL) change = d;
    ASSERT_NE(change, nullptr);
    Run("G0 X0 Y0 Z0\nT1 M06 G0 X5.\nM30\n");
    const std::vector<int> deferred = order();
    ASSERT_FALSE(deferred.empty());
    EXPECT_EQ(deferred.back(), 5015) << "the change follows the block's move";
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 1);
    EXPECT_EQ(GetToolSelectionState().PendingToolCall, 0);
    std::wcscpy(change->options[1], L"InCall");
    Run("G0 X0 Y0 Z0\nT1 M06 G0 X5.\nM30\n");
    EXPECT_EQ(order().front(), 5015) << "at once";
    change->options[1][0] = 0;
    c = saved;
    // Other controllers change at once.
    Run("G0 X0 Y0 Z0\nT1 M06 G0 X5.\nM30\n");
    EXPECT_EQ(order().front(), 5015);
}

// A face mill that cannot be built ends its change before any tool record: the next tool's records
// come as usual.
TEST_F(ToolChangeTest, UnusableFaceMillEndsTheChange) {
    Run("T3 M06\nT1 M06\nM30\n");
    const auto records = ToolRecords();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].code, 5602);
    EXPECT_EQ(records[1].code, 5602) << "no 5015 or 4010 for T3";
    EXPECT_EQ(records[2].code, 5015);
    EXPECT_EQ(records[2].values[0], 9000100000001.0);
    EXPECT_EQ(CountMessages(-1107), 1);
}

// Turn-milling by its commands and, where the machine file asks, by the kind of tool mounted; each
// switch marks the position with a rapid point record.
TEST_F(ToolChangeTest, TurnMillByCommandAndByTool) {
    ASSERT_NE(Define(L"TURNMILL_ON", L"M40"), nullptr);
    ASSERT_NE(Define(L"TURNMILL_OFF", L"M41"), nullptr);
    // The programs end without a rewind stop, which would switch turn-milling on again.
    const auto marks = [] {
        std::vector<std::vector<double>> out;
        for (const Record& r : Records())
            if (r.code == 403 && r.kind == 5) out.push_back(r.values);
        return out;
    };
    Run("G0 X5. Y6. Z7.\nM40\n");
    EXPECT_TRUE(GetNcInterpreterState().turnMill);
    EXPECT_EQ(marks().size(), 2u);
    EXPECT_EQ(marks()[1], (std::vector<double>{5, 6, 7}));
    Run("M40\nM41\n");
    EXPECT_FALSE(GetNcInterpreterState().turnMill);
    EXPECT_EQ(marks().size(), 2u);

    // Without the machine's words tools leave the mode alone.
    Run("M40\nT4 M06\n");
    EXPECT_TRUE(GetNcInterpreterState().turnMill);
    NcMachineSettings& s = GetNcMachineSettings();
    s.turnMillTurningCode = 80000;
    s.turnMillMillingCode = 90000;
    Run("M40\nG0 X1.\nT4 M06\n");
    EXPECT_FALSE(GetNcInterpreterState().turnMill) << "a turning tool ends turn-milling";
    EXPECT_EQ(marks().size(), 3u);
    Run("T1 M06\n");
    EXPECT_TRUE(GetNcInterpreterState().turnMill) << "a milling tool starts it";
    Run("M40\nT1 M06\n");
    EXPECT_EQ(marks().size(), 1u) << "already on: no second switch";
}

TEST_F(ToolChangeTest, CutterOffsetFromTheToolUnlessSetExplicitly) {
    Run("T1 M06\nT2 M06\nG0 X0 Y0 Z0\nG1 G41 D2 X10. F100\nX20.\nG40 X30.\nM30\n");
    EXPECT_EQ(GetToolOffsetState().DValue, 6.0);
    EXPECT_EQ(GetOffsetTables().diameter.geometry[1], 6.0);
    // What G10 L12 P2 R5.5 sets: an explicit value the tool no longer overrides.
    ASSERT_TRUE(SetDiameterOffset(2, false, 5.5));
    Run("T2 M06\nG0 X0 Y0 Z0\nG1 G41 D2 X10. F100\nX20.\nG40 X30.\nM30\n");
    EXPECT_EQ(GetToolOffsetState().DValue, 5.5);
    EXPECT_EQ(GetCompensationState().CompOffsetAmount, 5.5);
}

// "set_tno": the H word of a mounted tool selects the offset of the tool's own number; without a
// tool the word's number stands.
TEST_F(ToolChangeTest, LengthOffsetNumberFromTheTool) {
    // What the reader leaves for NC_PARAM SETL_OFFSET set_tno.
    constexpr int kSetLOffsetInteger = 14;
    const int32_t kept = machineIntegers[kSetLOffsetInteger];
    machineIntegers[kSetLOffsetInteger] = 3;
    ApplyMachineMotionSettings();
    machineIntegers[kSetLOffsetInteger] = kept;
    ASSERT_EQ(GetToolOffsetState().SetLOffsetMode, 3);
    ASSERT_TRUE(SetLengthOffset(1, false, 100.0));
    ASSERT_TRUE(SetLengthOffset(2, false, 50.0));
    Run("G0 X0 Y0 Z200.\nG43 H1 Z10.\nM30\n");
    EXPECT_EQ(GetToolOffsetState().HNumber, 1);
    EXPECT_NEAR(GetNcPositionState().machine[2], 110.0, 1e-9);
    Run("T2 M06\nG0 X0 Y0 Z200.\nG43 H1 Z10.\nM30\n");
    EXPECT_EQ(GetToolOffsetState().HNumber, 2);
    EXPECT_EQ(GetToolOffsetState().HValue, 50.0);
    EXPECT_NEAR(GetNcPositionState().machine[2], 60.0, 1e-9);
}

// With the D-number check on, a D word that changes the offset while compensation is active must
// name the mounted tool's number.
TEST_F(ToolChangeTest, CutterOffsetNumberOtherThanTheToolUnderCompensation) {
    for (int16_t check : {0, 1}) {
        SCOPED_TRACE(check);
        GetToolOffsetState().CheckDNumberIsTool = check;
        ClearMessageList(0);
        Run("T1 M06\nG0 X0 Y0 Z0\nG1 G41 D1 X10. F100\nD2 X20.\nD1 X25.\nG40 X30.\nD2\nM30\n");
        EXPECT_EQ(CountMessages(-6021), check) << "only D2 under compensation";
    }
}

// A tool record whose type word is no number decodes as a missing tool, never as a wild cast.
TEST_F(ToolChangeTest, UnusableToolWordsDecodeAsMissingTool) {
    GetNcRunState().RunMode = 1202;
    for (double word : {std::nan(""), 1e300, -1e300}) {
        double record[15] = {word, 10};
        ApplyMotionRecordValues(50, record, 15, 2, 0);
        EXPECT_EQ(GetActiveToolState().ActiveToolType, -1);
        EXPECT_EQ(GetActiveToolState().ActiveToolNumber, 0);
    }
    GetNcRunState().RunMode = 0;
}

TEST_F(ToolChangeTest, ToolChangeMessagesWithSpindleOrCoolantOn) {
    Run("S1000 M03\nM08\nT1 M06\nM30\n");
    EXPECT_EQ(CountMessages(-6010), 1);
    EXPECT_EQ(CountMessages(-6011), 1);
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 1);
}

// A gauge-point program (CTRL_POINT MACHINE_ZEROPT) takes no tip offset from the C value and marks the
// program position after the position record; a tool-tip program does neither.
TEST_F(ToolChangeTest, GaugePointProgramsDropTheCValueAndMarkThePosition) {
    struct Case {
        int32_t controlPoint;
        double cValue;
        size_t marks;
    };
    for (const Case& c : {Case{0, 75.0, 0}, Case{1, 0.0, 2}}) {
        GetNcMachineSettings().controlPoint = c.controlPoint;
        Run("G0 X5. Y6. Z7.\nT1 M06\nM30\n");
        EXPECT_EQ(GetToolSelectionState().MountedToolCValue, c.cValue) << c.controlPoint;
        std::vector<Record> after;
        bool seen = false;
        for (const Record& r : Records()) {
            if (r.code == 4010) seen = true;
            else if (seen && r.code == 403) after.push_back(r);
        }
        ASSERT_EQ(after.size(), c.marks) << c.controlPoint;
        if (c.marks == 0) continue;
        EXPECT_EQ(after[0].kind, 1);
        EXPECT_EQ(after[1].kind, 5);
        for (const Record& r : after)
            EXPECT_EQ(r.values, (std::vector<double>{5, 6, 7}));
    }
}

// The stop-at-tool-change break point ends a continuous run after the changing block.
TEST_F(ToolChangeTest, BreakPointStopsTheRunAtTheToolChange) {
    const auto reached = [] {
        for (const Record& r : Records())
            if (r.code == 403 && r.kind == 5 && r.values[0] == 40.0) return true;
        return false;
    };
    Run("G0 X10.\nT1 M06\nG0 X40.\nM30\n");
    EXPECT_TRUE(reached());
    GetGuiSimSettings().toolChangeStop = 1;
    Run("G0 X10.\nT1 M06\nG0 X40.\nM30\n");
    GetGuiSimSettings().toolChangeStop = 0;
    EXPECT_FALSE(reached()) << "stopped after T1 M06";
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 1);
}

// Model files in a folder or of a name that is not ASCII ("部品" part): the one that is there is not
// named, the one that is gone is, and the tool change neither throws nor stops.
TEST_F(ToolChangeTest, AttachmentModelFilesWithJapaneseNames) {
    ToolChannelRecord& channel = *GetToolChannel(0);
    tagAttachList* head = qxlAddAttachList(&channel.attachments, 1);
    if (head->attachment == nullptr) head->attachment = qxlCreateAttachment();
    head->attachment->definition->kind = 0x10000001;
    const NonAsciiPartFiles files(head->attachment->definition, WriteFile("\xe9\x83\xa8\xe5\x93\x81.stp", "x"));
    const std::wstring& missing = files.missing;
    ASSERT_NO_THROW(Run("G0 X1. Y2. Z3.\nT5 M06\nM30\n"));
    EXPECT_EQ(CountMessages(-1153), 1) << "only the missing file";
    std::vector<std::wstring> named;
    for (long serial = 1; serial <= GetMessageTotalCount() + 64; ++serial)
        if (const NcMessageNode* m = FindMessageBySerial(serial); m && m->msg.code == -1153) named.push_back(m->msg.word);
    EXPECT_EQ(named, std::vector<std::wstring>{missing});
    EXPECT_EQ(CountMessages(-7014), 0);
}

// Tools carried by attachments of the channel's list: a mill marks the head's start posture twice and
// names the attachment's missing model files; a turning tool on a turning centre mounts its turret
// attachment as an index head. An attachment that is not there (or, for a turning tool, is an index
// head) is reported and the tool is still mounted.
TEST_F(ToolChangeTest, ToolsOnAttachments) {
    ToolChannelRecord& channel = *GetToolChannel(0);
    const auto add = [&](long n, int32_t kind) {
        tagAttachList* e = qxlAddAttachList(&channel.attachments, n);
        if (e->attachment == nullptr) e->attachment = qxlCreateAttachment();
        e->attachment->definition->kind = kind;
        return e;
    };
    tagAttachList* head = add(1, 0x10000001);
    add(2, kAttachStdType1);
    const std::wstring present = WriteFile("part0.stp", "x");
    std::wcscpy(head->attachment->definition->partFiles[0], present.c_str());
    std::wcscpy(head->attachment->definition->partFiles[2], (present + L".gone").c_str());
    IndexHeadAngles()[2] = 30.0;
    const auto count = [](int code) {
        return std::count_if(Records().begin(), Records().end(), [code](const Record& r) { return r.code == code; });
    };

    Run("G0 X1. Y2. Z3.\nT5 M06\nM30\n");
    std::vector<Record> marks;
    for (const Record& r : Records())
        if (r.code == 1416) marks.push_back(r);
    ASSERT_EQ(marks.size(), 2u);
    const std::vector<double> start = {1, 2, 3, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(marks[0].values, start);
    EXPECT_EQ(marks[0].kind, 0);
    EXPECT_EQ(marks[1].kind, 5);
    EXPECT_EQ(IndexHeadAngles()[2], 0.0);
    EXPECT_EQ(CountMessages(-1153), 1) << "only the missing file";
    EXPECT_EQ(CountMessages(-7014), 0);

    ClearMessageList(0);
    Run("T6 M06\nM30\n");
    EXPECT_EQ(CountMessages(-7014), 1);
    EXPECT_EQ(count(1416), 0);
    EXPECT_EQ(count(5015), 1);

    // Turning tools: the turret attachment only on a turning centre.
    ClearMessageList(0);
    Run("T7 M06\nM30\n");
    EXPECT_EQ(count(5501), 0);
    EXPECT_EQ(CountMessages(-7014), 0);
    GetNcKernelSettings().productMode |= 0x10;
    Run("T7 M06\nM30\n");
    std::vector<double> heads;
    for (const Record& r : Records())
        if (r.code == 5501) heads.push_back(r.values[0]);
    EXPECT_EQ(heads, (std::vector<double>{1})) << "list entry 1 mounted";
    Run("T8 M06\nM30\n");
    EXPECT_EQ(count(5501), 0);
    EXPECT_EQ(CountMessages(-7014), 1) << "an index head carries no turning tool";
    EXPECT_EQ(count(5015), 1);
    GetNcKernelSettings().productMode &= ~0x10u;
    qxlAllDeleteAttachList(&channel.attachments);
}

// The tool change against the tool channels' magazine read from a tool file: the mounted station's
// solid, the information text naming each tool once, and the missing tool of a motion-file scan.
class ToolShapeTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        SetMessLanguageTable(kTexts, sizeof(kTexts) / sizeof(kTexts[0]));
        ASSERT_EQ(LoadToolFile(0, WriteFile("shape.tol", "T1 FLAT 10 50 20\r\nT2 BALL 12 60 30\r\n").c_str(),
                               false),
                  0);
        SetToolLookup(LookupChannelTool);
    }
    void TearDown() override {
        SetToolLookup(nullptr);
        DestroyToolMagazines(0);
        SetMessLanguageTable(nullptr, 0);
        MotionProgramTest::TearDown();
    }
    // The information texts posted, in order.
    static std::vector<std::wstring> ToolTexts() {
        std::vector<std::wstring> out;
        const long total = GetMessageTotalCount();
        for (long serial = 1; serial <= total + 64; ++serial)
            if (const NcMessageNode* m = FindMessageBySerial(serial); m && m->msg.code == 9075)
                out.push_back(m->msg.text);
        return out;
    }
    static constexpr mlxConstLanguageTag kTexts[] = {
        {9039, L"T%ld"},
        {9075, L"T%ld D%.1f L%.1f C%.1f"},
    };
};

TEST_F(ToolShapeTest, MountedToolIsBuiltAndNamedOncePerChange) {
    Run("T1 M06\nT2 M06\nT1 M06\nT1 M06\nM30\n");
    EXPECT_EQ(GetActiveToolState().ActiveToolNumber, 1);
    tagToolList* tool = ActiveToolCurrentChannel();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->number, 1);
    EXPECT_TRUE(tool->IsMillShapeBuilt()) << "mounting the tool builds its solid";
    // The same tool mounted again with the same values is not named again.
    EXPECT_EQ(ToolTexts(), (std::vector<std::wstring>{L"T1 D10.0 L50.0 C20.0", L"T2 D12.0 L60.0 C30.0",
                                                      L"T1 D10.0 L50.0 C20.0"}));
}

// The feed optimisation's limits of each new tool: its own F maximum only below the global one and
// with factor feeds; the W limit only with a V value; a missing tool leaves the tool's values alone.
TEST_F(ToolShapeTest, ToolChangeSetsTheFeedOptimisationLimits) {
    ASSERT_EQ(LoadToolFile(0,
                           WriteFile("limits.tol", "T1 FLAT 10 50 20 V2.5 W3 F800\r\n"
                                                   "T2 BALL 12 60 30 W4 F2000\r\n")
                               .c_str(),
                           false),
              0);
    GuiOptimSettings& o = GetGuiOptimSettings();
    const GuiOptimSettings saved = o;
    o.maxFeed = 1500;
    struct Case {
        const char* program;
        int16_t feedMode;
        double v, w, maxFeed;
        int32_t vGiven;
    } cases[] = {
        {"T1 M06\nM30\n", 0, 2.5, 3, 800, 1},
        {"T1 M06\nM30\n", 1, 2.5, 3, 1500, 1}, // absolute feeds: the global maximum holds
        {"T2 M06\nM30\n", 0, 0, 0, 1500, 0},   // no V: no W limit; F above the global maximum
        {"T1 M06\nT99 M06\nM30\n", 0, 2.5, 3, 1500, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        o.fs = c.feedMode;
        ToolFeedLimits& l = GetToolFeedLimits();
        l = ToolFeedLimits{};
        l.lowerBound = 7;
        Run(c.program);
        EXPECT_EQ(l.toolV, c.v);
        EXPECT_EQ(l.toolW, c.w);
        EXPECT_EQ(l.maxFeed, c.maxFeed);
        EXPECT_EQ(l.toolVGiven, c.vGiven);
        EXPECT_EQ(l.lowerBound, -99999.0);
        EXPECT_EQ(l.toolChanged, 1);
    }
    o = saved;
}

// Each tool keeps the lowest Z it reached while mounted, also when an earlier tool went deeper; the
// tool-life reset puts every tool back at the machine's Z.
TEST_F(ToolShapeTest, ToolsKeepTheLowestZTheyReached) {
    tagToolMagazine* magazine = ToolChannelMagazine(0);
    ASSERT_NE(magazine, nullptr);
    tagToolList* t1 = qxlExistToolList(magazine, 1, L'T');
    tagToolList* t2 = qxlExistToolList(magazine, 2, L'T');
    ASSERT_NE(t1, nullptr);
    ASSERT_NE(t2, nullptr);
    Run("G0 X0 Y0 Z50.\nM30\n");
    ResetToolLifeCounters(magazine);
    const double start = t1->lowestZ;
    EXPECT_EQ(t2->lowestZ, start);
    Run("G0 X0 Y0 Z50.\nT1 M06\nG1 Z-5. F100\nZ20.\nT2 M06\nG1 Z-2.\nZ30.\nT1 M06\nZ-1.\nT2 M06\nM30\n");
    EXPECT_EQ(t1->lowestZ, -5.0);
    EXPECT_EQ(t2->lowestZ, -2.0) << "its own low, above the run's";
    // A tool missing from the magazine starts at the machine's Z.
    Run("G0 X0 Y0 Z40.\nT99 M06\nM30\n");
    EXPECT_EQ(GetNcPositionState().MountedToolLowestZ, 40.0);
    ResetToolLifeCounters(magazine);
    EXPECT_EQ(t1->lowestZ, start);
    EXPECT_EQ(t2->lowestZ, start);
}

// "set_length": the H word's offset becomes the mounted mill's length with its holder, and with
// "set_length+pivot" the machine's pivot length on top; without a tool the table stays.
TEST_F(ToolShapeTest, LengthOffsetFromTheToolAndHolder) {
    tagToolMagazine* magazine = ToolChannelMagazine(0);
    ASSERT_NE(magazine, nullptr);
    const tagToolList* t1 = qxlExistToolList(magazine, 1, L'T');
    ASSERT_NE(t1, nullptr);
    const tagHolderList* holder = qxlGetHolderList(magazine, t1->holderid);
    ASSERT_NE(holder, nullptr);
    ASSERT_GT(holder->length, 0.0);
    ASSERT_EQ(t1->length, 50.0);
    const double gauge = holder->length + 50.0;
    struct Case {
        int mode;
        const char* tool;
        double pivot, h;
    } cases[] = {
        {1, "", 15.0, 3.0}, // first: no tool mounted yet
        {1, "T1 M06\n", 15.0, gauge},
        {2, "T1 M06\n", 15.0, gauge + 15.0},
        {2, "T1 M06\n", -999999.999999, gauge}, // the machine gives no pivot length
        {0, "T1 M06\n", 15.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        GetToolOffsetState().SetLOffsetMode = c.mode;
        GetNcMachineSettings().pivotLength = c.pivot;
        ASSERT_TRUE(SetLengthOffset(1, false, 3.0));
        Run(std::string(c.tool) + "G0 X0 Y0 Z200.\nG43 H1 Z10.\nM30\n");
        EXPECT_NEAR(GetToolOffsetState().HValue, c.h, 1e-9);
        EXPECT_NEAR(LengthOffsetOf(1, false), c.h, 1e-9);
        EXPECT_NEAR(GetNcPositionState().machine[2], 10.0 + c.h, 1e-9);
    }
}

// With the machine's station-length extension the mounted tool's profile runs on to its station's
// length: one more row above the holder, or -7908 when the length lies inside the profile.
TEST_F(ToolShapeTest, ProfileRunsOnToTheStationLength) {
    tagToolStation* station = qxlGetToolStation(ToolChannelMagazine(0), 1);
    ASSERT_NE(station, nullptr);
    NcMachineSettings& s = GetNcMachineSettings();
    Run("T1 M06\nM30\n");
    const ToolDisplayProfile& p = GetToolDisplayProfile();
    const int rows = p.stationCount;
    const double top = p.ToolProfileLength;
    ASSERT_GT(top, 50.0) << "tool and holder";
    struct Case {
        bool on;
        double length;
        int added, below, extended;
    } cases[] = {
        {false, top + 40, 0, 0, 0},
        {true, top + 40, 1, 0, 1},
        {true, top - 10, 0, 1, 0},
        {true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        s.stationLengthExtension = c.on;
        station->length = c.length;
        ClearMessageList(0);
        Run("T2 M06\nT1 M06\nM30\n");
        EXPECT_EQ(p.stationCount, rows + c.added);
        EXPECT_EQ(CountMessages(-7908), c.below);
        EXPECT_EQ(CountMessages(9410), c.extended);
        if (c.added) {
            EXPECT_EQ(p.rows[rows].z, c.length);
            EXPECT_EQ(p.ToolProfileLength, c.length);
            EXPECT_EQ(p.rows[rows].r, p.rows[rows - 1].r);
        }
    }
    s.stationLengthExtension = false;
    station->length = 0;
}

// CHANGE_TOOL_POS: with the gauge point at the machine reference point, the tip of each new tool
// must lie in the area, its bounds included. Tools 1 and 2 with the magazine's standard holder (100)
// reach 150 and 160 below the gauge point.
TEST_F(ToolShapeTest, ToolTipOutsideTheToolChangeAreaIsReported) {
    NcMachineSettings& s = GetNcMachineSettings();
    s.controlPoint = 1;
    Xyz& reference = GetNcMachineKeptSettings().referencePoint;
    const Xyz saved = reference;
    reference = {100, 200, 300};
    Run("T1 M06\nT2 M06\nM30\n");
    EXPECT_EQ(CountMessages(-5031), 0) << "no area given";
    struct Case {
        double zMax;
        int messages;
    };
    for (const Case& c : {Case{460, 0}, Case{455, 1}, Case{449, 2}}) {
        const double area[6] = {99, 199, 440, 101, 201, c.zMax};
        std::copy(area, area + 6, s.toolChangeArea);
        s.toolChangeAreaGiven = true;
        ClearMessageList(0);
        Run("T1 M06\nT2 M06\nT99 M06\nM30\n");
        EXPECT_EQ(CountMessages(-5031), c.messages) << c.zMax << " (a missing tool is not checked)";
    }
    // Off the area sideways.
    s.toolChangeArea[0] = 100.5;
    ClearMessageList(0);
    Run("T1 M06\nM30\n");
    EXPECT_EQ(CountMessages(-5031), 1);
    reference = saved;
}

// Off a plain XY table the tip offset goes through the channel's frame (rotation and translation)
// before the area check; on an XY table the frame is not used.
TEST_F(ToolShapeTest, ToolChangeAreaCheckTurnsTheTipByTheChannelFrame) {
    NcMachineSettings& s = GetNcMachineSettings();
    s.controlPoint = 1;
    const int32_t plane = s.workTablePlane;
    Xyz& reference = GetNcMachineKeptSettings().referencePoint;
    const Xyz saved = reference;
    reference = {100, 200, 300};
    const double area[6] = {99, 199, 440, 101, 201, 455}; // T1's tip at z 450 lies inside
    std::copy(area, area + 6, s.toolChangeArea);
    s.toolChangeAreaGiven = true;
    struct Case {
        const char* name;
        int32_t plane;
        double frame[12];
        int messages;
    } cases[] = {
        {"identity", 11, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, 0},
        {"up 10: on the lower bound", 11, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 10}, 0},
        {"up 11", 11, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 11}, 1},
        {"down 6", 11, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -6}, 1},
        {"tool along X", 11, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0}, 1},
        {"XY table", 10, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.workTablePlane = 10;
        ClearMessageList(0);
        Run("T1 M06\nM30\n");
        ASSERT_EQ(CountMessages(-5031), 0);
        // The frame's three rows, the fourth row of the matrix kept.
        s.workTablePlane = c.plane;
        std::copy(c.frame, c.frame + 12, CurrentChannelState().angleMatrix);
        ExecuteToolChange(0);
        EXPECT_EQ(CountMessages(-5031), c.messages);
    }
    s.workTablePlane = plane;
    s.toolChangeAreaGiven = false;
    CurrentChannelState().ResetTransforms();
    reference = saved;
}

// On a table that is not the XY plane the machine file's area is turned to where the table lies (the
// reader turns its corners by the posture the run's reset gives the channel), and so must the tip:
// T1's tip lies 150 along the table's -Z from the gauge point at the reference point (100, 200, 300).
// The areas below are written in table axes; table (x, y, z) lies at machine (x, -z, y) on ZXPLANE,
// (x, z, -y) on ZXPLANE MINUS, (z, y, -x) on YZPLANE and (x, -y, -z) on XYPLANE MINUS.
TEST_F(ToolShapeTest, ToolChangeAreaOfATurnedTableHoldsTheTurnedTip) {
    NcMachineSettings& s = GetNcMachineSettings();
    s.controlPoint = 1;
    const int32_t plane = s.workTablePlane;
    Xyz& reference = GetNcMachineKeptSettings().referencePoint;
    const Xyz saved = reference;
    reference = {100, 200, 300};
    struct Case {
        const char* name;
        int32_t plane;
        double written[6];
        int messages;
    } cases[] = {
        // Tip at machine (100, 350 - 300, 300) = table (100, 300, -50).
        {"ZX: around the tip", 11, {99, 299, -60, 101, 301, -40}, 0},
        {"ZX: short of the tip along the table's Z", 11, {99, 299, -60, 101, 301, -52}, 1},
        // Where the tip would be if it were not turned with the table: machine (100, 200, 450).
        {"ZX: around the unturned tip", 11, {99, 449, -201, 101, 451, -199}, 1},
        {"ZX MINUS: around the tip", -11, {99, -301, 340, 101, -299, 360}, 0},
        {"YZ: around the tip", 13, {-301, 199, 240, -299, 201, 260}, 0},
        {"XY MINUS: around the tip", -10, {99, -201, -160, 101, -199, -140}, 0},
        {"XY MINUS: around the unturned tip", -10, {99, -201, -460, 101, -199, -440}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.workTablePlane = c.plane;
        ResetChannelTransforms();
        const double* m = CurrentChannelState().angleMatrix;
        double a[3], b[3];
        TransformPoint4(m, c.written, a);
        TransformPoint4(m, c.written + 3, b);
        for (int i = 0; i < 3; ++i) {
            s.toolChangeArea[i] = std::min(a[i], b[i]) - 1e-4;
            s.toolChangeArea[3 + i] = std::max(a[i], b[i]) + 1e-4;
        }
        s.toolChangeAreaGiven = true;
        ClearMessageList(0);
        Run("T1 M06\nM30\n");
        EXPECT_EQ(CountMessages(-5031), c.messages);
    }
    s.workTablePlane = plane;
    s.toolChangeAreaGiven = false;
    ResetChannelTransforms();
    reference = saved;
}

// With a machine model the changed tool hangs on the model's spindle and the one before comes off;
// a tool missing from the magazine leaves the spindle empty.
TEST_F(ToolShapeTest, ChangedToolIsCarriedOnTheMachineModel) {
    const std::wstring model =
        platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.msfx");
    const long slot = LoadMachineModel(model.c_str());
    ASSERT_GE(slot, 0);
    const auto carried = [slot]() -> std::wstring {
        const long id = vmlGetSpecCompID(slot, 0x8000000u); // the tool of channel 0's set point 0
        if (id <= 0) return L"";
        wchar_t name[VM_NAME_LENGTH] = {};
        return vmlGetCompName(slot, id, name) == 0 ? std::wstring(name) : L"?";
    };
    Run("T1 M06\nM30\n");
    EXPECT_EQ(carried(), L"TOOL-1");
    const long components = vmlGetComponentCount(slot, 0x04);
    Run("T1 M06\nT2 M06\nM30\n");
    EXPECT_EQ(carried(), L"TOOL-2");
    EXPECT_EQ(vmlGetComponentCount(slot, 0x04), components) << "replaced, not added";
    const tagToolStation* station = qxlGetToolStation(ToolChannelMagazine(0), 2);
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->mounted, 1);
    EXPECT_EQ(qxlGetToolStation(ToolChannelMagazine(0), 1)->mounted, 0) << "taken off";
    Run("T2 M06\nT99 M06\nM30\n");
    EXPECT_EQ(carried(), L"");
    UnloadMachineModel();
}

TEST_F(ToolShapeTest, MissingToolOfAMotionFileScanIsReported) {
    Run("T99 M06\nM30\n");
    EXPECT_EQ(GetActiveToolState().ActiveToolType, -1);
    EXPECT_EQ(CountMessages(-7012), 0) << "only a motion-file scan reports it";
    const std::wstring mof = GetNcKernelSettings().motionFilePath;
    ASSERT_FALSE(mof.empty());
    ASSERT_GT(ReplayMotionFile(mof), 0);
    EXPECT_EQ(CountMessages(-7012), 1);
    EXPECT_FALSE(IsMotionFileReplay());
}

} // namespace
