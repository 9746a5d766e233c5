#include "nckernel/coords/TransformedRecords.h"

#include "nckernel/GuiAxes.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/CylindricalCoordinates.h"
#include "nckernel/coords/MachinePositions.h"
#include "nckernel/coords/Planes.h"
#include "nckernel/coords/PolarCoordinates.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/LinearBlock.h"
#include "nckernel/motion/MotionReplay.h"

#include <algorithm>

namespace {

constexpr double kMaxCylinderStep = 0.2617993877991494; // 15 degrees

// The axes' initial positions: those of the project, the from point of a batch job, or the ones an
// operator set; the group's X, Y, Z less the current channel's axis origins.
bool InitialAxisPositions(int channel, double out[3]) {
    GetChannelXyzFromAxes(out, channel, GetMachinePositionRecord(), 100);
    return true;
}

InitialPositionSource g_initialSource = InitialAxisPositions;

// The records' value counts differ by kind: a value the record does not carry reads as 0.
struct RecordValues {
    const double* values;
    int count;
    double operator[](int i) const { return i < count ? values[i] : 0.0; }
};

void RouteCylindrical(int code, const double* values, short headType, int pathClass) {
    const RecordValues v{values, code % 100};
    double carried[6];
    for (int i = 0; i < 6; ++i)
        carried[i] = v[11 + i];
    const int kind = code / 100;
    if (kind == 4) {
        const double pair[2] = {v[8], v[9]};
        CylindricalPoint(v[0], v[1], v[2], v[7], pair, carried, headType, pathClass);
    } else if (kind == 5) {
        CylindricalArcCW(v[0], v[1], v[4], v[2], v[3], kMaxCylinderStep, carried, headType, pathClass);
    } else if (kind == 9) {
        CylindricalArcCCW(v[0], v[1], v[4], v[2], v[3], kMaxCylinderStep, carried, headType, pathClass);
    } else {
        PutMotionRecord(code, values, headType, pathClass);
    }
}

// The axis-conflict check refuses a group none of whose axes has a machine-model axis, so on a
// machine without a model it would refuse every group and no run would start at its initial
// position. Without any model axis a group is refused only when it lists no axis or an axis the
// machine does not define; once a model drives any axis the check decides alone.
bool GroupRefusesStart(int channel) {
    if (CheckChannelAxisConflict(channel) >= 0) return false;
    const NcMachineAxes& m = GetNcMachineAxes();
    for (const NcAxisRecord& a : m.axes)
        if (a.machineModelAxis >= 0) return true;
    if (channel < 0 || channel >= kNcChannelCount) return true;
    const NcChannelRecord& r = GetNcChannelTable().records[channel];
    bool any = false;
    for (int i = 0; i < kNcChannelAxes && r.secondAxes[i] > 0; ++i) {
        const int axis = r.secondAxes[i] - 1;
        if (axis >= kNcAxisCount || m.axes[axis].letter == 0) return true;
        any = true;
    }
    return !any;
}

} // namespace

void PutMotionRecordTransformed(int code, const double* values, short headType, int pathClass) {
    if (RunMode() == 1203) return;
    const int mode = GetCoordinateState().conversionMode;
    if (mode == 0 || (mode >= 1241 && mode <= 1244)) {
        PutMotionRecord(code, values, headType, pathClass);
    } else if (mode >= 1245 && mode <= 1247) {
        PutPolarMotionRecord(code, values, headType, pathClass);
    } else if (mode >= 1248 && mode <= 1250) {
        RouteCylindrical(code, values, headType, pathClass);
    } else {
        // No converter knows the mode: the move still goes out rather than vanish from the path.
        PutMotionRecord(code, values, headType, pathClass);
    }
}

void SetInitialPositionSource(InitialPositionSource source) {
    g_initialSource = source ? source : InitialAxisPositions;
}

void PutInitialPositionRecords() {
    const int entry = CurrentChannel();
    const int last = LastChannel();
    const PathClassSettings& classes = GetPathClassSettings();
    CoordinateState& cs = GetCoordinateState();
    // The interpreter keeps one position: each group's start passes through it in turn, and the
    // group current on entry takes its own back at the end, not the last group's.
    bool entrySet = false;
    int lastSet = -1;
    const bool fromModel = g_initialSource != InitialAxisPositions || guiGetInitialToolFromM() != 0;
    NcPositionState entryPosition;
    double entryReference[3] = {};
    for (int i = 0; i <= last && i < kNcChannelCount; ++i) {
        SetCurrentChannel(i);
        double p[3] = {};
        if (!g_initialSource(i, p)) p[0] = p[1] = p[2] = 0.0;
        if (GroupRefusesStart(i)) break;
        if (cs.DiameterProgramming == 1) p[0] *= 0.5;
        // A machine model's posture is a machine position: into the coordinates of the work. So are
        // the axes' initial positions when the process settings take the start from the model.
        if (fromModel)
            for (int a = 0; a < 3; ++a)
                p[a] += cs.MachineOriginShift[a] - cs.WorkOffset[a];
        PutMotionRecord(403, p, 19, 5);
        PutMotionRecord(403, p, 0, classes.rapid);
        PutMotionRecord(403, p, 3, classes.feed);
        // As after an executed block: the channel's last cut end becomes its previous value.
        ChannelState& k = CurrentChannelState();
        for (int a = 0; a < 3; ++a)
            k.previousMachinePosition[a] = k.lastMachinePosition[a];
        SetProgramPosition(p[0], p[1], p[2]);
        std::copy_n(p, 3, OtherChannelProgramPosition(i));
        lastSet = i;
        if (i == entry) {
            entryPosition = GetNcPositionState();
            std::copy_n(cs.ToolReferencePosition, 3, entryReference);
            entrySet = true;
        }
    }
    if (entry < 0 || entry > last) return;
    SetCurrentChannel(entry);
    if (!entrySet) return;
    // Its positions as its own conversion gave them; the extents keep every group's start.
    NcPositionState& now = GetNcPositionState();
    std::copy_n(entryPosition.program, 3, now.program);
    std::copy_n(entryPosition.machine, 3, now.machine);
    std::copy_n(entryPosition.offsetFree, 3, now.offsetFree);
    std::copy_n(entryPosition.toolTip, 3, now.toolTip);
    std::copy_n(entryPosition.absolute, 3, now.absolute);
    std::copy_n(entryReference, 3, cs.ToolReferencePosition);
    // The replay of the records stands where the last group's records left it: the group's first
    // move is carried out from its own start.
    if (lastSet != entry) ResetReplayPosition();
}

int OnCmd_JUST_MOVE(NcAddressGroup*, NcCommandDef*) {
    if (GetCoordinateState().conversionMode != 0) ApplyPlaneConversionToWords(0);
    if (RunMode() == 1204 || (!HasWord(L'X') && !HasWord(L'Y') && !HasWord(L'Z'))) return -1;
    double work[25] = {};
    ExecuteLinearBlock(work, 3, GetPathClassSettings().rapid, 12.0, 1);
    PositionOffsetState& pending = GetPositionOffsetState();
    if (pending.command > 0) pending.command = 0;
    CncModalCallAfterMove();
    return 0;
}
