/*
 * Hosts one kernel view in a GL canvas and links three flows: paint and size events to the kernel,
 * menu and toolbar commands to kernel calls, and keyboard and mouse input, put into Windows
 * message numbers, to the bindings. The display word holds the switches; a toggle flips its bit
 * there, passes the word or the single bit to the kernel and asks for a repaint. The shading is
 * then read back from the kernel, and the busy bit of the state word, which travels with the
 * input, is derived from it. Painting and resizing reach the kernel only once SetKernelView has
 * given an index of 0 or more.
 */
#include "simstudio/shell/wx/SimstudioView.h"

#include "nckernel/GuiPostures.h"
#include "nckernel/GuiViewNavigation.h"
#include "nckernel/GuiViews.h"
#include "simstudio/settings/KeyMouseBind.h"
#include "simstudio/settings/wx/BindEdit.h"
#include "simstudio/shell/SimstudioAppServices.h"
#include "simstudio/shell/ViewHost.h"
#include "simstudio/shell/wx/ChildFrame.h"

#include <wx/dcclient.h>
#include <wx/toplevel.h>

#include <GL/glx.h>

wxDEFINE_EVENT(EVT_SIM_WINDOW_MESSAGE, wxThreadEvent);

std::intptr_t WindowMessageLParam(const wxThreadEvent& event) {
    return event.GetPayload<std::intptr_t>();
}

namespace {

// Windows message numbers of the input the bindings take beyond KeyMouseBind.h's.
constexpr std::uint32_t kMsgKeyUp = 257;
constexpr std::uint32_t kMsgLeftDouble = 515;
constexpr std::uint32_t kMsgRightDouble = 518;
constexpr std::uint32_t kMsgMiddleDouble = 521;

struct PlaneCommand {
    int id;
    long plane;
};
// The ids do not follow the plane numbers (plane 5 is 32941, plane 7 comes before plane 6) and
// there is no entry for plane 4, so the plane is looked up here and not computed from the id.
constexpr PlaneCommand kPlaneCommands[] = {
    {kCmdPlane0, 0}, {kCmdPlane1, 1}, {kCmdPlane2, 2}, {kCmdPlane3, 3},
    {kCmdPlane5, 5}, {kCmdPlane6, 6}, {kCmdPlane7, 7}, {kCmdPlane8, 8},
};

// Gives a pointer because 0 is a valid plane; null means the id is no plane command. The loop must
// go by reference, as the pointer has to lead into the table and not to a local copy.
const long* PlaneOfCommand(int id) {
    for (const PlaneCommand& c : kPlaneCommands)
        if (c.id == id) return &c.plane;
    return nullptr;
}

// Groups the commands that UpdateCommandUI treats by one rule. The plane commands come in through
// the default branch, so a new table entry needs no case here.
bool IsNavigationCommand(int id) {
    switch (id) {
    case kCmdZoomIn:
    case kCmdZoomOut:
    case kCmdFitView:
    case kCmdScrollLeft:
    case kCmdScrollRight:
    case kCmdScrollDown:
    case kCmdScrollUp:
    case kCmdRotateRight:
    case kCmdRotateLeft:
    case kCmdRotateUp:
    case kCmdRotateDown:
        return true;
    default:
        return PlaneOfCommand(id) != nullptr;
    }
}

} // namespace

// Flags and name-value pairs ended by 0; WX_GL_DEPTH_SIZE takes the 24 after it. The list is
// static because callers get a bare pointer to it.
const int* CSimstudioView::GlAttributes() {
    static const int attributes[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 24, 0};
    return attributes;
}

std::uint32_t CSimstudioView::VirtualKeyOf(int keyCode) {
    // One table for the views and the binding dialog's key field, so that a bound key is the key
    // the views see.
    return BindVirtualKeyOf(keyCode);
}

CSimstudioView::CSimstudioView(wxWindow* parent, IViewHost* host)
    : wxGLCanvas(parent, wxID_ANY, GlAttributes(), wxDefaultPosition, wxDefaultSize,
                 wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      m_host(host) {
    // The kernel paints every pixel: no erasing before it, and black until its first frame.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxBLACK);
    SetCursor(wxCursor(wxCURSOR_ARROW));
    Bind(wxEVT_PAINT, &CSimstudioView::OnPaint, this);
    Bind(wxEVT_SIZE, &CSimstudioView::OnSize, this);
    Bind(wxEVT_ERASE_BACKGROUND, &CSimstudioView::OnEraseBackground, this);
    Bind(wxEVT_SET_FOCUS, &CSimstudioView::OnSetFocus, this);
    Bind(wxEVT_KEY_DOWN, &CSimstudioView::OnKeyDown, this);
    // Key releases share the handler of key presses; OnKeyDown tells them apart by the event type.
    Bind(wxEVT_KEY_UP, &CSimstudioView::OnKeyDown, this);
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN,
                             wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
                             wxEVT_MIDDLE_DCLICK, wxEVT_MOTION, wxEVT_MOUSEWHEEL})
        Bind(type, &CSimstudioView::OnMouse, this);
    Bind(EVT_SIM_WINDOW_MESSAGE, &CSimstudioView::OnViewMessage, this);
    // The handlers are bound by now, so a view without a host still gets events and each use of
    // m_host has to allow for null. m_context stays null in that case, which makes
    // Hooks::MakeCurrent fail.
    if (m_host == nullptr) return;
    // Both words are only stored here. The kernel hears of the display switches later, through
    // SetDisplayFlags or a toggle.
    m_nState = m_host->ViewStateWord();
    m_nDisplay = m_host->DefaultDisplayWord();
    m_context = std::make_unique<wxGLContext>(this);
}

CSimstudioView::~CSimstudioView() = default;

// ---------------------------------------------------------------- the kernel's surface

bool CSimstudioView::Hooks::MakeCurrent() {
    // A window not on screen yet has no X window: the toolkit would assert on it.
    if (!m_view.m_context || !m_view.m_context->IsOK() || m_view.GetXWindow() == 0) return false;
    return m_view.m_context->SetCurrent(m_view);
}

// Unbinds whatever context is current on the calling thread. With no current display there is no
// context to let go, and glXMakeCurrent would have no display to work on.
void CSimstudioView::Hooks::ReleaseCurrent() {
    if (Display* display = glXGetCurrentDisplay()) glXMakeCurrent(display, 0, nullptr);
}

void CSimstudioView::Hooks::SwapBuffers() {
    if (m_view.GetXWindow() != 0) m_view.wxGLCanvas::SwapBuffers();
}

void CSimstudioView::Hooks::GetSize(int& width, int& height) const {
    m_view.GetClientSize(&width, &height);
}

// ---------------------------------------------------------------- conditions

bool CSimstudioView::IsKivOrVorn() const {
    return m_host && (m_host->ProductMode() & (ProductMode::kKiv | ProductMode::kVorn)) != 0;
}

// Takes both a lockable job and at least one of the top four bits of the lock word. Like the other
// conditions here it is false without a host, so a missing host greys nothing by itself.
bool CSimstudioView::Locked() const {
    return m_host && (m_host->RunningJobWord() & RunningJob::kLockable) != 0 && (m_nLock & kLockBits) != 0;
}

bool CSimstudioView::Modal() const {
    return m_host && (m_host->InteractionModeWord() & InteractionMode::kModal) != 0;
}

bool CSimstudioView::JobRuns() const {
    return m_host && (m_host->RunningJobWord() & RunningJob::kAnyJob) != 0;
}

// Tested when a toggle runs. UpdateCommandUI greys the same commands by JobRuns, which looks at
// another bit of the job word.
bool CSimstudioView::Guarded() const {
    return m_host && (m_host->RunningJobWord() & RunningJob::kSingleStep) != 0;
}

// ---------------------------------------------------------------- display state

void CSimstudioView::UpdateShadeState() {
    // Takes the shading from the kernel instead of relying on the requested bit. `before` is
    // tested only for the revolved and machine model bits, which the shading update leaves alone.
    const std::uint32_t before = m_nDisplay;
    const long shaded = guiGetShadeQxView(m_nKernelView);
    // Without a kernel view there is nothing to read: the bit keeps its value.
    if (shaded >= 0) SetDisplayBits(kShowShaded, shaded == 1);
    // In the first mode the view counts as busy unless it is shaded with neither revolved stock
    // nor machine model: shading 1 with display 0x01 clears kStateBusy, with 0x05 sets it, and so
    // does a missing kernel view. The second mode looks at the machine model alone and applies
    // only when the first is off. With neither, the bit keeps its value.
    if (m_nState & kStateShadeFollowsModel) {
        const bool clear = shaded == 1 && (before & (kShowRevolved | kShowMachineModel)) == 0;
        m_nState = clear ? (m_nState & ~kStateBusy) : (m_nState | kStateBusy);
    } else if (m_nState & kStateShadeFollowsDisplay) {
        m_nState = (before & kShowMachineModel) ? (m_nState | kStateBusy) : (m_nState & ~kStateBusy);
    }
}

void CSimstudioView::SetPlane(long plane) {
    if (plane < 0) return;
    if (guiSetPlaneQxView(m_nKernelView, plane) != 0) {
        // The kernel put the reason into its message list.
        if (m_host) m_host->RefreshMessages();
    } else {
        // Stored only after the kernel has accepted it, so after a refusal PlaneCode still gives
        // the earlier plane.
        m_nPlane = plane;
    }
    Refresh(false);
}

void CSimstudioView::SetDisplayFlags(std::uint32_t display) {
    // Only these bits come from the caller, plus the fine bit in the Kiv and Vorn editions; the
    // machine model bit is kept. Example for another edition: word 0x04 and display 0x4B give 0x04
    // | 0x43 = 0x47, and dropping the revolved bit leaves 0x45.
    constexpr std::uint32_t kTaken = kShowShaded | kShowRevolved | kShowToolPathB | kShowToolPathA;
    std::uint32_t word = (m_nDisplay & ~kTaken) | (display & kTaken);
    const bool kivOrVorn = IsKivOrVorn();
    word = (word & ~kShowFine) | (kivOrVorn ? (display & kShowFine) : 0);
    if (!kivOrVorn || !m_host || !m_host->HasRevolvedStock()) word &= ~kShowRevolved;
    m_nDisplay = word;
    // The kernel must get the new shading before UpdateShadeState reads it back; the other way
    // round the old kernel value would overwrite the bit just set.
    guiSetShadeQxView(m_nKernelView, m_nDisplay & kShowShaded);
    UpdateShadeState();
    Refresh(false);
    // This call gets the whole display word, while the fine and revolved calls below get only
    // their own bit.
    guiSetShowToolPath(m_nKernelView, static_cast<long>(m_nDisplay));
    Refresh(false);
    // For other editions the fine and revolved bits were cleared above, so there is nothing more
    // to send.
    if (!kivOrVorn) return;
    guiSetShowFine(m_nKernelView, static_cast<std::int16_t>(m_nDisplay & kShowFine));
    Refresh(false);
    guiSetShowRvlMode(m_nKernelView, static_cast<long>(m_nDisplay & kShowRevolved));
    UpdateShadeState();
    Refresh(false);
}

void CSimstudioView::SetMachineModelShow(bool on) {
    // Apart from a change of plane this asks for no repaint; HandleCommand refreshes after calling
    // it.
    if (on) {
        m_nDisplay |= kShowMachineModel;
    } else {
        m_nDisplay &= ~kShowMachineModel;
        // The machine's own postures have no meaning in a stock view of these editions.
        const bool solidOrTirso = m_host && (m_host->ProductMode() & (ProductMode::kSolid | ProductMode::kTirso)) != 0;
        if (solidOrTirso && m_nPlane >= 5 && m_nPlane <= 8) SetPlane(3);
    }
    guiSetVmShowMode(m_nKernelView, static_cast<long>(m_nDisplay));
    if (m_nState & kStatePickModes) UpdateShadeState();
    // Under the model lock the lock bits are the reverse of the model's display: showing the model
    // clears the top four bits, hiding it sets them. The rest of the lock word stays.
    if (m_host && (m_host->InteractionModeWord() & InteractionMode::kModelLock) != 0)
        m_nLock = on ? (m_nLock & ~kLockBits) : (m_nLock | kLockBits);
    // Key 0 is the one kCmdFitView sends, so the view is fitted anew whenever the model is
    // switched.
    guiZoomKeyQxView(m_nKernelView, 0);
    UpdateShadeState();
}

int CSimstudioView::WorkViewCommand() const {
    // Work 2 gives 33214 + 2 = 33216, so the ids of works 0 to 3 must stay consecutive. Any other
    // answer, a negative one included, selects the command for every work.
    const long work = guiGetShowWorkID(m_nKernelView);
    return work >= 0 && work <= 3 ? kCmdWorkView0 + static_cast<int>(work) : kCmdWorkViewAll;
}

// Also called by UpdateCommandUI, to end the mode when the revolved stock has gone.
void CSimstudioView::ToggleRevolved() {
    m_nDisplay ^= kShowRevolved;
    guiSetShowRvlMode(m_nKernelView, static_cast<long>(m_nDisplay & kShowRevolved));
    UpdateShadeState();
    Refresh(false);
}

void CSimstudioView::ToggleFine() {
    m_nDisplay ^= kShowFine;
    guiSetShowFine(m_nKernelView, static_cast<std::int16_t>(m_nDisplay & kShowFine));
    Refresh(false);
}

void CSimstudioView::ToggleShading() {
    m_nDisplay ^= kShowShaded;
    // Shading switched on with Ctrl under the dump switch runs the graphics dump, which shades the view.
    if ((m_nDisplay & kShowShaded) && m_host && m_host->GraphicDumpSwitch() && m_host->ControlKeyDown()) {
        m_host->DumpGraphicEnvironment();
        // In this case no shade call, read-back or repaint comes from here.
        return;
    }
    guiSetShadeQxView(m_nKernelView, m_nDisplay & kShowShaded);
    // The read-back replaces the flipped bit with the kernel's answer; without a kernel view the
    // flipped bit stands.
    UpdateShadeState();
    Refresh(false);
}

// `bit` is one of the two tool path bits. It is flipped in the word first, because the kernel gets
// the whole word and so the state of both paths. During a single-step job the call changes
// nothing.
void CSimstudioView::ToggleToolPath(std::uint32_t bit) {
    if (Guarded()) return;
    m_nDisplay ^= bit;
    guiSetShowToolPath(m_nKernelView, static_cast<long>(m_nDisplay));
    if (m_host) m_host->SyncPostureChecks();
    Refresh(false);
}

// ---------------------------------------------------------------- commands

bool CSimstudioView::HandleCommand(int id) {
    // Planes are looked up first, as they have no case in the switch. A plane the kernel refuses
    // still counts as handled.
    if (const long* plane = PlaneOfCommand(id)) {
        SetPlane(*plane);
        return true;
    }
    // Without a host the step is 0 and the rotate commands pass a zero angle.
    const double step = m_host ? m_host->RotationStep() : 0.0;
    switch (id) {
    case kCmdShade:
        ToggleShading();
        return true;
    case kCmdToolPathShowA:
        ToggleToolPath(kShowToolPathA);
        return true;
    case kCmdToolPathShowB:
        ToggleToolPath(kShowToolPathB);
        return true;
    case kCmdMachineModel:
        SetMachineModelShow((m_nDisplay & kShowMachineModel) == 0);
        if (m_host) m_host->SyncPostureChecks();
        Refresh(false);
        return true;
    case kCmdRevolvedStock:
        ToggleRevolved();
        return true;
    case kCmdFineDisplay:
        // True even when guarded: the command belongs to the view and merely has no effect now.
        if (!Guarded()) ToggleFine();
        return true;
    // From here on the cases break, to share the Refresh below. Those above return because they
    // see to their own repaint.
    case kCmdZoomIn:
        guiZoomKeyQxView(m_nKernelView, 12);
        break;
    case kCmdZoomOut:
        guiZoomKeyQxView(m_nKernelView, 8);
        break;
    case kCmdFitView:
        guiZoomKeyQxView(m_nKernelView, 0);
        break;
    case kCmdScrollLeft:
        guiScrollKeyQxView(m_nKernelView, -1, 0);
        break;
    case kCmdScrollRight:
        guiScrollKeyQxView(m_nKernelView, 1, 0);
        break;
    case kCmdScrollDown:
        guiScrollKeyQxView(m_nKernelView, 0, -1);
        break;
    case kCmdScrollUp:
        guiScrollKeyQxView(m_nKernelView, 0, 1);
        break;
    case kCmdRotateRight:
        guiRotateKeyQxView(m_nKernelView, step, 0);
        break;
    case kCmdRotateLeft:
        guiRotateKeyQxView(m_nKernelView, -step, 0);
        break;
    case kCmdRotateUp:
        guiRotateKeyQxView(m_nKernelView, 0, step);
        break;
    case kCmdRotateDown:
        guiRotateKeyQxView(m_nKernelView, 0, -step);
        break;
    default:
        return false;
    }
    Refresh(false);
    return true;
}

bool CSimstudioView::UpdateCommandUI(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    // Navigation has no check mark and stays enabled in a modal interaction; only the lock greys
    // it.
    if (IsNavigationCommand(id)) {
        event.Enable(!Locked());
        return true;
    }
    switch (id) {
    case kCmdShade:
        event.Check((m_nDisplay & kShowShaded) != 0);
        event.Enable(!Locked() && !Modal());
        return true;
    case kCmdToolPathShowA:
    case kCmdToolPathShowB:
        event.Check((m_nDisplay & (id == kCmdToolPathShowA ? kShowToolPathA : kShowToolPathB)) != 0);
        // The entries are greyed while the machine model is shown, but the bits and check marks
        // keep their state for when it goes.
        event.Enable(!JobRuns() && !Modal() && (m_nDisplay & kShowMachineModel) == 0);
        return true;
    case kCmdMachineModel: {
        // Without a model the entry shows unchecked, yet the display bit is left as it is, unlike
        // the revolved bit below.
        const bool model = m_host && m_host->HasMachineModel();
        event.Check(model && (m_nDisplay & kShowMachineModel) != 0);
        event.Enable(model && !Locked() && !Modal());
        return true;
    }
    case kCmdRevolvedStock: {
        const bool revolved = m_host && m_host->HasRevolvedStock();
        // Without a revolved stock the mode cannot stay on.
        if (!revolved && (m_nDisplay & kShowRevolved) != 0) ToggleRevolved();
        event.Check(revolved && (m_nDisplay & kShowRevolved) != 0);
        event.Enable(revolved && !Locked() && !Modal());
        return true;
    }
    case kCmdFineDisplay:
        event.Check((m_nDisplay & kShowFine) != 0);
        event.Enable(!JobRuns() && !Modal() && IsKivOrVorn() && (m_nDisplay & kShowShaded) != 0);
        return true;
    default:
        return false;
    }
}

bool CSimstudioView::HandleViewMessage(std::uint32_t message) {
    switch (message) {
    case kMsgToggleShading:
        ToggleShading();
        return true;
    case kMsgToggleFineDisplay:
        // Only a shaded view has a fine display; the message skips the command's job guard.
        if (m_nDisplay & kShowShaded) ToggleFine();
        // Taken also for an unshaded view, where nothing changes.
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- painting and size

void CSimstudioView::OnPaint(wxPaintEvent&) {
    // The toolkit wants a paint DC made in every paint handler, even one that draws nothing, so it
    // comes before the early return. A frame left out during a no-paint job is not made up for
    // until something refreshes the window.
    wxPaintDC dc(this);
    if (m_host && (m_host->RunningJobWord() & RunningJob::kNoPaint) != 0) return;
    if (m_nKernelView >= 0) guiDrawQxView(m_nKernelView);
}

void CSimstudioView::OnSize(wxSizeEvent& event) {
    // Skipped first, so that the canvas's own size handling runs even when there is no kernel view
    // yet.
    event.Skip();
    if (m_nKernelView < 0) return;
    int width = 0, height = 0;
    GetClientSize(&width, &height);
    guiSetSizeQxView(m_nKernelView, width, height);
}

void CSimstudioView::OnEraseBackground(wxEraseEvent&) {
    // The kernel paints the whole area.
}

void CSimstudioView::OnSetFocus(wxFocusEvent& event) {
    event.Skip();
    constexpr std::uint32_t kWorkViewEditions = ProductMode::kTool | ProductMode::kKiv | ProductMode::kVorn;
    // Brings the main frame's work-view choice in line with the view that now has the focus.
    if (m_host && (m_host->ProductMode() & kWorkViewEditions) != 0) m_host->SelectWorkViewCommand(WorkViewCommand());
}

// ---------------------------------------------------------------- input

std::uint32_t CSimstudioView::InputFlags() const {
    // Works on a copy: the busy bit of a running job and the lock word are added for this input
    // only and vanish with the job or mode. With state 0 and lock word 0xF0000000, the model lock
    // mode alone gives 0xF0000000; with no job and no mode the result is 0.
    std::uint32_t flags = m_nState;
    const std::uint32_t running = m_host ? m_host->RunningJobWord() : 0;
    const std::uint32_t mode = m_host ? m_host->InteractionModeWord() : 0;
    if (running & (RunningJob::kSingleStep | RunningJob::kAnyJob)) flags |= kStateBusy;
    if ((running & (RunningJob::kSingleStep | RunningJob::kLockable)) ||
        (mode & (InteractionMode::kModelLock | InteractionMode::kPickLock)))
        flags |= m_nLock;
    return flags;
}

bool CSimstudioView::RouteInput(std::uint32_t message, std::uint32_t virtualKey, int wheelDelta, int x,
                                int y) {
    CQxKeyMouseBind* bindings = m_host ? m_host->KeyMouseBindings() : nullptr;
    if (bindings == nullptr) return false;
    KeyMouseMessage msg;
    msg.message = message;
    msg.virtualKey = virtualKey;
    msg.wheelDelta = wheelDelta;
    msg.x = x;
    msg.y = y;
    const wxWindow* owner = wxGetTopLevelParent(const_cast<CSimstudioView*>(this));
    // Windows travel as the toolkit's base window, so the bindings' host can take them back.
    const wxWindow* view = this;
    // Only -1 means that no binding took the input; any other answer, 0 included, makes the
    // callers keep the event from going further.
    return bindings->Dispatch(view, msg, owner, InputFlags(), static_cast<int>(m_nKernelView)) != -1;
}

void CSimstudioView::OnKeyDown(wxKeyEvent& event) {
    const std::uint32_t message = event.GetEventType() == wxEVT_KEY_UP ? kMsgKeyUp : kMsgKeyDown;
    // A key the bindings take is not skipped, which also keeps the toolkit from making a character
    // event of it. A key without a virtual-key code is still routed, with code 0.
    if (!RouteInput(message, VirtualKeyOf(event.GetKeyCode()), 0, event.GetX(), event.GetY())) event.Skip();
}

void CSimstudioView::OnMouse(wxMouseEvent& event) {
    const wxEventType type = event.GetEventType();
    // Of the event types bound in the constructor only motion has no branch below. A newly bound
    // type needs its own, or it would be sent as a mouse move.
    std::uint32_t message = kMsgMouseMove;
    if (type == wxEVT_LEFT_DOWN)
        message = kMsgLeftDown;
    else if (type == wxEVT_LEFT_UP)
        message = kMsgLeftUp;
    else if (type == wxEVT_LEFT_DCLICK)
        message = kMsgLeftDouble;
    else if (type == wxEVT_RIGHT_DOWN)
        message = kMsgRightDown;
    else if (type == wxEVT_RIGHT_UP)
        message = kMsgRightUp;
    else if (type == wxEVT_RIGHT_DCLICK)
        message = kMsgRightDouble;
    else if (type == wxEVT_MIDDLE_DOWN)
        message = kMsgMiddleDown;
    else if (type == wxEVT_MIDDLE_UP)
        message = kMsgMiddleUp;
    else if (type == wxEVT_MIDDLE_DCLICK)
        message = kMsgMiddleDouble;
    else if (type == wxEVT_MOUSEWHEEL)
        message = kMsgMouseWheel;

    // True for a press but not for a double click, whose first press has already been here. This
    // runs before the routing, so a binding acting on the press finds the frame's active view
    // already changed.
    if (event.ButtonDown()) {
        // A click makes the view its frame's active view and, in an active window, the focus.
        if (auto* frame = dynamic_cast<CChildFrame*>(GetParent())) frame->SetFocusWindow(this);
        auto* topLevel = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
        if (FindFocus() != this && topLevel && topLevel->IsActive()) SetFocus();
    }
    // Scaled to 120 for a notch, as Windows counts: rotation 10 with wheel delta 30 gives 10 * 120
    // / 30 = 40. Multiplying first keeps such parts of a notch, and a wheel delta of 0 leaves 0
    // instead of dividing by it.
    int wheel = 0;
    if (message == kMsgMouseWheel && event.GetWheelDelta() > 0)
        wheel = event.GetWheelRotation() * 120 / event.GetWheelDelta();
    if (!RouteInput(message, 0, wheel, event.GetX(), event.GetY())) event.Skip();
}

void CSimstudioView::OnViewMessage(wxThreadEvent& event) {
    // The event's int is the message number; messages the view does not know are skipped for other
    // handlers.
    if (!HandleViewMessage(static_cast<std::uint32_t>(event.GetInt()))) event.Skip();
}
