// The view-operation binding page without its controls: its own copy of the key table and of the
// mouse table with their parameters, the rows its two lists show, the edits its buttons make, the
// conflict check of the binding dialog, and the copies to and from a settings-file object and the
// process-wide tables.
#pragma once

#include <string>
#include <vector>

class CEnvFile;
class CQxKeyMouseBind;
class CViewOpeAction;

enum : int { kViewOpeKeyRows = 20, kViewOpeButtonKinds = 16, kViewOpeCombinations = 8 };
// Answers of the conflict check.
enum : int { kBindingFree = 0, kBindingTaken = -1, kBindingKeysFull = -2 };

class ViewOpeSettingModel {
public:
    ViewOpeSettingModel();

    // One row of a list: its item data ((key row or button kind) x 65536 + combination x 256 +
    // operation) and the texts of its columns.
    struct Row {
        int itemData = 0;
        std::wstring operation;
        std::wstring input;
        std::wstring option; // mouse list: the reverse text when bit 0 of the parameter is set
    };
    static int ItemData(int place, int combination, int operation) {
        return place * 65536 + combination * 256 + operation;
    }
    static int PlaceOf(int itemData) { return itemData / 65536; }
    static int CombinationOf(int itemData) { return (itemData / 256) & 0xFF; }
    static int OperationOf(int itemData) { return itemData & 0xFF; }

    // The process-wide tables; operations of rows without a key become -1.
    void TakeLive();
    // The rows top to bottom: each binding goes to the top, so the last bound comes first.
    std::vector<Row> KeyRows(const CViewOpeAction& keys) const;
    std::vector<Row> MouseRows(const CViewOpeAction& mouse, const std::wstring& reverseText) const;

    // Message 11159 for keys and for the mouse: free, taken by another operation, or (keys) no row
    // left for a new key.
    int CheckKey(int operation, int key, int combination) const;
    int CheckMouse(int operation, int kind, int combination) const;

    // The operation goes to the key's row, else to the first free row given the key; false when
    // there is neither.
    bool StoreKey(int key, int combination, int operation);
    // The binding goes, and a row left without any moves the later rows up.
    void RemoveKey(int row, int combination);
    // The operation at [kind][combination]; bit 0 of that parameter follows `reverse`, its other
    // bits stay.
    void StoreMouse(int kind, int combination, int operation, bool reverse);
    void RemoveMouse(int kind, int combination);

    // Whether every key row holds a key.
    bool KeyTableFull() const;

    // The defaults of the binding object, entry by entry; mouse parameters all 0.
    void KeyDefaults(CQxKeyMouseBind& bind);
    void MouseDefaults(CQxKeyMouseBind& bind);

    // Message 11160: key operations outside 0-19, or of rows without a key, become -1; mouse
    // operations outside 0-10 become -1 with parameter 0. With `apply` the same values become the
    // process-wide tables.
    void StoreTo(CEnvFile& file, bool apply) const;
    // Message 11161: the object's tables, with the used key rows first.
    void LoadFrom(const CEnvFile& file);

    int m_keyCode[kViewOpeKeyRows];
    int m_keyOperation[kViewOpeKeyRows][kViewOpeCombinations];
    int m_mouseOperation[kViewOpeButtonKinds][kViewOpeCombinations];
    int m_mouseParam[kViewOpeButtonKinds][kViewOpeCombinations];

private:
    void CompactKeyRows();
};
