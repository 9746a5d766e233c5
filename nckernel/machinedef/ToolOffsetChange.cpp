#include "nckernel/machinedef/ToolOffsetChange.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/TurretTools.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "toolform/qxltoollib.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int kMachineZeroPoint = 1;
constexpr int kStatusToolItem = 9;
constexpr int kStatusOffsetItem = 14;

struct Packing {
    const wchar_t* word;
    int32_t toolDiv, toolMod; // tool = (T % toolMod) / toolDiv (toolMod 0: no remainder)
    int32_t offsetDiv, offsetMod;
    int32_t secondDiv, secondMod;
    int angle; // 0 none, 1 the fraction, 2 the B word
};

// In search order; a remainder of 0 means none, a divisor of 0 gives 0.
constexpr Packing kPackings[] = {
    {L"tthh", 100, 0, 1, 100, 0, 0, 0},           {L"th", 10, 0, 1, 10, 0, 0, 0},
    {L"nntthh", 100, 10000, 1, 100, 10000, 0, 0}, {L"tthhnn", 10000, 0, 100, 10000, 1, 100, 0},
    {L"ttthhh", 1000, 0, 1, 1000, 0, 0, 0},       {L"ttthhhB", 1000, 0, 1, 1000, 0, 0, 1},
    {L"nntt00", 100, 10000, 0, 0, 10000, 0, 0},   {L"tthhB", 100, 0, 1, 100, 0, 0, 1},
    {L"nntthhB", 100, 10000, 1, 100, 10000, 0, 2},
};

int32_t Field(int64_t t, int32_t div, int32_t mod) {
    if (div == 0) return 0;
    const int64_t v = mod != 0 ? t % mod : t;
    return static_cast<int32_t>(v / div);
}

bool MachineZeroCompensation() {
    return GetNcMachineSettings().controlPoint == kMachineZeroPoint && GetToolOffsetState().ToolCompEnabled != 0;
}



void Rapid(const double p[3]) {
    EmitMove(0, p[0], p[1], p[2], 0.0, 0.0, 0.0);
}

void SetCell(int32_t row, LatheColumn column, double value) {
    if (double* cell = LatheOffsetCell(row, column)) *cell = value;
}

} // namespace

void SetFrameToolOffset(int turret, const double v[3]) {
    if (ToolChannelRecord* rec = GetToolChannel(turret)) std::copy(v, v + 3, rec->toolOffsetOrigin);
}

void SetLengthShift(const double v[3]) {
    ToolOffsetState& o = GetToolOffsetState();
    ChannelState& k = CurrentChannelState();
    LatheOffsetState& lathe = GetLatheOffsetState();
    for (int i = 0; i < 3; ++i) {
        o.LengthOffsetVector[i] = v[i];
        o.ActiveLengthOffset[i] = v[i];
        k.toolLengthVector[i] = v[i];
        lathe.LatheToolOffsetVector[i] = v[i];
        lathe.PublishedLatheOffset[i] = v[i];
    }
}

double ToolAngleFromFraction(double x) {
    if (!std::isfinite(x) || std::fabs(x) > 1e15) return 0.0;
    const double t = std::trunc(x);
    const auto f = static_cast<long>(std::trunc((x - t + 0.005) * 100.0));
    switch (f) {
    case 1: case 3: case 5: case 7: case 9: case 10: case 14: case 30: case 50: case 70: case 90:
        return 90.0;
    case 11: case 15:
        return 180.0;
    default:
        return 0.0;
    }
}

ToolOffsetWord SplitToolOffsetWord(const NcCommandDef* def, double x, double bValue) {
    ToolOffsetWord w;
    if (def == nullptr) return w;
    // Words beyond the integer range carry no tool: they split as 0.
    const int64_t t = std::isfinite(x) && std::fabs(x) < 1e15 ? static_cast<int64_t>(x) : 0;
    for (size_t i = 0; i < std::size(kPackings); ++i) {
        const Packing& p = kPackings[i];
        if (def->FindOption(p.word) == 0) continue;
        w.packing = static_cast<int>(i) + 1;
        w.tool = Field(t, p.toolDiv, p.toolMod);
        w.offset = Field(t, p.offsetDiv, p.offsetMod);
        w.second = Field(t, p.secondDiv, p.secondMod);
        w.angle = p.angle == 1 ? ToolAngleFromFraction(x) : p.angle == 2 ? bValue : 0.0;
        break;
    }
    return w;
}

void ComputeAutoToolOffset(int turret, tagToolList* tool, int32_t h, int32_t r) {
    double v[3];
    double radius = 0.0;
    int32_t tip = 0;
    if (ComputeToolNosePosition(tool, turret, v, &radius, &tip) != 0) return;
    const ToolChannelRecord* rec = GetToolChannel(turret);
    qxpos p{v[0], v[1], v[2]};
    if (qxlIsTurnTool(tool)) {
        // The nose point is always mapped into the turret's tool-setting frame; a disabled frame
        // only stops the shift from turning.
        if (rec != nullptr) p = slMultiM3x3(p, &rec->frame.matrix);
    } else if (const tagAttachment* a = CurrentAttachment(turret)) {
        const tagSLm4x4s seat = AttachmentMillSeat(a);
        p = slMultiM3x3(p, &seat);
        const qxpos base = AttachmentBasePoint(a);
        p.x += base.x, p.y += base.y, p.z += base.z;
    }
    if (turret >= 0 && turret < 12) {
        const auto& head = GetNcMachineSettings().heads[turret];
        if (head.set) {
            // The head's matrix is in the geometry library's row form: the point is a row vector.
            const double* m = head.matrix;
            p = qxpos{p.x * m[0] + p.y * m[3] + p.z * m[6], p.x * m[1] + p.y * m[4] + p.z * m[7],
                      p.x * m[2] + p.y * m[5] + p.z * m[8]};
        }
    }
    if (h >= 1) {
        SetCell(h, LatheColumn::XGeometry, IsLatheDiameterLetter(L'X') ? -2.0 * p.x : -p.x);
        SetCell(h, LatheColumn::YGeometry, IsLatheDiameterLetter(L'Y') ? -2.0 * p.y : -p.y);
        SetCell(h, LatheColumn::ZGeometry, -p.z);
        SetCell(h, LatheColumn::Tip, static_cast<double>(tip));
    }
    if (r >= 1) SetCell(r, LatheColumn::NoseRadius, radius);
}

void ApplyToolOffsetOptions(int turret, const NcCommandDef* def, tagToolList* tool, double angle, int32_t h,
                            int32_t r, int* flag, double factor) {
    if (!MachineZeroCompensation() || def == nullptr) return;
    bool automatic = def->FindOption(L"AUTO") != 0;
    const NcWordSlot& hWord = GetNcWordTable().slots[NcWordSlotIndex(L'H')];
    if (def->FindOption(L"OMIT") != 0 && hWord.setMark == 0) {
        // The scratch entry takes the offsets computed from the tool.
        h = r = 99;
        automatic = true;
    }
    bool addMounting = false;
    if (automatic)
        ComputeAutoToolOffset(turret, tool, h, r);
    else
        addMounting = def->FindOption(L"+PIVOT") != 0;
    GetLatheToolOffset(h, r, flag, factor, addMounting);
    double v[3];
    std::copy(GetLatheOffsetState().LatheToolOffsetVector, GetLatheOffsetState().LatheToolOffsetVector + 3, v);
    LengthCompMode() = def->FindOption(L"TOOL_AXIS") != 0 ? 1511 : 1510;
    const ToolChannelRecord* rec = GetToolChannel(turret);
    const bool frameTurns = rec != nullptr && rec->frame.enabled != 0;
    if (def->FindOption(L"ROT") != 0 ||
        (def->FindOption(L"ROTCD") != 0 && ((tool != nullptr && qxlIsTurnTool(tool)) || frameTurns))) {
        // The kernel keeps no turret mounting offset or pivot point: the shift turns about the
        // turret's zero point.
        const double a = -angle * 3.14159265358979323846 / 180.0;
        const double s = std::sin(a), c = std::cos(a);
        qxpos p{v[0] * c - v[2] * s, v[1], v[0] * s + v[2] * c};
        if (frameTurns) {
            // Each component is a row of the frame's rotation times the shift: the transpose of
            // what slMultiM3x3 applies to a row vector.
            const auto& m = rec->frame.matrix.m;
            p = qxpos{m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z,
                      m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
                      m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
        }
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
    }
    SetLengthShift(v);
    SetFrameToolOffset(turret, v);
    PutPositionRecord(0);
    UpdateWorkPosition();
}

int OnCmd_CHANGE_TOOL_OFFSET(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    const wchar_t letter = group != nullptr && NcWordSlotIndex(group->letter) >= 0 ? group->letter : L'T';
    const NcWordTable& words = GetNcWordTable();
    const double x = words.slots[NcWordSlotIndex(letter)].value;
    const NcWordSlot& b = words.slots[NcWordSlotIndex(L'B')];
    const ToolOffsetWord w = SplitToolOffsetWord(def, x, b.setMark != 0 ? b.value : 0.0);
    const int turret = CurrentToolChannel();
    const bool compensation = MachineZeroCompensation();
    if (compensation) {
        const double zero[3] = {};
        SetLengthShift(zero);
        LengthCompMode() = 1520;
        SetFrameToolOffset(turret, zero);
        PutPositionRecord(0);
        UpdateWorkPosition();
        Rapid(ProgramPosition());
    }
    const NcMachineSettings& settings = GetNcMachineSettings();
    if (turret >= 0 && turret < kToolChangePositions && settings.toolChangePositionGiven[turret]) {
        const auto& c = settings.toolChangePosition[turret];
        const double p[3] = {c.x, c.y, c.z};
        Rapid(p);
    }
    ToolSelectionState& t = GetToolSelectionState();
    if (w.tool != 0) {
        // Mounted as by the turret words: a tool on an index head takes the head off, the panel
        // shows the new tool, the work recorder and the tool-change break point see the change.
        const int32_t previous = MountChannelTool(w.tool, true);
        SetStatusText(GetMotionStatusTexts().tool, FourDigitWord(std::wstring(1, letter).c_str(), w.tool));
        NoteStatusItemChanged(kStatusToolItem);
        FinishToolChange(previous);
    }
    t.TCodeValue = w.tool;
    t.toolWordLetter = letter;
    GetToolOffsetState().HNumber = w.offset;

    // The turret's posture for the tool's angle: the kinematics' answer goes into the state record.
    double record[21];
    FillTurnedToolRecord(w.angle, record);
    record[6] = 12.0;
    PutMotionRecord(1621, record, 5, GetPathClassSettings().rapid);
    // The program position is set again for the mounted tool: its machine position, the extents
    // and the new tool's lowest Z follow from where it stands.
    const double* at = ProgramPosition();
    SetProgramPosition(at[0], at[1], at[2]);

    int flag = 0;
    ToolChannelRecord* rec = GetToolChannel(turret);
    ApplyToolOffsetOptions(turret, def, rec != nullptr ? rec->current.tool : nullptr, w.angle, w.offset, w.second,
                           &flag, 1.0);
    if (compensation) {
        const double* p = ProgramPosition();
        const double* v = GetToolOffsetState().LengthOffsetVector;
        const double target[3] = {p[0] + v[0], p[1] + v[1], p[2] + v[2]};
        Rapid(target);
    }
    SetStatusText(GetMotionStatusTexts().offsetNumber, OffsetStatusText(w.offset, w.second, flag != 0));
    NoteStatusItemChanged(kStatusOffsetItem);
    return 0;
}
