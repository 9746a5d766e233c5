#include "simstudio/shell/wx/PickWnd.h"

#include <wx/dcclient.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/toolbar.h>

namespace {

// Group ids ride in the group rows' client data.
void* GroupData(long groupId) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(groupId));
}

long DataGroup(const wxPGProperty* property) {
    return static_cast<long>(reinterpret_cast<std::intptr_t>(property->GetClientData()));
}

} // namespace

CPickWnd::~CPickWnd() = default;

bool CPickWnd::Create(wxWindow* parent, const wxString& caption) {
    if (!CQxDockablePane::Create(caption, parent, wxSize(300, 300), wxID_ANY, wxTAB_TRAVERSAL | wxCLIP_CHILDREN, 0))
        return false;
    m_pGrid = new wxPropertyGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxPG_DEFAULT_STYLE | wxPG_HIDE_MARGIN | wxPG_BOLD_MODIFIED);
    m_pGrid->SetCaptionBackgroundColour(wxColour(220, 220, 220));
    m_pGrid->SetCaptionTextColour(wxColour(58, 110, 165));
    {
        wxClientDC dc(m_pGrid);
        dc.SetFont(m_pGrid->GetFont());
        m_nCharWidth = dc.GetCharWidth() + 1;
    }
    m_pToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NOICONS);
    m_pToolBar->Realize();
    SetToolBar(m_pToolBar);
    SetClients(m_pGrid);
    m_model.ReadStdPoint();
    m_model.ReadRelativePick();
    ShowReferencePoints();
    AdjustLayout();
    return true;
}

void CPickWnd::ShowModel() {
    m_pGrid->Freeze();
    m_pGrid->Clear();
    long serial = 0;
    const auto add = [&](auto& self, wxPGProperty* parent, const PickRow& row) -> void {
        const wxString name = wxString::Format("r%ld", serial++);
        wxPGProperty* property = nullptr;
        if (row.groupId != 0 || !row.rows.empty()) {
            property = new wxPropertyCategory(row.label, name);
            property->SetClientData(GroupData(row.groupId));
        } else {
            property = new wxStringProperty(row.label, name, row.value);
        }
        if (parent)
            m_pGrid->AppendIn(parent, property);
        else
            m_pGrid->Append(property);
        property->ChangeFlag(wxPG_PROP_READONLY, true);
        for (const PickRow& child : row.rows)
            self(self, property, child);
        if (row.hidden) property->Hide(true, wxPG_DONT_RECURSE);
    };
    for (const PickRow& group : m_model.Groups())
        add(add, nullptr, group);
    m_pGrid->ExpandAll();
    m_pGrid->Thaw();
    m_pGrid->Refresh();
}

void CPickWnd::Clear() {
    m_model.Clear();
    m_nWidestValue = 0;
    ShowModel();
}

void CPickWnd::ShowReferencePoints() {
    m_model.ShowReferencePoints();
    ShowModel();
    FitWidth();
}

void CPickWnd::ShowPick() {
    m_model.ShowPick();
    ShowModel();
    FitWidth();
}

void CPickWnd::ShowPickDetails() {
    m_model.ShowPickDetails();
    ShowModel();
    FitWidth();
}

wxPGProperty* CPickWnd::FindGroup(long groupId, long pickIndex) const {
    if (!m_pGrid) return nullptr;
    wxPGProperty* root = m_pGrid->GetRoot();
    for (unsigned i = 0; i < root->GetChildCount(); ++i) {
        wxPGProperty* group = root->Item(i);
        if (DataGroup(group) != groupId || group->GetChildCount() == 0) continue;
        if (pickIndex < 0 || group->Item(0)->GetValueAsString() == wxString::Format("%ld", pickIndex)) return group;
    }
    return nullptr;
}

void CPickWnd::FitWidth() {
    if (!m_pGrid) return;
    const int widest = static_cast<int>(m_model.WidestValue()) * m_nCharWidth;
    if (widest > m_nWidestValue) m_nWidestValue = widest;
    const int wanted = m_nWidestValue + m_pGrid->GetState()->GetColumnWidth(0) + 4;
    if (GetSize().GetWidth() < wanted) StretchPane(wanted, false);
}
