/*
 * Shows the cutting graph and keeps its controls, the model and the kernel's view in step. A
 * choice handler passes the new selection to the model, refreshes whatever controls depend on it
 * and then redraws the view. Pick modes travel as flag bits, copied from the view to the model
 * before a change and back afterwards. The view index is the shared resource: it is released once,
 * either on closing or in PostNcDestroy, and -1 marks it as gone.
 */
#include "simstudio/analysis/wx/CutGraphDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxPreview.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {

wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(std::string(simstudiores::LoadString(id))));
}

constexpr int kCsvFileKind = 13;
// View operations the graph does not allow: the view switch and the rotations.
constexpr std::uint32_t kBlockedOperations = 0x80000000u | 0x10000000u;

// Rebuilds the list from the model. An index outside the items leaves the choice without a
// selection: with three items, 2 selects the last, while -1 and 3 select nothing. Neither Clear
// nor SetSelection sends a choice event, so refilling does not re-enter the handlers.
void Fill(wxChoice* choice, const std::vector<CutGraphItem>& items, int selected) {
    choice->Clear();
    for (const CutGraphItem& item : items)
        choice->Append(wxString(item.label));
    if (selected >= 0 && selected < static_cast<int>(items.size())) choice->SetSelection(selected);
}

} // namespace

// Only the window itself is created here; the controls follow in OnInitDialog, so the control
// pointers are null until then.
CGraph::CGraph(wxWindow* parent, const CutGraphEnv& env)
    : CQxDialog(CutGraphModel::kTemplateId, parent), m_env(env), m_model(*env.kernel, env.decimals) {
    Create(CutGraphModel::kTemplateId, parent, Text(CutGraphModel::kTemplateId));
}

CGraph::~CGraph() {
    // Covers a graph deleted without having been closed; after a normal close this call returns at
    // once. The child view still exists here, as the base class destroys children later.
    PostNcDestroy();
}

void CGraph::BuildControls() {
    // Repeated initialisation must not add a second set of controls or bind the handlers twice.
    if (m_built) return;
    m_built = true;
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* side = new wxBoxSizer(wxVERTICAL);
    m_view = new CQxPreview(this, kIdView, wxDefaultPosition, wxSize(520, 360));
    top->Add(m_view, 1, wxEXPAND | wxALL, 5);

    m_load = new wxChoice(this, kIdLoad);
    side->Add(m_load, 0, wxEXPAND | wxALL, 3);
    side->Add(new wxStaticText(this, 2043, Text(20199)), 0, wxLEFT | wxTOP, 3);
    m_tool = new wxChoice(this, kIdTool);
    side->Add(m_tool, 0, wxEXPAND | wxALL, 3);
    m_horizontal = new wxChoice(this, kIdHorizontal);
    side->Add(m_horizontal, 0, wxEXPAND | wxALL, 3);
    m_quantity = new wxChoice(this, kIdQuantity);
    side->Add(m_quantity, 0, wxEXPAND | wxALL, 3);
    m_totals = new wxStaticText(this, kIdTotals, wxString());
    side->Add(m_totals, 0, wxEXPAND | wxALL, 3);

    m_band = new wxCheckBox(this, kIdBand, Text(2051));
    side->Add(m_band, 0, wxALL, 3);
    side->Add(new wxStaticText(this, 2047, Text(2047)), 0, wxLEFT, 3);
    auto* band = new wxBoxSizer(wxHORIZONTAL);
    m_bandLow = new CQxEdit(this, kIdBandLow);
    m_bandHigh = new CQxEdit(this, kIdBandHigh);
    band->Add(m_bandLow, 1, wxRIGHT, 3);
    band->Add(m_bandHigh, 1);
    side->Add(band, 0, wxEXPAND | wxALL, 3);

    auto* picks = new wxBoxSizer(wxHORIZONTAL);
    // No images exist for the pick buttons: their tips are their texts.
    m_point = new wxToggleButton(this, kIdPoint, Text(20268));
    m_range = new wxToggleButton(this, kIdRange, Text(20269));
    m_point->SetToolTip(Text(20268));
    m_range->SetToolTip(Text(20269));
    picks->Add(m_point, 1, wxRIGHT, 3);
    picks->Add(m_range, 1);
    side->Add(picks, 0, wxEXPAND | wxALL, 3);
    m_result = new wxTextCtrl(this, kIdResult, wxString(), wxDefaultPosition, wxSize(220, 180),
                              wxTE_MULTILINE | wxTE_READONLY);
    side->Add(m_result, 1, wxEXPAND | wxALL, 3);
    side->Add(new wxButton(this, kIdCsv, Text(2053)), 0, wxEXPAND | wxALL, 3);
    side->Add(new wxButton(this, wxID_OK, Text(20209)), 0, wxEXPAND | wxALL, 3);
    top->Add(side, 0, wxEXPAND);
    SetSizerAndFit(top);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveCsv(); }, kIdCsv);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseWindow(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseWindow(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseWindow(); });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplyBand(); }, kIdBand);
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) {
        // The commit event is bound without an id, so the two band edits are picked out here.
        if (e.GetId() == kIdBandLow || e.GetId() == kIdBandHigh) OnBandValueCommitted();
    });
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnPointPick(); }, kIdPoint);
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnRangePick(); }, kIdRange);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnHorizontal(); }, kIdHorizontal);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnQuantity(); }, kIdQuantity);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnTool(); }, kIdTool);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnLoadSetting(); }, kIdLoad);
    Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
        // The view is a child with its own painting, so a repaint of the dialog also asks the view
        // to repaint, without erasing its background. Skip lets the dialog's default paint
        // handling run.
        if (m_view) m_view->Refresh(false);
        e.Skip();
    });
    // Type 0 means the frame supplied no event type, and then no pick messages arrive. Other
    // messages posted under the same type are skipped so that further handlers can see them.
    if (m_env.windowMessageType != 0) {
        Bind(wxEventTypeTag<wxThreadEvent>(m_env.windowMessageType), [this](wxThreadEvent& e) {
            if (e.GetInt() == kMsgPick)
                ShowPickResult();
            else
                e.Skip();
        });
    }
}

bool CGraph::OnInitDialog() {
    BuildControls();
    // The blocked bits go in before the model copies the flags; otherwise the first pick change
    // would write flags without them back to the view.
    m_view->m_nFlags |= kBlockedOperations;
    m_model.viewInteraction = m_view->m_nFlags;
    // A failed view start is reported but does not stop the dialog: the lists are still filled,
    // and RedrawView does nothing while the view index is negative.
    if (m_view->InitPreview(CutGraphModel::kPreviewKind) != 0 && m_env.showMessages) m_env.showMessages();
    Reload();
    return true;
}

int CGraph::DoModal() {
    OnInitDialog();
    const int code = ShowModal();
    // Closing has normally released the view by now, so what remains is to end the source link.
    PostNcDestroy();
    return code;
}

bool CGraph::CreateModeless() {
    OnInitDialog();
    Show();
    return true;
}

void CGraph::ShowModel() {
    if (!m_built) return;
    m_load->Clear();
    for (const std::wstring& name : m_model.loadSettings)
        m_load->Append(wxString(name));
    if (m_model.currentLoadSetting < static_cast<int>(m_load->GetCount())) m_load->SetSelection(m_model.currentLoadSetting);
    Fill(m_tool, m_model.tools, m_model.toolIndex);
    Fill(m_horizontal, m_model.horizontals, m_model.horizontalIndex);
    Fill(m_quantity, m_model.quantities, m_model.quantityIndex);
    m_totals->SetLabel(wxString(m_model.totalsText));
}

void CGraph::RedrawView() {
    if (!m_view || m_view->m_nViewIndex < 0) return;
    m_view->RunViewOperation(CQxPreview::FitOperation(m_view->m_nKind, m_view->m_nViewIndex), false);
    m_view->Refresh(false);
}

void CGraph::Reload() {
    m_model.Reload();
    // The lists and totals are copied from the model, so they are refreshed after it has reloaded,
    // and the view is redrawn last.
    ShowModel();
    RedrawView();
}

void CGraph::UpdateTotalText() {
    m_model.UpdateTotalText();
    // The frame may ask for new totals before the controls exist; the model is updated then too,
    // and ShowModel puts the text into the label later.
    if (m_totals) m_totals->SetLabel(wxString(m_model.totalsText));
}

void CGraph::OnLoadSetting() {
    m_model.SelectLoadSetting(m_load->GetSelection());
    // Only the tool list is rebuilt after a change of load setting; the horizontal and quantity
    // lists keep their entries and selection.
    Fill(m_tool, m_model.tools, m_model.toolIndex);
    RedrawView();
}

void CGraph::OnTool() {
    m_model.SelectTool(m_tool->GetSelection());
    m_totals->SetLabel(wxString(m_model.totalsText));
    RedrawView();
}

void CGraph::OnHorizontal() {
    m_model.SelectHorizontal(m_horizontal->GetSelection());
    RedrawView();
}

void CGraph::OnQuantity() {
    m_model.SelectQuantity(m_quantity->GetSelection());
    RedrawView();
}

void CGraph::ApplyBand() {
    // Both limits go to the model as typed text together with the check box state, so switching
    // the band off takes the same path as switching it on.
    m_model.ApplyBand(m_band->GetValue(), m_bandLow->GetValue().ToStdWstring(), m_bandHigh->GetValue().ToStdWstring());
    if (m_view) m_view->Refresh(false);
}

void CGraph::OnBandValueCommitted() {
    // Limits edited while the band is off have no effect yet; ticking the box reads them.
    if (m_band->GetValue()) ApplyBand();
}

void CGraph::SyncPickButtons() {
    // The model decides the final state of both buttons, so a click may also change the other one.
    // SetValue sends no toggle event and so does not call the pick handlers again.
    m_point->SetValue(m_model.pointChecked);
    m_range->SetValue(m_model.rangeChecked);
    if (m_view) m_view->m_nFlags = m_model.viewInteraction;
}

void CGraph::OnPointPick() {
    // The view's flags may have changed since the last pick, so the model must start from the
    // current ones; SyncPickButtons then writes its result back.
    if (m_view) m_model.viewInteraction = m_view->m_nFlags;
    m_model.OnPointPick();
    SyncPickButtons();
}

void CGraph::OnRangePick() {
    if (m_view) m_model.viewInteraction = m_view->m_nFlags;
    m_model.OnRangePick();
    SyncPickButtons();
}

void CGraph::ShowPickResult() {
    // The model needs the range button's present state to tell which kind of pick it is showing.
    m_model.rangeChecked = m_range->GetValue();
    const bool point = m_model.ShowPickResult();
    m_result->ChangeValue(wxString(m_model.resultText));
    // An empty result clears the text box and ends here, leaving the view and the source link
    // untouched.
    if (m_model.resultText.empty()) return;
    if (m_view) m_view->Refresh(false);
    if (point) {
        if (m_env.showSource) m_env.showSource(1, kSourceGraph);
        if (m_env.redrawViews) m_env.redrawViews();
    }
}

void CGraph::OnSaveCsv() {
    // The notice only informs: the save continues whatever the user does with it.
    if (m_model.CsvNeedsWarning()) {
        if (warnSplit)
            warnSplit();
        else
            wxMessageBox(Text(20373), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_INFORMATION,
                         this);
    }
    std::wstring path;
    if (chooseCsvPath) {
        path = chooseCsvPath();
    } else {
        CQxFileDialog dialog(false, this, kCsvFileKind, 0, false, -1, true);
        if (dialog.DoModal() == wxID_OK && !dialog.m_aPaths.empty()) {
            dialog.SetKernelPathName();
            path = dialog.m_aPaths.front();
        }
    }
    // An empty path means the file choice was cancelled, so nothing is written and no message
    // appears.
    if (path.empty()) return;
    if (!m_model.SaveCsv(path) && m_env.showMessages) m_env.showMessages();
}

void CGraph::CloseWindow() {
    // Button, cancel and window-close events all lead here, and a second one during closing must
    // not release the view or end the modal loop again.
    if (m_closing) return;
    m_closing = true;
    if (m_view) {
        // Drawing is stopped before the view is released, and the index becomes -1 so that
        // PostNcDestroy does not release it a second time.
        m_view->Freeze();
        m_model.ReleaseView(m_view->m_nViewIndex);
        m_view->m_nViewIndex = -1;
    }
    if (IsModal()) {
        EndModal(wxID_OK);
        return;
    }
    if (m_env.modeless) {
        // Destroy may delete a top-level window only later, when the program is idle, so the frame
        // is told first and forgets the graph at once.
        PostNcDestroy();
        Destroy();
        return;
    }
    Hide();
}

void CGraph::PostNcDestroy() {
    // Reached from the modal run, the modeless close and the destructor; the flag makes the
    // callbacks fire once per object.
    if (m_destroyed) return;
    m_destroyed = true;
    if (m_view && m_view->m_nViewIndex >= 0) {
        m_model.ReleaseView(m_view->m_nViewIndex);
        m_view->m_nViewIndex = -1;
    }
    if (m_env.modeless && m_env.closed) m_env.closed();
    if (m_env.showSource) m_env.showSource(0, kSourceGraph);
}
