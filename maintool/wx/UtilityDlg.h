// The utility's windows: the main dialog with its two tabs, the two pages and the about box.
#pragma once

#include <wx/dialog.h>
#include <wx/icon.h>
#include <wx/panel.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class CQxUtilityApp;
class wxBookCtrlEvent;
class wxButton;
class wxCheckBox;
class wxContextMenuEvent;
class wxNotebook;
class wxStaticText;

// Shows a message and waits for its answer; `information` adds the information icon.
using UtilityMessage = std::function<void(const std::wstring& text, bool information)>;
UtilityMessage DefaultUtilityMessage();

// A tab's page laid out from its template: its controls keep the template's layout, centred across
// the tab's display area and at its top.
class CTemplatePage : public wxPanel {
public:
    explicit CTemplatePage(wxWindow* parent);
    // The horizontal offset of the layout in a display area `areaWidth` pixels wide.
    int CentringOffset(int areaWidth) const { return (areaWidth - m_templateWidth) / 2; }

protected:
    // Creates the controls of template `id`; empty when the library has no such template.
    std::map<int, wxWindow*> CreateFromTemplate(const CQxUtilityApp& app, int id);

private:
    void PlaceControls();

    int m_templateWidth = 0;
    std::vector<std::pair<wxWindow*, wxPoint>> m_placed;
};

// The first tab: the registry trees of the saved window layouts.
class CCleanPage : public CTemplatePage {
public:
    CCleanPage(wxWindow* parent, CQxUtilityApp& app, UtilityMessage message);
    bool Created() const { return m_bCreated; }
    void OnExecute();

    wxButton* m_btnExecute = nullptr;
    wxCheckBox* m_chkMain = nullptr;
    wxCheckBox* m_chkBatch = nullptr;
    wxCheckBox* m_chkTolvar = nullptr;
    wxStaticText* m_lblClean = nullptr;

private:
    CQxUtilityApp& m_app;
    UtilityMessage m_message;
    bool m_bCreated = false;
};

// The second tab: the project file and the motion record files of the settings folder.
class CFileCleanPage : public CTemplatePage {
public:
    CFileCleanPage(wxWindow* parent, CQxUtilityApp& app, UtilityMessage message);
    bool Created() const { return m_bCreated; }
    void OnExecute();

    wxButton* m_btnExecute = nullptr;
    wxCheckBox* m_chkKeepFile = nullptr;
    wxCheckBox* m_chkMofFiles = nullptr;

private:
    CQxUtilityApp& m_app;
    UtilityMessage m_message;
    bool m_bCreated = false;
};

class CAboutDlg : public wxDialog {
public:
    CAboutDlg(wxWindow* parent, CQxUtilityApp& app);
    wxStaticText* m_label = nullptr;
};

class CQxUtilityDlg : public wxDialog {
public:
    // The command of the about item.
    static constexpr int kAboutCommand = 0x0010;

    CQxUtilityDlg(CQxUtilityApp& app, UtilityMessage message = DefaultUtilityMessage());

    // The menu that stands in for the window's system menu (a right click on the dialog) with the
    // about item of text `aboutText` (string 101); null when that text is empty.
    static wxMenu* CreateSystemMenu(const std::wstring& aboutText);
    // Runs the about box modally; tests replace it.
    std::function<void()> runAbout;

    wxNotebook* m_tabCtrl = nullptr;
    wxButton* m_btnClose = nullptr;
    std::vector<int> m_pageIds; // template id of the page each tab shows
    CCleanPage* m_cleanPage = nullptr;
    CFileCleanPage* m_fileCleanPage = nullptr;
    wxIcon m_hIcon;

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnSysCommand(wxCommandEvent& event);

    CQxUtilityApp& m_app;
    std::wstring m_aboutText;
};
