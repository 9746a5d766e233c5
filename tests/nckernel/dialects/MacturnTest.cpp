// Programs run on the MACTURN row: named programs and labels, named variables, the TL/BA/BT/SB
// assignments turned into NC words, calls, modal calls, jumps and COPY sections.

#include "nckernel/support/MacturnProgramKernel.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/cycles/DrillCycleCommands.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/dialects/SkipMove.h"
#include "nckernel/dialects/MacturnDialect.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_macturnWords;

// The T, B and S words of the block, as one text ("T5 B45"); a block whose handlers run one after
// the other is recorded once.
int RecordToolWords(NcAddressGroup*, NcCommandDef*) {
    std::wstring words;
    for (const wchar_t letter : {L'T', L'B', L'S'}) {
        const NcWordSlot& s = GetNcWordTable().slots[NcWordSlotIndex(letter)];
        if (s.setMark == 0) continue;
        wchar_t buffer[64];
        std::swprintf(buffer, 64, L"%ls%lc%g", words.empty() ? L"" : L" ", static_cast<wint_t>(letter), s.value);
        words += buffer;
    }
    if (g_macturnWords.empty() || g_macturnWords.back() != words) g_macturnWords.push_back(words);
    return 0;
}

// The shift blocks a COPY section generates, as "G11 X.. Y.. Z.. P.." or "G10".
std::vector<std::wstring> g_macturnShifts;

int RecordShift(NcAddressGroup*, NcCommandDef* def) {
    if (GetNcRunState().RunMode == 1205) return 0;
    std::wstring text = def != nullptr && def->value == 10.0 ? L"G10" : L"G11";
    if (text == L"G11") {
        for (const wchar_t letter : {L'X', L'Y', L'Z', L'P'}) {
            const NcWordSlot& s = GetNcWordTable().slots[NcWordSlotIndex(letter)];
            wchar_t buffer[64];
            std::swprintf(buffer, 64, L" %lc%g%ls", static_cast<wint_t>(letter), s.value,
                          s.setMark != 0 && s.decimalPoint == 0 ? L"i" : L"");
            text += buffer;
        }
    }
    g_macturnShifts.push_back(text);
    GetBlockStepState().motionPresent = 1; // the shift's words are no move
    return 0;
}

using Moves = std::vector<std::pair<double, double>>;

class MacturnKernel : public MacturnProgramKernel {
protected:
    void SetUp() override {
        MacturnProgramKernel::SetUp();
        testmachine::Define(L"TOOL_NUMBER", L"T", RecordToolWords);
        testmachine::Define(L"B_AXIS", L"B", RecordToolWords);
        testmachine::Define(L"SPINDLE_SPEED", L"S", RecordToolWords);
        g_macturnWords.clear();
        Select(L"MACTURN");
    }
};

TEST_F(MacturnKernel, RowInstallsTheDialect) {
    EXPECT_EQ(GetControllerSelection().installedEvaluator, MacturnEvaluator);
    EXPECT_EQ(GetControllerSelection().controllerId, 19);
    EXPECT_EQ(GetNcProgramNaming().namingMode, 1);
    EXPECT_EQ(GetNcProgramNaming().sequenceMode, 1);
}

// Tool, B-axis and milling-spindle assignments become a block of NC words run after their own block.
TEST_F(MacturnKernel, ToolAxisAndSpindleAssignmentsBecomeWords) {
    const struct {
        const char* program;
        std::vector<std::wstring> words;
    } cases[] = {
        {"TL=1203\n", {L"T1203"}},
        {"TL=12.03\n", {L"T12.03"}},
        {"TL=5 BA=45\n", {L"T5 B45"}},
        {"BA=30.5\n", {L"B30.5"}},
        {"BT=1\n", {L"B90"}},
        {"BT=2\n", {L"B0"}},
        {"TL=7 BT=1 BT=0\n", {L"T7 B0"}}, // the second BT replaces the first one's B word
        {"SB=2000\n", {L"S2000"}},
        {"TL=3 SB=500\n", {L"T3 S500"}},
        {"VC1=4\nTL=VC1+2\n", {L"T6"}},
        {"TL=4\nG01 X1.\nTL=9\n", {L"T4", L"T9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        g_macturnWords.clear();
        ClearMessageList(0);
        Run(std::string(c.program) + "M30\n");
        EXPECT_EQ(g_macturnWords, c.words);
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(MacturnKernel, CommonVariablesHoldOnlyVc1ToVc999) {
    Run("VC12=3.5\nVC13=VC12*2+1\nVC999=-2\nVC1000=1\nVC0=4\nVC14=VC0\nM30\n");
    EXPECT_EQ(Common(12).state, 1);
    EXPECT_DOUBLE_EQ(Common(12).value, 3.5);
    EXPECT_DOUBLE_EQ(Common(13).value, 8.0);
    EXPECT_DOUBLE_EQ(Common(999).value, -2.0);
    EXPECT_EQ(Common(0).state, 0);
    EXPECT_EQ(Common(1000).state, 0);
    EXPECT_EQ(Common(14).state, 0); // VC0 reads empty
    EXPECT_TRUE(Codes().empty());
}

// An element index reads and writes VCn by number and the offsets by their element.
TEST_F(MacturnKernel, ElementIndexesInExpressions) {
    LengthOffsetTable() = ToolOffsetTable{};
    Run("VC[2]=7\nVC5=2\nVC6=VC[VC5]+VC[VC5-1]*0\nVTOFH[4]=1.25\nVC7=VTOFH[VC5*2]*2\n"
        "G01 X=VC[VC5]+1 F100\nVC8=ABS[-3]+FIX[2.7]\nVC9=VC[VC[VC[VC5]]]\nM30\n");
    EXPECT_DOUBLE_EQ(Common(2).value, 7.0);
    EXPECT_DOUBLE_EQ(Common(6).value, 7.0);
    EXPECT_DOUBLE_EQ(Common(7).value, 2.5);
    EXPECT_DOUBLE_EQ(Common(8).value, 5.0); // functions keep their brackets
    EXPECT_EQ(Common(9).state, 1);          // VC7 through three levels: VC[VC[7]] = VC[2.5] = VC2
    EXPECT_DOUBLE_EQ(Common(9).value, 7.0);
    EXPECT_EQ(MovedX(), (std::vector<double>{8}));
    EXPECT_TRUE(Codes().empty());
    LengthOffsetTable() = ToolOffsetTable{};
}

TEST_F(MacturnKernel, NamedLocalsAndEmpty) {
    Run("DEPTH=4\nVC1=DEPTH+1\nVC2=NOSUCH\nVC3=7\nVC3=EMPTY\nM30\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 5.0);
    EXPECT_EQ(Common(2).state, 0); // an unknown name reads empty
    EXPECT_EQ(Common(3).state, 0);
    EXPECT_DOUBLE_EQ(Named(L"DEPTH").value, 4.0);
}

TEST_F(MacturnKernel, SystemVariablesReachKernelState) {
    GetToolSelectionState().SelectedToolNumber = -1;
    Run("VTOFH[3]=1.5\nVC1=VNTOL\nVPAI=3\nVC2=VPAI\nVZOFX[2]=12.5\nVDOUT=1\nVC3=VDOUT\nM30\n");
    EXPECT_DOUBLE_EQ(LengthOffsetTable().geometry[2], 1.5);
    EXPECT_EQ(Common(1).state, 1);
    EXPECT_DOUBLE_EQ(Common(1).value, 0.0); // a negative selected tool reads 0
    EXPECT_DOUBLE_EQ(Common(2).value, 3.0);
    EXPECT_DOUBLE_EQ(WorkCoordinateTable()[2].offset[0], 12.5);
    EXPECT_EQ(Common(3).state, 1);
    EXPECT_DOUBLE_EQ(Common(3).value, 0.0);
    // Tool offsets count from 1: element 0 reads 0 and takes no write.
    const double keptWork = WorkIndex();
    Run("VTOFD[1]=2.5\nVTOFD[0]=9\nVC1=VTOFD\nVACOD=3\nVC2=VACOD\nM30\n");
    EXPECT_DOUBLE_EQ(DiameterOffsetTable().geometry[0], 2.5);
    EXPECT_EQ(Common(1).state, 1);
    EXPECT_DOUBLE_EQ(Common(1).value, 0.0);
    EXPECT_DOUBLE_EQ(Common(2).value, 3.0);
    DiameterOffsetTable().geometry[0] = 0.0;
    WorkIndex() = keptWork;
    GetToolSelectionState().SelectedToolNumber = 7;
    Run("VC1=VNTOL\nM30\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 7.0);
    GetToolSelectionState() = ToolSelectionState{};
    LengthOffsetTable().geometry[2] = 0.0;
    WorkCoordinateTable()[2].offset[0] = 0.0;
}

// Positions read in diameter where the address is programmed in diameter.
TEST_F(MacturnKernel, PositionVariablesFollowTheDiameterAddresses) {
    Run("G01 X10. Y4. Z-3.\nM30\n");
    NcPositionState& pos = GetNcPositionState();
    const double kept[3] = {pos.machine[0], pos.machine[1], pos.machine[2]};
    pos.machine[0] = 12.5;
    pos.machine[2] = -3.0;
    GetSkipPositions().machine[1] = 7.0;
    NcWordSlot& x = GetNcWordTable().slots[NcWordSlotIndex(L'X')];
    const struct {
        const wchar_t* name;
        uint8_t xFlags;
        double value;
    } cases[] = {{L"VAPAX", 0, 12.5}, {L"VAPAX", 1, 25.0}, {L"VRCOZ", 1, -3.0}, {L"VSAPY", 0, 7.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        x.flags = c.xFlags;
        const vardats v = Named(c.name);
        EXPECT_EQ(v.state, 1);
        EXPECT_DOUBLE_EQ(v.value, c.value);
    }
    x.flags = 0;
    for (int i = 0; i < 3; ++i)
        pos.machine[i] = kept[i];
    GetSkipPositions() = SkipPositions{};
}

TEST_F(MacturnKernel, AxisWordsTakeExpressionsAndSignedNumbers) {
    Run("VC1=10\nG01 X=VC1+5 F100\nG01 X10+5\nG01 X10-4 Y=VC1/2\nM30\n");
    EXPECT_EQ(Moved(), (Moves{{15, 0}, {15, 0}, {6, 5}}));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MacturnKernel, GotoAndIfJumpToNamedLabels) {
    Run("VC1=0\n"
        "NLOOP VC1=VC1+1\n"
        "IF [VC1 EQ 3] NEND\n"
        "GOTO NLOOP\n"
        "G01 X99.\n"
        "NEND G01 X=VC1\n"
        "IF [VC1 EQ 3] G01 X7.\n"
        "IF [VC1 EQ 4] G01 X8.\n"
        "M30\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 3.0);
    EXPECT_EQ(MovedX(), (std::vector<double>{3, 7}));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MacturnKernel, NumberedLabelsAreLabelsToo) {
    Run("GOTO N20\nG01 X1.\nN20 G01 X2.\nM30\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{2}));
}

TEST_F(MacturnKernel, EndlessJumpLoopIsStopped) {
    GetMacroLoopLimits().sinceMotion = 50;
    Run("NA VC1=VC1+1\nGOTO NA\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2523});
    EXPECT_DOUBLE_EQ(Common(1).value, 51.0);
}

TEST_F(MacturnKernel, CallHandsNamedArgumentsAndReturns) {
    Run("CALL OSUB VA=5 VB=2\n"
        "G01 X=VC1\n"
        "VC2=VA\n"
        "M30\n"
        "OSUB\n"
        "VC1=VA*VB\n"
        "RTS\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 10.0);
    EXPECT_EQ(MovedX(), (std::vector<double>{10}));
    EXPECT_EQ(Common(2).state, 0); // the arguments were the called program's locals only
    EXPECT_EQ(GetCallDepth(), 0);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MacturnKernel, CalledProgramsKeepTheCallersLocals) {
    Run("DEPTH=1\nCALL OSUB DEPTH=9\nVC2=DEPTH\nM30\nOSUB\nVC1=DEPTH\nRTS\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 9.0);
    EXPECT_DOUBLE_EQ(Common(2).value, 1.0);
}

TEST_F(MacturnKernel, CallRepeatsQTimes) {
    Run("CALL OSUB Q3\nCALL OSUB\nM30\nOSUB\nVC1=VC1+1\nRTS\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 4.0);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MacturnKernel, NestedCallsReturnToTheirCallers) {
    Run("CALL OA\nG01 X=VC1\nM30\nOA\nCALL OB VN=2\nVC1=VC1*10\nRTS\nOB\nVC1=VN\nRTS\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{20}));
    EXPECT_EQ(GetCallDepth(), 0);
}

// A jump or call that cannot be made stops the run after its alarm.
TEST_F(MacturnKernel, JumpAndCallErrorsStopTheRun) {
    ExpectAlarmWithoutMoves({
        {"GOTO LOOP\nG01 X1.\nM30\n", -2515},
        {"GOTO NMISS\nG01 X1.\nM30\n", -2516},
        {"VC1=1\nIF [VC1 EQ 1] NMISS\nG01 X1.\nM30\n", -2516},
        {"GOTO NABCDEFGHIJKLMNOP\nG01 X1.\nM30\nNABCDEFGHIJKLMNOP G01 X2.\n", -2516},
        {"CALL OZZZ\nG01 X1.\nM30\n", -2512},
        {"RTS\nG01 X1.\nM30\n", -2510},
        {"CALL OREC\nM30\nOREC\nCALL OREC\nRTS\n", -2010}, // no end to the nesting
    });
}

TEST_F(MacturnKernel, ModalCallRunsAfterEachMoveUntilModout) {
    Run("MODIN OSUB VA=2\n"
        "G01 X1.\n"
        "G01 X2.\n"
        "MODOUT\n"
        "G01 X3.\n"
        "M30\n"
        "OSUB\n"
        "VC1=VC1+VA\n"
        "RTS\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 4.0);
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(Codes().empty());
}

// Every pass of a modal call repeated by Q starts from the arguments of its MODIN block, as each
// move's first pass does; what a pass leaves in them is not the next pass's.
TEST_F(MacturnKernel, ModalCallRepeatedByQStartsEachPassFromItsArguments) {
    Run("MODIN OSUB Q2 VA=1\n"
        "G01 X1.\n"
        "G01 X2.\n"
        "MODOUT\n"
        "M30\n"
        "OSUB\n"
        "VC1=VC1+VA\n"
        "VA=VA+10\n"
        "RTS\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 4.0); // two moves, two passes each, VA 1 in every one
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 2}));
    EXPECT_EQ(GetCallDepth(), 0);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MacturnKernel, ModalCallMovesDoNotCallAgain) {
    Run("MODIN OSUB\nG01 X1.\nMODOUT\nM30\nOSUB\nVC1=VC1+1\nG01 Y5.\nRTS\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 1.0);
    EXPECT_EQ(Moved(), (Moves{{1, 0}, {1, 5}}));
}

TEST_F(MacturnKernel, ModalRegistrationLimits) {
    std::string seven;
    for (const char* name : {"OA", "OB", "OC", "OD", "OE", "OF", "OG"})
        seven += std::string("MODIN ") + name + "\n";
    const struct {
        std::string program;
        long code;
    } cases[] = {
        {seven + "M30\n", -2029},
        {"MODIN OA\nMODIN OA\nM30\n", -2031},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Run(c.program);
        EXPECT_EQ(Codes(), std::vector<long>{c.code});
        EXPECT_EQ(GetMacturnState().modal->levels[0].count, c.code == -2029 ? 6 : 1);
    }
}

// Each MODIN made inside a running modal call opens the next level; a sixth level does not exist.
TEST_F(MacturnKernel, ModalLevelsEndAtTheSixth) {
    std::string program = "MODIN OP1\nG01 X1.\nM30\n";
    for (int k = 1; k <= 6; ++k)
        program += "OP" + std::to_string(k) + "\nMODIN OP" + std::to_string(k + 1) + "\nVC" + std::to_string(k) +
                   "=1\nG01 X1.\nRTS\n";
    program += "OP7\nVC7=1\nRTS\n";
    Run(program);
    EXPECT_EQ(Codes(), std::vector<long>{-2029});
    EXPECT_EQ(GetMacturnState().modal->top, 5);
    for (long k = 1; k <= 6; ++k)
        EXPECT_DOUBLE_EQ(Common(k).value, 1.0) << k;
    EXPECT_EQ(Common(7).state, 0); // never registered, never run
    EXPECT_EQ(GetCallDepth(), 0);
}

TEST_F(MacturnKernel, ModinInsideARunningModalCallOpensTheNextLevel) {
    Run("MODIN OA\nG01 X1.\nM30\nOA\nMODIN OB\nVC1=VC1+1\nG01 X2.\nRTS\nOB\nVC2=VC2+1\nRTS\n");
    const MacturnModalStack& stack = *GetMacturnState().modal;
    EXPECT_EQ(stack.top, 1);
    EXPECT_EQ(stack.levels[1].count, 1);
    // Both entries wait for moves again, none beyond what is registered.
    EXPECT_EQ(stack.levels[0].remaining, 1);
    EXPECT_EQ(stack.levels[1].remaining, 1);
    EXPECT_DOUBLE_EQ(Common(1).value, 1.0);
    EXPECT_DOUBLE_EQ(Common(2).value, 1.0); // the move inside OA ran the MODIN registered there
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 2}));
}

TEST_F(MacturnKernel, MacroGCodeCallsItsProgramWithLetterArguments) {
    testmachine::Define(L"CALLBYGM", L"G150", OnCmd_CALLBYGM);
    ASSERT_TRUE(AddCallCodeBand(L'G', 150, 150, L'O', 150));
    Run("G150 X5. VA=3\nM30\nO150\nVC1=PX\nVC2=VA\nG150 X9.\nRTS\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 5.0);
    EXPECT_DOUBLE_EQ(Common(2).value, 3.0);
    EXPECT_TRUE(Moved().empty()); // the axis word was an argument; the inner G150 called nothing
    EXPECT_EQ(GetCallDepth(), 0);
}

// Each pass of a COPY section is shifted by the COPY block's words plus the pass number times the
// COPYE block's words; the shift ends with G10.
TEST_F(MacturnKernel, CopyPassesAreShifted) {
    testmachine::Define(L"SPSPEEDCTL_ON", L"G11", RecordShift);
    testmachine::Define(L"SPSPEEDCTL_OFF", L"G10", RecordShift);
    g_macturnShifts.clear();
    Run("COPY X10. P30 Q3\nVC1=VC1+1\nCOPYE X5. P15\nM30\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 3.0);
    const std::vector<std::wstring> expected = {L"G11 X10 Y0 Z0 P30i", L"G11 X15 Y0 Z0 P45i", L"G11 X20 Y0 Z0 P60i",
                                                L"G10"};
    EXPECT_EQ(g_macturnShifts, expected);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MacturnKernel, CopySectionRepeatsQTimesInAll) {
    const struct {
        const char* program;
        double runs;
    } cases[] = {
        {"COPY Q3\nVC1=VC1+1\nCOPYE\nM30\n", 3},
        {"COPY\nVC1=VC1+1\nCOPYE\nM30\n", 1},
        {"COPY Q-2\nVC1=VC1+1\nCOPYE\nM30\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Run(c.program);
        EXPECT_DOUBLE_EQ(Common(1).value, c.runs);
        EXPECT_TRUE(Codes().empty());
    }
}

// An OSP program file opens with its file name after '$'; elsewhere '$' is no statement.
TEST_F(MacturnKernel, FileNameLineIsSkipped) {
    Run("$MAIN.MIN%\nG01 X1.\nM30\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{1}));
    EXPECT_TRUE(Codes().empty());
    Moved().clear();
    Run("G01 X1.\n$MAIN.MIN%\nG01 X2.\nM30\n");
    EXPECT_FALSE(Codes().empty());
}

TEST_F(MacturnKernel, ProgramNameOfTheMainProgram) {
    Run("OMAIN\nG01 X1.\nM30\n");
    EXPECT_EQ(GetNcProgramNaming().startName, L"MAIN");
    EXPECT_EQ(MovedX(), (std::vector<double>{1}));
}

TEST_F(MacturnKernel, HostileTextEndsInAlarmsNotHangs) {
    const char* programs[] = {
        "VC99999999999999999999=1\nM30\n",
        "TL=99999999999999999999\nM30\n",
        "IF [VC1 EQ\nM30\n",
        "VERYLONGVARIABLENAMEOFMANYLETTERS=1\nM30\n",
        "VC1=[[[[[[[[1]]]]]]]]\nM30\n",
        "VC2=VC[VC[VC[VC[VC[VC[VC[VC[VC[VC[VC[VC[1]]]]]]]]]]]]\nVC3=VC[[[[[[[[[[[[[[[[[[[\nM30\n",
        "CALL\nM30\n",
        "COPYE\nCOPYE\nM30\n",
        "MODOUT\nMODOUT\nM30\n",
        "#FFFFFFFFFFFFFFFFFFFF\nM30\n",
        "G01 X1+99999999999999999999999\nM30\n",
    };
    std::vector<std::string> all(std::begin(programs), std::end(programs));
    std::string sum = "VC4=0";
    for (int i = 0; i < 1000; ++i)
        sum += "+1";
    all.push_back(sum + "\nM30\n");
    all.push_back("N" + std::string(300, 'A') + " G01 X1.\nGOTO N" + std::string(300, 'A') + "\nM30\n");
    all.push_back("CALL O" + std::string(200, 'B') + "\nM30\n");
    for (const std::string& program : all) {
        SCOPED_TRACE(program.substr(0, 60));
        Run(program);
        EXPECT_EQ(GetCallDepth(), 0);
    }
    EXPECT_EQ(Common(1).state, 0);
}

TEST_F(MacturnKernel, ModalMacroGCodeRunsAfterEachMove) {
    testmachine::Define(L"MODALCALL2BYGM", L"G160", OnCmd_MODALCALL2BYGM);
    ASSERT_TRUE(AddCallCodeBand(L'G', 160, 160, L'O', 160));
    Run("DEPTH=1\nG160 VA=2 X5.\nG01 X1.\nG01 X2.\nMODOUT\nG01 X3.\nVC2=DEPTH\nM30\n"
        "O160\nVC1=VC1+VA\nVC3=PX\nRTS\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 4.0);
    EXPECT_DOUBLE_EQ(Common(2).value, 1.0); // the registering program's locals are its own
    EXPECT_DOUBLE_EQ(Common(3).value, 5.0); // the letter words of the registering block
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(Codes().empty());
}

// The statements that only take their keyword, the hexadecimal value form and HA.
TEST_F(MacturnKernel, MinorStatementsAndValueForms) {
    GetActiveToolState().ActiveToolNumber = 4;
    Run("MSG (CHECK THE JAWS)\nNMSG\nSX G01 X#1A\nMHPS\nTLID\nHA\nMT=3\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(MovedX(), (std::vector<double>{26}));
    EXPECT_EQ(GetToolOffsetState().HNumber, 4);
    GetActiveToolState() = ActiveToolState{};
}

TEST_F(MacturnKernel, ToolGroupAndNumberWithExtendedAddresses) {
    Select(L"MACTURN", 1, {L"smt_ext_adr"});
    Run("TG=12345\nVC1=TG\nPN=1234\nVC2=PN\nM30\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 234.0); // (12345 mod 10000) / 10
    EXPECT_DOUBLE_EQ(Common(2).value, 34.0);
    GetActiveToolState() = ActiveToolState{};
    Select(L"MACTURN");
    Run("TG=12345\nVC1=TG\nM30\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 12345.0); // an ordinary local without the option
    EXPECT_EQ(GetActiveToolState().ActiveToolNumber, 0);
}

// With the strict OSP syntax an unknown name is an alarm, except where a call reads its arguments.
TEST_F(MacturnKernel, StrictSyntaxReportsUnknownNames) {
    MacturnState& st = GetMacturnState();
    st.ospSyntax = 1;
    const struct {
        const wchar_t* name;
        int16_t reading;
        std::vector<long> codes;
    } cases[] = {{L"NOSUCH", 0, {-2524}}, {L"PNAME", 0, {}}, {L"NOSUCH", 1, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearMessageList(0);
        st.variableRead = c.reading;
        vardats v;
        std::wcscpy(v.name, c.name);
        v.state = 1;
        AccessMacturnVariable(0, v, 0, false, nullptr);
        EXPECT_EQ(v.state, 0);
        EXPECT_EQ(Codes(), c.codes);
    }
    st.variableRead = 0;
    st.ospSyntax = 0;
}

// The text of the generated blocks, character for character.
TEST_F(MacturnKernel, GeneratedBlockText) {
    std::wstring& block = GetControllerSelection().secondaryText;
    tagShiftRepeat r;
    r.x.setMark = 1;
    r.x.value = 10;
    r.p.setMark = 1;
    r.p.value = 30;
    r.xStep.setMark = 1;
    r.xStep.value = 5;
    r.pStep.setMark = 1;
    r.pStep.value = 15;
    r.passIndex = 2;
    block.clear();
    FormatG10Block(&r);
    EXPECT_EQ(block, L"G11 X20. Y0. Z0. P60 \n");
    r.pStep.decimalPoint = 1;
    r.y.setMark = 1;
    r.y.value = -0.25;
    block.clear();
    FormatG10Block(&r);
    EXPECT_EQ(block, L"G11 X20. Y-0.25 Z0. P60 \n");
    FormatG10Block(nullptr);
    EXPECT_EQ(block, L"G11 X20. Y-0.25 Z0. P60 \nG10\n");
    const struct {
        const wchar_t* statements;
        const wchar_t* text;
    } cases[] = {
        {L"TL=1203", L"T1203\n"},        {L"TL=12.03", L"T12.03\n"},   {L"TL=5|BA=45", L"T5 B45.\n"},
        {L"BT=1", L"B90.\n"},            {L"BT=2", L"B0.\n"},          {L"TL=5|BT=1|BT=2", L"T5 B0.\n"},
        {L"SB=2000", L"S2000\n"},        {L"BA=1.5|SB=80", L"B1.5 S80\n"}, {L"SB=80|TL=3", L"T3 S80\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statements);
        block.clear();
        std::wstring all = c.statements;
        for (size_t at = 0; at <= all.size();) {
            size_t end = all.find(L'|', at);
            if (end == std::wstring::npos) end = all.size();
            std::wstring one = all.substr(at, end - at) + L"\n";
            NcStatementResult result;
            ParseMacturnStatement(one.data(), &result, 0);
            EXPECT_EQ(result.code, 12);
            at = end + 1;
        }
        EXPECT_EQ(block, c.text);
    }
    block.clear();
}

// The events answered without a program: offsets, work selection and the lathe-cycle slot.
TEST_F(MacturnKernel, OffsetQueriesReadTheNumberedOffset) {
    LengthOffsetTable() = ToolOffsetTable{};
    DiameterOffsetTable() = ToolOffsetTable{};
    LengthOffsetTable().geometry[2] = 4.5;
    DiameterOffsetTable().wear[0] = 0.5;
    DiameterOffsetTable().geometry[0] = 0.25; // geometry and wear together
    NcWordSlot& h = GetNcWordTable().slots[NcWordSlotIndex(L'H')];
    NcWordSlot& d = GetNcWordTable().slots[NcWordSlotIndex(L'D')];
    const struct {
        wchar_t letter;
        double value;
        int16_t state;
        double result;
    } cases[] = {{L'H', 3, 1, 4.5}, {L'D', 1, 1, 0.75}, {L'D', 0, 0, -1}, {L'D', 10000, 0, -1}, {L'H', -2, 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        NcWordSlot& w = c.letter == L'H' ? h : d;
        w.setMark = 1;
        w.value = c.value;
        vardats out;
        out.value = -1;
        MacturnEvaluator(7011, nullptr, &out, 0, FindAddressGroup(c.letter), nullptr, nullptr);
        EXPECT_EQ(out.state, c.state);
        EXPECT_DOUBLE_EQ(out.value, c.result);
        w.setMark = 0;
    }
    LengthOffsetTable() = ToolOffsetTable{};
    DiameterOffsetTable() = ToolOffsetTable{};
}

TEST_F(MacturnKernel, G15SelectsTheNamedWorkOffset) {
    EXPECT_STREQ(WorkCoordinateTable()[5].name, L"G15H05");
    EXPECT_STREQ(WorkCoordinateTable()[50].name, L"G15H50");
    EXPECT_STREQ(WorkCoordinateTable()[51].name, L"");
    NcWordSlot& h = GetNcWordTable().slots[NcWordSlotIndex(L'H')];
    NcCommandDef def;
    const struct {
        double code;
        double h;
        double index;
    } cases[] = {{15, 5, 5}, {15, 0, 0}, {15, 51, -1}, {15, 2.5, -1}, {16, 5, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        def.value = c.code;
        h.setMark = 1;
        h.value = c.h;
        MacturnEvaluator(7014, nullptr, nullptr, 0, nullptr, &def, nullptr);
        EXPECT_DOUBLE_EQ(WorkIndex(), c.index);
    }
    h.setMark = 0;
    MacturnEvaluator(7014, nullptr, nullptr, 0, nullptr, &def, nullptr);
    EXPECT_DOUBLE_EQ(WorkIndex(), -1);
}

TEST_F(MacturnKernel, LatheCycleSlotIsStable) {
    void** first = CncGetCycleData();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CncGetCycleData(), first);
    EXPECT_EQ(*first, nullptr);
}

} // namespace

// A block whose move enters the modal call and which ends its own program: the called program runs
// first, then the block's RTS ends the level the block ran at (in the main program, the run).
TEST_F(MacturnKernel, ReturnInTheBlockOfAModalMoveEndsItsOwnLevel) {
    const struct {
        const char* program;
        std::vector<double> xs;
        double calls;
        std::vector<long> codes;
    } cases[] = {
        {"MODIN OSUB\nG01 X1.\nG01 X2. RTS\nM30\nOSUB\nVC1=VC1+1\nRTS\n", {1, 2}, 2, {-2510}},
        // In a called program the RTS returns to the caller, which goes on after its CALL (where the
        // MODIN that OA made still calls after the X5 move).
        {"CALL OA\nG01 X5.\nM30\nOA\nMODIN OSUB\nG01 X2. RTS\nM30\nOSUB\nVC1=VC1+10\nRTS\n", {2, 5}, 20, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Moved().clear();
        Run("VC1=0\n" + std::string(c.program));
        EXPECT_EQ(MovedX(), c.xs);
        EXPECT_DOUBLE_EQ(Common(1).value, c.calls);
        EXPECT_EQ(Codes(), c.codes);
        EXPECT_EQ(GetCallDepth(), 0);
    }
}

// The OSP offset variables: VZOFx addresses the work entry and its axis, VTOFD/VTOFH their own
// arrays from element 1; an index outside either reads 0 and writes nothing; other names are left.
TEST(OspOffsetVariables, ReadAndWriteTheirStorage) {
    WorkCoordEntry& g15h7 = WorkCoordinateTable()[7];
    const double kept[2] = {g15h7.offset[0], g15h7.offset[8]};
    double tools[3] = {1.5, 2.5, 3.5};
    const struct {
        const wchar_t* name;
        int32_t index;
        double* cell; // null: nothing is addressed
    } cases[] = {
        {L"VZOFX", 7, &g15h7.offset[0]}, {L"VZOFW", 7, &g15h7.offset[8]}, {L"VTOFD", 1, &tools[0]},
        {L"VTOFH", 3, &tools[2]},        {L"VTOFD", 0, nullptr},          {L"VTOFH", 4, nullptr},
        {L"VZOFX", 316, nullptr},        {L"VZOFZ", -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + 5) << " " << c.index);
        const OspOffsetVariable v{tools, 3, c.name};
        if (c.cell != nullptr) *c.cell = 4.25;
        double read = -1.0;
        EXPECT_EQ(AccessOspOffsetVariable(0, v, c.index, &read), 1);
        EXPECT_DOUBLE_EQ(read, c.cell != nullptr ? 4.25 : 0.0);
        double written = 9.0;
        EXPECT_EQ(AccessOspOffsetVariable(1, v, c.index, &written), 1);
        if (c.cell != nullptr) {
            EXPECT_DOUBLE_EQ(*c.cell, 9.0);
        }
    }
    // Writes outside the tables touched nothing of the arrays.
    EXPECT_DOUBLE_EQ(tools[1], 2.5);
    for (const wchar_t* other : {L"VZOF", L"VZOFQ", L"VTOFX", L"vzofx", L"VZOFXX"}) {
        double value = 5.0;
        EXPECT_EQ(AccessOspOffsetVariable(0, OspOffsetVariable{tools, 3, other}, 1, &value), 0);
        EXPECT_DOUBLE_EQ(value, 5.0);
    }
    g15h7.offset[0] = kept[0];
    g15h7.offset[8] = kept[1];
}

// RTS in the main program ends it: a run or single blocks after it execute nothing of the text that
// follows (a move, a called program) until the reset, which runs the program again from the top.
TEST_F(MacturnKernel, ARunAfterTheMainProgramsReturnExecutesNothingUntilTheReset) {
    const char* const programs[] = {
        "G01 X1. Y2.\nRTS\nG01 X7. Y8.\nM30\n",
        "G01 X1. Y2.\nRTS\nOSUB\nG01 X7. Y8.\nRTS\n",
    };
    for (const char* program : programs) {
        for (const bool single : {false, true}) {
            SCOPED_TRACE(testing::Message() << program << (single ? "then single blocks" : "then a run"));
            ClearMessageList(0);
            Moved().clear();
            Run(program);
            const Moves run = Moved();
            ASSERT_EQ(run, (Moves{{1, 2}}));
            EXPECT_EQ(Codes(), std::vector<long>{-2510});
            const std::vector<double> end(GetNcPositionState().program, GetNcPositionState().program + 3);
            Moved().clear();
            for (int i = 0; i < (single ? 4 : 1); ++i)
                single ? blockexec() : contexec();
            EXPECT_TRUE(Moved().empty());
            EXPECT_EQ(std::vector<double>(GetNcPositionState().program, GetNcPositionState().program + 3), end);
            EXPECT_EQ(GetNcRunState().RunMode, 0);
            treset_sw(0);
            Moved().clear();
            contexec();
            EXPECT_EQ(Moved(), run);
        }
    }
}

namespace {

std::vector<std::array<double, 3>> g_drillPoints;

void RecordDrillPoint(int kind, int, int) {
    if (kind == 4)
        g_drillPoints.push_back(
            {GetMotionBuffer().values[0], GetMotionBuffer().values[1], GetMotionBuffer().values[2]});
}

// The deepest point reached while standing at x.
double DeepestAt(double x) {
    double z = 1e300;
    for (const auto& p : g_drillPoints)
        if (std::fabs(p[0] - x) < 1e-9) z = std::min(z, p[2]);
    return z;
}

} // namespace

// NCYL in a drilling-cycle block: the tool goes to the hole and does not drill it; the next cycle
// block drills again.
TEST_F(MacturnKernel, NcylPositionsTheCycleBlockWithoutDrilling) {
    testmachine::Define(L"MC_CYCLE81", L"G81", OnCmd_MC_CYCLE81);
    testmachine::Define(L"MC_CYCLE80", L"G80", OnCmd_MC_CYCLE80);
    SetMotionRecordConsumer(RecordDrillPoint);
    for (const wchar_t* row : {L"MACTURN", L"MULTUS"}) {
        for (const bool ncyl : {false, true}) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(row)) + (ncyl ? " NCYL" : ""));
            Select(row);
            g_drillPoints.clear();
            ClearMessageList(0);
            Run(std::string("G00 X0 Y0 Z10.\nG81 X10. Y0 Z-5. R2.") + (ncyl ? " NCYL" : "") +
                "\nG81 X20. Y0 Z-5. R2.\nG80\nM30\n");
            EXPECT_TRUE(Codes().empty());
            EXPECT_DOUBLE_EQ(DeepestAt(10.0), ncyl ? 10.0 : -5.0);
            EXPECT_DOUBLE_EQ(DeepestAt(20.0), -5.0);
        }
    }
    SetMotionRecordConsumer(fanuckernel::Consumer);
    EXPECT_EQ(GetCoordinateState().MemorizeCycleOnly, 0);
}

// A G code the machine file binds to a program (CALLBYGM) calls it with the block's letters.
TEST_F(MacturnKernel, CodesBoundByTheMachineFileCallTheirPrograms) {
    testmachine::Define(L"CALLBYGM", L"G150", OnCmd_CALLBYGM);
    for (const wchar_t* row : {L"MACTURN", L"MULTUS"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row)));
        Select(row);
        ClearMessageList(0);
        GetNcMachineSettings().gmCalls = {{L'G', 150.0, L"OSUB"}};
        Run("G150 VA=3\nM30\nOSUB\nVC1=VA\nRTS\n");
        GetNcMachineSettings().gmCalls.clear();
        EXPECT_TRUE(Codes().empty());
        EXPECT_DOUBLE_EQ(Common(1).value, 3.0);
        EXPECT_EQ(GetCallDepth(), 0);
    }
}

// An assignment written together with the block's words: the number ends in front of the first
// letter and the words behind it run (the number was lost, the variable read 0 and the words were
// refused as unknown addresses).
TEST_F(MacturnKernel, AssignmentFollowedByWordsInOneBlock) {
    Run("VC1=12G01 X5. F100\nVC2=VC1+1\nVC3=3*2X7.\nM30\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 12.0);
    EXPECT_DOUBLE_EQ(Common(2).value, 13.0);
    EXPECT_DOUBLE_EQ(Common(3).value, 6.0);
    EXPECT_EQ(MovedX(), (std::vector<double>{5, 7}));
    EXPECT_TRUE(Codes().empty());
}
