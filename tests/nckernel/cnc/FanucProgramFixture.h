#pragma once

// A small mill with every argument letter, running programs on the Fanuc-like controller object:
// moves are captured by their X end point; a finished move makes the after-move modal call, as the
// interpreter will.

#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/interp/CallCommands.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunHandlers.h"

#include "nckernel/interp/TestMachine.h"
#include "nckernel/support/NcKernelTestSupport.h"

#include <string>
#include <vector>

inline std::vector<double> g_xs;

inline void Consumer(int kind, int, int) {
    if (kind == 4) g_xs.push_back(GetMotionBuffer().values[0]);
}

// A cutting move, then the after-move modal call the interpreter makes once a move is done.
inline int CutThenModalCall(NcAddressGroup* g, NcCommandDef* d) {
    testmachine::G01(g, d);
    if (CNC* cnc = GetActiveCnc()) cnc->CallModalMacroAfterMove();
    return 0;
}

class FanucProgramTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        testmachine::SetUp();
        // The test machine with every argument letter: the address line first, then the commands.
        FreeCommandDefinitions();
        const wchar_t* address[] = {L"ADDRESS", L"G2.0M2.0X4.3Y4.3Z4.3I4.3J4.3K4.3R4.3F5.3N5.0P4.0L4.0O4.0/"
                                                L"A4.3B4.3C4.3D4.0E4.0H4.0Q4.3S5.0T4.0U4.3V4.3W4.3"};
        ASSERT_EQ(ApplyAddressLine(2, address), 0);
        const wchar_t* motion[] = {L"MODAL_GROUP", L"1", L"G00", L"G01", L"G02", L"G03"};
        ApplyModalGroupLine(false, 6, motion);
        const wchar_t* distance[] = {L"MODAL_GROUP", L"3", L"G90", L"G91"};
        ApplyModalGroupLine(false, 4, distance);
        GetNcAddressTable().interpolationGroup = 1;
        testmachine::Define(L"X_AXIS", L"X", testmachine::Axis);
        testmachine::Define(L"RAPID_MOVE", L"G00", testmachine::G00);
        testmachine::Define(L"CUTTING_MOVE", L"G01", CutThenModalCall);
        testmachine::Define(L"SELECT_ABS", L"G90", testmachine::G90);
        testmachine::Define(L"SELECT_INCR", L"G91", testmachine::G91);
        testmachine::Define(L"REWIND_STOP", L"M30", OnCmd_REWIND_STOP);
        testmachine::Define(L"CALL_SUBPRO_M98", L"M98", OnCmd_CALL_SUBPRO_M98);
        testmachine::Define(L"END_SUBPRO_M99", L"M99", OnCmd_END_SUBPRO_M99);
        testmachine::Define(L"CALL_SUBPRO_G65", L"G65", OnCmd_CALL_SUBPRO_G65);
        testmachine::Define(L"CALL_MODAL_G66", L"G66", OnCmd_CALL_MODAL_G66);
        testmachine::Define(L"CALL_CANCEL_G67", L"G67", OnCmd_CALL_CANCEL_G67);
        testmachine::Define(L"PRGRAMMABLE_DATA_INPUT", L"G10", OnCmd_PRGRAMMABLE_DATA_INPUT);
        GetNcProgramNaming().pnumAddress = L"O";
        GetMacroLoopLimits() = MacroLoopLimits{};
        Select({});
        SetMotionRecordConsumer(Consumer);
        g_xs.clear();
        GetRunControlState() = RunControlState{};
        GetRunControlState().machineReady = 1;
    }
    void TearDown() override {
        CloseMotionFile();
        SetMotionRecordConsumer(nullptr);
        DestroyControllerObject();
        GetControllerSelection().installedEvaluator = nullptr;
        FreeCommandDefinitions();
        NcKernelTest::TearDown();
    }
    static void Select(const std::vector<std::wstring>& options) {
        SelectController(FindControllerRow(L"FANUC_CNC"), options);
        CncInitDialect();
    }
    void Run(const std::string& program) {
        ASSERT_EQ(LoadNcProgram(WriteFile("calls.nc", program)), 0);
        treset_sw(0);
        ResetTextCursor();
        contexec();
    }
    static vardats Var(long n) {
        vardats v;
        GetActiveCnc()->GetVariable(&v, n);
        return v;
    }
    static std::vector<long> Codes() {
        std::vector<long> codes;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            codes.push_back(n->msg.code);
        return codes;
    }
};
