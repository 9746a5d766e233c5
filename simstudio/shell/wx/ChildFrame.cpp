#include "simstudio/shell/wx/ChildFrame.h"

#include "nckernel/GuiSettings.h"
#include "nckernel/GuiViewNavigation.h"
#include "nckernel/GuiViews.h"
#include "platform/GlSurface.h"
#include "simstudio/shell/ViewHost.h"
#include "simstudio/shell/wx/SimstudioView.h"

namespace {

// Message of the main frame: the views became visible again (redraw them).
constexpr std::uint32_t kMsgViewsVisible = 0x2B60;
// Message of the main window: a view frame was activated (wParam its kernel slot).
constexpr std::uint32_t kMsgViewActivated = 0xC38;

} // namespace

CChildFrame::CChildFrame(CQxViewArea* area, IViewHost* host) : CQxAreaChild(area, wxEmptyString, true), m_host(host) {
    Bind(wxEVT_SIZE, &CChildFrame::OnSize, this);
    Bind(wxEVT_ACTIVATE, &CChildFrame::OnActivate, this);
    Bind(wxEVT_SET_FOCUS, &CChildFrame::OnSetFocus, this);
    Bind(wxEVT_CLOSE_WINDOW, &CChildFrame::OnClose, this);
    Bind(wxEVT_ERASE_BACKGROUND, &CChildFrame::OnEraseBackground, this);
    if (m_host == nullptr) return;
    m_wndView = new CSimstudioView(this, m_host);
    if (!m_wndView->Created()) return;
    SetContent(m_wndView);
    m_pDC = platform::GlCreateWindowSurface(&m_wndView->SurfaceHooks());
    if (m_pDC == nullptr) return;
    int width = 0, height = 0;
    m_wndView->GetClientSize(&width, &height);
    const long index = guiInitQxView(m_pDC, m_pDC, width, height, nullptr);
    if (index < 0) return; // the kernel has said why (-9996)
    m_wndView->SetKernelView(index);
    m_wndView->SetDisplayFlags(m_host->DefaultDisplayWord());
    m_nViewIndex = index;
    ApplyDefaultPlane();
    SetTitle(wxString::Format("View: %ld", m_nViewIndex + 1));
    // The frame joins the application's list here, so that its close always finds it.
    m_host->ViewFrames().Add(this, m_nViewIndex);
}

CChildFrame::~CChildFrame() {
    // A frame destroyed without being closed still gives its kernel view back, while the view's
    // window (whose context the kernel frees) exists.
    if (m_nViewIndex >= 0) EndKernelView();
    platform::GlDestroySurface(m_pDC);
}

void CChildFrame::EndKernelView() {
    const long index = m_nViewIndex;
    m_wndView->SetKernelView(-1); // the view stops drawing
    guiTermQxView(index, m_bTermFreesData);
    // The slot may go to another view from now on.
    m_nViewIndex = -1;
    m_host->ViewFrames().RemoveView(index);
    m_host->UpdateVisibleViews();
}

void CChildFrame::ActivateView() {
    m_pFocusWnd = nullptr;
    SetFocus();
    if (m_wndView == nullptr) return;
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent click(type);
        click.m_x = 1;
        click.m_y = 1;
        click.SetLeftDown(type == wxEVT_LEFT_DOWN);
        click.SetEventObject(m_wndView);
        click.SetId(m_wndView->GetId());
        m_wndView->GetEventHandler()->ProcessEvent(click);
    }
    m_wndView->SetFocus();
}

void CChildFrame::SetShaded() {
    if (m_wndView == nullptr) return;
    m_wndView->SetDisplayBits(CSimstudioView::kShowShaded, true);
    guiSetShadeQxView(m_wndView->KernelView(), 1);
    m_wndView->UpdateShadeState();
    m_wndView->Refresh(false);
}

void CChildFrame::ApplyDefaultPlane() {
    if (m_wndView == nullptr) return;
    long plane = guiGetDefaultPlaneQxView(m_nViewIndex);
    if (plane < 0) plane = 0;
    if (guiSetPlaneQxView(m_wndView->KernelView(), plane) != 0) {
        if (m_host) m_host->RefreshMessages();
    } else {
        m_wndView->StorePlaneCode(plane);
    }
    Refresh(false);
}

bool CChildFrame::OnCmdMsg(wxEvent& event) {
    if (m_wndView == nullptr) return false;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MENU) return m_wndView->HandleCommand(event.GetId());
    if (type == wxEVT_UPDATE_UI) return m_wndView->UpdateCommandUI(static_cast<wxUpdateUIEvent&>(event));
    return false;
}

bool CChildFrame::TryBefore(wxEvent& event) {
    return OnCmdMsg(event) || CQxAreaChild::TryBefore(event);
}

void CChildFrame::OnSize(wxSizeEvent& event) {
    event.Skip(); // the area child lays the view over the client area
    // A minimised view keeps the kernel's last size: its window is only a title strip then.
    if (m_nViewIndex >= 0 && !IsIconized()) {
        int width = 0, height = 0;
        GetClientSize(&width, &height);
        guiSetSizeQxView(m_nViewIndex, width, height);
    }
    UpdateKernelRedraw();
}

// The kernel draws only while some view window overlaps the main frame's client area; the frame's
// flag keeps the kernel's counted switch paired.
void CChildFrame::UpdateKernelRedraw() {
    if (m_host == nullptr) return;
    const wxWindow* client = GetArea();
    bool visible = false;
    if (client != nullptr) {
        const wxRect area = client->GetScreenRect();
        if (area.width > 0 && area.height > 0) {
            wxRect views;
            for (const auto& entry : m_host->ViewFrames().Entries()) {
                const CSimstudioView* view = entry.frame->GetView();
                if (view == nullptr || !view->IsShownOnScreen()) continue;
                const wxRect r = view->GetScreenRect();
                if (r.IsEmpty()) continue;
                views = views.IsEmpty() ? r : views.Union(r);
            }
            visible = !views.IsEmpty() && views.x < area.x + area.width && views.y < area.y + area.height;
        }
    }
    std::int16_t& redraw = m_host->KernelRedrawFlag();
    if (visible) {
        if (redraw) return;
        redraw = 1;
        guiSetRedraw(1);
        m_host->PostToMainFrame(kMsgViewsVisible, 0);
    } else if (redraw) {
        redraw = 0;
        guiSetRedraw(0);
    }
}

void CChildFrame::OnActivate(wxActivateEvent& event) {
    if (event.GetActive() && m_nViewIndex >= 0) {
        guiSetActiveQxView(m_nViewIndex);
        if (m_host && (m_host->RunningJobWord() & RunningJob::kProjectLoad) == 0)
            m_host->SendToMainWindow(kMsgViewActivated, m_nViewIndex);
    }
    event.Skip();
}

void CChildFrame::OnSetFocus(wxFocusEvent& event) {
    if (m_pFocusWnd) {
        m_pFocusWnd->SetFocus();
        return;
    }
    event.Skip();
}

void CChildFrame::OnEraseBackground(wxEraseEvent& event) {
    // Once the view has been activated it covers the whole client area.
    if (m_pFocusWnd == nullptr) event.Skip();
}

void CChildFrame::OnClose(wxCloseEvent& event) {
    if (m_nViewIndex >= 0) EndKernelView();
    event.Skip(); // the area lets the child go and destroys its window
}
