// Key and mouse bindings of the 3-D views: process-wide tables that say which key, button or wheel,
// with which modifiers, starts which view operation, and the binding objects that run them.
#pragma once

#include <cstdint>

class KernelCalls;

// Window messages the bindings take, by their Windows numbers.
enum KeyMouseMessageId : uint32_t {
    kMsgKeyDown = 256,
    kMsgMouseMove = 512,
    kMsgLeftDown = 513,
    kMsgLeftUp = 514,
    kMsgRightDown = 516,
    kMsgRightUp = 517,
    kMsgMiddleDown = 519,
    kMsgMiddleUp = 520,
    kMsgMouseWheel = 522,
};

// Private messages the bindings post or send.
enum : uint32_t {
    kMsgUserViewShown = 2065,
    kMsgPickHit = 3124,
    kMsgPickRightClick = 3125,
    kMsgToggleFineDisplay = 3126,
    kMsgToggleShading = 3127,
};

// View state flags given with each dispatch.
enum : uint32_t {
    kViewNoRotate = 0x10000000,
    kViewNoScroll = 0x20000000,
    kViewNoZoom = 0x40000000,
    kViewNoPlaneSwitch = 0x80000000,
    kViewPickModes = 0x03FF0000,
    kViewBusy = 0x10,
};

// Cursor ids the host shows: the two system cursors, else the program's resource ids.
enum : int { kCursorArrow = 0, kCursorNoEntry = 1 };

using KeyMouseWindow = const void*;

// One keyboard or mouse message, already free of the toolkit: Windows message number and virtual-key
// code, wheel delta (120 a notch, negative backward) and the point in the view's client coordinates.
struct KeyMouseMessage {
    uint32_t message = 0;
    uint32_t virtualKey = 0;
    int32_t wheelDelta = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// What the bindings need of the window system.
class IKeyMouseHost {
public:
    virtual ~IKeyMouseHost() = default;
    // Ctrl 1 + Shift 2 + Alt 4 from the live key states.
    virtual int ModifierSlot() = 0;
    virtual void SetCapture(KeyMouseWindow view) = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture(KeyMouseWindow view) = 0;
    virtual void SetCursor(int cursorId) = 0;
    virtual void PostMessage(KeyMouseWindow window, uint32_t message, intptr_t wParam, intptr_t lParam) = 0;
    virtual void SendMessage(KeyMouseWindow window, uint32_t message, intptr_t wParam, intptr_t lParam) = 0;
    // Posts a paint message to the view.
    virtual void Repaint(KeyMouseWindow view) = 0;
};

// The process-wide tables, shared by every binding object.
struct KeyMouseTables {
    int keyCount = 0;
    int keyCode[20];
    int keyOperation[20][8];
    int mouseOperation[16][8];
    int mouseParam[16][8];
    int clickOperation[16][8];
    KeyMouseTables();
    // Number of rows whose key code is not -1.
    void RecountKeys();
};
KeyMouseTables& KeyMouseBindTables();

enum : int { kKeyOperationCount = 20, kMouseOperationCount = 11 };
// Reverse partner of a key operation, -1 for none.
int KeyOperationPartner(int code);

// Base of the binding objects: the table layout, the default tables and the message dispatcher; its
// operations do nothing (-1).
class CQxKeyMouseBind {
public:
    CQxKeyMouseBind(KernelCalls* kernel, IKeyMouseHost* host);
    virtual ~CQxKeyMouseBind() = default;

    virtual int Dispatch(KeyMouseWindow view, const KeyMouseMessage& msg, KeyMouseWindow owner,
                         uint32_t flags, int viewIndex);

    // A key operation at a point: bit 0 of the parameter runs the reverse partner instead.
    int KeyOperation(int code, int x, int y, int param);
    // The key operation's body; derived classes give the view operations.
    virtual int KeyBody(int code, int viewIndex, uint32_t flags);
    // Mouse operation 0-10 at a point with its parameter.
    virtual int MouseOperation(int code, int x, int y, int param);
    virtual int AreaZoom(int x, int y);
    virtual int BeginRubberBand(int x, int y);
    virtual int EndRubberBand();
    virtual void SetOption(int option) { m_option = option; }

    // With the install flag: copy the default table into the live one, -1. Otherwise the default
    // entry (key table: column -1 the row's key code), -1 outside the table.
    virtual int KeyDefaults(int install, int row, int column);
    virtual int MouseDefaults(int install, int row, int column);
    virtual int ClickDefaults(int install, int row, int column);

    void SetKernel(KernelCalls* kernel) { m_kernel = kernel; }
    void SetHost(IKeyMouseHost* host) { m_host = host; }

protected:
    // Drag bookkeeping of one press-drag-release; -1 outside a dispatch.
    int m_viewIndex = -1;
    uint32_t m_flags = 0;
    int m_phase = 0; // 2 press, 1 first move, 0 moving, -1 release
    int m_phaseBeforeRelease = 0;
    int m_button = 0; // 0, 1, 2 or 4
    int m_moved = 0;
    int m_rubberBand = 0;
    int m_lastX = 0, m_lastY = 0;
    int m_pressX = 0, m_pressY = 0;
    int m_pressSlot = 0;
    KeyMouseWindow m_viewWindow = nullptr;
    KeyMouseWindow m_ownerWindow = nullptr;
    int m_option = 1;
    int m_cursor = kCursorArrow;
    int m_wheelStep = 10;

    KernelCalls* m_kernel;
    IKeyMouseHost* m_host;

    static int ButtonOfPress(uint32_t message);
    static int ButtonOfRelease(uint32_t message);
    void ShowCursor(int cursorId);
    void EndDispatch();
};

// The program's binding object: the view operations of the kernel, its own key defaults, hover
// picking and pick cursors.
class CKeyMouseBind : public CQxKeyMouseBind {
public:
    CKeyMouseBind(KernelCalls* kernel, IKeyMouseHost* host);

    int Dispatch(KeyMouseWindow view, const KeyMouseMessage& msg, KeyMouseWindow owner, uint32_t flags,
                 int viewIndex) override;
    int KeyBody(int code, int viewIndex, uint32_t flags) override;
    int MouseOperation(int code, int x, int y, int param) override;
    int AreaZoom(int x, int y) override;
    int BeginRubberBand(int x, int y) override;
    int EndRubberBand() override;
    int KeyDefaults(int install, int row, int column) override;

    // Fit: outside a dispatch it frames a preview view.
    int KeyFit(int viewIndex, uint32_t flags);
    void SetEnableHover(int on) { m_hover = on; }
    int EnableHover() const { return m_hover; }
    // Cursor of a drag operation (the application's cursor table).
    static int DragCursor(int operation);

private:
    int SwitchPlane(int direction, int viewIndex, uint32_t flags);
    int DragCall(int code, int x, int y, int param);
    int Release(const KeyMouseMessage& msg, int button);
    int MoveCaptured(const KeyMouseMessage& msg);
    int MoveOver(const KeyMouseMessage& msg);
    int PickCursorFor(uint32_t pickFlags) const;

    int m_hover = 1;
    int m_pickCursorShown = 0;
    uint32_t m_pickFlags = 0;
};
