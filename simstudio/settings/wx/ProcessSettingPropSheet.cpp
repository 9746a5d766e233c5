/*
 * Builds the pages of the process settings sheet and ties their controls to toolkit-free models
 * that work on the kernel. A page's OnInitPage creates the controls and fills them, edits go into
 * the model while the sheet is open, and OnOK has the model write to the kernel before it passes
 * on to the base class. Lists hold no texts of their own: they ask the page or the channel list
 * for a cell when they draw it. The sheet owns its pages through unique_ptr although a book
 * control is their window parent, so its destructor detaches them first.
 */
#include "simstudio/settings/wx/ProcessSettingPropSheet.h"

#include "simstudio/settings/ProcessCalls.h"
#include "simstudio/settings/wx/ProcessCoord.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/tooldlg/wx/TextImportWx.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <climits>
#include <cstring>
#include <map>

namespace {

constexpr int kAxisList = 1141;
constexpr int kInitialToolCheck = 1142;
constexpr int kTabs = 1143;
constexpr int kCalculatorButton = 2213;
constexpr int kImportButton = 2528;
constexpr int kImportText = 767;
constexpr int kFirstCentreEdit = 1022;
constexpr int kCmdClear = 33020;
// Taken off a command number to make the menu id: 33020 becomes 13020, which fits a signed 16-bit
// id. The answer of the popup menu must be compared with the same reduced number.
constexpr int kMenuOffset = 20000;
constexpr int kSheetTitle = 20320;
// Captions in column order; OnInitPage reads exactly six of them.
constexpr int kAxisColumns[] = {332, 1043, 20307, 20308, 20309, 20310};

// With no callback installed the application counts as idle, so cells stay editable.
bool Idle() {
    const auto& idle = GetSettingsPageEnv().isInteractiveIdle;
    return !idle || idle();
}

// A channel's work-coordinate list as the text import's target: rows by display index.
class CoordListImportTarget : public TextImportCoordTarget {
public:
    explicit CoordListImportTarget(CProcessCoord& list) : m_list(list) {}
    void SetRowValues(long row, const std::map<wchar_t, double>& values) override {
        // The range is checked before the cast, as a row beyond int could otherwise narrow to the
        // index of a different row.
        if (row < 0 || row > INT_MAX) return;
        m_list.Model().SetRowFromAxisMap(static_cast<int>(row), values);
    }

private:
    // Not owned; the list must outlive the import, which holds because ImportText keeps this
    // object on its stack.
    CProcessCoord& m_list;
};

// Does nothing when the environment has no message callback.
void ShowKernelMessages(wxWindow* page) {
    if (GetSettingsPageEnv().showMessage) GetSettingsPageEnv().showMessage(page, 0, true);
}

} // namespace

// ---------------------------------------------------------------- axes

CProcessAxisSetting::CProcessAxisSetting(ProcessCalls& kernel, int decimals)
    : CQxPropertyPage(kTemplateId, SettingsString(kTemplateId)), m_model(kernel, decimals) {}

void CProcessAxisSetting::OnInitPage() {
    // Must come before SetItemCount below, which takes the row count from the loaded model.
    m_model.Load();
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_list = new CQxListCtrlEx(this, kAxisList, wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    for (int c = 0; c < 6; ++c) m_list->InsertColumn(c, SettingsString(kAxisColumns[c]), wxLIST_FORMAT_LEFT, 80);
    m_list->SetItemCount(m_model.RowCount());
    m_list->SetBackgroundColour(*wxWHITE);
    m_list->m_bCellCursor = 1;
    top->Add(m_list, 1, wxEXPAND | wxALL, 5);
    m_check = new wxCheckBox(this, kInitialToolCheck, SettingsString(kInitialToolCheck));
    m_check->SetValue(m_model.InitialToolFromM());
    top->Add(m_check, 0, wxALL, 5);
    SetSizer(top);
    // These handlers sit on the page and not on the list, so each of them compares the event's
    // list with m_list before it acts.
    Bind(wxEVT_LISTEX_GETCELLINFO, &CProcessAxisSetting::OnCellInfo, this);
    Bind(wxEVT_LISTEX_BEGINEDIT, &CProcessAxisSetting::OnBeginEdit, this);
    Bind(wxEVT_LISTEX_ENDEDIT, &CProcessAxisSetting::OnEndEdit, this);
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent& e) {
        if (!m_model.HasMenu(static_cast<int>(e.GetIndex()))) return;
        wxMenu menu;
        const wxString text = SettingsString(kCmdClear);
        // The string holds parts separated by newlines and the menu shows the second one:
        // "a\nb\nc" gives "b".
        menu.Append(kCmdClear - kMenuOffset, text.AfterFirst('\n').BeforeFirst('\n'));
        // A dismissed menu returns an id that does not match, so the rows stay as they are.
        if (GetPopupMenuSelectionFromUser(menu) == kCmdClear - kMenuOffset) ClearSelectedRows();
    });
}

void CProcessAxisSetting::ClearSelectedRows() {
    std::vector<int> rows;
    // GetNextItem starts before the first row at -1 and returns -1 after the last selected one.
    // The indices are gathered first and the model clears them in one call.
    for (long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = m_list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(item));
    m_model.ClearRows(rows);
    m_list->Refresh();
}

// Answers the list's request for one cell. Whether a cell can be edited is asked of the model each
// time, so it may differ from row to row and column to column.
void CProcessAxisSetting::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (event.GetList() != m_list || info == nullptr) return;
    info->strText = m_model.CellText(info->nRow, info->nColumn);
    info->nKind = m_model.CellEditable(info->nRow, info->nColumn) ? LISTEX_CELL_EDIT : LISTEX_CELL_NONE;
}

void CProcessAxisSetting::OnBeginEdit(CQxListNotifyEvent& event) {
    // The answer is 1 only for this page's list while the application is idle; otherwise it is 0.
    event.SetAnswer(event.GetList() == m_list && Idle() ? 1 : 0);
}

void CProcessAxisSetting::OnEndEdit(CQxListNotifyEvent& event) {
    if (event.GetList() != m_list || event.GetText() == nullptr) return;
    // The cell is drawn again only if the model took the text; the list then fetches the new text
    // through OnCellInfo.
    if (m_model.EditCell(static_cast<int>(event.GetRow()), static_cast<int>(event.GetColumn()), *event.GetText()))
        m_list->RedrawCell(event.GetRow(), event.GetColumn());
}

void CProcessAxisSetting::OnOK() {
    // The check box has no handler of its own, so its state reaches the model only here and must
    // be set before Save.
    m_model.SetInitialToolFromM(m_check->GetValue());
    // A failed Save shows the kernel's messages, and the base class OnOK still runs.
    if (!m_model.Save()) ShowKernelMessages(this);
    NoteActivePage();
    CQxPropertyPage::OnOK();
}

// ---------------------------------------------------------------- work coordinates

CProcessCoordSetting::CProcessCoordSetting(ProcessCalls& kernel, int decimals, ProcessCalculator calculator)
    : CQxPropertyPage(kTemplateId, SettingsString(kTemplateId)), m_kernel(kernel), m_decimals(decimals),
      m_calculator(std::move(calculator)), m_channelCount(static_cast<int>(kernel.guiGetChCount())) {}

// Creates one editable list per channel. Array entries for channels that do not exist stay null,
// which List and OnOK rely on.
void CProcessCoordSetting::OnInitPage() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_tabs = new wxNotebook(this, kTabs);
    // The second bound protects m_lists, which has room for kMaxChannels entries however many
    // channels the kernel reports.
    for (int i = 0; i < m_channelCount && i < ProcessCoordPageModel::kMaxChannels; ++i) {
        // The notebook is the parent and deletes the list; m_lists only points to it.
        m_lists[i] = new CProcessCoord(m_tabs, m_kernel, i, false, m_decimals);
        m_tabs->AddPage(m_lists[i], wxString(ProcessCoordPageModel::TabText(i)));
    }
    top->Add(m_tabs, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* calc = new wxButton(this, kCalculatorButton, SettingsString(kCalculatorButton));
    auto* import = new wxButton(this, kImportButton, SettingsString(kImportText));
    // The text import needs the application's import manager with a work-coordinate format.
    import->Enable(HasTextImportFormat(text_import::kCoordData));
    calc->Enable(static_cast<bool>(m_calculator));
    buttons->Add(calc, 0, wxRIGHT, 5);
    buttons->Add(import, 0);
    top->Add(buttons, 0, wxALL, 5);
    SetSizer(top);
    // An empty notebook has no page to select, hence the test. The handler is bound afterwards, so
    // this first selection does not run it.
    if (m_tabs->GetPageCount() > 0) m_tabs->SetSelection(static_cast<size_t>(m_currentTab));
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        // Page events travel up from child windows, so one from a book inside a tab must not
        // change m_currentTab.
        if (e.GetEventObject() == m_tabs) m_currentTab = e.GetSelection();
        e.Skip();
    });
    calc->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunCalculator(); });
    import->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ImportText(); });
}

long CProcessCoordSetting::ImportText() {
    CProcessCoord* list = List(m_currentTab);
    if (list == nullptr || g_pTextInputManager == nullptr) return 0;
    // The parser writes through this target straight into the list's model, which does not draw
    // anything; that is why a successful import redraws the list below.
    CoordListImportTarget target(*list);
    CTextInputCoord parser(&target);
    const long result = ImportTextFile(text_import::kCoordData, parser, this);
    if (result > 0) {
        list->Redraw();
        // The list's owner hears of changed values as after an edit.
        if (list->onNotify) list->onNotify(true);
    }
    return result;
}

CProcessCoord* CProcessCoordSetting::List(int tab) const {
    return tab >= 0 && tab < ProcessCoordPageModel::kMaxChannels ? m_lists[tab] : nullptr;
}

void CProcessCoordSetting::SelectTab(int tab) {
    // Before OnInitPage there is no notebook, and the call is ignored like one with a tab out of
    // range.
    if (m_tabs == nullptr || tab < 0 || tab >= static_cast<int>(m_tabs->GetPageCount())) return;
    // ChangeSelection sends no page-changed event, unlike SetSelection, so m_currentTab has to be
    // set by hand.
    m_tabs->ChangeSelection(static_cast<size_t>(tab));
    m_currentTab = tab;
}

// Hands the selected row to the calculator and puts its result back through the same kind of pack.
// The slots change meaning on the way: going in, slot 0 is the channel and slot 1 the number;
// coming back, slot 0 is the chosen number.
void CProcessCoordSetting::RunCalculator() {
    CProcessCoord* list = List(m_currentTab);
    if (!m_calculator || list == nullptr) return;
    auto pack = std::make_unique<tagGUIPackParams>();
    // Anything GetSelection does not fill then reads as 0.
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    list->GetSelection(pack.get());
    long chosen = 0;
    std::array<double, 6> result{};
    // When the calculator returns false, the row is left untouched.
    if (!m_calculator(this, PackIntSlot(*pack, 0), PackIntSlot(*pack, 1),
                      {pack->dValueEx[0], pack->dValueEx[1], pack->dValueEx[2]}, chosen, result))
        return;
    // Clears the channel, the old number and the old values, so that SetRowFromPack sees nothing
    // but the result.
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    PackIntSlot(*pack, 0) = static_cast<int32_t>(chosen);
    for (int i = 0; i < 6; ++i) pack->dValueEx[i] = result[i];
    list->SetRowFromPack(pack.get());
}

void CProcessCoordSetting::OnOK() {
    // All channels are saved, not just the tab on show. If the page was never initialised, every
    // entry is null and nothing is written.
    for (CProcessCoord* list : m_lists)
        if (list != nullptr) list->SaveToKernel();
    NoteActivePage();
    CQxPropertyPage::OnOK();
}

// ---------------------------------------------------------------- rotary centres

CProcessTableSetting::CProcessTableSetting(ProcessCalls& kernel, int decimals, int processTableSetting)
    : CQxPropertyPage(kTemplateId, SettingsString(kTemplateId)), m_model(kernel, decimals), m_decimals(decimals),
      m_setting(processTableSetting) {}

void CProcessTableSetting::OnInitPage() {
    m_model.Load();
    auto* grid = new wxFlexGridSizer(4, 5, 5);
    // Rows A, B, C: the two coordinates that matter for the rotation, then the one along its axis.
    const int layout[3][3] = {{0, 1, 6}, {2, 3, 7}, {4, 5, 8}};
    // Labels take the ids 1144 to 1146. A field's id is 1022 plus its index, so field 7, the last
    // one of row B, has the id 1029.
    for (int r = 0; r < 3; ++r) {
        grid->Add(new wxStaticText(this, 1144 + r, SettingsString(1144 + r)), 0, wxALIGN_CENTER_VERTICAL);
        for (int k : layout[r]) {
            auto* edit = new CQxEdit(this, kFirstCentreEdit + k);
            // The six coordinates across the rotation axes take numbers with the sheet's decimals;
            // fields 6 to 8 keep the edit's default mode.
            if (k < 6) {
                edit->m_mode = CQxEdit::kModeNumber;
                edit->m_decimalCount = m_decimals;
                edit->m_trimZeros = false;
            }
            edit->ChangeValue(wxString(m_model.Text(k)));
            edit->Enable(ProcessTableModel::EditsEnabled(m_setting));
            // The text goes to the model, is committed there and is read back, so the field shows
            // the model's form of what was typed. ChangeValue sends no text event.
            edit->Bind(EVT_QXEDIT_COMMIT, [this, k](wxCommandEvent&) {
                m_model.SetText(k, m_edits[k]->GetValue().ToStdWstring());
                m_model.Commit(k);
                m_edits[k]->ChangeValue(wxString(m_model.Text(k)));
            });
            m_edits[k] = edit;
            grid->Add(edit, 1, wxEXPAND);
        }
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
}

void CProcessTableSetting::OnOK() {
    for (int k = 0; k < ProcessTableModel::kEdits; ++k)
        if (m_edits[k] != nullptr) m_model.SetText(k, m_edits[k]->GetValue().ToStdWstring());
    m_model.Save();
    NoteActivePage();
    CQxPropertyPage::OnOK();
}

// ---------------------------------------------------------------- sheet

CProcessSettingPropSheet::CProcessSettingPropSheet(int startPageId, wxWindow* parent, ProcessCalls& kernel,
                                                   int decimals, int processTableSetting, ProcessCalculator calculator)
    : CQxPropertySheet(startPageId), m_axis(std::make_unique<CProcessAxisSetting>(kernel, decimals)),
      m_coord(std::make_unique<CProcessCoordSetting>(kernel, decimals, std::move(calculator))),
      m_table(std::make_unique<CProcessTableSetting>(kernel, decimals, processTableSetting)) {
    Create(parent, SettingsString(kSheetTitle), 150, false);
    Category* category = AddCategory(SettingsString(kSheetTitle));
    // The sheet gets plain pointers; ownership stays with the unique_ptr members.
    AddPageToCategory(category, m_axis.get());
    AddPageToCategory(category, m_coord.get());
    AddPageToCategory(category, m_table.get());
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        OnInitSheet();
        // Set after OnInitSheet, so this title stands whatever that call leaves behind. Skip lets
        // the default dialog initialisation go on.
        SetTitle(SettingsString(kSheetTitle));
        event.Skip();
    });
}

CProcessSettingPropSheet::~CProcessSettingPropSheet() {
    // The book must not see deleted pages: they leave it before they go.
    for (CQxPropertyPage* page : {static_cast<CQxPropertyPage*>(m_table.get()), static_cast<CQxPropertyPage*>(m_coord.get()),
                                  static_cast<CQxPropertyPage*>(m_axis.get())}) {
        // The cast gives null for a page whose parent is not a book, and such a page needs no
        // detaching.
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(page->GetParent())) {
            const int index = book->FindPage(page);
            // RemovePage takes the page out without deleting it; DeletePage would destroy an
            // object that the unique_ptr still owns.
            if (index != wxNOT_FOUND) book->RemovePage(static_cast<std::size_t>(index));
        }
    }
    // Done while the sheet's window still exists: a deleted page takes itself off its parent's
    // child list, so the base destructor does not delete it again.
    m_table.reset();
    m_coord.reset();
    m_axis.reset();
}
