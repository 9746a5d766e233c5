#pragma once

// The machine model's motion record: the postures the model passed through during the last blocks,
// kept per model slot, and the dense replay built from them so that a collision can be looked at
// again; and the exported settings object of the all-components check, the replay switch and count.

#include <cstdint>
#include <list>
#include <vector>

#include "nckernel/nckernel_export.h"

// One posture: the model's 15 axis values and 16 spec-axis values.
struct VmMotionRecord {
    double axes[15] = {};
    double specAxes[16] = {};
    int64_t subdivisions = 0; // steps the collision check took to reach it; 0 none
};

void ClearVmMotionRecord(VmMotionRecord& record);

VmMotionRecord AddVmMotionStates(const VmMotionRecord& a, const VmMotionRecord& b, VmMotionRecord& result);
VmMotionRecord SubtractVmMotionStates(const VmMotionRecord& a, const VmMotionRecord& b, VmMotionRecord& result);
// Appends the postures from `from` (excluded) to `to`: trunc(sum |d| / 5) + 1 steps, or the target's
// minimum steps when more, at most 10,000.
void InterpolateVmMotion(const VmMotionRecord& from, std::vector<VmMotionRecord>& out, const VmMotionRecord& to);

class CVmMotion {
public:
    virtual ~CVmMotion() = default;
    int32_t first = 0;
    int32_t key = 0;
    int32_t third = 0;
    VmMotionRecord start;
    std::vector<VmMotionRecord> postures;
};

class CVmMotionHistory {
public:
    virtual ~CVmMotionHistory() = default;
    // Drops the closed motions and the replay; the restart posture becomes zero.
    void Clear();
    // Closes the current motion under the block key (a new key or `force` restarts the history).
    void PushMotion(int32_t key, bool force);
    // The replay postures of the closed motions, oldest first; their number.
    long BuildVmReplayList();

    std::list<CVmMotion> motions;
    std::vector<VmMotionRecord> replay;
    std::vector<int32_t> replayIndex; // the start and each motion's last posture in the replay
    CVmMotion current;
    VmMotionRecord restart;
};

// With replay on and a model loaded, the move's target posture is appended to the current motion of
// the model's slot unless it equals the last one kept (within 1e-10); `steps` is its least number of
// interpolation steps (0 none).
void RecordVmMotionPosture(int64_t steps);
// Before a block is evaluated (replay on, a model loaded): the slot's current motion starts afresh
// under the block number, from the newest closed motion's last posture or the restart posture.
void StartVmMotion(int32_t blockNumber);

// The kernel's replay settings (the all-components check is bit 1 of the model library's general
// setting, kept there).
struct VmReplaySettings {
    int16_t replay = 0;
    int64_t replayCount = 5; // 1 .. 50; 5 until the host sets it
};
VmReplaySettings& GetVmReplaySettings();
// The history of model slot 0-3; null outside.
CVmMotionHistory* GetVmMotionHistory(int slot);

class NCKERNEL_API CVmSettingParam {
public:
    CVmSettingParam();
    virtual ~CVmSettingParam();
    int16_t GetAllColCheck() const;
    void SetAllColCheck(int16_t on);
    int16_t GetReplay() const;
    void SetReplay(int16_t on);
    long GetMaxReplayCount() const;
    long GetReplayCount() const;
    // Stores the count within 1 .. 50 and returns it.
    long SetReplayCount(long count);
    // Applies the pending settings whose bits are in both masks, in the order 1, 2, 4.
    void Apply(unsigned long mask);

private:
    uint32_t m_changed = 0;
    int16_t m_allColCheck = 0;
    int16_t m_replay = 0;
    int32_t m_replayCount = 0;
};
