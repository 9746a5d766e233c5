// The machine's init program runs at every reset and fixes the work table the reset returns to.

#include "nckernel/GuiKernel.h"
#include "nckernel/coords/InitProgram.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "../interp/TestMachine.h"

#include <cmath>

namespace {

// G10 L2 Pn X Y Z: work offset n (entry n + 1) from the block's words.
int G10(NcAddressGroup*, NcCommandDef*) {
    const NcWordSlot* p = testmachine::Word(L'P');
    if (!p || GetNcRunState().RunMode == 1204) return 0;
    WorkCoordEntry& e = WorkCoordinateTable()[static_cast<int>(p->value) + 1];
    for (int i = 0; i < 3; ++i)
        if (const NcWordSlot* w = testmachine::Word(L"XYZ"[i])) e.offset[i] = w->value;
    GetRunControlState().programStopTime += 1.0; // a run adds time
    return 0;
}

// G04 here turns the A axis by 90 degrees, as a rotary positioning puts it, and notes what the turn
// added to channel 1's run totals.
double g_channel1Turn = 0.0;
int TurnA(NcAddressGroup*, NcCommandDef*) {
    if (GetNcRunState().RunMode == 1204) return 0;
    double posture[21] = {};
    posture[3] = 90.0;
    posture[10] = 1520;
    PutMotionRecord(1621, posture, 5, GetPathClassSettings().rapid);
    g_channel1Turn = GetMoveTotals(1).rotaryTime;
    return 0;
}

class InitProgramTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        CloseMotionFile();
        GetNcKernelSettings().motionFilePath.clear();
        GetNcProgramNaming().pnumAddress = L"O";
        // The test mill with the program-number address O as well.
        FreeCommandDefinitions();
        LayOutWordChains(GetNcWordTable());
        LayOutWordChains(GetNcWordSnapshot());
        const wchar_t* address[] = {L"ADDRESS", L"G2.0M2.0X4.3Y4.3Z4.3F5.3P4.0L4.0O4.0/"};
        ASSERT_EQ(ApplyAddressLine(2, address), 0);
        ASSERT_NE(testmachine::Define(L"REWIND_STOP", L"M30", OnCmd_REWIND_STOP), nullptr);
        ASSERT_NE(testmachine::Define(L"PROGRAMMABLE_DATA_INPUT", L"G10", G10), nullptr);
        GetRunControlState().machineReady = 1;
        GetNcMachineFileReader().generation = 100; // as after a machine file read
        ResetInterpreterRun();
        ResetWorkCoordinateTable();
        InvalidateWorkTableSnapshot();
        GetInitProgramState() = InitProgramState{};
        GetNcMachineSettings().initialProgram = L"9000";
    }
    void TearDown() override {
        GetRunControlState().programStopTime = 0;
        GetRunControlState().ignoreStopMarks = 0;
        FreeCommandDefinitions();
        SetProgramHeadParser(nullptr);
        GetNcMachineSettings().initialProgram.clear();
        GetNcMachineFileReader().generation = 0;
        NcKernelTest::TearDown();
    }
    static void ExpectEntry(int index, double x, double y, double z) {
        const double* o = WorkCoordinateTable()[index].offset;
        EXPECT_EQ(o[0], x);
        EXPECT_EQ(o[1], y);
        EXPECT_EQ(o[2], z);
    }
    static long LastMessageCode() {
        const NcMessageNode* m = GetLastPostedMessage();
        return m ? m->msg.code : 0;
    }
};

TEST_F(InitProgramTest, RunsAtEveryResetAndUndoesTheMainProgram) {
    // A break mark ends the first G10 line of O9000: the init program runs past it.
    LoadText("O1000\nG10 L2 P1 X50 Y60 Z70\nM30\nO9000\nG10 L2 P1 X5 Y6 Z7\nG10 L2 P2 X8 Y9 Z10\nM30\n");
    NcTextBuffer& b = GetNcTextBuffer();
    const std::wstring text = MainText();
    b.Data()[text.find(L"Z7\n") + 3] = 0x01;
    GetRunControlState().programStopTime = 2.5;

    treset_sw(0);
    ExpectEntry(2, 5, 6, 7);
    ExpectEntry(3, 8, 9, 10);
    EXPECT_EQ(GetRunControlState().programStopTime, 2.5);
    EXPECT_EQ(GetRunControlState().ignoreStopMarks, 0);
    EXPECT_EQ(GetRunControlState().rewindEnd, 0);
    EXPECT_TRUE(GetInitProgramState().snapshotValid);
    EXPECT_EQ(GetInitProgramState().initProgramRunning, 0);

    // The main program writes work offset 1 ...
    contexec();
    ExpectEntry(2, 50, 60, 70);
    // ... and the next reset brings back what the init program set.
    treset_sw(0);
    ExpectEntry(2, 5, 6, 7);
}

TEST_F(InitProgramTest, MissingProgramIsReportedAndTheTableStillKept) {
    LoadText("O1000\nG10 L2 P1 X50 Y60 Z70\nM30\nO9000\nM30\n");
    GetNcMachineSettings().initialProgram = L"9000.001";
    RunInitProgram();
    EXPECT_EQ(LastMessageCode(), -2512);
    ASSERT_NE(GetLastPostedMessage()->msg.cause, nullptr);
    EXPECT_EQ(std::wstring(GetLastPostedMessage()->msg.cause->savedText), L"INIT_PROGRAM : 9000");
    EXPECT_TRUE(GetInitProgramState().snapshotValid);

    // Within 1e-4 it is found.
    GetNcMachineSettings().initialProgram = L"9000.00005";
    WorkCoordinateTable()[2].offset[0] = 1;
    RunInitProgram();
    EXPECT_EQ(LastMessageCode(), -2512); // nothing new
    RestoreWorkTableSnapshot();
    EXPECT_EQ(WorkCoordinateTable()[2].offset[0], 1);
}

// On a machine whose A axis every channel shows, a turn of the init program reaches every channel's
// run totals: none of them keeps any of the init program's time.
TEST_F(InitProgramTest, AddsNoTimeToTheTotalsOfAnyChannel) {
    const NcMachineAxes keptAxes = GetNcMachineAxes();
    const NcChannelTable keptChannels = GetNcChannelTable();
    const MotionRecordConsumer keptConsumer = GetMotionRecordConsumer();
    NcMachineAxes& axes = GetNcMachineAxes();
    axes = NcMachineAxes{};
    axes.axes[0].code = 116; // A
    axes.axes[0].machineModelAxis = 0;
    axes.modelAxisList[0] = 0;
    NcChannelTable& channels = GetNcChannelTable();
    channels.count = 1;
    channels.current = 0;
    channels.records[0].firstAxes[0] = 1;
    channels.records[0].secondAxes[0] = 1;
    channels.records[1].secondAxes[0] = 1;
    GetNcMachineSettings().rotateRate[0] = 360.0; // the turn takes 0.25 min
    SetMotionRecordConsumer(ApplyMotionRecord);
    ASSERT_NE(testmachine::Define(L"DWELL", L"G04", TurnA), nullptr);
    LoadText("O1000\nM30\nO9000\nG04\nM30\n");
    ClearMoveTotals(false);
    GetMoveTotals(0).cuttingTime = 1.0;
    GetMoveTotals(1).cuttingTime = 2.0;
    g_channel1Turn = 0.0;

    RunInitProgram();
    EXPECT_NEAR(g_channel1Turn, 0.25, 1e-12); // the turn did reach channel 1
    EXPECT_EQ(CurrentChannel(), 0);
    for (int channel : {0, 1}) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(GetMoveTotals(channel).rotaryTime, 0.0);
        EXPECT_EQ(GetMoveTotals(channel).rapidTime, 0.0);
        EXPECT_EQ(GetMoveTotals(channel).cuttingTime, channel + 1.0);
    }

    ClearMoveTotals(false);
    GetNcMachineSettings().rotateRate[0] = 0.0;
    SetMotionRecordConsumer(keptConsumer);
    GetNcChannelTable() = keptChannels;
    GetNcMachineAxes() = keptAxes;
}

// Names compare exactly: an upper-case INIT_PROGRAM does not find a lower-case program.
TEST_F(InitProgramTest, NamesAreCaseSensitive) {
    SetProgramHeadParser([](const wchar_t* t, int64_t pos, int64_t end, double& number, std::wstring& name) {
        if (t[pos] != L'O') return false;
        name.assign(t + pos + 1, t + end);
        number = 0;
        return true;
    });
    GetNcProgramNaming().namingMode = 1;
    LoadText("Oinit\nG10 L2 P1 X5 Y6 Z7\nM30\n");
    GetNcMachineSettings().initialProgram = L"INIT";
    RunInitProgram();
    EXPECT_EQ(LastMessageCode(), -2512);
    EXPECT_EQ(std::wstring(GetLastPostedMessage()->msg.cause->savedText), L"INIT_PROGRAM : INIT");
    ExpectEntry(2, 0, 0, 0);
    GetNcMachineSettings().initialProgram = L"init";
    RunInitProgram();
    ExpectEntry(2, 5, 6, 7);
    GetNcProgramNaming().namingMode = 0;
}

TEST_F(InitProgramTest, NothingWithoutAMachineAndNoReentry) {
    LoadText("O9000\nG10 L2 P1 X5 Y6 Z7\nM30\n");
    GetNcMachineFileReader().generation = 0;
    RunInitProgram();
    ExpectEntry(2, 0, 0, 0);
    EXPECT_FALSE(GetInitProgramState().snapshotValid);

    GetNcMachineFileReader().generation = 100;
    GetInitProgramState().initProgramRunning = 1; // a reset from inside the init program
    RunInitProgram();
    ExpectEntry(2, 0, 0, 0);
    EXPECT_FALSE(GetInitProgramState().snapshotValid);
}

struct DialectEvents {
    static std::vector<std::pair<uint64_t, std::wstring>>& Seen() {
        static std::vector<std::pair<uint64_t, std::wstring>> seen;
        return seen;
    }
    static int64_t Evaluator(uint64_t event, wchar_t* text, void*, uint64_t, NcAddressGroup*, NcCommandDef*,
                             void*) {
        Seen().emplace_back(event, text ? text : L"");
        return 0;
    }
};

// A variable file from the command line reaches the dialect at each reset, missing program or not.
TEST_F(InitProgramTest, CommandLineFileGoesToTheDialect) {
    LoadText("O1000\nM30\n");
    InitProgramState& st = GetInitProgramState();
    st.dialectFileFlag = 1;
    st.dialectFilePath = std::wstring(300, L'v');
    GetControllerSelection().installedEvaluator = DialectEvents::Evaluator;
    DialectEvents::Seen().clear();
    RunInitProgram();
    ASSERT_EQ(DialectEvents::Seen().size(), 1u);
    EXPECT_EQ(DialectEvents::Seen()[0].first, 7025u);
    EXPECT_EQ(DialectEvents::Seen()[0].second, std::wstring(259, L'v'));
    EXPECT_FALSE(st.dialectStateWord);

    st.dialectFileFlag = 0;
    RunInitProgram();
    EXPECT_EQ(DialectEvents::Seen().size(), 1u);
    GetControllerSelection().installedEvaluator = nullptr;

    // Without an evaluator the dialect's state word is made, zeroed, once.
    st.dialectFileFlag = 1;
    RunInitProgram();
    ASSERT_TRUE(st.dialectStateWord);
    EXPECT_EQ(*st.dialectStateWord, 0);
    *st.dialectStateWord = 4;
    RunInitProgram();
    EXPECT_EQ(*st.dialectStateWord, 4);
}

// The start switch with its path is the variable file the resets hand on; without the switch the
// path given alone is not.
TEST_F(InitProgramTest, RestartFileSwitchNamesTheFileOfEachReset) {
    LoadText("O1000\nM30\n");
    GetControllerSelection().installedEvaluator = DialectEvents::Evaluator;
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "switch on" : "path without the switch");
        tagGUIPackParams pack{};
        pack.bFlag[kFieldVorn] = 1;
        pack.bFlag[kFieldRestartFile] = on ? 1 : 0;
        SetPackPathAt(pack, 7, L"/data/common.var");
        ASSERT_EQ(guiInitParamFields(pack), 0);
        DialectEvents::Seen().clear();
        RunInitProgram();
        if (on) {
            ASSERT_EQ(DialectEvents::Seen().size(), 1u);
            EXPECT_EQ(DialectEvents::Seen()[0].first, 7025u);
            EXPECT_EQ(DialectEvents::Seen()[0].second, L"/data/common.var");
        } else {
            EXPECT_TRUE(DialectEvents::Seen().empty());
        }
    }
    GetControllerSelection().installedEvaluator = nullptr;
    guiInitParamFields(tagGUIPackParams{});
}

} // namespace
