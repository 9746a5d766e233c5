/*
 * Edits which of seventy status items each channel shows, and in what order. Each tab's item set
 * holds the state: a command changes item positions, negative meaning hidden, and then calls
 * Refresh, which renumbers the places and rebuilds the lists that the next command's row numbers
 * refer to. The tabs share one marker array through the page, so a macro slot shown on one channel
 * is not offered on another. Build reads the sets from the kernel and Apply sends them back.
 */
#include "simstudio/settings/StatSettingModel.h"

#include "simstudio/settings/KernelCalls.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr int kItems = 70;

bool IsMacroKind(int16_t kind) {
    // Ids below 100 are ordinary items. An id above 129 is neither kind: it appears with its label
    // while it has a place, but no list offers it once hidden.
    return kind >= 100 && kind <= 129;
}

std::wstring TextOf(const wchar_t* text) {
    return text ? std::wstring(text) : std::wstring();
}

std::wstring VariableOf(const tagStatSettingItem& item) {
    // The length is bounded by the array, so a text that fills it without a terminator is still
    // read correctly.
    return std::wstring(item.variable, wcsnlen(item.variable, std::size(item.variable)));
}

} // namespace

bool StatSettingTabModel::Create(long channel) {
    // Channels count from zero, so the limit of 4 allows five tabs.
    if (channel > kMaxChannel) return false;
    m_nChannel = channel;
    return true;
}

void StatSettingTabModel::Init(KernelCalls& kernel) {
    *m_items = tagStatSettingItems{};
    // This only loads the set; the lists stay as they were until Refresh runs.
    kernel.guiGetStatSetting(m_nChannel, m_items.get());
    m_prefix.assign(m_items->prefix, wcsnlen(m_items->prefix, std::size(m_items->prefix)));
}

void StatSettingTabModel::SetItems(const tagStatSettingItems& items) {
    *m_items = items;
    m_prefix.assign(m_items->prefix, wcsnlen(m_items->prefix, std::size(m_items->prefix)));
}

int32_t StatSettingTabModel::NextPosition() const {
    // Refresh numbers the shown items 0 to n-1, so their count is the next free place. This holds
    // only while m_shown is up to date.
    return static_cast<int32_t>(m_shown.size());
}

void StatSettingTabModel::Refresh() {
    m_available.clear();
    m_shown.clear();
    std::vector<tagStatSettingItem*> order;
    for (int i = 0; i < kItems; ++i) {
        tagStatSettingItem& item = m_items->items[i];
        if (!item.editable) continue; // neither listed nor changed
        if (item.position < 0) {
            // Hidden macro slots are left out here, because RefreshFreeMacros lists them
            // separately.
            if (item.id < 100) m_available.push_back({i, TextOf(item.label)});
            continue;
        }
        // Inserting after equal positions keeps ties in item order. Positions 4, 2, 4 at items 0,
        // 1, 2 give the order 1, 0, 2, which the next loop renumbers 0, 1, 2.
        const auto at = std::upper_bound(order.begin(), order.end(), item.position,
                                         [](int32_t p, const tagStatSettingItem* e) { return p < e->position; });
        order.insert(at, &item);
        if (IsMacroKind(item.id)) m_page.Marker(i) = item.position;
    }
    for (size_t j = 0; j < order.size(); ++j) {
        tagStatSettingItem& item = *order[j];
        item.position = static_cast<int32_t>(j);
        // The pointers in `order` point into the item array, so the difference is the item's
        // index.
        const int index = static_cast<int>(&item - m_items->items);
        if (IsMacroKind(item.id)) {
            m_page.Marker(index) = item.position;
            // A macro row shows its number, not a label: prefix "#" and variable "500" give
            // "#500".
            m_shown.push_back({index, m_prefix + VariableOf(item)});
        } else {
            m_shown.push_back({index, TextOf(item.label)});
        }
    }
    // Markers may have changed for every tab, not just this one.
    m_page.RefreshAllFreeMacros();
}

void StatSettingTabModel::RefreshFreeMacros() {
    m_freeMacros.clear();
    for (int i = 0; i < kItems; ++i) {
        const tagStatSettingItem& item = m_items->items[i];
        // The shared marker decides, not this tab's own position, so a slot taken on another
        // channel is left out too.
        if (IsMacroKind(item.id) && m_page.Marker(i) < 0) m_freeMacros.push_back({i, TextOf(item.defaultLabel)});
    }
}

void StatSettingTabModel::AddAll() {
    if (!m_available.empty()) {
        int32_t next = NextPosition();
        // The same test as for the available list, so exactly the listed items are added, in list
        // order.
        for (tagStatSettingItem& item : m_items->items)
            if (item.position < 0 && item.id < 100 && item.editable) item.position = next++;
    }
    Refresh();
}

void StatSettingTabModel::AddSelected(const std::vector<int>& availableRows) {
    int32_t next = NextPosition();
    std::vector<int> rows = availableRows;
    std::sort(rows.begin(), rows.end());
    // A row given twice would use up two places. Rows {3, 1, 3} with five items shown give row 1
    // place 5 and row 3 place 6.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (row < 0 || static_cast<size_t>(row) >= m_available.size()) continue;
        tagStatSettingItem& item = m_items->items[m_available[static_cast<size_t>(row)].item];
        if (item.editable) item.position = next++;
    }
    Refresh();
}

// Leaves the lists alone so that callers can go on using row numbers, and must therefore call
// Refresh afterwards. Resetting the marker offers a macro slot to all tabs again.
void StatSettingTabModel::RemoveItem(int index) {
    tagStatSettingItem& item = m_items->items[index];
    item.position = -1;
    std::fill(std::begin(item.variable), std::end(item.variable), L'\0');
    if (IsMacroKind(item.id)) m_page.Marker(index) = -1;
}

void StatSettingTabModel::RemoveSelected(const std::vector<int>& shownRows) {
    // m_shown is not rebuilt until the loop ends, so the rows keep their meaning in any order, and
    // a repeated row does no harm.
    for (int row : shownRows)
        if (row >= 0 && static_cast<size_t>(row) < m_shown.size()) RemoveItem(m_shown[static_cast<size_t>(row)].item);
    Refresh();
}

void StatSettingTabModel::RemoveAll() {
    // Only the items the lists offer: the fixed ones keep the kernel's places.
    if (!m_shown.empty())
        for (int i = 0; i < kItems; ++i)
            if (m_items->items[i].position >= 0 && m_items->items[i].editable) RemoveItem(i);
    Refresh();
}

int StatSettingTabModel::MoveUp(int row) {
    if (row < 0 || static_cast<size_t>(row) >= m_shown.size()) return m_shown.empty() ? -1 : 0;
    int selected = 0;
    if (row > 0) {
        // Places are consecutive, so swapping two neighbours' positions is enough for Refresh to
        // exchange the rows. Moving row 2 swaps places 1 and 2 and returns 1.
        std::swap(m_items->items[m_shown[static_cast<size_t>(row - 1)].item].position,
                  m_items->items[m_shown[static_cast<size_t>(row)].item].position);
        selected = row - 1;
    }
    Refresh();
    return selected;
}

int StatSettingTabModel::MoveDown(int row) {
    const int last = static_cast<int>(m_shown.size()) - 1;
    // For an empty list `last` is -1, which is also the answer for no selection.
    if (row < 0 || row > last) return last;
    int selected = last;
    if (row < last) {
        std::swap(m_items->items[m_shown[static_cast<size_t>(row)].item].position,
                  m_items->items[m_shown[static_cast<size_t>(row + 1)].item].position);
        selected = row + 1;
    }
    Refresh();
    return selected;
}

bool StatSettingTabModel::AddMacro(int freeRow, const std::wstring& number) {
    if (freeRow < 0 || static_cast<size_t>(freeRow) >= m_freeMacros.size()) return false;
    const int index = m_freeMacros[static_cast<size_t>(freeRow)].item;
    tagStatSettingItem& item = m_items->items[index];
    item.position = NextPosition();
    // Clearing first leaves nothing of an older, longer number behind the new one.
    std::fill(std::begin(item.variable), std::end(item.variable), L'\0');
    std::wmemcpy(item.variable, number.data(), std::min<size_t>(number.size(), 15));
    m_page.Marker(index) = item.position;
    Refresh();
    return true;
}

void StatSettingTabModel::Default() {
    if (!m_shown.empty())
        for (int i = 0; i < kItems; ++i)
            if (m_items->items[i].position >= 0 && m_items->items[i].editable) RemoveItem(i);
    // Default places may have gaps or repeat; Refresh turns them into consecutive ones. Fixed
    // items are skipped here as in the removal above.
    for (tagStatSettingItem& item : m_items->items)
        if (item.defaultPosition >= 0 && item.editable) item.position = item.defaultPosition;
    Refresh();
}

std::vector<std::pair<uint16_t, std::wstring>> StatSettingTabModel::ShownMacroNumbers() const {
    std::vector<std::pair<uint16_t, std::wstring>> out;
    for (const StatListRow& row : m_shown) {
        const tagStatSettingItem& item = m_items->items[row.item];
        // Ordinary items are included as well, so the caller has to tell macros by the kind code.
        out.emplace_back(static_cast<uint16_t>(item.id), VariableOf(item));
    }
    return out;
}

void StatSettingPageModel::Build(KernelCalls& kernel) {
    m_tabs.clear();
    // Markers left from the discarded tabs would keep their macro slots out of the free lists.
    m_markers.fill(-1);
    const long n = kernel.guiGetChCount();
    for (long i = 0; i < n; ++i) {
        auto tab = std::make_unique<StatSettingTabModel>(*this, m_bMachineLoaded);
        // Create refuses channel 5, which ends the loop at five tabs however many channels the
        // kernel reports.
        if (!tab->Create(i)) break;
        tab->Init(kernel);
        m_tabs.push_back(std::move(tab));
    }
    for (auto& tab : m_tabs)
        tab->Refresh();
}

StatSettingTabModel* StatSettingPageModel::AddTab(const tagStatSettingItems& items) {
    auto tab = std::make_unique<StatSettingTabModel>(*this, m_bMachineLoaded);
    if (!tab->Create(static_cast<long>(m_tabs.size()))) return nullptr;
    tab->SetItems(items);
    m_tabs.push_back(std::move(tab));
    // The tab must already be in m_tabs, because the free lists are rebuilt by walking that
    // vector. The page keeps ownership, and the returned pointer stays valid as tabs are added,
    // until Build discards them.
    m_tabs.back()->Refresh();
    return m_tabs.back().get();
}

void StatSettingPageModel::Apply(KernelCalls& kernel) const {
    for (const auto& tab : m_tabs)
        kernel.guiSetStatSetting(tab->Channel(), &tab->Items());
}

std::wstring StatSettingPageModel::TabLabel(int index) {
    return L"CH" + std::to_wstring(index + 1);
}

void StatSettingPageModel::RefreshAllFreeMacros() {
    // RefreshFreeMacros only reads the markers and never calls Refresh, so this cannot recurse.
    for (auto& tab : m_tabs)
        tab->RefreshFreeMacros();
}
