/*
 * Runs three modal dialogs: one edits a set-spec record, one asks for a division count, and one
 * lists records and opens the first to edit them. In the two record dialogs, handlers pass clicks
 * and committed text to a model, and Sync or SyncList copies the model's state back to the
 * controls. The models call back through their host interfaces for the preview, messages and
 * nested dialogs. The DoModal methods run OnInitDialog before ShowModal, because the constructors
 * only build and wire the controls. m_ended records that Ok succeeded or Cancel ran; if neither
 * happened, the destructor cancels.
 */
#include "simstudio/workui/wx/VmSetSpec.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/uikit/wx/QxPreview.h"
#include "simstudio/workui/wx/VmCompSelect.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Widened from UTF-8 first, because a wxString built straight from narrow bytes would decode them
// by the current locale.
wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

// A negative view index means there is no view to fit, so the call does nothing then or without a
// preview.
void FitView(CQxPreview* preview) {
    if (preview && preview->m_nViewIndex >= 0)
        preview->RunViewOperation(CQxPreview::FitOperation(preview->m_nKind, preview->m_nViewIndex), true);
}

// Freeze calls are counted by the toolkit; testing IsFrozen keeps repeated stops from stacking up.
void Stop(CQxPreview* preview) {
    if (preview && !preview->IsFrozen()) preview->Freeze();
}

// A missing preview reads as -1, the same kind of value that FitView takes as no view.
int ViewOf(const CQxPreview* preview) {
    return preview ? preview->m_nViewIndex : -1;
}

// EndModal is valid only while a modal loop runs, so outside one just the return code is stored
// and the window is not closed. CVmSetSpec and CVmSetSpecList each declare a member named Finish
// that would hide this function, which is why they call it with a leading "::".
void Finish(wxDialog& dialog, int code) {
    if (dialog.IsModal())
        dialog.EndModal(code);
    else
        dialog.SetReturnCode(code);
}

} // namespace

// ---- the division count ----

CVmSetSpecRotAngle::CVmSetSpecRotAngle(wxWindow* parent) : CQxDialog(kTemplateId, parent) {
    Create(kTemplateId, parent, Text(kTemplateId));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The range in the label is plain text; the check itself is in ReadDivisionCount, so the two
    // must be changed together.
    sizer->Add(new wxStaticText(this, 2081, Text(20084) + wxString::Format(" [ 2 - %ld ]", 64L)), 0, wxALL,
               6);
    m_pCount = new wxTextCtrl(this, 2105);
    sizer->Add(m_pCount, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)), 0);
    sizer->Add(buttons, 0, wxALL, 6);
    SetSizerAndFit(sizer);
    // The handler does not skip the event, so the default OK handling cannot close the dialog on a
    // count that OnOK refuses. Cancel has no handler here and is left to the base class.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

void CVmSetSpecRotAngle::OnInitDialog() {
    m_pCount->ChangeValue(wxString::Format("%ld", static_cast<long>(m_count)));
}

// Seeds the edit with the given count. After OK the result is in m_count; after Cancel m_count
// still holds the value passed in.
int CVmSetSpecRotAngle::DoModalWithCount(int count) {
    m_count = count;
    OnInitDialog();
    return ShowModal();
}

// Parses into a local, so a refused text leaves m_count as it was and the dialog open for another
// try.
bool CVmSetSpecRotAngle::OnOK() {
    int count = 0;
    if (!VmSetSpecModel::ReadDivisionCount(m_pCount->GetValue().ToStdWstring(), count)) return false;
    m_count = count;
    Finish(*this, wxID_OK);
    return true;
}

// ---- the set-spec dialog ----

CVmSetSpec::CVmSetSpec(wxWindow* parent, VmModelCalls& kernel, int decimals)
    : CQxDialog(kTemplateId, parent), m_kernel(kernel), m_model(kernel, *this, decimals) {
    // The numeric control ids matter beyond layout: the handlers below, Radio() and the model's
    // commit calls all identify controls by them.
    Create(kTemplateId, parent, Text(kTemplateId));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, 1004, Text(20330)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pName = new wxTextCtrl(this, 1849, wxString(), wxDefaultPosition, wxSize(160, -1), wxTE_READONLY);
    nameRow->Add(m_pName, 1, wxRIGHT, 4);
    nameRow->Add(new wxButton(this, 1679, Text(20528)), 0);
    left->Add(nameRow, 0, wxEXPAND | wxALL, 4);
    auto* kindRow = new wxBoxSizer(wxHORIZONTAL);
    kindRow->Add(new wxStaticText(this, 1853, Text(20340)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    // wxRB_GROUP starts a group and the radio buttons created after it join in. Tool and work form
    // one group, single and rotation the next, so the order of creation keeps the two pairs
    // independent.
    m_pTool = new wxRadioButton(this, 1841, Text(20117), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pWork = new wxRadioButton(this, 1852, Text(1274));
    kindRow->Add(m_pTool, 0, wxRIGHT, 4);
    kindRow->Add(m_pWork, 0, wxRIGHT, 4);
    m_pToolUnits = new wxChoice(this, 1761);
    m_pWorkUnits = new wxChoice(this, 1762);
    kindRow->Add(m_pToolUnits, 0, wxRIGHT, 4);
    kindRow->Add(m_pWorkUnits, 0);
    left->Add(kindRow, 0, wxALL, 4);
    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    modeRow->Add(new wxStaticText(this, 1879, Text(20081)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pSingleRadio = new wxRadioButton(this, 1845, Text(20611), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pRotationRadio = new wxRadioButton(this, 1846, Text(20607));
    modeRow->Add(m_pSingleRadio, 0, wxRIGHT, 4);
    modeRow->Add(m_pRotationRadio, 0);
    left->Add(modeRow, 0, wxALL, 4);
    // The pages share the frame's place; only one is shown.
    m_pSingle = new wxPanel(this, wxID_ANY);
    m_pRotation = new wxPanel(this, wxID_ANY);
    // The page panels must exist before this, since the builders create their controls as children
    // of them.
    BuildSinglePage();
    BuildRotationPage();
    left->Add(m_pSingle, 0, wxEXPAND | wxALL, 4);
    left->Add(m_pRotation, 1, wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)), 0);
    left->Add(buttons, 0, wxEXPAND | wxALL, 4);
    sizer->Add(left, 0, wxEXPAND);
    m_pPreview = new CQxPreview(this, 1479, wxDefaultPosition, wxSize(260, 260));
    sizer->Add(m_pPreview, 1, wxEXPAND | wxALL, 4);
    // Fitted while both pages still count as shown, so the window has room for either one. Sync
    // later hides a page and lays out again.
    SetSizerAndFit(sizer);

    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_model.ChooseComponent();
            Sync();
        },
        1679);
    // OK, Cancel and the window's close box all go through this class's own methods, so the model
    // is told and m_ended is set before the dialog ends.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    // Radio events from the whole dialog arrive here. After the model has handled the click, Sync
    // sets all four buttons from its state, so they show what the model holds even where that
    // differs from the click.
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) {
        if (m_syncing) return;
        switch (e.GetId()) {
        case 1841:
            m_model.OnToolRadio();
            break;
        case 1852:
            m_model.OnWorkRadio();
            break;
        case 1845:
            m_model.OnSingleRadio();
            break;
        case 1846:
            m_model.OnRotationRadio();
            break;
        default:
            return;
        }
        Sync();
    });
}

CVmSetSpec::~CVmSetSpec() {
    // Covers a dialog destroyed without OK or Cancel. It runs before the list is deleted because
    // the model may still call host methods such as Repaint, which use the list and the preview.
    if (!m_ended) m_model.Cancel();
    // The list asks this dialog for cells while it goes: it must go first.
    delete m_pPoints;
}

void CVmSetSpec::BuildSinglePage() {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(new wxStaticText(m_pSingle, 1004, Text(20066)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    for (int i = 0; i < 3; ++i) {
        // The ids come from the model's own table, so the commit handler can pass the event's id
        // on unchanged.
        m_singleEdits[i] = new CQxEdit(m_pSingle, VmSetSpecModel::kSingleEdits[i], wxString(),
                                       wxDefaultPosition, wxSize(70, -1));
        sizer->Add(m_singleEdits[i], 0, wxRIGHT, 2);
    }
    m_pSingle->SetSizer(sizer);
    // Bound on the page, which the edits' commit events reach by propagating to their parent.
    m_pSingle->Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) {
        const auto* edit = dynamic_cast<const wxTextCtrl*>(e.GetEventObject());
        if (edit == nullptr) return;
        m_model.OnSingleCommitted(e.GetId(), edit->GetValue().ToStdWstring());
    });
}

void CVmSetSpec::BuildRotationPage() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pPoints = new CQxListCtrlEx(m_pRotation, 2355, wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    m_pPoints->SetMinSize(wxSize(200, 120));
    sizer->Add(m_pPoints, 1, wxEXPAND);
    // Rows appear in a different order from their ids: the first row shown starts at 1025, the
    // second at 1022. Storage follows the ids, not the screen.
    const struct {
        std::uint32_t label;
        int firstId;
    } rows[3] = {{20102, 1025}, {20336, 1022}, {20066, 1028}};
    // Four columns: a label and its three edits.
    auto* grid = new wxFlexGridSizer(4, 2, 2);
    for (const auto& row : rows) {
        auto* label = new wxStaticText(m_pRotation, wxID_ANY, Text(row.label));
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        for (int i = 0; i < 3; ++i) {
            auto* edit =
                new CQxEdit(m_pRotation, row.firstId + i, wxString(), wxDefaultPosition, wxSize(70, -1));
            // The index is the id less 1022, so the row starting at 1025 fills slots 3 to 5 and id
            // 1030 lands in slot 8.
            m_rotationEdits[row.firstId + i - 1022] = edit;
            grid->Add(edit, 0);
        }
        // The tilt stays hidden.
        if (row.firstId == 1028) {
            // The hidden edits are still filled by OnInitDialog and read by RotationTexts, so the
            // tilt texts go to the model with every commit.
            label->Hide();
            for (int i = 0; i < 3; ++i)
                m_rotationEdits[6 + i]->Hide();
        }
    }
    sizer->Add(grid, 0, wxTOP, 4);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(new wxStaticText(m_pRotation, 1055, Text(20084)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pDirections = new wxChoice(m_pRotation, 2084);
    bottom->Add(m_pDirections, 0, wxRIGHT, 4);
    m_pDivide = new wxButton(m_pRotation, 2225, Text(1896));
    bottom->Add(m_pDivide, 0);
    sizer->Add(bottom, 0, wxTOP, 4);
    m_pRotation->SetSizer(sizer);

    // The list asks its parent, the page, for its cells.
    m_pRotation->Bind(wxEVT_LISTEX_GETCELLINFO, &CVmSetSpec::OnCellInfo, this);
    // One commit sends all nine texts along with the id of the edit that changed. The list is
    // repainted because its cells are fetched from the model when drawn.
    m_pRotation->Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) {
        m_model.OnRotationCommitted(e.GetId(), RotationTexts());
        m_pPoints->Refresh();
    });
    m_pDirections->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // Positions in the box match DirectionEntries because OnInitDialog fills it in that order.
        // The check also drops -1, which means no selection.
        const int entry = m_pDirections->GetSelection();
        if (entry >= 0 && entry < static_cast<int>(m_model.DirectionEntries().size()))
            m_model.OnDirectionChanged(m_model.DirectionEntries()[entry].code);
    });
    // A division can change the number of points, so a full Sync is needed to reset the list's
    // item count, not just a repaint.
    m_pDivide->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.OnDivide();
        Sync();
    });
    m_pPoints->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        // Selection events raised while Sync is updating the list are not user clicks and must not
        // reach the model.
        if (!m_syncing) m_model.OnRotationRowClick(static_cast<int>(e.GetIndex()));
    });
}

// Texts come out in id order: centre in 0 to 2, reference in 3 to 5, tilt in 6 to 8.
std::array<std::wstring, 9> CVmSetSpec::RotationTexts() const {
    std::array<std::wstring, 9> texts;
    for (int i = 0; i < 9; ++i)
        texts[i] = m_rotationEdits[i]->GetValue().ToStdWstring();
    return texts;
}

// Meant to run once per dialog: the boxes are cleared first, but a second call would append the
// list columns again.
void CVmSetSpec::OnInitDialog() {
    m_pToolUnits->Clear();
    // Labels count from 1 while box positions count from 0, so "TUD 3" sits at position 2. OnOK
    // hands the model these positions, not the label numbers.
    for (long i = 1; i <= 12; ++i)
        m_pToolUnits->Append(wxString::Format("TUD %ld", i));
    m_pWorkUnits->Clear();
    for (long i = 1; i <= 4; ++i)
        m_pWorkUnits->Append(wxString::Format("WUD %ld", i));
    m_pPoints->AppendColumn(Text(20148), wxLIST_FORMAT_LEFT, 50);
    m_pPoints->AppendColumn(Text(2081), wxLIST_FORMAT_RIGHT, 70);
    // The preview is set up before Open, so that it is ready if the model calls the preview
    // methods while opening.
    m_pPreview->InitPreview(VmSetSpecModel::kPreviewKind);
    m_model.Open();
    m_pToolUnits->SetSelection(m_model.ToolUnitPosition());
    m_pWorkUnits->SetSelection(m_model.WorkUnitPosition());
    // Though hidden, the box still carries a selection that OnOK passes to the model.
    m_pWorkUnits->Hide();
    const auto single = m_model.SinglePointTexts();
    for (int i = 0; i < 3; ++i)
        m_singleEdits[i]->ChangeValue(wxString(single[i]));
    const auto reference = m_model.ReferenceTexts(), centre = m_model.CentreTexts(),
               tilt = m_model.TiltTexts();
    for (int i = 0; i < 3; ++i) {
        // ChangeValue fills the edits without raising text events, unlike SetValue.
        m_rotationEdits[i]->ChangeValue(wxString(centre[i]));
        m_rotationEdits[3 + i]->ChangeValue(wxString(reference[i]));
        m_rotationEdits[6 + i]->ChangeValue(wxString(tilt[i]));
    }
    m_pDirections->Clear();
    for (const VmRotationDirection& d : m_model.DirectionEntries())
        m_pDirections->Append(wxString(d.name));
    // With a negative selection the box is left with nothing chosen.
    if (m_model.DirectionSelection() >= 0) m_pDirections->SetSelection(m_model.DirectionSelection());
    Sync();
    // Comes after Sync, which sets the item count that makes row 0 exist. m_syncing is off again
    // by now, so the resulting selection event reaches OnRotationRowClick and the model starts on
    // the first point.
    if (!m_model.UsedPoints().empty())
        m_pPoints->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

int CVmSetSpec::DoModalOnRecord(const tagGUIVmSetSpecInfo& record) {
    // The record has to be in the model before OnInitDialog, which opens it and reads the texts
    // back for the controls.
    m_model.SetRecord(record);
    OnInitDialog();
    return ShowModal();
}

// Copies state one way, from model to controls. The coordinate edits, unit boxes and direction box
// keep their contents, since only OnInitDialog fills them; a Sync therefore does not wipe text
// being typed.
void CVmSetSpec::Sync() {
    m_syncing = true;
    const VmSetSpecControls& c = m_model.Controls();
    m_pName->ChangeValue(wxString(m_model.ComponentName()));
    m_pTool->SetValue(c.toolChecked);
    m_pWork->SetValue(c.workChecked);
    m_pSingleRadio->SetValue(c.singleChecked);
    m_pRotationRadio->SetValue(c.rotationChecked);
    m_pSingleRadio->Enable(c.pointModeEnabled);
    m_pRotationRadio->Enable(c.pointModeEnabled);
    m_pToolUnits->Enable(c.toolUnitEnabled);
    m_pWorkUnits->Enable(c.workUnitEnabled);
    m_pSingle->Show(c.singlePageShown);
    m_pRotation->Show(c.rotationPageShown);
    // The list holds no rows itself and asks for cells by row index, so its count must match the
    // model's points before it repaints.
    m_pPoints->SetItemCount(static_cast<long>(m_model.UsedPoints().size()));
    const bool rotationInput = m_model.RotationControlsEnabled();
    m_pPoints->Enable(rotationInput);
    for (CQxEdit* edit : m_rotationEdits)
        edit->Enable(rotationInput);
    m_pDirections->Enable(rotationInput);
    m_pPoints->Refresh();
    // Sizers skip hidden windows, so a layout is needed to give the space to the page now shown.
    Layout();
    m_syncing = false;
}

// Supplies one cell on demand: column 0 is the number, column 1 the angle, anything else empty.
// Requests from another list are skipped so that a different handler can answer.
void CVmSetSpec::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr || event.GetList() != m_pPoints) {
        event.Skip();
        return;
    }
    const VmRotationRow row = m_model.RotationRow(info->nRow);
    info->strText = info->nColumn == 0 ? row.number : info->nColumn == 1 ? row.angle : std::wstring();
    info->nAlign = info->nColumn == 1 ? 2 : 0;
    // Only the reference row sets its own colours; the others keep whatever the list put in the
    // structure.
    if (row.reference) {
        info->clrText = 0xFF0000;
        info->clrBack = 0xFFFFFF;
    }
}

void CVmSetSpec::OnOK() {
    if (m_ended) return;
    // No handler follows the unit boxes, so their selections are handed to the model here. A
    // refusal leaves m_ended false and the dialog open, and the user can still correct the input
    // or cancel.
    if (!m_model.Ok(m_pToolUnits->GetSelection(), m_pWorkUnits->GetSelection())) return;
    m_ended = true;
    ::Finish(*this, wxID_OK);
}

void CVmSetSpec::OnCancel() {
    // Stops a second Cancel on the model, for example when a close event follows the button.
    if (m_ended) return;
    m_model.Cancel();
    m_ended = true;
    ::Finish(*this, wxID_CANCEL);
}

// Uses the same ids as the radio handler in the constructor; any other id gives null.
wxRadioButton* CVmSetSpec::Radio(int id) const {
    switch (id) {
    case 1841:
        return m_pTool;
    case 1852:
        return m_pWork;
    case 1845:
        return m_pSingleRadio;
    case 1846:
        return m_pRotationRadio;
    default:
        return nullptr;
    }
}

int CVmSetSpec::PreviewView() const {
    return ViewOf(m_pPreview);
}

void CVmSetSpec::FitPreview() {
    FitView(m_pPreview);
}

void CVmSetSpec::StopPreviewRedraw() {
    Stop(m_pPreview);
}

void CVmSetSpec::Repaint() {
    // Passing false asks for a repaint without erasing the background first, which reduces
    // flicker.
    if (m_pPreview) m_pPreview->Refresh(false);
    if (m_pPoints) m_pPoints->Refresh();
}

// The replacement, when set, takes over entirely and no dialog is created. Otherwise id and text
// are written only after OK, so a cancelled pick leaves the caller's values alone.
bool CVmSetSpec::PickComponent(long initial, long& id, std::wstring& text) {
    if (m_pickComponent) return m_pickComponent(initial, id, text);
    CVmCompSelect picker(this, m_kernel);
    if (picker.DoModal(initial, 0) != wxID_OK) return false;
    id = picker.Model().m_chosenId;
    text = picker.Model().m_chosenText;
    return true;
}

void CVmSetSpec::ShowError(std::uint32_t stringId) {
    wxMessageBox(Text(stringId), GetTitle(), wxOK | wxICON_ERROR, this);
}

bool CVmSetSpec::AskYesNo(std::uint32_t stringId) {
    if (m_ask) return m_ask(stringId);
    // Only an explicit Yes counts as agreement.
    return wxMessageBox(Text(stringId), GetTitle(), wxYES_NO | wxICON_QUESTION, this) == wxYES;
}

// count works both ways: it seeds the dialog and is overwritten only after OK.
bool CVmSetSpec::AskDivisionCount(int& count) {
    if (m_askCount) return m_askCount(count);
    CVmSetSpecRotAngle dialog(this);
    if (dialog.DoModalWithCount(count) != wxID_OK) return false;
    count = dialog.m_count;
    return true;
}

// ---- the set-spec list ----

CVmSetSpecList::CVmSetSpecList(wxWindow* parent, VmModelCalls& kernel, int decimals)
    : CQxDialog(kTemplateId, parent), m_kernel(kernel), m_decimals(decimals),
      m_model(kernel, *this, Text(1274).ToStdWstring(), Text(20117).ToStdWstring()) {
    // The two words given to m_model in the initializer list are the same strings that label the
    // work and tool radio buttons of CVmSetSpec.
    Create(kTemplateId, parent, Text(kTemplateId));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    m_pList = new CQxListCtrlEx(this, 2071, wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    m_pList->SetMinSize(wxSize(260, 220));
    left->Add(m_pList, 1, wxEXPAND | wxALL, 4);
    auto* edits = new wxBoxSizer(wxHORIZONTAL);
    edits->Add(new wxButton(this, kAdd, Text(1524)), 0, wxRIGHT, 4);
    edits->Add(new wxButton(this, kEdit, Text(20322)), 0, wxRIGHT, 4);
    edits->Add(new wxButton(this, kRemove, Text(1101)), 0);
    left->Add(edits, 0, wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)), 0);
    left->Add(buttons, 0, wxEXPAND | wxALL, 4);
    sizer->Add(left, 1, wxEXPAND);
    m_pPreview = new CQxPreview(this, 1479, wxDefaultPosition, wxSize(240, 240));
    sizer->Add(m_pPreview, 1, wxEXPAND | wxALL, 4);
    SetSizerAndFit(sizer);

    Bind(wxEVT_LISTEX_GETCELLINFO, &CVmSetSpecList::OnCellInfo, this);
    // One handler serves all the buttons, OK and Cancel included, and OnButton sorts them by id.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { OnButton(e.GetId()); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED,
                  [this](wxListEvent& e) { m_model.OnRowClick(static_cast<int>(e.GetIndex())); });
    // Editing opens a modal dialog, so it is put off with CallAfter until the list has finished
    // handling its own event.
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                  [this](wxListEvent&) { CallAfter([this] { OnButton(kEdit); }); });
}

CVmSetSpecList::~CVmSetSpecList() {
    if (!m_ended) m_model.Cancel();
    // Deleted here while m_model and OnCellInfo can still answer the list. Left to the base class,
    // it would go only after this class's members were destroyed.
    delete m_pList;
}

void CVmSetSpecList::OnInitDialog() {
    m_pPreview->InitPreview(VmSetSpecListModel::kPreviewKind);
    m_pList->AppendColumn(Text(20340), wxLIST_FORMAT_LEFT, 70);
    m_pList->AppendColumn(Text(20148), wxLIST_FORMAT_LEFT, 40);
    m_pList->AppendColumn(Text(20330), wxLIST_FORMAT_LEFT, 90);
    m_model.Open();
    SyncList();
    // Widths are computed after SyncList because the scroll bar test needs the item count. With
    // 260 pixels and no scroll bar, w is 256 and the columns get 89, 51 and 116. The last takes
    // the remainder, so rounding never makes the sum differ from w.
    int w = m_pList->GetClientSize().x - 4;
    if (m_pList->GetItemCount() > m_pList->GetCountPerPage())
        w -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pList);
    w = std::max(w, 60);
    m_pList->SetColumnWidth(0, static_cast<int>(0.35 * w));
    m_pList->SetColumnWidth(1, static_cast<int>(0.2 * w));
    m_pList->SetColumnWidth(2, w - static_cast<int>(0.35 * w) - static_cast<int>(0.2 * w));
}

int CVmSetSpecList::DoModal() {
    OnInitDialog();
    return ShowModal();
}

// The count is set before the selection, which must name an existing row. Selecting a row can
// raise the list's selection event, which leads back to the model's OnRowClick.
void CVmSetSpecList::SyncList() {
    m_pList->SetItemCount(m_model.Rows());
    if (Button(kEdit)) Button(kEdit)->Enable(m_model.EditEnabled());
    if (Button(kRemove)) Button(kRemove)->Enable(m_model.EditEnabled());
    if (m_model.Selection() >= 0 && m_model.Selection() < m_model.Rows())
        m_pList->SetItemState(m_model.Selection(), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_pList->Refresh();
}

// Gives -1 when no row is selected, and OnButton passes that on to the model as it is.
int CVmSetSpecList::SelectedRow() const {
    return static_cast<int>(m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

// Add, edit and remove fall through to SyncList since they may change the rows. OK and Cancel
// return early because they deal with closing, not with the list.
void CVmSetSpecList::OnButton(int id) {
    switch (id) {
    case kAdd:
        m_model.Add();
        break;
    case kEdit:
        m_model.Edit(SelectedRow());
        break;
    case kRemove:
        m_model.Remove(SelectedRow());
        break;
    case wxID_OK:
        OnOK();
        return;
    case wxID_CANCEL:
        OnCancel();
        return;
    default:
        return;
    }
    SyncList();
}

void CVmSetSpecList::OnOK() {
    // m_ended is tested first, so the model's Ok does not run again once the dialog has ended.
    if (m_ended || !m_model.Ok()) return;
    m_ended = true;
    ::Finish(*this, wxID_OK);
}

void CVmSetSpecList::OnCancel() {
    if (m_ended) return;
    m_model.Cancel();
    m_ended = true;
    ::Finish(*this, wxID_CANCEL);
}

wxButton* CVmSetSpecList::Button(int id) const {
    // The cast gives null both for an unknown id and for a control that is not a button, hence the
    // tests in SyncList.
    return dynamic_cast<wxButton*>(FindWindow(id));
}

void CVmSetSpecList::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr || event.GetList() != m_pList) {
        event.Skip();
        return;
    }
    info->strText = m_model.Cell(info->nRow, info->nColumn);
}

int CVmSetSpecList::PreviewView() const {
    return ViewOf(m_pPreview);
}

void CVmSetSpecList::FitPreview() {
    FitView(m_pPreview);
}

void CVmSetSpecList::StopPreviewRedraw() {
    Stop(m_pPreview);
}

// A replacement, when set, gets the string id instead of the loaded text, and no box appears.
void CVmSetSpecList::ShowMessage(std::uint32_t stringId) {
    if (m_showMessage) {
        m_showMessage(stringId);
        return;
    }
    wxMessageBox(Text(stringId), GetTitle(), wxOK, this);
}

// The nested dialog works on its own copy, so record changes only after OK. m_kernel and
// m_decimals are kept in this class to be passed on here.
bool CVmSetSpecList::EditRecord(tagGUIVmSetSpecInfo& record) {
    if (m_editRecord) return m_editRecord(record);
    CVmSetSpec dialog(this, m_kernel, m_decimals);
    if (dialog.DoModalOnRecord(record) != wxID_OK) return false;
    record = dialog.Model().Record();
    return true;
}
