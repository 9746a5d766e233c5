/*
 * Edits a private copy of the kernel's name table together with an ordered list of slot indexes,
 * one per row shown. A slot's word holds flags in its top four bits and a list position in the
 * lower 28, and a word without flags marks a free slot. Adding, deleting, moving and sorting touch
 * only the copy and the list. Positions in the words are therefore out of date until Commit
 * renumbers them and sends the table.
 */
#include "simstudio/analysis/UserViewModel.h"

#include "platform/Utf16.h"

#include <algorithm>

namespace {

constexpr std::size_t kNameChars = 128;

std::uint32_t WordOf(const tagGUIPstInfoName& e) {
    return static_cast<std::uint32_t>(e.number);
}

// The UTF-16 code units of a wide text, as the stored names are compared.
std::u16string Utf16(const std::wstring& text) {
    return platform::Utf16FromWide(text);
}

} // namespace

UserViewModel::UserViewModel(UserViewCalls& kernel) : m_kernel(kernel), m_table(std::make_unique<tagGUIPstInfoNames>()) {}

// The scan stops after 128 units, so a name that fills its array without a terminator is still
// read within bounds.
std::wstring UserViewModel::SlotName(int slot) const {
    const wchar_t* name = m_table->entry[slot].name;
    std::size_t n = 0;
    while (n < kNameChars && name[n] != 0)
        ++n;
    return std::wstring(name, n);
}

// Keeps at most 127 units and zeroes the rest, so no tail of a longer earlier name stays in the
// slot.
void UserViewModel::SetSlotName(int slot, const std::wstring& name) {
    wchar_t* out = m_table->entry[slot].name;
    const std::size_t n = std::min(name.size(), kNameChars - 1);
    std::copy_n(name.begin(), n, out);
    std::fill(out + n, out + kNameChars, L'\0');
}

void UserViewModel::Init() {
    *m_table = tagGUIPstInfoNames{};
    // The table was zeroed just before, so a call that fills nothing gives an empty list.
    m_kernel.guiGetPstInfoName(m_table.get());
    for (auto& e : m_table->entry)
        e.name[kNameChars - 1] = 0;
    m_rows.clear();
    // Rows are collected by position until one is not found: stored positions 0, 1 and 3 give two
    // rows. If two slots claim the same position, the lower slot is taken.
    for (std::uint32_t k = 0;; ++k) {
        int found = -1;
        for (int slot = 0; slot < kSlots && found < 0; ++slot) {
            const std::uint32_t w = WordOf(m_table->entry[slot]);
            if ((w & kFlagMask) != 0 && (w & kPositionMask) == k) found = slot;
        }
        if (found < 0) break;
        m_rows.push_back(found);
    }
}

std::wstring UserViewModel::Name(std::size_t row) const {
    return SlotName(m_rows[row]);
}

std::uint32_t UserViewModel::Word(int slot) const {
    return WordOf(m_table->entry[slot]);
}

bool UserViewModel::AddView(const std::wstring& name) {
    int slot = -1;
    for (int s = 0; s < kSlots && slot < 0; ++s)
        if ((Word(s) & kFlagMask) == 0) slot = s;
    if (slot < 0) return false;
    // The position bits stay 0 here; Commit fills them in from the row.
    m_table->entry[slot].number = static_cast<int32_t>(kNew);
    // The default name uses the slot, not the row: a view that reuses freed slot 3 is "UserView_3"
    // even as the last row.
    SetSlotName(slot, name.empty() ? L"UserView_" + std::to_wstring(slot) : name);
    m_rows.push_back(slot);
    return true;
}

// Duplicates and rows past the end are dropped first. Deletion then runs from the back, so the
// indexes still to come stay valid: {4, 1, 1} on five rows removes 4, then 1, and returns 1.
long UserViewModel::DeleteRows(std::vector<std::size_t> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    while (!rows.empty() && rows.back() >= m_rows.size())
        rows.pop_back();
    if (rows.empty()) return -1;
    const std::size_t first = rows.front();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // Clearing the word frees the slot for AddView; the old name stays until it is
        // overwritten.
        m_table->entry[m_rows[*it]].number = 0;
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    if (m_rows.empty()) return -1;
    return static_cast<long>(std::min(first, m_rows.size() - 1));
}

long UserViewModel::DeleteAll() {
    std::vector<std::size_t> all(m_rows.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    return DeleteRows(all);
}

long UserViewModel::MoveRow(const std::vector<std::size_t>& selected, bool up) {
    if (selected.size() != 1 || selected[0] >= m_rows.size()) return -1;
    const std::size_t row = selected[0];
    if (up ? row == 0 : row + 1 >= m_rows.size()) return -1;
    const std::size_t to = up ? row - 1 : row + 1;
    std::swap(m_rows[row], m_rows[to]);
    return static_cast<long>(to);
}

int UserViewModel::CompareNames(const std::wstring& a, const std::wstring& b, bool descending) {
    // A character above U+FFFF is compared by its surrogates, so U+1F600 (first unit D83D) sorts
    // before U+FF21.
    const int c = Utf16(a).compare(Utf16(b));
    const int sign = c < 0 ? -1 : (c > 0 ? 1 : 0);
    return descending ? -sign : sign;
}

void UserViewModel::SortByName() {
    const bool descending = m_sortDescending;
    // The sort is stable, so views with equal names keep their relative order in both directions.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [&](int a, int b) { return CompareNames(SlotName(a), SlotName(b), descending) < 0; });
    m_sortDescending = !m_sortDescending;
}

long UserViewModel::Commit() {
    for (std::size_t w = 0; w < m_rows.size(); ++w) {
        auto& e = m_table->entry[m_rows[w]];
        // Only the position is replaced and the flags stay: a new view in row 2 goes from
        // 0x80000000 to 0x80000002.
        e.number = static_cast<int32_t>((WordOf(e) & kFlagMask) | (static_cast<std::uint32_t>(w) & kPositionMask));
        e.name[kNameChars - 1] = 0;
    }
    return m_kernel.guiSetPstInfoName(m_channel, m_table.get());
}
