/*
 * Turns kernel data into the texts and rows of four small dialogs. The parameter editor works on
 * its own copy of a set's 20 values: EditEnded changes that copy and Store hands it to the kernel,
 * so dropping the model without Store discards the edits. The usage report is built from a pack,
 * and ToolUsagePack and ToolUsageValues must agree on its slots. The picker's Fill steps the
 * kernel through one list and keeps the rows, and Choose reads from those rows, so Fill has to run
 * first. ReadDxfLayers stands apart and keeps no state.
 */
#include "simstudio/tooldlg/ToolListPickers.h"

#include "simstudio/tooldlg/ToolKindTables.h"
#include "simstudio/tooldlg/ToolListTexts.h"

#include <cstring>
#include <cwchar>
#include <memory>

namespace {

// Kinds such as 0x10000002 carry this bit; Fill tests it to sort shape attachments from plain
// ones.
constexpr std::int32_t kShapeKindBit = 0x10000000;

std::unique_ptr<tagGUIPackParams> ClearedPack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    return pack;
}

// The attachment kinds' labels (the shape kinds' suffix follows directly).
std::wstring AttachmentLabel(std::int32_t kind) {
    switch (static_cast<std::uint32_t>(kind)) {
    case 1: return ToolText(20094);
    case 2: return ToolText(20095);
    case 4: return ToolText(20096);
    case 0x20000008: return ToolText(20097);
    case 0x20000010: return ToolText(20098);
    case 0x10000001: return ToolText(20072) + L"FILE";
    case 0x10000002: return ToolText(20072) + L"BOX";
    case 0x10000004: return ToolText(20072) + L"CYL";
    case 0x20000020: return ToolText(20657);
    // An unknown kind gets an empty label, and Fill still lists its row.
    default: return std::wstring();
    }
}

} // namespace

CToolParamsModel::CToolParamsModel(ToolListCalls& kernel, int paramSet, const double* values, int decimals)
    : m_kernel(kernel), m_paramSet(paramSet), m_decimals(decimals) {
    // Null leaves the zeros from the member's initialiser; otherwise the array must hold at least
    // 20 values.
    if (values != nullptr)
        for (int i = 0; i < kToolParamValues; ++i)
            m_values[static_cast<std::size_t>(i)] = values[i];
}

std::wstring CToolParamsModel::Heading(const std::vector<std::wstring>& names) const {
    if (m_paramSet < 0 || static_cast<std::size_t>(m_paramSet) >= names.size()) return std::wstring();
    return L"-- " + names[static_cast<std::size_t>(m_paramSet)] + L" --\n" + ToolText(40001);
}

std::wstring CToolParamsModel::CellText(int row, int column) const {
    if (row < 0 || row >= kToolParamValues) return std::wstring();
    // Rows count from 0 but are shown from 1, so row 0 reads "1".
    if (column == 0) return ToolFormat(L"%ld", static_cast<long>(row) + 1);
    if (column == 1) return ToolLengthText(m_values[static_cast<std::size_t>(row)], m_decimals);
    return std::wstring();
}

bool CToolParamsModel::EditMayBegin(bool ownList, std::uint32_t runningJobWord, std::uint32_t interactionModeWord,
                                    bool batchRunning) {
    if (!ownList || batchRunning) return false;
    // The running-job word blocks on its lowest bit or any of its upper 16 bits, the interaction
    // word on its upper half alone. A job word of 0x2 passes and 0x10000 does not; an interaction
    // word of 0x5 passes.
    return (runningJobWord & 0xFFFF0001u) == 0 && (interactionModeWord & 0xFFFF0000u) == 0;
}

void CToolParamsModel::EditEnded(int row, const std::wstring* text) {
    if (text == nullptr || row < 0 || row >= kToolParamValues) return;
    wchar_t* end = nullptr;
    // wcstod takes the leading number and ignores what follows it, so "12.5 mm" is read as 12.5.
    const double typed = std::wcstod(text->c_str(), &end);
    // Text that holds no number leaves the value as it was.
    if (end == text->c_str()) return;
    // Formatting and parsing again drops the digits the user cannot see: with 2 decimals, 1.2368
    // becomes "1.24" and 1.24 is kept.
    const std::wstring shown = ToolFormat(L"%.*lf", m_decimals, typed);
    m_values[static_cast<std::size_t>(row)] = std::wcstod(shown.c_str(), nullptr);
}

void CToolParamsModel::Store() {
    m_kernel.guiSetToolDefineParams(m_paramSet, m_values.data());
}

std::array<std::wstring, 5> ToolUsageLabels(int unitKind) {
    // An unknown unit kind leaves just the blank. The unit goes behind the first two labels, whose
    // values are the times.
    std::wstring unit = L" ";
    if (unitKind == 0) unit = ToolText(20674);
    else if (unitKind == 1) unit = ToolText(20673);
    else if (unitKind == 2) unit = ToolText(20675);
    return {ToolText(1596) + unit, ToolText(1597) + unit, ToolText(1598), ToolText(1599), ToolText(1600)};
}

std::array<std::wstring, 5> ToolUsageValues(ToolListCalls& kernel, const tagGUIPackParams& pack, int decimals) {
    const auto timeText = [&kernel](double minutes, const std::wstring& format) {
        return kernel.TimeText(minutes, format);
    };
    return ToolUsageValues(timeText, pack, decimals);
}

std::array<std::wstring, 5> ToolUsageValues(const ToolTimeText& timeText, const tagGUIPackParams& pack,
                                            int decimals) {
    // The format is itself formatted: 3 decimals give "%.3lf", which the time conversion then
    // applies.
    const std::wstring format = ToolFormat(L"%%.%dlf", decimals);
    const auto time = [&](int slot) {
        // The int slot holds the bits of a float, so it is reinterpreted rather than converted.
        // Without a conversion function both times stay empty.
        return timeText ? timeText(ToolSlotFloat(PackIntSlot(pack, slot)), format) : std::wstring();
    };
    return {time(32), time(33), ToolLengthText(ToolSlotFloat(PackIntSlot(pack, 34)), decimals),
            ToolLengthText(pack.dValue[14], decimals), ToolLengthText(pack.dValue[15], decimals)};
}

std::unique_ptr<tagGUIPackParams> ToolUsagePack(const tagGUIPackParams& toolData) {
    auto pack = ClearedPack();
    // The slots are copied as raw integers, which keeps the float bits they hold unchanged.
    for (int slot = 32; slot <= 34; ++slot)
        PackIntSlot(*pack, slot) = PackIntSlot(toolData, slot);
    pack->dValue[14] = toolData.dValue[14];
    pack->dValue[15] = toolData.dValue[15];
    return pack;
}

CToolSelectHolderModel::CToolSelectHolderModel(ToolListCalls& kernel, int list, long currentNumber, int mode)
    : m_kernel(kernel), m_list(list), m_currentNumber(currentNumber), m_mode(mode) {}

// The columns must match the cells that Fill writes, in number and order: four for holders, three
// for attachments.
std::vector<ToolPickColumn> CToolSelectHolderModel::Columns() const {
    if (Holders()) return {{20148, 50}, {20081, 100}, {20149, 100}, {20150, 180}};
    return {{20148, 50}, {20081, 160}, {20149, 220}};
}

const std::vector<ToolPickRow>& CToolSelectHolderModel::Fill() {
    m_rows.clear();
    const auto pack = ClearedPack();
    if (Holders()) {
        // Command 1 starts the walk and 2 moves on; a nonzero result ends it. The step sits in the
        // loop header, so skipping an unreadable item still advances.
        for (long r = m_kernel.guiSetNextHolderItem(m_list, 1, 0); r == 0; r = m_kernel.guiSetNextHolderItem(m_list, 2, 0)) {
            // The pack is reused, so it is cleared to keep one holder's text or sizes from showing
            // up in the next row.
            std::memset(pack.get(), 0, sizeof *pack);
            if (m_kernel.guiGetCurHolderlistData(0x3B, pack.get(), nullptr) < 0) continue;
            const long number = PackIntSlot(*pack, 1);
            const HolderKindInfo* kind = FindHolderKind(static_cast<std::uint32_t>(PackIntSlot(*pack, 2)));
            ToolPickRow row;
            row.cells = {ToolFormat(L"%ld", number), kind ? ToolText(kind->nameString) : std::wstring(),
                         ToolPackText(*pack, 0), ToolFormat(L"D:%.4lf  L:%.4lf", pack->dValue[5], pack->dValue[6])};
            row.selected = number == m_currentNumber;
            m_rows.push_back(std::move(row));
        }
        return m_rows;
    }
    for (long r = m_kernel.guiSetNextAttachlistItem(m_list, 1, 0); r == 0;
         r = m_kernel.guiSetNextAttachlistItem(m_list, 2, 0)) {
        std::memset(pack.get(), 0, sizeof *pack);
        if (m_kernel.guiGetCurAttachlistData(7, pack.get()) < 0) continue;
        // Attachments keep the kind in slot 1 and the number in slot 0, whereas holders above have
        // the number in slot 1 and the kind in slot 2.
        const std::int32_t kind = PackIntSlot(*pack, 1);
        const bool shape = (kind & kShapeKindBit) != 0;
        // The mode may carry both attachment bits, which lists both sorts; with neither bit the
        // list stays empty.
        if (!(shape ? (m_mode & tool_pick::kShapeAttachments) : (m_mode & tool_pick::kPlainAttachments))) continue;
        const long number = PackIntSlot(*pack, 0);
        ToolPickRow row;
        row.cells = {ToolFormat(L"%ld", number), AttachmentLabel(kind), ToolPackText(*pack, 0)};
        row.selected = number == m_currentNumber;
        m_rows.push_back(std::move(row));
    }
    return m_rows;
}

bool CToolSelectHolderModel::Choose(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return false;
    // The number is read back from the text of the first cell, so that cell must remain a plain
    // decimal number.
    m_currentNumber = std::wcstol(m_rows[static_cast<std::size_t>(row)].cells[0].c_str(), nullptr, 10);
    return true;
}

std::vector<std::wstring> ReadDxfLayers(ToolListCalls& kernel, bool& failed) {
    failed = false;
    std::vector<std::wstring> names;
    const long slots = kernel.guiGetMaxLayerCnt();
    for (long i = 0; i < slots; ++i) {
        wchar_t name[260] = {};
        const long r = kernel.guiGetLayerName(i, name);
        if (r < 0) {
            failed = true;
            break;
        }
        // Zero ends the names normally, without setting the failure flag, even when slots remain.
        if (r == 0) break;
        names.emplace_back(name);
    }
    return names;
}
