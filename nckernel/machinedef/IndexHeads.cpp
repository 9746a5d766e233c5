/*
 * Carries out the NC commands that change, turn and cancel index heads and that turn index tables.
 * A handler reads its angles from option texts or word slots, stores them in the head slots (0 for
 * C, 1 for B), writes motion records and then updates the head angles in force. That order
 * matters, because the records give the move as a difference from the angles still in force.
 * Storing a slot also passes the value to the machine model. Table angles are kept apart from the
 * head's, and g_state is shared by all the handlers.
 */
#include "nckernel/machinedef/IndexHeads.h"

#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/AxisWordHelpers.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/kinematics/Orientation.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/NumberParsers.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"
#include "toolform/qxltoollib.h"

#include "common/SaturatingCast.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <filesystem>
#include <system_error>

namespace {

constexpr long kHeadSite = 165;
constexpr long kIgnoreSite = 169;
constexpr long kHeadSpecKind = 0x20000000;
constexpr long kSpecTypeForeignBits = 0xf000000;
constexpr int kStatusToolItem = 9;

IndexHeadState g_state;

constexpr long Origin(long site, long sub) {
    // The shift binds tighter than the or, so the sub number sits above bit 23 and the site below
    // it: site 165 with sub 3 gives 50331813.
    return site | sub << 24;
}

void PostAtBlock(long code, long related, long origin) {
    // The message word is set first so that the message posted next goes with the current block.
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, related, origin, 0);
}

// The turret the head commands work on: that of the tool list most recently loaded by the host.
int HeadTurret() {
    return static_cast<int>(LastToolFileChannel());
}

const tagAttachList* TurretAttachment(int turret) {
    const ToolChannelRecord* rec = GetToolChannel(turret);
    return rec != nullptr ? rec->current.attachment : nullptr;
}

// The kind word of turret 0's attachment carries bit 0x20000000 when the machine's own axis turns the
// head; otherwise the head handlers turn it themselves.
bool HandlerTurnsHead() {
    // A missing link anywhere in the chain counts as a head the handlers turn.
    const tagAttachList* a = TurretAttachment(0);
    return a == nullptr || a->attachment == nullptr || a->attachment->definition == nullptr ||
           (a->attachment->definition->kind & kHeadSpecKind) == 0;
}

// The number an option word starts with, read by the machine-file number reader; 0 when empty.
double OptionNumber(const NcCommandDef* def, int index, int from = 0) {
    if (def == nullptr || index < 0 || index >= kNcOptionCount) return 0.0;
    const wchar_t* text = def->options[index];
    const size_t length = std::wcslen(text);
    // A start at or past the end of the text gives 0: "IDX" read from 3 is 0, "IDX3" is 3. The
    // parser works on the shared machine-file cursor, which is left moved.
    if (length == 0 || static_cast<size_t>(from) >= length) return 0.0;
    MachineFileCursor() = text + from;
    const double v = ParseNumberAtCursor();
    return std::isfinite(v) ? v : 0.0;
}

// The index is not checked here, so callers have to pass a valid one. Without a definition the
// text is empty rather than null, and callers can look at its first character.
const wchar_t* Option(const NcCommandDef* def, int index) {
    return def != nullptr ? def->options[index] : L"";
}

// The head's record 1416, written twice (motion kinds 0 and 5), each time followed by the position.
void PutHeadRecordPair(const double values[6]) {
    // Slots 0 to 2 take the position, 3 to 5 the angle changes about A, B and C, and 6 to 8 the
    // angles the move starts from.
    const double* p = ProgramPosition();
    double record[16] = {p[0], p[1], p[2]};
    for (int i = 0; i < 6; ++i)
        record[3 + i] = values[i];
    record[9] = 12.0;
    const int rapid = GetPathClassSettings().rapid;
    PutMotionRecord(1416, record, 0, rapid);
    RecordHeadPosition();
    PutMotionRecord(1416, record, 5, rapid);
    RecordHeadPosition();
}

// A head move from the angles in force to B = slot 1 and C = slot 0.
void PutHeadMove() {
    // Needs the slots already set and the angles in force still old. From B 30, C 0 to B 90, C 45
    // the values are 0, 60, 45 and then 0, 30, 0; calling SetHeadAngles first would make the
    // changes 0.
    const double(&h)[3] = IndexHeadAngles();
    const double v[6] = {-h[0], g_state.slots[1].current - h[1], g_state.slots[0].current - h[2], h[0], h[1], h[2]};
    PutHeadRecordPair(v);
}

void PutHeadReset() {
    const double zero[6] = {};
    PutHeadRecordPair(zero);
}

void SetHeadAngles(double b, double c) {
    double(&h)[3] = IndexHeadAngles();
    h[0] = 0.0;
    h[1] = b;
    h[2] = c;
}

void AddRotateTime() {
    // With 0.0 as the first argument, std::max gives 0 for a NaN setting as well as for a negative
    // one, so the time total cannot be spoiled.
    GetRunControlState().auxiliaryTime += std::max(0.0, GetNcMachineSettings().indexHeadRotateTime);
}

void PutHeadNumberRecord(double n) {
    // The record's data is the head number alone; -1 is written when the head is cancelled.
    PutMotionRecord(5501, &n, 0, GetPathClassSettings().rapid);
}

void ClearToolDirection() {
    if (CCdirOrientation* o = ToolDirectionOrientation()) o->baseAngle = o->turnAngle = 0.0;
}

// The turret's set-spec type on the model when it is one the head may switch; 0 otherwise.
long HeadSpecType(int turret) {
    const long slot = GetKernelMachineModel().slot;
    if (slot < 0) return 0;
    long type = 0;
    if (vmlGetSetSpecType(slot, kHeadSpecKind, turret, &type) < 0) return 0;
    // A type with any of bits 24 to 27 set is not accepted: 0x20000001 passes, 0x21000001 gives 0.
    // No model and a failed query also give 0.
    return type > 0 && (type & kSpecTypeForeignBits) == 0 ? type : 0;
}

// Coolant or spindle still on when the head changes.
void WarnRunningMachine(long coolantSub, long spindleSub) {
    // These are messages only; the head command goes on after them.
    const MoveState& m = GetMoveState();
    if (m.CoolantState != 0) PostAtBlock(-6012, 0, Origin(kHeadSite, coolantSub));
    if (m.SpindleState != 0) PostAtBlock(-6013, 0, Origin(kHeadSite, spindleSub));
}

// A head command's tool: the tool word letter and a number above 0 mount that tool.
bool MountHeadTool(const wchar_t* text) {
    ToolSelectionState& t = GetToolSelectionState();
    // The letter has to match exactly, case included. Empty text mounts nothing, which is how a
    // command without a tool gets through.
    if (text == nullptr || text[0] == 0 || text[0] != t.toolWordLetter) return false;
    MachineFileCursor() = text + 1;
    const double v = ParseNumberAtCursor();
    // The range is checked before the cast because converting a value that int32_t cannot hold is
    // undefined.
    if (!std::isfinite(v) || v < 1.0 || v > 2147483647.0) return false;
    const auto number = static_cast<int32_t>(v);
    t.SelectedToolNumber = -1;
    t.SelectedStandbyToolNumber = -1;
    t.ToolNumber = number;
    t.LoadedToolNumber = number;
    NcInterpreterState& is = GetNcInterpreterState();
    // The old tool has to be saved before mountedTool is overwritten.
    is.previousTool = is.mountedTool;
    is.mountedTool = number;
    is.selectedTool = -1;
    UnloadCurrentTool();
    // The result of the change is not looked at: true means that a tool number was accepted.
    ExecuteToolChange(1);
    WriteWordStatus(GetMotionStatusTexts().tool, t.toolWordLetter, number);
    NoteStatusItemChanged(kStatusToolItem);
    return true;
}

bool FileMissing(const wchar_t* path) {
    std::error_code ec;
    // The error-code form does not throw and returns false on an error, so a path that cannot be
    // examined counts as missing.
    return !std::filesystem::exists(platform::NativePath(path), ec);
}

// A word handler's letter; letters beyond "Z" have no word slot.
NcWordSlot* HandlerWord(const NcAddressGroup* group, long sub) {
    const int index = group != nullptr ? NcWordSlotIndex(group->letter) : -1;
    // Letters are compared by code, so lower-case ones lie beyond Z and are refused too.
    if (index < 0 || group->letter > L'Z') {
        PostAtBlock(-2004, 0, Origin(kHeadSite, sub));
        return nullptr;
    }
    return &GetNcWordTable().slots[index];
}

// What ReadHeadWord hands back to the C and B handlers; word and parameters point into shared
// tables and are not owned.
struct HeadWord {
    NcWordSlot* word = nullptr;
    const double* parameters = nullptr; // the channel's kinematic parameters 1-10
    bool handlerTurns = false;
};

// The head-axis word of a C or B handler: scaled by the DIMENSION factor when written with a point or
// when kinematic parameter zeroParam is 0, else by |parameter factorParam|; negated when parameter
// signParam is negative; kept in its slot. Without a slot for the letter: -2004, false.
bool ReadHeadWord(NcAddressGroup* group, long sub, int zeroParam, int factorParam, int signParam, int slot,
                  HeadWord& out) {
    out.word = HandlerWord(group, sub);
    if (out.word == nullptr) return false;
    const int channel = FindChannelOfAxes();
    out.parameters = GetChannelKinematics(channel >= 0 ? channel : 0).parameters;
    const double* k = out.parameters;
    double value = out.word->value;
    // A C word of 90000 without a point becomes 90 when the factor parameter is 0.001. With a
    // point, or with the zero parameter at 0, the DIMENSION factor is used instead.
    value *= out.word->decimalPoint != 0 || k[zeroParam] == 0.0 ? GetNcMachineSettings().dimension2
                                                                : std::fabs(k[factorParam]);
    out.handlerTurns = HandlerTurnsHead();
    // A head the handler turns takes the word: no ordinary axis motion follows.
    if (out.handlerTurns) out.word->setMark = 0;
    // The sign is applied after scaling, and the result goes back into the word as well as the
    // slot. Both keep it even when the calling handler then returns -1 for want of an attachment.
    if (k[signParam] < 0.0) value = -value;
    out.word->value = value;
    SetHeadAxisSlot(slot, value);
    return true;
}

int IndexTable(const NcCommandDef* def, int axis, bool incremental) {
    double a = OptionNumber(def, 0);
    if (incremental) a += g_state.tableAngles[axis];
    // The two axes not named go to 0, and the record covers their way back. With the tables at (0,
    // 30, 0), C 90 gives the changes (0, -30, 90) from (0, 30, 0). An incremental 15 on an axis at
    // 30 gives 45.
    double next[3] = {};
    next[axis] = a;
    const double* p = ProgramPosition();
    double record[14] = {p[0], p[1], p[2]};
    for (int i = 0; i < 3; ++i) {
        record[3 + i] = next[i] - g_state.tableAngles[i];
        record[6 + i] = g_state.tableAngles[i];
    }
    record[9] = 12.0;
    PutMotionRecord(1514, record, 5, GetPathClassSettings().rapid);
    std::copy(next, next + 3, g_state.tableAngles);
    return 0;
}

} // namespace

IndexHeadState& GetIndexHeadState() {
    return g_state;
}

void ResetIndexHeadState() {
    g_state = IndexHeadState{};
    // The angles in force are held outside g_state and have to be cleared separately.
    double(&h)[3] = IndexHeadAngles();
    h[0] = h[1] = h[2] = 0.0;
}

void SetHeadAxisSlot(int slot, double value) {
    // A slot number out of range is ignored, so neither g_state nor the model arrays are written
    // past their ends.
    if (slot < 0 || slot >= kHeadAxisSlots) return;
    HeadAxisSlot& s = g_state.slots[slot];
    // previous has to be taken before current is replaced, since the change is measured between
    // them. With a threshold of 0.001, going from 45 to 45 leaves changed at 0 and going to 46
    // sets it.
    s.previous = s.current;
    s.current = value;
    s.commanded = value;
    s.changed = std::fabs(s.previous - value) >= GetNcMachineSettings().axisChangeThreshold ? 1 : 0;
    // The slots are the machine model's spec axes (the head's C and B on its attachment, a turret's
    // station axis): the model takes them at its next move.
    static_assert(kHeadAxisSlots == kVmSpecAxes);
    KernelMachineModel& model = GetKernelMachineModel();
    model.specValues[slot] = value;
    model.targetSpec[slot] = value;
}

void RecordHeadPosition() {
    PutPositionRecord(0);
    // Only control point 1 gets the two extra records.
    if (GetNcMachineSettings().controlPoint != 1) return;
    const double* p = ProgramPosition();
    const double point[3] = {p[0], p[1], p[2]};
    const int rapid = GetPathClassSettings().rapid;
    PutMotionRecord(403, point, 1, rapid);
    PutMotionRecord(403, point, 5, rapid);
}

// Writes one step of a C turn. The angles in force are left alone, so each step's change is
// counted from the start of the turn and not from the step before.
void StepHeadC(double angle) {
    SetHeadAxisSlot(0, angle);
    const double(&h)[3] = IndexHeadAngles();
    const double v[6] = {-h[0], g_state.slots[1].current - h[1], angle - h[2], h[0], h[1], h[2]};
    PutHeadRecordPair(v);
}

// Changes to head n and sets its angles to zero. An unknown head or a missing part file is
// reported, but the change still goes on; only n = -1 stops it, after the coolant and spindle
// messages.
int ChangeIndexHead(long n, const wchar_t* tool) {
    WarnRunningMachine(1, 2);
    if (n == -1) return -1;
    const int turret = HeadTurret();
    ToolChannelRecord* rec = GetToolChannel(turret);
    tagAttachList* found = rec != nullptr ? qxlGetAttachList(&rec->attachments, n) : nullptr;
    if (found != nullptr) {
        const tagAttachDef* d = found->attachment != nullptr ? found->attachment->definition : nullptr;
        for (int i = 0; d != nullptr && i < 3; ++i) {
            const wchar_t* file = d->partFiles[i];
            if (file[0] == 0 || !FileMissing(file)) continue;
            SetMessageWordText(file);
            PostNcMessage(-1153, -3, Origin(kHeadSite, 3), 0);
        }
    } else {
        SetMessageWordText(std::to_wstring(n));
        PostNcMessage(-1153, -1106, Origin(kHeadSite, 8), 0);
    }
    PutHeadNumberRecord(static_cast<double>(n));
    // The model is touched only when the turret has a head spec that may be switched. The station
    // is marked as mounted only if attaching gave 0.
    if (rec != nullptr && HeadSpecType(turret) > 0) {
        ClearToolDirection();
        if (AttachToolToMachineModel(turret, 0, &rec->current, false, kHeadSpecKind) == 0)
            SetToolStationMounted(turret, GetNcInterpreterState().mountedTool, 1);
        // Numbers in the record count from 1 and the model's specs from 0, so head 1 selects spec
        // 0.
        if (rec->current.number > 0)
            vmlSetActiveSetSpec(GetKernelMachineModel().slot, kHeadSpecKind, turret, rec->current.number - 1);
    }
    SetHeadAxisSlot(1, 0.0);
    SetHeadAngles(0.0, 0.0);
    SetHeadAxisSlot(0, 0.0);
    PutHeadReset();
    GetRunControlState().auxiliaryTime += std::max(0.0, GetNcMachineSettings().indexHeadChangeTime);
    // The tool is mounted last, when the new head already stands at B 0 and C 0.
    MountHeadTool(tool);
    return 0;
}

int OnCmd_INDEXHEAD(NcAddressGroup*, NcCommandDef* def) {
    double b = OptionNumber(def, 0);
    double c = OptionNumber(def, 1);
    SetHeadAxisSlot(1, b);
    SetHeadAxisSlot(0, c);
    if (MountHeadTool(Option(def, 2))) {
        // The tool change can alter the slots, so the angles are read again before the move is
        // written.
        b = g_state.slots[1].current;
        c = g_state.slots[0].current;
    }
    PutHeadMove();
    AddRotateTime();
    SetHeadAngles(b, c);
    g_state.headMoved = 1;
    return 0;
}

int OnCmd_CHANGE_INDEXHEAD(NcAddressGroup*, NcCommandDef* def) {
    // "IDX3": the head number follows the first three characters; one no integer holds is no head.
    const auto n = SaturatingTrunc<long>(OptionNumber(def, 0, 3));
    // "IDX" without a number gives head 0, because OptionNumber returns 0 there.
    return ChangeIndexHead(n, Option(def, 1));
}

// Records -1 as the head number, takes the head off the model where it may be switched, and
// returns B and C to 0.
int OnCmd_CANCEL_INDEXHEAD(NcAddressGroup*, NcCommandDef*) {
    WarnRunningMachine(4, 5);
    PutHeadNumberRecord(-1.0);
    const int turret = HeadTurret();
    if (HeadSpecType(turret) > 0) {
        ClearToolDirection();
        DetachToolSpecComps(turret, 0, false, kHeadSpecKind);
    }
    SetHeadAxisSlot(1, 0.0);
    SetHeadAxisSlot(0, 0.0);
    SetHeadAngles(0.0, 0.0);
    PutHeadReset();
    return 0;
}

int OnCmd_ROTATE_INDEXHEAD_BC(NcAddressGroup*, NcCommandDef* def) {
    if (TurretAttachment(HeadTurret()) == nullptr) return -1;
    const double b = OptionNumber(def, 0);
    SetHeadAxisSlot(1, b);
    const wchar_t* second = Option(def, 1);
    double c = 0.0;
    // K takes C from the K word of the block, if it is set and finite; a digit is read as the
    // angle itself. Any other start of the text leaves C at 0.
    if (second[0] == L'K' || second[0] == L'k') {
        const NcWordSlot& k = GetNcWordTable().slots[NcWordSlotIndex(L'K')];
        if (k.setMark != 0 && std::isfinite(k.value)) c = k.value;
    } else if (second[0] >= L'0' && second[0] <= L'9') {
        c = OptionNumber(def, 1);
    }
    SetHeadAxisSlot(0, c);
    PutHeadMove();
    AddRotateTime();
    g_state.headMoved = 1;
    SetHeadAngles(b, c);
    return 0;
}

// An incremental C turn: with C at 30, an option of 15 records a change of 15 from 30 and leaves
// 45 in force. B does not move.
int OnCmd_INPUT_C_INDEXHEAD(NcAddressGroup*, NcCommandDef* def) {
    if (TurretAttachment(HeadTurret()) == nullptr) return -1;
    const double d = OptionNumber(def, 0);
    const double oldC = g_state.slots[0].current;
    SetHeadAxisSlot(0, oldC + d);
    double(&h)[3] = IndexHeadAngles();
    const double v[6] = {0.0, 0.0, g_state.slots[0].current - oldC, h[0], h[1], oldC};
    PutHeadRecordPair(v);
    AddRotateTime();
    g_state.headMoved = 1;
    h[2] = g_state.slots[0].current;
    return 0;
}

int OnCmd_C_AXIS_INDEXHEAD(NcAddressGroup* group, NcCommandDef*) {
    HeadWord w;
    if (!ReadHeadWord(group, 6, 1, 1, 4, 0, w)) return -1;
    NcWordSlot* word = w.word;
    double value = word->value;
    const bool handlerTurns = w.handlerTurns;
    const double p5 = w.parameters[4], p6 = w.parameters[5];
    if (TurretAttachment(HeadTurret()) == nullptr) return -1;
    if (handlerTurns && std::isfinite(value)) {
        // With the angle in force at 350 and a word of 10, a non-negative p5 lifts the target to
        // 370, a turn of 20 forwards. A negative p5 brings a larger target down to the start angle
        // or below it.
        const double o = IndexHeadAngles()[2];
        // Whole turns are taken off in the head's sense of rotation; a far-off value is folded at once.
        if (p5 < 0.0 && value > o)
            value -= 360.0 * std::ceil((value - o) / 360.0);
        else if (p5 >= 0.0 && value < o)
            value += 360.0 * std::ceil((o - value) / 360.0);
        word->value = value;
        double delta = value - o;
        // When the ones digit of p6 is 0 the way is shortened to at most half a turn. From 0 to
        // 270 the change of 270 becomes -90. The small tolerance keeps a half turn at +180 despite
        // rounding.
        if (SaturatingTrunc<long long>(p6) % 10 == 0) {
            delta = std::fmod(delta, 360.0);
            if (delta < 0.0) delta += 360.0;
            if (delta - 180.0 > 1e-10) delta -= 360.0;
        }
        // One step per whole degree, at most 3600. For the -90 above, 89 steps go from -1 to -89
        // and the last goes to 270, the same direction as -90. A turn below 2 degrees has only
        // that last step, so the division never meets 0.
        const double span = std::min(std::fabs(delta), 3600.0);
        const auto steps = static_cast<long>(span);
        for (long i = 1; i < steps; ++i)
            StepHeadC(o + delta * static_cast<double>(i) / static_cast<double>(steps));
        StepHeadC(value);
        // Storing the same value again makes previous equal to current, so the finished turn no
        // longer shows as a difference.
        SetHeadAxisSlot(0, value);
    }
    AddRotateTime();
    // The rotate time counts for either kind of head, but the angles in force change only when the
    // handler did the turning.
    if (handlerTurns) SetHeadAngles(g_state.slots[1].current, g_state.slots[0].current);
    g_state.headMoved = 1;
    return 0;
}

int OnCmd_B_AXIS_INDEXHEAD(NcAddressGroup* group, NcCommandDef*) {
    HeadWord w;
    if (!ReadHeadWord(group, 7, 0, 1, 3, 1, w)) return -1;
    const double value = w.word->value;
    const bool handlerTurns = w.handlerTurns;
    if (TurretAttachment(HeadTurret()) == nullptr) return -1;
    if (handlerTurns) {
        const double(&h)[3] = IndexHeadAngles();
        // The B turn is one move with no steps and no folding of whole turns; the C part brings
        // the head to its slot value.
        const double v[6] = {-h[0], value - h[1], g_state.slots[0].current - h[2], h[0], h[1], h[2]};
        PutHeadRecordPair(v);
        // The move is done: the slot counts as unchanged from here on.
        g_state.slots[1].previous = value;
        g_state.slots[1].changed = 0;
    }
    AddRotateTime();
    if (handlerTurns) SetHeadAngles(value, g_state.slots[0].current);
    g_state.headMoved = 1;
    return 0;
}

int OnCmd_AUTOCOMP_INDEXHEAD(NcAddressGroup*, NcCommandDef* def) {
    const tagAttachList* head = TurretAttachment(HeadTurret());
    if (head == nullptr || GetNcMachineSettings().controlPoint != 1) return -1;
    const double word = def != nullptr ? def->value : 0.0;
    const long g = std::isfinite(word) ? SaturatingTrunc<long>(word) : 0;
    // The same G again finds the shift made already.
    if (g_state.autoCompGiven && g == g_state.lastAutoCompG) return -1;
    g_state.autoCompGiven = true;
    g_state.lastAutoCompG = g;
    if (head->attachment != nullptr && head->attachment->placement != nullptr) {
        const qxpos offset = AttachmentBasePoint(head->attachment);
        // The base point is subtracted from the running compensation: from 0, an offset of 50 in z
        // gives -50. Without a placement the sum stays as it is, but it is still written to the
        // channel origin below.
        g_state.compensation[0] -= offset.x;
        g_state.compensation[1] -= offset.y;
        g_state.compensation[2] -= offset.z;
    }
    std::copy(g_state.compensation, g_state.compensation + 3, GetNcPositionState().channelOrigin);
    PutPositionRecord(0);
    return 0;
}

int OnCmd_AUTOCOMPCANCEL_INDEXHEAD(NcAddressGroup*, NcCommandDef*) {
    if (TurretAttachment(HeadTurret()) == nullptr || GetNcMachineSettings().controlPoint != 1) return -1;
    return 0;
}

// The six table commands differ only in the axis index and in whether the option is added to the
// table's present angle.
int OnCmd_INDEXTABLE_A(NcAddressGroup*, NcCommandDef* def) {
    return IndexTable(def, 0, false);
}
int OnCmd_INDEXTABLE_A_INCR(NcAddressGroup*, NcCommandDef* def) {
    return IndexTable(def, 0, true);
}
int OnCmd_INDEXTABLE_B(NcAddressGroup*, NcCommandDef* def) {
    return IndexTable(def, 1, false);
}
int OnCmd_INDEXTABLE_B_INCR(NcAddressGroup*, NcCommandDef* def) {
    return IndexTable(def, 1, true);
}
int OnCmd_INDEXTABLE_C(NcAddressGroup*, NcCommandDef* def) {
    return IndexTable(def, 2, false);
}
int OnCmd_INDEXTABLE_C_INCR(NcAddressGroup*, NcCommandDef* def) {
    return IndexTable(def, 2, true);
}

int OnCmd_IGNORE(NcAddressGroup*, NcCommandDef*) {
    // 0 reports the command as handled, with no effect on any state.
    return 0;
}

int OnCmd_IGNORE_ADDRESS(NcAddressGroup* group, NcCommandDef*) {
    const int index = group != nullptr && group->letter <= L'Z' ? NcWordSlotIndex(group->letter) : -1;
    if (index < 0) {
        PostAtBlock(-2004, 0, Origin(kIgnoreSite, 0));
        return 0;
    }
    // Clearing the mark makes the word count as not given; its value stays in the slot.
    GetNcWordTable().slots[index].setMark = 0;
    return 0;
}
