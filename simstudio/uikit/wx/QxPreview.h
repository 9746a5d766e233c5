// A small window on which the kernel draws a preview (a tool, a holder, a collision, a machine part):
// it registers itself with the kernel as a preview view, has the kernel paint it, and hands keyboard
// and mouse input to the application's binding object. Include only from files built with the
// toolkit.
#pragma once

#include "platform/GlSurface.h"

#include <wx/glcanvas.h>

#include <cstdint>
#include <memory>

class CQxKeyMouseBind;
class CQxCaptionWnd;
class KernelCalls;
class wxMenu;

// The kernel and binding object every preview uses; set by the application.
void SetQxPreviewServices(KernelCalls* kernel, CQxKeyMouseBind* binding);

class CQxPreview : public wxGLCanvas {
public:
    CQxPreview(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, const wxString& text = wxString());
    // Owners free the kernel view (guiTermPreview with the view index and kind) before this.
    ~CQxPreview() override;

    // Registers the window with the kernel as a preview of kind: 0, or -1 when no surface could be
    // made or the kernel gave no view.
    int InitPreview(long kind);
    // Has the binding object run a view operation (combined with the kind) on the view; repaints on
    // demand. The binding object's answer, 0 without a view.
    int RunViewOperation(long operation, bool repaint);
    // One command of the view buttons: 0 close, 1 switch view, 2-5 rotate, 6-7 zoom, 8-11 move, 12 fit.
    void OnCaptionCommand(int code);
    void CloseCaptionWnd();

    // The fit operation value of a kind: the view index for kind 16, 1 for 64 and 128, 1 for 512.
    static long FitOperation(long kind, int viewIndex);
    // The extra value combined with the kind when the view is switched.
    static long SwitchExtra(long kind, int viewIndex);

    int m_bCreated = 0;
    long m_nKind = 0;
    int m_nViewIndex = -1;
    bool m_bEnableInput = true;
    std::uint32_t m_nFlags = 0;
    std::uint32_t m_bHasFocus = 0;
    std::uint32_t m_bEnableCaption = 1;
    std::unique_ptr<wxMenu> m_menu;
    std::uint32_t m_bCaptionMenu = 0;
    // The caption bar while the mouse is over the top edge; owned.
    CQxCaptionWnd* m_pCaption = nullptr;
    // Flag bits that hide caption buttons: the four rotations, the view switch.
    static constexpr std::uint32_t kNoRotateButtons = 1u << 28;
    static constexpr std::uint32_t kNoSwitchButton = 1u << 31;
    // The top band that brings up the caption bar.
    static int HoverBandHeight();
    // Shows the caption bar when the point (client coordinates) is in the top band and none is
    // shown; true when one was made.
    bool ShowCaptionAt(const wxPoint& at);
    wxPoint m_ptLast = wxPoint(-1, -1);

private:
    class Hooks : public platform::GlWindowHooks {
    public:
        explicit Hooks(CQxPreview& preview) : m_preview(preview) {}
        bool MakeCurrent() override;
        void ReleaseCurrent() override;
        void SwapBuffers() override;
        void GetSize(int& width, int& height) const override;

    private:
        CQxPreview& m_preview;
    };

    void OnPaint(wxPaintEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnMouse(wxMouseEvent& event);
    // Offers one message to the binding object; true when it took it.
    bool OfferInput(std::uint32_t message, std::uint32_t key, int wheel, const wxPoint& at);

    std::unique_ptr<wxGLContext> m_context;
    Hooks m_hooks{*this};
    platform::GlSurface* m_pDC = nullptr;
};
