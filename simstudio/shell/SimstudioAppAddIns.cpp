#include "simstudio/shell/SimstudioAppAddIns.h"

#include "simstudiores/StringTable.h"

#include "cutsolid/sltypes.h"
#include "nckernel/GuiAxes.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiWorkEdit.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/WrkJigInterface.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <memory>

namespace {
// The start-up load: the settings file is read before the frame's word exists.
constexpr std::uint32_t kStartupLoadBit = 0x10000;
} // namespace

void AppAddInHost::ShowWarning(std::uint32_t stringId) {
    ShowWarningText(platform::WideFromUtf8(simstudiores::LoadString(stringId)));
}

void AppAddInHost::ShowWarningText(const std::wstring& text) {
    if (m_hooks.warn) m_hooks.warn(text);
}

std::uint32_t AppAddInHost::RunningJobWord() const {
    return m_hooks.runningJobWord ? m_hooks.runningJobWord() : kStartupLoadBit;
}

bool AppAddInHost::GetWorkPositions(long workId, qxpos& first, qxpos& second) {
    auto record = std::make_unique<tagWrkJigInterface>();
    record->id = static_cast<int32_t>(workId);
    if (guiGetWorkParam(record.get()) < 0) return false;
    first = {record->pos[0], record->pos[1], record->pos[2]};
    second = {record->rot[0], record->rot[1], record->rot[2]};
    return true;
}

bool AppAddInHost::GetCurrentWorkCoord(double values[9]) {
    auto pack = std::make_unique<tagGUIPackParams>();
    guiGetCurrentWorkCoordData(0, pack.get());
    for (int i = 0; i < 9; ++i) values[i] = pack->dValueEx[i];
    return true;
}

long AppAddInHost::WorkEdit(int step, long workId, const qxpos& point, const qxpos& second) {
    return guiWorkEdit(static_cast<int16_t>(step), workId, 0, &point, &second);
}

std::wstring ProgramAddInFolder() {
    const std::wstring program = platform::ExecutableFolder();
    return program.empty() ? std::wstring() : program + L"addins";
}
