// The set-up dialog's stock conversion: a shape file becomes the stock of one work as the frame's
// job, during which the dialog stays busy; on success the work's page takes the written work file.
#include "simstudio/workui/SetWrkJigModel.h"

#include "nckernel/GuiPackParams.h"
#include "platform/Utf16.h"

#include <memory>

namespace {

constexpr std::size_t kPathChars = 259;

// Cut to the kernel's units, a path would name another file: the work file would be written over it.
bool FitsKernelPath(const std::wstring& path) {
    return platform::Utf16Length(path) <= kPathChars;
}

} // namespace

long WjConversionShapeKind(long openMode) {
    switch (openMode) {
    case 2: return 11904;  // STL
    case 3: return 12160;  // revolved profile
    case 4: return 12672;  // sweep definition
    case 5: return 12928;  // IGES
    case 6: return 12416;  // DXF outline
    default: return 0;
    }
}

long SetWrkJigModel::StartConversion() {
    const long shapeKind = WjConversionShapeKind(m_conversion.openMode);
    long result = -1;
    if (shapeKind != 0 && !m_conversion.workPath.empty() && FitsKernelPath(m_conversion.sourcePath) &&
        FitsKernelPath(m_conversion.workPath)) {
        WjConvertJob job;
        job.shapeKind = static_cast<std::int32_t>(shapeKind);
        job.itemIndex = static_cast<std::int32_t>(m_conversion.itemIndex);
        job.sourcePath = m_conversion.sourcePath;
        job.workPath = m_conversion.workPath;
        result = m_view.StartConvertJob(job);
    }
    if (result != 0) {
        m_view.StopPreviewRedraw();
        if (m_view.PreviewView() >= 0) m_kernel.guiTermPreview(m_view.PreviewView(), kWjPreviewKind);
        m_view.EndCancelled();
        return -1;
    }
    if (m_kernel.guiGetErrorCount() > 0) m_view.ShowMessageDialog();
    return 0;
}

void SetWrkJigModel::OnThreadStartStop(bool started) {
    if (started) {
        auto pack = std::make_unique<tagGUIPackParams>();
        m_kernel.guiInitProgressWJ(pack.get());
        // The kernel reports neither progress nor cancelling for these jobs: the bar steps by timer.
        m_bTimerProgress = 1;
        m_bCancellable = 0;
        m_view.StartStepProgress();
        EnableControls(false);
        m_bBusy = 1;
        return;
    }
    EnableControls(true);
    m_bBusy = 0;
    m_view.StopProgress();
}

void SetWrkJigModel::OnThreadProgress(int percent) {
    if (m_bTimerProgress == 0) m_view.SetProgressPos(percent);
}

void SetWrkJigModel::OnConvertDone(long result) {
    if (result != 0) {
        m_view.StopPreviewRedraw();
        if (m_view.PreviewView() >= 0) m_kernel.guiTermPreview(m_view.PreviewView(), kWjPreviewKind);
        m_view.EndCancelled();
        return;
    }
    const long index = m_conversion.itemIndex;
    if (m_entries.empty() || index < 0 || index >= Current().ItemCount()) {
        m_view.RedrawViews();
        return;
    }
    m_view.SelectTab(static_cast<int>(index));
    ShowPage(static_cast<int>(index));
    CWrkJigChuckDlg& page = *Current().m_pages[static_cast<std::size_t>(index)];
    auto record = std::make_unique<tagWrkJigInterface>();
    page.StoreItem(*record);
    WjSetRecordText(record->wrkfile, kWorkPathLen, m_conversion.workPath, kWjPathChars);
    record->hasWrkfile = 1;
    page.LoadItem(*record, false);
    page.m_bModified = 1;
    // The work is now shown as the box of its stock file.
    m_view.BuildPreviewObject(Current(), page);
    m_view.FitPreview();
    m_view.RedrawViews();
}
