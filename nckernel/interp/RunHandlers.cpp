#include "nckernel/interp/RunHandlers.h"
#include "nckernel/interp/TurnMillCommands.h"

#include "nckernel/interp/OptimizationWindow.h"
#include "nckernel/cnc/CNC.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/CuttingChecks.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/reports/ReportColumns.h"
#include "nckernel/views/ProcessBreaks.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkRecorder.h"

#include <cmath>
#include <cwchar>

namespace {

bool InLookAhead() {
    return GetNcRunState().RunMode == 1204;
}

void PutStopRecord(double value) {
    PutMotionRecord(6301, &value, 5, GetPathClassSettings().rapid);
}

// A stop closes the current machining process; the next one starts with the tool still mounted.
void AppendStopBreak(long kind) {
    AppendProcessBreak(GetToolSelectionState().ToolNumber, kind);
}

// Rows are built only by the report run: outside it the current sheet is a finished report, which
// an ordinary run's stops must leave as it was.
void SetStopRowComment() {
    if (GetNcRunState().reportRun) SetReportRowComment();
}

// The report's stop comment is the status panel's comment text, which the block's sequence number
// wrote; the row the previous stop closed takes the comment pending until now. A stop repeating the
// pending comment leaves that row without one.
void KeepStopComment() {
    SetStopRowComment();
    std::wstring& pending = GetReportState().pendingComment;
    wchar_t* status = GetMotionStatusTexts().sequence;
    if (GetBlockStepState().sequenceFlag == 0) {
        pending.clear();
        status[0] = 0;
        return;
    }
    const std::wstring text = std::wstring(status).substr(0, kReportCellChars);
    if (IsSameReportComment(status) != 0) {
        pending = text;
        return;
    }
    pending.clear();
    SetStopRowComment();
    if (status[0] == L'N') pending = text;
}

// A recorded stop counts a sheet break, closes the process, and lets a comment of the next block
// define a tool.
void ArmStopReport(long kind) {
    ++GetReportState().stopCount;
    AppendStopBreak(kind);
    if (GetNcRunState().RunMode == 1205) {
        GetToolDefinitionComment().text[0] = 0;
        return;
    }
    ArmToolDefinitionComment(GetRunControlState().currentBlockNumber);
}

} // namespace

void ApplySpindleCoolantOff(NcCommandDef* def) {
    if (def == nullptr || def->FindOption(L"spcloff") == 0) return;
    RunControlState& rc = GetRunControlState();
    // The moves' cutting checks read the move state: a cut after the stop without M03 and M08 must
    // raise the spindle and coolant alarms.
    MoveState& moves = GetMoveState();
    rc.spindleState = 0;
    moves.SpindleState = 0;
    // The work spindle stops as well.
    if (tagWUD* holding = GetWorkJigList(0)) {
        holding->spindleState = 0;
        if (GetNcRunState().RunMode != 1205)
            for (const tagWrkJigItem* work = holding->works; work != nullptr; work = work->next)
                ShowWorkItemSpecComp(work, 0);
    }
    rc.auxiliaryTime += rc.spindleStopTime;
    MotionStatusTexts& texts = GetMotionStatusTexts();
    texts.spindle[0] = 0;
    texts.spindleSpeed[0] = 0;
    NoteStatusItemChanged(kStatusSpindle);
    rc.auxiliaryTime += rc.coolantOffTime;
    rc.coolantState = 0;
    moves.CoolantState = 0;
    texts.coolant[0] = 0;
    NoteStatusItemChanged(kStatusCoolant);
    GetCuttingCheckState().CoolantAlarmShown = 0;
}

void ProcessProgramStop(NcCommandDef* def) {
    GetRunControlState().programEnd = 1;
    PutStopRecord(0);
    if (OptimizationSwitchedOn()) FlushOptimizedMoves();
    ApplySpindleCoolantOff(def);
}

int OnCmd_MACHINE_STOP(NcAddressGroup*, NcCommandDef* def) {
    if (InLookAhead()) return 0;
    RunControlState& rc = GetRunControlState();
    rc.auxiliaryTime += rc.programStopTime;
    ++rc.programStops;
    const ReportOptions& report = GetReportOptions();
    if (report.sheetSplit && report.splitAtMachineStop) {
        KeepStopComment();
        ArmStopReport(kBreakProgramStop);
    }
    if (report.processAtMachineStop) {
        ++GetReportState().processCount;
        AppendStopBreak(kBreakProgramStop);
    }
    if (GetNcRunState().reportRun) GetReportState().stopSeen = true;
    if (!rc.m00NoStop) ProcessProgramStop(def);
    return 0;
}

int OnCmd_PROGRAM_END(NcAddressGroup*, NcCommandDef* def) {
    if (InLookAhead()) return 0;
    TriggerWorkRecordProgramEnd();
    ProcessProgramStop(def);
    NoteMainProgramEnd();
    return 0;
}

int OnCmd_OPTIONAL_STOP(NcAddressGroup*, NcCommandDef* def) {
    if (InLookAhead()) return -1;
    RunControlState& rc = GetRunControlState();
    const ReportOptions& report = GetReportOptions();
    if (report.sheetSplit && report.splitAtOptionalStop) {
        KeepStopComment();
        ArmStopReport(kBreakOptionalStop);
    }
    if (rc.optionalStopSwitch) {
        rc.programEnd = 1;
        PutStopRecord(1);
        FlushOptimizedMoves();
        ApplySpindleCoolantOff(def);
    }
    rc.auxiliaryTime += rc.optionalStopTime;
    ++rc.optionalStops;
    return 0;
}

int OnCmd_REWIND_STOP(NcAddressGroup*, NcCommandDef* def) {
    if (InLookAhead()) return 0;
    RunControlState& rc = GetRunControlState();
    const int runMode = GetNcRunState().RunMode;
    rc.programEnd = 1;
    DisarmToolDefinitionComment();
    if (GetReportOptions().sheetSplit) {
        KeepStopComment();
        AppendStopBreak(kBreakProgramEnd);
    }
    TriggerWorkRecordProgramEnd();
    PutStopRecord(30);
    // The end clears every entry's work offsets; the reset scan only reads the program.
    if (def && def->FindOption(L"g5x_clear") != 0 && runMode != 1205) {
        WorkCoordEntry* table = WorkCoordinateTable();
        for (int i = 0; i < kWorkCoordCount; ++i)
            for (double& v : table[i].offset)
                v = 0.0;
    }
    // A report run executes the program too, but it must not leave the user's next reset a
    // demonstration restart or a rewind to act on.
    const bool running = (runMode == 1201 && GetNcRunState().reportRun == 0) || runMode == 1202;
    if (def && def->FindOption(L"autodemo") != 0) {
        if (running) SetAutoDemoFlag(1);
    } else if (def && def->FindOption(L"rewind") != 0) {
        if (running) SetRewindFlag(1);
    }
    // The Sorbane start switch keeps the spindle as the program left it.
    const bool keepSpindle = GetParamFields().flags[kFieldSorbane] != 0;
    // The end leaves the machine turn-milling with the spindle turning. The end's stop record already
    // marks the place in the motion stream: the mode change writes no point record of its own.
    if ((def == nullptr || def->FindOption(L"non_change_work") == 0) && !keepSpindle) {
        rc.spindleState = 1;
        SwitchTurnMill(true, false);
    }
    if (OptimizationSwitchedOn()) FlushOptimizedMoves();
    ApplySpindleCoolantOff(def);
    rc.rewindEnd = 1;
    NoteMainProgramEnd();
    // The end starts the tool optimisation's verifying run, automatically or when a verify is due.
    const GuiOptimSettings& opt = GetGuiOptimSettings();
    const bool autoVerify = opt.t == 1 && opt.noAutoVerify == 0;
    if ((autoVerify || GetOptVerifyStatus() == 2) && runMode != 1205) SetOptStartFlag(1);
    return 0;
}

int OnCmd_OPTIONAL_SKIP(NcAddressGroup* group, NcCommandDef*) {
    const NcKernelSettings& s = GetNcKernelSettings();
    int sw = 1;
    if (group != nullptr) {
        // A letter above "Z", or any address character without a word slot, has no switch word.
        const int index = NcWordSlotIndex(group->letter);
        if (index < 0) {
            PostNcMessage(-2004, 0, 238, 0);
        } else {
            const NcWordSlot& slot = GetNcWordTable().slots[index];
            if (slot.setMark != 0 && slot.value >= 1 && slot.value <= 9 &&
                slot.value == std::trunc(slot.value))
                sw = static_cast<int>(slot.value);
        }
    }
    return s.optionalSkipOn && s.optionalSkipSwitch[sw] ? 100 : 0;
}

int OnCmd_MCODE_TIME(NcAddressGroup*, NcCommandDef* def) {
    // A block read ahead (cutter compensation) is executed again later: its time counts then.
    if (InLookAhead()) return 0;
    if (def && def->options[0][0] != 0)
        GetRunControlState().auxiliaryTime += std::wcstod(def->options[0], nullptr);
    return 0;
}

int OnCmd_CALCULATE_TOOL(NcAddressGroup*, NcCommandDef* def) {
    if (InLookAhead()) return 0;
    RunControlState& rc = GetRunControlState();
    rc.toolAngleSelection = 0;
    const double angle = def ? std::wcstod(def->options[0], nullptr) : -1.0;
    if (std::fabs(angle) <= 1e-10) {
        rc.toolAngleSelection = 1;
        return 1;
    }
    if (std::fabs(angle - 180.0) <= 1e-10) {
        rc.toolAngleSelection = 2;
        return 1;
    }
    return 0;
}

int OnCmd_PRGRAMMABLE_DATA_INPUT(NcAddressGroup* group, NcCommandDef* def) {
    if (InLookAhead()) return 0;
    if (DialectEvaluator evaluator = GetControllerSelection().installedEvaluator) {
        evaluator(7010, nullptr, nullptr, 0, group, def, nullptr);
    } else if (CNC* cnc = GetActiveCnc(); cnc != nullptr && cnc->Valid != 0) {
        cnc->ProgrammableDataInput(group, def);
    }
    // The block repeats no modal motion.
    GetBlockStepState().motionPresent = 1;
    return 0;
}

int OnCmd_PROGRAM_NUMBER(NcAddressGroup* group, NcCommandDef* def) {
    if (InLookAhead()) return -1;
    if (DialectEvaluator evaluator = GetControllerSelection().installedEvaluator) {
        evaluator(6010, nullptr, nullptr, 0, group, def, nullptr);
    } else if (CNC* cnc = GetActiveCnc(); cnc != nullptr && cnc->Valid != 0) {
        cnc->SetProgramNumber(group, def);
    }
    return 0;
}
