#include "simstudio/workui/wx/WorkPosDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"
#include "simstudio/workui/SetWrkJigPage.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <utility>

namespace {
wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}
} // namespace

CWorkPosSelect::CWorkPosSelect(wxWindow* parent, WorkPosCalls& kernel, int decimals)
    : CQxDialog(755, parent), m_model(decimals), m_kernel(kernel) {
    Create(755, parent, Res(755));
    m_label = new wxStaticText(this, 2504, wxString());
    m_kind = new wxChoice(this, 2505);
    m_list = new wxListCtrl(this, 2506, wxDefaultPosition, wxSize(320, 180),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, Res(2)));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_label, 0, wxALL, 6);
    column->Add(m_kind, 0, wxLEFT | wxRIGHT, 6);
    column->Add(m_list, 1, wxEXPAND | wxALL, 6);
    column->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(column);
    m_kind->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnKindChange(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

int CWorkPosSelect::DoModal() {
    OnInitDialog();
    return ShowModal();
}

bool CWorkPosSelect::OnInitDialog() {
    m_label->SetLabel(m_model.m_strLabel);
    m_model.OnInitDialog(m_kernel);
    m_kind->Clear();
    for (const std::uint32_t id : {2076u, 20642u, 20641u})
        m_kind->Append(Res(id));
    m_kind->SetSelection(0);
    m_list->ClearAll();
    m_list->SetBackgroundColour(*wxWHITE);
    m_list->InsertColumn(0, wxString());
    for (const wchar_t* axis : {L"X", L"Y", L"Z"})
        m_list->InsertColumn(m_list->GetColumnCount(), axis);
    const int perPage = std::max(1, m_list->GetCountPerPage());
    const auto widths = WorkPosModel::ColumnWidths(m_list->GetSize().x, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list),
                                                   m_model.RowCount() <= perPage);
    m_list->SetColumnWidth(0, widths[0]);
    for (int c = 1; c <= 3; ++c)
        m_list->SetColumnWidth(c, std::max(widths[1], 20));
    FillList();
    if (m_model.RowCount() > 0) m_list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    return true;
}

void CWorkPosSelect::FillList() {
    const long selected = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    m_list->DeleteAllItems();
    for (long row = 0; row < m_model.RowCount(); ++row) {
        m_list->InsertItem(row, m_model.CellText(row, 0));
        for (int column = 1; column <= 3; ++column)
            m_list->SetItem(row, column, m_model.CellText(row, column));
    }
    if (selected >= 0 && selected < m_model.RowCount()) m_list->SetItemState(selected, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void CWorkPosSelect::OnKindChange() {
    if (m_model.OnKindChange(m_kind->GetSelection())) FillList();
}

void CWorkPosSelect::OnOK() {
    m_model.OnOK(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    if (IsModal()) EndModal(wxID_OK);
}

CZSpecify::CZSpecify(wxWindow* parent, WorkPosCalls& kernel, int decimals, std::function<void()> refreshMessages)
    : CQxDialog(324, parent), m_kernel(kernel), m_decimals(decimals), m_refreshMessages(std::move(refreshMessages)) {
    Create(324, parent, Res(324));
    const wxString zero = WjLengthText(0, decimals);
    m_x = new wxTextCtrl(this, 1022, zero);
    m_y = new wxTextCtrl(this, 1023, zero);
    m_z = new wxStaticText(this, 1004, zero);
    auto* compute = new wxButton(this, 1097, Res(1097));
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "X"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_x, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Y"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_y, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, 1098, Res(1098)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_z, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(compute);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 1, wxEXPAND | wxALL, 8);
    column->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    compute->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCompute(); });
}

void CZSpecify::OnCompute() {
    const double x = WjTextToDouble(m_x->GetValue().ToStdWstring());
    const double y = WjTextToDouble(m_y->GetValue().ToStdWstring());
    m_z->SetLabel(WjLengthText(m_kernel.ZHeight(x, y), m_decimals));
    if (m_refreshMessages) m_refreshMessages();
}

void InstallWorkPosSelect(WorkPosCalls* kernel, int decimals) {
    if (kernel == nullptr) {
        SetQxWorkPosSelect(nullptr);
        return;
    }
    SetQxWorkPosSelect([kernel, decimals](wxWindow* owner, const wxString& prompt, qxpos& position,
                                          const std::vector<QxWorkPoint>* points) {
        CWorkPosSelect dialog(owner, *kernel, decimals);
        dialog.m_model.m_strLabel = prompt.ToStdWstring();
        if (points) {
            for (const QxWorkPoint& p : *points) {
                WorkPosRow row;
                row.zero = {p.position.x, p.position.y, p.position.z};
                row.top = {p.top.x, p.top.y, p.top.z};
                row.bottom = {p.bottom.x, p.bottom.y, p.bottom.z};
                row.name = p.name;
                dialog.m_model.m_rows.push_back(std::move(row));
            }
            dialog.m_model.m_bRowsGiven = 1;
        }
        dialog.m_model.m_result = {position.x, position.y, position.z};
        if (dialog.DoModal() != wxID_OK) return false;
        position = qxpos{dialog.m_model.m_result[0], dialog.m_model.m_result[1], dialog.m_model.m_result[2]};
        return true;
    });
}
