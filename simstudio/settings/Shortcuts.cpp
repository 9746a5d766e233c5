/*
 * Converts shortcuts between flat accelerator records and a map from key to eight modifier slots,
 * each holding a command slot or -1. The dialog model edits the map; Init, LoadFrom and
 * RestoreDefault fill the records first and derive the map from them. StoreTo writes the map to
 * the settings, or only a flag when it matches the built-in table. Conversion drops commands
 * outside the six run controls, which is why the start-up table gets its other records from table
 * 130 again.
 */
#include "simstudio/settings/Shortcuts.h"

#include "simstudio/settings/EnvFile.h"

#include <algorithm>
#include <tuple>

using simstudiores::AccelRecord;

namespace {

// The modifiers add up to a slot from 0 to 7: Ctrl with Alt is 1 + 4 = 5. Other flag bits are
// ignored.
int SlotOfFlags(uint8_t fVirt) {
    return ((fVirt & simstudiores::kAccelControl) ? 1 : 0) + ((fVirt & simstudiores::kAccelShift) ? 2 : 0) +
           ((fVirt & simstudiores::kAccelAlt) ? 4 : 0);
}

uint8_t FlagsOfSlot(int slot) {
    // Both bits are set on every record built from the map. StoreTo compares the whole flag byte
    // with table 130, so changing them here affects whether a map counts as default.
    uint8_t f = simstudiores::kAccelVirtKey | simstudiores::kAccelNoInvert;
    if (slot & 1) f |= simstudiores::kAccelControl;
    if (slot & 2) f |= simstudiores::kAccelShift;
    if (slot & 4) f |= simstudiores::kAccelAlt;
    return f;
}

std::array<int, 8> NoCommands() {
    std::array<int, 8> a;
    a.fill(-1);
    return a;
}

bool Unbound(const std::array<int, 8>& slots) {
    return std::all_of(slots.begin(), slots.end(), [](int c) { return c == -1; });
}

void SortRecords(AccelList& list) {
    std::sort(list.begin(), list.end(), [](const AccelRecord& a, const AccelRecord& b) {
        // Ordering by all three fields lets two lists with the same records in different order
        // compare equal.
        return std::tie(a.key, a.fVirt, a.cmd) < std::tie(b.key, b.fVirt, b.cmd);
    });
}

} // namespace

ShortcutCommandMap MakeShortcutCommandMap() {
    // The slot numbers end up in the settings file through StoreTo, so renumbering them would give
    // saved shortcuts other commands.
    return {{32833, 0}, {32832, 1}, {32831, 2}, {33086, 3}, {33087, 4}, {32856, 5}};
}

int ShortcutCommandSlot(const ShortcutCommandMap& commands, int commandId) {
    const auto it = commands.find(commandId);
    return it == commands.end() ? -1 : it->second;
}

void ShortcutKeysFromAccel(const ShortcutCommandMap& commands, std::span<const AccelRecord> records,
                           ShortcutKeyMap& keys) {
    keys.clear();
    for (const AccelRecord& r : records) {
        const int command = ShortcutCommandSlot(commands, r.cmd);
        if (command < 0) continue;
        // With twelve keys in the map, later records are skipped, whichever key they name.
        if (keys.size() >= kMaxShortcutKeys) continue;
        // An existing entry is kept, so one key collects its modifier combinations in a single
        // array. When two records share key and modifiers, the later one wins.
        auto [it, added] = keys.try_emplace(r.key, NoCommands());
        it->second[SlotOfFlags(r.fVirt)] = command;
    }
}

void ShortcutKeysToAccel(const ShortcutCommandMap& commands, const ShortcutKeyMap& keys, AccelList& records) {
    records.clear();
    for (const auto& [key, slots] : keys) {
        for (int s = 0; s < 8; ++s) {
            // Only the six command slots name a command; anything else would make a record for 0.
            if (slots[s] < 0 || slots[s] > 5) continue;
            // The map runs from id to slot, so the id is found by searching: slot 2 gives 32831.
            // Zero means no command has that slot.
            int commandId = 0;
            for (const auto& [id, slot] : commands)
                if (slot == slots[s]) commandId = id;
            if (commandId == 0) continue;
            records.push_back({FlagsOfSlot(s), static_cast<uint16_t>(key), static_cast<uint16_t>(commandId)});
        }
    }
}

AccelList DefaultAccelerators() {
    const auto table = simstudiores::LoadAccelerators(130);
    return AccelList(table.begin(), table.end());
}

AccelList StartupAccelerators(const ShortcutKeyMap& stored) {
    if (stored.empty()) return DefaultAccelerators();
    AccelList list;
    ShortcutKeysToAccel(MakeShortcutCommandMap(), stored, list);
    // The stored map can only yield the six run controls, whose highest id is 33087 (0x813F), so
    // records above 0xDFFF never repeat one of them.
    for (const AccelRecord& r : simstudiores::LoadAccelerators(130))
        if (r.cmd > 0xDFFF) list.push_back(r);
    return list;
}

ShortcutSettingModel::ShortcutSettingModel() : m_commands(MakeShortcutCommandMap()) {}

// A readable file that is neither default nor holds any keys opens the dialog with no shortcuts at
// all; it does not fall back to `current`.
void ShortcutSettingModel::Init(const CEnvFile& file, bool fileLoaded, std::span<const AccelRecord> current) {
    if (!fileLoaded)
        m_records.assign(current.begin(), current.end());
    else if (file.m_shortcutsDefault)
        m_records = DefaultAccelerators();
    else if (!file.m_shortcutKeys.empty())
        ShortcutKeysToAccel(m_commands, file.m_shortcutKeys, m_records);
    else
        m_records.clear();
    // Stored keys also take the way through records, which filters out command slots outside 0 to
    // 5 and applies the twelve-key limit.
    ShortcutKeysFromAccel(m_commands, m_records, m_keys);
}

std::vector<ShortcutSettingModel::Item> ShortcutSettingModel::Items() const {
    std::vector<Item> items;
    for (const auto& [key, slots] : m_keys)
        for (int s = 0; s < 8; ++s)
            if (slots[s] != -1) items.push_back({slots[s], s, key});
    return items;
}

int ShortcutSettingModel::ConflictQuery(int command, int key, int slot) const {
    if (slot < 0 || slot > 7) return 0;
    const auto it = m_keys.find(key);
    if (it == m_keys.end()) return 0;
    const int bound = it->second[slot];
    return bound != -1 && bound != command ? -1 : 0;
}

void ShortcutSettingModel::RemoveShortcut(int key, int slot) {
    const auto it = m_keys.find(key);
    if (it == m_keys.end() || slot < 0 || slot > 7) return;
    it->second[slot] = -1;
    // An entry without bindings has to go, because the number of entries is what counts against
    // the twelve-key limit.
    if (Unbound(it->second)) m_keys.erase(it);
}

bool ShortcutSettingModel::EditShortcut(const Item* old, const Item& chosen) {
    if (chosen.slot < 0 || chosen.slot > 7) return false;
    if (old && old->key == chosen.key && old->slot == chosen.slot) return true;
    const ShortcutKeyMap before = m_keys;
    // Removing first can free a place: with twelve keys, moving the only binding of one key to an
    // unused key is accepted. If the old key has other bindings it stays, and the move is refused.
    if (old) RemoveShortcut(old->key, old->slot);
    if (!m_keys.count(chosen.key) && m_keys.size() >= kMaxShortcutKeys) {
        // Refused: the old binding stays.
        m_keys = before;
        return false;
    }
    auto [it, added] = m_keys.try_emplace(chosen.key, NoCommands());
    // A command already bound here is replaced without asking; ConflictQuery tells the caller
    // beforehand.
    it->second[chosen.slot] = chosen.command;
    return true;
}

void ShortcutSettingModel::RestoreDefault() {
    m_records = DefaultAccelerators();
    ShortcutKeysFromAccel(m_commands, m_records, m_keys);
}

void ShortcutSettingModel::StoreTo(CEnvFile& file) const {
    AccelList mine;
    ShortcutKeysToAccel(m_commands, m_keys, mine);
    AccelList defaults;
    // The other commands of table 130 can never appear in `mine`, so they must be left out for the
    // lists to be able to match.
    for (const AccelRecord& r : simstudiores::LoadAccelerators(130))
        if (ShortcutCommandSlot(m_commands, r.cmd) >= 0) defaults.push_back(r);
    SortRecords(mine);
    SortRecords(defaults);
    if (mine == defaults) {
        // The flag is enough, since Init and LoadFrom test it before they look at the keys.
        file.m_shortcutsDefault = 1;
        return;
    }
    file.m_shortcutsDefault = 0;
    for (const auto& [key, slots] : m_keys) {
        if (key == 0) continue;
        std::array<int, 8> copy = slots;
        for (int& c : copy)
            if (c < 0 || c > 5) c = -1;
        file.m_shortcutKeys[key] = copy;
    }
}

void ShortcutSettingModel::LoadFrom(const CEnvFile& file) {
    if (file.m_shortcutsDefault)
        m_records = DefaultAccelerators();
    else if (!file.m_shortcutKeys.empty())
        file.GetShortcutAccelerators(m_records);
    // Edits change only m_keys, so rebuilding it from the records drops bindings made in the
    // dialog since.
    ShortcutKeysFromAccel(m_commands, m_records, m_keys);
}
