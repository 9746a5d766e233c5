/*
 * Holds two dialogs: one picks which items a hole report prints, the other is the hole report
 * window itself. CHoleReport owns the controls and a HoleReportModel; user actions go down to the
 * model, and the model answers through the private HoleReportView overrides, which only set row
 * counts, texts, selections and enabled states. The lists get no cell text of their own:
 * OnCellRequest asks the model for a cell when a list needs it. The constructor creates only the
 * window, so OnInitDialog has to run before the overrides have controls to work on. CloseReport
 * ends the session in the model first and then destroys the window.
 */
#include "simstudio/analysis/wx/HoleReportDialog.h"

#include "simstudio/analysis/ReportModel.h"
#include "simstudio/analysis/wx/ItemSelectList.h"
#include "simstudio/analysis/wx/ReportDialog.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/uikit/wx/QxPreview.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

wxString Text(std::uint32_t id) {
    return wxString(ReportString(id));
}

CQxListCtrlEx* NewList(wxWindow* parent, int id, const wxSize& size) {
    auto* list = new CQxListCtrlEx(parent, id, wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    list->SetMinSize(size);
    list->SetBackgroundColour(*wxWHITE);
    return list;
}

// Widths are given in device-independent pixels and scaled by FromDIP: where wx works in physical
// pixels, a width of 40 becomes 60 on a 150 % display.
void AddColumns(CQxListCtrlEx* list, std::initializer_list<std::pair<wxString, int>> columns) {
    for (const auto& [title, width] : columns)
        list->AppendColumn(title, wxLIST_FORMAT_LEFT, list->FromDIP(width));
}

} // namespace

// ---- selection

CHoleReportSelect::CHoleReportSelect(wxWindow* parent, HoleReportCalls& kernel)
    : CQxDialog(kTemplateId, parent), m_kernel(kernel) {
    Create(kTemplateId, parent, Text(319));
}

// Builds the controls by hand before going modal, since nothing else here calls OnInitDialog. Use
// one object for one DoModal: a second call would add a second set of controls.
int CHoleReportSelect::DoModal() {
    OnInitDialog();
    return ShowModal();
}

bool CHoleReportSelect::OnInitDialog() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    tagGUIPackParams pack{};
    // The pack carries the kernel's current choice into the panel; OnOK carries the edited one
    // back the same way.
    m_kernel.guiGetHoleReportItem(&pack);
    m_pSelect = new CSelectItem();
    if (m_pSelect->Create(this)) {
        // The hole number never moves out of the chosen list; the columns keep their order.
        m_pSelect->FixedItem() = 0;
        // With the chosen side kept sorted there is nothing to reorder by hand, so the up and down
        // buttons go too. Both must wait until Create has succeeded, because HideUpDown touches
        // the buttons and SetItems fills the lists that Create makes.
        m_pSelect->KeepSorted() = 1;
        m_pSelect->HideUpDown();
        m_pSelect->SetItems(&pack);
        sizer->Add(m_pSelect, 1, wxEXPAND | wxALL, 6);
    } else {
        // The dialog stays empty.
        delete m_pSelect;
        m_pSelect = nullptr;
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, Text(20451)), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);
    // The handler does not skip the event, so OnOK alone decides how the dialog ends and the
    // choice reaches the kernel before the modal loop is left.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    return true;
}

// Writes the choice back to the kernel before reporting success, so a caller that sees wxID_OK can
// open a report that already uses it.
void CHoleReportSelect::OnOK() {
    tagGUIPackParams pack{};
    if (m_pSelect) m_pSelect->GetItems(&pack);
    m_kernel.guiSetHoleReportItem(&pack);
    // EndModal may only be called while a modal loop runs. Outside of one the result is just
    // stored as the return code and the window stays.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

// ---- report

CHoleReport::CHoleReport(wxWindow* parent, const HoleReportDialogEnv& env)
    : CQxDialog(kTemplateId, parent), m_env(env),
      m_model(*env.kernel, *this, *env.frame, env.report.numberFormat) {
    // The model was given this object as its view in the initializer list, at a time when the
    // control pointers were still null. The kernel and frame pointers in env are dereferenced
    // there as well and must be set.
    Create(kTemplateId, parent, Text(577));
    SetWindowStyleFlag(GetWindowStyleFlag() | wxRESIZE_BORDER);
}

CHoleReport::~CHoleReport() {
    // The lists ask this dialog for cells while they go: they must go first.
    for (CQxListCtrlEx** list : {&m_pHoles, &m_pSteps, &m_pMarks, &m_pCyclePoints, &m_pDistances}) {
        // Left to the base class, the children would be deleted only after m_model is gone, and a
        // late cell request would then read a dead model. Deleting a child takes it off the
        // parent's child list, so it is not deleted twice. If OnInitDialog never ran, the pointers
        // are null and the delete does nothing.
        delete *list;
        *list = nullptr;
    }
}

// Builds the window in a fixed order: controls and layout, then fixed choices and columns, then
// handlers, then previews, and only then the model's Open. From Open on the model may drive this
// view, so all it can reach has to exist by then.
bool CHoleReport::OnInitDialog() {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* choices = new wxBoxSizer(wxHORIZONTAL);
    choices->Add(new wxStaticText(this, 1966, Text(20060)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pKind = new wxChoice(this, kKindId);
    choices->Add(m_pKind, 0, wxRIGHT, 12);
    choices->Add(new wxStaticText(this, 2601, Text(20171)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pCoord = new wxChoice(this, kCoordId);
    choices->Add(m_pCoord, 0);
    left->Add(choices, 0, wxALL, 6);
    m_pHoles = NewList(this, kHoleListId, wxSize(480, 200));
    left->Add(m_pHoles, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
    m_pSteps = NewList(this, kStepListId, wxSize(480, 110));
    left->Add(m_pSteps, 0, wxEXPAND | wxALL, 6);
    m_pMessages = new wxStaticText(this, 1004, wxString(), wxDefaultPosition, wxSize(480, 50));
    left->Add(m_pMessages, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    m_pDistance = new wxStaticText(this, 1005, wxString());
    left->Add(m_pDistance, 0, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_pReport = new wxButton(this, kReportId, Text(1872));
    buttons->Add(m_pReport, 0, wxRIGHT, 6);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, Text(20209)), 0);
    left->Add(buttons, 0, wxEXPAND | wxALL, 6);
    sizer->Add(left, 1, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* views = new wxBoxSizer(wxHORIZONTAL);
    m_pHoleView = new CQxPreview(this, kHoleViewId, wxDefaultPosition, wxSize(200, 220));
    views->Add(m_pHoleView, 1, wxEXPAND | wxRIGHT, 4);
    m_pMarks = NewList(this, kMarkListId, wxSize(130, 220));
    views->Add(m_pMarks, 0, wxEXPAND);
    right->Add(views, 1, wxEXPAND | wxALL, 6);
    auto* detail = new wxBoxSizer(wxHORIZONTAL);
    m_pDetail = new wxButton(this, kDetailId, Text(20216));
    detail->Add(m_pDetail, 0, wxRIGHT, 6);
    m_pDetailSet = new wxChoice(this, kDetailSetId);
    detail->Add(m_pDetailSet, 0, wxRIGHT, 6);
    // The position in this array is the position in m_pCycleButtons, and the handlers bound
    // further down rely on it: 0 first, 1 previous, 2 next, 3 last.
    const int cycleIds[4] = {kFirstId, kPreviousId, kNextId, kLastId};
    const char* cycleTexts[4] = {"|<", "<", ">", ">|"};
    for (std::size_t i = 0; i < 4; ++i) {
        m_pCycleButtons[i] =
            new wxButton(this, cycleIds[i], cycleTexts[i], wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        detail->Add(m_pCycleButtons[i], 0, wxRIGHT, 2);
    }
    right->Add(detail, 0, wxLEFT | wxRIGHT, 6);
    auto* cycle = new wxBoxSizer(wxHORIZONTAL);
    m_pCycleView = new CQxPreview(this, kCycleViewId, wxDefaultPosition, wxSize(200, 220));
    cycle->Add(m_pCycleView, 1, wxEXPAND | wxRIGHT, 4);
    auto* cycleLists = new wxBoxSizer(wxVERTICAL);
    m_pCyclePoints = NewList(this, kCyclePointsId, wxSize(250, 150));
    m_pDistances = NewList(this, kDistancesId, wxSize(250, 70));
    cycleLists->Add(m_pCyclePoints, 0, wxBOTTOM, 4);
    cycleLists->Add(m_pDistances, 0);
    cycle->Add(cycleLists, 0);
    right->Add(cycle, 1, wxEXPAND | wxALL, 6);
    sizer->Add(right, 0, wxEXPAND);
    SetSizerAndFit(sizer);

    // The item's number is stored in the client data pointer itself, not behind it, so nothing is
    // allocated or freed. Readers cast it back through std::intptr_t and must not dereference it.
    for (const HoleComboItem& item : HoleReportModel::KindItems())
        m_pKind->Append(wxString(item.text), reinterpret_cast<void*>(static_cast<std::intptr_t>(item.data)));
    m_pKind->SetSelection(0);
    for (const HoleComboItem& item : HoleReportModel::DetailSetItems())
        m_pDetailSet->Append(wxString(item.text),
                             reinterpret_cast<void*>(static_cast<std::intptr_t>(item.data)));
    m_pDetailSet->SetSelection(0);

    AddColumns(
        m_pHoles,
        {{"No.", 35}, {Text(20246), 55}, {"X", 55}, {"Y", 55}, {"Z", 55}, {"I", 50}, {"J", 50}, {"K", 50}});
    AddColumns(
        m_pSteps,
        {{Text(20247), 40}, {Text(20390), 65}, {Text(20248), 85}, {Text(20249), 115}, {"F", 50}, {"S", 50}});
    AddColumns(m_pMarks, {{"No.", 40}, {"Value", 80}});
    AddColumns(m_pCyclePoints, {{wxString(), 30}, {"X", 70}, {"Y", 70}, {"Z", 70}});
    AddColumns(m_pDistances, {{"Name", 80}, {"Dist", 70}});
    // These two lists have a fixed number of rows, so the count is set once here. Later changes
    // need only a repaint, which RedrawCycleLists does.
    m_pCyclePoints->SetItemCount(HoleReportModel::kCyclePointRows);
    m_pDistances->SetItemCount(HoleReportModel::kDistanceRows);

    // One handler on the dialog serves all five lists; OnCellRequest tells them apart by the list
    // the event names.
    Bind(wxEVT_LISTEX_GETCELLINFO, &CHoleReport::OnCellRequest, this);
    // The flag tells SelectHoleRow that a notice arrived during its own SetItemState call. It is
    // set before the model is called, so it holds even if the model calls back into the view.
    m_pHoles->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) {
        m_holeSelectSeen = true;
        m_model.SelectHole();
    });
    m_pSteps->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        m_stepSelectSeen = true;
        m_model.SelectStep(e.GetIndex());
    });
    m_pKind->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnKindChange(); });
    m_pCoord->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnCoordChange(); });
    m_pDetailSet->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        const int n = m_pDetailSet->GetSelection();
        // Without a selection the index is -1, which must not be used to look up client data; the
        // model gets 0 instead.
        m_model.OnDetailSetChange(n < 0 ? 0
                                        : static_cast<int>(reinterpret_cast<std::intptr_t>(
                                              m_pDetailSet->GetClientData(static_cast<unsigned>(n)))));
    });
    m_pReport->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReport(); });
    m_pDetail->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDetail(); });
    m_pCycleButtons[0]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.CycleFirst(); });
    m_pCycleButtons[1]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.CyclePrevious(); });
    m_pCycleButtons[2]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.CycleNext(); });
    m_pCycleButtons[3]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.CycleLast(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CloseReport(1); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CloseReport(1); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseReport(1); });

    // The previews neither switch nor rotate their view.
    for (CQxPreview* preview : {m_pHoleView, m_pCycleView})
        preview->m_nFlags |= CQxPreview::kNoSwitchButton | CQxPreview::kNoRotateButtons;
    // A nonzero result means the preview did not start. The messages are shown and the window
    // opens all the same; RedrawPreview passes over a preview whose view index is negative.
    if (m_pHoleView->InitPreview(kHoleReportViewKind) != 0) ShowMessageDialog();
    if (m_pCycleView->InitPreview(kHoleCycleViewKind) != 0) ShowMessageDialog();

    m_model.Open();
    // The coordinate entries come from the model and are asked for after Open, unlike the kinds
    // and detail sets, which are static lists. They carry no client data: the position in the list
    // is the value.
    for (const HoleComboItem& item : m_model.CoordItems())
        m_pCoord->Append(wxString(item.text));
    m_pCoord->SetSelection(m_model.CoordSelection());
    m_pDetail->Enable(m_model.DetailAvailable());
    RedrawHoleView();
    RedrawCycleView();
    return true;
}

// Passes on the number stored with the entry, not its position, so the order of the kinds can
// change without touching the model.
void CHoleReport::OnKindChange() {
    const int n = m_pKind->GetSelection();
    if (n < 0) return;
    m_model.OnKindChange(
        static_cast<long>(reinterpret_cast<std::intptr_t>(m_pKind->GetClientData(static_cast<unsigned>(n)))));
}

void CHoleReport::OnCoordChange() {
    m_model.OnCoordChange(m_pCoord->GetSelection());
}

void CHoleReport::OnReport() {
    CHoleReportSelect select(this, *m_env.kernel);
    // Cancelling the item choice ends here, and no report is opened. After OK the kernel already
    // holds the new items.
    if (select.DoModal() != wxID_OK) return;
    CReport report(this, 2, m_env.report);
    // The report gets the hole kind now shown in this window, and it has to be set before DoModal,
    // which returns only when the report closes.
    report.SetSelector(m_model.Kind());
    report.DoModal();
}

void CHoleReport::CloseReport(int leavePicking) {
    // OK, Cancel, the close box and outside callers all end up here. The flag is set before the
    // model is called, so a second request, even one raised during the closing, does nothing.
    if (m_closed) return;
    m_closed = true;
    // The model closes while the controls still exist, since it may call back into the view, for
    // instance to end the previews. Destroy comes last.
    m_model.CloseReport(leavePicking != 0);
    Destroy();
}

// Translates a list's request into one of the model's five lists and copies the answer into the
// request. A request without cell data, or from some other list, is left untouched.
void CHoleReport::OnCellRequest(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr) return;
    HoleList list;
    if (event.GetList() == m_pHoles)
        list = HoleList::kHoles;
    else if (event.GetList() == m_pSteps)
        list = HoleList::kSteps;
    else if (event.GetList() == m_pMarks)
        list = HoleList::kMarks;
    else if (event.GetList() == m_pCyclePoints)
        list = HoleList::kCyclePoints;
    else if (event.GetList() == m_pDistances)
        list = HoleList::kDistances;
    else
        return;
    const HoleCellLook look = m_model.CellLook(list, info->nRow, info->nColumn);
    info->strText = look.text;
    info->nAlign = look.alignRight ? 2 : 0;
    info->bEnabled = look.enabled ? 1 : 0;
    info->clrSelBack = look.selectedBack;
    info->clrSelText = look.selectedText;
    // These two colours are optional: when the model gives none, the value already in the request
    // stays.
    if (look.back) info->clrBack = *look.back;
    if (look.textColour) info->clrText = *look.textColour;
}

// Fits the view again and repaints without erasing the background. A preview that was not created,
// did not start or has been ended by EndPreviews is skipped, so the model may ask for a redraw at
// any time.
void CHoleReport::RedrawPreview(CQxPreview* preview) {
    if (preview == nullptr || preview->m_nViewIndex < 0) return;
    preview->RunViewOperation(CQxPreview::FitOperation(preview->m_nKind, preview->m_nViewIndex), false);
    preview->Refresh(false);
}

void CHoleReport::ShowMessageDialog() {
    // The callbacks in the environment are optional; calling an empty std::function would throw,
    // hence the test here and in the similar methods below.
    if (m_env.showMessages) m_env.showMessages();
}

void CHoleReport::SetHoleRowCount(long rows) {
    // The count can stay the same while the data behind the rows changes, so the list is repainted
    // as well.
    m_pHoles->SetItemCount(rows);
    m_pHoles->Refresh();
}

void CHoleReport::EnableHoleList(bool enable) {
    m_pHoles->Enable(enable);
}

std::optional<long> CHoleReport::FirstSelectedHoleRow() const {
    const long row = m_pHoles->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0) return std::nullopt;
    return row;
}

// Selects a row and makes sure the model's SelectHole runs for it. If row 3 is not yet selected,
// the list sends a notice, the handler calls SelectHole and sets the flag, and the last line does
// nothing. If row 3 is already selected, no notice comes, the flag stays false and the last line
// makes the call. A row outside the list is ignored.
void CHoleReport::SelectHoleRow(long row, bool focusAndScroll) {
    if (row < 0 || row >= m_pHoles->GetItemCount()) return;
    m_holeSelectSeen = false;
    // The focus bit is in the mask only when asked for; otherwise the focused row stays as it was.
    m_pHoles->SetItemState(row, wxLIST_STATE_SELECTED | (focusAndScroll ? wxLIST_STATE_FOCUSED : 0),
                           wxLIST_STATE_SELECTED | (focusAndScroll ? wxLIST_STATE_FOCUSED : 0));
    if (focusAndScroll) m_pHoles->EnsureVisible(row);
    // A row that was selected already sends no notice: the selection is taken up here.
    if (!m_holeSelectSeen) m_model.SelectHole();
}

void CHoleReport::SetStepRows(long rows) {
    m_pSteps->SetItemCount(rows);
    m_pSteps->Refresh();
    // With no steps there is no row to select, and the model gets no SelectStep call.
    if (rows <= 0) return;
    m_stepSelectSeen = false;
    m_pSteps->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Row 0 may still be selected from the previous hole and then sends no notice, though its data
    // is new; the model is told directly, as in SelectHoleRow.
    if (!m_stepSelectSeen) m_model.SelectStep(0);
}

std::optional<long> CHoleReport::SelectedStepRow() const {
    const long row = m_pSteps->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0) return std::nullopt;
    return row;
}

void CHoleReport::SetMarkRowCount(long rows) {
    m_pMarks->SetItemCount(rows);
    m_pMarks->Refresh();
}

void CHoleReport::SetMessageText(const std::wstring& text) {
    m_pMessages->SetLabel(wxString(text));
}

void CHoleReport::SetDistanceText(const std::wstring& text) {
    m_pDistance->SetLabel(wxString(text));
}

void CHoleReport::RedrawHoleList() {
    m_pHoles->Refresh();
}

void CHoleReport::RedrawMarkList() {
    m_pMarks->Refresh();
}

void CHoleReport::RedrawCycleLists() {
    m_pCyclePoints->Refresh();
    m_pDistances->Refresh();
}

void CHoleReport::InvalidateChildWindows() {
    if (m_env.invalidateChildWindows) m_env.invalidateChildWindows();
}

// Leaves the detail button itself alone, so it can still be pressed while the controls it governs
// are disabled.
void CHoleReport::EnableDetailControls(bool enable) {
    m_pCycleView->Enable(enable);
    m_pDetailSet->Enable(enable);
    for (wxButton* b : m_pCycleButtons)
        b->Enable(enable);
    m_pCyclePoints->Enable(enable);
    m_pDistances->Enable(enable);
}

void CHoleReport::PostShowSource() {
    if (m_env.showSource) m_env.showSource();
}

void CHoleReport::EndPreviews() {
    for (CQxPreview* preview : {m_pHoleView, m_pCycleView}) {
        if (preview == nullptr) continue;
        preview->Freeze();
        // The kernel needs the index and the kind to release the view, so the index is cleared
        // only afterwards. The -1 keeps a second call from releasing the same view again and makes
        // RedrawPreview skip it.
        if (preview->m_nViewIndex >= 0) m_env.kernel->guiTermPreview(preview->m_nViewIndex, preview->m_nKind);
        preview->m_nViewIndex = -1;
    }
}
