// The bases of the program's dialogs, settings pages and settings sheets: context help routed to the
// application's help with the dialog's or the active page's help id, and a sheet whose tree shows
// categories and pages in the order they were added. Include only from files built with the toolkit.
#pragma once

#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/treebase.h>

#include <functional>
#include <memory>
#include <vector>

class wxSimplebook;
class wxTreeCtrl;
class wxTreeEvent;
class wxHelpEvent;
class CQxPropertySheet;
struct tagGUIPackParams;

// Command of the application's help that opens the topic of a context id.
inline constexpr unsigned kQxHelpContext = 15;
// Dialog and page help ids are shown as this base plus the id.
inline constexpr unsigned long kQxDialogHelpBase = 0x20000;
// The navigation tree's window id.
inline constexpr int kQxSheetTreeId = 101;

// The application's help entry point (data, command); empty shows no help.
using QxHtmlHelpHandler = std::function<void(unsigned long data, unsigned command)>;
void SetQxHtmlHelpHandler(QxHtmlHelpHandler handler);
void QxHtmlHelp(unsigned long data, unsigned command);

class CQxDialog : public wxDialog {
public:
    // Keeps the template id (the default help id) and the parent; the window comes with Create.
    CQxDialog(int templateId, wxWindow* parent);
    ~CQxDialog() override;

    // Creates the dialog window, modeless until ShowModal, with the caption's help button.
    bool Create(int templateId, wxWindow* parent, const wxString& title = wxString());

    int GetHelpId() const { return m_helpId; }
    void SetHelpId(int helpId) { m_helpId = helpId; }
    // The parent given to the constructor or to Create.
    wxWindow* GetParentWindow() const { return m_parentWindow; }

private:
    void OnContextHelp(wxHelpEvent& event);

    int m_helpId = 0;
    wxWindow* m_parentWindow = nullptr;
};

class CQxPropertyPage : public wxPanel {
public:
    // The template id is the page id: its help id and the key of the sheet's start page.
    CQxPropertyPage(int templateId, const wxString& caption);
    ~CQxPropertyPage() override;

    int GetPageId() const { return m_pageId; }
    const wxString& GetCaption() const { return m_caption; }

    // Called once, when the page is first shown: a derived page builds its controls here.
    virtual void OnInitPage() {}
    // The owner of a settings sheet fills a page from a pack before the sheet opens and collects its
    // values into a cleared pack after OK; pages that talk to the kernel themselves keep these empty.
    virtual void LoadFromPack(const tagGUIPackParams& /*pack*/) {}
    virtual void StoreToPack(tagGUIPackParams& /*pack*/) {}
    // Asked before the sheet shows another page; false keeps this page shown.
    virtual bool OnKillActive() { return true; }
    // The sheet's OK and Cancel reach every page that was shown; overrides call these first.
    virtual void OnOK();
    virtual void OnCancel();

    // Tells the owning sheet which page was active when it closed (the first page asked wins).
    void NoteActivePage();

private:
    int m_pageId = 0;
    wxString m_caption;
};

class CQxPropertySheet : public wxDialog {
public:
    struct Category {
        wxString name;
        Category* parent = nullptr;
        wxTreeItemId item;
    };

    explicit CQxPropertySheet(int startPageId = 0);
    ~CQxPropertySheet() override;

    // Creates the sheet window; the tree is navigationWidth pixels wide. showApply adds Apply.
    bool Create(wxWindow* parent, const wxString& title, int navigationWidth = 200, bool showApply = false);

    // A top-level category; declare it before its pages.
    Category* AddCategory(const wxString& name);
    // Adds the page (a new window of the sheet's page area) under the category.
    void AddPageToCategory(Category* category, CQxPropertyPage* page);

    // Builds the tree, expands all categories and shows the start page; run by InitDialog (and so by
    // ShowModal). Throws std::invalid_argument for an entry without category.
    void OnInitSheet();

    CQxPropertyPage* GetActivePage() const { return m_activePage; }
    bool SetActivePage(CQxPropertyPage* page);
    int GetStartPageId() const { return m_startPageId; }
    // The page id of the page that was active when the sheet closed (the start page id before).
    int GetActivePageId() const { return m_activePageId; }
    bool IsActivePageNoted() const { return m_activePageNoted != 0; }
    void RecordActivePage(int pageId);

    wxTreeCtrl* GetNavigationTree() const { return m_tree; }
    int GetNavigationHeight() const { return m_navigationHeight; }

private:
    struct Entry {
        Category* category = nullptr;
        CQxPropertyPage* page = nullptr;
        bool inserted = false;
    };

    wxTreeCtrl* InitNavigationControl();
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnContextHelp(wxHelpEvent& event);
    void OnButton(wxCommandEvent& event);
    void ActivateCurrent(CQxPropertyPage* page);

    int m_startPageId = 0;
    int m_activePageId = 0;
    int m_activePageNoted = 0;
    int m_navigationHeight = 0;
    int m_navigationWidth = 200;
    bool m_handlingTreeSelection = false;
    bool m_sheetInitialised = false;
    std::vector<Entry> m_entries;
    std::vector<std::unique_ptr<Category>> m_categories;
    std::vector<CQxPropertyPage*> m_shownPages; // pages that were shown, in order
    wxTreeCtrl* m_tree = nullptr;
    wxSimplebook* m_book = nullptr;
    wxPanel* m_treeHolder = nullptr;
    CQxPropertyPage* m_activePage = nullptr;
};
