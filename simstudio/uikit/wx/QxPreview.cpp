/*
 * Shows a kernel-drawn view in an OpenGL canvas and connects the window to the input binding.
 * InitPreview wraps the window in a surface, through which Hooks reaches the wx context, and
 * stores the view index the kernel returns; while that index is -1, painting and view operations
 * do nothing. Key and mouse events become Windows-style messages that go through OfferInput, and
 * those the binding declines go back to the toolkit. Moving the pointer into the top band brings
 * up a caption bar, whose buttons come back as codes to OnCaptionCommand. The kernel and binding
 * pointers are shared by all previews.
 */
#include "simstudio/uikit/wx/QxPreview.h"

#include "simstudio/uikit/wx/QxCaptionWnd.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/KeyMouseBind.h"

#include <wx/dcclient.h>
#include <wx/menu.h>

#include <algorithm>

#include <GL/glx.h>

namespace {

// Borrowed pointers that nothing here deletes. Either may be null, so each use tests for it first.
struct PreviewServices {
    KernelCalls* kernel = nullptr;
    CQxKeyMouseBind* binding = nullptr;
};

// A local static is built on first use, so the order in which other static objects start does not
// matter.
PreviewServices& Services() {
    static PreviewServices services;
    return services;
}

// Windows' virtual-key codes for the toolkit's special keys; letters and digits are the same.
std::uint32_t VirtualKey(int code) {
    switch (code) {
    case WXK_LEFT: return 0x25;
    case WXK_UP: return 0x26;
    case WXK_RIGHT: return 0x27;
    case WXK_DOWN: return 0x28;
    case WXK_PAGEUP: return 0x21;
    case WXK_PAGEDOWN: return 0x22;
    case WXK_HOME: return 0x24;
    case WXK_END: return 0x23;
    case WXK_ESCAPE: return 0x1B;
    case WXK_RETURN: return 0x0D;
    case WXK_SPACE: return 0x20;
    // Lower-case letters are folded to the capital's code, e.g. 'a' 97 becomes 65. Other unlisted
    // codes pass unchanged.
    default: return code >= 'a' && code <= 'z' ? static_cast<std::uint32_t>(code - 32) : static_cast<std::uint32_t>(code);
    }
}

// The binding's key operation that switches a view's plane.
constexpr int kKeySwitchView = 17;

} // namespace

void SetQxPreviewServices(KernelCalls* kernel, CQxKeyMouseBind* binding) {
    // Both pointers are replaced together, and previews already open use the new ones from their
    // next event on.
    Services() = PreviewServices{kernel, binding};
}

CQxPreview::CQxPreview(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, const wxString& text)
    : wxGLCanvas(parent, id, nullptr, pos, size, wxFULL_REPAINT_ON_RESIZE, text), m_menu(std::make_unique<wxMenu>()) {
    SetLabel(text);
    m_context = std::make_unique<wxGLContext>(this);
    Bind(wxEVT_PAINT, &CQxPreview::OnPaint, this);
    Bind(wxEVT_KEY_DOWN, &CQxPreview::OnKey, this);
    // One handler serves all these types; OnMouse tells them apart again by the event type.
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MIDDLE_DOWN,
                             wxEVT_MIDDLE_UP, wxEVT_MOTION, wxEVT_MOUSEWHEEL})
        Bind(type, &CQxPreview::OnMouse, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        m_bHasFocus = 1;
        // Skipping lets the toolkit's own focus handling run as well.
        e.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        m_bHasFocus = 0;
        e.Skip();
    });
    // The pointer keeps its shape over the preview.
    Bind(wxEVT_SET_CURSOR, [](wxSetCursorEvent& e) { e.SetCursor(wxNullCursor); });
}

CQxPreview::~CQxPreview() {
    // The bar goes first because its callback captures this preview and it was given the address
    // of m_bCaptionMenu. The surface follows while m_hooks and m_context still exist, since
    // members are destroyed only after this body.
    CloseCaptionWnd();
    platform::GlDestroySurface(m_pDC);
}

bool CQxPreview::Hooks::MakeCurrent() {
    // A window not on screen yet has no X window: the toolkit would assert on it.
    if (!m_preview.m_context || !m_preview.m_context->IsOK() || m_preview.GetXWindow() == 0) return false;
    return m_preview.m_context->SetCurrent(m_preview);
}

void CQxPreview::Hooks::ReleaseCurrent() {
    // Releases whichever GLX context is current on the calling thread. Without a current display
    // there is none to release.
    if (Display* display = glXGetCurrentDisplay()) glXMakeCurrent(display, 0, nullptr);
}

void CQxPreview::Hooks::SwapBuffers() {
    if (m_preview.GetXWindow() != 0) m_preview.wxGLCanvas::SwapBuffers();
}

void CQxPreview::Hooks::GetSize(int& width, int& height) const {
    m_preview.GetClientSize(&width, &height);
}

int CQxPreview::InitPreview(long kind) {
    m_bCreated = 1;
    // The surface is made once and kept for later calls, while each call that gets past the checks
    // asks the kernel for a view and overwrites the index.
    if (!m_pDC) m_pDC = platform::GlCreateWindowSurface(&m_hooks);
    if (!m_pDC) return -1;
    m_nKind = kind;
    KernelCalls* kernel = Services().kernel;
    if (!kernel) return -1;
    const wxSize size = GetClientSize();
    const long view = kernel->guiInitPreview(m_pDC, m_pDC, kind, size.x, size.y);
    // Any negative answer is stored as -1, the value the other methods test for as "no view".
    m_nViewIndex = view < 0 ? -1 : static_cast<int>(view);
    return view < 0 ? -1 : 0;
}

long CQxPreview::FitOperation(long kind, int viewIndex) {
    if (kind == 16) return viewIndex;
    if (kind == 64 || kind == 128) return 1;
    // Kinds not named here, 256 and 0x80000 among them, give 0, unlike in SwitchExtra.
    return kind == 512 ? 1 : 0;
}

long CQxPreview::SwitchExtra(long kind, int viewIndex) {
    if (kind == 16) return viewIndex;
    if (kind == 64 || kind == 128 || kind == 256 || kind == 512) return 1;
    return kind == 0x80000 ? 1 : 0;
}

int CQxPreview::RunViewOperation(long operation, bool repaint) {
    if (m_nViewIndex < 0) return 0;
    // KeyFit is called through the derived class, so a binding of another class, or none at all,
    // ends here with 0.
    auto* binding = dynamic_cast<CKeyMouseBind*>(Services().binding);
    if (!binding) return 0;
    // The kind is merged in as bits: fitting view 3 of kind 16 passes 3 | 16 = 19.
    const int answer = binding->KeyFit(m_nViewIndex, static_cast<std::uint32_t>(operation | m_nKind));
    if (repaint) Refresh();
    return answer;
}

void CQxPreview::OnCaptionCommand(int code) {
    // Remembering the present pointer position keeps OnMouse from treating a motion event at the
    // same spot as a move, which could bring the bar straight back after it is closed.
    m_ptLast = ScreenToClient(wxGetMousePosition());
    // Closing needs neither a view nor a binding, so it comes before those tests.
    if (code == 0) {
        CloseCaptionWnd();
        return;
    }
    if (m_nViewIndex < 0) return;
    if (code == 12) {
        RunViewOperation(FitOperation(m_nKind, m_nViewIndex), true);
        return;
    }
    CQxKeyMouseBind* binding = Services().binding;
    if (!binding) return;
    if (code == 1) {
        binding->KeyBody(kKeySwitchView, m_nViewIndex,
                         static_cast<std::uint32_t>(m_nKind | SwitchExtra(m_nKind, m_nViewIndex)));
        Refresh();
        return;
    }
    // The binding's key operations of the buttons 2 to 11: rotations about X and Z (positive angles
    // counter-clockwise), zoom out and in, moves left, right, up and down.
    static const int kButtonKeys[] = {5, 4, 9, 8, 15, 14, 13, 11, 10, 12};
    // The table starts at code 2: code 6, zoom out, reads entry 4 and sends key operation 15.
    // Other codes fall through without effect.
    if (code >= 2 && code <= 11) binding->KeyBody(kButtonKeys[code - 2], m_nViewIndex, m_nFlags);
}

void CQxPreview::CloseCaptionWnd() {
    m_bCaptionMenu = 0;
    // Reached after the bar's own events (its close is posted), so it can go at once.
    delete m_pCaption;
    m_pCaption = nullptr;
}

int CQxPreview::HoverBandHeight() {
    // The taller of the two wins: images 24 high and a caption of 20 give max(32, 20) = 32 pixels,
    // rows 0 to 31.
    return std::max(CQxCaptionWnd::MenuImageSize().y + 8, CQxCaptionWnd::CaptionHeight());
}

bool CQxPreview::ShowCaptionAt(const wxPoint& at) {
    // An existing bar also gives false, so at most one is open and m_pCaption is not overwritten.
    if (!m_bEnableCaption || !m_bEnableInput || m_pCaption) return false;
    if (at.y < 0 || at.y >= HoverBandHeight() || at.x < 0 || at.x >= GetClientSize().x) return false;
    auto* caption = new CQxCaptionWnd([this](int code) { OnCaptionCommand(code); }, &m_bCaptionMenu);
    // These indices are button positions, not command codes: the rotations are commands 2 to 5 but
    // positions 7 to 10, and the view switch is command 1 but position 11. The flags are read only
    // while a bar is being made, so a change shows on the next one.
    if (m_nFlags & kNoRotateButtons)
        for (const int order : {7, 8, 9, 10})
            caption->m_bVisible[static_cast<std::size_t>(order)] = false;
    if (m_nFlags & kNoSwitchButton) caption->m_bVisible[11] = false;
    if (!caption->Create(this, m_menu.get(), ClientToScreen(wxPoint(0, 0)))) {
        // m_pCaption is set only after Create succeeds, so a failed bar is deleted here and a
        // later move can try again.
        delete caption;
        return false;
    }
    caption->SetTitle(GetLabel());
    m_pCaption = caption;
    return true;
}

void CQxPreview::OnPaint(wxPaintEvent&) {
    // The paint DC is needed even when nothing is drawn; without it the window stays invalid and
    // paint events keep coming.
    wxPaintDC dc(this);
    KernelCalls* kernel = Services().kernel;
    if (m_nViewIndex >= 0 && kernel) kernel->guiDrawQxView(m_nViewIndex);
}

bool CQxPreview::OfferInput(std::uint32_t message, std::uint32_t key, int wheel, const wxPoint& at) {
    CQxKeyMouseBind* binding = Services().binding;
    if (!m_bEnableInput || !binding) return false;
    KeyMouseMessage msg;
    msg.message = message;
    msg.virtualKey = key;
    msg.wheelDelta = wheel;
    msg.x = at.x;
    msg.y = at.y;
    // -1 is the binding's answer for a message it did not take. Any other answer counts as taken
    // and also draws the focus here, so that the following keys reach this preview.
    if (binding->Dispatch(this, msg, GetParent(), m_nFlags, m_nViewIndex) == -1) return false;
    if (!m_bHasFocus) SetFocus();
    return true;
}

void CQxPreview::OnKey(wxKeyEvent& event) {
    if (!OfferInput(kMsgKeyDown, VirtualKey(event.GetKeyCode()), 0, event.GetPosition())) event.Skip();
}

void CQxPreview::OnMouse(wxMouseEvent& event) {
    std::uint32_t message = kMsgMouseMove;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) message = kMsgLeftDown;
    else if (type == wxEVT_LEFT_UP) message = kMsgLeftUp;
    else if (type == wxEVT_RIGHT_DOWN) message = kMsgRightDown;
    else if (type == wxEVT_RIGHT_UP) message = kMsgRightUp;
    else if (type == wxEVT_MIDDLE_DOWN) message = kMsgMiddleDown;
    else if (type == wxEVT_MIDDLE_UP) message = kMsgMiddleUp;
    else if (type == wxEVT_MOUSEWHEEL) message = kMsgMouseWheel;
    const int wheel = message == kMsgMouseWheel ? event.GetWheelRotation() : 0;
    // Only a real change of position can open the bar. The motion is still offered to the binding
    // below, whether or not a bar appeared.
    if (type == wxEVT_MOTION && event.GetPosition() != m_ptLast) {
        m_ptLast = event.GetPosition();
        ShowCaptionAt(m_ptLast);
    }
    if (!OfferInput(message, 0, wheel, event.GetPosition())) event.Skip();
}
