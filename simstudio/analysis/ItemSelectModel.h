// The item selection list without its windows: which items of a fixed set take part in an output
// and in which order, held as an available and a chosen list of item indices. The items come in a
// kernel parameter pack and go back into a fresh one with their positions renumbered.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <cstdint>
#include <string>
#include <vector>

// The rows of the table: name slots of 512 bytes from byte 800 leave room for 48.
inline constexpr int kSelectItemLimit = 48;

class CSelectItemModel {
public:
    struct Item {
        int32_t position = -1;
        int16_t flag = 0;
        std::u16string name;
    };

    // 0, or -1 for a null pack (nothing changes then).
    int SetItems(const tagGUIPackParams* pack);
    int GetItems(tagGUIPackParams* pack) const;

    // The move buttons; the row lists hold item indices from the top.
    void MoveSelectedToChosen(const std::vector<int>& selectedRows) { MoveAcross(m_available, m_chosen, &selectedRows); }
    void MoveAllToChosen() { MoveAcross(m_available, m_chosen, nullptr); }
    void MoveSelectedToAvailable(const std::vector<int>& selectedRows) { MoveAcross(m_chosen, m_available, &selectedRows); }
    void MoveAllToAvailable() { MoveAcross(m_chosen, m_available, nullptr); }
    // Moves the chosen row one up (-1) or down (+1): the new row, or -1 when it stays.
    int MoveChosen(int row, int direction);

    const std::vector<int>& Available() const { return m_available; }
    const std::vector<int>& Chosen() const { return m_chosen; }
    const std::vector<Item>& Items() const { return m_items; }
    const std::u16string& Name(int item) const { return m_items[static_cast<std::size_t>(item)].name; }

    int32_t PinnedItem = -1;
    int32_t FixedItem = -1;
    int16_t KeepSorted = 0;

private:
    void MoveAcross(std::vector<int>& from, std::vector<int>& to, const std::vector<int>* rows);

    std::vector<Item> m_items;
    std::vector<int> m_available;
    std::vector<int> m_chosen;
};
