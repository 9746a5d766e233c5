#include "nckernel/coords/InitProgram.h"

#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/motion/ToolRunStatistics.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

InitProgramState g_init;
constexpr long kInitProgramTextId = 171;
WorkCoordEntry g_snapshot[kWorkCoordCount];

// The value as a program number; NaN when it is not one.
double ProgramNumberOf(const std::wstring& value) {
    const wchar_t* begin = value.c_str();
    wchar_t* end = nullptr;
    const double n = std::wcstod(begin, &end);
    if (end == begin) return NAN;
    while (*end == L' ' || *end == L'\t')
        ++end;
    return *end == 0 && std::isfinite(n) ? n : NAN;
}

// The time totals of the run: the init program adds no machining time, neither by its moves,
// dwells and tool changes nor by its machine functions, to the run or to a tool's figures. Every
// channel's totals are kept: a turn of a rotary axis the channels share reaches each channel's.
struct TimeTotals {
    ChannelMoveTotals moves;
    ToolRunSnapshot tools;
    ChannelRunFigure<double> auxiliary;
    double programStop, optionalStop, spindleStop, coolantOff;
    explicit TimeTotals(const RunControlState& r)
        : moves(GetChannelMoveTotals()), tools(SaveToolRunStatistics()), auxiliary(r.auxiliaryTime),
          programStop(r.programStopTime), optionalStop(r.optionalStopTime), spindleStop(r.spindleStopTime),
          coolantOff(r.coolantOffTime) {}
    void RestoreTo(RunControlState& r) const {
        GetChannelMoveTotals() = moves;
        // The tool the init program left mounted starts its figures here.
        RestoreToolRunStatistics(tools, GetToolSelectionState().ToolNumber);
        r.auxiliaryTime = auxiliary;
        r.programStopTime = programStop;
        r.optionalStopTime = optionalStop;
        r.spindleStopTime = spindleStop;
        r.coolantOffTime = coolantOff;
    }
};

void RunProgramAt(int64_t position) {
    RunControlState& run = GetRunControlState();
    const TimeTotals times(run);
    const int16_t ignoreStops = run.ignoreStopMarks;
    // The init program's own end is not the end of the main program.
    const int16_t programEnd = run.programEnd, rewindEnd = run.rewindEnd;
    NcTextBuffer& b = GetNcTextBuffer();
    b.firstBlock = position;
    SetTextCursor(position);
    g_init.initProgramRunning = 1;
    run.ignoreStopMarks = 1; // break marks and break points do not stop it
    contexec();
    run.ignoreStopMarks = ignoreStops;
    run.programEnd = programEnd;
    run.rewindEnd = rewindEnd;
    g_init.initProgramRunning = 0;
    times.RestoreTo(run);
    SeekStartSequence();
}

void ReportMissing(bool byName, const std::wstring& name, double number) {
    wchar_t word[512];
    if (byName)
        std::swprintf(word, 512, L"INIT_PROGRAM : %ls", name.c_str());
    else
        std::swprintf(word, 512, L"INIT_PROGRAM : %.0f", number);
    SetMessageWordText(word);
    SetMessageOrigin(0);
    PostNcMessage(-2512, kInitProgramTextId, 0, 0);
}

// The variable file of the command line goes to the dialect's event handler (event 7025).
void HandFileToDialect() {
    if (!g_init.dialectFileFlag) return;
    if (DialectEvaluator evaluator = GetControllerSelection().installedEvaluator) {
        std::wstring path = g_init.dialectFilePath.substr(0, 259);
        evaluator(7025, path.data(), nullptr, 0, nullptr, nullptr, nullptr);
    } else if (!g_init.dialectStateWord) {
        g_init.dialectStateWord = std::make_unique<int32_t>(0);
    }
}

} // namespace

InitProgramState& GetInitProgramState() {
    return g_init;
}

void RunInitProgram() {
    // The reader's generation is 0 while no machine definition is loaded.
    if (GetNcMachineFileReader().generation == 0 || g_init.initProgramRunning) return;
    const NcTextBuffer& b = GetNcTextBuffer();
    const bool hasText = b.textGeneration != -2 && b.mainEnd != kNoTextPos && b.mainEnd > 1;
    const int mode = GetNcProgramNaming().namingMode;
    const std::wstring& value = GetNcMachineSettings().initialProgram;
    if (hasText && !value.empty() && (mode == 0 || mode == 1)) {
        if (!IsProgramIndexCurrent()) BuildProgramIndex();
        const double number = mode == 0 ? ProgramNumberOf(value) : NAN;
        const std::wstring name = value.substr(0, 64);
        int64_t found = -1;
        for (const NcProgramEntry& e : GetNcProgramList()) {
            const bool match = mode == 0 ? std::fabs(e.number - number) < 1e-4 : e.name == name;
            if (match) {
                found = e.headPos;
                break;
            }
        }
        if (found >= 0)
            RunProgramAt(found);
        else
            ReportMissing(mode == 1, name, number);
    }
    HandFileToDialect();
    const WorkCoordEntry* table = WorkCoordinateTable();
    for (int i = 0; i < kWorkCoordCount; ++i)
        g_snapshot[i] = table[i];
    g_init.snapshotValid = true;
}

void RestoreWorkTableSnapshot() {
    if (!g_init.snapshotValid) return;
    WorkCoordEntry* table = WorkCoordinateTable();
    for (int i = 0; i < kWorkCoordCount; ++i)
        table[i] = g_snapshot[i];
}

void InvalidateWorkTableSnapshot() {
    g_init.snapshotValid = false;
}
