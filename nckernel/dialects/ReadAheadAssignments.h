#pragma once

// Assignments of a block with address words, made when the compensation read the block ahead. The
// block is kept for its words and runs again in its turn: its statements then give no value again,
// and its own words read the values from before them, as they did when it was read ahead.

#include "nckernel/cnc/vardats.h"

#include <cstdint>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

class ReadAheadAssignments {
public:
    // Reads (mode 0) or writes (mode 1) the variable the item names.
    using Access = std::function<bool(int mode, vardats& item)>;

    void Note(int32_t block, const vardats& before, const vardats& after) {
        m_entries.push_back({block, before, after});
    }

    // The block's assignments have run read ahead.
    void Mark(int32_t block) {
        if (!Marked(block)) m_blocks.push_back(block);
    }

    bool Marked(int32_t block) const {
        for (const int32_t b : m_blocks)
            if (b == block) return true;
        return false;
    }

    // Before the block's first word is read: a variable the block gave a value, and nothing has
    // changed since, takes its value from before the block for the block's own words.
    void BeginBlock(int32_t block, const Access& access) {
        for (Entry& e : m_entries) {
            if (e.block != block || e.begun) continue;
            e.begun = true;
            vardats now = e.after;
            if (!access(0, now) || now.state != e.after.state || now.value != e.after.value) continue;
            vardats before = e.before;
            if (access(1, before)) e.restored = true;
        }
    }

    // The block's statement for the named variable: the value it gave stands again.
    void Statement(int32_t block, const wchar_t* name, const Access& access) {
        for (Entry& e : m_entries) {
            if (e.block != block || !e.restored || std::wcsncmp(e.after.name, name, 15) != 0) continue;
            vardats after = e.after;
            access(1, after);
            e.restored = false;
            return;
        }
    }

    // The end of the block: every value it gave stands; kept for the block's turn while it is
    // only read ahead.
    void EndBlock(int32_t block, bool keep, const Access& access) {
        for (Entry& e : m_entries) {
            if (e.block != block) continue;
            if (e.restored) {
                vardats after = e.after;
                access(1, after);
                e.restored = false;
            }
            e.begun = false;
        }
        if (keep) return;
        std::vector<int32_t> blocks;
        for (const int32_t b : m_blocks)
            if (b != block) blocks.push_back(b);
        m_blocks.swap(blocks);
        std::vector<Entry> rest;
        for (const Entry& e : m_entries)
            if (e.block != block) rest.push_back(e);
        m_entries.swap(rest);
    }

    void Clear() {
        m_entries.clear();
        m_blocks.clear();
    }

private:
    struct Entry {
        int32_t block;
        vardats before;
        vardats after;
        bool begun = false;
        bool restored = false;
    };
    std::vector<Entry> m_entries;
    std::vector<int32_t> m_blocks;
};
