/*
 * Builds the holder dialog and the parameter page of the ordinary holder kinds. CToolHolder makes
 * its controls in the constructor; Prepare then opens and initialises the model, and Open adds the
 * modal loop. CreateParamPage picks the page for a holder kind, and PlaceParamPage puts it where
 * the placeholder stood. The parameter page reports changes as messages to its owner, which
 * HandlePageMessage turns into calls of the dialog's model. InstallToolHolderDialogs registers the
 * factory that creates the dialog.
 */
#include "simstudio/tooldlg/wx/ToolHolderWx.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolDialogLaunch.h"
#include "simstudio/tooldlg/wx/ToolHolderCombWx.h"
#include "simstudio/tooldlg/wx/ToolMillUserWx.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxPreview.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxStaticText* Label(wxWindow* parent, int id) {
    return new wxStaticText(parent, id, wxString());
}

void Row(wxFlexGridSizer* grid, wxWindow* label, wxWindow* control) {
    grid->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(control, 1, wxEXPAND | wxALL, 2);
}

} // namespace

CToolHolderParam::CToolHolderParam(wxWindow* parent, ToolPageOwner& owner, ToolHolderCalls& kernel,
                                   const CToolCatalog& catalog, int decimals)
    : WxToolPage(parent, owner), m_model(*this, kernel, catalog, decimals), m_kernel(kernel), m_catalog(catalog),
      m_decimals(decimals) {
    Hide();
}

CToolHolderParam::~CToolHolderParam() = default;

bool CToolHolderParam::CreateWindow() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    AddKindHead(column);
    column->Add(Label(this, 1539), 0, wxALL, 2);
    auto* grid = new wxFlexGridSizer(2, 2, 2);
    // The combo ids run on from kHolderParamCombo0, so slot 3 has the id kHolderParamCombo0 + 3.
    // OnComboChanged gets that id when an entry is committed.
    for (int k = 0; k < kHolderValueSlots; ++k)
        Row(grid, Label(this, kHolderParamLabels[k]), new CQxComboBox(this, kHolderParamCombo0 + k));
    column->Add(grid, 0, wxEXPAND | wxALL, 4);
    // The user holder's outline: its picture, its rows and the drawing import.
    column->Add(Label(this, 1773), 0, wxALL, 2);
    // The grid gets its row count from the model once, so a grid row and an outline row have the
    // same index.
    const int rows = m_model.OutlineRows().RowCount();
    m_grid = new wxGrid(this, 1774, wxDefaultPosition, wxSize(240, 220));
    m_grid->CreateGrid(rows, 4);
    m_grid->HideRowLabels();
    const wxString titles[4] = {"No.", "X", "Z", "R"};
    for (int c = 0; c < 4; ++c) {
        m_grid->SetColLabelValue(c, titles[c]);
        m_grid->SetColSize(c, c == 0 ? 35 : 45);
    }
    // Column 0 holds the row number and cannot be edited.
    for (int r = 0; r < rows; ++r)
        m_grid->SetReadOnly(r, 0);
    column->Add(m_grid, 1, wxEXPAND | wxALL, 4);
    auto* dxf = new wxButton(this, 1775, wxString());
    dxf->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        RunOutlineDxfButton(this, [this](const std::wstring& path, bool shift) { ImportDxfFile(path, shift); });
    });
    column->Add(dxf, 0, wxALL, 2);
    SetSizer(column);
    // The menu works on the same outline rows as the grid, so the grid must exist first. Its
    // changes are reported with -1, whereas a cell edit reports its row.
    m_menu = std::make_unique<COutlineGridMenu>(m_grid, m_model.OutlineRows(), m_catalog, m_decimals,
                                                [this] { SendToOwner(tool_msg::kPageValueChanged, 0, -1); });
    Bind(EVT_QXCOMBO_COMMIT, [this](wxCommandEvent& e) { m_model.OnComboChanged(e.GetId()); });
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& e) {
        const int row = e.GetRow(), col = e.GetCol();
        // The typed text goes to the model and the model's own text comes back into the cell, so
        // the grid shows what was really stored. SetCellValue raises no change event, so this
        // handler does not call itself.
        m_model.OutlineRows().EditCell(row, col, m_grid->GetCellValue(row, col).ToStdWstring(), m_decimals);
        m_grid->SetCellValue(row, col, m_model.OutlineRows().CellText(row, col, m_decimals));
        SendToOwner(tool_msg::kPageValueChanged, 0, row);
    });
    return true;
}

// Does nothing before CreateWindow, when there is no menu object yet.
void CToolHolderParam::RefreshRows() {
    if (m_menu) m_menu->Refresh();
}

bool CToolHolderParam::ImportDxfFile(const std::wstring& path, bool shift) {
    std::function<bool(long&)> chooseLayer;
    OutlineDxfCalls* dxf = m_kernel.DxfCalls();
    // The layer question needs both shift and the kernel's drawing calls. Otherwise chooseLayer
    // stays empty and the model gets an empty function.
    if (shift && dxf != nullptr) chooseLayer = OutlineLayerChooser(this, *dxf, [this] { ShowMessageDialog(); });
    const bool ok = m_model.ImportDxf(path, chooseLayer);
    // The rows are shown again after a failed import too, so the grid matches whatever the model
    // now holds.
    RefreshRows();
    return ok;
}

CToolHolder::CToolHolder(const ToolMillEnv& env, ToolHolderCalls& holder, ToolHolderDialogCalls& dialog,
                         long channel, int newHolder, wxWindow* parent, int library)
    : WxToolDialog(533, parent, env, channel), m_holderKernel(holder),
      m_model(env, holder, dialog, *this, channel, newHolder, library) {
    // The model already has its reference to this dialog here, but it is opened only in Prepare,
    // after the controls exist.
    Create(533, parent, wxString(ToolString(533)));
    BuildControls();
    BindEvents();
}

// The preview is frozen first, while the model is still open.
CToolHolder::~CToolHolder() {
    FreezePreview();
    m_model.Close();
}

void CToolHolder::BuildControls() {
    auto* grid = new wxFlexGridSizer(2, 2, 2);
    Row(grid, Label(this, 1547), new wxTextCtrl(this, 1022));
    Row(grid, Label(this, 1531), new wxTextCtrl(this, 1023));
    grid->Add(Label(this, 1778), 0, wxALL, 2);
    grid->AddSpacer(1);
    // Keeps the place in the left column that PlaceParamPage later gives to the parameter page.
    m_placeholder = new wxStaticText(this, 1751, wxString(), wxDefaultPosition, wxSize(260, 200));
    m_preview = new CQxPreview(this, 1441, wxDefaultPosition, wxSize(260, 260));
    new wxStaticText(this, 2420, wxString());
    for (int id : {1028, 1029, 1030})
        new wxTextCtrl(this, id);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(grid, 0, wxEXPAND | wxALL, 4);
    left->Add(m_placeholder, 1, wxEXPAND | wxALL, 4);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(m_preview, 1, wxEXPAND | wxALL, 4);
    right->Add(new wxButton(this, 1495, wxString()), 0, wxALL, 2);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(left, 1, wxEXPAND);
    body->Add(right, 1, wxEXPAND);
    LayOutWithStoreButtons(body);
}

void CToolHolder::BindEvents() {
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
        case 1771: m_model.OnRegister(); break;
        case 1772: m_model.OnCloseButton(); break;
        case 1495: m_model.OnRefresh(); break;
        case 1530: m_model.OnNewLibraryEntry(); break;
        case 2426: m_model.OnAddToLibrary(); break;
        default: e.Skip(); break;
        }
    });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        if (e.GetId() == 2310)
            m_model.OnContinuousSwitch();
        else
            e.Skip();
    });
    // The hook sees the key before the focused control does. As Enter is not skipped, it neither
    // reaches that control nor presses a default button.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) {
            m_model.OnEnterKey();
            return;
        }
        e.Skip();
    });
    // The close box ends the dialog as a cancel; the event is not skipped, so the toolkit's own
    // close handling does not run as well.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndDialog(wxID_CANCEL); });
}

// Init runs only after the model has opened, which it reports with 0. Layout and Fit come last to
// measure the window as Init leaves it.
bool CToolHolder::Prepare(int mode, long argument) {
    if (m_model.Open(mode, argument) != 0) return false;
    m_model.Init();
    Layout();
    Fit();
    return true;
}

// Returns 2 without showing anything when Prepare fails. Otherwise the result is m_endCode, not
// the value of ShowModal.
long CToolHolder::Open(int mode, long argument) {
    if (!Prepare(mode, argument)) return 2;
    ShowModal();
    return m_endCode;
}

// Only the preview message uses lParam; the row sent with a changed value is not looked at here.
void CToolHolder::HandlePageMessage(int message, long /*wParam*/, long lParam) {
    switch (message) {
    case tool_msg::kPreviewRebuilt: m_model.OnPreviewRebuilt(lParam); break;
    case tool_msg::kPageValueChanged: m_model.OnPageValueChanged(); break;
    case tool_msg::kComboChanged: m_model.OnComboChanged(); break;
    default: break;
    }
}

// Returns the page's model and keeps its window in m_pageWnd for PlaceParamPage. The pages take
// references, so a missing catalogue, or missing combine calls for the combined kind, must give
// null before anything is dereferenced.
CToolHolderParamBase* CToolHolder::CreateParamPage(long kind) {
    if (m_env.catalog == nullptr) return nullptr;
    if (kind == kCombinedHolderKind) {
        ToolHolderCombCalls* combine = m_holderKernel.CombineCalls();
        if (combine == nullptr) return nullptr;
        m_comb = new CToolHolderCombParam(this, *this, *combine, *m_env.catalog, m_env.decimals);
        m_pageWnd = m_comb;
        return &m_comb->Model();
    }
    m_param = new CToolHolderParam(this, *this, m_holderKernel, *m_env.catalog, m_env.decimals);
    m_pageWnd = m_param;
    return &m_param->Model();
}

// Does nothing until CreateParamPage has made a page. Replace hands the placeholder's sizer item
// to the page, which keeps its proportion and borders, and Show undoes the Hide of the page's
// constructor.
void CToolHolder::PlaceParamPage() {
    if (m_pageWnd == nullptr) return;
    if (wxSizer* sizer = m_placeholder->GetContainingSizer()) sizer->Replace(m_placeholder, m_pageWnd);
    if (m_param != nullptr) m_param->RefreshRows();
    m_pageWnd->Show();
}

bool CToolHolder::InitPreview() {
    return StartPreview(kHolderPreviewKind);
}

// The environment is captured by value, so the caller's object need not live on.
void InstallToolHolderDialogs(const ToolMillEnv& env) {
    SetToolHolderLaunch(
        [env](long channel, int newHolder, void* parent, int library) -> std::unique_ptr<ToolHolderDialog> {
            // The gaps are filled in a fresh copy at each opening, so a catalogue or kernel
            // installed after this registration is still found.
            ToolMillEnv opened = env;
            if (opened.catalog == nullptr) opened.catalog = g_pToolCatalog;
            if (opened.kernel == nullptr) opened.kernel = ToolDialogLaunchKernel();
            ToolHolderCalls* holder = ToolHolderLaunchPageKernel();
            ToolHolderDialogCalls* dialog = ToolHolderLaunchDialogKernel();
            // Without one of the three kernels no dialog is made. A missing catalogue does not
            // stop the opening here, but CreateParamPage then returns null.
            if (opened.kernel == nullptr || holder == nullptr || dialog == nullptr) return nullptr;
            return std::make_unique<CToolHolder>(opened, *holder, *dialog, channel, newHolder,
                                                 static_cast<wxWindow*>(parent), library);
        });
}
