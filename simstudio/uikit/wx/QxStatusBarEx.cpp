/*
 * Keeps a record for each pane beside the toolkit's own fields and turns left clicks into queued
 * events. Create must come first, then SetIndicators, which sizes both the records and the fields;
 * later changes of style or width reach the toolkit through ApplyWidths. Clickable panes are
 * remembered by id and not by index, so the list outlives a new set of indicators.
 */
#include "simstudio/uikit/wx/QxStatusBarEx.h"

#include "simstudio/uikit/wx/QxToolBarEx.h"

#include <wx/dcclient.h>

#include <algorithm>

wxDEFINE_EVENT(EVT_QXSTATUS_PANECLICK, wxCommandEvent);

namespace {
constexpr int kDefaultPaneWidth = 60;
}

bool CQxStatusBarEx::Create(wxWindow* parent, long controlId, long style) {
    if (!wxStatusBar::Create(parent, wxID_ANY, style)) return false;
    m_nControlId = controlId;
    m_clickable.clear();
    Bind(wxEVT_LEFT_UP, &CQxStatusBarEx::OnLeftUp, this);
    return true;
}

bool CQxStatusBarEx::SetIndicators(const std::uint32_t* ids, int count) {
    if (ids == nullptr || count <= 0) return false;
    // Fresh records replace the old ones: styles, widths and tips are lost, and pointers from
    // GetPaneInfo become invalid.
    m_panes.assign(static_cast<std::size_t>(count), PaneInfo{});
    for (int i = 0; i < count; ++i) {
        m_panes[static_cast<std::size_t>(i)].id = ids[i];
        m_panes[static_cast<std::size_t>(i)].width = kDefaultPaneWidth;
    }
    // The field count must be set before the widths, as the toolkit expects one width per field.
    SetFieldsCount(count);
    ApplyWidths();
    return true;
}

CQxStatusBarEx::PaneInfo* CQxStatusBarEx::GetPaneInfo(int index) {
    const int count = PaneCount();
    if (count == 0) return nullptr;
    // With no stretching pane the index falls through to the range check and gives null. Writing
    // through the returned record does not resize anything until ApplyWidths runs.
    if (index == kStretchIndex && count < kStretchIndex) {
        for (PaneInfo& pane : m_panes)
            if (pane.style & SBPS_STRETCH) return &pane;
    }
    if (index < 0 || index >= count) return nullptr;
    return &m_panes[static_cast<std::size_t>(index)];
}

int CQxStatusBarEx::CommandToIndex(std::uint32_t id) const {
    // When several panes share an id, the first one wins.
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == id) return static_cast<int>(i);
    return -1;
}

void CQxStatusBarEx::SetPaneInfo(int index, std::uint32_t id, std::uint32_t style, int width) {
    // Index 255 is refused here, though GetPaneInfo would resolve it to the stretching pane.
    PaneInfo* pane = index == kStretchIndex ? nullptr : GetPaneInfo(index);
    if (pane == nullptr) return;
    pane->id = id;
    pane->style = style;
    pane->width = width;
    ApplyWidths();
}

void CQxStatusBarEx::SetPaneWidth(int index, int width) {
    PaneInfo* pane = index == kStretchIndex ? nullptr : GetPaneInfo(index);
    if (pane == nullptr) return;
    pane->width = width;
    ApplyWidths();
}

void CQxStatusBarEx::SetTipText(int index, const wxString& tip) {
    if (PaneInfo* pane = index == kStretchIndex ? nullptr : GetPaneInfo(index)) pane->tip = tip;
}

wxString CQxStatusBarEx::GetTipText(int index) const {
    if (index < 0 || index >= PaneCount()) return {};
    return m_panes[static_cast<std::size_t>(index)].tip;
}

void CQxStatusBarEx::ApplyWidths() {
    std::vector<int> widths;
    // The toolkit reads a negative width as a share of the free space, so stretching panes get -1
    // and a negative pixel width is raised to 0.
    for (const PaneInfo& pane : m_panes)
        widths.push_back((pane.style & SBPS_STRETCH) ? -1 : std::max(pane.width, 0));
    if (!widths.empty()) SetStatusWidths(static_cast<int>(widths.size()), widths.data());
}

void CQxStatusBarEx::EnablePaneClick(int index) {
    if (index < 0 || index >= PaneCount()) return;
    const std::uint32_t id = m_panes[static_cast<std::size_t>(index)].id;
    if (std::find(m_clickable.begin(), m_clickable.end(), id) == m_clickable.end()) m_clickable.push_back(id);
}

void CQxStatusBarEx::HandleLeftUp(const wxPoint& point) {
    for (int i = 0; i < PaneCount(); ++i) {
        wxRect rect;
        if (!GetFieldRect(i, rect) || !rect.Contains(point)) continue;
        const std::uint32_t id = m_panes[static_cast<std::size_t>(i)].id;
        // The first pane under the point decides; if it is not clickable, the click is dropped.
        if (std::find(m_clickable.begin(), m_clickable.end(), id) == m_clickable.end()) return;
        wxWindow* owner = m_owner ? m_owner : GetParent();
        if (owner == nullptr) return;
        auto* click = new wxCommandEvent(EVT_QXSTATUS_PANECLICK, static_cast<int>(id));
        click->SetEventObject(this);
        // The queue takes ownership of the event and delivers it later, after this mouse handler
        // has returned.
        wxQueueEvent(owner->GetEventHandler(), click);
        return;
    }
}

void CQxStatusBarEx::OnLeftUp(wxMouseEvent& event) {
    HandleLeftUp(event.GetPosition());
    // Skipping lets the toolkit handle the button release as well.
    event.Skip();
}

wxString CQxStatusBarEx::StateKey(const wxString& profileName, long index, long extraId) const {
    return QxBarStateKey("QxStatusBars/", "QxStatusBar-", profileName, index == -1 ? m_nControlId : index, extraId);
}

bool SetStatusPaneTextFit(CQxStatusBarEx* bar, const wxString& text) {
    if (bar == nullptr || bar->PaneCount() < 2) return false;
    wxClientDC dc(bar);
    dc.SetFont(bar->GetFont());
    const int width = dc.GetTextExtent(text).GetWidth();
    CQxStatusBarEx::PaneInfo* pane = bar->GetPaneInfo(1);
    // The stretch bit has to go before the width is set, or ApplyWidths would pass -1 in place of
    // the text's width. The pointer cannot be null here, since the bar has at least two panes.
    pane->style &= ~CQxStatusBarEx::SBPS_STRETCH;
    bar->SetPaneWidth(1, width);
    bar->SetStatusText(text, 1);
    bar->Update();
    return bar->GetStatusText(1) == text;
}
