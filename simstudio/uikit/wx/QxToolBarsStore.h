// The tool bars' saved layout in the settings store, turned into the layout XML and back. Works on
// one tree: base path + "QxToolBar-<id>/" keys holding "Buttons", each with a "BasePane-<id>/"
// subkey ("IsVisible") and a "Pane-<id>/" subkey (the docking values). Include only from files built
// with the toolkit.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

struct QXTOOLBARSTOREDATA {
    // For a tool-bar key its id, for a pane key the index of its tool-bar key.
    std::int64_t number = 0;
    std::wstring name;
};

// Deletes a settings tree with all its subkeys; 0 for an empty path or when nothing was deleted.
int DeleteSettingsTree(const wxString& path);

class CQxToolBarsStore {
public:
    // `basePath` ends in "/"; a read-only store never writes.
    CQxToolBarsStore(bool readOnly, const wxString& basePath);

    // All nonzero on success.
    int CollectToolBarKeys();
    int CollectPaneKeys();
    // Every tool bar docked and hidden, until the imported file says otherwise.
    int ResetPaneFlags();
    int ExportToXml(const wxString& xmlPath);
    int ImportFromXml(const wxString& xmlPath);
    int CopyToProfile(const wxString& profilePath);

    const std::vector<QXTOOLBARSTOREDATA>& ToolBarKeys() const { return m_toolBars; }
    const std::vector<QXTOOLBARSTOREDATA>& PaneKeys() const { return m_panes; }

    // Values of the two pane subkeys.
    static constexpr const char* kVisibleValue = "IsVisible";
    static constexpr const char* kPaneValues[] = {"RectRecentFloat", "RectRecentDocked", "RecentFrameAlignment",
                                                  "RecentRowIndex",  "IsFloating",       "MRUWidth"};
    // The docking side of a tool bar docked on the left, also what a file without one gets.
    static constexpr long kAlignLeft = 4096;

private:
    wxString PanePath(const QXTOOLBARSTOREDATA& pane) const;
    bool Write(const wxString& path, const wxString& name, long value);
    bool Write(const wxString& path, const wxString& name, const wxString& value);

    bool m_bReadOnly;
    wxString m_strBasePath;
    std::vector<QXTOOLBARSTOREDATA> m_toolBars;
    std::vector<QXTOOLBARSTOREDATA> m_panes;
};
