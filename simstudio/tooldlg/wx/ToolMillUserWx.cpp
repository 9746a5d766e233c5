#include "simstudio/tooldlg/wx/ToolMillUserWx.h"

#include "simstudio/tooldlg/ToolTurnModel.h"
#include "simstudio/tooldlg/wx/ToolListPickers.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

constexpr int kDxfFileKind = 12;

// The drawing's layer list as the layer dialog reads it.
class OutlineLayerCalls : public ToolListCalls {
public:
    explicit OutlineLayerCalls(OutlineDxfCalls& kernel) : m_kernel(kernel) {}
    long guiGetMaxLayerCnt() override { return m_kernel.guiGetMaxLayerCnt(); }
    long guiGetLayerName(long index, wchar_t* name) override { return m_kernel.guiGetLayerName(index, name); }

private:
    OutlineDxfCalls& m_kernel;
};

} // namespace

std::function<bool(long& layer)> OutlineLayerChooser(wxWindow* owner, OutlineDxfCalls& kernel,
                                                     std::function<void()> showMessages) {
    return [owner, &kernel, showMessages = std::move(showMessages)](long& layer) {
        OutlineLayerCalls layers(kernel);
        CToolListSelLayerDlg dialog(owner, layers, 0, showMessages);
        if (dialog.ShowModal() != wxID_OK) return false;
        layer = dialog.LayerIndex();
        return true;
    };
}

void RunOutlineDxfButton(wxWindow* owner, const std::function<void(const std::wstring& path, bool shift)>& import) {
    const bool shift = wxGetKeyState(WXK_SHIFT);
    CQxFileDialog dialog(true, owner, kDxfFileKind, 2, false, -1, false);
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return;
    import(dialog.m_aPaths.front().substr(0, 260), shift);
}

CToolMillUserParam::CToolMillUserParam(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel,
                                       ToolTurnCalls& points, const CToolCatalog& catalog, int decimals)
    : WxToolPage(parent, owner), m_model(*this, kernel, points, catalog, decimals), m_points(points),
      m_decimals(decimals) {
    Hide();
}

bool CToolMillUserParam::CreateWindow() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    AddKindHead(column);
    column->Add(new wxStaticText(this, 1773, wxString()), 0, wxALL, 2);
    m_grid = new wxGrid(this, 1774, wxDefaultPosition, wxSize(240, 220));
    m_grid->CreateGrid(kMillOutlineRows, 4);
    m_grid->HideRowLabels();
    const wxString titles[4] = {"No.", "X", "Z", "R"};
    for (int c = 0; c < 4; ++c) {
        m_grid->SetColLabelValue(c, titles[c]);
        m_grid->SetColSize(c, c == 0 ? 35 : 45);
    }
    for (int r = 0; r < kMillOutlineRows; ++r)
        m_grid->SetReadOnly(r, 0);
    column->Add(m_grid, 1, wxEXPAND | wxALL, 4);
    auto* valueRow = new wxBoxSizer(wxHORIZONTAL);
    valueRow->Add(new wxStaticText(this, 1769, wxString()), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    valueRow->Add(new CQxComboBox(this, kMillUserValueCombo), 1, wxEXPAND);
    column->Add(valueRow, 0, wxEXPAND | wxALL, 2);
    auto* dxf = new wxButton(this, 1775, wxString());
    dxf->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        RunOutlineDxfButton(this, [this](const std::wstring& path, bool shift) { ImportDxfFile(path, shift); });
    });
    column->Add(dxf, 0, wxALL, 2);
    SetSizer(column);
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& e) {
        const int row = e.GetRow(), col = e.GetCol();
        m_model.Rows().EditCell(row, col, m_grid->GetCellValue(row, col).ToStdWstring(), m_decimals);
        m_grid->SetCellValue(row, col, m_model.Rows().CellText(row, col, m_decimals));
        m_model.OnRowsChanged(row);
    });
    Bind(EVT_QXCOMBO_COMMIT, [this](wxCommandEvent&) { m_model.OnComboChanged(); });
    wxWindow* box = FindWindow(kMillUserValueCombo);
    box->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        m_model.OnFocus();
        e.Skip();
    });
    box->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& e) {
        m_model.OnDropDown();
        e.Skip();
    });
    return true;
}

void CToolMillUserParam::RefreshRows() {
    if (m_grid == nullptr) return;
    for (int r = 0; r < kMillOutlineRows; ++r)
        for (int c = 0; c < 4; ++c)
            m_grid->SetCellValue(r, c, m_model.Rows().CellText(r, c, m_decimals));
}

bool CToolMillUserParam::ImportDxfFile(const std::wstring& path, bool shift) {
    std::function<bool(long&)> chooseLayer;
    if (shift) chooseLayer = OutlineLayerChooser(this, m_points, [this] { ShowMessageDialog(); });
    const bool ok = m_model.ImportDxf(path, chooseLayer);
    RefreshRows();
    return ok;
}
