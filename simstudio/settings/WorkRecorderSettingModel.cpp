/*
 * Copies the kernel's recorder settings into a list of programs with check marks, lets rows be
 * toggled, and writes the result back. Load replaces the whole list; Apply takes triggers, mode
 * and folder from its caller and only the checked names from the model.
 */
#include "simstudio/settings/WorkRecorderSettingModel.h"

#include "simstudio/settings/KernelCalls.h"

void WorkRecorderSettingModel::Load(KernelCalls& kernel) {
    QxWorkRecorderSettings settings;
    kernel.guiGetWorkRecorderSetting(settings);
    m_triggers = settings.triggers;
    m_mode = settings.subprogramMode;
    std::vector<std::wstring> names;
    kernel.guiWorkRecorderGetExistPrograms(names);
    m_targets.clear();
    m_targets.reserve(names.size());
    for (std::wstring& name : names) {
        // The lookup must come before the move in the next line, which leaves the name
        // unspecified.
        const uint8_t checked = settings.subprograms.count(name) != 0 ? 1 : 0;
        m_targets.push_back({std::move(name), checked});
    }
    m_dataPath = kernel.guiGetWorkRecorderDataPath();
}

bool WorkRecorderSettingModel::Toggle(long row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_targets.size()) return false;
    uint8_t& checked = m_targets[static_cast<std::size_t>(row)].checked;
    checked = checked ? 0 : 1;
    return true;
}

std::vector<std::wstring> WorkRecorderSettingModel::CheckedNames() const {
    std::vector<std::wstring> names;
    for (const TargetProgram& target : m_targets)
        if (target.checked) names.push_back(target.name);
    return names;
}

void WorkRecorderSettingModel::Apply(KernelCalls& kernel, int32_t triggers, int32_t mode,
                                     const std::wstring& folder) const {
    // The first call clears all three trigger bits and the second sets the wanted ones, so bits
    // unticked since Load do not survive.
    kernel.guiSetWorkRecorderTrigger(0, kTriggerMask);
    kernel.guiSetWorkRecorderTrigger(triggers & kTriggerMask, 0);
    const std::vector<std::wstring> names = CheckedNames();
    kernel.guiSetWorkRecorderSubProgram(mode, &names);
    if (!folder.empty()) kernel.guiSetWorkRecorderDataPath(folder);
}
