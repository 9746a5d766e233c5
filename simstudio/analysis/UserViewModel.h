// The user views dialog without the toolkit: a copy of the kernel's table of stored view names, the
// list order shown to the user, and the edits (add the current view, delete, move, sort) that reach
// the kernel in one call on OK.
#pragma once

#include "nckernel/GuiPostures.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UserViewCalls {
public:
    virtual ~UserViewCalls() = default;
    virtual long guiGetPstInfoName(tagGUIPstInfoNames* /*names*/) { return 0; }
    virtual long guiSetPstInfoName(long /*channel*/, const tagGUIPstInfoNames* /*names*/) { return 0; }
};

class UserViewModel {
public:
    static constexpr int kTemplateId = 629;
    static constexpr int kIdList = 2155, kIdNameLabel = 2157, kIdLabel = 2158, kIdName = 2156, kIdDeleteAll = 2179,
                         kIdDelete = 1086, kIdAdd = 1771, kIdUp = 1062, kIdDown = 1063;
    static constexpr std::uint32_t kTextColumn = 20327, kTextDelete = 1101, kTextDeleteAll = 20193, kTextAdd = 20208;
    static constexpr int kSlots = 100;
    static constexpr std::uint32_t kPositionMask = 0x0FFFFFFF, kFlagMask = 0xF0000000u, kStored = 0x40000000,
                                   kNew = 0x80000000u;
    // The message that has the main window refill the bars' view combo boxes.
    static constexpr unsigned kRefreshViewCombos = 11064;

    explicit UserViewModel(UserViewCalls& kernel);

    void SetChannel(long channel) { m_channel = channel; }
    long Channel() const { return m_channel; }
    // The table from the kernel and the list in the stored order.
    void Init();

    std::size_t Count() const { return m_rows.size(); }
    // The slot shown in a row, and its name.
    int SlotOfRow(std::size_t row) const { return m_rows[row]; }
    std::wstring Name(std::size_t row) const;
    std::uint32_t Word(int slot) const;
    const tagGUIPstInfoNames& Table() const { return *m_table; }

    // Adds an entry for the current view at the end of the list, named `name` or "UserView_<slot>"
    // when that is empty. False when all slots are in use.
    bool AddView(const std::wstring& name);
    // Removes the rows (ascending or not) and returns the row to select afterwards, -1 for none.
    long DeleteRows(std::vector<std::size_t> rows);
    long DeleteAll();
    // Moves the one selected row up or down; the new row, or -1 when nothing moved.
    long MoveRow(const std::vector<std::size_t>& selected, bool up);
    // Sorts by name, ascending at the first call, then alternately descending.
    void SortByName();
    bool SortDescending() const { return m_sortDescending; }
    // Positions and names from the list into the table, then the table to the kernel.
    long Commit();

    // Name order as 16-bit code units: case matters, a prefix sorts first; reversed when descending.
    static int CompareNames(const std::wstring& a, const std::wstring& b, bool descending);

private:
    std::wstring SlotName(int slot) const;
    void SetSlotName(int slot, const std::wstring& name);

    UserViewCalls& m_kernel;
    std::unique_ptr<tagGUIPstInfoNames> m_table;
    std::vector<int> m_rows;
    long m_channel = 0;
    bool m_sortDescending = false;
};
