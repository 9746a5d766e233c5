// The NC panes' window pieces around one editor view: the frame that holds the view of a file and
// knows its pane and file index, and the tab control that keeps the file's frame on its whole client
// area. Include only from files built with the toolkit.
#pragma once

#include <wx/panel.h>
#include <wx/string.h>

#include <vector>

class CNcStatWndWx;
class CNcView;
class CNcDoc;

// Holds the view of one file of a pane. Its file leaves the pane and the program store when the
// frame's window is destroyed.
class CNcFrame : public wxPanel {
public:
    CNcFrame() = default;
    ~CNcFrame() override;

    // Stores channel, help id (kFirstPaneId + channel), file index and pane, creates the window on
    // `parent` and the view over `doc` in it.
    bool Create(int channel, int file, CNcStatWndWx* pane, wxWindow* parent, CNcDoc& doc);

    // The next (or previous) bookmark of the channel: its file's tab is selected and the caret goes
    // to the start of its line. True when one was found and shown.
    bool JumpToBookmark(bool previous);
    // 0x10000 + help id, 0 without one.
    long HelpHitTest() const { return m_nHelpId ? 0x10000 + m_nHelpId : 0; }

    int GetChannel() const { return m_nChannel; }
    int GetFileIndex() const { return m_nFile; }
    void SetFileIndex(int file) { m_nFile = file; }
    CNcStatWndWx* GetPane() const { return m_pPane; }
    CNcView* GetView() const { return m_pView; }

private:
    int m_nChannel = -1;
    long m_nHelpId = 0;
    CNcStatWndWx* m_pPane = nullptr;
    int m_nFile = -1;
    CNcView* m_pView = nullptr;
};

// A plain child window of the pane holding its files' frames, one shown at a time.
class CNcTabCtrl : public wxWindow {
public:
    CNcTabCtrl(CNcStatWndWx* owner, wxWindow* parent);
    ~CNcTabCtrl() override;

    void InsertTab(wxWindow* window, int position, bool maclib);
    bool RemoveTab(int position);
    bool SelectTab(int position, bool focus);
    // The tab's record of a window that is being destroyed goes without touching the window.
    void ForgetWindow(wxWindow* window);

    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    int GetCurrent() const { return m_nCurrent; }
    int GetProgramTabCount() const { return m_nProgramTabs; }
    wxWindow* GetTabWindow(int position) const;
    wxString GetLabel(int position) const;
    void SetLabel(int position, const wxString& label);
    CNcStatWndWx* GetOwner() const { return m_pOwner; }

private:
    struct NcTabInfo {
        wxWindow* window;
        wxString label;
    };
    void OnSize(wxSizeEvent& event);

    std::vector<NcTabInfo> m_tabs;
    int m_nCurrent = -1;
    int m_nProgramTabs = 0;
    CNcStatWndWx* m_pOwner;
};
