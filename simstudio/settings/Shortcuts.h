// Run-control shortcut keys: a map from key to command per modifier slot, its conversion to and from
// accelerator records, and the editing model of the shortcut dialog.
#pragma once

#include "simstudiores/Accelerators.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

class CEnvFile;

// Command id -> command slot of the six run controls.
using ShortcutCommandMap = std::unordered_map<int, int>;
// Virtual-key code -> command slot per modifier slot (Ctrl 1 + Shift 2 + Alt 4), -1 for none. Kept in
// ascending key order so that the same map always writes the same rows.
using ShortcutKeyMap = std::map<int, std::array<int, 8>>;
using AccelList = std::vector<simstudiores::AccelRecord>;

enum : int { kMaxShortcutKeys = 12 };

ShortcutCommandMap MakeShortcutCommandMap();
// Slot of a command id, -1 when it is none of the six.
int ShortcutCommandSlot(const ShortcutCommandMap& commands, int commandId);

void ShortcutKeysFromAccel(const ShortcutCommandMap& commands,
                           std::span<const simstudiores::AccelRecord> records, ShortcutKeyMap& keys);
void ShortcutKeysToAccel(const ShortcutCommandMap& commands, const ShortcutKeyMap& keys, AccelList& records);
// The main window's table 130.
AccelList DefaultAccelerators();
// The program's accelerator table at start-up: the stored shortcuts, then the records of table 130
// whose command id is above 0xDFFF; table 130 itself when nothing is stored.
AccelList StartupAccelerators(const ShortcutKeyMap& stored);

// The shortcut dialog without its controls: its map and the edits the buttons make.
class ShortcutSettingModel {
public:
    ShortcutSettingModel();

    // Opening: the settings file's shortcuts, else `current` when the file cannot be read.
    void Init(const CEnvFile& file, bool fileLoaded, std::span<const simstudiores::AccelRecord> current);
    // Item data of a list entry: command slot, modifier slot << 8, key << 16.
    struct Item {
        int command, slot, key;
    };
    std::vector<Item> Items() const;

    // Message 11159: -1 when the key and modifier slot are bound to another command, else 0.
    int ConflictQuery(int command, int key, int slot) const;
    void RemoveShortcut(int key, int slot);
    // Add (old == nullptr) or change a binding; false when refused (a thirteenth key), in which case
    // the map is as before.
    bool EditShortcut(const Item* old, const Item& chosen);
    void RestoreDefault();
    // Messages 11160 and 11161.
    void StoreTo(CEnvFile& file) const;
    void LoadFrom(const CEnvFile& file);

    const ShortcutKeyMap& Keys() const { return m_keys; }

private:
    ShortcutCommandMap m_commands;
    AccelList m_records;
    ShortcutKeyMap m_keys;
};
