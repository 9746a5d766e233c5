#include "nckernel/guiapi/ToolChannelTipOffset.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/PolarCoordinates.h"
#include "nckernel/coords/TransformedRecords.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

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

// Every output at once: the tool-setting frame and the machine model are not part of this kernel
// yet, so the frame offset equals the machine-direction one.
void Publish(const double v[3]) {
    Set3(g_offsets.toolTip, v);
    Set3(g_offsets.frameToolTip, v);
    Set3(GetActiveToolState().ActiveToolTipOffset, v);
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
    if (!machineZero && s.attachment == nullptr) {
        Publish(zero);
        return;
    }
    if (s.tool == nullptr) {
        double v[3] = {0, 0, 0};
        if (const tagAttachment* a = CurrentAttachment(channel)) Store(v, AttachmentBasePoint(a));
        Publish(v);
        return;
    }
    if (qxlIsTurnTool(s.tool)) {
        double v[3] = {0, 0, 0};
        if (s.tool->usecutterxyz == 1) {
            v[0] = -s.tool->cutterxyz[0], v[1] = -s.tool->cutterxyz[1], v[2] = -s.tool->cutterxyz[2];
            // The seat turns the setting offset only: an insert's tip is already where it cuts.
            if (const tagAttachment* a = CurrentAttachment(channel)) {
                const tagSLm4x4s seat = AttachmentTurnSeat(a);
                Store(v, slMultiM3x3(Pos(v), &seat));
            }
        } else if (s.tool->biteshape != nullptr) {
            const qxpos& tip = s.tool->biteshape->tipOffset;
            v[0] = -tip.x, v[1] = -tip.y, v[2] = -tip.z;
        }
        Publish(v);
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
    Publish(v);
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
        out[0] = -tip.x, out[1] = -tip.y, out[2] = -tip.z;
    }
    // Every tool type sits in the attachment's mill seat here.
    if (const tagAttachment* a = CurrentAttachment(channel)) {
        const tagSLm4x4s seat = AttachmentMillSeat(a);
        Store(out, slMultiM3x3(Pos(out), &seat));
    }
}

void PutToolStateRecord() {
    double v[21] = {};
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
    PutMotionRecordTransformed(1621, v, 5, 2);
}
