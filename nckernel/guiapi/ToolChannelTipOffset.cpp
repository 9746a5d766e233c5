#include "nckernel/guiapi/ToolChannelTipOffset.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/TransformedRecords.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

namespace {

ToolTipOffsets g_offsets;

constexpr int kMachineZeroPoint = 1;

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
        if (s.attachment != nullptr && s.attachment->attachment != nullptr &&
            s.attachment->attachment->placement != nullptr) {
            const qxpos& b = s.attachment->attachment->placement->headPoint;
            v[0] = b.x, v[1] = b.y, v[2] = b.z;
        }
        Publish(v);
        return;
    }
    if (qxlIsTurnTool(s.tool)) {
        double v[3] = {0, 0, 0};
        if (s.tool->usecutterxyz == 1) {
            v[0] = -s.tool->cutterxyz[0], v[1] = -s.tool->cutterxyz[1], v[2] = -s.tool->cutterxyz[2];
        } else if (s.tool->biteshape != nullptr) {
            const qxpos& tip = s.tool->biteshape->tipOffset;
            v[0] = -tip.x, v[1] = -tip.y, v[2] = -tip.z;
        }
        Publish(v);
        return;
    }
    const double v[3] = {0, 0, -MillReach(s)};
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
    PutMotionRecordTransformed(1621, v, 5, 2);
}
