/*
 * Moves the machine model through a series of recorded states by index. Start has to run before
 * Open because it sets the last state that every later move is limited to. Buttons and arrow keys
 * work out a target first, and all moves, the slider's included, end in GoTo, which sets the
 * kernel, the text and the views together.
 */
#include "simstudio/workui/VmReplayModel.h"

#include <algorithm>
#include <cwchar>

bool VmReplayModel::Start() {
    const long states = m_kernel.guiStartVmMotionReplay();
    m_last = states - 1;
    return states >= 2;
}

void VmReplayModel::Open() {
    m_marks.clear();
    m_kernel.guiGetVmMotionIndex(m_marks);
    m_position = m_last;
    GoTo(m_last);
}

void VmReplayModel::GoTo(long s) {
    // With no states m_last is -1; the inner max keeps the upper bound at 0, as clamp needs a
    // range that is not reversed.
    m_position = std::clamp(s, 0L, std::max(m_last, 0L));
    m_kernel.guiSetVmMotionReplayPos(m_position);
    wchar_t text[64];
    std::swprintf(text, 64, L"%d / %d", static_cast<int>(m_position), static_cast<int>(m_last));
    m_text = text;
    m_host.RepaintMachineViews();
}

long VmReplayModel::Target(int button) const {
    const long p = m_position, lo = 0, hi = m_last;
    switch (button) {
    case kPreviousMark: {
        // Relies on ascending marks. With marks 10, 20 and 30, position 20 goes to 10, 25 to 20,
        // and 35 to 30.
        const auto it = std::find_if(m_marks.begin(), m_marks.end(), [p](long m) { return m >= p; });
        if (it == m_marks.end()) return m_marks.empty() ? lo : m_marks.back();
        return it == m_marks.begin() ? lo : *(it - 1);
    }
    case kBackStep:
        return p > lo ? std::max(p - m_step, lo) : p;
    case kBackOne:
        return p > lo ? p - 1 : p;
    case kForwardOne:
        return p < hi ? p + 1 : p;
    case kForwardStep:
        return p < hi ? std::min(p + m_step, hi) : p;
    case kNextMark: {
        const auto it = std::find_if(m_marks.begin(), m_marks.end(), [p](long m) { return m > p; });
        return it == m_marks.end() ? hi : *it;
    }
    default:
        return p;
    }
}

void VmReplayModel::OnButton(int button) {
    const long target = Target(button);
    // The mark buttons call GoTo even when the target is the current position.
    const bool moves = button == kPreviousMark || button == kNextMark || target != m_position;
    if (moves) GoTo(target);
}

void VmReplayModel::OnSlider(long position) {
    GoTo(position);
}

void VmReplayModel::OnArrowKey(bool right) {
    OnButton(right ? kForwardOne : kBackOne);
}

void VmReplayModel::Close() {
    m_host.ChangeModeFlags(kReplayMode, 0);
    m_host.ForgetReplay();
    // Comes before the redraw so that the views draw the loaded axis values.
    m_kernel.guiLoadVmAxisVal();
    m_host.RedrawViews();
}
