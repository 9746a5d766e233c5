/*
 * Sends context help from dialogs and sheets to one installed handler, and runs a settings sheet
 * that pairs a navigation tree with a tabless book of pages. Categories and pages are queued as
 * entries; the init-dialog event turns them into tree items and picks the start page. Page
 * changes, from code or tree, go through SetActivePage, which asks the old page, prepares the new
 * one, then moves book and tree. Pages shown at least once are remembered and hear OK or Cancel.
 * Create must run before pages are added, or they get no window here.
 */
#include "simstudio/uikit/wx/QxDialog.h"

#include <wx/button.h>
#include <wx/cshelp.h>
#include <wx/sizer.h>
#include <wx/simplebook.h>
#include <wx/treectrl.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include <stdexcept>

namespace {

QxHtmlHelpHandler& HelpHandler() {
    static QxHtmlHelpHandler handler;
    return handler;
}

// What a navigation tree item stands for: a category or a page.
class SheetItemData : public wxTreeItemData {
public:
    // One pointer is set and the other null, which is how OnTreeSelChanged tells a category from a
    // page. Neither target is owned.
    SheetItemData(CQxPropertySheet::Category* category, CQxPropertyPage* page) : category(category), page(page) {}
    CQxPropertySheet::Category* category;
    CQxPropertyPage* page;
};

// An id of 0 stays 0 instead of turning into the bare base, while 130 gives 0x20000 + 0x82 =
// 0x20082.
unsigned long HelpData(int helpId) {
    return helpId == 0 ? 0 : kQxDialogHelpBase + static_cast<unsigned long>(helpId);
}

} // namespace

void SetQxHtmlHelpHandler(QxHtmlHelpHandler handler) { HelpHandler() = std::move(handler); }

void QxHtmlHelp(unsigned long data, unsigned command) {
    if (HelpHandler()) HelpHandler()(data, command);
}

// ---- dialog

CQxDialog::CQxDialog(int templateId, wxWindow* parent) : m_helpId(templateId), m_parentWindow(parent) {
    Bind(wxEVT_HELP, &CQxDialog::OnContextHelp, this);
}

CQxDialog::~CQxDialog() = default;

// A help id that is already set wins over the template id: after a constructor id of 0,
// Create(205) makes it 205, but an id of 130 stays 130.
bool CQxDialog::Create(int templateId, wxWindow* parent, const wxString& title) {
    m_parentWindow = parent;
    if (m_helpId == 0) m_helpId = templateId;
    // The extra style has to be set before the window is created, or the help button may not
    // appear in the caption.
    SetExtraStyle(GetExtraStyle() | wxDIALOG_EX_CONTEXTHELP);
    return wxDialog::Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
}

void CQxDialog::OnContextHelp(wxHelpEvent&) {
    // Swallowed: the toolkit's own context-help mode never starts.
    QxHtmlHelp(HelpData(m_helpId), kQxHelpContext);
}

// ---- page

CQxPropertyPage::CQxPropertyPage(int templateId, const wxString& caption) : m_pageId(templateId), m_caption(caption) {}

CQxPropertyPage::~CQxPropertyPage() = default;

void CQxPropertyPage::OnOK() { NoteActivePage(); }

void CQxPropertyPage::OnCancel() { NoteActivePage(); }

void CQxPropertyPage::NoteActivePage() {
    auto* sheet = dynamic_cast<CQxPropertySheet*>(wxGetTopLevelParent(this));
    if (!sheet || sheet->IsActivePageNoted()) return;
    // Every shown page is asked; all would record the same page, so the first one does.
    if (CQxPropertyPage* active = sheet->GetActivePage()) sheet->RecordActivePage(active->GetPageId());
}

// ---- sheet

CQxPropertySheet::CQxPropertySheet(int startPageId) : m_startPageId(startPageId), m_activePageId(startPageId) {
    Bind(wxEVT_HELP, &CQxPropertySheet::OnContextHelp, this);
    // Skip lets the library's own init-dialog handling, which fills controls through their
    // validators, run after the pages are in place.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        OnInitSheet();
        event.Skip();
    });
    Bind(wxEVT_BUTTON, &CQxPropertySheet::OnButton, this);
}

CQxPropertySheet::~CQxPropertySheet() = default;

bool CQxPropertySheet::Create(wxWindow* parent, const wxString& title, int navigationWidth, bool showApply) {
    m_navigationWidth = navigationWidth;
    SetExtraStyle(GetExtraStyle() | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                          wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER))
        return false;
    m_book = new wxSimplebook(this, wxID_ANY);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxLEFT, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL), 0, wxLEFT, 5);
    if (showApply) buttons->Add(new wxButton(this, wxID_APPLY), 0, wxLEFT, 5);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    m_treeHolder = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(navigationWidth, -1));
    m_treeHolder->SetSizer(new wxBoxSizer(wxVERTICAL));
    body->Add(m_treeHolder, 0, wxEXPAND | wxALL, 1);
    body->Add(m_book, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND);
    // The buttons sit right-aligned, 5 pixels from the edges.
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
    return true;
}

// Categories are held by unique_ptr, so the returned pointer stays valid when the vector grows.
// The entry without a page gives the category its place in the tree even if no page follows.
CQxPropertySheet::Category* CQxPropertySheet::AddCategory(const wxString& name) {
    m_categories.push_back(std::make_unique<Category>());
    Category* category = m_categories.back().get();
    category->name = name;
    m_entries.push_back({category, nullptr, false});
    return category;
}

// A page that already has a parent is listed but neither created nor put in the book, and
// SetActivePage refuses pages the book does not hold.
void CQxPropertySheet::AddPageToCategory(Category* category, CQxPropertyPage* page) {
    if (m_book && page && !page->GetParent()) {
        page->Create(m_book, wxID_ANY);
        m_book->AddPage(page, page->GetCaption());
    }
    m_entries.push_back({category, page, false});
}

wxTreeCtrl* CQxPropertySheet::InitNavigationControl() {
    if (m_tree || !m_treeHolder) return m_tree;
    m_tree = new wxTreeCtrl(m_treeHolder, kQxSheetTreeId, wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN);
    m_treeHolder->GetSizer()->Add(m_tree, 1, wxEXPAND);
    const wxTreeItemId root = m_tree->AddRoot(wxString());
    // A category's item is made at its first entry, and all its entries are then marked so that
    // later ones reuse it. Queued as A, A/p1, B, A/p2, the tree becomes A with p1 and p2, then B.
    for (std::size_t n = 0; n < m_entries.size(); ++n) {
        Entry& entry = m_entries[n];
        if (!entry.inserted) {
            if (!entry.category) throw std::invalid_argument("sheet entry without category");
            Category* category = entry.category;
            // A parent category whose item does not exist yet counts as none, so the child lands
            // at the top level: a parent must be queued first.
            const wxTreeItemId parent = category->parent && category->parent->item.IsOk() ? category->parent->item : root;
            category->item = m_tree->AppendItem(parent, category->name, -1, -1, new SheetItemData(category, nullptr));
            for (Entry& other : m_entries)
                if (other.category == category) other.inserted = true;
        }
        if (entry.page && entry.category)
            m_tree->AppendItem(entry.category->item, entry.page->GetCaption(), -1, -1,
                               new SheetItemData(nullptr, entry.page));
    }
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &CQxPropertySheet::OnTreeSelChanged, this);
    return m_tree;
}

void CQxPropertySheet::OnInitSheet() {
    // The init event can come again when the dialog is shown again; the flag keeps the tree and
    // the current page.
    if (m_sheetInitialised) return;
    m_sheetInitialised = true;
    if (InitNavigationControl()) {
        {
            wxWindowUpdateLocker lock(m_tree);
            for (const Entry& entry : m_entries)
                if (entry.category && entry.category->item.IsOk()) m_tree->Expand(entry.category->item);
        }
        CQxPropertyPage* start = nullptr;
        if (m_startPageId != 0)
            for (const Entry& entry : m_entries)
                if (entry.page && entry.page->GetPageId() == m_startPageId) {
                    start = entry.page;
                    break;
                }
        // Without a matching start page the first page stays the default.
        if (!start)
            for (const Entry& entry : m_entries)
                if (entry.page) {
                    start = entry.page;
                    break;
                }
        if (start) SetActivePage(start);
    }
    // Sizing waits until the start page has built its controls in OnInitPage, so they count in the
    // fitted size; the tree height is read after that.
    Layout();
    Fit();
    if (m_tree) m_navigationHeight = m_tree->GetSize().GetHeight();
}

bool CQxPropertySheet::SetActivePage(CQxPropertyPage* page) {
    if (!page || !m_book) return false;
    const int index = m_book->FindPage(page);
    if (index == wxNOT_FOUND) return false;
    // A refusal calls this method again with the active page; as that page is then both old and
    // new, it is not asked twice and the recursion ends.
    if (m_activePage && page != m_activePage && !m_activePage->OnKillActive()) {
        // The active page refuses to be left: it stays, and the tree shows it selected again.
        SetActivePage(m_activePage);
        return false;
    }
    // The active page is changed before the tree selection below: the event that SelectItem raises
    // then finds its page already active and stops. The page also has its controls before the book
    // shows it.
    ActivateCurrent(page);
    m_book->ChangeSelection(static_cast<std::size_t>(index));
    if (m_tree) {
        // Show the page's item selected in the tree (its category opens to show it).
        wxTreeItemIdValue cookie;
        for (const Entry& entry : m_entries) {
            if (entry.page != page || !entry.category || !entry.category->item.IsOk()) continue;
            for (wxTreeItemId child = m_tree->GetFirstChild(entry.category->item, cookie); child.IsOk();
                 child = m_tree->GetNextChild(entry.category->item, cookie)) {
                auto* data = static_cast<SheetItemData*>(m_tree->GetItemData(child));
                if (data && data->page == page) {
                    m_tree->EnsureVisible(child);
                    if (m_tree->GetSelection() != child) m_tree->SelectItem(child);
                    return true;
                }
            }
        }
    }
    return true;
}

// The page is listed before OnInitPage runs, so activating it again from there does not initialise
// it a second time.
void CQxPropertySheet::ActivateCurrent(CQxPropertyPage* page) {
    m_activePage = page;
    for (CQxPropertyPage* shown : m_shownPages)
        if (shown == page) return;
    m_shownPages.push_back(page);
    page->OnInitPage();
}

void CQxPropertySheet::RecordActivePage(int pageId) {
    m_activePageId = pageId;
    m_activePageNoted = 1;
}

void CQxPropertySheet::OnTreeSelChanged(wxTreeEvent& event) {
    wxTreeItemId item = event.GetItem();
    if (!item.IsOk() || !m_tree) return;
    wxBusyCursor wait;
    CQxPropertyPage* active = m_activePage;
    const bool outerHandling = m_handlingTreeSelection;
    m_handlingTreeSelection = true;
    Category* passed = nullptr;
    bool passedWasExpanded = false;
    // Steps down from a category to its first child until a page is reached. After a click on a
    // closed category, passedWasExpanded is false; SetActivePage opens the category to show the
    // page, so it is collapsed again afterwards. An open category stays open.
    while (item.IsOk()) {
        auto* data = static_cast<SheetItemData*>(m_tree->GetItemData(item));
        if (!data) break;
        if (data->page) {
            if (data->page == active) break;
            if (!passed || passedWasExpanded) {
                SetActivePage(data->page);
            } else {
                wxWindowUpdateLocker lock(m_tree);
                SetActivePage(data->page);
                m_tree->Collapse(passed->item);
            }
            break;
        }
        // A click on a category opens its first page.
        if (!data->category) break;
        wxTreeItemIdValue cookie;
        const wxTreeItemId child = m_tree->GetFirstChild(item, cookie);
        if (!child.IsOk()) break;
        passed = data->category;
        passedWasExpanded = m_tree->IsExpanded(item);
        item = child;
    }
    m_handlingTreeSelection = outerHandling;
}

void CQxPropertySheet::OnContextHelp(wxHelpEvent& event) {
    if (!m_activePage) {
        event.Skip();
        return;
    }
    QxHtmlHelp(HelpData(m_activePage->GetPageId()), kQxHelpContext);
}

void CQxPropertySheet::OnButton(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id != wxID_OK && id != wxID_CANCEL) {
        event.Skip();
        return;
    }
    // Every page that was shown hears OK or Cancel, in the order it was first shown.
    for (CQxPropertyPage* page : m_shownPages)
        id == wxID_OK ? page->OnOK() : page->OnCancel();
    // When modal, the id becomes ShowModal's result; when modeless, the window is only hidden, not
    // destroyed.
    if (IsModal())
        EndModal(id);
    else
        Hide();
}
