/*
 * Turns window messages into numbered view operations by looking them up in process-wide tables
 * indexed by key or button and by modifier slot. Dispatch keeps the view, owner and flags only for
 * the length of one call, while button, phase and press point last from press to release, because
 * a drag spans many messages. The operations are virtual and return -1 here, so a derived class
 * supplies the effects. The tables start empty and bind nothing until defaults are installed or
 * entries are written.
 */
#include "simstudio/settings/KeyMouseBind.h"

#include "simstudio/settings/KernelCalls.h"

#include <algorithm>

namespace {

KernelCalls& AbsentKernel() {
    static KernelCalls none;
    return none;
}

// Key rows of the base: key code, then operations for no modifier, Ctrl and Shift.
struct KeyRowDefault {
    int code;
    int none, ctrl, shift;
};
const KeyRowDefault kBaseKeyRows[] = {{88, 4, -1, 5},  {89, 6, -1, 7},   {90, 8, -1, 9},
                                      {38, 10, 0, -1}, {39, 11, 1, 17},  {40, 12, 2, 16},
                                      {37, 13, 3, 18}, {83, 14, -1, 15}, {70, 19, -1, -1}};
// The program's own key rows: the base's rows 3 to 8.
const KeyRowDefault* const kProgramKeyRows = kBaseKeyRows + 3;

// Installing rewrites all 20 rows, so earlier bindings are lost, and returns -1 although it
// succeeded. Modifier slots 0, 1 and 2 are none, Ctrl and Shift; slots 3 to 7, the combinations
// and Alt, have no default and become -1.
int KeyDefaultsFrom(const KeyRowDefault* rows, int count, int install, int row, int column) {
    if (install) {
        KeyMouseTables& t = KeyMouseBindTables();
        for (int r = 0; r < 20; ++r) {
            t.keyCode[r] = r < count ? rows[r].code : -1;
            for (int s = 0; s < 8; ++s)
                t.keyOperation[r][s] = -1;
            if (r < count) {
                t.keyOperation[r][0] = rows[r].none;
                t.keyOperation[r][1] = rows[r].ctrl;
                t.keyOperation[r][2] = rows[r].shift;
            }
        }
        // The dispatcher's key loop is bounded by keyCount, so the count must follow any change of
        // the key codes.
        t.RecountKeys();
        return -1;
    }
    if (row < 0 || row >= 20 || column < -1 || column > 7) return -1;
    if (row >= count) return -1;
    switch (column) {
    case -1:
        return rows[row].code;
    case 0:
        return rows[row].none;
    case 1:
        return rows[row].ctrl;
    case 2:
        return rows[row].shift;
    default:
        return -1;
    }
}

// Mouse defaults: {row, slot, operation}.
struct MouseCell {
    // The row is the button code 1, 2 or 4, or 8 for the wheel; the slot is the modifier sum. {1,
    // 3, 2} therefore means left button with Ctrl and Shift runs operation 2.
    int row, slot, operation;
};
const MouseCell kMouseDefaults[] = {{1, 0, 3}, {1, 1, 0}, {1, 3, 2}, {4, 0, 1}, {8, 0, 1}, {8, 1, 2}};
const MouseCell kClickDefaults[] = {{1, 0, 4}, {4, 0, 6}, {4, 1, 7}, {4, 2, 8}, {4, 3, 9}};

// Operation 0 is a real operation, so a cell without an entry has to give -1 and not 0.
template <size_t N> int CellDefault(const MouseCell (&cells)[N], int row, int column) {
    if (row < 0 || row >= 16 || column < 0 || column > 7) return -1;
    for (const MouseCell& c : cells)
        if (c.row == row && c.slot == column) return c.operation;
    return -1;
}

} // namespace

// keyCount stays 0 here, so no key matches until rows are filled and recounted.
KeyMouseTables::KeyMouseTables() {
    std::fill(&keyCode[0], &keyCode[0] + 20, -1);
    std::fill(&keyOperation[0][0], &keyOperation[0][0] + 160, -1);
    std::fill(&mouseOperation[0][0], &mouseOperation[0][0] + 128, -1);
    std::fill(&mouseParam[0][0], &mouseParam[0][0] + 128, 0);
    std::fill(&clickOperation[0][0], &clickOperation[0][0] + 128, -1);
}

// Counts used rows wherever they stand, but the dispatcher stops at the first -1. Used rows must
// therefore be packed from row 0: codes 88, -1, 89 count as 2, yet the third row is never reached.
void KeyMouseTables::RecountKeys() {
    keyCount = static_cast<int>(std::count_if(keyCode, keyCode + 20, [](int c) { return c != -1; }));
}

KeyMouseTables& KeyMouseBindTables() {
    static KeyMouseTables tables;
    return tables;
}

// Partners are mutual: 0 pairs with 2 and 10 with 12, while 4 pairs with 5. Operations 16 to 19
// have none.
int KeyOperationPartner(int code) {
    static const int partner[kKeyOperationCount] = {2,  3,  0,  1,  5,  4,  7,  6,  9,  8,
                                                    12, 13, 10, 11, 15, 14, -1, -1, -1, -1};
    return code >= 0 && code < kKeyOperationCount ? partner[code] : -1;
}

CQxKeyMouseBind::CQxKeyMouseBind(KernelCalls* kernel, IKeyMouseHost* host)
    : m_kernel(kernel ? kernel : &AbsentKernel()), m_host(host) {}

// The partner is run with parameter 0, which ends the recursion after one step. Code 4 with
// parameter 1 runs 5; code 16 with parameter 1 has no partner and runs itself. The view index and
// flags come from the current dispatch, so outside one the body gets -1 and 0.
int CQxKeyMouseBind::KeyOperation(int code, int x, int y, int param) {
    if (code < 0 || code >= kKeyOperationCount) return -1;
    const int partner = KeyOperationPartner(code);
    if ((param & 1) && partner >= 0) return KeyOperation(partner, x, y, 0);
    return KeyBody(code, m_viewIndex, m_flags);
}

int CQxKeyMouseBind::KeyBody(int, int, uint32_t) {
    return -1;
}
int CQxKeyMouseBind::MouseOperation(int, int, int, int) {
    return -1;
}
int CQxKeyMouseBind::AreaZoom(int, int) {
    return -1;
}
int CQxKeyMouseBind::BeginRubberBand(int, int) {
    return -1;
}
int CQxKeyMouseBind::EndRubberBand() {
    return -1;
}

int CQxKeyMouseBind::KeyDefaults(int install, int row, int column) {
    return KeyDefaultsFrom(kBaseKeyRows, 9, install, row, column);
}

// Installing also resets every parameter to 0 and clears cells that have no default.
int CQxKeyMouseBind::MouseDefaults(int install, int row, int column) {
    if (!install) return CellDefault(kMouseDefaults, row, column);
    KeyMouseTables& t = KeyMouseBindTables();
    for (int r = 0; r < 16; ++r)
        for (int s = 0; s < 8; ++s) {
            t.mouseOperation[r][s] = CellDefault(kMouseDefaults, r, s);
            t.mouseParam[r][s] = 0;
        }
    return -1;
}

int CQxKeyMouseBind::ClickDefaults(int install, int row, int column) {
    if (!install) return CellDefault(kClickDefaults, row, column);
    KeyMouseTables& t = KeyMouseBindTables();
    for (int r = 0; r < 16; ++r)
        for (int s = 0; s < 8; ++s)
            t.clickOperation[r][s] = CellDefault(kClickDefaults, r, s);
    return -1;
}

// The codes serve directly as row numbers in the mouse and click tables, and 0 means the message
// is not a press.
int CQxKeyMouseBind::ButtonOfPress(uint32_t message) {
    switch (message) {
    case kMsgLeftDown:
        return 1;
    case kMsgMiddleDown:
        return 2;
    case kMsgRightDown:
        return 4;
    default:
        return 0;
    }
}

int CQxKeyMouseBind::ButtonOfRelease(uint32_t message) {
    switch (message) {
    case kMsgLeftUp:
        return 1;
    case kMsgMiddleUp:
        return 2;
    case kMsgRightUp:
        return 4;
    default:
        return 0;
    }
}

void CQxKeyMouseBind::ShowCursor(int cursorId) {
    m_cursor = cursorId;
    if (m_host) m_host->SetCursor(cursorId);
}

// Drops only the context of this message. The button, phase and last point must stay, or the next
// move could not continue the drag.
void CQxKeyMouseBind::EndDispatch() {
    m_viewWindow = m_ownerWindow = nullptr;
    m_viewIndex = -1;
    m_flags = 0;
}

// Returns the result of the last operation run, or -1 when nothing was bound or the message was
// ignored. Without a host it returns before touching any state.
int CQxKeyMouseBind::Dispatch(KeyMouseWindow view, const KeyMouseMessage& msg, KeyMouseWindow owner,
                              uint32_t flags, int viewIndex) {
    if (!m_host) return -1;
    m_viewIndex = viewIndex;
    m_flags = flags;
    m_viewWindow = view;
    m_ownerWindow = owner;
    const KeyMouseTables& t = KeyMouseBindTables();
    // The mask keeps the slot inside the eight table columns.
    const int slot = m_host->ModifierSlot() & 7;
    const int x = msg.x, y = msg.y;
    int result = -1;

    if (msg.message == kMsgKeyDown) {
        for (int r = 0; r < t.keyCount && r < 20 && t.keyCode[r] != -1; ++r) {
            // A row with the right key but nothing bound for these modifiers does not end the
            // search, so a later row may bind the same key.
            if (t.keyCode[r] == static_cast<int>(msg.virtualKey) && t.keyOperation[r][slot] != -1) {
                result = KeyOperation(t.keyOperation[r][slot], x, y, 0);
                break;
            }
        }
    } else if (const int button = ButtonOfPress(msg.message); button != 0) {
        // While one button is held, presses of the others are ignored; the first one owns the drag
        // until its release.
        if (m_button == 0) {
            m_phase = 2;
            m_button = button;
            m_moved = 0;
            m_lastX = m_pressX = x;
            m_lastY = m_pressY = y;
            // Moves and the release look up their operation with this slot, so changing modifiers
            // in mid-drag does not switch operations.
            m_pressSlot = slot;
            m_host->SetCapture(view);
            const int op = t.mouseOperation[button][slot];
            if (op != -1) {
                result = MouseOperation(op, x, y, t.mouseParam[button][slot]);
                if (result != -1) ShowCursor(CKeyMouseBind::DragCursor(op));
            }
        }
    } else if (msg.message == kMsgMouseMove) {
        if (m_button != 0 && m_host->HasCapture(view)) {
            const int op = t.mouseOperation[m_button][m_pressSlot];
            const int param = t.mouseParam[m_button][m_pressSlot];
            bool stop = false;
            if (m_phase != 0) {
                // A move message without a change of position must not start the drag, or a plain
                // click would turn into one.
                if (x == m_lastX && y == m_lastY) {
                    stop = true;
                } else {
                    // The first real move calls the operation twice: at the old point in phase 1,
                    // then at the new point in phase 0. After a press at 100,100 and a move to
                    // 105,100 it sees 100,100 and then 105,100. If the start fails, the phase
                    // stays non-zero and the next change of position tries again.
                    m_phase = 1;
                    if (op == 3) {
                        // Success is 0 here, whereas a mouse operation fails only with -1.
                        result = BeginRubberBand(m_lastX, m_lastY);
                        if (result != 0)
                            stop = true;
                        else
                            m_rubberBand = 1;
                    } else if (op == -1 || MouseOperation(op, m_lastX, m_lastY, param) == -1) {
                        result = -1;
                        stop = true;
                    }
                }
            }
            if (!stop) {
                m_phase = 0;
                if (x != m_lastX || y != m_lastY) {
                    bool repaint = false;
                    if (op != -1) {
                        // The operation is read from the live table on each move, so it may have
                        // changed since the band began; the band is then closed before the new
                        // operation runs.
                        if (m_rubberBand && op != 3) {
                            m_rubberBand = 0;
                            AreaZoom(x, y);
                            EndRubberBand();
                            repaint = true;
                        }
                        result = MouseOperation(op, x, y, param);
                        if (repaint) m_host->Repaint(view);
                    }
                    m_lastX = x;
                    m_lastY = y;
                    m_moved = 1;
                }
            }
        }
    } else if (const int released = ButtonOfRelease(msg.message); released != 0) {
        if (released == m_button) {
            m_phaseBeforeRelease = m_phase;
            m_phase = -1;
            // Both tests are needed: dragging away and back ends at the press point but has set
            // m_moved, so it is no click.
            const bool click = !m_moved && x == m_pressX && y == m_pressY;
            ShowCursor(kCursorArrow);
            m_host->ReleaseCapture();
            bool repaint = false;
            if (m_rubberBand) {
                m_rubberBand = 0;
                if (!click) AreaZoom(x, y);
                EndRubberBand();
                repaint = true;
            }
            const int op = t.mouseOperation[m_button][m_pressSlot];
            // The drag operation gets its phase -1 call even for a click. The click operation
            // follows, and its result replaces this one.
            if (op != -1) result = MouseOperation(op, x, y, t.mouseParam[m_button][m_pressSlot]);
            if (click) {
                const int clickOp = t.clickOperation[m_button][m_pressSlot];
                if (clickOp != -1) result = MouseOperation(clickOp, x, y, 0);
                repaint = true;
            }
            if (repaint) m_host->Repaint(view);
            m_phaseBeforeRelease = 0;
            // Cleared last, because the lookups above still need the button and its slot.
            m_button = 0;
            m_pressSlot = 0;
        }
    } else if (msg.message == kMsgMouseWheel) {
        const int op = t.mouseOperation[8][slot];
        if (m_button == 0 && op != -1 && msg.wheelDelta != 0) {
            // Wheel travel becomes a vertical offset in whole notches. With y 100 and the step of
            // 10, a delta of 240 gives 120 and a delta of -120 gives 90.
            const int moved = y + (msg.wheelDelta / 120) * m_wheelStep;
            result = MouseOperation(op, x, moved, t.mouseParam[8][slot]);
            if (result == 0) m_host->Repaint(view);
        }
    }
    EndDispatch();
    return result;
}
