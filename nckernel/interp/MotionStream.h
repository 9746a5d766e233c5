#pragma once

// The motion record stream: every move and state change of the interpreter leaves as one motion
// record, is carried out at once by the record consumer and is appended to the motion record file.

#include "nckernel/interp/MotionRecord.h"

#include <cstdint>
#include <vector>

// The kernel's motion buffer: the staged record's values (and the sequence number behind them).
struct MotionBuffer {
    int32_t allocated = 0;
    int32_t textRevision = 0;
    int32_t capacity = 0; // records; the value area holds 5 x capacity doubles
    int32_t staged = 0;
    int32_t status = 0;
    int64_t blockText = 0;        // start of the block being executed (text buffer offset)
    int64_t delayedBlockText = 0; // the held block position of the look-ahead and compensation
    std::vector<double> values;   // the value area
    int64_t end = 0;              // last usable element
    int64_t write = 0;            // write position
    int64_t read = 0;             // the consumer's read position
    double extent[6] = {};
    int32_t changed = 0;
    int32_t redraw = 0;
};

// The display classes of drawn paths; writers pass these settings, never numbers.
struct PathClassSettings {
    int32_t alarm = 1;
    int32_t rapid = 2;
    int32_t feed = 3;
    int32_t cycle = 4;
    int32_t reset = 5;
    int32_t rebuiltFeed = 6;
    int32_t auxCircle = 7;
};

MotionBuffer& GetMotionBuffer();
PathClassSettings& GetPathClassSettings();

// Record capacity used when the buffer is first allocated.
void SetMotionBufferCapacity(int32_t records);

// Allocates the buffer on first use, empties it, resets the extent box and stores the text revision.
// 0, or 1 when the allocation failed and the fallback capacity was taken.
long ResetToolPathBuffer();

// The record consumer: reads the values (and the sequence number) from the buffer's read position.
using MotionRecordConsumer = void (*)(int kind, int motionKind, int pathClass);
void SetMotionRecordConsumer(MotionRecordConsumer consumer);
MotionRecordConsumer GetMotionRecordConsumer();
// Hands a record to the consumer, when one is installed.
void ApplyRecordToConsumer(int kind, int motionKind, int pathClass);

// A record interceptor (the lathe-cycle contour capture); while installed, records go to it only.
// Records made while radius compensation is engaged are not captured: they are dropped, or, with
// writeWhileCompensated, written as usual (a finishing contour cut along its compensated path).
using MotionRecordInterceptor = void (*)(int code, const double* values, int motionKind, int pathClass);
void SetMotionRecordInterceptor(MotionRecordInterceptor interceptor, bool writeWhileCompensated = false);
// The interceptor installed (null: none) and whether it lets records through while compensated.
MotionRecordInterceptor CurrentMotionRecordInterceptor();
bool InterceptorWritesWhileCompensated();
// Lets intercepted records through while radius compensation is engaged.
void SetCompensationPassThrough(bool on);
bool CompensationPassThrough();

// Stages, carries out and writes one record: code NNcc (kind NN, cc values).
void PutMotionRecord(int code, const double* values, int motionKind, int pathClass);
// The current channel's tool axis: the spindle direction turned by the channel's head orientation.
void ChannelToolDirection(double direction[3]);

// The head of the record being carried out (the consumer reads it while the record's moves run).
const mof_records& GetCurrentMotionHead();
// A replay of the motion file puts each record's stored head here before carrying it out.
void SetCurrentMotionHead(const mof_records& head);

// Record 4010: machine position, tool direction, offsets (flag 0 the sum of the work, origin
// and local offsets, 1 the work offset alone, kept as the channel's total work shift) and the length
// compensation mode. machineBlock marks the head (kMofFlagMachineBlock): the selection of machine
// coordinates for the block writes it.
void PutPositionRecord(int flag, bool machineBlock = false);

// The path class a replayed record gets from its head flags.
int ReplayPathClass(const mof_records& head, const PathClassSettings& classes);

// The head flags of a record about to be written.
uint32_t MotionHeadFlags(int motionKind, int pathClass);

// Move flags of EmitMove.
inline constexpr int kMoveLinear = 1;
inline constexpr int kMoveClockwise = 2;
inline constexpr int kMoveCounterClockwise = 4;
inline constexpr int kMoveFeed = 8;

// Turns one move (or a feed change) into a motion record; moves set the program position.
void EmitMove(int flags, double x, double y, double z, double i, double j, double k);

// atan2, except that for |x| below 1e-7 the result is -pi/2 for a negative y and +pi/2 otherwise.
double SafeAtan2(double y, double x);
