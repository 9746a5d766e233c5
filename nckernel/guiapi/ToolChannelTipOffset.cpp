#include "nckernel/guiapi/ToolChannelTipOffset.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/PolarCoordinates.h"
#include "nckernel/coords/TransformedRecords.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/kinematics/Orientation.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>

namespace {

ToolTipOffsets g_offsets;

constexpr int kMachineZeroPoint = 1;

tagSLm4x4s Identity() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

qxpos Pos(const double v[3]) {
    return qxpos{v[0], v[1], v[2]};
}

void Store(double out[3], const qxpos& p) {
    out[0] = p.x, out[1] = p.y, out[2] = p.z;
}

void Set3(double out[3], const double v[3]) {
    for (int i = 0; i < 3; ++i)
        out[i] = v[i];
}

// Mill tools: tool length plus the holder's; the tip lies that far down the spindle axis.
double MillReach(const ToolStationRecord& s) {
    return s.tool->length + (s.holder != nullptr ? s.holder->length : 0.0);
}

// The machine-direction vector, and the same vector seen in the tool-setting frame.
void Publish(const double v[3], const double inFrame[3]) {
    Set3(g_offsets.toolTip, v);
    Set3(g_offsets.frameToolTip, inFrame);
    Set3(GetActiveToolState().ActiveToolTipOffset, v);
}

void Publish(const double v[3]) {
    Publish(v, v);
}

// v = F·v while the channel's tool-setting frame is enabled.
void TurnByFrame(const ToolSettingFrame& frame, double v[3]) {
    if (frame.enabled) Store(v, slMultiM3x3(Pos(v), &frame.matrix));
}

// v = C·v, C the transpose of the machine's C-direction orientation (none before a machine
// definition).
void TurnByToolDirection(double v[3]) {
    const CCdirOrientation* direction = ToolDirectionOrientation();
    if (direction == nullptr) return;
    double m[16];
    direction->TotalRotation(m);
    // With m's rows as its rows, slMultiM3x3 computes the transpose of m times v.
    tagSLm4x4s rows;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            rows.m[i][j] = m[4 * i + j];
    Store(v, slMultiM3x3(Pos(v), &rows));
}

void SubtractOrigin(const ToolChannelRecord& rec, double v[3]) {
    for (int i = 0; i < 3; ++i)
        v[i] -= rec.toolOffsetOrigin[i];
}

// A head that turns about the machine's pivot turns the tool's reach with it (the channel's
// kinematics, request 31); without a pivot, or a routine, the vector stays.
void TurnAboutPivot(double v[3]) {
    const NcMachineSettings& m = GetNcMachineSettings();
    if (!(std::fabs(m.pivotLength - -999999.999999) > 1e-10)) return;
    const double p[3] = {m.pivot.x, m.pivot.y, m.pivot.z};
    double w[3] = {v[0] - p[0], v[1] - p[1], v[2] - p[2]};
    double turned[3] = {w[0], w[1], w[2]};
    if (CallChannelKinematics(turned, 31, &w[0], &w[1], &w[2]) == nullptr)
        for (int i = 0; i < 3; ++i)
            turned[i] = w[i];
    for (int i = 0; i < 3; ++i)
        v[i] = turned[i] + p[i];
}

// The frame tool-tip offset: the vector taken back into the enabled frame.
void PublishMounted(const ToolChannelRecord& rec, const double v[3]) {
    double inFrame[3] = {v[0], v[1], v[2]};
    if (rec.frame.enabled) {
        const tagSLm4x4s inverse = slM4x4Inverse(rec.frame.matrix);
        Store(inFrame, slMultiM3x3(Pos(v), &inverse));
    }
    Publish(v, inFrame);
}

} // namespace

qxpos AttachmentBasePoint(const tagAttachment* a) {
    if (a == nullptr || a->placement == nullptr) return qxpos{0, 0, 0};
    return a->placement->resultPoint;
}

tagSLm4x4s AttachmentMillSeat(const tagAttachment* a) {
    return a != nullptr && a->placement != nullptr ? a->placement->orientation : Identity();
}

tagSLm4x4s AttachmentTurnSeat(const tagAttachment* a) {
    return a != nullptr && a->placement != nullptr ? a->placement->turnMatrix : Identity();
}

tagAttachment* CurrentAttachment(int channel) {
    const ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr || rec->current.attachment == nullptr) return nullptr;
    return rec->current.attachment->attachment;
}

long GetAttachmentPartMatrix(tagSLm4x4s* out, int channel, int record, long part, const double toolPoint[3]) {
    const tagAttachment* a = CurrentAttachment(channel);
    if (out == nullptr || a == nullptr || a->placement == nullptr || part < 0 || part > 2 ||
        a->parts[part] == nullptr || record < 0 || record >= kChannelCount)
        return -1;
    qxpos p = AttachmentBasePoint(a);
    if (toolPoint != nullptr) p.x += toolPoint[0], p.y += toolPoint[1], p.z += toolPoint[2];
    // A turning head carrying a tool set from the turret's origin: that origin, seen in the frame,
    // comes off the part's position.
    const ToolChannelRecord& rec = *GetToolChannel(channel);
    const tagToolList* tool = rec.current.tool;
    if (a->definition != nullptr && (a->definition->kind & 0x10000000) != 0 && tool != nullptr &&
        tool->usecutterxyz == 1 && rec.frame.enabled) {
        const qxpos o = slMultiM3x3(Pos(rec.toolOffsetOrigin), &rec.frame.matrix);
        p.x -= o.x, p.y -= o.y, p.z -= o.z;
    }
    // The part hangs back from the tool point by its base: the part's own transform first, then the
    // move to -p, then the head's placement (row vectors: the left factor acts first).
    tagSLm4x4s move;
    slM4x4pTransPosi(&move, &p);
    const tagSLm4x4s placed = slM4x4Concate(a->placement->partTransforms[part], move);
    *out = slM4x4Concate(placed, RowMatrixOf(GetChannelState(record).headOrientation));
    return 0;
}

ToolTipOffsets& GetToolTipOffsets() {
    return g_offsets;
}

void UpdateToolTipOffset(int channel) {
    const ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr) return;
    const ToolStationRecord& s = rec->current;
    const double zero[3] = {0, 0, 0};
    const bool machineZero = GetNcMachineSettings().controlPoint == kMachineZeroPoint;
    const bool model = IsMachineModelLoaded();
    // The machine model's tool offset keeps its value here: the model still carries the last tool.
    if (!machineZero && s.attachment == nullptr && !model) {
        Publish(zero);
        return;
    }
    if (s.tool == nullptr) {
        double v[3] = {0, 0, 0};
        if (const tagAttachment* a = CurrentAttachment(channel)) Store(v, AttachmentBasePoint(a));
        TurnByFrame(rec->frame, v);
        SubtractOrigin(*rec, v);
        Publish(v);
        return;
    }
    if (qxlIsTurnTool(s.tool)) {
        double v[3] = {0, 0, 0};
        if (s.tool->usecutterxyz == 1) {
            // The setting offset is measured from the turret's tool-offset origin: not subtracted.
            v[0] = -s.tool->cutterxyz[0], v[1] = -s.tool->cutterxyz[1], v[2] = -s.tool->cutterxyz[2];
            TurnByToolDirection(v);
            TurnByFrame(rec->frame, v);
            // The seat turns the setting offset only: an insert's tip is already where it cuts.
            if (const tagAttachment* a = CurrentAttachment(channel)) {
                const tagSLm4x4s seat = AttachmentTurnSeat(a);
                Store(v, slMultiM3x3(Pos(v), &seat));
            }
        } else if (s.tool->biteshape != nullptr) {
            const qxpos& tip = s.tool->biteshape->tipOffset;
            v[0] = -tip.x, v[1] = -tip.y, v[2] = -tip.z;
            // The insert turns with the channel's tool orientation.
            const tagSLm4x4s orientation = RowMatrixOf(CurrentChannelState().headOrientation);
            Store(v, slMultiM3x3(Pos(v), &orientation));
            TurnByToolDirection(v);
            TurnByFrame(rec->frame, v);
            SubtractOrigin(*rec, v);
        }
        if (model) Set3(g_offsets.machineModel[channel], v);
        PublishMounted(*rec, v);
        return;
    }
    double v[3] = {0, 0, -MillReach(s)};
    if (const tagAttachment* a = CurrentAttachment(channel)) {
        const tagSLm4x4s seat = AttachmentMillSeat(a);
        qxpos p = slMultiM4x4(Pos(v), &seat);
        const qxpos base = AttachmentBasePoint(a);
        p.x += base.x, p.y += base.y, p.z += base.z;
        Store(v, p);
    }
    TurnByFrame(rec->frame, v);
    if (model) {
        double* m = g_offsets.machineModel[channel];
        Set3(m, v);
        // With the tool tip programmed the model takes the tool-change length through its axes.
        if (!machineZero && g_offsets.ToolChangeLength != 0.0) {
            const double* length = CurrentChannelState().toolChangeLengthVector;
            for (int i = 0; i < 3; ++i)
                m[i] -= length[i];
        }
    }
    TurnAboutPivot(v);
    SubtractOrigin(*rec, v);
    PublishMounted(*rec, v);
}

void GetToolTipVector(double out[3], int channel) {
    out[0] = out[1] = out[2] = 0;
    const ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr || rec->current.tool == nullptr) return;
    const ToolStationRecord& s = rec->current;
    if (qxlIsMillTool(s.tool)) {
        out[2] = -MillReach(s);
    } else if (s.tool->usecutterxyz == 1) {
        out[0] = -s.tool->cutterxyz[0], out[1] = -s.tool->cutterxyz[1], out[2] = -s.tool->cutterxyz[2];
    } else if (s.tool->biteshape != nullptr) {
        const qxpos& tip = s.tool->biteshape->tipOffset;
        const tagSLm4x4s orientation = RowMatrixOf(CurrentChannelState().headOrientation);
        Store(out, slMultiM3x3(qxpos{-tip.x, -tip.y, -tip.z}, &orientation));
    }
    // Every tool type sits in the attachment's mill seat here.
    if (const tagAttachment* a = CurrentAttachment(channel)) {
        const tagSLm4x4s seat = AttachmentMillSeat(a);
        Store(out, slMultiM3x3(Pos(out), &seat));
    }
}

void PutToolStateRecord() {
    double v[21];
    FillToolStateRecord(v);
    PutMotionRecordTransformed(1621, v, 5, 2);
}

void FillToolStateRecord(double v[21]) {
    std::fill(v, v + 21, 0.0);
    const double* p = ProgramPosition();
    const CoordinateState& cs = GetCoordinateState();
    const ToolOffsetState& o = GetToolOffsetState();
    for (int i = 0; i < 3; ++i) {
        v[i] = p[i];
        v[7 + i] = -g_offsets.frameToolTip[i];
        v[11 + i] = o.LengthOffsetVector[i];
        v[16 + i] = cs.WorkOffset[i] + cs.OriginShift[i] + cs.LocalOffset[i];
    }
    v[10] = LengthCompMode();
    v[15] = cs.MachineCoordinateFlag;
    v[20] = FirstAdditionalAxisPosition();
}
