// What the work-recorder pane knows and decides without a window: its copy of the kernel's stored
// records, the list's header and cell texts, and loading a record back into the works.
#pragma once

#include "nckernel/WorkRecorderSettings.h"

#include <cstdint>
#include <string>
#include <vector>

class IWorkRecorderKernel;

class IWorkRecorderHost {
public:
    virtual ~IWorkRecorderHost() = default;
    virtual std::uint32_t RunningJobWord() const = 0;
    virtual std::uint32_t InteractionModeWord() const = 0;
    virtual std::uint32_t BatchWord() const = 0;
    // The kernel's message list.
    virtual void ShowMessageDialog() = 0;
    // A message to the main window, handled before the call returns.
    virtual void SendToMainWindow(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    // The loaded-files pane renews the entry of stock item `item`.
    virtual void RefreshWorkFileEntry(long item) = 0;
    virtual void RedrawViews() = 0;
};

class CWorkRecorderModel {
public:
    // The header's label, and the main window's message that shows the loaded record's NC line.
    static constexpr std::uint32_t kHeaderLabel = 1274;
    static constexpr unsigned kMsgShowSource = 11054;
    static constexpr std::intptr_t kSourceOfLoadedRecord = 128;
    // LoadRecord's flags: the loaded files become the works' files; the NC panes show the record's line.
    static constexpr int kKeepFiles = 0x1, kShowSource = 0x2;

    CWorkRecorderModel(IWorkRecorderKernel& kernel, IWorkRecorderHost& host) : m_kernel(kernel), m_host(host) {}
    virtual ~CWorkRecorderModel() = default;

    // The records again from the kernel and the header text for them; the number of records. The
    // window shows them too.
    virtual long Refresh();
    // Restores record `index` into the works; the number of records afterwards.
    long LoadRecord(long index, int flags);
    // A double click on a row loads it (showing its NC line) unless something runs.
    bool OnDoubleClick(long row);
    bool CanLoadByClick() const;

    // Column 0's text (and tip) of a row; empty for a row that does not exist.
    std::wstring CellText(long row) const;
    const std::wstring& HeaderText() const { return m_strHeader; }
    std::size_t Count() const { return m_arrRecords.size(); }

    std::vector<QxWorkRecord> m_arrRecords;

private:
    IWorkRecorderKernel& m_kernel;
    IWorkRecorderHost& m_host;
    std::wstring m_strHeader;
};
