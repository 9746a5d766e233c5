// The child window of one 3-D view in the main window's view area: it embeds the view window, gives
// it a surface, asks the kernel for a view slot on it and keeps the kernel informed of the view's
// size, activity and end.
#pragma once

#include "simstudio/uikit/wx/QxViewArea.h"

#include <cstdint>

class CSimstudioView;
class IViewHost;
namespace platform {
struct GlSurface;
}

class CChildFrame : public CQxAreaChild {
public:
    // The frame (maximised, on top of the area) and its kernel view. Without a host, or when the
    // kernel has no free slot (it posts -9996), Created() is false and the caller destroys the frame.
    CChildFrame(CQxViewArea* area, IViewHost* host);
    ~CChildFrame() override;

    bool Created() const { return m_nViewIndex >= 0; }
    long ViewIndex() const { return m_nViewIndex; }
    CSimstudioView* GetView() const { return m_wndView; }
    // The surface opened on the view window (null until it is); the graphics-environment log probes it.
    platform::GlSurface* GetSurface() const { return m_pDC; }
    std::int16_t m_bTermFreesData = 1;

    // The view becomes the active, focused window as if clicked.
    void ActivateView();
    // Shaded drawing of the view.
    void SetShaded();
    // The kernel's default plane of this view slot.
    void ApplyDefaultPlane();
    // Commands go to the view first, then the frame's normal routing. True when the view took it.
    bool OnCmdMsg(wxEvent& event);

    wxWindow* FocusWindow() const { return m_pFocusWnd; }
    void SetFocusWindow(wxWindow* window) { m_pFocusWnd = window; }

protected:
    bool TryBefore(wxEvent& event) override;

private:
    void OnSize(wxSizeEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void EndKernelView();
    void UpdateKernelRedraw();

    IViewHost* m_host;
    CSimstudioView* m_wndView = nullptr; // child window, destroyed with the frame
    platform::GlSurface* m_pDC = nullptr;
    long m_nViewIndex = -1;
    wxWindow* m_pFocusWnd = nullptr;
};
