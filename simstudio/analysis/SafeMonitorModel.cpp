/*
 * Answers what the record dialog should show and carries out its clicks, working on a linked list
 * that stays in the kernel's hands. Init picks the mode and fetches the list head and a pointer to
 * the row count; Refresh then turns the count into visibility flags. Cell and Click reach a record
 * through RecordOfRow, so row numbers follow each record's listIndex and not its place in the
 * chain. The busy flag raised by Click makes further clicks, MarkAll and DeleteMarked do nothing
 * until the load returns.
 */
#include "simstudio/analysis/SafeMonitorModel.h"

#include "nckernel/workactions/SafeMonitor.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

namespace {

std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(std::string(simstudiores::LoadString(id)));
}

constexpr std::uint32_t kNoRecords = 40046, kNoSizeInfo = 40047;

// Stops at the limit as well as at a zero, so a fixed array filled to its last element is not read
// past its end.
std::wstring Bounded(const wchar_t* text, std::size_t limit) {
    std::wstring out;
    for (std::size_t i = 0; i < limit && text[i] != 0; ++i)
        out.push_back(text[i]);
    return out;
}

} // namespace

const SafeMonitorColumn SafeMonitorModel::kColumns[kColumnCount] = {
    {0, 19}, {0, 52}, {20568, 100}, {20557, 120}, {20564, 200},
};

void SafeMonitorModel::Init() {
    if (m_mode == kSizeInfo) {
        buttonsShown = false;
        listShown = false;
        plainShown = true;
        plainItems.clear();
        plainColumn = false;
        std::uint64_t free = 0, used = 0;
        if (m_kernel.guiSafeMon_GetSizeInfo(&free, &used) <= 0) {
            plainColumn = true;
            plainItems = {Text(kNoSizeInfo)};
        }
        return;
    }
    // Filled even when records exist: Refresh only switches flags, so the text must be ready if a
    // deletion later empties the list.
    plainItems = {Text(kNoRecords)};
    buttonsShown = true;
    m_records = m_kernel.guiSafeMon_GetInfo();
    if (m_records == nullptr) {
        listShown = false;
        plainShown = true;
        buttonsEnabled = false;
        return;
    }
    listShown = true;
    plainShown = false;
    buttonsEnabled = true;
    // The pointer is kept, not the number, so RowCount sees the kernel's later changes.
    // DeleteMarked does not fetch it again and relies on it staying valid.
    m_count = m_kernel.guiSafeMon_GetListCount();
    // Overrides the flags just set when the list has a head but the count is 0.
    Refresh(true);
}

void SafeMonitorModel::Refresh(bool uncheck) {
    if (uncheck) markAllChecked = false;
    const bool any = RowCount() > 0;
    listShown = any;
    plainShown = !any;
    buttonsEnabled = any;
}

long SafeMonitorModel::RowCount() const {
    return m_count ? *m_count : 0;
}

safemoninfo* SafeMonitorModel::RecordOfRow(long row) const {
    for (safemoninfo* r = m_records; r != nullptr; r = r->next)
        if (r->listIndex == row) return r;
    return nullptr;
}

bool SafeMonitorModel::Cell(long row, int column, SafeMonitorCell& cell) const {
    cell = SafeMonitorCell{};
    const safemoninfo* r = RecordOfRow(row);
    if (r == nullptr) return false;
    switch (column) {
    case 0:
        cell.control = SafeMonitorCell::kCheckBox;
        cell.on = r->selected != 0;
        break;
    case 1:
        // Only a negative mark gives a load button; otherwise the cell stays empty, and Click
        // applies the same test.
        if (r->mark < 0) {
            cell.control = SafeMonitorCell::kButton;
            cell.buttonWidth = kButtonWidth;
            cell.text = Text(20554);
            cell.on = r->loadRequested != 0;
        }
        break;
    case 2:
        for (std::size_t i = 0; i < r->ncFiles.size(); ++i)
            cell.text += (i ? L" / " : L"") + r->ncFiles[i];
        cell.tip = cell.text;
        break;
    case 3:
        cell.text = cell.tip = Bounded(r->secondText, sizeof(r->secondText) / sizeof(wchar_t));
        break;
    case 4:
        cell.text = cell.tip = Bounded(r->firstText, sizeof(r->firstText) / sizeof(wchar_t));
        break;
    default:
        break;
    }
    cell.bandColour = r->group == 1;
    cell.background = cell.bandColour ? kBandBackground : 0;
    return true;
}

SafeMonitorModel::ClickResult SafeMonitorModel::Click(long row, int column, bool onControl,
                                                      const std::function<void()>& repaint) {
    if (row < 0 || !onControl || (column != 0 && column != 1) || m_busy) return ClickResult::kNone;
    safemoninfo* r = RecordOfRow(row);
    if (r == nullptr) return ClickResult::kNone;
    if (column == 0) {
        r->selected = r->selected ? 0 : 1;
        return ClickResult::kRedraw;
    }
    if (r->mark >= 0) return ClickResult::kNone;
    r->loadRequested = r->loadRequested ? 0 : 1;
    m_busy = true;
    if (repaint) repaint();
    const long result = m_kernel.guiSafeMon_LoadFiles(r);
    // The record must outlive this call, because its flag is cleared right afterwards. A nonzero
    // result means failure.
    r->loadRequested = 0;
    m_busy = false;
    return result != 0 ? ClickResult::kLoadFailed : ClickResult::kLoaded;
}

void SafeMonitorModel::DeleteMarked() {
    if (m_busy || m_records == nullptr) return;
    m_kernel.guiSafeMon_FreeInfo(1, nullptr);
    // The old head may be gone after the free, so it is replaced before anything walks the list.
    m_records = m_kernel.guiSafeMon_GetInfo();
    Refresh(true);
}

void SafeMonitorModel::MarkAll(bool on) {
    // A running load still has its record's loadRequested set, which the loop below would clear.
    if (m_busy) return;
    markAllChecked = on;
    for (safemoninfo* r = m_records; r != nullptr; r = r->next) {
        r->selected = on ? 1 : 0;
        r->loadRequested = 0;
    }
    // Passing true here would clear the box that was just set.
    Refresh(false);
}
