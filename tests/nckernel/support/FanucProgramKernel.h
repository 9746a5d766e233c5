#pragma once

// A small mill with every argument letter running programs on a chosen Fanuc-style controller row,
// through its evaluator or its controller object: moves are captured by their end point; a finished
// move makes the after-move modal call through the kernel's hook, as the kernel's move handlers do.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/dialects/FanucDialect.h"
#include "nckernel/interp/CallCommands.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunHandlers.h"
#include "nckernel/machinedef/MachineAxisLines.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include "nckernel/interp/TestMachine.h"
#include "nckernel/support/NcKernelTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace fanuckernel {

inline std::vector<std::pair<double, double>> g_moves;

inline void Consumer(int kind, int, int) {
    if (kind == 4) g_moves.emplace_back(GetMotionBuffer().values[0], GetMotionBuffer().values[1]);
}

// A finished move marks the block as moved (no modal motion repeats it) and makes the after-move call.
inline int CutThenModalCall(NcAddressGroup* g, NcCommandDef* d) {
    double target[3];
    if (!testmachine::Target(target)) return 0;
    testmachine::G01(g, d);
    GetBlockStepState().motionPresent = 1;
    CncModalCallAfterMove();
    return 0;
}

// The distance mode reaches the coordinate state too, where the dialect's data input reads it.
inline int Absolute(NcAddressGroup* g, NcCommandDef* d) {
    GetCoordinateState().IncrementalMode = 0;
    return testmachine::G90(g, d);
}
inline int Incremental(NcAddressGroup* g, NcCommandDef* d) {
    GetCoordinateState().IncrementalMode = 1;
    return testmachine::G91(g, d);
}

} // namespace fanuckernel

class FanucProgramKernel : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        // A machine file loaded by an earlier test leaves its axes, which the variable maps read.
        ResetAxisDefinitions();
        ResetMachineSwitches();
        // The axes of a machine file an earlier test loaded are not this mill's.
        GetNcMachineAxes() = NcMachineAxes{};
        testmachine::SetUp();
        // The axes of a machine file an earlier test loaded are no axes of this mill.
        GetNcMachineAxes() = NcMachineAxes{};
        FreeCommandDefinitions();
        const wchar_t* address[] = {L"ADDRESS", AddressLine()};
        ASSERT_EQ(ApplyAddressLine(2, address), 0);
        const wchar_t* motion[] = {L"MODAL_GROUP", L"1", L"G00", L"G01", L"G02", L"G03"};
        ApplyModalGroupLine(false, 6, motion);
        const wchar_t* distance[] = {L"MODAL_GROUP", L"3", L"G90", L"G91"};
        ApplyModalGroupLine(false, 4, distance);
        GetNcAddressTable().interpolationGroup = 1;
        using namespace testmachine;
        for (const wchar_t* axis : {L"X", L"Y", L"Z"})
            Define(axis[0] == L'X' ? L"X_AXIS" : axis[0] == L'Y' ? L"Y_AXIS" : L"Z_AXIS", axis, Axis);
        Define(L"RAPID_MOVE", L"G00", G00);
        Define(L"CUTTING_MOVE", L"G01", fanuckernel::CutThenModalCall);
        Define(L"SELECT_ABS", L"G90", fanuckernel::Absolute);
        Define(L"SELECT_INCR", L"G91", fanuckernel::Incremental);
        Define(L"FEEDRATE", L"F", Feed);
        Define(L"REWIND_STOP", L"M30", OnCmd_REWIND_STOP);
        Define(L"CALL_SUBPRO_M98", L"M98", OnCmd_CALL_SUBPRO_M98, Options98());
        Define(L"END_SUBPRO_M99", L"M99", OnCmd_END_SUBPRO_M99);
        Define(L"CALL_SUBPRO_G65", L"G65", OnCmd_CALL_SUBPRO_G65);
        Define(L"CALL_MODAL_G66", L"G66", OnCmd_CALL_MODAL_G66);
        Define(L"CALL_CANCEL_G67", L"G67", OnCmd_CALL_CANCEL_G67);
        Define(L"PRGRAMMABLE_DATA_INPUT", L"G10", OnCmd_PRGRAMMABLE_DATA_INPUT);
        GetNcProgramNaming().pnumAddress = L"O";
        GetMacroLoopLimits() = MacroLoopLimits{};
        SetMotionRecordConsumer(fanuckernel::Consumer);
        fanuckernel::g_moves.clear();
        GetRunControlState() = RunControlState{};
        GetRunControlState().machineReady = 1;
    }
    void TearDown() override {
        CloseMotionFile();
        SetMotionRecordConsumer(nullptr);
        GetCoordinateState().IncrementalMode = 0;
        DestroyControllerObject();
        GetControllerSelection().installedEvaluator = nullptr;
        SetTempEnvFlag(1, 0);
        for (std::wstring& o : GetNcMachineSettings().controllerOptions)
            o.clear();
        FreeCommandDefinitions();
        NcKernelTest::TearDown();
    }
    virtual const wchar_t* Options98() { return nullptr; }
    virtual const wchar_t* AddressLine() {
        return L"G3.1M3.0X4.3Y4.3Z4.3I4.3J4.3K4.3R4.3F5.3N5.0P5.0L4.0O4.0/"
               L"A4.3B4.3C4.3D4.0E4.0H4.0Q4.3S5.0T4.0U4.3V4.3W4.3";
    }

    // Selects a controller row as the machine file's MACRO line would, then sets the dialect up.
    static void Select(const wchar_t* row, int classic = 1, std::vector<std::wstring> options = {}) {
        SetTempEnvFlag(1, classic);
        for (size_t i = 0; i < 3; ++i)
            GetNcMachineSettings().controllerOptions[i] = i < options.size() ? options[i] : L"";
        SelectController(FindControllerRow(row), options);
        CncInitDialect();
        CncResetDialect();
    }
    void Run(const std::string& program) {
        ASSERT_EQ(LoadNcProgram(WriteFile("dialect.nc", program)), 0);
        treset_sw(0);
        ResetTextCursor();
        contexec();
    }
    // A variable as the installed dialect reads it.
    static vardats Var(long n) {
        vardats v;
        CncReadVariable(&v, n);
        return v;
    }
    static std::vector<long> Codes() {
        std::vector<long> codes;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            if (n->msg.code != 0) codes.push_back(n->msg.code);
        return codes;
    }
    static std::vector<std::wstring> Texts() {
        std::vector<std::wstring> texts;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            if (n->msg.code == 0) texts.push_back(n->msg.text);
        return texts;
    }
    static std::vector<std::pair<double, double>>& Moved() { return fanuckernel::g_moves; }
    // The X end points of the moves.
    static std::vector<double> MovedX() {
        std::vector<double> xs;
        for (const auto& m : fanuckernel::g_moves)
            xs.push_back(m.first);
        return xs;
    }
};

// FANUC_CNC on its controller object, with the option words the test names.
class FanucObjectKernel : public FanucProgramKernel {
protected:
    void SetUp() override {
        FanucProgramKernel::SetUp();
        Select(L"FANUC_CNC", 0, Options());
    }
    virtual std::vector<std::wstring> Options() { return {}; }
    static CNCFanucBase& Cnc() { return *static_cast<CNCFanucBase*>(GetActiveCnc()); }
};
