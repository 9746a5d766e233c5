/*
 * Carries axis positions, rotary centres and work coordinates between the kernel and editable
 * text. For axes and centres, Load turns a parameter pack into strings formatted with m_decimals,
 * edits touch only those strings, and Save parses them into a fresh pack for the kernel. The
 * work-coordinate page converts nothing itself: it owns one list model per channel and passes
 * loading, calculator results and saving on to them. Load has to come before Save, since axes
 * without a loaded row are sent as zeros.
 */
#include "simstudio/settings/ProcessSetting.h"

#include "simstudio/settings/ProcessCalls.h"

#include <cstring>
#include <cwchar>

namespace {

tagGUIPackParams ClearedPack() {
    tagGUIPackParams pack;
    // Whatever a caller or the kernel leaves unfilled then reads as zero instead of leftover stack
    // contents.
    std::memset(&pack, 0, sizeof pack);
    return pack;
}

} // namespace

// ---------------------------------------------------------------- axes

void ProcessAxisModel::Load() {
    m_rows.clear();
    const long count = m_kernel.guiGetAllAxisCnt();
    for (long i = 0; i < count; ++i) {
        Row row;
        tagGUIPackParams pack = ClearedPack();
        if (m_kernel.guiGetAxisPosSetting(i, &pack) >= 0) {
            row.loaded = true;
            wchar_t name[64];
            // The letter comes from the first flag and the number counts from one: flag 'X' on
            // axis 0 gives "X (1)".
            std::swprintf(name, 64, L"%lc (%ld)", static_cast<wint_t>(pack.bFlag[0]), i + 1);
            row.name = name;
            row.rotary = pack.bFlag[1];
            for (int k = 0; k < kValues; ++k) row.values[k] = FormatProcessNumber(pack.dValue[k], m_decimals);
        }
        // A refused axis still gets a blank row, so that row index and axis index stay equal; Save
        // depends on this.
        m_rows.push_back(std::move(row));
    }
    m_initialToolFromM = m_kernel.guiGetInitialToolFromM() != 0;
}

std::wstring ProcessAxisModel::CellText(int row, int column) const {
    if (row < 0 || row >= RowCount()) return {};
    if (column == 0) return m_rows[row].name;
    if (column >= 1 && column <= kValues) return m_rows[row].values[column - 1];
    return {};
}

bool ProcessAxisModel::CellEditable(int row, int column) const {
    return HasMenu(row) && column >= 1 && column <= kValues;
}

bool ProcessAxisModel::HasMenu(int row) const {
    // Only the exact value 1 marks a rotary axis; any other flag leaves the row editable.
    return row >= 0 && row < RowCount() && m_rows[row].loaded && m_rows[row].rotary != 1;
}

bool ProcessAxisModel::EditCell(int row, int column, const std::wstring& text) {
    if (!CellEditable(row, column)) return false;
    // The text is stored reformatted, and Save later parses that form, not what was typed.
    m_rows[row].values[column - 1] = FormatProcessNumber(ParseProcessCellValue(text), m_decimals);
    return true;
}

void ProcessAxisModel::ClearRows(const std::vector<int>& selected) {
    for (int row : selected) {
        // Rows that did not load stay blank instead of turning into zeros.
        if (row < 0 || row >= RowCount() || !m_rows[row].loaded) continue;
        for (auto& value : m_rows[row].values) value = FormatProcessNumber(0.0, m_decimals);
    }
}

bool ProcessAxisModel::Save() {
    bool ok = true;
    for (long i = 0; i < m_kernel.guiGetAllAxisCnt(); ++i) {
        // An axis the kernel gave nothing for is still sent, so that its refusal reaches the messages.
        tagGUIPackParams pack = ClearedPack();
        if (i < RowCount())
            for (int k = 0; k < kValues; ++k) pack.dValue[k] = ReadProcessNumber(m_rows[i].values[k]);
        // A refusal is remembered but does not stop the loop, so the remaining axes and the tool
        // flag are still written.
        if (m_kernel.guiSetAxisPosSetting(i, &pack) < 0) ok = false;
    }
    m_kernel.guiSetInitialToolFromM(m_initialToolFromM ? 1 : 0);
    return ok;
}

// ---------------------------------------------------------------- rotary centres

void ProcessTableModel::Load() {
    tagGUIPackParams pack = ClearedPack();
    m_kernel.guiGetAxisCenter(&pack);
    for (int k = 0; k < kEdits; ++k) m_texts[k] = FormatProcessNumber(pack.dValue[k], m_decimals);
}

void ProcessTableModel::SetText(int k, const std::wstring& text) {
    if (k >= 0 && k < kEdits) m_texts[k] = text;
}

void ProcessTableModel::Commit(int k) {
    // SetText keeps raw text, possibly half typed; this step normalises it once the edit is
    // finished.
    if (k >= 0 && k < kEdits) m_texts[k] = FormatProcessNumber(ReadProcessNumber(m_texts[k]), m_decimals);
}

void ProcessTableModel::Save() {
    tagGUIPackParams pack = ClearedPack();
    // The raw texts are parsed here too, so an edit that was never committed is still saved.
    for (int k = 0; k < kEdits; ++k) pack.dValue[k] = ReadProcessNumber(m_texts[k]);
    m_kernel.guiSetAxisCenter(&pack);
}

// ---------------------------------------------------------------- work coordinates

ProcessCoordPageModel::ProcessCoordPageModel(ProcessCalls& kernel, int decimals)
    : m_kernel(kernel), m_decimals(decimals), m_channelCount(static_cast<int>(kernel.guiGetChCount())) {}

std::wstring ProcessCoordPageModel::TabText(int tab) {
    return L"CH" + std::to_wstring(tab + 1);
}

void ProcessCoordPageModel::Load() {
    m_lists.clear();
    // The channel count was read in the constructor, and channels past the fifth get no list.
    // Lists from an earlier Load are destroyed, so pointers obtained from List must not be kept
    // across this call.
    for (int i = 0; i < m_channelCount && i < kMaxChannels; ++i) {
        auto list = std::make_unique<ProcessCoordModel>(m_kernel, i, false, m_decimals);
        list->Load();
        m_lists.push_back(std::move(list));
    }
}

ProcessCoordModel* ProcessCoordPageModel::List(int tab) {
    return tab >= 0 && tab < ListCount() ? m_lists[tab].get() : nullptr;
}

void ProcessCoordPageModel::SelectTab(int tab) {
    if (tab >= 0 && tab < ListCount()) m_currentTab = tab;
}

void ProcessCoordPageModel::ApplyCalculator(long number, const std::array<double, 6>& position) {
    ProcessCoordModel* list = CurrentList();
    if (list == nullptr) return;
    tagGUIPackParams pack = ClearedPack();
    // The coordinate number travels in integer slot 0 and the six axis values in dValueEx, in the
    // order given.
    PackIntSlot(pack, 0) = static_cast<int32_t>(number);
    for (int i = 0; i < 6; ++i) pack.dValueEx[i] = position[i];
    list->SetRowFromPack(&pack);
}

void ProcessCoordPageModel::Save() {
    for (auto& list : m_lists) list->SaveToKernel();
}
