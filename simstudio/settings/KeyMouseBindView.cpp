// The program's binding object: view operations of the kernel, hover picking and pick cursors.
#include "simstudio/settings/KeyMouseBind.h"

#include "simstudio/settings/KernelCalls.h"

namespace {

struct KeyStep {
    int kind; // 0 turn, 1 scroll, 2 zoom
    int a, b;
};
// Key operations 0-15 as kernel steps.
const KeyStep kKeySteps[16] = {{0, -10, 0}, {0, 0, 10}, {0, 10, 0},  {0, 0, -10}, {0, -10, 0}, {0, 10, 0},
                               {0, -10, 0}, {0, 10, 0}, {0, 0, -10}, {0, 0, 10},  {1, 0, -1},  {1, 1, 0},
                               {1, 0, 1},   {1, -1, 0}, {2, 12, 0},  {2, 8, 0}};

const int kDragCursors[4] = {575, 585, 589, 588};

} // namespace

CKeyMouseBind::CKeyMouseBind(KernelCalls* kernel, IKeyMouseHost* host) : CQxKeyMouseBind(kernel, host) {}

int CKeyMouseBind::DragCursor(int operation) {
    return operation >= 0 && operation < 4 ? kDragCursors[operation] : kCursorArrow;
}

int CKeyMouseBind::KeyDefaults(int install, int row, int column) {
    // The program's table: the base's Up, Right, Down, Left, S and F rows (base rows 3 to 8).
    const int base = 3, used = 6;
    if (!install) {
        if (row < 0 || row >= used || column < -1 || column > 7) return -1;
        return CQxKeyMouseBind::KeyDefaults(0, row + base, column);
    }
    KeyMouseTables& t = KeyMouseBindTables();
    for (int r = 0; r < 20; ++r) {
        t.keyCode[r] = r < used ? CQxKeyMouseBind::KeyDefaults(0, r + base, -1) : -1;
        for (int s = 0; s < 8; ++s)
            t.keyOperation[r][s] = r < used ? CQxKeyMouseBind::KeyDefaults(0, r + base, s) : -1;
    }
    t.RecountKeys();
    return -1;
}

int CKeyMouseBind::KeyFit(int viewIndex, uint32_t flags) {
    if (m_viewIndex < 0) {
        m_kernel->guiSetMinMaxPreview(viewIndex, flags & 0xF, flags & ~0xFu, 1);
        return 0;
    }
    if (flags & (kViewNoScroll | kViewNoZoom)) return -1;
    m_kernel->guiZoomKeyQxView(viewIndex, 0);
    return 0;
}

int CKeyMouseBind::SwitchPlane(int direction, int viewIndex, uint32_t flags) {
    const bool preview = m_viewIndex < 0;
    // A forbidden switch must not move the plane: test before the kernel call.
    if (flags & kViewNoPlaneSwitch) return -1;
    const long plane = m_kernel->guiSwitchQxView(viewIndex, direction);
    if (preview) {
        m_kernel->guiSetMinMaxPreview(viewIndex, flags & 0xF, flags & ~0xFu, 0);
        return 0;
    }
    if (plane > 13 && m_host) m_host->SendMessage(m_ownerWindow, kMsgUserViewShown, 0, plane);
    return 0;
}

int CKeyMouseBind::KeyBody(int code, int viewIndex, uint32_t flags) {
    if (code >= 0 && code < 16) {
        const KeyStep& step = kKeySteps[code];
        switch (step.kind) {
        case 0:
            if (flags & kViewNoRotate) return -1;
            m_kernel->guiRotateKeyQxView(viewIndex, step.a, step.b);
            return 0;
        case 1:
            if (flags & kViewNoScroll) return -1;
            m_kernel->guiScrollKeyQxView(viewIndex, step.a, step.b);
            return 0;
        default:
            if (flags & kViewNoZoom) return -1;
            m_kernel->guiZoomKeyQxView(viewIndex, step.a);
            return 0;
        }
    }
    switch (code) {
    case 16:
        return KeyFit(viewIndex, flags);
    case 17:
        return SwitchPlane(0, viewIndex, flags);
    case 18:
        return SwitchPlane(1, viewIndex, flags);
    case 19:
        if (m_host) m_host->PostMessage(m_viewWindow, kMsgToggleFineDisplay, 0, 0);
        return 0;
    default:
        return -1;
    }
}

// Drag operations 0-2: the movement since the last handled point, no call at the press or at a
// release right after it.
int CKeyMouseBind::DragCall(int code, int x, int y, int param) {
    static const uint32_t forbidden[3] = {kViewNoRotate, kViewNoScroll, kViewNoZoom};
    if (m_flags & forbidden[code]) return -1;
    if (m_phase == 2 || (m_phase == -1 && m_phaseBeforeRelease == 2)) return 0;
    int dx = x - m_lastX, dy = y - m_lastY;
    if (param & 1) dx = -dx, dy = -dy;
    switch (code) {
    case 0:
        m_kernel->guiRotateQxView(m_viewIndex, m_phase, dx, dy);
        break;
    case 1:
        m_kernel->guiScrollQxView(m_viewIndex, m_phase, dx, dy);
        break;
    default:
        m_kernel->guiZoomQxView(m_viewIndex, m_phase, dy);
        break;
    }
    return 0;
}

int CKeyMouseBind::MouseOperation(int code, int x, int y, int param) {
    const bool pickMode = (m_flags & kViewPickModes) != 0;
    switch (code) {
    case 0:
    case 1:
    case 2:
        return DragCall(code, x, y, param);
    case 3:
        if (m_flags & (kViewNoScroll | kViewNoZoom)) return -1;
        if (m_rubberBand && m_phase == 0) m_kernel->guiDrawRubberBandQxView(m_viewIndex, x, y);
        return 0;
    case 4: {
        if (m_phase != -1) return -1;
        if (!pickMode || (m_pickFlags & kViewBusy)) return -1;
        const long hit = m_kernel->guiPickQxView(m_viewIndex, static_cast<long>(m_flags), x, y);
        if (hit != 0 && m_host)
            m_host->PostMessage(m_ownerWindow ? m_ownerWindow : m_viewWindow, kMsgPickHit,
                                static_cast<intptr_t>(m_flags), hit);
        return 0;
    }
    case 5:
        return m_phase == 2 ? 0 : -1;
    case 6:
        if (m_phase != -1 || !pickMode) return -1;
        if (m_host) m_host->PostMessage(m_ownerWindow, kMsgPickRightClick, 0, 0);
        return 0;
    case 7:
    case 9:
        if (m_phase != -1) return -1;
        m_kernel->guiSetSolidTypeView(m_viewIndex, code == 7 ? 1 : 2);
        m_kernel->guiDrawQxView(m_viewIndex);
        m_kernel->guiSetSolidTypeView(m_viewIndex, 0);
        return -1;
    case 8:
        if (m_phase != -1) return -1;
        if (m_host) m_host->PostMessage(m_viewWindow, kMsgToggleShading, 0, 0);
        return 0;
    case 10:
        if (m_hover && pickMode && m_phase != 2)
            m_kernel->guiPickQxView(m_viewIndex, static_cast<long>(m_flags | 0x100), x, y);
        return -1;
    default:
        return -1;
    }
}

int CKeyMouseBind::AreaZoom(int x, int y) {
    m_kernel->guiAreaZoomQxView(m_viewIndex, x, y);
    return 0;
}

int CKeyMouseBind::BeginRubberBand(int x, int y) {
    return static_cast<int>(m_kernel->guiBeginRubberBandQxView(m_viewIndex, x, y));
}

int CKeyMouseBind::EndRubberBand() {
    m_kernel->guiEndRubberBandQxView(m_viewIndex);
    return 0;
}

int CKeyMouseBind::PickCursorFor(uint32_t f) const {
    if (f & kViewBusy) return kCursorNoEntry;
    if (f & 0x00400000) return 644;
    if (f & 0x00100000) {
        if (f & 4) return 640;
        if (f & 8) return 642;
        if (f & 0x20) return 699;
        if (f & 0x40) return 700;
        return 638;
    }
    if (f & 1) return 639;
    if (f & 2) return 641;
    return 643;
}

int CKeyMouseBind::MoveOver(const KeyMouseMessage& msg) {
    const KeyMouseTables& t = KeyMouseBindTables();
    if (m_flags & kViewPickModes) {
        m_pickCursorShown = 1;
        m_pickFlags = m_flags & 0x03FF00FF;
        ShowCursor(PickCursorFor(m_pickFlags));
        if (t.mouseOperation[0][0] == -1) return MouseOperation(10, msg.x, msg.y, 0);
        return -1;
    }
    m_pickCursorShown = 0;
    m_pickFlags = 0;
    if (m_flags & 0xF0000000)
        ShowCursor(m_viewIndex < 6 ? kCursorNoEntry : kCursorArrow);
    else if (m_cursor == kCursorNoEntry)
        ShowCursor(kCursorArrow);
    return -1;
}

int CKeyMouseBind::MoveCaptured(const KeyMouseMessage& msg) {
    const KeyMouseTables& t = KeyMouseBindTables();
    const int x = msg.x, y = msg.y;
    const int op = t.mouseOperation[m_button][m_pressSlot];
    const int param = t.mouseParam[m_button][m_pressSlot];
    if (m_phase != 0) {
        if (x == m_lastX && y == m_lastY) return -1;
        m_phase = 1;
        if (op == 3) {
            const int begun = BeginRubberBand(m_lastX, m_lastY);
            if (begun != 0) return begun;
            m_rubberBand = 1;
        } else if (op == -1) {
            return -1;
        } else if (MouseOperation(op, m_lastX, m_lastY, param) == -1) {
            return -1;
        }
    }
    m_phase = 0;
    if (x == m_lastX && y == m_lastY) return -1;
    int result = -1;
    if (op != -1) {
        bool repaint = false;
        if (m_rubberBand && op != 3) {
            m_rubberBand = 0;
            AreaZoom(x, y);
            EndRubberBand();
            repaint = true;
        }
        result = MouseOperation(op, x, y, param);
        if (repaint) m_host->Repaint(m_viewWindow);
    }
    m_lastX = x;
    m_lastY = y;
    m_moved = 1;
    return result;
}

int CKeyMouseBind::Release(const KeyMouseMessage& msg, int button) {
    if (button != m_button) return -1;
    const KeyMouseTables& t = KeyMouseBindTables();
    const int x = msg.x, y = msg.y;
    m_phaseBeforeRelease = m_phase;
    m_phase = -1;
    const bool click = !m_moved && x == m_pressX && y == m_pressY;
    if (!m_pickCursorShown) ShowCursor(kCursorArrow);
    m_host->ReleaseCapture();
    int result = -1;
    if (m_rubberBand) {
        m_rubberBand = 0;
        if (!click) AreaZoom(x, y);
        EndRubberBand();
        result = 0;
        m_host->Repaint(m_viewWindow);
    }
    const int op = t.mouseOperation[m_button][m_pressSlot];
    if (op != -1) result = MouseOperation(op, x, y, t.mouseParam[m_button][m_pressSlot]);
    if (click) {
        const int clickOp = t.clickOperation[m_button][m_pressSlot];
        if (clickOp != -1) result = MouseOperation(clickOp, x, y, 0);
    }
    m_button = 0;
    m_phaseBeforeRelease = 0;
    m_pressSlot = 0;
    return result;
}

int CKeyMouseBind::Dispatch(KeyMouseWindow view, const KeyMouseMessage& msg, KeyMouseWindow owner,
                            uint32_t flags, int viewIndex) {
    if (!m_host) return -1;
    m_viewIndex = viewIndex;
    m_flags = flags;
    m_viewWindow = view;
    m_ownerWindow = owner;
    const KeyMouseTables& t = KeyMouseBindTables();
    int result = -1;
    const uint32_t id = msg.message;

    if (id == kMsgMouseMove) {
        result = m_button != 0 && m_host->HasCapture(view) ? MoveCaptured(msg) : MoveOver(msg);
    } else if (id == kMsgKeyDown) {
        const int slot = m_host->ModifierSlot() & 7;
        for (int r = 0; r < t.keyCount && r < 20 && t.keyCode[r] != -1; ++r) {
            if (t.keyCode[r] == static_cast<int>(msg.virtualKey) && t.keyOperation[r][slot] != -1) {
                result = KeyOperation(t.keyOperation[r][slot], msg.x, msg.y, 0);
                break;
            }
        }
    } else if (const int button = ButtonOfPress(id); button != 0) {
        if (m_button == 0) {
            const int slot = m_host->ModifierSlot() & 7;
            m_phase = 2;
            m_button = button;
            m_moved = 0;
            m_lastX = m_pressX = msg.x;
            m_lastY = m_pressY = msg.y;
            m_pressSlot = slot;
            m_host->SetCapture(view);
            const int clickOp = t.clickOperation[button][slot];
            if (clickOp != -1) result = MouseOperation(clickOp, msg.x, msg.y, 0);
            const int op = t.mouseOperation[button][slot];
            if (op != -1) {
                result = MouseOperation(op, msg.x, msg.y, t.mouseParam[button][slot]);
                if (result != -1 && !m_pickCursorShown) ShowCursor(DragCursor(op));
            }
        }
    } else if (const int released = ButtonOfRelease(id); released != 0) {
        result = Release(msg, released);
    } else if (id == kMsgMouseWheel) {
        const int slot = m_host->ModifierSlot() & 7;
        const int op = t.mouseOperation[8][slot];
        if (m_button == 0 && op != -1 && msg.wheelDelta != 0) {
            static const int backward[3] = {0, 10, 14}, forward[3] = {2, 12, 15};
            if (op >= 0 && op < 3)
                result = KeyOperation(msg.wheelDelta < 0 ? backward[op] : forward[op], msg.x, msg.y,
                                      t.mouseParam[8][slot]);
        }
    }
    EndDispatch();
    return result;
}
