#include "simstudio/settings/ProcessCoord.h"

#include "common/ArithmeticExpression.h"
#include "simstudio/settings/ProcessCalls.h"
#include "platform/Utf16.h"

#include <cmath>
#include <cstring>
#include <cwchar>

namespace {

// Position block of the pack: X Y Z A B C, then the additional axes parallel to X, Y, Z.
enum { kPosX, kPosY, kPosZ, kPosA, kPosB, kPosC, kPosU, kPosV, kPosW };

int PositionSlot(const ProcessCoordModel::Axis& axis) {
    if (IsXAxisKind(axis.kind)) return kPosX;
    if (IsYAxisKind(axis.kind)) return kPosY;
    if (IsZAxisKind(axis.kind)) return kPosZ;
    if (axis.kind == 116) return kPosA;
    if (axis.kind == 117) return kPosB;
    if (axis.kind == 118) return kPosC;
    if (axis.additional != 0 && axis.type >= 56 && axis.type <= 58) return kPosU + static_cast<int>(axis.type - 56);
    return -1;
}

std::wstring FromPackText(const char16_t* text) {
    return platform::GetUtf16(text, kPackTextChars);
}

} // namespace

bool IsXAxisKind(long kind) {
    return kind == 110 || kind == 137;
}
bool IsYAxisKind(long kind) {
    return kind == 111 || kind == 146;
}
bool IsZAxisKind(long kind) {
    return kind == 112 || kind == 148;
}
bool IsRotaryAxisKind(long kind) {
    return (kind >= 116 && kind <= 118) || (kind >= 125 && kind <= 127) || (kind >= 131 && kind <= 133);
}

std::wstring FormatProcessNumber(double value, int decimals) {
    wchar_t format[16];
    std::swprintf(format, 16, L"%%.%dlf", decimals < 0 ? 0 : decimals);
    wchar_t buffer[512];
    std::swprintf(buffer, 512, format, value);
    return buffer;
}

double ReadProcessNumber(const std::wstring& text) {
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    // "inf", "nan" and overflowing exponents convert, but no kernel position may be infinite or NaN.
    return end == text.c_str() || !std::isfinite(value) ? 0.0 : value;
}

double ParseProcessCellValue(const std::wstring& text) {
    CArithmeticExpression expression;
    double value = 0;
    if (expression.Parse(text) != 0 && expression.Evaluate(value) != 0) return std::isfinite(value) ? value : 0.0;
    return ReadProcessNumber(text);
}

// ---------------------------------------------------------------- WorkCoordAxisMaps

const WorkCoordAxisMaps::Map* WorkCoordAxisMaps::Row(int row) const {
    if (!m_allocated || row < 0 || row >= static_cast<int>(m_maps.size())) return nullptr;
    return &m_maps[row];
}

void WorkCoordAxisMaps::SetValue(int row, wchar_t letter, double value) {
    if (!m_allocated) {
        m_maps.assign(m_rowCount > 0 ? m_rowCount : 0, Map{});
        m_allocated = true;
    }
    if (row < 0 || row >= m_rowCount || row >= static_cast<int>(m_maps.size())) return;
    m_maps[row][letter] = value;
}

void WorkCoordAxisMaps::Clear() {
    m_maps.clear();
    m_allocated = false;
}

// ---------------------------------------------------------------- ProcessCoordModel

ProcessCoordModel::ProcessCoordModel(ProcessCalls& kernel, long channel, bool readOnly, int decimals)
    : m_kernel(kernel), m_channel(channel), m_readOnly(readOnly), m_decimals(decimals) {}

void ProcessCoordModel::Load() {
    m_numbers.clear();
    // The kernel hands out numbers 1 to 315 that carry a name, in ascending order; stop on anything
    // that does not move forward so that a faulty answer cannot loop.
    long previous = 0;
    for (long n = m_kernel.guiGetNextCoord(m_channel, 0); n > previous; n = m_kernel.guiGetNextCoord(m_channel, n)) {
        m_numbers.push_back(n);
        previous = n;
    }
    LoadRows();
}

void ProcessCoordModel::FillAxisPack(tagGUIPackParams& pack) const {
    for (int i = 0; i < AxisCount(); ++i) {
        PackIntSlot(pack, i) = static_cast<int32_t>(m_axes[i].kind);
        PackIntSlot(pack, 10 + i) = static_cast<int32_t>(m_axes[i].type);
        pack.bFlag[i] = static_cast<int16_t>(m_axes[i].additional);
        pack.szText[i][0] = static_cast<char16_t>(m_axes[i].letter);
    }
}

void ProcessCoordModel::LoadRows() {
    m_rows.clear();
    m_axes.clear();
    long count = m_kernel.guiGetAxisCnt(m_channel);
    if (count < 0) count = 0;
    if (count > kMaxAxes) count = kMaxAxes;
    for (long i = 0; i < count; ++i) {
        Axis axis;
        m_kernel.guiGetAddrname(m_channel, i, &axis.kind, &axis.letter, &axis.type, &axis.additional);
        axis.header = std::wstring(1, axis.letter);
        m_axes.push_back(axis);
    }
    tagGUIPackParams pack;
    std::memset(&pack, 0, sizeof pack);
    for (long number : m_numbers) {
        // The previous row's name took string slot 0, which carries axis 0's letter.
        FillAxisPack(pack);
        Row row;
        row.number = number;
        row.numberText = std::to_wstring(number);
        m_kernel.guiGetWorkCoordData(m_channel, number, &pack);
        row.name = FromPackText(pack.szText[0]);
        for (int j = 0; j < AxisCount(); ++j) row.values.push_back(FormatProcessNumber(pack.dValue[j], m_decimals));
        m_rows.push_back(std::move(row));
    }
    m_copyBuffer.clear();
}

std::wstring ProcessCoordModel::CellText(int row, int column) const {
    if (!ValidRow(row)) return {};
    if (column == 0) return m_rows[row].name;
    if (column >= 1 && column <= AxisCount()) return m_rows[row].values[column - 1];
    return {};
}

bool ProcessCoordModel::EditCell(int row, int column, const std::wstring& text) {
    if (!ValidRow(row) || !CellEditable(column)) return false;
    m_rows[row].values[column - 1] = FormatProcessNumber(ParseProcessCellValue(text), m_decimals);
    return true;
}

bool ProcessCoordModel::ClearRows(const std::vector<int>& selected) {
    bool changed = false;
    for (int row : selected) {
        if (!ValidRow(row)) continue;
        for (auto& value : m_rows[row].values) value = FormatProcessNumber(0.0, m_decimals);
        changed = true;
    }
    return changed;
}

void ProcessCoordModel::CopyRow(const std::vector<int>& selected) {
    for (int row : selected) {
        if (!ValidRow(row)) continue;
        m_copyBuffer = m_rows[row].values;
        return;
    }
}

bool ProcessCoordModel::PasteRows(const std::vector<int>& selected) {
    if (m_copyBuffer.empty()) return false;
    bool changed = false;
    for (int row : selected) {
        if (!ValidRow(row)) continue;
        auto& values = m_rows[row].values;
        for (size_t j = 0; j < values.size() && j < m_copyBuffer.size(); ++j) values[j] = m_copyBuffer[j];
        changed = true;
    }
    return changed;
}

bool ProcessCoordModel::SetWorkPosition(const std::vector<int>& selected, double x, double y, double z) {
    bool changed = false;
    for (int row : selected) {
        if (!ValidRow(row)) continue;
        for (int j = 0; j < AxisCount(); ++j) {
            const long kind = m_axes[j].kind;
            if (IsXAxisKind(kind)) m_rows[row].values[j] = FormatProcessNumber(x, m_decimals);
            else if (IsYAxisKind(kind)) m_rows[row].values[j] = FormatProcessNumber(y, m_decimals);
            else if (IsZAxisKind(kind)) m_rows[row].values[j] = FormatProcessNumber(z, m_decimals);
        }
        changed = true;
    }
    return changed;
}

std::wstring ProcessCoordModel::SelectionLabel(const std::vector<int>& selected) const {
    std::wstring label;
    for (int row : selected)
        if (ValidRow(row)) label += m_rows[row].name + L" ";
    return label;
}

void ProcessCoordModel::SaveToKernel() {
    tagGUIPackParams pack;
    std::memset(&pack, 0, sizeof pack);
    FillAxisPack(pack);
    for (const Row& row : m_rows) {
        for (int j = 0; j < AxisCount(); ++j) pack.dValue[j] = ReadProcessNumber(row.values[j]);
        m_kernel.guiSetWorkCoordData(m_channel, row.number, &pack);
    }
}

void ProcessCoordModel::GetSelection(tagGUIPackParams* pack, int selectedRow) const {
    if (pack == nullptr) return;
    PackIntSlot(*pack, 0) = static_cast<int32_t>(m_channel);
    if (!ValidRow(selectedRow)) return;
    const Row& row = m_rows[selectedRow];
    PackIntSlot(*pack, 1) = static_cast<int32_t>(row.number);
    platform::PutUtf16(pack->szText[0], row.name);
    for (int j = 0; j < AxisCount(); ++j) {
        const int slot = PositionSlot(m_axes[j]);
        if (slot >= 0) pack->dValueEx[slot] = ReadProcessNumber(row.values[j]);
    }
}

void ProcessCoordModel::SetRowFromPack(const tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    for (Row& row : m_rows) {
        if (row.number != PackIntSlot(*pack, 0)) continue;
        for (int j = 0; j < AxisCount(); ++j) {
            const int slot = PositionSlot(m_axes[j]);
            if (slot >= kPosX && slot <= kPosC) row.values[j] = FormatProcessNumber(pack->dValueEx[slot], m_decimals);
        }
        return;
    }
}

void ProcessCoordModel::SetRowFromAxisMap(int row, const WorkCoordAxisMaps::Map& map) {
    if (!ValidRow(row)) return;
    for (int j = 0; j < AxisCount(); ++j) {
        const auto found = map.find(m_axes[j].letter);
        if (found != map.end()) m_rows[row].values[j] = FormatProcessNumber(found->second, m_decimals);
    }
}

void ProcessCoordModel::LoadFromAxisMaps(const WorkCoordAxisMaps& maps) {
    if (!maps.HasArray()) return;
    for (int i = 0; i < maps.RowCount(); ++i)
        if (const auto* map = maps.Row(i)) SetRowFromAxisMap(i, *map);
}

void ProcessCoordModel::StoreToAxisMaps(WorkCoordAxisMaps& maps) const {
    maps.Clear();
    maps.SetRowCount(RowCount());
    for (int i = 0; i < RowCount(); ++i)
        for (int j = 0; j < AxisCount(); ++j) maps.SetValue(i, m_axes[j].letter, ReadProcessNumber(m_rows[i].values[j]));
}

std::vector<int> ProcessCoordModel::ColumnWidths(int listWidth, int scrollBarWidth, int axisCount) {
    const int w = listWidth - 4 - scrollBarWidth;
    // A list too narrow for the name column leaves the axis columns empty rather than negative.
    const int d = axisCount > 0 && w > 80 ? (w - 80) / axisCount : 0;
    std::vector<int> widths;
    widths.push_back(axisCount * d == 0 ? 80 : w - axisCount * d);
    for (int i = 0; i < axisCount; ++i) widths.push_back(d);
    return widths;
}
