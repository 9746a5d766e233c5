/*
 * Drives a thickness check dialog through the view and kernel interfaces, holding no window
 * itself. Start validates the fields and hands them to the view; JobStartStop then brackets the
 * run, with JobProgress or Timer moving the bar in between. JobFinished takes the path from the
 * field again, not from a copy kept by Start. Cancel closes an idle dialog but during a run can
 * only pass a request to the kernel.
 */
#include "simstudio/analysis/ThickModel.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <cmath>
#include <cstring>
#include <memory>

using namespace thick;

namespace {

constexpr int kTimerId = 1;
constexpr int kTimerMs = 200;
constexpr int kAnimationStep = 5;

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

} // namespace

std::wstring ThickProposedPath(const std::wstring& current, bool standardStock) {
    const std::size_t slash = current.find_last_of(L"\\/");
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    if (standardStock) return current.substr(0, nameStart) + L"Thick@.wrk";
    const std::size_t dot = current.rfind(L'.');
    // A dot in a folder name is no extension: in "a.b/part" the name starts at 4 and the dot is at
    // 1, giving "a.b/part@", while "a/part.wrk" gives "a/part@.wrk".
    if (dot == std::wstring::npos || dot < nameStart) return current + L"@";
    return current.substr(0, dot) + L"@" + current.substr(dot);
}

ThickModel::ThickModel(ThickCalls& kernel, ThickView& view, int decimals)
    : m_kernel(kernel), m_view(view), m_decimals(decimals) {}

void ThickModel::Init() {
    m_view.ShowProgress(false);
    m_view.SetText(kThickness, ModelCompNumberText(m_kernel.guiGetThickSetting(), m_decimals));
    const std::wstring current = m_kernel.GetPathName(kWorkFileKind, 0);
    m_view.SetText(kPath, ThickProposedPath(current, m_kernel.guiCheckStdWrk(current)));
}

void ThickModel::Browse() {
    if (const auto chosen = m_view.ChooseWorkFile(m_view.GetText(kPath))) m_view.SetText(kPath, *chosen);
}

bool ThickModel::Start() {
    const double thickness = ModelCompTextToDouble(m_view.GetText(kThickness));
    const std::wstring path = m_view.GetText(kPath);
    // The tolerance also refuses positive values too small to matter, such as 1e-11.
    if (thickness < 0 || std::fabs(thickness) <= 1e-10 || path.empty()) {
        m_view.MessageBox(Res(kInvalidInput), ModelCompBoxIcon::kError);
        return false;
    }
    return m_view.StartThickCheck(thickness, path);
}

void ThickModel::JobStartStop(bool started) {
    if (started) {
        auto pack = std::make_unique<tagGUIPackParams>();
        std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
        PackIntSlot(*pack, 0) = 3;
        m_kernel.guiInitProgressWJ(pack.get());
        // The kernel answers in the same pack. The second flag counts only when the first is 1, so
        // flags 0 and 1 give the timer animation and a run that cannot be cancelled.
        m_selfProgress = pack->bFlag[0] == 1;
        m_cancellable = m_selfProgress && pack->bFlag[1] != 0 ? 1 : 0;
        if (!m_selfProgress) {
            m_view.SetProgressStep(kAnimationStep);
            m_view.StartTimer(kTimerId, kTimerMs);
        }
        for (int id : {kThickness, kBrowse, kOk})
            m_view.EnableControl(id, false);
        // Remembered so that the end of the job gives back only what was taken away here.
        m_cancelDisabled = !m_cancellable;
        if (m_cancelDisabled) {
            m_view.EnableControl(kCancel, false);
            m_view.EnableCloseCommand(false);
        }
        m_running = 1;
        m_view.SetProgress(0);
        m_view.ShowProgress(true);
        return;
    }
    for (int id : {kThickness, kBrowse, kOk})
        m_view.EnableControl(id, true);
    if (m_cancelDisabled) {
        m_view.EnableControl(kCancel, true);
        m_view.EnableCloseCommand(true);
        m_cancelDisabled = false;
    }
    m_running = 0;
    // Also reached when no timer was started, so the view has to accept a stop without a start.
    m_view.StopTimer(kTimerId);
    m_view.ShowProgress(false);
    m_view.SetProgress(0);
    if (m_cancellable) m_kernel.guiProgressCancelWJ(0);
}

void ThickModel::JobProgress(int percent) {
    m_view.SetProgress(percent);
}

void ThickModel::Timer(int id) {
    if (id == kTimerId) m_view.StepProgress();
}

void ThickModel::JobFinished(long result) {
    // A failed job leaves the dialog open and the kernel's path as it was.
    if (result < 0) return;
    m_kernel.SetPathName(kWorkFileKind, 0, m_view.GetText(kPath));
    m_view.RefreshWorkFileEntry();
    m_view.RedrawViews();
    m_view.EndDialog(true);
}

void ThickModel::Cancel() {
    if (!m_running) {
        m_view.EndDialog(false);
        return;
    }
    if (m_cancellable) m_kernel.guiProgressCancelWJ(1);
}
