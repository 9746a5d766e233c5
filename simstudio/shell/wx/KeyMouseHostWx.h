// The bindings' window services on the toolkit: capture, cursor, key states and messages to windows.
// A window is the toolkit's base window (wxWindow) behind the bindings' opaque pointer.
#pragma once

#include "simstudio/settings/KeyMouseBind.h"

class CKeyMouseHostWx : public IKeyMouseHost {
public:
    int ModifierSlot() override;
    void SetCapture(KeyMouseWindow view) override;
    void ReleaseCapture() override;
    bool HasCapture(KeyMouseWindow view) override;
    void SetCursor(int cursorId) override;
    // Posted messages are queued to the window as EVT_SIM_WINDOW_MESSAGE; sent ones are handled at once.
    void PostMessage(KeyMouseWindow window, uint32_t message, intptr_t wParam, intptr_t lParam) override;
    void SendMessage(KeyMouseWindow window, uint32_t message, intptr_t wParam, intptr_t lParam) override;
    void Repaint(KeyMouseWindow view) override;
};
