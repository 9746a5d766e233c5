/*
 * Shows the model's records and passes user actions back to it. DoModal builds the controls
 * through OnInitDialog, and ShowModel copies the model's flags and row count into them, again
 * after each deletion or mark-all. The record list stores no cell text: OnCellInfo fills each cell
 * from the model on request, so a change needs only a new count or a redraw. Deletion, mark-all,
 * OK and Cancel do nothing while the model is busy.
 */
#include "simstudio/analysis/wx/SafeMonitorDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include <algorithm>

namespace {

wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(std::string(simstudiores::LoadString(id))));
}

// Packs red into the lowest byte: (255, 128, 0) gives 0x000080FF.
std::uint32_t ColorRef(const wxColour& c) {
    return static_cast<std::uint32_t>(c.Red()) | (static_cast<std::uint32_t>(c.Green()) << 8) |
           (static_cast<std::uint32_t>(c.Blue()) << 16);
}

constexpr std::uint32_t kChecked = 0x400;

} // namespace

// Only the window is created here. The control pointers stay null until OnInitDialog, which leaves
// room to set the mode first.
CSafeMonitor::CSafeMonitor(wxWindow* parent, SafeMonitorCalls& kernel)
    : CQxDialog(SafeMonitorModel::kTemplateId, parent), m_model(kernel) {
    Create(SafeMonitorModel::kTemplateId, parent, "SafeMonitor");
}

bool CSafeMonitor::OnInitDialog() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_plain = new wxListCtrl(this, SafeMonitorModel::kIdPlainList, wxDefaultPosition, wxSize(520, 240),
                             wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
    m_list = new CQxListCtrlEx(this, SafeMonitorModel::kIdList, wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    m_list->SetMinSize(wxSize(520, 240));
    // The toolkit draws the rows: the records' marks show only as the list's own check boxes.
    m_list->EnableCheckBoxes(true);
    top->Add(m_plain, 1, wxEXPAND | wxALL, 5);
    top->Add(m_list, 1, wxEXPAND | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_markAll = new wxCheckBox(this, SafeMonitorModel::kIdMarkAll, Text(1047));
    m_delete = new wxButton(this, SafeMonitorModel::kIdDelete, Text(1101));
    row->Add(m_markAll, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    row->Add(m_delete, 0, wxRIGHT, 10);
    row->AddStretchSpacer();
    row->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 5);
    row->Add(new wxButton(this, wxID_CANCEL, Text(2)));
    top->Add(row, 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);

    // The mode is read once, here, so SetMode must come before DoModal. A column with title id 0
    // gets a blank heading.
    if (m_model.Mode() == SafeMonitorModel::kRecordList) {
        for (int c = 0; c < SafeMonitorModel::kColumnCount; ++c) {
            const SafeMonitorColumn& column = SafeMonitorModel::kColumns[c];
            m_list->AppendColumn(column.titleId ? Text(column.titleId) : wxString(" "), wxLIST_FORMAT_LEFT, column.width);
        }
    }
    // Init comes before plainColumn, plainItems and the flags are read below.
    m_model.Init();
    m_plain->DeleteAllItems();
    // A report list shows its items only in columns, and deleting the items leaves the columns in
    // place, hence the count check.
    if (m_plain->GetColumnCount() == 0 && m_model.plainColumn) m_plain->AppendColumn(" ", wxLIST_FORMAT_LEFT, 500);
    for (const std::wstring& item : m_model.plainItems)
        m_plain->InsertItem(m_plain->GetItemCount(), wxString(item));
    ShowModel();

    // The list asks its parent for every cell.
    Bind(wxEVT_LISTEX_GETCELLINFO, &CSafeMonitor::OnCellInfo, this);
    Bind(wxEVT_LISTEX_CLICK, &CSafeMonitor::OnListClick, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, SafeMonitorModel::kIdDelete);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnMarkAll(); }, SafeMonitorModel::kIdMarkAll);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    // OnCancel would ignore a close while the model is busy; the veto also tells the sender that
    // the window stays.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (m_model.Busy()) {
            e.Veto();
            return;
        }
        OnCancel();
    });
    // Enter does not close the dialog.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        // Without Skip the key stops here and never reaches the default button. Other keys go on,
        // so Esc keeps its usual effect.
        if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) return;
        e.Skip();
    });
    return true;
}

// Run once per object, because OnInitDialog creates a new set of controls on each call.
int CSafeMonitor::DoModal() {
    OnInitDialog();
    return ShowModal();
}

// The controls must exist already. Layout comes last because a hidden list gives up its room to
// the other one; the lock holds painting back until then.
void CSafeMonitor::ShowModel() {
    wxWindowUpdateLocker lock(this);
    m_markAll->Show(m_model.buttonsShown);
    m_delete->Show(m_model.buttonsShown);
    m_markAll->Enable(m_model.buttonsEnabled);
    m_delete->Enable(m_model.buttonsEnabled);
    m_markAll->SetValue(m_model.markAllChecked);
    m_list->SetItemCount(m_model.RowCount() > 0 ? m_model.RowCount() : 0);
    m_list->Show(m_model.listShown);
    m_plain->Show(m_model.plainShown);
    m_list->Refresh();
    Layout();
}

void CSafeMonitor::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (event.GetList() != m_list || info == nullptr) return;
    SafeMonitorCell cell;
    // A cell the model does not supply leaves the list's record unchanged.
    if (!m_model.Cell(info->nRow, info->nColumn, cell)) return;
    info->strText = cell.text;
    info->strTip = cell.tip;
    if (cell.control == SafeMonitorCell::kCheckBox) {
        info->bCheckBox = 1;
        info->nCheckState = cell.on ? kChecked : 0;
    } else if (cell.control == SafeMonitorCell::kButton) {
        info->bButton = 1;
        info->nCheckWidth = cell.buttonWidth;
        info->nCheckState = cell.on ? kChecked : 0;
    }
    // The band colour is passed on unconverted, so the model must supply it in ColorRef's byte
    // order. The system colours are asked for per cell and so follow a theme change.
    info->clrBack = cell.bandColour ? cell.background : ColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    info->clrText = ColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    info->clrSelBack = ColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    info->clrSelText = ColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
}

void CSafeMonitor::OnListClick(CQxListNotifyEvent& event) {
    const LISTEXCLICK* click = event.GetClick();
    if (event.GetList() != m_list || !click || click->nRow < 0 || click->nColumn < 0) return;
    // The box and the button fill the first two cells.
    OnCellClick(click->nRow, click->nColumn, click->nColumn <= 1);
}

// The callback lets the model show a changed row while Click is still running: RefreshItem only
// marks it for painting, Update paints it at once.
void CSafeMonitor::OnCellClick(long row, int column, bool onControl) {
    const auto result = m_model.Click(row, column, onControl, [this, row] {
        m_list->RefreshItem(row);
        Update();
    });
    switch (result) {
    case SafeMonitorModel::ClickResult::kNone:
        return;
    case SafeMonitorModel::ClickResult::kRedraw:
    case SafeMonitorModel::ClickResult::kLoadFailed:
        m_list->RefreshItem(row);
        return;
    case SafeMonitorModel::ClickResult::kLoaded:
        // The 0 tells the caller that a record was loaded, apart from wxID_OK and wxID_CANCEL.
        // EndModal is valid only in a modal run; otherwise just the code is kept.
        if (IsModal())
            EndModal(0);
        else
            SetReturnCode(0);
        return;
    }
}

void CSafeMonitor::OnDelete() {
    if (m_model.Busy()) return;
    m_model.DeleteMarked();
    ShowModel();
}

void CSafeMonitor::OnMarkAll() {
    if (m_model.Busy()) return;
    // The box's new value goes to the model first, as ShowModel then sets the box from the model.
    m_model.MarkAll(m_markAll->GetValue());
    ShowModel();
}

void CSafeMonitor::OnOK() {
    if (m_model.Busy()) return;
    if (IsModal()) EndModal(wxID_OK);
}

void CSafeMonitor::OnCancel() {
    if (m_model.Busy()) return;
    if (IsModal()) EndModal(wxID_CANCEL);
}
