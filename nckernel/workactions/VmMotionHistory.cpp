/*
 * Keeps the recent machine postures of each model slot as a list of motions and expands them into
 * interpolated frames for replay. StartVmMotion opens the current motion where the newest one
 * ended, RecordVmMotionPosture appends postures to it, PushMotion stores a copy in the history,
 * and BuildVmReplayList makes the frames. Replay settings are shared by all slots. CVmSettingParam
 * collects changes to them and puts them into effect in Apply.
 */
#include "nckernel/workactions/VmMotionHistory.h"

#include <algorithm>
#include <cmath>

#include "machmodel/machmodel.h"
#include "nckernel/workactions/MachineModel.h"

namespace {

constexpr int kModelSlots = 4;
constexpr long kMaxReplayCount = 50;
// The model library's general-setting bit that reports every colliding pair, not only the first;
// 0x2 beside it holds an axis at its stroke limit and is not this setting's.
constexpr long kAllComponentsCheck = 0x1;
// A posture far away (or not a number) must not make the replay grow without bound.
constexpr double kMaxSteps = 10000;

CVmMotionHistory g_histories[kModelSlots];
VmReplaySettings g_settings;

// Applies op to every axis pair. The subdivisions are not combined; the result keeps the record's
// default.
template <class Op> VmMotionRecord Combine(const VmMotionRecord& a, const VmMotionRecord& b, Op op) {
    VmMotionRecord r;
    for (int i = 0; i < 15; ++i)
        r.axes[i] = op(a.axes[i], b.axes[i]);
    for (int i = 0; i < 16; ++i)
        r.specAxes[i] = op(a.specAxes[i], b.specAxes[i]);
    return r;
}

} // namespace

void ClearVmMotionRecord(VmMotionRecord& record) {
    record = VmMotionRecord{};
}

// The sum is built in a separate record first, so result may be the same object as a or b.
VmMotionRecord AddVmMotionStates(const VmMotionRecord& a, const VmMotionRecord& b, VmMotionRecord& result) {
    result = Combine(a, b, [](double x, double y) { return x + y; });
    return result;
}

VmMotionRecord SubtractVmMotionStates(const VmMotionRecord& a, const VmMotionRecord& b, VmMotionRecord& result) {
    result = Combine(a, b, [](double x, double y) { return x - y; });
    return result;
}

// Appends the postures after `from` up to and including `to`; `from` itself is not added, so calls
// can be chained without doubling the joint.
void InterpolateVmMotion(const VmMotionRecord& from, std::vector<VmMotionRecord>& out,
                         const VmMotionRecord& to) {
    VmMotionRecord d;
    SubtractVmMotionStates(to, from, d);
    double sum = 0;
    for (double v : d.axes)
        sum += std::fabs(v);
    for (double v : d.specAxes)
        sum += std::fabs(v);
    // One step per 5 units of summed axis travel, plus one: a sum of 12 gives 3 steps, at 1/3, 2/3
    // and the end. A larger subdivision count in `to` raises this.
    double steps = std::trunc(sum / 5) + 1;
    steps = std::max(steps, static_cast<double>(to.subdivisions));
    // Written as a negation so that a NaN, which fails every comparison, is capped as well.
    if (!(steps <= kMaxSteps)) steps = kMaxSteps;
    const int n = static_cast<int>(steps);
    for (int k = 1; k <= n; ++k) {
        VmMotionRecord p = Combine(from, d, [k, n](double x, double dx) { return x + dx * k / n; });
        // The last step takes the target itself, so no rounding error carries into the next
        // segment.
        if (k == n) p = to;
        p.subdivisions = 0;
        out.push_back(p);
    }
}

// The current motion is left alone, because PushMotion clears the history and may then append that
// motion.
void CVmMotionHistory::Clear() {
    motions.clear();
    replay.clear();
    ClearVmMotionRecord(restart);
}

void CVmMotionHistory::PushMotion(int32_t key, bool force) {
    // A changed key or a forced push starts a new history. The last known posture is saved first,
    // since Clear resets restart, and it becomes the point from which StartVmMotion continues if
    // nothing is stored.
    if ((!motions.empty() && key != current.key) || force) {
        VmMotionRecord last = restart;
        if (!current.postures.empty())
            last = current.postures.back();
        else if (!motions.empty() && !motions.back().postures.empty())
            last = motions.back().postures.back();
        Clear();
        restart = last;
    }
    // A motion without postures is not stored, and the existing replay list stays valid.
    if (current.postures.empty()) return;
    // Makes room before appending: with a count of 3 and 10 stored motions, 8 are dropped and the
    // new one makes 3. At least one motion is kept even for a count of 0.
    const size_t keep = static_cast<size_t>(std::max<int64_t>(g_settings.replayCount, 1));
    while (!motions.empty() && motions.size() >= keep)
        motions.pop_front();
    current.key = key;
    motions.push_back(current);
    replay.clear();
    replayIndex.clear();
}

long CVmMotionHistory::BuildVmReplayList() {
    replay.clear();
    replayIndex.clear();
    if (motions.empty()) return 0;
    // The index holds the first frame and then the last frame of each motion. Motions of 3 and 2
    // steps give 0, 3, 5 over 6 frames.
    replayIndex.push_back(0);
    for (const CVmMotion& m : motions) {
        // Only the first motion's start is added; a later motion begins at the posture where the
        // one before it ended.
        if (replay.empty()) replay.push_back(m.start);
        const VmMotionRecord* previous = &m.start;
        for (const VmMotionRecord& p : m.postures) {
            InterpolateVmMotion(*previous, replay, p);
            previous = &p;
        }
        replayIndex.push_back(static_cast<int32_t>(replay.size() - 1));
    }
    return static_cast<long>(replay.size());
}

namespace {

bool SamePosture(const VmMotionRecord& a, const VmMotionRecord& b) {
    // The negated test makes a NaN count as a difference, so such a posture is recorded and not
    // taken for a repeat.
    for (int i = 0; i < 15; ++i)
        if (!(std::fabs(a.axes[i] - b.axes[i]) <= 1e-10)) return false;
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.specAxes[i] - b.specAxes[i]) <= 1e-10)) return false;
    return true;
}

CVmMotionHistory* CurrentHistory() {
    // Null turns the recording calls into no-ops while replay is off or no model is loaded.
    if (g_settings.replay == 0 || !MachineModelLoaded()) return nullptr;
    return GetVmMotionHistory(GetKernelMachineModel().slot);
}

} // namespace

void RecordVmMotionPosture(int64_t steps) {
    CVmMotionHistory* h = CurrentHistory();
    if (h == nullptr) return;
    const KernelMachineModel& m = GetKernelMachineModel();
    VmMotionRecord posture;
    std::copy(std::begin(m.target), std::end(m.target), posture.axes);
    std::copy(std::begin(m.targetSpec), std::end(m.targetSpec), posture.specAxes);
    posture.subdivisions = steps;
    CVmMotion& motion = h->current;
    const VmMotionRecord& last = motion.postures.empty() ? motion.start : motion.postures.back();
    // A repeated posture is dropped together with its step count; the first one is compared with
    // the motion's start.
    if (SamePosture(last, posture)) return;
    motion.postures.push_back(posture);
}

void StartVmMotion(int32_t blockNumber) {
    CVmMotionHistory* h = CurrentHistory();
    if (h == nullptr) return;
    CVmMotion& motion = h->current;
    motion.first = blockNumber;
    motion.third = 0;
    motion.postures.clear();
    if (h->motions.empty()) {
        motion.key = 0;
        motion.start = h->restart;
        return;
    }
    const CVmMotion& newest = h->motions.back();
    // Taking over the newest key lets PushMotion detect a change by comparing its argument with
    // the current motion.
    motion.key = newest.key;
    motion.start = newest.postures.empty() ? newest.start : newest.postures.back();
}

VmReplaySettings& GetVmReplaySettings() {
    return g_settings;
}

CVmMotionHistory* GetVmMotionHistory(int slot) {
    return slot >= 0 && slot < kModelSlots ? &g_histories[slot] : nullptr;
}

CVmSettingParam::CVmSettingParam() = default;
CVmSettingParam::~CVmSettingParam() = default;

// Reads the setting in effect in the model library; a value given to SetAllColCheck shows up here
// after Apply.
int16_t CVmSettingParam::GetAllColCheck() const {
    return (vmlGetGeneralSetting() & kAllComponentsCheck) != 0 ? 1 : 0;
}

void CVmSettingParam::SetAllColCheck(int16_t on) {
    m_allColCheck = on;
    m_changed |= 1;
}

int16_t CVmSettingParam::GetReplay() const {
    return g_settings.replay;
}

void CVmSettingParam::SetReplay(int16_t on) {
    m_replay = on;
    m_changed |= 2;
}

long CVmSettingParam::GetMaxReplayCount() const {
    return kMaxReplayCount;
}

long CVmSettingParam::GetReplayCount() const {
    return static_cast<long>(g_settings.replayCount);
}

long CVmSettingParam::SetReplayCount(long count) {
    // The count is held within 1 to 50: 0 becomes 1 and 80 becomes 50, and the caller gets the
    // adjusted value back.
    m_replayCount = static_cast<int32_t>(std::clamp(count, 1L, kMaxReplayCount));
    m_changed |= 4;
    return m_replayCount;
}

void CVmSettingParam::Apply(unsigned long mask) {
    // Only changes that are both pending and in the mask take effect. With 1 and 4 pending and a
    // mask of 4, the count is applied and bit 1 waits for a later call.
    const uint32_t apply = m_changed & static_cast<uint32_t>(mask);
    if ((apply & 1) != 0) {
        // The current bits are read first so that the library's other general settings survive the
        // write.
        const long bits = vmlGetGeneralSetting();
        vmlSetGeneralSetting(m_allColCheck != 0 ? (bits | kAllComponentsCheck) : (bits & ~kAllComponentsCheck));
    }
    if ((apply & 2) != 0) {
        g_settings.replay = m_replay;
        // Switched off, the current model's recorded motions go; other slots keep theirs.
        if (m_replay == 0 && MachineModelLoaded()) {
            if (CVmMotionHistory* h = GetVmMotionHistory(GetKernelMachineModel().slot); h != nullptr) h->Clear();
        }
    }
    // A smaller count trims the stored motions at the next push that stores one, not here.
    if ((apply & 4) != 0) g_settings.replayCount = m_replayCount;
    m_changed &= ~apply;
}
