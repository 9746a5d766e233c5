/*
 * Keeps a copy of the kernel's work records and asks the kernel to load a chosen one. Rows index
 * that copy, so Refresh must run before a click or a cell text can find a record. LoadRecord ends
 * in the virtual Refresh, so an override renews its list too.
 */
#include "simstudio/shell/wx/WorkRecorderModel.h"

#include "simstudio/shell/WorkRecorderKernel.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

long CWorkRecorderModel::Refresh() {
    m_kernel.guiGetWorkRecorderRecords(m_arrRecords);
    const std::wstring label = platform::WideFromUtf8(simstudiores::LoadString(kHeaderLabel));
    const std::int32_t most = m_kernel.guiGetWorkRecorderCountMax();
    // A negative maximum leaves the counts out; 3 records with a maximum of 20 give the label
    // followed by (3/20).
    m_strHeader = most < 0 ? label
                           : label + L" (" + std::to_wstring(m_arrRecords.size()) + L"/" + std::to_wstring(most) + L")";
    return static_cast<long>(m_arrRecords.size());
}

long CWorkRecorderModel::LoadRecord(long index, int flags) {
    const long loaded = m_kernel.guiWorkRecorderLoadWork(static_cast<std::int32_t>(index), (flags & kKeepFiles) != 0);
    // Pending kernel errors bring up the messages even when something was loaded.
    if (loaded < 0 || m_kernel.guiGetErrorCount() > 0) {
        m_host.ShowMessageDialog();
    } else if (loaded > 0) {
        if (flags & kShowSource) m_host.SendToMainWindow(kMsgShowSource, 1, kSourceOfLoadedRecord);
        if (flags & kKeepFiles)
            for (long item = 0; item < loaded; ++item)
                m_host.RefreshWorkFileEntry(item);
    }
    m_host.RedrawViews();
    return Refresh();
}

bool CWorkRecorderModel::CanLoadByClick() const {
    // Bit 0 or anything in the upper half blocks the load: 0x10000 refuses, 0x2 alone passes.
    const std::uint32_t running = m_host.RunningJobWord();
    return (running & 0x1u) == 0 && (running >> 16) == 0 && (m_host.InteractionModeWord() >> 16) == 0 &&
           m_host.BatchWord() == 0;
}

bool CWorkRecorderModel::OnDoubleClick(long row) {
    if (!CanLoadByClick() || row < 0 || static_cast<std::size_t>(row) >= m_arrRecords.size()) return false;
    LoadRecord(row, kShowSource);
    return true;
}

std::wstring CWorkRecorderModel::CellText(long row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= m_arrRecords.size()) return std::wstring();
    return m_arrRecords[static_cast<std::size_t>(row)].workFiles;
}
