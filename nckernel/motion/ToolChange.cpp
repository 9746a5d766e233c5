#include "nckernel/motion/ToolChange.h"

#include "common/SaturatingCast.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "machmodel/machmodel.h"
#include "nckernel/cnc/vardats.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockCutBatch.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/interp/OptimizationSettings.h"
#include "nckernel/interp/OptimizationWindow.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiToolStations.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/TurnMillCommands.h"
#include "nckernel/kinematics/Orientation.h"
#include "nckernel/machinedef/IndexHeads.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/CuttingChecks.h"
#include "nckernel/motion/FeedSpeedCheck.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolDisplayProfile.h"
#include "nckernel/motion/ToolLife.h"
#include "nckernel/motion/ToolRunStatistics.h"
#include "nckernel/nctext/NcMessageFormat.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/reports/ReportColumns.h"
#include "nckernel/views/ProcessBreaks.h"
#include "nckernel/workactions/JigInterference.h"
#include "nckernel/workactions/MachineModel.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <string>

namespace {

ActiveToolState g_active;
ToolSelectionState g_tools;
ToolLookupFn g_lookup = nullptr;
ToolFeedLimits g_feedLimits;

constexpr long kSite = 289;
constexpr int32_t kHeidenhainId = 25;
constexpr long kToolSite = 291;
// CTRL_POINT MACHINE_ZEROPT: the program describes the spindle gauge point, not the tool tip.
constexpr int32_t kMachineZeroPoint = 1;

// The reset's scan writes no tool record: it lists the tools the program uses (value 0 the type and
// number word, value 12 the magazine), which are checked against the stocks' grid once the works
// are built.
void ListScannedTool(const double record[15]) {
    const double word = record[0], magazine = record[12];
    if (!std::isfinite(word) || word <= 0.0 || word >= 1e17 || !(magazine >= 0.0 && magazine < kToolChannelCount))
        return;
    const double number = word - std::trunc(word / 100000000.0) * 100000000.0;
    if (number >= 1.0) RecordUsedTool(static_cast<int>(magazine), SaturatingTrunc<int32_t>(number));
}

// Records 5125 and 5225 carry the count and the first 24 values of the two parameter arrays, 5325
// and 5425 the values from the 25th on when there are more. Slots past the values are 0.
void PutParameterArrayRecords(const ToolDefinitionView& tool) {
    const int32_t first = std::clamp(tool.parameterCounts[0], 0, 48);
    const int32_t second = std::clamp(tool.parameterCounts[1], 0, 48);
    double record[25] = {};
    record[0] = first;
    std::copy_n(tool.parameters[0], std::min(first, 24), record + 1);
    PutMotionRecord(5125, record, 2, 0);
    if (first > 24) {
        std::fill(std::begin(record), std::end(record), 0.0);
        std::copy_n(tool.parameters[0] + 24, first - 24, record);
        PutMotionRecord(5325, record, 2, 0);
    }
    std::fill(std::begin(record), std::end(record), 0.0);
    record[0] = second;
    std::copy_n(tool.parameters[1], first > 24 ? 24 : std::min(second, 24), record + 1);
    PutMotionRecord(5225, record, 2, 0);
    if (first > 24 && second > 24) {
        std::fill(std::begin(record), std::end(record), 0.0);
        std::copy_n(tool.parameters[1] + 24, 24, record);
        PutMotionRecord(5425, record, 2, 0);
    }
}

// CHANGE_TOOL_POS: with the spindle at the machine reference point, the new tool's tip must lie in
// the machine's tool-change area (bounds inclusive).
void CheckToolChangeArea() {
    const NcMachineSettings& s = GetNcMachineSettings();
    if (!s.toolChangeAreaGiven) return;
    const Xyz& reference = GetNcMachineKeptSettings().referencePoint;
    const double* offset = g_active.ActiveToolTipOffset;
    double tip[3] = {offset[0], offset[1], offset[2]};
    // Off a plain XY table the machine file's area is turned to where the table lies, so the tip
    // offset is taken into the same frame: the channel's posture of that table, as the reset built it.
    if (MachinePlane() != 10) {
        const double* m = CurrentChannelState().angleMatrix;
        for (int i = 0; i < 3; ++i)
            tip[i] = m[4 * i] * offset[0] + m[4 * i + 1] * offset[1] + m[4 * i + 2] * offset[2] + m[4 * i + 3];
    }
    const double q[3] = {reference.x - tip[0], reference.y - tip[1], reference.z - tip[2]};
    const double* area = s.toolChangeArea;
    for (int i = 0; i < 3; ++i)
        if (!(q[i] >= area[i] && q[i] <= area[3 + i])) {
            PostBlockMessage(-5031, kToolSite, 2);
            return;
        }
}

// The feed optimisation's limits for the new tool: its own F maximum only when below the global one
// and the optimisation works with factors (feed mode 0); without V the W limit does not count.
void SetToolFeedLimits(const ToolDefinitionView* tool) {
    const GuiOptimSettings& o = GetGuiOptimSettings();
    ToolFeedLimits& l = g_feedLimits;
    l.maxFeed = o.maxFeed;
    if (tool == nullptr) return;
    l.toolV = tool->vValue;
    l.toolW = tool->wValue;
    if (tool->fValue > 0.0 && tool->fValue < o.maxFeed && o.fs == 0) l.maxFeed = tool->fValue;
    l.lowerBound = -99999.0;
    l.toolVGiven = tool->vValue > 0.0 ? 1 : 0;
    if (l.toolVGiven == 0) l.toolW = 0.0;
}

// The machine model carries the channel's tool on its tool set-spec component when the component is
// a plain one (none of the rotating-station and similar kind bits, whose turrets carry every station
// at once).
bool ModelCarriesChannelTool(int magazine) {
    const KernelMachineModel& model = GetKernelMachineModel();
    if (model.slot < 0) return false;
    long type = 0;
    return vmlGetSetSpecType(model.slot, VM_SETSPEC_TOOL, magazine, &type) == 0 && type > 0 &&
           (type & 0x0F000000) == 0;
}

// Attachment kinds of a turning centre's turret (ATT_...), against the index heads (IDX_...).
constexpr int32_t kTurretAttachmentKind = 0x10000000;
// The edition bit of turning centres: their turret stations carry attachments.
constexpr uint32_t kTurningCentre = 0x10;

const tagAttachDef* ToolAttachment(int magazine, int32_t number, bool& listed) {
    ToolChannelRecord* channel = GetToolChannel(magazine);
    const tagAttachList* entry = channel != nullptr ? qxlGetAttachList(&channel->attachments, number - 1) : nullptr;
    listed = entry != nullptr;
    return entry != nullptr && entry->attachment != nullptr ? entry->attachment->definition : nullptr;
}

// A turning tool on a turning centre mounts its turret attachment as an index head.
void MountTurningAttachment(const ToolDefinitionView& tool) {
    if ((GetNcKernelSettings().productMode & kTurningCentre) == 0 || tool.attachment <= 0) return;
    bool listed = false;
    const tagAttachDef* d = ToolAttachment(g_tools.magazine, tool.attachment, listed);
    if (d != nullptr && (d->kind & kTurretAttachmentKind) != 0)
        ChangeIndexHead(tool.attachment - 1, nullptr);
    else
        PostNcMessage(-7014, 0, kToolSite | (1 << 24), 0);
}

// A mill tool on an attachment: the head's angles start at 0 and the turned tool direction is
// marked for the drawing and the replay; model files that are gone are named.
void MountMillAttachment(const ToolDefinitionView& tool) {
    bool listed = false;
    const tagAttachDef* d = ToolAttachment(g_tools.magazine, tool.attachment, listed);
    if (!listed) {
        PostNcMessage(-7014, 0, kToolSite | (4 << 24), 0);
        return;
    }
    SetHeadAxisSlot(1, 0.0);
    SetHeadAxisSlot(0, 0.0);
    double(&angles)[3] = IndexHeadAngles();
    angles[0] = angles[1] = angles[2] = 0.0;
    const double* p = ProgramPosition();
    double record[16] = {p[0], p[1], p[2]};
    record[9] = 12.0;
    const int rapid = GetPathClassSettings().rapid;
    PutMotionRecord(1416, record, 0, rapid);
    PutMotionRecord(1416, record, 5, rapid);
    for (int i = 0; d != nullptr && i < 3; ++i) {
        const wchar_t* file = d->partFiles[i];
        std::error_code ec;
        if (file[0] == 0 || std::filesystem::exists(platform::NativePath(file), ec)) continue;
        SetMessageWordText(file);
        PostNcMessage(-1153, -3, kToolSite | (5 << 24), 0);
    }
}

// A batch run may show every tool in one colour instead of the tool's own.
double ToolRecordColour(double own) {
    const BatchToolDisplay& batch = GetBatchToolDisplay();
    if (GetNcKernelSettings().batchMode && batch.on != 0 && batch.colour >= 0.0) return batch.colour;
    return own;
}

void PutToolRecord(const double record[15]) {
    if (RunMode() == 1205) {
        ListScannedTool(record);
        return;
    }
    PutMotionRecord(5015, record, 2, 0);
}

void MountToolOnMachineModel() {
    const int magazine = g_tools.magazine;
    if (RunMode() == 1205 || !ModelCarriesChannelTool(magazine)) return;
    const ToolChannelRecord* channel = GetToolChannel(magazine);
    if (channel == nullptr) return;
    if (AttachToolToMachineModel(magazine, 0, &channel->current, false, VM_SETSPEC_TOOL) != 0) return;
    if (channel->current.number > 0 && channel->current.number == g_tools.ToolNumber) {
        SetToolStationMounted(magazine, g_tools.ToolNumber, 1);
        vmlSetActiveSetSpec(GetKernelMachineModel().slot, VM_SETSPEC_TOOL, magazine, 0);
    }
}

} // namespace

std::wstring ToolNumberText(int32_t number) {
    const NcMessageArg args[] = {NcMessageArg(static_cast<long>(number)), NcMessageArg()};
    return FormatNcMessage(LoadResString(9039).c_str(), args, 1);
}

void SetToolLookup(ToolLookupFn lookup) {
    g_lookup = lookup;
}

ToolSelectionState& GetToolSelectionState() {
    return g_tools;
}

ToolFeedLimits& GetToolFeedLimits() {
    return g_feedLimits;
}

ActiveToolState& GetActiveToolState() {
    return g_active;
}

void RunPendingToolCall() {
    if ((g_tools.PendingToolCall & 1) == 0) return;
    NcCommandDef call;
    std::wcscpy(call.options[0], L"INCALL");
    OnCmd_CHANGE_TOOL(nullptr, &call);
    g_tools.PendingToolCall = 0;
}

int OnCmd_CHANGE_TOOL(NcAddressGroup*, NcCommandDef* def) {
    // A HEIDENHAIN TOOL CALL changes the tool once its whole block (spindle, axis words) is read.
    if (GetControllerSelection().controllerId == kHeidenhainId && def != nullptr && def->FindOption(L"incall") == 0) {
        g_tools.PendingToolCall |= 1;
        return 0;
    }
    if (RunMode() == 1204 && !g_tools.manualChange) return 0;
    const MoveState& m = GetMoveState();
    if (g_tools.SelectedToolNumber > 0) {
        if (m.CoolantState) PostBlockMessage(-6010, kSite, 1);
        if (m.SpindleState != 0) PostBlockMessage(-6011, kSite, 2);
    }
    g_tools.ToolNumber = g_tools.SelectedToolNumber == -1 ? 0 : g_tools.SelectedToolNumber;
    const ToolOffsetState& o = GetToolOffsetState();
    if (o.CheckHNumberIsTool && LengthCompMode() != 1520 && o.HNumber != 0 && o.HNumber != g_tools.ToolNumber)
        PostBlockMessage(-6020, kSite, 3);
    const int state = RadiusCompMode();
    if (o.CheckDNumberIsTool && state != 1440 && state != 1441 && o.DNumber != 0 &&
        o.DNumber != g_tools.ToolNumber)
        PostBlockMessage(-6021, kSite, 4);
    g_tools.LoadedToolNumber = g_tools.ToolNumber;
    NcInterpreterState& is = GetNcInterpreterState();
    is.previousTool = is.mountedTool;
    is.mountedTool = g_tools.ToolNumber;
    is.selectedTool = -1;
    g_tools.SelectedToolNumber = -1;
    g_tools.SelectedStandbyToolNumber = -1;
    GetNcProgramNaming().toolNumber = g_tools.ToolNumber;
    UnloadCurrentTool();
    ExecuteToolChange(1);
    // The status panel shows the new tool; its length offset item is refreshed with it.
    WriteWordStatus(GetMotionStatusTexts().tool, g_tools.toolWordLetter, g_tools.ToolNumber);
    NoteStatusItemChanged(kStatusTool);
    NoteStatusItemChanged(kStatusLengthComp);
    // The stop-at-tool-change break point halts a run after the changing block.
    const int mode = RunMode();
    RunControlState& run = GetRunControlState();
    if ((mode == 1201 || mode == 1202) && run.stopRequest == 0 && GetGuiSimSettings().toolChangeStop != 0)
        run.stopRequest = 1;
    return 0;
}

namespace {

void ZeroToolDirection() {
    if (CCdirOrientation* o = ToolDirectionOrientation()) o->baseAngle = o->turnAngle = 0.0;
}

} // namespace

double (&IndexHeadAngles())[3] {
    static double angles[3] = {};
    return angles;
}

void PutToolOrientationRecord(double angle, bool fromToolChange) {
    const CCdirOrientation* o = ToolDirectionOrientation();
    if (o == nullptr) return;
    double(&h)[3] = IndexHeadAngles();
    const double* p = ProgramPosition();
    const double record[16] = {
        p[0], p[1], p[2], -h[0], -h[1], angle + o->baseAngle - h[2], h[0], h[1], h[2], 12,
        0,    0,    0,    0,     1,     fromToolChange ? 1.0 : 0.0};
    PutMotionRecord(1416, record, fromToolChange ? 0 : 5, 0);
    h[2] = o->turnAngle + o->baseAngle;
    PutToolStateRecord();
}

int OnCmd_TOOL_ORIENTATION(NcAddressGroup*, NcCommandDef* def) {
    // A block read ahead turns the head when it runs, after the moves before it.
    if (RunMode() == 1204) return 0;
    double angle = 0.0;
    if (def != nullptr && def->FindOption(L"r") == 1) {
        if (const NcWordSlot* r = MotionWord(L'R'); r != nullptr && !IsBadWord(r)) angle = r->value;
    } else if (def != nullptr && def->FindOption(L"rs") == 1) {
        // The controller's RS variable, by name through the dialect; an unanswered read gives 0.
        vardats v;
        const auto read = GetDialectRunHooks().readVariable;
        if (read != nullptr && read(L"RS", 0, &v) && v.state == 1 && std::isfinite(v.value)) angle = v.value;
    }
    PutToolOrientationRecord(angle, false);
    GetRunControlState().auxiliaryTime += std::max(0.0, GetNcMachineSettings().indexHeadRotateTime);
    return 0;
}

void UnloadCurrentTool() {
    if (RunMode() == 1205) return;
    if (OptimizationSwitchedOn()) FlushOptimizedMoves();
    ZeroToolDirection();
    // The tool keeps the lowest Z it reached while mounted.
    if (const ToolChannelRecord* channel = GetToolChannel(g_tools.magazine); channel && channel->current.tool)
        channel->current.tool->lowestZ =
            std::min(channel->current.tool->lowestZ, GetNcPositionState().MountedToolLowestZ);
    // The spindle and zero-feed alarms name the mounted tool: the next tool reports them afresh.
    GetCuttingCheckState().SpindleAlarmShown = 0;
    GetCuttingCheckState().ZeroFeedAlarmShown = 0;
    g_active.ActiveToolNumber = 0;
    const double v[2] = {static_cast<double>(g_tools.magazine), 0.0};
    PutMotionRecord(5602, v, 2, 0);
    // The tool leaves the model's spindle with its holder (and attachment).
    if (ModelCarriesChannelTool(g_tools.magazine)) {
        DetachToolSpecComps(g_tools.magazine, 0, false, VM_SETSPEC_TOOL);
        if (const ToolChannelRecord* channel = GetToolChannel(g_tools.magazine); channel && channel->current.number > 0)
            SetToolStationMounted(g_tools.magazine, channel->current.number, 0);
    }
}

void ExecuteToolChange(int attach) {
    // Every slot is written: a value left from an earlier tool would reach the motion file.
    double record[15] = {};
    // The tool-path pane lists the tools a run used; resets and look-ahead passes are no run.
    if (const int mode = RunMode(); mode == 1201 || mode == 1202) guiSetRunNCData(1, g_tools.ToolNumber);
    // The optimised output of the moves before the change is complete.
    if (OptimizationSwitchedOn()) FlushOptimizedMoves();
    // The optimised output's format mounts its index head at every tool change.
    if (const GuiOptimSettings& o = GetGuiOptimSettings(); o.fmt != 0)
        ChangeIndexHead(o.formatNumber, nullptr);
    // The pre-run's totals are put back afterwards, so its changes make no stretches.
    if (RunMode() != 1205) CloseToolStretch(g_tools.ToolNumber);
    ++g_tools.ToolChangeCount;
    // A tool change starts a new machining process: the tool-life warning may come again.
    RearmToolLifeWarning();
    if (GetReportOptions().sheetSplit == 0) AppendProcessBreak(g_tools.ToolNumber, kBreakToolChange);
    GetMoveTotals().toolChangeTime += GetNcMachineSettings().toolChangeTime;
    ZeroToolDirection();
    ToolDefinitionView tool;
    const bool found =
        g_tools.ToolNumber > 0 && g_lookup && g_lookup(g_tools.magazine, g_tools.ToolNumber, tool);
    // The new tool's lowest Z so far; without a definition it starts where the machine is, as the
    // tool-life reset starts every tool.
    GetNcPositionState().MountedToolLowestZ = found ? tool.lowestZ : MachinePosition()[2];
    {
        // A defined tool takes part in the feed optimisation, limited by its own largest feed.
        OptimizationToolParams params;
        params.mounted = found;
        params.optimise = found ? 1 : 0;
        params.ownMaxFeed = found ? tool.fValue : 0.0;
        OnOptimizationToolChange(params);
    }
    if (!found) {
        record[0] = -static_cast<double>(g_tools.ToolNumber);
        record[1] = 2.0;
        record[2] = 5.0;
        record[3] = 1.0;
        record[12] = g_tools.magazine;
        PutToolRecord(record);
    } else if (tool.typeWord < 90001.0) {
        MountTurningAttachment(tool);
        if (RunMode() != 1205) PutParameterArrayRecords(tool);
        record[0] = tool.typeWord * 100000000.0 + g_tools.ToolNumber;
        record[1] = tool.setAngle;
        record[2] = tool.hand;
        record[3] = tool.biteParameters[0];
        record[4] = tool.biteParameters[1];
        record[8] = ToolRecordColour(tool.colour);
        record[12] = g_tools.magazine;
        PutToolRecord(record);
        // A turning tool ends turn-milling where the machine says so ("IN_TURNTOOL").
        if (GetNcInterpreterState().turnMill && GetNcMachineSettings().turnMillTurningCode == 80000)
            SwitchTurnMill(false, GetMoveState().ForceIncrementalRapid == 0);
        if (RunMode() != 1205) PutToolOrientationRecord(tool.initialOrientation, true);
    } else if (tool.faceMillUnusable) {
        // No solid can be built for it: the change ends before the tool's records.
        SetMessageWordText(L"T" + std::to_wstring(g_tools.ToolNumber));
        PostNcMessage(-1107, 0, kToolSite | (7 << 24), 0);
        return;
    } else {
        if (tool.attachment > 0) MountMillAttachment(tool);
        if (tool.typeWord == kToolUserDef && RunMode() != 1205) PutParameterArrayRecords(tool);
        record[0] = tool.typeWord * 100000000.0 + g_tools.ToolNumber;
        for (int i = 0; i < 7; ++i)
            record[1 + i] = tool.dimensions[i];
        record[8] = ToolRecordColour(tool.colour);
        record[9] = tool.holder;
        record[10] = tool.cValue;
        record[12] = g_tools.magazine;
        PutToolRecord(record);
        // A milling tool starts turn-milling where the machine says so ("IN_MCTOOL").
        if (!GetNcInterpreterState().turnMill && GetNcMachineSettings().turnMillMillingCode == 90000)
            SwitchTurnMill(true, true);
        if (tool.attachment > 0) PutToolOrientationRecord(0.0, true);
    }
    const NcMachineSettings& settings = GetNcMachineSettings();
    // A program of gauge-point positions takes no tip offset from the tool's C value.
    g_tools.MountedToolCValue = settings.controlPoint == kMachineZeroPoint ? 0.0 : record[10];
    if (attach != 0) MountToolOnMachineModel();
    // The tool points of the channel: the length offset in force, nothing without one.
    ToolOffsetState& o = GetToolOffsetState();
    if (LengthCompMode() == 1520)
        for (double& v : o.ActiveLengthOffset)
            v = 0.0;
    PutPositionRecord(0);
    // The drawn tool moved with the change (gauge-point programs, the machine model's tool): the
    // program position is marked again so the path continues from where the new tip is.
    if (settings.controlPoint == kMachineZeroPoint || GetKernelMachineModel().slot >= 0) {
        const double* p = ProgramPosition();
        const double point[3] = {p[0], p[1], p[2]};
        const int rapid = GetPathClassSettings().rapid;
        PutMotionRecord(403, point, 1, rapid);
        PutMotionRecord(403, point, 5, rapid);
    }
    SetToolFeedLimits(found ? &tool : nullptr);
    g_feedLimits.toolChanged = 1;
    // The pre-run writes no tool record, so no tip offset of the new tool to check.
    if (found && RunMode() != 1205) CheckToolChangeArea();
}


int ComputeToolNosePosition(tagToolList* tool, int magazine, double point[3], double* radius, int32_t* direction) {
    if (tool == nullptr) return -1;
    if (qxlIsMillTool(tool)) {
        if (BuildStationTool(magazine, tool) != 0 || tool->shape == nullptr) return -1;
        tagToolMagazine* m = ToolChannelMagazine(magazine);
        const tagHolderList* holder = m != nullptr ? qxlGetHolderList(m, tool->holderid) : nullptr;
        const tagToolShape& s = *tool->shape;
        const double length = s.toolend >= 0 && s.toolend < kToolRingMax ? s.ringz[s.toolend] : 0.0;
        point[0] = point[1] = 0.0;
        point[2] = -((holder != nullptr ? holder->length : 0.0) + length);
        if (radius != nullptr) *radius = tool->GetMaxEdgeDia(false) * 0.5;
        return 0;
    }
    if (BuildStationTool(magazine, tool) != 0 || tool->biteshape == nullptr) return -1;
    const tagBiteShape& b = *tool->biteshape;
    point[0] = -b.mountX;
    point[1] = 0.0;
    point[2] = -b.mountZ;
    if (radius != nullptr) *radius = b.dims[2];
    if (direction != nullptr) *direction = static_cast<int32_t>(guiGetToolSettingCoordNose(magazine, b.tipDirection));
    return 0;
}

namespace {

constexpr long kShapeSite = 141;
// The information text last posted: the same tool with the same values is named once.
std::wstring g_lastToolInfo;

NcMessageArg ToolNumberArg(int32_t number) {
    return NcMessageArg(static_cast<long>(number));
}

// The message word of the tool messages.
void SetToolMessageWord(int32_t number) {
    SetMessageWordText(ToolNumberText(number));
}

bool IsMillType(int32_t type) {
    return type == 0 || type >= 90000;
}

// Text 9074 (turning) or 9075 (mill) naming the mounted tool, posted once per distinct text.
void PostToolInformation(long code, const NcMessageArg* args, size_t count, int report) {
    const ToolSelectionState& t = g_tools;
    if (t.ToolNumber < 1 || t.ToolNumber == t.SelectedToolNumber || IsMotionFileReplay()) return;
    // The reset's silent scan posts nothing, so it must not take the run's first text either.
    if (report == 0 || RunMode() == 1205) return;
    const std::wstring text = FormatNcMessage(LoadResString(code).c_str(), args, count);
    if (text == g_lastToolInfo) return;
    PostNcMessageArgs(code, 0, kShapeSite, 0, args, count);
    g_lastToolInfo = text;
}

} // namespace

void ForgetPostedToolInformation() {
    g_lastToolInfo.clear();
}

void BuildActiveToolShape(int report) {
    if (RunMode() == 1205) return;
    const MotionReplayState& r = GetMotionReplayState();
    ActiveToolState& a = g_active;
    const double word = r.toolType;
    if (!std::isfinite(word) || std::fabs(word) >= 1e17) {
        // No tool word can be that: the tool counts as missing.
        a.ActiveToolType = -1;
        a.ActiveToolNumber = 0;
    } else if (word < 0.0) {
        a.ActiveToolType = -1;
        a.ActiveToolNumber = SaturatingTrunc<int32_t>(-word);
    } else {
        const double type = std::trunc(word / 100000000.0);
        a.ActiveToolType = SaturatingTrunc<int32_t>(type);
        a.ActiveToolNumber = SaturatingTrunc<int32_t>(word - type * 100000000.0);
    }
    const bool missing = a.ActiveToolType == -1;

    // The tool's station becomes the magazine's current one: the cutting hook cuts with its tool,
    // and selecting it builds the tool's solid or insert shape when it has none yet. A missing tool
    // or no tool empties the current station.
    const double magazineValue = r.toolValues[11];
    const bool hasMagazine = magazineValue >= 0.0 && magazineValue < kToolChannelCount;
    const int magazine = hasMagazine ? static_cast<int>(magazineValue) : -1;
    tagToolList* tool = nullptr;
    if (hasMagazine) {
        const long built = SelectToolStation(magazine, missing ? 0 : a.ActiveToolNumber);
        const ToolChannelRecord* channel = GetToolChannel(magazine);
        tool = channel != nullptr && a.ActiveToolNumber > 0 ? channel->current.tool : nullptr;
        if (built < 0 && tool != nullptr) {
            SetToolMessageWord(IsMillType(a.ActiveToolType) ? a.ActiveToolNumber : g_tools.ToolNumber);
            if (report) PostNcMessage(IsMillType(a.ActiveToolType) ? -9005 : -1105, 0, kShapeSite, 0);
            // A turning tool without its insert shape goes no further.
            if (!IsMillType(a.ActiveToolType) && !missing) return;
        }
    }
    if (missing && IsMotionFileReplay()) {
        SetToolMessageWord(g_tools.ToolNumber);
        if (report) PostNcMessage(-7012, 0, kShapeSite, 0);
    }

    for (int i = 0; i < 7; ++i)
        a.dimensions[i] = std::isfinite(r.toolValues[i]) ? r.toolValues[i] : 0.0;
    a.ActiveToolRadius = 0.5 * a.dimensions[0];
    const int32_t colour = SaturatingTrunc<int32_t>(r.toolValues[7]);
    a.ActiveToolColor = colour >= 136 && colour <= 255 ? colour : 0;
    const double holder = r.toolValues[8];
    a.ActiveHolderNumber = holder > 99999999.0 ? 0 : SaturatingTrunc<int32_t>(holder);
    if (a.ActiveToolType == 0) {
        for (double& v : a.ActiveToolTipOffset)
            v = 0.0;
        return;
    }
    if (missing) return;

    const NcMessageArg number = ToolNumberArg(a.ActiveToolNumber);
    if (!IsMillType(a.ActiveToolType)) {
        const NcMessageArg args[] = {number, NcMessageArg(a.dimensions[2]), NcMessageArg(a.dimensions[1]),
                                     NcMessageArg()};
        PostToolInformation(9074, args, 3, report);
        return;
    }
    // The display profile; a type without one names no tool.
    if (BuildToolDisplayProfile(magazine) != 0) return;
    // The largest cutting diameter and the cutting length of the definition; the record's values
    // without one.
    const double diameter = tool != nullptr ? tool->GetMaxEdgeDia(false) : a.dimensions[0];
    const double cutting = tool != nullptr ? tool->edgelength : a.dimensions[2];
    const NcMessageArg args[] = {number, NcMessageArg(diameter), NcMessageArg(a.dimensions[1]),
                                 NcMessageArg(cutting), NcMessageArg()};
    PostToolInformation(9075, args, 4, report);
}
