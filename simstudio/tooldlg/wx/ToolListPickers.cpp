/*
 * Builds the small tool dialogs and the usage panel as thin windows over toolkit-free logic. The
 * parameter editor and the holder picker each own a model: the window draws what the model returns
 * and passes edits or the chosen row back to it. The parameter list keeps no text of its own and
 * asks its dialog for cells through events, while the holder list and the layer choice are filled
 * once in their constructors. Results leave through OK: the parameter editor stores through its
 * model, and the other two pickers keep the choice for the caller to read once the dialog has
 * ended.
 */
#include "simstudio/tooldlg/wx/ToolListPickers.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolListTexts.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <utility>

namespace {

wxString Text(std::uint32_t id) {
    return wxString(ToolText(id));
}

// The stock ids matter: each dialog binds wxID_OK to its own handler, while wxID_CANCEL is left to
// wxDialog, which ends the dialog without touching the model or the stored choice.
wxSizer* OkCancel(wxWindow* parent) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(parent, wxID_OK, "OK"), 0, wxALL, 4);
    row->Add(new wxButton(parent, wxID_CANCEL, Text(2)), 0, wxALL, 4);
    return row;
}

} // namespace

// ---------------------------------------------------------------- parameter editor

CToolListParamsDlg::CToolListParamsDlg(wxWindow* parent, ToolListCalls& kernel, int paramSet, const double* values,
                                       ToolPickerEnv env)
    : wxDialog(parent, wxID_ANY, Text(558)), m_env(std::move(env)), m_model(kernel, paramSet, values, m_env.decimals) {
    // Members initialize in declaration order, so m_env must stay declared before m_model, which
    // reads m_env.decimals; by then the env parameter has been moved from.
    auto* top = new wxBoxSizer(wxVERTICAL);
    std::vector<std::wstring> names;
    // Without a catalog the heading is built from an empty name list.
    if (g_pToolCatalog != nullptr) names = g_pToolCatalog->ParameterLabels();
    top->Add(new wxStaticText(this, 1004, wxString(m_model.Heading(names))), 0, wxALL, 4);
    m_pList = new CQxListCtrlEx(this, 1838, wxLC_HRULES | wxLC_VRULES | wxLC_SINGLE_SEL);
    m_pList->AppendColumn(Text(20148), wxLIST_FORMAT_LEFT, 45);
    m_pList->AppendColumn(Text(20533), wxLIST_FORMAT_LEFT, 100);
    // Only the row count is set here; the text of each cell is fetched when needed through
    // OnCellInfo.
    m_pList->SetItemCount(kToolParamValues);
    m_pList->SetMinSize(wxSize(180, 360));
    top->Add(m_pList, 1, wxEXPAND | wxALL, 4);
    top->Add(OkCancel(this), 0, wxALIGN_RIGHT);
    SetSizerAndFit(top);
    Bind(wxEVT_LISTEX_GETCELLINFO, &CToolListParamsDlg::OnCellInfo, this);
    Bind(wxEVT_LISTEX_BEGINEDIT, &CToolListParamsDlg::OnBeginEdit, this);
    Bind(wxEVT_LISTEX_ENDEDIT, &CToolListParamsDlg::OnEndEdit, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

// This body runs before m_model and m_env are destroyed, whereas the base class would delete its
// children only afterwards. Deleting the list here also removes it from the children, so it is not
// deleted twice.
CToolListParamsDlg::~CToolListParamsDlg() {
    // The list asks this dialog for cells while it goes: it must go first.
    delete m_pList;
}

// Stores before closing, so the values are handed over when DoModal returns. When the dialog is
// not modal the values are stored and the window stays open, since EndModal is valid only in a
// modal loop.
void CToolListParamsDlg::OnOk() {
    m_model.Store();
    if (IsModal()) EndModal(wxID_OK);
}

void CToolListParamsDlg::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr || event.GetList() != m_pList) {
        event.Skip();
        return;
    }
    info->strText = m_model.CellText(info->nRow, info->nColumn);
    // Only the second column, the value, is offered for editing.
    if (info->nColumn == 1) info->nKind = LISTEX_CELL_EDIT;
    info->clrBack = 0xFFFFFF;
}

void CToolListParamsDlg::OnBeginEdit(CQxListNotifyEvent& event) {
    // Callbacks that were not supplied count as 0 or false, so the editor also works with a
    // default ToolPickerEnv.
    const bool allowed = CToolParamsModel::EditMayBegin(
        event.GetList() == m_pList, m_env.runningJobWord ? m_env.runningJobWord() : 0,
        m_env.interactionModeWord ? m_env.interactionModeWord() : 0, m_env.batchRunning && m_env.batchRunning());
    event.SetAnswer(allowed ? 1 : 0);
}

void CToolListParamsDlg::OnEndEdit(CQxListNotifyEvent& event) {
    if (event.GetList() != m_pList) return;
    m_model.EditEnded(static_cast<int>(event.GetRow()), event.GetText());
    // Makes the list ask for the row again, so it shows the model's text for the value and not the
    // raw typed text.
    m_pList->RefreshItem(event.GetRow());
}

// ---------------------------------------------------------------- usage report

CToolListReportPanel::CToolListReportPanel(wxWindow* parent, ToolListCalls& kernel, int decimals)
    : CToolListReportPanel(
          parent, kernel.guiGetTimeSetting(),
          [&kernel](double minutes, const std::wstring& format) { return kernel.TimeText(minutes, format); },
          decimals) {}

// The other constructor passes a lambda that holds the kernel by reference, so that kernel must
// outlive the panel.
CToolListReportPanel::CToolListReportPanel(wxWindow* parent, int unitKind, ToolTimeText timeText,
                                           int decimals)
    : wxPanel(parent, wxID_ANY), m_timeText(std::move(timeText)), m_decimals(decimals) {
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    const std::array<std::wstring, 5> labels = ToolUsageLabels(unitKind);
    // The grid has two columns, so adding label then value puts each pair on one row. Control ids
    // follow the index: i = 2 gives label 1598 and value 1006.
    for (int i = 0; i < 5; ++i) {
        m_labels[static_cast<std::size_t>(i)] = new wxStaticText(this, 1596 + i, wxString(labels[static_cast<std::size_t>(i)]));
        m_values[static_cast<std::size_t>(i)] = new wxStaticText(this, 1004 + i, wxString());
        grid->Add(m_labels[static_cast<std::size_t>(i)]);
        grid->Add(m_values[static_cast<std::size_t>(i)]);
    }
    SetSizer(grid);
}

void CToolListReportPanel::ShowUsage(const tagGUIPackParams& pack) {
    const std::array<std::wstring, 5> values = ToolUsageValues(m_timeText, pack, m_decimals);
    for (std::size_t i = 0; i < values.size(); ++i)
        m_values[i]->SetLabel(wxString(values[i]));
    // New texts can differ in width, so the grid is laid out again.
    Layout();
}

// The index must be 0 to 4; it is not checked here or in Value.
wxString CToolListReportPanel::Label(int i) const {
    return m_labels[static_cast<std::size_t>(i)]->GetLabel();
}
wxString CToolListReportPanel::Value(int i) const {
    return m_values[static_cast<std::size_t>(i)]->GetLabel();
}

// ---------------------------------------------------------------- holder and attachment picker

CToolListSelectHolderDlg::CToolListSelectHolderDlg(wxWindow* parent, ToolListCalls& kernel, int list, long currentNumber,
                                                   int mode)
    : wxDialog(parent, wxID_ANY, wxString()), m_model(kernel, list, currentNumber, mode) {
    // The caption comes from the model, which is constructed after the wxDialog base, so the title
    // can only be set here.
    SetTitle(Text(m_model.CaptionId()));
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pList = new wxListCtrl(this, 1776, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    for (const ToolPickColumn& column : m_model.Columns())
        m_pList->AppendColumn(Text(column.labelId), wxLIST_FORMAT_LEFT, column.width);
    long index = 0;
    // Rows are inserted in the order Fill returns them, so a list index is also the row number
    // that OnOk gives to Choose. InsertItem sets column 0 and SetItem the rest.
    for (const ToolPickRow& row : m_model.Fill()) {
        const long at = m_pList->InsertItem(index++, wxString(row.cells[0]));
        for (std::size_t c = 1; c < row.cells.size(); ++c)
            m_pList->SetItem(at, static_cast<int>(c), wxString(row.cells[c]));
        if (row.selected) m_pList->SetItemState(at, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    m_pList->SetMinSize(wxSize(420, 240));
    top->Add(m_pList, 1, wxEXPAND | wxALL, 4);
    top->Add(OkCancel(this), 0, wxALIGN_RIGHT);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        // A double-click is the OK button pressed once the click is over.
        CallAfter([this] { OnOk(); });
    });
}

// GetNextItem gives -1 when nothing is selected, and that goes to Choose like any other row. If
// Choose refuses, the dialog stays open for another try.
bool CToolListSelectHolderDlg::OnOk() {
    const long row = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (!m_model.Choose(static_cast<int>(row))) {
        wxMessageDialog(this, Text(40045), "simstudio", wxOK | wxICON_ERROR).ShowModal();
        return false;
    }
    if (IsModal()) EndModal(wxID_OK);
    return true;
}

// ---------------------------------------------------------------- layer picker

CToolListSelLayerDlg::CToolListSelLayerDlg(wxWindow* parent, ToolListCalls& kernel, int layerIndex,
                                           std::function<void()> showMessages)
    : wxDialog(parent, wxID_ANY, Text(559)), m_layerIndex(layerIndex) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 1004, Text(20226)), 0, wxALL, 4);
    m_pLayers = new wxChoice(this, 1839);
    bool failed = false;
    for (const std::wstring& name : ReadDxfLayers(kernel, failed))
        m_pLayers->Append(wxString(name));
    // Checked after the loop because ReadDxfLayers reports failure through the flag; names it
    // returned are still listed.
    if (failed && showMessages) showMessages();
    // A preset outside the list selects nothing: with 3 layers, 0 to 2 are selected and 3 is not.
    // OK then returns the preset unchanged unless the user picks a layer.
    if (layerIndex >= 0 && layerIndex < static_cast<int>(m_pLayers->GetCount())) m_pLayers->SetSelection(layerIndex);
    top->Add(m_pLayers, 0, wxEXPAND | wxALL, 4);
    top->Add(OkCancel(this), 0, wxALIGN_RIGHT);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void CToolListSelLayerDlg::OnOk() {
    // Without layers nothing is chosen: the preset layer stays.
    if (const int chosen = m_pLayers->GetSelection(); chosen != wxNOT_FOUND) m_layerIndex = chosen;
    if (IsModal()) EndModal(wxID_OK);
}
