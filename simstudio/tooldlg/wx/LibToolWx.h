// The tool-library editor: a modal dialog with a tab per kernel library (tools, holders and
// attachments). The logic lives in LibToolModel; these windows show it. Include only from files built
// with the toolkit.
#pragma once

#include "simstudio/tooldlg/LibToolModel.h"
#include "simstudio/tooldlg/wx/ToolListWnd.h"

#include <wx/dialog.h>
#include <wx/panel.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CQxListCellEvent;
class CQxListCtrlEx;
class wxChoice;
class wxNotebook;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

struct LibToolEnv {
    LibToolCalls* kernel = nullptr;
    const CToolCatalog* catalog = nullptr;
    std::uint32_t editionFlags = 0;
    // The application's base folder, against which remembered library files are resolved.
    std::wstring baseFolder;
    std::function<void()> showMessages;
    // The tabs' questions; empty: a message box.
    std::function<LibAnswer(std::uint32_t stringId, bool withCancel)> ask;
};

// The filter fields shared by the tabs and the browser.
// What the library tab and the library browser share with their user: the environment's question
// box (or the toolkit's), the library file dialog, and their list's redraw lock.
LibAnswer AskLibraryQuestion(wxWindow* owner, const LibToolEnv& env, std::uint32_t stringId, bool withCancel);
void ShowLibraryInformation(wxWindow* owner, std::uint32_t stringId);
std::optional<std::wstring> ChooseLibraryFile(wxWindow* owner, bool save, int fileKind);
// Freezes the list for off and thaws it for on, paired by the lock count.
void SetLibraryListRedraw(wxWindow* list, int& locks, bool on);

struct LibSearchWidgets {
    wxChoice* kind = nullptr;
    wxTextCtrl* name = nullptr;
    wxTextCtrl* size[4] = {};       // minimum D, maximum D, minimum L, maximum L
    std::vector<wxWindow*> sizeRow; // the size labels, separators and fields
    // Adds the fields with the given control ids (name, then the four sizes) to `sizer`.
    void Build(wxWindow* parent, wxSizer* sizer, int nameId, const int (&sizeIds)[4]);
    void FillKinds(const std::vector<LibKindFilter>& filters);
    long SelectedKind() const;
    LibSearchFields Read() const;
    void ShowSize(bool show);
    void EnableSize(bool enable);

private:
    std::vector<long> m_codes;
};

// The list of a library view: a virtual report list answering cells from `cell`.
CQxListCtrlEx* CreateLibraryList(wxWindow* parent, int columns);
// Fits the list's columns to its width as the list model divides it.
void FitLibraryColumns(CQxListCtrlEx* list, const LibToolList& model, bool browser);
std::vector<int> SelectedLibraryRows(CQxListCtrlEx* list);

class CLibToolTab : public wxPanel, public LibToolTabView, public ToolEntryReceiver {
public:
    CLibToolTab(wxWindow* parent, long library, const LibToolEnv& env);
    ~CLibToolTab() override;
    static int TemplateId(long library) { return 741 + static_cast<int>(library); }

    LibToolTabModel& Model() { return *m_model; }
    CQxListCtrlEx* List() const { return m_pList; }
    const LibSearchWidgets& SearchFields() const { return m_search; }
    // The tab's part of closing the editor: the save question and the view freed.
    void CloseTab();

    // LibToolTabView
    void SetItemCount(int count) override;
    void ShowPath(const std::wstring& path) override;
    void ShowTotal(long total) override;
    void SetRedraw(bool on) override;
    void Repaint() override;
    void ShowMessageDialog() override;
    void ShowInformation(std::uint32_t stringId) override;
    LibAnswer Ask(std::uint32_t stringId, bool withCancel) override;
    std::optional<std::wstring> ChooseFile(bool save, int fileKind) override;
    void EnableSizeFilter(bool enable) override;
    void FocusList() override;
    void* Window() override { return static_cast<wxWindow*>(this); }

    // ToolEntryReceiver: an item dialog stored an entry.
    void OnToolEntryStored(long list, std::uint32_t kindBits) override;

private:
    void OnCellInfo(CQxListCellEvent& event);
    void RunCommand(int id);

    LibToolEnv m_env;
    long m_library;
    std::unique_ptr<LibToolTabModel> m_model;
    CQxListCtrlEx* m_pList = nullptr;
    wxTextCtrl* m_pPath = nullptr;
    wxTextCtrl* m_pTotal = nullptr;
    LibSearchWidgets m_search;
    int m_redrawLocks = 0;
    bool m_closed = false;
};

class CLibTool : public wxDialog {
public:
    static constexpr int kTemplateId = 737;
    static constexpr int kTabsId = 2402;

    CLibTool(wxWindow* parent, LibToolEnv env);
    ~CLibTool() override;

    int DoModal() { return ShowModal(); }
    // The tab of a library; null when the editor has none.
    CLibToolTab* Tab(long library) const;
    wxNotebook* Tabs() const { return m_pTabs; }

private:
    void CloseTabs();

    LibToolEnv m_env;
    LibToolDialogModel m_model;
    wxNotebook* m_pTabs = nullptr;
    std::vector<CLibToolTab*> m_tabs;
    bool m_closed = false;
};
