// The work recorder's settings page without windows: when the recorder stores a state (trigger
// bits), for which subprograms, and in which folder. The page keeps no setting of its own: it reads
// the kernel's each time it opens and writes them all back at OK.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KernelCalls;

class WorkRecorderSettingModel {
public:
    // Trigger bits of the kernel's recorder.
    static constexpr int32_t kTriggerToolChange = 0x1;
    static constexpr int32_t kTriggerSubprogramEnd = 0x2;
    static constexpr int32_t kTriggerProgramEnd = 0x4;
    static constexpr int32_t kTriggerMask = 0x7;
    // Subprogram modes: called from the main program, every subprogram, the checked programs.
    static constexpr int32_t kModeCalledFromMain = 0;
    static constexpr int32_t kModeEvery = 1;
    static constexpr int32_t kModeListed = 2;

    struct TargetProgram {
        std::wstring name;
        uint8_t checked = 0;
    };

    // Reads the settings, the folder and the loaded programs: one entry per loaded program in the
    // kernel's order, checked when the recorder lists it. Listed programs that are not loaded are
    // left out (and so dropped at the next Apply).
    void Load(KernelCalls& kernel);
    // Flips the checked flag of a row; false for a row that is not there.
    bool Toggle(long row);
    // Writes the triggers (the three bits replaced), the mode with the checked names in list
    // order, and the folder unless it is empty (an empty folder leaves the kernel's unchanged).
    void Apply(KernelCalls& kernel, int32_t triggers, int32_t mode, const std::wstring& folder) const;
    std::vector<std::wstring> CheckedNames() const;

    int32_t Triggers() const { return m_triggers; }
    int32_t SubprogramMode() const { return m_mode; }
    const std::wstring& DataPath() const { return m_dataPath; }
    const std::vector<TargetProgram>& Targets() const { return m_targets; }

private:
    int32_t m_triggers = 0;
    int32_t m_mode = kModeCalledFromMain;
    std::wstring m_dataPath;
    std::vector<TargetProgram> m_targets;
};
