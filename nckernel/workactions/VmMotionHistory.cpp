#include "nckernel/workactions/VmMotionHistory.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kModelSlots = 4;
constexpr long kMaxReplayCount = 50;
// A posture far away (or not a number) must not make the replay grow without bound.
constexpr double kMaxSteps = 10000;

CVmMotionHistory g_histories[kModelSlots];
VmReplaySettings g_settings;

template <class Op> VmMotionState Combine(const VmMotionState& a, const VmMotionState& b, Op op) {
    VmMotionState r;
    for (int i = 0; i < 15; ++i)
        r.axes[i] = op(a.axes[i], b.axes[i]);
    for (int i = 0; i < 16; ++i)
        r.specAxes[i] = op(a.specAxes[i], b.specAxes[i]);
    return r;
}

} // namespace

VmMotionState AddVmMotionStates(const VmMotionState& a, const VmMotionState& b, VmMotionState& result) {
    result = Combine(a, b, [](double x, double y) { return x + y; });
    return result;
}

VmMotionState SubtractVmMotionStates(const VmMotionState& a, const VmMotionState& b, VmMotionState& result) {
    result = Combine(a, b, [](double x, double y) { return x - y; });
    return result;
}

void InterpolateVmMotion(const VmMotionState& from, std::vector<VmMotionState>& out,
                         const VmMotionState& to) {
    VmMotionState d;
    SubtractVmMotionStates(to, from, d);
    double sum = 0;
    for (double v : d.axes)
        sum += std::fabs(v);
    for (double v : d.specAxes)
        sum += std::fabs(v);
    double steps = std::trunc(sum / 5) + 1;
    steps = std::max(steps, static_cast<double>(to.minimumSteps));
    if (!(steps <= kMaxSteps)) steps = kMaxSteps;
    const int n = static_cast<int>(steps);
    for (int k = 1; k <= n; ++k) {
        VmMotionState p = Combine(from, d, [k, n](double x, double dx) { return x + dx * k / n; });
        if (k == n) p = to;
        p.minimumSteps = 0;
        out.push_back(p);
    }
}

void CVmMotionHistory::Clear() {
    motions.clear();
    replay.clear();
    restart = VmMotionState{};
}

void CVmMotionHistory::PushMotion(int32_t key, bool force) {
    if ((!motions.empty() && key != current.key) || force) {
        VmMotionState last = restart;
        if (!current.postures.empty())
            last = current.postures.back();
        else if (!motions.empty() && !motions.back().postures.empty())
            last = motions.back().postures.back();
        Clear();
        restart = last;
    }
    if (current.postures.empty()) return;
    const size_t keep = static_cast<size_t>(std::max<int64_t>(g_settings.replayCount, 1));
    while (!motions.empty() && motions.size() >= keep)
        motions.pop_front();
    current.key = key;
    motions.push_back(current);
    replay.clear();
    replayIndex.clear();
}

long CVmMotionHistory::BuildReplay() {
    replay.clear();
    replayIndex.clear();
    if (motions.empty()) return 0;
    replayIndex.push_back(0);
    for (const CVmMotion& m : motions) {
        if (replay.empty()) replay.push_back(m.start);
        const VmMotionState* previous = &m.start;
        for (const VmMotionState& p : m.postures) {
            InterpolateVmMotion(*previous, replay, p);
            previous = &p;
        }
        replayIndex.push_back(static_cast<int32_t>(replay.size() - 1));
    }
    return static_cast<long>(replay.size());
}

VmReplaySettings& GetVmReplaySettings() {
    return g_settings;
}

CVmMotionHistory* GetVmMotionHistory(int slot) {
    return slot >= 0 && slot < kModelSlots ? &g_histories[slot] : nullptr;
}

CVmSettingParam::CVmSettingParam() = default;
CVmSettingParam::~CVmSettingParam() = default;

int16_t CVmSettingParam::GetAllColCheck() const {
    return (g_settings.generalSetting & 0x2) != 0 ? 1 : 0;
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
    m_replayCount = static_cast<int32_t>(std::clamp(count, 1L, kMaxReplayCount));
    m_changed |= 4;
    return m_replayCount;
}

void CVmSettingParam::Apply(unsigned long mask) {
    const uint32_t apply = m_changed & static_cast<uint32_t>(mask);
    if ((apply & 1) != 0) {
        g_settings.generalSetting =
            m_allColCheck != 0 ? (g_settings.generalSetting | 0x2) : (g_settings.generalSetting & ~0x2u);
    }
    if ((apply & 2) != 0) {
        g_settings.replay = m_replay;
        // Switched off, the recorded motions of every slot go.
        if (m_replay == 0)
            for (CVmMotionHistory& h : g_histories)
                h.Clear();
    }
    if ((apply & 4) != 0) g_settings.replayCount = m_replayCount;
    m_changed &= ~apply;
}
