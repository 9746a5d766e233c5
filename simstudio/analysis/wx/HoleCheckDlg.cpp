/*
 * Runs the hole comparison window: it builds four lists and their controls, forwards user actions
 * to the model and shows what the model holds. Row counts, selections and texts are copied from
 * the model after a change, while cell contents are fetched on demand in OnCellInfo. Selecting a
 * result refills the step list; a comparison or a new filter refills the results and the steps.
 * OK, Cancel and the close box all end in CloseCheck, which closes the model before the window is
 * destroyed.
 */
#include "simstudio/analysis/wx/HoleCheckDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudiores/StringTable.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

// Cuts a text at its first line feed: "Show\nDetails" has it at index 4 and gives "Show". A text
// without one is returned whole.
wxString FirstLine(std::uint32_t id) {
    const wxString text = Text(id);
    const int feed = text.Find('\n');
    return feed == wxNOT_FOUND ? text : text.Left(static_cast<size_t>(feed));
}

// A client width of 304 gives 300, or 283 when the rows overflow the page and the scroll bar is 17
// wide. The floor of 10 keeps the column widths positive before the list has a real size.
int UsableWidth(CQxListCtrlEx* list) {
    int width = list->GetClientSize().x - 4;
    if (list->GetItemCount() > list->GetCountPerPage())
        width -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
    return std::max(width, 10);
}

// Colours as COLORREF values.
constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kLightGreen = 0xCCFFCC, kBlue = 0xFF0000;
// The low byte is red and the high byte blue, the reverse of the usual web notation: 0x0000FF is
// red and 0xFFCCCC a light blue.
constexpr std::uint32_t kRed = 0x0000FF, kLightBlue = 0xFFCCCC, kLightRed = 0xCCCCFF;

// Single selection is what lets Selected return one row as the complete answer.
CQxListCtrlEx* MakeList(wxWindow* parent, int id, wxSize size) {
    auto* list = new CQxListCtrlEx(parent, id, wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    list->SetMinSize(size);
    list->SetBackgroundColour(*wxWHITE);
    return list;
}

// Gives -1 when no row is selected, and callers pass that on to the model unchanged.
int Selected(CQxListCtrlEx* list) {
    return static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

// A row outside the list, such as -1 for no selection, is ignored. The item count must therefore
// be set before this is called. Selecting a row can raise the list's selection event, which leads
// back into OnItemSelected.
void Select(CQxListCtrlEx* list, int row) {
    if (row >= 0 && row < list->GetItemCount()) list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

} // namespace

CHoleComp::CHoleComp(wxWindow* parent, HoleCheckCalls& kernel, HoleCheckHost& host, int decimals,
                     std::function<void()> closed)
    : CQxDialog(kTemplateId, parent), m_model(kernel, host, decimals), m_closed(std::move(closed)) {
    // The window must exist before the controls below are made, since they take it as their
    // parent.
    Create(kTemplateId, parent, Text(kTemplateId));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, 1004, Text(577)), 0, wxALL, 4);
    m_pDirections = MakeList(this, kDirectionList, wxSize(300, 110));
    left->Add(m_pDirections, 1, wxEXPAND | wxALL, 4);
    // The layer page: the shown layers of the drawing.
    left->Add(new wxStaticText(this, wxID_ANY, Text(20228)), 0, wxALL, 4);
    m_pLayers = MakeList(this, kLayerList, wxSize(300, 110));
    left->Add(m_pLayers, 1, wxEXPAND | wxALL, 4);
    auto* tolerance = new wxBoxSizer(wxHORIZONTAL);
    tolerance->Add(new wxStaticText(this, 1865, Text(20474)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pTolerance = new wxTextCtrl(this, kTolerance, wxString(), wxDefaultPosition, wxSize(80, -1), wxTE_PROCESS_ENTER);
    tolerance->Add(m_pTolerance, 0, wxRIGHT, 8);
    auto* compare = new wxButton(this, kCompare, Text(20387));
    tolerance->Add(compare, 0, wxRIGHT, 4);
    auto* clear = new wxButton(this, kClear, Text(1086));
    clear->Hide();
    tolerance->Add(clear, 0);
    left->Add(tolerance, 0, wxALL, 4);
    top->Add(left, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* results = new wxBoxSizer(wxHORIZONTAL);
    results->Add(new wxStaticText(this, 1006, Text(20174)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pFilter = new wxChoice(this, kFilter);
    results->Add(m_pFilter, 0, wxRIGHT, 8);
    m_pErrorLabel = new wxStaticText(this, 1007, wxString());
    m_pErrorLabel->Hide();
    results->Add(m_pErrorLabel, 0, wxALIGN_CENTER_VERTICAL);
    right->Add(results, 0, wxALL, 4);
    m_pResults = MakeList(this, kResultList, wxSize(340, 160));
    right->Add(m_pResults, 1, wxEXPAND | wxALL, 4);
    auto* steps = new wxBoxSizer(wxHORIZONTAL);
    steps->Add(new wxStaticText(this, 1008, Text(20169)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pShowLine = new wxButton(this, kShowLine, wxString(), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_pShowLine->SetBitmap(wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_BUTTON, wxSize(16, 16)));
    m_pShowLine->SetToolTip(FirstLine(32990));
    steps->Add(m_pShowLine, 0);
    right->Add(steps, 0, wxALL, 4);
    m_pSteps = MakeList(this, kStepList, wxSize(340, 90));
    right->Add(m_pSteps, 1, wxEXPAND | wxALL, 4);
    top->Add(right, 1, wxEXPAND);
    sizer->Add(top, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, Text(20209)), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);

    // Strip of the result rows: image 1 matched, image 2 an error.
    m_pResultImages = std::make_unique<wxImageList>(16, 16, true, 3);
    // The order of the art names fixes the image numbers that the model's cells refer to.
    for (const char* art : {wxART_INFORMATION, wxART_TICK_MARK, wxART_CROSS_MARK})
        m_pResultImages->Add(wxArtProvider::GetBitmap(art, wxART_LIST, wxSize(16, 16)));
    m_pResults->m_pImageList = m_pResultImages.get();
    // SetImageList leaves ownership with the caller, so m_pResultImages has to outlive the result
    // list.
    m_pResults->SetImageList(m_pResultImages.get(), wxIMAGE_LIST_SMALL);

    m_pDirections->AppendColumn("No.", wxLIST_FORMAT_RIGHT, 40);
    m_pDirections->AppendColumn(Text(20177), wxLIST_FORMAT_RIGHT, 60);
    for (const char* axis : {"I", "J", "K"})
        m_pDirections->AppendColumn(axis, wxLIST_FORMAT_RIGHT, 60);
    m_pResults->AppendColumn("No.", wxLIST_FORMAT_RIGHT, 50);
    m_pResults->AppendColumn(Text(301), wxLIST_FORMAT_LEFT, 80);
    for (const char* axis : {"X", "Y", "Z"})
        m_pResults->AppendColumn(axis, wxLIST_FORMAT_LEFT, 70);
    m_pSteps->AppendColumn(Text(20247), wxLIST_FORMAT_RIGHT, 60);
    m_pSteps->AppendColumn(Text(20390), wxLIST_FORMAT_LEFT, 100);
    m_pLayers->AppendColumn("No.", wxLIST_FORMAT_RIGHT, 40);
    m_pLayers->AppendColumn(Text(20176), wxLIST_FORMAT_RIGHT, 60);
    m_pLayers->AppendColumn(Text(20327), wxLIST_FORMAT_RIGHT, 120);

    // Bound on the dialog, so one handler serves the four lists and tells them apart by the
    // event's list.
    Bind(wxEVT_LISTEX_GETCELLINFO, &CHoleComp::OnCellInfo, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &CHoleComp::OnItemSelected, this);
    // Bound on the step list itself, so a double click in another list does not show a step.
    m_pSteps->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CHoleComp::OnStepActivated, this);
    m_pTolerance->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { CommitTolerance(); });
    // Leaving the edit commits like Enter does. The event is skipped because the native control
    // needs to see the focus change too.
    m_pTolerance->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        CommitTolerance();
        e.Skip();
    });
    compare->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Compare(); });
    clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.ClearComparison();
        m_pErrorLabel->SetLabel(wxString());
        RefreshResults();
    });
    m_pFilter->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_model.SetFilter(m_pFilter->GetSelection());
        RefreshResults();
    });
    m_pShowLine->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.ShowStep(Selected(m_pSteps)); });
    // These three handlers do not skip their events, so the toolkit's default closing does not run
    // beside CloseCheck.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseCheck(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseCheck(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseCheck(); });

    // The model is opened before its counts, selections and tolerance text are read, and after the
    // handlers are bound, so that cell requests and selection events raised by the filling are
    // answered.
    m_model.Open();
    m_pDirections->SetItemCount(m_model.DirectionCount());
    Select(m_pDirections, m_model.SelectedDirection());
    m_pLayers->SetItemCount(m_model.LayerCount());
    Select(m_pLayers, m_model.SelectedLayer());
    m_pTolerance->ChangeValue(wxString(m_model.ToleranceText()));
    RefreshResults();
}

// Members are destroyed before the base class removes the child windows, so without these
// deletions the lists would outlive m_model and the result images. A deleted child takes itself
// off its parent's list, so it is not deleted twice.
CHoleComp::~CHoleComp() {
    // The lists ask this dialog for cells while they go: they must go first.
    delete m_pDirections;
    delete m_pResults;
    delete m_pSteps;
    delete m_pLayers;
}

// Fixed shares are truncated to whole pixels and the last share takes what is left. For a usable
// width of 303 the direction list gets 45, 75 and three times 61.
void CHoleComp::SizeColumns() {
    int w = UsableWidth(m_pDirections);
    const int no = static_cast<int>(0.15 * w), count = static_cast<int>(0.25 * w);
    m_pDirections->SetColumnWidth(0, no);
    m_pDirections->SetColumnWidth(1, count);
    for (int c = 2; c <= 4; ++c)
        m_pDirections->SetColumnWidth(c, (w - no - count) / 3);
    w = UsableWidth(m_pResults);
    const int axis = static_cast<int>(0.2 * w);
    m_pResults->SetColumnWidth(0, static_cast<int>(0.15 * w));
    // The second column absorbs the rounding: at a width of 303 the others take 45 and three times
    // 60, leaving 78, so the sum is exactly 303.
    m_pResults->SetColumnWidth(1, w - static_cast<int>(0.15 * w) - 3 * axis);
    for (int c = 2; c <= 4; ++c)
        m_pResults->SetColumnWidth(c, axis);
    w = UsableWidth(m_pSteps);
    m_pSteps->SetColumnWidth(0, static_cast<int>(0.4 * w));
    m_pSteps->SetColumnWidth(1, w - static_cast<int>(0.4 * w));
    w = UsableWidth(m_pLayers);
    m_pLayers->SetColumnWidth(0, static_cast<int>(0.15 * w));
    m_pLayers->SetColumnWidth(1, static_cast<int>(0.25 * w));
    m_pLayers->SetColumnWidth(2, w - static_cast<int>(0.15 * w) - static_cast<int>(0.25 * w));
}

// Clearing the choice also drops its selection, so it is set again from the model. The filter's
// numeric value serves as the index, so FilterItems must list the entries in that order.
void CHoleComp::RefillFilter() {
    m_pFilter->Clear();
    for (const std::wstring& item : m_model.FilterItems())
        m_pFilter->Append(wxString(item));
    m_pFilter->SetSelection(static_cast<int>(m_model.Filter()));
}

// The count comes before the selection because Select checks the row against it. The columns are
// sized last, since the filled lists decide whether room for a scroll bar is taken off.
void CHoleComp::RefreshResults() {
    RefillFilter();
    m_pResults->SetItemCount(m_model.ResultCount());
    Select(m_pResults, m_model.SelectedResult());
    m_pResults->Refresh();
    RefreshSteps();
    SizeColumns();
}

// Also called alone when another result is selected, since the steps shown depend on that result.
// The jump button is updated here so that it follows the new steps.
void CHoleComp::RefreshSteps() {
    m_pSteps->SetItemCount(m_model.StepCount());
    Select(m_pSteps, m_model.SelectedStep());
    m_pSteps->Refresh();
    m_pShowLine->Enable(m_model.JumpEnabled());
}

// Enter and the loss of focus can both arrive for one entry; the second finds the text equal to
// the model's and returns.
void CHoleComp::CommitTolerance() {
    const std::wstring typed = m_pTolerance->GetValue().ToStdWstring();
    if (typed == m_model.ToleranceText()) return;
    m_model.CommitTolerance(typed);
    // Shows the text the model now holds, which may differ from what was typed. ChangeValue sends
    // no text event.
    m_pTolerance->ChangeValue(wxString(m_model.ToleranceText()));
}

// The tolerance edit is not read here; its text reaches the model through CommitTolerance.
void CHoleComp::Compare() {
    m_model.Compare();
    m_pErrorLabel->SetLabel(wxString(m_model.ErrorLabel()));
    RefreshResults();
}

// Picks the model's cell and the selection colours by list, then copies text and alignment in one
// place at the end.
void CHoleComp::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr) return;
    CQxListCtrlEx* list = event.GetList();
    HoleCheckCell cell;
    if (list == m_pDirections || list == m_pLayers) {
        cell = list == m_pDirections ? m_model.DirectionCell(info->nRow, info->nColumn)
                                     : m_model.LayerCell(info->nRow, info->nColumn);
        info->clrSelBack = kLightGreen;
        info->clrSelText = kBlack;
    } else if (list == m_pSteps) {
        cell = m_model.StepCell(info->nRow, info->nColumn);
        info->clrSelBack = kBlue;
        info->clrSelText = kWhite;
    } else if (list == m_pResults) {
        cell = m_model.ResultCell(info->nRow, info->nColumn);
        const HoleCheckRowKind kind = m_model.ResultKind(info->nRow);
        info->clrSelText = kWhite;
        if (kind == HoleCheckRowKind::Matched) {
            info->clrSelBack = kBlue;
        } else {
            // A row that is not matched is tinted even when unselected: light blue for a hole
            // without a centre, light red for the other kinds. Selected, both turn red, while a
            // matched row turns blue.
            info->clrBack = kind == HoleCheckRowKind::HoleWithoutCentre ? kLightBlue : kLightRed;
            info->clrSelBack = kRed;
        }
        // A negative image number means no picture, and the record's image fields stay as they
        // were.
        if (cell.image >= 0) {
            info->pImageList = m_pResultImages.get();
            info->nImage = cell.image;
        }
    } else {
        // Returning here keeps the empty cell from being written over the record of a list this
        // dialog does not know.
        event.Skip();
        return;
    }
    info->strText = cell.text;
    info->nAlign = static_cast<std::uint32_t>(cell.align);
}

// Runs for clicks and also for selections made by Select, so the model may be told a row it
// already holds. Only a result row changes another list, hence the refresh of the steps there.
void CHoleComp::OnItemSelected(wxListEvent& event) {
    const int row = static_cast<int>(event.GetIndex());
    if (event.GetEventObject() == m_pDirections) {
        m_model.SelectDirection(row);
    } else if (event.GetEventObject() == m_pLayers) {
        m_model.SelectLayer(row);
    } else if (event.GetEventObject() == m_pResults) {
        m_model.SelectResult(row);
        RefreshSteps();
    } else if (event.GetEventObject() == m_pSteps) {
        m_model.SelectStep(row);
    } else {
        event.Skip();
    }
}

void CHoleComp::OnStepActivated(wxListEvent& event) {
    const int row = static_cast<int>(event.GetIndex());
    // The step is made the model's selected one before it is shown, so a double click leaves the
    // same selection as a click followed by the show button.
    m_model.SelectStep(row);
    m_model.ShowStep(row);
}

// The flag makes a second close request, for instance one raised while the model or the callback
// runs, return at once. The callback may be empty and is tested, as calling an empty std::function
// throws. Destroy comes last: for a top-level window it defers the deletion, so the running event
// handler can still return into a living object.
void CHoleComp::CloseCheck() {
    if (m_closing) return;
    m_closing = true;
    m_model.Close();
    if (m_closed) m_closed();
    Destroy();
}
