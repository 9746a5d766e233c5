#include "nckernel/coords/ToolFeature.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/RotaryAxes.h"
#include "nckernel/motion/LinearBlock.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>

namespace {

constexpr long kAlarmNoSpatialRotation = -2084;
constexpr int kStatusAbsIncr = 10;
constexpr double kRotationStep = 12.0; // degrees per step of the positioning record

bool HasOption(const NcCommandDef* def, const wchar_t* word) {
    return def && def->FindOption(word) > 0;
}

// The kinematics routine's answer to a request, or zero moves when the channel has none.
void AskKinematics(double* out, int request, double* a = nullptr, double* b = nullptr, double* c = nullptr) {
    out[0] = out[1] = out[2] = 0.0;
    if (!CallChannelKinematics(out, request, a, b, c)) out[0] = out[1] = out[2] = 0.0;
}

} // namespace

int16_t& ToolFeatureSolutionAdjust() {
    static int16_t adjust = 0;
    return adjust;
}

void ApplyToolFeatureRecord(const double angles[3], double* workPosition) {
    double* p = ProgramPosition();
    double w[3];
    TransformPoint4(CurrentChannelState().tiltMatrix, p, w);
    if (workPosition)
        for (int i = 0; i < 3; ++i)
            workPosition[i] = w[i];
    double v[14] = {};
    for (int i = 0; i < 3; ++i)
        v[4 + i] = angles[i];
    v[7] = 15;
    v[8] = 16;
    v[9] = 4314;
    PutMotionRecord(4314, v, 0, 0);
    // The frame as the record left it.
    TransformPoint4(CurrentChannelState().tiltInverse, w, p);
}

namespace {

int SetRotaryDirection(int axis, int direction) {
    if (RunMode() == 1204) return -1;
    GetCoordinateState().RotaryDirectionCommand[axis] = direction;
    return 0;
}

} // namespace

int OnCmd_ROTCLW_A(NcAddressGroup*, NcCommandDef*) {
    return SetRotaryDirection(0, 1);
}
int OnCmd_ROTCCW_A(NcAddressGroup*, NcCommandDef*) {
    return SetRotaryDirection(0, 2);
}
int OnCmd_ROTCLW_B(NcAddressGroup*, NcCommandDef*) {
    return SetRotaryDirection(1, 1);
}
int OnCmd_ROTCCW_B(NcAddressGroup*, NcCommandDef*) {
    return SetRotaryDirection(1, 2);
}
int OnCmd_ROTCLW_C(NcAddressGroup*, NcCommandDef*) {
    return SetRotaryDirection(2, 1);
}
int OnCmd_ROTCCW_C(NcAddressGroup*, NcCommandDef*) {
    return SetRotaryDirection(2, 2);
}

int OnCmd_ROTTOOL_FEATURE(NcAddressGroup*, NcCommandDef* def) {
    if (RunMode() == 1204) return -1;
    CoordinateState& s = GetCoordinateState();
    if (s.SpatialRotationActive == 0) {
        SetMessageWord(GetNcTextBuffer().currentBlockPos);
        PostNcMessage(kAlarmNoSpatialRotation, 0, 110, 0);
        return -1;
    }
    const int savedMode = s.IncrementalMode;
    s.IncrementalMode = 1;
    s.ToolFeatureActive = 1;

    const int request = HasOption(def, L"dir_minus") ? 51 : HasOption(def, L"dir_plus") ? 50 : 43;
    // The routines solve for their own current tool direction: hand them the tilted plane's.
    const double* direction = CurrentChannelState().tiltToolDirection;
    double* toolDirection = CurrentKinematicState().toolDirection;
    for (int i = 0; i < 3; ++i)
        toolDirection[i] = direction[i];
    double r[3];
    AskKinematics(r, request);
    if (ToolFeatureSolutionAdjust() != 0) {
        // The routine may rewrite the moves (r) for the targets they reach.
        double targets[3];
        for (int i = 0; i < 3; ++i)
            targets[i] = r[i] + s.RotaryMachinePosition[i];
        double ignored[3];
        CallChannelKinematics(ignored, 53, &targets[0], &targets[1], &targets[2], r);
    }
    const bool table = HasOption(def, L"plane_table") && HasWord(L'C') && IsUsableWord(BlockWord(L'C')) &&
                       std::fabs(WordValue(L'C')) >= 1e-10;
    const bool moves = std::fabs(r[0]) >= 1e-10 || std::fabs(r[1]) >= 1e-10 || std::fabs(r[2]) >= 1e-10;
    const int channel = CurrentChannel();
    double angles[3];
    for (int i = 0; i < 3; ++i)
        angles[i] = s.RotaryMachinePosition[i] * RotaryAxisSign(channel, i);

    if (moves || table) {
        // The routine's travel request takes the axes' targets, as a rotary word gives them; the
        // moves alone would be read as targets from zero and turn a second time from elsewhere.
        double m[3], targets[3];
        for (int i = 0; i < 3; ++i)
            targets[i] = s.RotaryProgramPosition[i] + r[i];
        AskKinematics(m, 30, &targets[0], &targets[1], &targets[2]);
        double position[3];
        if (HasOption(def, L"plane_move")) {
            ApplyToolFeatureRecord(angles, position);
        } else {
            ApplyToolFeatureRecord(angles);
            for (int i = 0; i < 3; ++i)
                position[i] = ProgramPosition()[i];
        }
        const double* p = ProgramPosition();
        const double now[3] = {p[0], p[1], p[2]};
        PutMotionRecord(4703, now, 0, 0);
        double tableCompensation = 0.0;
        if (table) {
            const double c = WordValue(L'C');
            // The table's extra turn by C, from where the turn above leaves the C axis: the request
            // counts from the programmed C, which reaches that turn's target only below.
            double turn[3], cTarget = s.RotaryProgramPosition[2] + r[2] + c;
            s.RotaryProgramPosition[2] += r[2];
            AskKinematics(turn, 30, nullptr, nullptr, &cTarget);
            s.RotaryProgramPosition[2] -= r[2];
            r[2] += c;
            m[2] += turn[2];
            tableCompensation = -(c * RotaryAxisSign(channel, 2));
        }
        double record[21] = {};
        PutRotaryRecordValues(record, position, m, 5, GetPathClassSettings().rapid, kRotationStep, tableCompensation);
        for (int i = 0; i < 3; ++i)
            s.RotaryProgramPosition[i] += r[i];
    } else {
        ApplyToolFeatureRecord(angles);
    }
    s.IncrementalMode = savedMode;
    NoteStatusItemChanged(kStatusAbsIncr);
    return 0;
}
