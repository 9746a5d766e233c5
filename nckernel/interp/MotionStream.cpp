#include "nckernel/interp/MotionStream.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/StatusItems.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <new>

namespace {

constexpr int32_t kFallbackCapacity = 7000;
constexpr int64_t kRecordRoomDoubles = 1200 / 8; // room a record needs behind the write position

MotionBuffer g_buffer;
PathClassSettings g_classes;
int32_t g_capacitySetting = 10000;
MotionRecordConsumer g_consumer = nullptr;
MotionRecordInterceptor g_interceptor = nullptr;
bool g_interceptorWritesCompensated = false;
bool g_passThrough = false;
uint32_t g_markedHeadFlags = 0; // head flags of the record being put beyond those of its state

bool IsRadiusCompEngaged(int32_t state) {
    return state == 1420 || state == 1421 || state == 1430 || state == 1431 || state == 1440;
}

int32_t HeadPlane(int32_t planeCode) {
    switch (planeCode) {
    case 10:
        return 1;
    case 11:
        return 2;
    case 13:
        return 4;
    default:
        return 0;
    }
}

// The block whose effect the record carries (the same choice as the executed-text position).
int64_t RecordTextOffset() {
    const NcInterpState& s = GetNcInterpState();
    if (s.lookAheadPurpose == 1208 || s.lookAheadPurpose == 1209)
        return s.lookAheadDepth > 0 ? g_buffer.delayedBlockText : g_buffer.blockText;
    if (GetNcInterpreterState().radiusCompCode == 1440 || GetNcInterpreterState().radiusCompCode == 1441)
        return g_buffer.blockText;
    return g_buffer.delayedBlockText;
}

mof_records g_currentHead;

void FlushStaged(int kind, int motionKind, int pathClass, int count) {
    const NcInterpState& s = GetNcInterpState();
    mof_records head;
    head.kind = static_cast<int16_t>(kind);
    head.motionKind = static_cast<int16_t>(motionKind);
    head.length = kMofHeadBytes + 8 * count;
    head.textPosition = std::max<int64_t>(RecordTextOffset() - 1, 0);
    head.blockCounter = s.blockCounter;
    head.plane = HeadPlane(GetNcInterpreterState().plane);
    head.flags = MotionHeadFlags(motionKind, pathClass) | g_markedHeadFlags;
    g_currentHead = head;

    g_buffer.read = 0;
    ApplyRecordToConsumer(kind, motionKind, pathClass);

    if (GetNcRunState().RunMode != 1205) {
        const int64_t offset = std::max<int64_t>(GetMotionFileWriteOffset(), kMofHeaderBytes);
        // A path display without memory must not cost the record its place in the motion file.
        if (FlushPathPointGroup(offset) != 0) PostNcMessage(-100, 0, 109, 0);
        WriteMotionRecord(&head);
    }
    g_buffer.write = 0;
    g_buffer.read = 0;
    g_buffer.staged = 0;
}

// Stages count values at the start of the area (the sequence number behind them).
void StageValues(const double* values, int count, double sequence) {
    double* area = g_buffer.values.data();
    for (int i = 0; i < count; ++i)
        area[i] = values[i];
    area[count] = sequence;
    g_buffer.write = count + 1;
    g_buffer.read = 0;
    g_buffer.staged = 1;
    g_buffer.changed = 1;
    g_buffer.redraw = 1;
}

// A posture record that turns exactly one of the rotary axes A, B, C named first by a channel moves
// every channel's display with it.
bool MovesOneRotaryAxis(const double* values) {
    const NcChannelTable& t = GetNcChannelTable();
    const NcMachineAxes& machine = GetNcMachineAxes();
    bool moved[3] = {};
    for (int c = 0; c < kNcChannelAxes; ++c) {
        const int32_t axis = t.records[c].firstAxes[0];
        if (axis < 1 || axis > kNcAxisCount) continue;
        const int32_t code = machine.axes[axis - 1].code;
        if (code >= 116 && code <= 118 && values[3 + code - 116] != 0.0) moved[code - 116] = true;
    }
    return moved[0] + moved[1] + moved[2] == 1;
}

// Every channel gets the record: the issuer as written, the others with their own position, tool
// axis and work offsets. A channel the machine model cannot serve is passed over; the issuer never.
void ReplicatePostureRecord(const double* values, int count, int motionKind, int pathClass) {
    const int issuer = CurrentChannel();
    const double sequence = GetNcInterpState().sequenceNumber;
    const int last = std::min(LastChannel(), kNcChannelCount - 1);
    for (int j = 0; j <= last; ++j) {
        SetCurrentChannel(j);
        g_buffer.changed = 0;
        g_buffer.redraw = 0;
        if (j != issuer && CheckChannelAxisConflict(j) < 0) continue;
        if (j == issuer) {
            StageValues(values, count, sequence);
        } else {
            double copy[kMofMaxValues];
            std::copy_n(values, count, copy);
            const ChannelState& k = CurrentChannelState();
            double axis[3];
            ChannelToolDirection(axis);
            // Its own position: the one the interpreter holds is the issuer's.
            const double* own = OtherChannelProgramPosition(j);
            for (int i = 0; i < 3; ++i) {
                copy[i] = own[i];
                copy[7 + i] = -axis[i];
                copy[11 + i] = 0.0;
                copy[16 + i] = k.totalWorkShift[i];
            }
            copy[10] = 1520;
            StageValues(copy, count, sequence);
        }
        FlushStaged(16, motionKind, pathClass, count);
    }
    if (issuer <= LastChannel()) SetCurrentChannel(issuer);
}

} // namespace

void ChannelToolDirection(double direction[3]) {
    static const double kToolAxis[3] = {0.0, 0.0, 1.0};
    TransformVector4(CurrentChannelState().headOrientation, kToolAxis, direction);
}

MotionBuffer& GetMotionBuffer() {
    return g_buffer;
}

PathClassSettings& GetPathClassSettings() {
    return g_classes;
}

void SetMotionBufferCapacity(int32_t records) {
    g_capacitySetting = records;
}

long ResetToolPathBuffer() {
    long result = 0;
    if (!g_buffer.allocated) {
        try {
            g_buffer.values.assign(5 * static_cast<size_t>(std::max(g_capacitySetting, 1)), 0.0);
            g_buffer.capacity = g_capacitySetting;
        } catch (const std::bad_alloc&) {
            g_buffer.values.assign(5 * static_cast<size_t>(kFallbackCapacity), 0.0);
            g_buffer.capacity = kFallbackCapacity;
            PostNcMessage(-100, 0, 260, 0);
            result = 1;
        }
        g_buffer.allocated = 1;
    }
    g_buffer.end = static_cast<int64_t>(g_buffer.values.size()) - 1;
    g_buffer.write = 0;
    g_buffer.read = 0;
    g_buffer.staged = 0;
    g_buffer.status = 0;
    g_buffer.blockText = 0;
    g_buffer.delayedBlockText = 0;
    for (int i = 0; i < 3; ++i) {
        g_buffer.extent[i] = 999999.999999;
        g_buffer.extent[3 + i] = -999999.999999;
    }
    g_buffer.textRevision = GetNcTextBuffer().textGeneration;
    return result;
}

void SetMotionRecordConsumer(MotionRecordConsumer consumer) {
    g_consumer = consumer;
}

MotionRecordConsumer GetMotionRecordConsumer() {
    return g_consumer;
}

void ApplyRecordToConsumer(int kind, int motionKind, int pathClass) {
    if (g_consumer) g_consumer(kind, motionKind, pathClass);
}

void SetMotionRecordInterceptor(MotionRecordInterceptor interceptor, bool writeWhileCompensated) {
    g_interceptor = interceptor;
    g_interceptorWritesCompensated = interceptor != nullptr && writeWhileCompensated;
}

MotionRecordInterceptor CurrentMotionRecordInterceptor() {
    return g_interceptor;
}

bool InterceptorWritesWhileCompensated() {
    return g_interceptorWritesCompensated;
}

void SetCompensationPassThrough(bool on) {
    g_passThrough = on;
}

bool CompensationPassThrough() {
    return g_passThrough;
}

uint32_t MotionHeadFlags(int motionKind, int pathClass) {
    const NcInterpState& s = GetNcInterpState();
    uint32_t flags = 0;
    if (s.commandCode == 5096) flags |= kMofFlagRefReturn;
    if (s.commandCode == 5097) flags |= kMofFlagRefLeave;
    if (IsRadiusCompEngaged(GetNcInterpreterState().radiusCompCode)) flags |= kMofFlagRadiusComp;
    if (pathClass == g_classes.cycle)
        flags |= kMofFlagCycle;
    else if (pathClass == g_classes.auxCircle)
        flags |= kMofFlagAuxCircle;
    if (motionKind == 5) flags |= kMofFlagRapid;
    if (s.modeWord == 1) flags |= kMofFlagModeWord;
    return flags;
}

int ReplayPathClass(const mof_records& head, const PathClassSettings& classes) {
    const uint32_t alarm = head.flags & (kMofFlagAlarm1 | kMofFlagAlarm2);
    if (alarm == kMofFlagAlarm1 || alarm == kMofFlagAlarm2) return classes.alarm;
    if (head.flags & kMofFlagCycle) return classes.cycle;
    if (head.flags & kMofFlagRapid) return classes.rapid;
    if ((head.flags & kMofFlagAuxCircle) && head.motionKind == 2) return classes.auxCircle;
    return classes.rebuiltFeed;
}

const mof_records& GetCurrentMotionHead() {
    return g_currentHead;
}

void SetCurrentMotionHead(const mof_records& head) {
    g_currentHead = head;
}

void PutMotionRecord(int code, const double* values, int motionKind, int pathClass) {
    const NcRunState& run = GetNcRunState();
    if (run.RunMode == 1203) return;
    NcInterpState& s = GetNcInterpState();
    const int kind = code / 100;
    const int count = std::clamp(code % 100, 0, kMofMaxValues);
    if (g_interceptor) {
        const bool captured = GetNcInterpreterState().radiusCompCode == 1441 || g_passThrough;
        if (run.RunMode != 1204 && captured) {
            g_interceptor(code, values, motionKind, pathClass);
            return;
        }
        if (run.RunMode == 1204 || captured || !g_interceptorWritesCompensated) return;
    }
    if (!g_buffer.allocated) ResetToolPathBuffer();
    g_buffer.status = 0;
    if (g_buffer.write + kRecordRoomDoubles > g_buffer.end) {
        PostNcMessage(-7099, 0, 109, 0);
        return;
    }
    double* current = GetCurrentRecordValues();
    double* area = g_buffer.values.data();
    for (int i = 0; i < count; ++i) {
        current[i] = values[i];
        area[g_buffer.write++] = values[i];
    }
    area[g_buffer.write++] = s.sequenceNumber;

    if (g_buffer.staged == 0) g_buffer.textRevision = GetNcTextBuffer().textGeneration;
    if (g_buffer.staged + 5 > g_buffer.capacity) {
        PostNcMessage(-7099, 0, 109, 0);
        return;
    }
    ++g_buffer.staged;
    g_buffer.changed = 1;
    g_buffer.redraw = 1;

    if (kind == 16 && count >= 6) {
        const bool moved =
            std::fabs(values[3]) >= 0.001 || std::fabs(values[4]) >= 0.001 || std::fabs(values[5]) >= 0.001;
        s.rotaryAxesUsed = moved ? 1 : 0;
        if (count >= 19 && MovesOneRotaryAxis(values)) {
            ReplicatePostureRecord(values, count, motionKind, pathClass);
            return;
        }
    }
    FlushStaged(kind, motionKind, pathClass, count);
}

void PutPositionRecord(int flag, bool machineBlock) {
    const CoordinateState& s = GetCoordinateState();
    ChannelState& k = CurrentChannelState();
    double direction[3];
    ChannelToolDirection(direction);
    double v[10];
    for (int i = 0; i < 3; ++i) {
        v[i] = MachinePosition()[i];
        v[3 + i] = direction[i];
        v[6 + i] = flag == 1 ? s.WorkOffset[i] : s.WorkOffset[i] + s.OriginShift[i] + s.LocalOffset[i];
        k.totalWorkShift[i] = v[6 + i];
    }
    v[9] = LengthCompMode();
    g_markedHeadFlags = machineBlock ? kMofFlagMachineBlock : 0;
    PutMotionRecord(4010, v, 0, 0);
    g_markedHeadFlags = 0;
}

void EmitMove(int flags, double x, double y, double z, double i, double j, double k) {
    const NcInterpState& s = GetNcInterpState();
    double v[12] = {};
    if (flags & kMoveLinear) {
        v[0] = x;
        v[1] = y;
        v[2] = z;
        PutMotionRecord(403, v, 3, g_classes.feed);
    } else if (flags & (kMoveClockwise | kMoveCounterClockwise)) {
        const bool cw = (flags & kMoveClockwise) != 0;
        int code = 0;
        switch (GetNcInterpreterState().plane) {
        case 11:
            code = cw ? 612 : 1012;
            v[0] = z, v[1] = x, v[2] = k, v[3] = i, v[4] = y;
            break;
        case 13:
            code = cw ? 712 : 1112;
            v[0] = y, v[1] = z, v[2] = j, v[3] = k, v[4] = x;
            break;
        default:
            code = cw ? 512 : 912;
            v[0] = x, v[1] = y, v[2] = i, v[3] = j, v[4] = z;
            break;
        }
        v[5] = 1.0;
        FillArcCentreVector(code, v);
        PutMotionRecord(code, v, 3, g_classes.feed);
    } else if (flags & kMoveFeed) {
        // Per revolution with the spindle stopped the feed takes the stand-in speed, as a block's F
        // does.
        const double speed = s.spindleSpeed > 0.0 ? s.spindleSpeed : kStoppedSpindleFeedSpeed;
        v[0] = GetNcInterpreterState().feedPerRevolution ? x * speed : x;
        PutMotionRecord(6101, v, 3, g_classes.feed);
        // The panel shows the cycle's feed as programmed where the run refreshes it.
        if (GetRunControlState().stepStyle == 10 || GetNcRunState().RunMode == 1202) {
            wchar_t shown[kStatusTextChars];
            FormatStatusWordReal(shown, static_cast<int16_t>(L'F'), x, 1);
            wchar_t* status = GetMotionStatusTexts().feed;
            std::wcsncpy(status, shown, kStatusTextLength - 1);
            status[kStatusTextLength - 1] = 0;
            MarkStatusItemChanged(kStatusFeedMode);
            UpdateStatusItems();
        }
        return;
    } else {
        v[0] = x;
        v[1] = y;
        v[2] = z;
        PutMotionRecord(403, v, 5, g_classes.rapid);
    }
    SetProgramPosition(x, y, z);
}

double SafeAtan2(double y, double x) {
    constexpr double kHalfPi = 1.57079632679489661923;
    if (std::fabs(x) < 1e-7) return y < 0.0 ? -kHalfPi : kHalfPi;
    return std::atan2(y, x);
}
