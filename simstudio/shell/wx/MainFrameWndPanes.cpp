// The main window's dockable panes: their creation in order, their places in the docking manager and
// the services they ask of the main window.
#include "simstudio/shell/wx/MainFrameWndPanes.h"

#include "simstudio/shell/ShellKernel.h"

#include <wx/wupdlock.h>

#include <algorithm>

wxString CMainFrameWnd::PaneName(int paneId) {
    return wxString::Format("%d", paneId);
}

bool CMainFrameWnd::CreateDockingWindows() {
    m_pPaneHost = std::make_unique<FramePaneHost>(*this);
    m_pMessage = new CMessageWnd(*m_pPaneHost);
    if (!m_pMessage->Create(this, PaneText(157))) return false;
    m_pFileView = new CFileView(*m_pPaneHost);
    if (!m_pFileView->Create(this, PaneText(155))) return false;
    m_pCoordWatch = new CCoordWatch(m_frame.Kernel(), *m_pPaneHost);
    if (!m_pCoordWatch->Create(this, PaneText(339), m_frame.UserDataFolder() + L"userdefpoint.xml")) return false;
    return true;
}

void CMainFrameWnd::DockPanes() {
    const auto pane = [](int id, std::uint32_t caption) {
        return wxAuiPaneInfo().Name(PaneName(id)).Caption(PaneText(caption)).Dockable(true).Floatable(true)
            .CloseButton(true).Gripper(true).BestSize(200, 200);
    };
    // The loaded-files pane shares the message pane's bottom row, to its left.
    m_manager.AddPane(m_pMessage, pane(CMessageWnd::kPaneId, 157).Bottom().Row(0).Position(1).Show(true));
    m_manager.AddPane(m_pFileView, pane(CFileView::kPaneId, 155).Bottom().Row(0).Position(0).Show(true));
    m_manager.AddPane(m_pCoordWatch,
                      pane(CCoordWatch::kPaneId, 339).Left().Layer(1).BestSize(260, 200).Show(false));
}

std::vector<wxString> CMainFrameWnd::DockedPaneNames() const {
    struct Place {
        int direction, layer, row, position;
        std::size_t index;
        wxString name;
    };
    // Sides in the order the panes are docked: bottom, left, right, top; then layer, row, position.
    const auto sideRank = [](int direction) {
        switch (direction) {
        case wxAUI_DOCK_BOTTOM: return 0;
        case wxAUI_DOCK_LEFT: return 1;
        case wxAUI_DOCK_RIGHT: return 2;
        default: return 3;
        }
    };
    std::vector<Place> places;
    const wxAuiPaneInfoArray& panes = const_cast<wxAuiManager&>(m_manager).GetAllPanes();
    for (std::size_t i = 0; i < panes.GetCount(); ++i) {
        const wxAuiPaneInfo& info = panes.Item(i);
        if (info.IsToolbar() || info.dock_direction == wxAUI_DOCK_CENTER) continue;
        places.push_back({sideRank(info.dock_direction), info.dock_layer, info.dock_row, info.dock_pos, i, info.name});
    }
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return std::tie(a.direction, a.layer, a.row, a.position, a.index) <
               std::tie(b.direction, b.layer, b.row, b.position, b.index);
    });
    std::vector<wxString> names;
    for (const Place& place : places)
        names.push_back(place.name);
    return names;
}

void CMainFrameWnd::RefreshMessages() {
    m_frame.RefreshMessagePane();
}

void CMainFrameWnd::RefreshMessagePane() {
    if (m_pMessage) m_pMessage->RefreshMessages();
}

void CMainFrameWnd::RefreshDataPanes() {
    if (m_pFileView == nullptr) return;
    wxWindowUpdateLocker freeze(m_pFileView);
    m_pFileView->RebuildAll();
}

void CMainFrameWnd::RepaintNcPanes() {}
