/*
 * Carries out the bindings' requests for capture, cursor, key states and window messages with
 * toolkit calls, turning opaque window pointers back into toolkit windows first.
 */
#include "simstudio/shell/wx/KeyMouseHostWx.h"

#include "simstudio/shell/wx/SimstudioView.h"

#include <wx/utils.h>
#include <wx/window.h>

#include <memory>

namespace {

// The cast checks nothing: the pointer must have been made from a wxWindow pointer.
wxWindow* WindowOf(KeyMouseWindow window) {
    return const_cast<wxWindow*>(static_cast<const wxWindow*>(window));
}

// The caller owns the event: PostMessage hands it to the queue, SendMessage frees it after
// processing. A receiver must read the payload as intptr_t.
wxThreadEvent* MessageEvent(uint32_t message, intptr_t wParam, intptr_t lParam) {
    auto* event = new wxThreadEvent(EVT_SIM_WINDOW_MESSAGE);
    event->SetInt(static_cast<int>(message));
    event->SetExtraLong(static_cast<long>(wParam));
    event->SetPayload(lParam);
    return event;
}

} // namespace

int CKeyMouseHostWx::ModifierSlot() {
    // Gives a slot from 0 to 7: Ctrl with Alt is 1 + 4 = 5.
    return (wxGetKeyState(WXK_CONTROL) ? 1 : 0) + (wxGetKeyState(WXK_SHIFT) ? 2 : 0) +
           (wxGetKeyState(WXK_ALT) ? 4 : 0);
}

void CKeyMouseHostWx::SetCapture(KeyMouseWindow view) {
    wxWindow* window = WindowOf(view);
    // The toolkit expects one release for each capture, so a window that holds the capture is not
    // captured again.
    if (window && !window->HasCapture()) window->CaptureMouse();
}

void CKeyMouseHostWx::ReleaseCapture() {
    if (wxWindow* window = wxWindow::GetCapture()) window->ReleaseMouse();
}

bool CKeyMouseHostWx::HasCapture(KeyMouseWindow view) {
    const wxWindow* window = WindowOf(view);
    return window && window->HasCapture();
}

void CKeyMouseHostWx::SetCursor(int cursorId) {
    // The program's own cursor resources are not drawn here: they show as the arrow.
    wxSetCursor(wxCursor(cursorId == kCursorNoEntry ? wxCURSOR_NO_ENTRY : wxCURSOR_ARROW));
}

void CKeyMouseHostWx::PostMessage(KeyMouseWindow window, uint32_t message, intptr_t wParam, intptr_t lParam) {
    if (wxWindow* target = WindowOf(window)) wxQueueEvent(target, MessageEvent(message, wParam, lParam));
}

void CKeyMouseHostWx::SendMessage(KeyMouseWindow window, uint32_t message, intptr_t wParam, intptr_t lParam) {
    wxWindow* target = WindowOf(window);
    if (target == nullptr) return;
    std::unique_ptr<wxThreadEvent> event(MessageEvent(message, wParam, lParam));
    target->GetEventHandler()->ProcessEvent(*event);
}

void CKeyMouseHostWx::Repaint(KeyMouseWindow view) {
    if (wxWindow* window = WindowOf(view)) window->Refresh(false);
}
