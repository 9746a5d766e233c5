#include "simstudio/shell/SimstudioAppProjectLoad.h"

#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/QxAddInManager.h"
#include "simstudio/shell/SimstudioApp.h"
#include "simstudio/shell/SimstudioAppServices.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/WrkJigInterface.h"
#include "nckernel/guiapi/ToolChannelParams.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <vector>

namespace {
constexpr long kMachineFile = 2;
constexpr std::uint32_t kBatchWordsAboveInteractive = 0xFFFF0000u;
constexpr std::uint32_t kDensityEditions = ProductMode::kKiv | ProductMode::kVorn;

// The file of the kind the project names, resolved against the project's folder; empty when none.
std::wstring ProjectFile(long kind, long index, const std::wstring& project) {
    wchar_t path[1024] = {};
    return guiGetPrjLoadFile(kind, index, path, project.c_str()) == 0 ? std::wstring(path) : std::wstring();
}
} // namespace

long CAppProjectLoad::LoadProject(const std::wstring& path) {
    return m_app.LoadProject(path);
}

std::wstring CAppProjectLoad::ProjectMachineFile() {
    // The project's parameter fields come with its machine.
    guiSetParamFieldsAfterLoadPrj();
    const std::wstring machine = ProjectFile(kMachineFile, 0, m_app.ProjectPath());
    return machine.empty() ? machine : m_frame.ProjectFileByAddIn(CQxAddInManager::kLoadMachine, machine);
}

void CAppProjectLoad::AfterMachineLoad() {
    m_frame.AfterMachineLoad();
}

void CAppProjectLoad::AfterProjectLoad(bool loadFiles) {
    m_frame.AfterProjectLoad(loadFiles);
    m_app.ApplyPendingProject();
}

void CAppProjectLoad::SetProjectContinuation(int state) {
    m_frame.SetLayoutRestore(state);
}

void CAppProjectLoad::RestoreViewLayout() {
    m_frame.RestoreViewLayout(0);
}

void CAppProjectLoad::AddKernelMessage(const std::wstring& text) {
    guiSetMessage(0, 0, 0, 0, 1, text.c_str());
}

void CAppProjectLoad::CheckWorkDensities() {
    if (!(m_app.ProductMode() & kDensityEditions) || (m_app.BatchFlags() & kBatchWordsAboveInteractive))
        return;
    const long standard = guiGetDensityStdNo();
    auto pack = std::make_unique<tagGUIPackParams>();
    for (long slot = 0, slots = guiGetWUDCnt(); slot < slots; ++slot) {
        *pack = tagGUIPackParams{};
        if (guiGetWUDParamsWJ(slot, pack.get()) != 0) continue;
        const long works = PackIntSlot(*pack, 0);
        if (works <= 0) continue;
        std::vector<tagWrkJigInterface> records(static_cast<std::size_t>(works));
        const long got = guiGetWorkParamsWJ(slot, works, records.data());
        for (long i = 0; i < std::min(got, works); ++i) {
            tagWrkJigInterface& record = records[static_cast<std::size_t>(i)];
            if (record.hasWrkfile) continue; // a stock file brings its own density
            const std::uint32_t question = DensityQuestionId(standard, record.fineness);
            if (!question) continue;
            const std::wstring text = platform::WideFromUtf8(simstudiores::LoadString(question)) + L"(" +
                                      std::wstring(record.name, wcsnlen(record.name, kWorkNameLen)) + L")";
            if (m_app.AskYesNo(text)) {
                record.fineness = static_cast<std::int32_t>(standard);
                guiSetWorkParamsWJ(slot, &record);
            }
        }
    }
}

void CAppProjectLoad::ReadCustomCamFile() {
    if (!m_frame.IsBatchMode()) mlxParseCustom();
}
