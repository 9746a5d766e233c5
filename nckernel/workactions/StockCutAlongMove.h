#pragma once

// The per-move step of the simulation as far as the stock is concerned: the volume mark before a
// move segment and the cut of the segment on every stock slot, with the messages of what it hit.

#include <cstdint>
#include <forward_list>

#include "cutsolid/sltypes.h"

// Starts the removed-volume count of every stock slot (queued behind the cuts with asynchronous
// subtraction). The mark may be null; 0.
long InitStockCutVolume(double* mark);
// Carries out one segment ending at `end`: codes 3 (cutting) and 5 (rapid), and their rapid
// variants 103 and 105, run the stock cut pass from the previous tool position while the run cuts.
void CutStockAlongMove(const qxpos& end, uint16_t code, int32_t moveClass);
// The stock cut pass of a move (machine coordinates): the stock-cut hook for every work of the four
// set-ups that may be cut, then the messages of what the cut hit; 0. A cutting move first checks the
// mounted tool's cutting conditions and, with the cutting-condition start option, warns of a missing
// sequence number (-1204), feed (-1200) or spindle speed (-1201).
long CutWorksAlongMove(const qxpos& start, const qxpos& end, int16_t code);
// The cutting-condition check of a cutting move (code 3) that cuts nothing, in a block or continuous
// run with a numbered tool mounted.
void CheckToolInterferenceAtRest(int code);
// The tool position (stock coordinates) the next segment starts from.
void SetStockCutStart(const qxpos& start);

// Hands the interpreter's straight-move steps and arc points to the two operations above.
void InstallStockCutDispatch();

// One threading segment, kept for the thread display: its ends (tool-path coordinates), the lead
// (negative unless the spindle turns counter-clockwise) and the spindle angles at both ends.
struct ThreadCutRecord {
    qxpos start{}, end{};
    double lead = 0;
    double startAngle = 0, endAngle = 0; // degrees, 0 to 360
    int64_t textPosition = -1;
    int16_t colour = 0;
};

// Set by the threading commands: the lead, the thread's start angle and the angle the last
// segment ended at.
struct ThreadRecordingState {
    int16_t on = 0;
    double lead = 0;
    double startAngle = 0;
    double lastEndAngle = 0;
};

// The thread state is the interpreter's own (the threading commands and the thread cycles set it
// there); this is the cutting dispatch's view of it.
struct ThreadRecordingView {
    int16_t& on;
    double& lead;
    double& startAngle;
    double& lastEndAngle;
    ThreadRecordingView& operator=(const ThreadRecordingState& s);
};

ThreadRecordingView GetThreadRecordingState();
// The channel's thread segments, newest first.
const std::forward_list<ThreadCutRecord>& GetThreadCutRecords(int channel);
// Every channel's list emptied (the interpreter's reset).
void FreeThreadCutRecords();
