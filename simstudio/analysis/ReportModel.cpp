#include "simstudio/analysis/ReportModel.h"

#include "common/QxFilePath.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <algorithm>

namespace {

// The pack's int slots that the report calls read: kind, selector, sheet, process sheet.
void FillReportPack(tagGUIPackParams& pack, long kind, long selector, long sheet, long processSheet) {
    pack = tagGUIPackParams{};
    PackIntSlot(pack, 0) = static_cast<int32_t>(kind);
    PackIntSlot(pack, 1) = static_cast<int32_t>(selector);
    PackIntSlot(pack, 2) = static_cast<int32_t>(sheet);
    PackIntSlot(pack, 3) = static_cast<int32_t>(processSheet);
}

// Cut to the kernel's 259 characters a longer path would name another file, which the save would
// replace while the chosen one stays unwritten.
bool FitsKernelPath(const std::wstring& path) {
    return path.size() <= kReportPathChars;
}

const std::wstring kEmpty;

} // namespace

std::wstring ReportString(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

std::uint32_t ReportCaptionId(long kind) {
    switch (kind) {
    case 0:
        return 20465;
    case 1:
        return 20468;
    case 2:
        return 577;
    default:
        return 564;
    }
}

ReportModel::ReportModel(ReportCalls& kernel, ReportHost& host, long kind, bool customLayout)
    : m_kernel(kernel), m_host(host), m_kind(kind),
      m_columnCount(customLayout ? kReportColumnsCustom : kReportColumns) {}

std::vector<std::wstring> ReportModel::SheetNames() const {
    std::vector<std::wstring> names;
    if (!ShowsSheetChoice()) return names;
    for (int i = 1; i <= m_sheetCount; ++i)
        names.push_back(L"TUD" + std::to_wstring(i));
    return names;
}

void ReportModel::Open() {
    m_kernel.guiInitReport(m_kind);
    if (ShowsSheetChoice()) {
        // The tables have room for 12 tool-data files; a larger count would run past them.
        m_sheetCount = static_cast<int>(std::clamp<long>(m_kernel.guiGetTUDCnt(), 0, kReportMaxSheets));
        m_processSheets = m_kernel.guiGetMultipleSheetSize();
        if (m_processSheets < 0) m_host.ShowMessageDialog();
    } else {
        m_sheetCount = 1;
        m_processSheets = 1;
    }
    m_shownSheet = 0;

    tagGUIPackParams pack{};
    PackIntSlot(pack, 0) = static_cast<int32_t>(m_kind);
    m_kernel.guiGetReportHeader(&pack);
    m_optimState = m_kind == 1 ? (pack.bFlag[0] ? 1 : 0) : -1;
    m_headings.clear();
    m_widths.clear();
    // Column count: the texts the kernel gave, each with its width.
    const int columns = std::clamp<int>(pack.lValue[3], 0, std::min(kPackTextSlotLimit, 64));
    for (int i = 0; i < columns; ++i) {
        m_headings.push_back(ReportPackText(pack, i));
        m_widths.push_back(i < pack.lValue[0] && 8 + i < 72 ? pack.lValue[8 + i] : 0);
    }
    LoadRows();
}

void ReportModel::ResizeSheet(int sheet) {
    const auto rows =
        static_cast<std::size_t>(std::max<long>(m_rowCounts[static_cast<std::size_t>(sheet)], 0));
    auto& columns = m_cells[static_cast<std::size_t>(sheet)];
    columns.assign(static_cast<std::size_t>(m_columnCount), std::vector<std::wstring>(rows));
    m_flags[static_cast<std::size_t>(sheet)].assign(rows, 0);
}

void ReportModel::LoadRows() {
    m_rowCounts.fill(0);
    for (int s = 0; s < kReportMaxSheets; ++s)
        ResizeSheet(s);
    tagGUIPackParams pack{};
    for (long p = 0; p < m_processSheets; ++p) {
        for (int s = 0; s < m_sheetCount; ++s) {
            FillReportPack(pack, m_kind, m_selector, s, p);
            m_rowCounts[static_cast<std::size_t>(s)] +=
                std::max<long>(m_kernel.guiGetReportListCnt(&pack), 0);
            ResizeSheet(s);
        }
    }
    const bool reversed = m_kind == 0 || m_kind == 1;
    for (int s = 0; s < m_sheetCount; ++s) {
        const auto si = static_cast<std::size_t>(s);
        const long rows = m_rowCounts[si];
        long l = 0;
        for (long p = m_processSheets - 1; p >= 0 && l < rows; --p) {
            bool first = true;
            while (l < rows) {
                FillReportPack(pack, m_kind, m_selector, first ? s : -1, p);
                first = false;
                if (m_kernel.guiGetReport(&pack) == 0) break;
                const auto at = static_cast<std::size_t>(reversed ? rows - 1 - l : l);
                const int texts =
                    std::clamp<int>(pack.lValue[3], 0, std::min(m_columnCount, kPackTextSlotLimit));
                for (int i = 0; i < texts; ++i)
                    m_cells[si][static_cast<std::size_t>(i)][at] = ReportPackText(pack, i);
                m_flags[si][at] = static_cast<std::uint16_t>(pack.bFlag[0]);
                ++l;
            }
        }
    }
}

void ReportModel::Close() {
    m_kernel.guiTermReport(m_kind);
}

void ReportModel::SelectSheet(int sheet) {
    if (sheet < 0 || sheet >= m_sheetCount) return;
    m_shownSheet = sheet;
}

long ReportModel::RowCount(int sheet) const {
    if (sheet < 0 || sheet >= kReportMaxSheets) return 0;
    return m_rowCounts[static_cast<std::size_t>(sheet)];
}

const std::wstring& ReportModel::Cell(int sheet, long row, std::size_t column) const {
    if (sheet < 0 || sheet >= kReportMaxSheets || row < 0 || row >= RowCount(sheet)) return kEmpty;
    const auto& columns = m_cells[static_cast<std::size_t>(sheet)];
    if (column >= columns.size()) return kEmpty;
    return columns[column][static_cast<std::size_t>(row)];
}

bool ReportModel::RowFlagged(int sheet, long row) const {
    if (sheet < 0 || sheet >= kReportMaxSheets || row < 0 || row >= RowCount(sheet)) return false;
    return m_flags[static_cast<std::size_t>(sheet)][static_cast<std::size_t>(row)] != 0;
}

ReportCellLook ReportModel::CellLook(long row, std::size_t column) const {
    ReportCellLook look;
    look.text = Cell(m_shownSheet, row, column);
    if (RowFlagged(m_shownSheet, row)) {
        look.back = kReportFlaggedBack;
        look.textColour = kReportFlaggedText;
    }
    if ((m_kind == 0 || m_kind == 1) && row == ShownRowCount() - 1) {
        look.back = kReportLastBack;
        look.textColour = kReportLastText;
    }
    return look;
}

void ReportModel::SaveCsv() {
    const std::optional<std::wstring> chosen = m_host.ChooseSaveFile(kReportCsvFileKind, std::wstring());
    if (!chosen) return;
    const std::wstring& path = *chosen;
    if (!FitsKernelPath(path) || m_kernel.guiFileSaveCsvReport(m_kind, m_selector, path.c_str()) < 0) {
        m_host.ShowMessageDialog();
        return;
    }
    if (!m_host.AskYesNo(ReportString(40017) + L"\n" + ReportString(40016))) return;
    if (!m_host.OpenFileInViewer(path)) m_host.Warn(ReportString(40074));
}

void ReportModel::SaveOptimizedToolFile() {
    tagGUIPackParams pack{};
    PackIntSlot(pack, 0) = kReportToolFileKind;
    PackIntSlot(pack, 1) = m_shownSheet;
    m_kernel.guiGetPathName(&pack);
    const std::wstring toolFile = ReportPackPath(pack, 0);
    std::wstring suggested;
    CQxFilePath file;
    if (file.SetPath(toolFile.c_str())) suggested = file.InsertSuffix(L"_opt");
    const std::optional<std::wstring> chosen = m_host.ChooseSaveFile(kReportToolFileKind, suggested);
    if (!chosen) return;
    if (!FitsKernelPath(*chosen) || m_kernel.guiSaveOptimTolFile(m_shownSheet, chosen->c_str()) < 0)
        m_host.ShowMessageDialog();
}
