// The machine-model motion replay without the toolkit: the recorded machine states laid end to end,
// a slider over them with a mark where each motion ends, steps and jumps between the marks, and on
// closing the model back where it was before the replay.
#pragma once

#include "simstudio/workui/VmModelCalls.h"

#include <cstdint>
#include <string>
#include <vector>

class VmReplayHost {
public:
    virtual ~VmReplayHost() = default;
    // Repaints at once the views that show the machine model.
    virtual void RepaintMachineViews() = 0;
    virtual void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) = 0;
    // The main frame forgets the dialog.
    virtual void ForgetReplay() = 0;
    virtual void RedrawViews() = 0;
};

class VmReplayModel {
public:
    static constexpr std::uint32_t kReplayMode = 0x400000;
    // The buttons.
    static constexpr int kPreviousMark = 2530, kBackStep = 2531, kBackOne = 2532, kForwardOne = 2533,
                         kForwardStep = 2534, kNextMark = 2535;

    VmReplayModel(VmModelCalls& kernel, VmReplayHost& host) : m_kernel(kernel), m_host(host) {}

    // Builds the replay: true when it has at least two states.
    bool Start();
    // Reads the marks and goes to the last state.
    void Open();
    // Places the model at state s (0 to the last).
    void GoTo(long s);
    // A button: the target state, or the position unchanged when the button does nothing.
    long Target(int button) const;
    void OnButton(int button);
    // The slider was moved to `position` (line, page or thumb).
    void OnSlider(long position);
    // The arrow keys: left one state back, right one forward.
    void OnArrowKey(bool right);
    void Close();

    long Position() const { return m_position; }
    long LastState() const { return m_last; }
    int Step() const { return m_step; }
    const std::vector<long>& Marks() const { return m_marks; }
    // The hidden position text.
    const std::wstring& PositionText() const { return m_text; }

private:
    VmModelCalls& m_kernel;
    VmReplayHost& m_host;
    long m_last = 0;
    int m_step = 5;
    long m_position = 0;
    std::vector<long> m_marks;
    std::wstring m_text;
};
