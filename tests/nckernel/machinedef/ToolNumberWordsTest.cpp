// The T word's variants, the suffixed tool code and its comment offset, the gang-post tool word,
// the standby and store tool changes and the tool database lookups.
#include "../guiapi/StockSlotFixture.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "toolform/qxltoollib.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/machinedef/ToolNumberWords.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/MoveHandlers.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/workactions/WorkJigItems.h"

#include "cutsolid/slrevolved.h"

#include <cwchar>
#include <string>
#include <vector>

using namespace stockslots;

namespace {

std::vector<std::vector<double>> g_toolWordPoints;
std::vector<double> g_headNumbers; // records 5501 of the index-head cancel

NcCommandDef ToolWordDef(std::initializer_list<const wchar_t*> options) {
    NcCommandDef d;
    int i = 0;
    for (const wchar_t* o : options)
        std::wcscpy(d.options[i++], o);
    return d;
}

class ToolNumberWordsTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        // No machine definition, so no kinematic routine: the default routine that an earlier test's
        // machine file left (table ABC) would send the tool words down the turret's path.
        RemoveKinematics();
        GetToolOffsetState() = ToolOffsetState{};
        ResetLatheOffsetState();
        GetToolSelectionState() = ToolSelectionState{};
        GetNomuraGangState() = NomuraGangState{};
        ClearMotionStatusTexts();
        LengthCompMode() = 1520;
        group.letter = L'T';
        g_toolWordPoints.clear();
        g_headNumbers.clear();
        SetMotionRecordInterceptor([](int code, const double* values, int, int) {
            if (code == 403) g_toolWordPoints.emplace_back(values, values + 3);
            if (code == 5501) g_headNumbers.push_back(values[0]);
        });
    }
    void TearDown() override {
        SetMotionRecordInterceptor(nullptr);
        GetNcWordTable() = NcWordTable{};
        for (int row : {5, 7, 99})
            for (int c = 0; c < kLatheColumnCount; ++c)
                *LatheOffsetCell(row, static_cast<LatheColumn>(c)) = 0;
        GetNcMachineSettings().controlPoint = 0;
        GetNcMachineKeptSettings().toolDatabase.clear();
        CloseToolDatabase();
        LengthCompMode() = 1520;
        StockSlotTest::TearDown();
    }
    static void Word(wchar_t letter, double value) {
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
        w.setMark = 1, w.value = value;
    }
    int Run(int (*handler)(NcAddressGroup*, NcCommandDef*), NcCommandDef& def, double t) {
        Word(L'T', t);
        return handler(&group, &def);
    }
    // Tools 705 (comment "B90/", mounted), 3, 300 (comment "12/ BORE") and 4 in the current channel's tool list.
    void LoadTools() {
        MountTool("T705 FLAT 10 100 20 0 /3 #B90/\r\nT3 FLAT 8 80 20 0 /3\r\nT300 FLAT 8 80 20 0 /3 #12/ BORE\r\n"
                  "T4 FLAT 6 60 20 0 /3\r\n/3 STD_HOLDER 40 50\r\n",
                  705);
    }
    static std::wstring OffsetText() { return GetMotionStatusTexts().offsetNumber; }
    NcAddressGroup group;
};

TEST_F(ToolNumberWordsTest, PlainWordOptions) {
    *LatheOffsetCell(5, LatheColumn::ZGeometry) = 12;
    NcCommandDef f15t = ToolWordDef({L"F15T"});
    GetToolSelectionState().SelectedToolNumber = 8;
    // A preselection only: nothing is mounted.
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER, f15t, 1205), 0);
    EXPECT_EQ(GetToolSelectionState().SelectedToolNumber, 1205);
    EXPECT_EQ(GetToolSelectionState().SelectedStandbyToolNumber, 8);
    EXPECT_EQ(GetToolSelectionState().TCodeValue, 1205);
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 0);
    // T5: offset 5 of the current tool.
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER, f15t, 5), 0);
    EXPECT_EQ(GetToolOffsetState().HNumber, 5);
    EXPECT_EQ(GetLatheOffsetState().LatheToolOffsetVector[2], 12);
    EXPECT_EQ(OffsetText(), L"P0005");
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 0);
    EXPECT_EQ(GetToolSelectionState().SelectedToolNumber, 1205);
    // T0 with the compensation on: tool 0, offset 0, second offset 0.
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER, f15t, 0), 0);
    EXPECT_EQ(OffsetText(), L"P000/R000");
    GetToolOffsetState().ToolCompEnabled = 0;
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER, f15t, 0), 0);
    EXPECT_EQ(OffsetText(), L"P0000");
}

TEST_F(ToolNumberWordsTest, PackedToolAndOffset) {
    LoadTools();
    *LatheOffsetCell(7, LatheColumn::XGeometry) = 3;
    GetToolSelectionState().SelectedToolNumber = 9;
    NcCommandDef def = ToolWordDef({L"f15tb_ttthhh"});
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER, def, 3007), 0);
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 3);
    EXPECT_EQ(GetNcInterpreterState().mountedTool, 3);
    EXPECT_EQ(GetToolSelectionState().SelectedToolNumber, 3);
    EXPECT_EQ(GetToolSelectionState().SelectedStandbyToolNumber, 9);
    EXPECT_EQ(GetToolOffsetState().HNumber, 7);
    EXPECT_EQ(GetLatheOffsetState().LatheToolOffsetVector[0], 3);
    EXPECT_EQ(std::wstring(GetMotionStatusTexts().tool), L"T0003");
    EXPECT_EQ(OffsetText(), L"P0007");
}

TEST_F(ToolNumberWordsTest, LookAheadKeepsOnlyTheCode) {
    GetNcRunState().RunMode = 1204;
    NcCommandDef def = ToolWordDef({L"f15t"});
    GetCompensationState().LookaheadCompState = 1421;
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER, def, 1205), 0);
    EXPECT_EQ(GetToolSelectionState().TCodeValue, 1205);
    EXPECT_EQ(GetToolSelectionState().SelectedToolNumber, -1);
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER, def, 0), 0);
    EXPECT_EQ(GetCompensationState().LookaheadCompState, 1441);
    GetNcRunState().RunMode = 0;
}

TEST_F(ToolNumberWordsTest, SuffixToolCodes) {
    const struct {
        double x;
        int32_t code;
    } cases[] = {{12.3, 1203}, {12.03, 1203}, {12.34, 1234}, {7.05, 705}, {3, 300}, {0.5, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(SuffixToolCode(c.x, true), c.code) << c.x;
    EXPECT_EQ(SuffixToolCode(1e300, true), 0);
}

TEST_F(ToolNumberWordsTest, CommentOffsets) {
    LoadTools();
    tagToolMagazine* magazine = ToolChannelMagazine(0);
    ASSERT_NE(magazine, nullptr);
    tagToolList* tool = qxlGetToolList(magazine, 705, L'T');
    ASSERT_NE(tool, nullptr);
    const struct {
        const wchar_t* comment;
        int offset;
        double angle;
    } cases[] = {
        {L"12/ BORE", 12, 0}, {L"B45/", -1, 45},  {L"1,2/", 0, 0},  {L"12 BORE", 0, 0},
        {L"1B2/", 0, 0},      {L"/12", 0, 0},     {L"+7/", 7, 0},   {L"1234567890/", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.comment, c.comment + std::wcslen(c.comment)));
        std::wcscpy(tool->comment, c.comment);
        tagToolList* entry = nullptr;
        double angle = -1;
        EXPECT_EQ(LookUpSuffixToolOffset(705, &entry, &angle), c.offset);
        EXPECT_EQ(entry, tool);
        EXPECT_EQ(angle, c.angle);
    }
    tagToolList* entry = tool;
    EXPECT_EQ(LookUpSuffixToolOffset(706, &entry, nullptr), 0);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(LookUpSuffixToolOffset(99, &entry, nullptr), 0);
}

// T7.05 names tool 705, whose comment B90/ turns it through the scratch entry 99, which is put back.
TEST_F(ToolNumberWordsTest, SuffixWordTurnsTool) {
    LoadTools();
    GetNcMachineSettings().controlPoint = 1;
    for (int c = 0; c < kLatheColumnCount; ++c)
        *LatheOffsetCell(99, static_cast<LatheColumn>(c)) = 40 + c;
    NcCommandDef def = ToolWordDef({L"suffix"});
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER_T32T32, def, 7.05), 0);
    EXPECT_EQ(GetToolSelectionState().SelectedToolNumber, 705);
    EXPECT_EQ(GetToolSelectionState().TCodeValue, 705);
    // The mill tool of reach 150 (100 and its holder): its gauge-point offset from the nose point.
    EXPECT_NEAR(GetLatheOffsetState().LatheToolOffsetVector[2], 150, 1e-9);
    EXPECT_NEAR(GetLatheOffsetState().LatheToolOffsetVector[0], 0, 1e-9);
    EXPECT_EQ(OffsetText(), L"P0099");
    for (int c = 0; c < kLatheColumnCount; ++c)
        EXPECT_EQ(*LatheOffsetCell(99, static_cast<LatheColumn>(c)), 40 + c) << c;
    // "notoffset" selects only.
    NcCommandDef only = ToolWordDef({L"suffix", L"notoffset"});
    GetLatheOffsetState() = LatheOffsetState{};
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER_T32T32, only, 3), 0);
    EXPECT_EQ(GetToolSelectionState().SelectedToolNumber, 300);
    EXPECT_EQ(GetToolSelectionState().SelectedStandbyToolNumber, 705);
    EXPECT_EQ(GetLatheOffsetState().LatheToolOffsetVector[2], 0);
    // Tool 300's comment names offset 12: the second P text shows it.
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER_T32T32, def, 3), 0);
    EXPECT_EQ(std::wstring(GetMotionStatusTexts().offsetNumber2), L"P0012");
    EXPECT_EQ(LengthCompMode(), 1510);
}

// Without "suffix" the word's whole number names tool and offset; the kinematics' answer to event 31
// becomes the tool offset.
TEST_F(ToolNumberWordsTest, PlainWordAsksTheKinematics) {
    const int slot = CurrentRoutineIndex();
    const KinematicRoutine saved = GetKinematicRoutine(slot);
    SetKinematicRoutine(slot, [](double* out, int request, double* x, double* y, double* z, double*) -> double* {
        if (request != 31 || x == nullptr || y == nullptr || z == nullptr) return out;
        out[0] = *x + 1, out[1] = *y, out[2] = 2 * *z;
        return out;
    });
    *LatheOffsetCell(5, LatheColumn::ZGeometry) = 12;
    NcCommandDef def = ToolWordDef({});
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER_T32T32, def, 5.5), 0);
    SetKinematicRoutine(slot, saved);
    EXPECT_EQ(GetToolSelectionState().SelectedToolNumber, 5);
    EXPECT_EQ(GetToolSelectionState().TCodeValue, 5.5);
    EXPECT_EQ(LengthCompMode(), 1511);
    EXPECT_EQ(GetLatheOffsetState().PublishedLatheOffset[0], 1);
    EXPECT_EQ(GetLatheOffsetState().PublishedLatheOffset[2], 24);
    EXPECT_EQ(GetToolOffsetState().LengthOffsetVector[2], 24);
    EXPECT_EQ(GetToolChannel(0)->toolOffsetOrigin[2], 24);
    std::fill(GetToolChannel(0)->toolOffsetOrigin, GetToolChannel(0)->toolOffsetOrigin + 3, 0.0);
}

// A turning tool turned by the angle: entry 99 takes its nose point through the quarter turn and the
// angle, and is put back afterwards.
TEST_F(ToolNumberWordsTest, TurningToolOrientation) {
    MountTool("T22 0 4 RIGHTBITE OUTERCUT 4 80 30 25 100 12 30 S 12.7 0.8\r\n/1 STD_HOLDER 40 100\r\n", 22);
    GetNcMachineSettings().controlPoint = 1;
    tagToolList* tool = qxlGetToolList(ToolChannelMagazine(0), 22, L'T');
    ASSERT_NE(tool, nullptr);
    double g[3] = {};
    double radius = 0;
    int32_t tip = 0;
    ASSERT_EQ(ComputeToolNosePosition(tool, 0, g, &radius, &tip), 0);
    ASSERT_NE(g[0], 0);
    ASSERT_NE(g[2], 0);
    *LatheOffsetCell(99, LatheColumn::XGeometry) = 77;
    const struct {
        double angle, x, z;
    } cases[] = {{90, -g[0], -g[2]}, {0, g[2], -g[0]}, {180, -g[2], g[0]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        ASSERT_EQ(RotateToolOrientation(tool, c.angle, 0), 0);
        EXPECT_NEAR(GetLatheOffsetState().LatheToolOffsetVector[0], c.x, 1e-9);
        EXPECT_NEAR(GetLatheOffsetState().LatheToolOffsetVector[2], c.z, 1e-9);
        EXPECT_EQ(GetLatheOffsetState().NoseRadius[0], radius);
        EXPECT_EQ(*LatheOffsetCell(99, LatheColumn::XGeometry), 77);
    }
    // Only with the machine zero point programmed.
    GetNcMachineSettings().controlPoint = 0;
    GetLatheOffsetState() = LatheOffsetState{};
    ASSERT_EQ(RotateToolOrientation(tool, 90, 0), 0);
    EXPECT_EQ(GetLatheOffsetState().LatheToolOffsetVector[0], 0);
}

TEST_F(ToolNumberWordsTest, GangToolWord) {
    NcCommandDef def = ToolWordDef({L"200", L"5"});
    ProgramPosition()[0] = 5, ProgramPosition()[1] = 6, ProgramPosition()[2] = 7;
    // T00: no geometry, a positioning record to the origin.
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER_NOMURA, def, 0), 0);
    ASSERT_EQ(g_toolWordPoints.size(), 1u);
    EXPECT_EQ(g_toolWordPoints[0], (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(ProgramPosition()[0], 0);
    EXPECT_EQ(ProgramPosition()[2], 0);
    EXPECT_EQ(GetMoveState().SpindleState, 1);
    EXPECT_EQ(GetNomuraGangState().gangToolChange, 1);
    // The next rapid move ends the gang change.
    NcCommandDef rapid;
    GetNcWordTable() = NcWordTable{};
    ASSERT_EQ(OnCmd_RAPID_MOVE(nullptr, &rapid), 0);
    EXPECT_EQ(GetNomuraGangState().gangToolChange, 0);
    // Beyond the gang or without the gang axis's word: refused, no move.
    g_toolWordPoints.clear();
    EXPECT_EQ(Run(OnCmd_TOOL_NUMBER_NOMURA, def, 45), -1);
    EXPECT_EQ(GetToolSelectionState().SelectedToolNumber, 45);
    EXPECT_EQ(Run(OnCmd_TOOL_NUMBER_NOMURA, def, 25), -1);
    EXPECT_TRUE(g_toolWordPoints.empty());
    // T25 X50 from X 10 on the X gang: half the distance, and the X word carries it.
    ProgramPosition()[0] = 10;
    Word(L'X', 50);
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER_NOMURA, def, 25), 0);
    ASSERT_EQ(g_toolWordPoints.size(), 1u);
    EXPECT_EQ(g_toolWordPoints[0][0], -20);
    EXPECT_EQ(GetNcWordTable().slots[NcWordSlotIndex(L'X')].value, 20);
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 25);
    EXPECT_EQ(GetNomuraGangState().lastAxisValue, 50);
    EXPECT_EQ(GetNomuraGangState().yGang, 0);
    // T05 Y30 from the X gang: the Y gang at half of N1.
    Word(L'Y', 30);
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER_NOMURA, def, 5), 0);
    ASSERT_EQ(g_toolWordPoints.size(), 2u);
    EXPECT_EQ(g_toolWordPoints[1][0], 100);
    EXPECT_EQ(g_toolWordPoints[1][1], 30);
    EXPECT_EQ(GetNcWordTable().slots[NcWordSlotIndex(L'Y')].value, -30);
    EXPECT_EQ(GetNomuraGangState().yGang, 1);
    // T15 Y40 from the first Y gang to the second: X from N1, the work offset seen from the other
    // side and shifted by -N2, Y from the remembered gang value.
    double* work = GetCoordinateState().WorkOffset;
    work[0] = 3, work[2] = 1;
    Word(L'Y', 40);
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER_NOMURA, def, 15), 0);
    ASSERT_EQ(g_toolWordPoints.size(), 3u);
    EXPECT_EQ(g_toolWordPoints[2][0], 100);
    EXPECT_EQ(g_toolWordPoints[2][1], 20);
    EXPECT_EQ(work[0], -3);
    EXPECT_EQ(work[2], -4);
    EXPECT_EQ(GetNcWordTable().slots[NcWordSlotIndex(L'Y')].value, -20);
    // T25 X50 from the second Y gang onto the X gang turns the work offset back.
    Word(L'X', 50);
    ASSERT_EQ(Run(OnCmd_TOOL_NUMBER_NOMURA, def, 25), 0);
    ASSERT_EQ(g_toolWordPoints.size(), 4u);
    EXPECT_EQ(g_toolWordPoints[3][0], -50);
    EXPECT_EQ(work[0], 3);
    EXPECT_EQ(work[2], 1);
    EXPECT_EQ(GetNcWordTable().slots[NcWordSlotIndex(L'X')].value, 50);
    work[0] = work[2] = 0;
}

// The bar stopper (gang tool 5) taken after another tool starts the turning stock's profile where
// the bar's end face meets its outside (a work held from outside), or at the axis element's
// successor (held from inside); without a mounted tool or for another gang tool the profile stays.
TEST_F(ToolNumberWordsTest, BarStopperStartsTheTurningStockAtItsEnd) {
    NcCommandDef def = ToolWordDef({L"200", L"5"});
    const struct {
        const char* what;
        int32_t chucktype;
        bool mountFirst;
        double tool;
        std::vector<double> head; // start x, z and end x, z of the profile's first element
    } cases[] = {
        {"held from outside", 0, true, 5, {20, 0, 20, 100}},
        {"held from inside", 1, true, 5, {0, 0, 20, 0}},
        {"no tool mounted", 0, false, 5, {20, 100, 0, 100}},
        {"another gang tool", 0, true, 6, {20, 100, 0, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GetToolSelectionState() = ToolSelectionState{};
        GetNomuraGangState() = NomuraGangState{};
        // The set-up's one work, whose stock is slot 0.
        ASSERT_EQ(CreateWorkJigList(0), 0);
        tagWrkJigItem* work = GetWorkJigList(0)->works;
        ASSERT_NE(work, nullptr);
        ASSERT_EQ(work->id, 0);
        work->chucktype = c.chucktype;
        FreeStockSlots();
        ASSERT_EQ(BuildBox(0, 10, 10, 10), 0);
        // A bar of radius 20 from z 0 to 100: bottom face, outside, end face, axis; the end face first.
        tagRvls* bar = GetStockSlot(0)->rvl = slCreateRvl();
        ASSERT_EQ(slBuildRvl(bar, RVL_BUILD_FRUSTUM, 40, 40, 100, nullptr, 1), 0);
        ASSERT_EQ(slSetRvlBegin(bar, 0x80, qxpos{20, 0, 100}, bar->forms->next->next), 0);
        if (c.mountFirst) {
            Word(L'X', 50);
            ASSERT_EQ(Run(OnCmd_TOOL_NUMBER_NOMURA, def, 25), 0);
        }
        Word(L'Y', 30);
        ASSERT_EQ(Run(OnCmd_TOOL_NUMBER_NOMURA, def, c.tool), 0);
        const tagRvlForms* head = GetStockSlot(0)->rvl->forms;
        EXPECT_EQ((std::vector<double>{head->start.x, head->start.z, head->end.x, head->end.z}), c.head);
        EXPECT_EQ(slCountRvlForm(GetStockSlot(0)->rvl), 4) << "nothing split";
        FreeWorkJigList(0);
    }
}

TEST_F(ToolNumberWordsTest, StandbyAndStoreChanges) {
    LoadTools();
    ToolSelectionState& t = GetToolSelectionState();
    t.SelectedStandbyToolNumber = -1;
    t.SelectedToolNumber = 4;
    NcCommandDef def;
    ASSERT_EQ(OnCmd_CHANGE_STORE_TOOL(&group, &def), 0);
    EXPECT_EQ(t.ToolNumber, 4);
    EXPECT_EQ(t.SelectedStandbyToolNumber, 4);
    EXPECT_EQ(t.SelectedToolNumber, -1);
    EXPECT_EQ(std::wstring(GetMotionStatusTexts().tool), L"T4");
    // The standby change mounts the standby tool and empties the standby number.
    t.SelectedStandbyToolNumber = 3;
    ASSERT_EQ(OnCmd_CHANGE_STANDBY_TOOL(&group, &def), 0);
    EXPECT_EQ(t.ToolNumber, 3);
    EXPECT_EQ(t.SelectedStandbyToolNumber, -1);
    // Without standby and selection the spindle is emptied.
    t.SelectedToolNumber = -1;
    ASSERT_EQ(OnCmd_CHANGE_STANDBY_TOOL(&group, &def), 0);
    EXPECT_EQ(t.ToolNumber, 0);
    EXPECT_EQ(std::wstring(GetMotionStatusTexts().tool), L"");
    // With a selection and no standby the selected tool comes in.
    t.SelectedToolNumber = 4;
    ASSERT_EQ(OnCmd_CHANGE_STANDBY_TOOL(&group, &def), 0);
    EXPECT_EQ(t.ToolNumber, 4);
    EXPECT_EQ(t.SelectedToolNumber, -1);
    // A tool sitting on an index head takes the head off before it is unloaded.
    ASSERT_NE(ActiveToolCurrentChannel(), nullptr);
    ActiveToolCurrentChannel()->idxno = 1;
    g_headNumbers.clear();
    t.SelectedToolNumber = 3;
    ASSERT_EQ(OnCmd_CHANGE_STORE_TOOL(&group, &def), 0);
    EXPECT_EQ(g_headNumbers, (std::vector<double>{-1.0}));
    ActiveToolCurrentChannel()->idxno = 0;
    g_headNumbers.clear();
    t.SelectedStandbyToolNumber = -1;
    t.SelectedToolNumber = 4;
    ASSERT_EQ(OnCmd_CHANGE_STORE_TOOL(&group, &def), 0);
    EXPECT_TRUE(g_headNumbers.empty());
    for (const wchar_t* k : {L"TOOL_NUMBER_T32T32", L"TOOL_NUMBER_NOMURA", L"CHANGE_STANDBY_TOOL", L"CHANGE_STORE_TOOL"})
        EXPECT_NE(NcCommandTable[FindCommandRow(k)].handler, nullptr);
}

TEST_F(ToolNumberWordsTest, ToolDatabaseLines) {
    GetNcMachineKeptSettings().toolDatabase = WriteFile("present.tdb", "") + L".missing";
    EXPECT_EQ(CheckFileOpenable(), 0);
    EXPECT_EQ(CountMessages(-3), 1);
    std::wstring line;
    EXPECT_FALSE(FindKeywordLine(L"T$A", line));
    GetNcMachineKeptSettings().toolDatabase =
        WriteFile("tools.tdb", "/ header\nT$A END 10\nT$AB END 12\nT$A BALL 6\n");
    ASSERT_EQ(CheckFileOpenable(), 1);
    ASSERT_TRUE(FindKeywordLine(L"T$A", line));
    EXPECT_EQ(line, L"T$A END 10");
    ASSERT_TRUE(FindKeywordLine(L"T$A", line));
    EXPECT_EQ(line, L"T$A BALL 6");
    EXPECT_FALSE(FindKeywordLine(L"T$A", line));
}

} // namespace
