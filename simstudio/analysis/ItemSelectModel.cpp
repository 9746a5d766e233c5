/*
 * Keeps item indices in two lists, available and chosen, over a table of items read from a kernel
 * parameter pack. SetItems rebuilds the table and both lists, the move methods shift indices
 * between or within the lists, and GetItems turns the resulting order back into positions in a
 * pack. Moves touch the index lists alone, so the positions stored in the table keep their loaded
 * values until the next SetItems.
 */
#include "simstudio/analysis/ItemSelectModel.h"

#include <algorithm>
#include <cstring>

namespace {

// Byte positions of the table inside the pack, as every item set's kernel calls lay it out.
int32_t& Count(tagGUIPackParams& p) { return p.lValue[0]; }
int32_t& Position(tagGUIPackParams& p, int i) { return p.lValue[8 + i]; }
int32_t Position(const tagGUIPackParams& p, int i) { return p.lValue[8 + i]; }

} // namespace

int CSelectItemModel::SetItems(const tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    // A count outside the table's room is cut to it rather than read past the pack.
    const int n = std::clamp(pack->lValue[0], 0, kSelectItemLimit);
    m_items.assign(static_cast<std::size_t>(n), Item{});
    for (int i = 0; i < n; ++i) {
        Item& item = m_items[static_cast<std::size_t>(i)];
        item.position = Position(*pack, i);
        item.flag = pack->bFlag[i];
        const char16_t* text = PackTextSlot(*pack, i);
        std::size_t length = 0;
        // Stopping one short of the slot size bounds the read of an unterminated name and leaves
        // room for the terminator when GetItems writes it back.
        while (length < kPackTextChars - 1 && text[length] != 0)
            ++length;
        item.name.assign(text, length);
    }
    m_available.clear();
    m_chosen.clear();
    // Items whose flag is not 1 enter neither list, but they stay in the table, so GetItems
    // returns them with the position they came with.
    for (int i = 0; i < n; ++i)
        if (m_items[static_cast<std::size_t>(i)].flag == 1 && m_items[static_cast<std::size_t>(i)].position < 0)
            m_available.push_back(i);
    // Rank by rank from 0, equal ranks in index order, gaps closed: a stable sort by position gives
    // the same rows without walking every rank up to a large position.
    for (int i = 0; i < n; ++i)
        if (m_items[static_cast<std::size_t>(i)].flag == 1 && m_items[static_cast<std::size_t>(i)].position >= 0)
            m_chosen.push_back(i);
    // With items 0, 1 and 2 at positions 5, 2 and 2 the rows become 1, 2, 0.
    std::stable_sort(m_chosen.begin(), m_chosen.end(), [this](int a, int b) {
        return m_items[static_cast<std::size_t>(a)].position < m_items[static_cast<std::size_t>(b)].position;
    });
    const auto pinned = std::find(m_chosen.begin(), m_chosen.end(), PinnedItem);
    // Brings the pinned item to the front and keeps the order of the rest: 4, 7, 2 with item 2
    // pinned becomes 2, 4, 7.
    if (PinnedItem >= 0 && pinned != m_chosen.end()) std::rotate(m_chosen.begin(), pinned, pinned + 1);
    return 0;
}

int CSelectItemModel::GetItems(tagGUIPackParams* pack) const {
    if (pack == nullptr) return -1;
    const int n = static_cast<int>(m_items.size());
    Count(*pack) = n;
    pack->lValue[3] = n;
    pack->lValue[5] = n;
    for (int i = 0; i < n; ++i) {
        const Item& item = m_items[static_cast<std::size_t>(i)];
        Position(*pack, i) = item.position;
        pack->bFlag[i] = item.flag;
        char16_t* text = PackTextSlot(*pack, i);
        std::memset(text, 0, kPackTextChars * sizeof(char16_t));
        std::copy(item.name.begin(), item.name.end(), text);
    }
    // Overrides the loaded positions written above: chosen rows 3, 1 give item 3 position 0 and
    // item 1 position 1.
    for (std::size_t row = 0; row < m_chosen.size(); ++row)
        Position(*pack, m_chosen[row]) = static_cast<int32_t>(row);
    for (int item : m_available)
        Position(*pack, item) = -1;
    return 0;
}

void CSelectItemModel::MoveAcross(std::vector<int>& from, std::vector<int>& to, const std::vector<int>* rows) {
    std::vector<int> stay;
    for (std::size_t row = 0; row < from.size(); ++row) {
        const int item = from[row];
        const bool visited =
            rows == nullptr || std::find(rows->begin(), rows->end(), static_cast<int>(row)) != rows->end();
        // The fixed item stays on its side in both directions. The default of -1 matches no item,
        // since indices start at 0.
        if (!visited || item == FixedItem) {
            stay.push_back(item);
            continue;
        }
        if (item == PinnedItem)
            to.insert(to.begin(), item);
        else
            to.push_back(item);
    }
    from = std::move(stay);
    // The address of the target tells the direction. The available list is always put in index
    // order, the chosen one only when KeepSorted is 1.
    const bool toAvailable = &to == &m_available;
    if (toAvailable || KeepSorted == 1) std::sort(to.begin(), to.end());
}

int CSelectItemModel::MoveChosen(int row, int direction) {
    const int count = static_cast<int>(m_chosen.size());
    if (row < 0 || row >= count || (direction != -1 && direction != 1)) return -1;
    const int target = row + direction;
    if (target < 0 || target >= count) return -1;
    // The pinned item neither moves nor gives up its row, so with it in row 0, moving row 1 up
    // returns -1.
    if (m_chosen[static_cast<std::size_t>(row)] == PinnedItem) return -1;
    if (m_chosen[static_cast<std::size_t>(target)] == PinnedItem) return -1;
    std::swap(m_chosen[static_cast<std::size_t>(row)], m_chosen[static_cast<std::size_t>(target)]);
    return target;
}
