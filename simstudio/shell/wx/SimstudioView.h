// The window in which one kernel view is drawn: a GL canvas whose context the kernel borrows through
// a window surface. Painting and resizing go to the kernel, keyboard and mouse to the bindings; the
// view keeps its display switches and runs the view commands of the menus and toolbars.
#pragma once

#include "platform/GlSurface.h"

#include <wx/glcanvas.h>

#include <cstdint>
#include <memory>

class IViewHost;
class wxUpdateUIEvent;

// A message posted or sent to a window in Windows terms (the bindings' messages to the views): the
// event's int is the message number, its extra long the wParam and its payload the lParam
// (std::intptr_t, set by every sender; see WindowMessageLParam).
wxDECLARE_EVENT(EVT_SIM_WINDOW_MESSAGE, wxThreadEvent);
// The lParam of such a message.
std::intptr_t WindowMessageLParam(const wxThreadEvent& event);

// Command ids of the view's menu and toolbar entries.
enum ViewCommandId : int {
    kCmdShade = 32876,
    kCmdFitView = 32880,
    kCmdMachineModel = 32908,
    kCmdToolPathShowB = 32925,
    kCmdPlane0 = 32949,
    kCmdPlane1 = 32950,
    kCmdPlane2 = 32951,
    kCmdPlane3 = 32952,
    kCmdPlane5 = 32941,
    kCmdPlane6 = 32954,
    kCmdPlane7 = 32953,
    kCmdPlane8 = 32955,
    kCmdRotateDown = 32956,
    kCmdRotateLeft = 32957,
    kCmdZoomIn = 32958,
    kCmdZoomOut = 32959,
    kCmdScrollLeft = 32960,
    kCmdScrollRight = 32961,
    kCmdScrollDown = 32962,
    kCmdScrollUp = 32963,
    kCmdRevolvedStock = 32967,
    kCmdFineDisplay = 32968,
    kCmdToolPathShowA = 32995,
    kCmdRotateRight = 33183,
    kCmdRotateUp = 33185,
    // The main frame's work-view commands: every work, then works 0-3.
    kCmdWorkViewAll = 33213,
    kCmdWorkView0 = 33214,
};

class CSimstudioView : public wxGLCanvas {
public:
    // Display word bits.
    enum : std::uint32_t {
        kShowShaded = 0x01,
        kShowRevolved = 0x02,
        kShowMachineModel = 0x04,
        kShowFine = 0x08,
        kShowToolPathB = 0x20,
        kShowToolPathA = 0x40,
    };
    // State word bits.
    enum : std::uint32_t {
        kStateBusy = 0x10,
        kStateShadeFollowsModel = 0x100000,
        kStateShadeFollowsDisplay = 0x800000,
        kStatePickModes = 0x3FF0000,
    };
    static constexpr std::uint32_t kLockBits = 0xF0000000;

    // The view as a child window of `parent`. Without a host (no main window) the view stays
    // without a surface: Created() is false and no kernel view can be made on it.
    CSimstudioView(wxWindow* parent, IViewHost* host);
    ~CSimstudioView() override;

    // Attributes of the GL canvas (for the toolkit's display check).
    static const int* GlAttributes();
    // Windows virtual-key code of a toolkit key code; 0 for a key without one.
    static std::uint32_t VirtualKeyOf(int keyCode);

    bool Created() const { return m_host != nullptr; }
    // What a window surface needs to draw into this view (the child frame makes the surface).
    platform::GlWindowHooks& SurfaceHooks() { return m_hooks; }

    long KernelView() const { return m_nKernelView; }
    void SetKernelView(long index) { m_nKernelView = index; }
    std::uint32_t DisplayWord() const { return m_nDisplay; }
    std::uint32_t StateWord() const { return m_nState; }
    std::uint32_t LockWord() const { return m_nLock; }
    void SetLockWord(std::uint32_t lock) { m_nLock = lock; }
    long PlaneCode() const { return m_nPlane; }
    void StorePlaneCode(long plane) { m_nPlane = plane; }
    void SetDisplayBits(std::uint32_t bits, bool on) {
        m_nDisplay = on ? (m_nDisplay | bits) : (m_nDisplay & ~bits);
    }

    void UpdateShadeState();
    void SetPlane(long plane);
    void SetDisplayFlags(std::uint32_t display);
    void SetMachineModelShow(bool on);
    // The main frame's work-view command that shows what the kernel view shows (33213: every work).
    int WorkViewCommand() const;

    // A menu or toolbar command; false when it is not one of the view's.
    bool HandleCommand(int id);
    // Enabled and checked state of a view command; false when it is not one of the view's.
    bool UpdateCommandUI(wxUpdateUIEvent& event);
    // The messages the bindings post to the view (shading, fine display); false for others.
    bool HandleViewMessage(std::uint32_t message);
    // Keyboard or mouse input in Windows terms, handed to the bindings: true when they took it.
    bool RouteInput(std::uint32_t message, std::uint32_t virtualKey, int wheelDelta, int x, int y);

private:
    // The canvas's context lent to the kernel's drawing.
    class Hooks : public platform::GlWindowHooks {
    public:
        explicit Hooks(CSimstudioView& view) : m_view(view) {}
        bool MakeCurrent() override;
        void ReleaseCurrent() override;
        void SwapBuffers() override;
        void GetSize(int& width, int& height) const override;

    private:
        CSimstudioView& m_view;
    };

    bool IsKivOrVorn() const;
    bool Locked() const;
    bool Modal() const;
    bool JobRuns() const;
    bool Guarded() const;
    void ToggleShading();
    void ToggleRevolved();
    void ToggleFine();
    void ToggleToolPath(std::uint32_t bit);
    std::uint32_t InputFlags() const;

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnViewMessage(wxThreadEvent& event);

    IViewHost* m_host;
    std::unique_ptr<wxGLContext> m_context;
    Hooks m_hooks{*this};
    long m_nKernelView = -1;
    std::uint32_t m_nDisplay = 0;
    std::uint32_t m_nState = 0;
    long m_nPlane = 0;
    std::uint32_t m_nLock = 0;
};
