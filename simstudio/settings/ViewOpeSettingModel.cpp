/*
 * Holds an editable copy of the key and mouse binding tables, so edits reach a settings file or
 * the live tables only through StoreTo. TakeLive, LoadFrom and the two defaults methods fill the
 * copy; the Check methods test a binding, and the Store and Remove methods change it without
 * asking them. -1 marks a free key row or an unbound entry throughout. CheckKey reads the key
 * table up to its first free row, which is why TakeLive, LoadFrom and RemoveKey close gaps.
 */
#include "simstudio/settings/ViewOpeSettingModel.h"

#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/KeyMouseBind.h"
#include "simstudio/settings/ViewOpeAction.h"

#include <algorithm>

namespace {

// The unbound mark -1 fails this test too, so StoreTo needs no separate case for it.
bool ValidKeyOperation(int op) {
    return op >= 0 && op < kKeyOperationCount;
}
bool ValidMouseOperation(int op) {
    return op >= 0 && op < kMouseOperationCount;
}

} // namespace

ViewOpeSettingModel::ViewOpeSettingModel() {
    // Entries start at -1 because 0 is a real operation; a zeroed table would bind operation 0
    // everywhere. Parameters are bit flags, so they start at 0.
    std::fill(&m_keyCode[0], &m_keyCode[0] + kViewOpeKeyRows, -1);
    std::fill(&m_keyOperation[0][0], &m_keyOperation[0][0] + kViewOpeKeyRows * kViewOpeCombinations, -1);
    std::fill(&m_mouseOperation[0][0], &m_mouseOperation[0][0] + kViewOpeButtonKinds * kViewOpeCombinations,
              -1);
    std::fill(&m_mouseParam[0][0], &m_mouseParam[0][0] + kViewOpeButtonKinds * kViewOpeCombinations, 0);
}

void ViewOpeSettingModel::TakeLive() {
    const KeyMouseTables& t = KeyMouseBindTables();
    for (int r = 0; r < kViewOpeKeyRows; ++r) {
        m_keyCode[r] = t.keyCode[r];
        // Operations left over in a row without a key are dropped here.
        for (int m = 0; m < kViewOpeCombinations; ++m)
            m_keyOperation[r][m] = t.keyCode[r] == -1 ? -1 : t.keyOperation[r][m];
    }
    for (int k = 0; k < kViewOpeButtonKinds; ++k)
        for (int m = 0; m < kViewOpeCombinations; ++m) {
            m_mouseOperation[k][m] = t.mouseOperation[k][m];
            m_mouseParam[k][m] = t.mouseParam[k][m];
        }
    CompactKeyRows();
}

std::vector<ViewOpeSettingModel::Row> ViewOpeSettingModel::KeyRows(const CViewOpeAction& keys) const {
    std::vector<Row> rows;
    for (int r = 0; r < kViewOpeKeyRows; ++r) {
        if (m_keyCode[r] == -1) continue;
        for (int m = 0; m < kViewOpeCombinations; ++m) {
            const int op = m_keyOperation[r][m];
            if (op == -1) continue;
            Row row;
            // Row 2, combination 5 and operation 14 pack to 131072 + 1280 + 14 = 132366, from
            // which PlaceOf, CombinationOf and OperationOf recover 2, 5 and 14. The mask keeps the
            // operation from spilling into the combination's bits. The row index goes stale once
            // RemoveKey moves rows up, so a list must then be rebuilt.
            row.itemData = ItemData(r, m, op & 0xFF);
            row.operation = keys.OperationName(op);
            row.input = ViewOpeModifierPrefix(m) + ViewOpeKeyName(m_keyCode[r]);
            rows.push_back(std::move(row));
        }
    }
    // The walk goes by row, then by combination, so after the reversal the highest row stands
    // first and within one key combination 4 stands above 1. The order follows table position, not
    // the time of an edit.
    std::reverse(rows.begin(), rows.end());
    return rows;
}

std::vector<ViewOpeSettingModel::Row> ViewOpeSettingModel::MouseRows(const CViewOpeAction& mouse,
                                                                     const std::wstring& reverseText) const {
    std::vector<Row> rows;
    for (int k = 0; k < kViewOpeButtonKinds; ++k)
        for (int m = 0; m < kViewOpeCombinations; ++m) {
            const int op = m_mouseOperation[k][m];
            if (op == -1) continue;
            Row row;
            row.itemData = ItemData(k, m, op & 0xFF);
            row.operation = mouse.OperationName(op);
            std::wstring button;
            // Kind 6 has bits 2 and 4 and takes the name of whichever matching input was added
            // first. Kind 0 shares no bit with an input, so its button name stays empty.
            for (size_t i = 0; i < mouse.m_inputs.size(); ++i)
                if (mouse.m_inputs[i] & k) {
                    button = mouse.m_inputNames[i];
                    break;
                }
            row.input = ViewOpeModifierPrefix(m) + button;
            if (m_mouseParam[k][m] & 1) row.option = reverseText;
            rows.push_back(std::move(row));
        }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

int ViewOpeSettingModel::CheckKey(int operation, int key, int combination) const {
    // A combination outside the table is answered as taken, which keeps it from being used as an
    // index.
    if (combination < 0 || combination >= kViewOpeCombinations) return kBindingTaken;
    for (int r = 0; r < kViewOpeKeyRows; ++r) {
        // Reaching a free row means the key is in no earlier row and there is room for it. This
        // holds only while the used rows come first.
        if (m_keyCode[r] == -1) return kBindingFree;
        if (m_keyCode[r] != key) continue;
        const int bound = m_keyOperation[r][combination];
        // Binding the same operation again is no conflict. With key 65 and combination 1 bound to
        // operation 3, asking for 3 is free and asking for 4 is taken.
        return bound == -1 || bound == operation ? kBindingFree : kBindingTaken;
    }
    return kBindingKeysFull;
}

// There is no "full" answer here, since each kind and combination has its own fixed entry.
int ViewOpeSettingModel::CheckMouse(int operation, int kind, int combination) const {
    if (kind < 0 || kind >= kViewOpeButtonKinds || combination < 0 || combination >= kViewOpeCombinations)
        return kBindingTaken;
    const int bound = m_mouseOperation[kind][combination];
    return bound == -1 || bound == operation ? kBindingFree : kBindingTaken;
}

// Looks for the key's own row before taking a free one, so a key does not end up in two rows. An
// operation already bound there is overwritten; CheckKey is the place to ask first. Only one
// combination is written, so a free row's other entries must already be -1.
bool ViewOpeSettingModel::StoreKey(int key, int combination, int operation) {
    if (combination < 0 || combination >= kViewOpeCombinations) return false;
    int row = -1;
    for (int r = 0; r < kViewOpeKeyRows && row < 0; ++r)
        if (m_keyCode[r] == key) row = r;
    for (int r = 0; r < kViewOpeKeyRows && row < 0; ++r)
        if (m_keyCode[r] == -1) {
            row = r;
            m_keyCode[r] = key;
        }
    if (row < 0) return false;
    m_keyOperation[row][combination] = operation;
    return true;
}

void ViewOpeSettingModel::RemoveKey(int row, int combination) {
    if (row < 0 || row >= kViewOpeKeyRows || combination < 0 || combination >= kViewOpeCombinations) return;
    m_keyOperation[row][combination] = -1;
    // The key keeps its row as long as one of its eight combinations is still bound.
    const bool empty = std::all_of(m_keyOperation[row], m_keyOperation[row] + kViewOpeCombinations,
                                   [](int op) { return op == -1; });
    if (!empty) return;
    // Going upwards reads each row before it is overwritten: when row 1 of rows 0 to 3 empties, 2
    // moves to 1, then 3 to 2.
    for (int r = row; r + 1 < kViewOpeKeyRows; ++r) {
        m_keyCode[r] = m_keyCode[r + 1];
        std::copy(m_keyOperation[r + 1], m_keyOperation[r + 1] + kViewOpeCombinations, m_keyOperation[r]);
    }
    // The last row has just been copied up; without this reset a full table would hold its key
    // twice.
    m_keyCode[kViewOpeKeyRows - 1] = -1;
    std::fill(m_keyOperation[kViewOpeKeyRows - 1], m_keyOperation[kViewOpeKeyRows - 1] + kViewOpeCombinations,
              -1);
}

void ViewOpeSettingModel::StoreMouse(int kind, int combination, int operation, bool reverse) {
    if (kind < 0 || kind >= kViewOpeButtonKinds || combination < 0 || combination >= kViewOpeCombinations)
        return;
    m_mouseOperation[kind][combination] = operation;
    int& param = m_mouseParam[kind][combination];
    // A parameter of 6 becomes 7 with reverse, and 7 becomes 6 without it.
    param = reverse ? (param | 1) : (param & ~1);
}

void ViewOpeSettingModel::RemoveMouse(int kind, int combination) {
    if (kind < 0 || kind >= kViewOpeButtonKinds || combination < 0 || combination >= kViewOpeCombinations)
        return;
    m_mouseOperation[kind][combination] = -1;
    // The whole parameter is cleared, so a later StoreMouse here starts without old bits.
    m_mouseParam[kind][combination] = 0;
}

bool ViewOpeSettingModel::KeyTableFull() const {
    return std::none_of(m_keyCode, m_keyCode + kViewOpeKeyRows, [](int code) { return code == -1; });
}

void ViewOpeSettingModel::KeyDefaults(CQxKeyMouseBind& bind) {
    for (int r = 0; r < kViewOpeKeyRows; ++r) {
        // With -1 as the last argument the call supplies the row's key code; with 0 to 7 it
        // supplies the operation of that combination.
        m_keyCode[r] = bind.KeyDefaults(0, r, -1);
        for (int m = 0; m < kViewOpeCombinations; ++m)
            m_keyOperation[r][m] = m_keyCode[r] == -1 ? -1 : bind.KeyDefaults(0, r, m);
    }
}

void ViewOpeSettingModel::MouseDefaults(CQxKeyMouseBind& bind) {
    for (int k = 0; k < kViewOpeButtonKinds; ++k)
        for (int m = 0; m < kViewOpeCombinations; ++m) {
            m_mouseOperation[k][m] = bind.MouseDefaults(0, k, m);
            m_mouseParam[k][m] = 0;
        }
}

// Filters the values on their way into the file object; the model itself keeps what it had. The
// file object is written in both cases, the live tables only with apply.
void ViewOpeSettingModel::StoreTo(CEnvFile& file, bool apply) const {
    KeyMouseTables& live = KeyMouseBindTables();
    for (int r = 0; r < kViewOpeKeyRows; ++r) {
        file.m_keyCode[r] = m_keyCode[r];
        for (int m = 0; m < kViewOpeCombinations; ++m) {
            const int op = m_keyOperation[r][m];
            file.m_keyOperation[r][m] = ValidKeyOperation(op) && m_keyCode[r] != -1 ? op : -1;
        }
    }
    for (int k = 0; k < kViewOpeButtonKinds; ++k)
        for (int m = 0; m < kViewOpeCombinations; ++m) {
            const bool valid = ValidMouseOperation(m_mouseOperation[k][m]);
            file.m_dragOperation[k][m] = valid ? m_mouseOperation[k][m] : -1;
            file.m_dragOption[k][m] = valid ? m_mouseParam[k][m] : 0;
        }
    if (!apply) return;
    // Copied from the file object, not from the members, so the live tables get the filtered
    // values.
    std::copy(file.m_keyCode, file.m_keyCode + kViewOpeKeyRows, live.keyCode);
    std::copy(&file.m_keyOperation[0][0], &file.m_keyOperation[0][0] + kViewOpeKeyRows * kViewOpeCombinations,
              &live.keyOperation[0][0]);
    std::copy(&file.m_dragOperation[0][0],
              &file.m_dragOperation[0][0] + kViewOpeButtonKinds * kViewOpeCombinations,
              &live.mouseOperation[0][0]);
    std::copy(&file.m_dragOption[0][0], &file.m_dragOption[0][0] + kViewOpeButtonKinds * kViewOpeCombinations,
              &live.mouseParam[0][0]);
    // Comes after the copies, when the live tables already hold the new keys.
    live.RecountKeys();
}

// Operation values are taken over unchanged; their range is checked in StoreTo.
void ViewOpeSettingModel::LoadFrom(const CEnvFile& file) {
    std::copy(file.m_keyCode, file.m_keyCode + kViewOpeKeyRows, m_keyCode);
    std::copy(&file.m_keyOperation[0][0], &file.m_keyOperation[0][0] + kViewOpeKeyRows * kViewOpeCombinations,
              &m_keyOperation[0][0]);
    std::copy(&file.m_dragOperation[0][0],
              &file.m_dragOperation[0][0] + kViewOpeButtonKinds * kViewOpeCombinations,
              &m_mouseOperation[0][0]);
    std::copy(&file.m_dragOption[0][0], &file.m_dragOption[0][0] + kViewOpeButtonKinds * kViewOpeCombinations,
              &m_mouseParam[0][0]);
    CompactKeyRows();
}

// Works in place and keeps the order of the keys: rows A, free, B, free, C become A, B, C and then
// free rows. The target index never passes the source index, so no unread row is overwritten.
void ViewOpeSettingModel::CompactKeyRows() {
    // The views stop at the first row without a key, so a gap would hide every key after it.
    int to = 0;
    for (int r = 0; r < kViewOpeKeyRows; ++r) {
        if (m_keyCode[r] == -1) continue;
        if (r != to) {
            m_keyCode[to] = m_keyCode[r];
            std::copy(m_keyOperation[r], m_keyOperation[r] + kViewOpeCombinations, m_keyOperation[to]);
        }
        ++to;
    }
    // The remaining rows may still hold copies of moved keys, so code and operations are both
    // reset.
    for (; to < kViewOpeKeyRows; ++to) {
        m_keyCode[to] = -1;
        std::fill(m_keyOperation[to], m_keyOperation[to] + kViewOpeCombinations, -1);
    }
}
