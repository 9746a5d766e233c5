/*
 * Reads machine descriptions, resets the interpreter and checks the state left behind, from plane
 * and distance mode to comment brackets. A load fills shared tables and the reset works from them,
 * so the load has to come first. Accessors return references into that state, which lets a test
 * plant a value beforehand and see whether the load or the reset removes it. Variants of the mill
 * are made by editing its text before loading.
 */
#include "MachineFileTestSupport.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/AxisWordHelpers.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include <string>
#include <vector>

namespace {

// Kept at file scope because RecordBlock has no argument through which it could hand its record
// back.
std::vector<std::wstring> g_blocks;

// Takes the place of the default block step: it notes a copy of the text and executes nothing. The
// checks pin the calling conditions, mode 1211 while RunMode is 1203.
wchar_t* RecordBlock(int32_t mode, wchar_t* text) {
    EXPECT_EQ(mode, 1211);
    EXPECT_EQ(GetNcRunState().RunMode, 1203);
    g_blocks.emplace_back(text);
    return text;
}

} // namespace

TEST_F(MachineFileTest, LatheResetSelectsTheZxPlaneAndDiameterWords) {
    const BlockStepCallback saved = GetDefaultBlockStep();
    SetDefaultBlockStep(&RecordBlock);
    g_blocks.clear();
    ASSERT_EQ(LoadMachineFile(SamplePath("lathe_2axis.mch").c_str()), 0);
    ResetInterpreterState();
    const NcInterpreterState& s = GetNcInterpreterState();
    // RecordBlock runs no G code, so the G18 and G99 of the recorded block cannot have set the
    // plane and the feed flag through the step.
    EXPECT_EQ(s.plane, 11);
    EXPECT_TRUE(s.feedPerRevolution);
    EXPECT_EQ(s.cycleRapidFeed, 24000.0);
    EXPECT_EQ(g_blocks, std::vector<std::wstring>{L"G00G99G40G18\n"});
    EXPECT_EQ(GetNcRunState().RunMode, 0);

    NcWordSlot& x = GetNcWordTable().slots[NcWordSlotIndex(L'X')];
    // A word counts only while its setMark is set. X is a diameter word here, so 10 reads as 20,
    // while the same 10 in Z reads unchanged.
    x.setMark = 1;
    x.value = 10.0;
    EXPECT_EQ(GetBlockWordValue(NcWordSlotIndex(L'X')), 20.0);
    NcWordSlot& z = GetNcWordTable().slots[NcWordSlotIndex(L'Z')];
    z.setMark = 1;
    z.value = 10.0;
    EXPECT_EQ(GetBlockWordValue(NcWordSlotIndex(L'Z')), 10.0);
    x.setMark = 0;
    EXPECT_EQ(GetBlockWordValue(NcWordSlotIndex(L'X')), 0.0);
    z.setMark = 0;
    SetDefaultBlockStep(saved);
}

TEST_F(MachineFileTest, MillResetAndNoMachine) {
    ASSERT_EQ(Load(MillWith("RAPIDRATE 30000 0")), 0);
    ResetInterpreterState();
    EXPECT_EQ(GetNcInterpreterState().plane, 10);
    EXPECT_FALSE(GetNcInterpreterState().feedPerRevolution);
    EXPECT_EQ(GetNcInterpreterState().cycleRapidFeed, 120000.0);
    // With a machine loaded the reset keeps this point: 5 survives the next reset and turns to 0
    // only at the reset after the machine is dropped by the null path.
    GetNcInterpreterState().standardPoint[0] = 5.0;
    ResetInterpreterState();
    EXPECT_EQ(GetNcInterpreterState().standardPoint[0], 5.0);
    ASSERT_EQ(LoadMachineFile(nullptr), 0);
    ResetInterpreterState();
    EXPECT_EQ(GetNcInterpreterState().standardPoint[0], 0.0);
}

TEST_F(MachineFileTest, ChannelOfTheBasicAxes) {
    ASSERT_EQ(LoadMachineFile(SamplePath("vertical_mill_3axis.mch").c_str()), 0);
    EXPECT_EQ(FindChannelOfAxes(), 0);
    // A channel whose fifteen entries all match is found too.
    NcMachineAxes& m = GetNcMachineAxes();
    NcChannelRecord& r = GetNcChannelTable().records[0];
    // Gives 1, 2, 3, 1, 2, 3 and so on, leaving no -1 entry, so the search has to end at the
    // array's limit.
    for (int i = 0; i < kNcChannelAxes; ++i)
        r.secondAxes[i] = 1 + i % 3;
    EXPECT_EQ(FindChannelOfAxes(), 0);
    r.secondAxes[0] = 0;
    EXPECT_EQ(FindChannelOfAxes(), -1);
    // Entry 0 gets its matching 1 back below, so the second failure comes from the emptied letter
    // map alone.
    for (int32_t& slot : m.letterMap)
        slot = -1;
    r.secondAxes[0] = 1;
    EXPECT_EQ(FindChannelOfAxes(), -1);
}

TEST_F(MachineFileTest, ReadingAMachineFileEmptiesTheDialectsRunHooks) {
    DialectRunHooks& hooks = GetDialectRunHooks();
    // The stubs only need to be non-null, so that a null hook afterwards is the load's doing.
    hooks.afterMove = [](int32_t, const double*) {};
    hooks.readVariable = [](const wchar_t*, long, vardats*) { return true; };
    hooks.writeVariable = [](const wchar_t*, long, const vardats*) { return true; };
    ASSERT_EQ(LoadMachineFile(SamplePath("vertical_mill_3axis.mch").c_str()), 0);
    EXPECT_EQ(hooks.afterMove, nullptr);
    EXPECT_EQ(hooks.readVariable, nullptr);
    EXPECT_EQ(hooks.writeVariable, nullptr);
}

// A run that ends incremental must not leave the next run incremental; the machine's initial modal
// block still decides when its distance group names a default.
TEST_F(MachineFileTest, ResetRestoresTheDistanceModeBeforeTheInitialModalBlock) {
    std::string withoutGroup = Mill();
    const size_t at = withoutGroup.find("MODAL_GROUP 3");
    ASSERT_NE(at, std::string::npos);
    withoutGroup.erase(at, withoutGroup.find('\n', at) - at + 1);
    // The group's old line is gone, so this added line is its first and G91 becomes the default.
    std::string incrementalFirst = withoutGroup + "MODAL_GROUP 3 G91 G90\n";
    struct Case {
        const char* what;
        std::string machine;
        int expected;
    };
    const Case cases[] = {
        {"sample mill (G90 first)", Mill(), 0},
        {"no distance group", withoutGroup, 0},
        {"G91 first", incrementalFirst, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Load(c.machine), 0);
        // Starting from both values shows that the result comes from the reset and is not left
        // over from before.
        for (int before : {0, 1}) {
            GetCoordinateState().IncrementalMode = before;
            GetCoordinateState().LookaheadIncrementalMode = before;
            ResetInterpreterState();
            EXPECT_EQ(GetCoordinateState().IncrementalMode, c.expected) << "before " << before;
            EXPECT_EQ(GetCoordinateState().LookaheadIncrementalMode, 0) << "before " << before;
        }
    }
    // The last case leaves IncrementalMode at 1, and this state is shared with whatever runs next.
    GetCoordinateState().IncrementalMode = 0;
    GetCoordinateState().LookaheadIncrementalMode = 0;
}

// A group declared over several lines keeps the first word of its first line as its default: the
// words of a continuation line are further words of the group, not defaults run at the reset.
TEST_F(MachineFileTest, GroupContinuedOnASecondLineKeepsItsFirstDefault) {
    const struct {
        const char* group;
        int incremental;
        const wchar_t* modalText;
    } cases[] = {
        {"MODAL_GROUP 3 G90 G91", 0, L"G00G17G90G94G40G49G80G98G67G54\n"},
        {"MODAL_GROUP 3 G90\nMODAL_GROUP 3 G91", 0, L"G00G17G90G94G40G49G80G98G67G54\n"},
        {"MODAL_GROUP 3 G91\nMODAL_GROUP 3 G90", 1, L"G00G17G91G94G40G49G80G98G67G54\n"},
        // A line with the number only declares nothing and leaves the next line the first.
        {"MODAL_GROUP 3\nMODAL_GROUP 3 G91 G90", 1, L"G00G17G91G94G40G49G80G98G67G54\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        std::string text = Mill();
        const size_t at = text.find("MODAL_GROUP 3");
        ASSERT_NE(at, std::string::npos);
        // The line end is not part of the replaced range, so a two-line entry becomes two complete
        // lines and the line after the group stays separate.
        text.replace(at, text.find('\n', at) - at, c.group);
        ASSERT_EQ(Load(text), 0);
        EXPECT_EQ(GetNcAddressTable().initialModalText, c.modalText);
        // Continuation words still join the group: the four cases count 2, 1 + 1, 1 + 1 and 0 + 2.
        EXPECT_EQ(GetNcAddressTable().gGroups[3].wordCount, 2);
        GetCoordinateState().IncrementalMode = 0;
        ResetInterpreterState();
        EXPECT_EQ(GetCoordinateState().IncrementalMode, c.incremental);
    }
    GetCoordinateState().IncrementalMode = 0;
    GetCoordinateState().LookaheadIncrementalMode = 0;
}

// The dialect's reset decides the comment brackets over the file's COMMENTDEF, and a program read
// right after the load must see the same brackets as one read after the next run reset.
TEST_F(MachineFileTest, CommentBracketsAfterLoadMatchTheRunReset) {
    // Under MELDAS_M2A the file's COMMENTDEF has no say: D2 gives quotes for both definitions, and
    // without D2 the result is ( ) although the file says { }. FANUC_CNC keeps the file's { }.
    struct Case {
        const char* macro;
        const char* commentDef;
        wchar_t open, close;
    } cases[] = {
        {"MACRO MELDAS_M2A D2", "COMMENTDEF ( )", L'"', L'"'},
        {"MACRO MELDAS_M2A D2", "COMMENTDEF { }", L'"', L'"'},
        {"MACRO MELDAS_M2A", "COMMENTDEF { }", L'(', L')'},
        {"MACRO FANUC_CNC", "COMMENTDEF { }", L'{', L'}'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.macro) + " / " + c.commentDef);
        std::string text = Mill();
        // 19 and 14 are the lengths of the searched texts. If the sample no longer contained one,
        // find would return npos and replace would throw std::out_of_range.
        text.replace(text.find("MACRO     FANUC_CNC"), 19, c.macro);
        text.replace(text.find("COMMENTDEF ( )"), 14, c.commentDef);
        ASSERT_EQ(Load(text), 0) << GetNcMachineFileReader().lineCounter;
        EXPECT_EQ(GetNcKernelSettings().commentOpen, c.open);
        EXPECT_EQ(GetNcKernelSettings().commentClose, c.close);
        CncResetDialect(); // as every run's reset does
        EXPECT_EQ(GetNcKernelSettings().commentOpen, c.open);
        EXPECT_EQ(GetNcKernelSettings().commentClose, c.close);
    }
}
