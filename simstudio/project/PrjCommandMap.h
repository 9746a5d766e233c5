// Routing between project-file lines and sections: the map of every registered keyword, and the
// keeper of lines no enabled section knows, which a save writes back where they were read.
#pragma once

#include "simstudio/project/PrjTokens.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CQxPrjCommandMap {
public:
    static constexpr int32_t kIdCount = 1500;

    struct CommandInfo {
        std::wstring keyword; // empty when unused
        bool repeat = false;
        bool isSubCommand = false;
        int32_t section = -1; // -1 marks an unused entry
        int32_t minFormat = 0;
        int32_t maxFormat = 0;
    };
    using SubCommandIDs = std::vector<int32_t>;

    CQxPrjCommandMap();

    // Empties the table (1500 unused entries), the keyword index and the sub-command lists.
    void Reset();
    // Stores the entry at its id; throws std::invalid_argument for an id outside 0-1499.
    void Register(int32_t id, const CommandInfo& info, int32_t parentId);
    // The id of the keyword (compared exactly), or -1.
    int32_t Find(const std::wstring& keyword) const;
    const CommandInfo& Entry(int32_t id) const { return m_table[static_cast<size_t>(id)]; }
    // The smallest used id above `after`, or -1.
    int32_t NextCommandId(int32_t after) const;
    // The sub-command ids of a parent in declared order; null when it has none.
    const SubCommandIDs* SubCommands(int32_t parentId) const;

private:
    std::vector<CommandInfo> m_table;
    std::unordered_map<std::wstring, int32_t> m_index;
    std::unordered_map<int32_t, SubCommandIDs> m_subCommands;
};

class CQxPrjCommandKeeper {
public:
    struct KeepCommand {
        std::wstring text; // the line's tokens joined by single spaces
        int32_t id = -1;
        std::wstring previousLine; // the last registered main line read before it
    };

    void Clear() { m_lines.clear(); }
    void Add(KeepCommand line) { m_lines.push_back(std::move(line)); }
    bool IsEmpty() const { return m_lines.empty(); }
    const std::vector<KeepCommand>& Lines() const { return m_lines; }

    // One save's walk over the kept lines: each is handed out once, after its main line or at the
    // end. The lines stay kept for later saves.
    void BeginWrite() { m_written.assign(m_lines.size(), false); }
    // The kept lines that followed `mainLine`, in order, marked as written.
    std::vector<const std::wstring*> TakeFollowing(const std::wstring& mainLine);
    // The lines not written yet in this save, in order.
    std::vector<const std::wstring*> TakeRest();

private:
    std::vector<KeepCommand> m_lines;
    std::vector<bool> m_written;
};
