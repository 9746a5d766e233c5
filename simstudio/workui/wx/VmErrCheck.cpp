/*
 * Shows the result of a check as a summary list, alarm and warning counts and a message list with
 * a detail field. The lists hold no text of their own: they ask for cells through an event that
 * OnCellInfo answers from VmErrCheckModel. OnInitDialog therefore opens the model first and then
 * gives each list its row count. Selecting a message fills the detail field, and the write button
 * saves the model's text to a chosen file.
 */
#include "simstudio/workui/wx/VmErrCheck.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxColorRef.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudiores/StringTable.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <ctime>

namespace {

wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

// Gathers the texts the model needs, so that it can build its rows without loading strings itself.
// The four row labels keep the order of the id table.
VmErrCheckTexts CheckTexts() {
    VmErrCheckTexts t;
    const std::uint32_t rows[4] = {20327, 332, 20330, 20326};
    for (int i = 0; i < 4; ++i)
        t.rowLabels[i] = Text(rows[i]).ToStdWstring();
    t.alarmLabel = Text(301).ToStdWstring();
    t.warningLabel = Text(302).ToStdWstring();
    t.summaryTitle = Text(20558).ToStdWstring();
    t.messageTitle = Text(20564).ToStdWstring();
    return t;
}

constexpr int kTextFileKind = 18;
constexpr int kWriteButton = 1872;

// The list's width less its frame, less a vertical scroll bar when the rows do not fit on one page.
int UsableWidth(CQxListCtrlEx* list) {
    int width = list->GetClientSize().x - 4;
    if (list->GetItemCount() > list->GetCountPerPage())
        width -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
    // The floor of 10 keeps the width positive even when the list has almost no client area.
    return std::max(width, 10);
}

} // namespace

CVmErrCheck::CVmErrCheck(wxWindow* parent, VmModelCalls& kernel, std::uint32_t alarmColour,
                         std::uint32_t warningColour)
    : CQxDialog(kTemplateId, parent), m_model(kernel, CheckTexts(), alarmColour, warningColour) {
    Create(kTemplateId, parent, Text(kTemplateId));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, Text(20558)), 0, wxLEFT | wxRIGHT | wxTOP, 6);
    m_pSummary = new CQxListCtrlEx(this, wxID_ANY, wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    m_pSummary->SetMinSize(wxSize(360, 110));
    sizer->Add(m_pSummary, 0, wxEXPAND | wxALL, 6);
    auto* counts = new wxBoxSizer(wxHORIZONTAL);
    counts->Add(new wxStaticText(this, wxID_ANY, Text(301)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pAlarms = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(60, -1), wxTE_READONLY);
    counts->Add(m_pAlarms, 0, wxRIGHT, 12);
    counts->Add(new wxStaticText(this, wxID_ANY, Text(302)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pWarnings =
        new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(60, -1), wxTE_READONLY);
    counts->Add(m_pWarnings, 0);
    sizer->Add(counts, 0, wxLEFT | wxRIGHT, 6);
    sizer->Add(new wxStaticText(this, wxID_ANY, Text(20564)), 0, wxLEFT | wxRIGHT | wxTOP, 6);
    m_pMessages = new CQxListCtrlEx(this, wxID_ANY, wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    m_pMessages->SetMinSize(wxSize(360, 160));
    sizer->Add(m_pMessages, 1, wxEXPAND | wxALL, 6);
    m_pDetail = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, 50),
                               wxTE_MULTILINE | wxTE_READONLY);
    sizer->Add(m_pDetail, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* write = new wxButton(this, kWriteButton, Text(1872));
    buttons->Add(write, 0, wxRIGHT, 6);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);

    // One icon per message class (0 to 2) and a spare.
    m_pIcons = std::make_unique<wxImageList>(16, 16, true, 5);
    // The position in this list is the icon number that MessageCell returns, so icon 2 shows the
    // error image. Reordering the entries would change the icons of the messages.
    for (const char* art : {wxART_INFORMATION, wxART_WARNING, wxART_ERROR, wxART_QUESTION, wxART_INFORMATION})
        m_pIcons->Add(wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX, wxSize(16, 16)));
    m_pMessages->m_pImageList = m_pIcons.get();
    // SetImageList does not take ownership, so m_pIcons must live as long as the list uses it.
    m_pMessages->SetImageList(m_pIcons.get(), wxIMAGE_LIST_SMALL);

    // Bound on the dialog and not on the lists, so one handler answers for both and tells them
    // apart by the event's list.
    Bind(wxEVT_LISTEX_GETCELLINFO, &CVmErrCheck::OnCellInfo, this);
    m_pMessages->Bind(wxEVT_LIST_ITEM_SELECTED, &CVmErrCheck::OnMessageSelected, this);
    write->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnWriteText(); });
    Bind(wxEVT_CLOSE_WINDOW, &CVmErrCheck::OnCloseBox, this);
}

CVmErrCheck::~CVmErrCheck() {
    // The lists ask this dialog for cells while they go: they must go first.
    delete m_pSummary;
    // Deleting a child window also removes it from its parent, so the base class does not delete
    // either list again. The model and the icons are members and still exist at this point.
    delete m_pMessages;
}

// Opens the check and fills the controls. The model's row counts and count texts are read only
// after Open, and the column widths are set after the row counts because UsableWidth compares the
// rows with the page.
void CVmErrCheck::OnInitDialog(int mode) {
    m_pSummary->AppendColumn(Text(20464), wxLIST_FORMAT_LEFT, 50);
    m_pSummary->AppendColumn(Text(20533), wxLIST_FORMAT_LEFT, 60);
    m_pSummary->SetBackgroundColour(*wxWHITE);
    m_model.Open(mode);
    m_pSummary->SetItemCount(m_model.SummaryRowCount());
    const int width = UsableWidth(m_pSummary);
    m_pSummary->SetColumnWidth(0, width / 2);
    // The second column takes what the halving leaves over, so the two fill the width exactly: 357
    // gives 178 and 179.
    m_pSummary->SetColumnWidth(1, width - width / 2);
    m_pMessages->AppendColumn("Message", wxLIST_FORMAT_LEFT, 100);
    m_pMessages->SetItemCount(m_model.MessageRowCount());
    m_pMessages->SetColumnWidth(0, UsableWidth(m_pMessages));
    m_pAlarms->ChangeValue(wxString(m_model.AlarmText()));
    m_pWarnings->ChangeValue(wxString(m_model.WarningText()));
}

int CVmErrCheck::DoModal(int mode) {
    OnInitDialog(mode);
    return ShowModal();
}

// Answers a list's request for one cell by copying the model's text and style into the event's
// structure. It runs whenever a list needs a cell, so it only reads from the model and changes
// nothing else.
void CVmErrCheck::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr) return;
    if (event.GetList() == m_pSummary) {
        const VmErrSummaryCell cell = m_model.SummaryCell(info->nRow, info->nColumn);
        info->strText = cell.text;
        // The model's colour is applied only together with bold; other cells keep the list's own
        // text colour.
        if (cell.bold) {
            info->bBold = 1;
            info->clrText = cell.colour;
        }
        return;
    }
    if (event.GetList() == m_pMessages) {
        // The message list has a single column, so requests for other columns are left unanswered.
        if (info->nColumn != 0) return;
        const VmErrMessageCell cell = m_model.MessageCell(info->nRow);
        // A negative icon means there is no message to show for this row, and the cell stays as
        // the list prepared it.
        if (cell.icon < 0) return;
        info->strText = cell.text;
        info->pImageList = m_pIcons.get();
        info->nImage = cell.icon;
        return;
    }
    // Requests from a list that is not one of these two go on to other handlers.
    event.Skip();
}

void CVmErrCheck::OnMessageSelected(wxListEvent& event) {
    const std::wstring text = m_model.SelectedText(event.GetIndex());
    // When the model has no text for the row, the detail field keeps the previous message.
    if (!text.empty()) m_pDetail->ChangeValue(wxString(text));
}

void CVmErrCheck::OnCloseBox(wxCloseEvent& event) {
    // The model is told first; Skip then lets the default handling close the dialog.
    m_model.OnCloseBox();
    event.Skip();
}

// Asks for a file and writes the model's text there together with the current local time.
void CVmErrCheck::OnWriteText() {
    CQxFileDialog dialog(false, this, kTextFileKind, 0, false, -1, true);
    // The kernel's folder for text files, with the list's own file name.
    const std::size_t separator = dialog.m_strStartPath.find_last_of(L"\\/");
    // Keeps the folder with its separator and replaces only the name: "/work/part.txt" becomes
    // "/work/vmload.txt". A path without a separator leaves just the name.
    dialog.m_strStartPath =
        (separator == std::wstring::npos ? std::wstring() : dialog.m_strStartPath.substr(0, separator + 1)) +
        L"vmload.txt";
    // Nothing is written when the dialog is cancelled or returns no path.
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // This form of the call fills the caller's own structure, so no shared static buffer is
    // involved.
    localtime_r(&now, &local);
    m_model.WriteText(dialog.m_aPaths.front(), local);
}
