// The library browser without its windows: one library of the kernel narrowed to a sub-kind, from
// which picked entries are opened in their item dialogs for a channel's lists.
#pragma once

#include "simstudio/tooldlg/LibToolModel.h"

#include <functional>

class ToolSettingLibView : public LibToolTabView {
public:
    // Whether the size fields (D and L) are shown at all.
    virtual void ShowSizeFilter(bool show) = 0;
};

// What the browser asks of the tool settings dialog that opened it.
struct ToolSettingLibHost {
    // Offers to save the dialog's modified library of the kind: false on Cancel.
    std::function<bool(long library)> querySaveLibrary;
    // The library of the kind was loaded anew: the dialog's modified flag of the kind is cleared.
    std::function<void(long library)> clearLibraryModified;
};

class ToolSettingLibModel {
public:
    ToolSettingLibModel(LibToolCalls& kernel, ToolSettingLibView& view, long channel, long library,
                        int subKind, const CToolCatalog* catalog, ToolSettingLibHost host = {});

    // The window the item dialogs tell (message 11040); the parent unless set.
    void SetNotifyWindow(void* window) { m_notify = window; }

    void Start();
    void Close();
    // Opens the entry of a row in its item dialog for the channel.
    void PickRow(int row, bool fromDoubleClick);
    void Search(const LibSearchFields& fields);
    void ResetSearch();
    void ColumnClick(int column);
    void KindChanged(long code);
    void OpenLibrary();

    std::wstring CellText(int row, int column) { return m_list.CellText(row, column); }
    LibToolList& List() { return m_list; }
    std::vector<LibKindFilter> KindFilters() const { return LibraryKindFilters(m_library, m_subKind, true); }
    bool SizeFilterShown() const;
    long Library() const { return m_library; }
    int SubKind() const { return m_subKind; }

private:
    int16_t ViewFlags() const { return m_subKind == 1 ? 1 : 2; }
    std::uint32_t SubKindFlag() const { return m_subKind == 1 ? 0x10000000u : 0x20000000u; }
    void ShowLibraryInfo();

    LibToolCalls& m_kernel;
    ToolSettingLibView& m_view;
    long m_channel;
    long m_library;
    int m_subKind;
    const CToolCatalog* m_catalog;
    ToolSettingLibHost m_host;
    void* m_notify = nullptr;
    LibToolList m_list;
};
