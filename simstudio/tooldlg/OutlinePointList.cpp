/*
 * Keeps a fixed-length table of outline points and carries out the list's editing commands, its
 * clipboard text and the exchange of points with the kernel. Inserting and deleting shift points
 * within the table, so the row count set at construction holds throughout. Clipboard text and
 * kernel buffers are parsed or fetched in full before a row is overwritten, which leaves the table
 * untouched when that input is refused. The DXF import brackets its kernel calls with a begin and
 * an end and hands the result to the same unpacking that other outlines use.
 */
#include "simstudio/tooldlg/OutlinePointList.h"

#include "platform/Utf16.h"
#include "simstudio/tooldlg/ToolMillControls.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

constexpr double kTiny = 1e-10;

// Reads the longest leading number: "1.5mm" gives 1.5, and text without a number gives 0 rather
// than an error.
double CValue(const std::wstring& text) {
    return std::wcstod(text.c_str(), nullptr);
}

} // namespace

OutlinePointList::OutlinePointList(int rows) : m_rows(static_cast<std::size_t>(std::max(rows, 0))) {}

// No length is passed, so the caller must supply 3 * RowCount() doubles; null leaves the rows
// alone.
void OutlinePointList::UnpackPoints(const double* buffer) {
    if (buffer == nullptr) return;
    for (int k = 0; k < RowCount(); ++k) {
        m_rows[k].x = buffer[3 * k];
        m_rows[k].z = buffer[3 * k + 1];
        m_rows[k].r = buffer[3 * k + 2];
    }
}

int OutlinePointList::PackPoints(double* buffer) const {
    const int n = RowCount();
    std::fill(buffer, buffer + 3 * n, 0.0);
    for (int k = 0; k < n; ++k) {
        const QXTOOLUDEFDATA& row = m_rows[k];
        // Only x and z decide whether a row is empty; a row with just a radius is skipped and its
        // radius is not packed. Rows (10,0,0), (0,0,0), (0,5,0) store the first, skip the second
        // and return 6 at the third, whose values stay 0 in the buffer.
        const bool noX = std::fabs(row.x) < kTiny;
        if (noX && std::fabs(row.z) < kTiny) continue;
        if (noX) return 3 * k;
        buffer[3 * k] = row.x;
        buffer[3 * k + 1] = row.z;
        buffer[3 * k + 2] = row.r;
    }
    return 3 * n;
}

std::wstring OutlinePointList::CellText(int row, int column, int decimals) const {
    if (!Valid(row)) return {};
    switch (column) {
    case 0: return std::to_wstring(row + 1);
    case 1: return ToolNumberText(m_rows[row].x, decimals);
    case 2: return ToolNumberText(m_rows[row].z, decimals);
    case 3: return ToolNumberText(m_rows[row].r, decimals);
    default: return {};
    }
}

bool OutlinePointList::EditCell(int row, int column, const std::wstring& text, int decimals) {
    if (!Valid(row) || column < 1 || column > 3) return false;
    // Goes through the displayed text and back, so that the stored value is the one the cell
    // shows.
    const double value = CValue(ToolNumberText(CValue(text), decimals));
    double& cell = column == 1 ? m_rows[row].x : column == 2 ? m_rows[row].z : m_rows[row].r;
    cell = value;
    return true;
}

bool OutlinePointList::Enabled(int command, const std::vector<int>& selected, bool clipboardHasText) const {
    return OutlineCommandEnabled(command, selected, clipboardHasText, RowCount());
}

bool OutlineCommandEnabled(int command, const std::vector<int>& selected, bool clipboardHasText, int rows) {
    switch (command) {
    case outline_cmd::kCut:
    case outline_cmd::kCopy:
        // Rows 2, 3, 4 pass and 2, 4 fail; an empty or single selection passes because the loop
        // does not run.
        for (std::size_t i = 1; i < selected.size(); ++i)
            if (selected[i] != selected[i - 1] + 1) return false;
        return true;
    case outline_cmd::kPaste: return clipboardHasText;
    case outline_cmd::kInsert:
        return std::find(selected.begin(), selected.end(), rows - 1) == selected.end();
    case outline_cmd::kClear:
    case outline_cmd::kDelete: return true;
    default: return false;
    }
}

std::wstring OutlinePointList::RowsToText(const std::vector<int>& selected, int decimals) const {
    std::wstring text;
    for (int row : selected) {
        if (!Valid(row)) continue;
        text += ToolNumberText(m_rows[row].x, decimals) + L"\t" + ToolNumberText(m_rows[row].z, decimals) + L"\t" +
                ToolNumberText(m_rows[row].r, decimals) + L"\r\n";
    }
    return text;
}

// The text is taken before the rows are blanked. The rows keep their place; closing the gap is
// left to Delete.
bool OutlinePointList::Cut(const std::vector<int>& selected, int decimals, std::wstring& text) {
    text = RowsToText(selected, decimals);
    if (text.empty()) return false;
    for (int row : selected)
        if (Valid(row)) m_rows[row] = {};
    return true;
}

bool OutlinePointList::Paste(const std::vector<int>& selected, const std::wstring& text) {
    if (selected.empty() || !Valid(selected.front())) return false;
    std::vector<QXTOOLUDEFDATA> points;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) break; // a line without its break is not taken
        const std::wstring line = text.substr(start, end - start);
        start = end + 2;
        const std::size_t tab1 = line.find(L'\t');
        const std::size_t tab2 = tab1 == std::wstring::npos ? tab1 : line.find(L'\t', tab1 + 1);
        // A malformed line ends the reading, but points read before it are still pasted:
        // "1\t2\t3\r\n4\t5\r\n" yields one point.
        if (line.empty() || tab2 == std::wstring::npos) break;
        const std::size_t tab3 = line.find(L'\t', tab2 + 1);
        QXTOOLUDEFDATA p;
        p.x = CValue(line.substr(0, tab1));
        p.z = CValue(line.substr(tab1 + 1, tab2 - tab1 - 1));
        // Anything after a third tab is ignored.
        p.r = CValue(tab3 == std::wstring::npos ? line.substr(tab2 + 1) : line.substr(tab2 + 1, tab3 - tab2 - 1));
        points.push_back(p);
    }
    if (points.empty()) return false;
    // Only the first selected row matters: points run on from there over unselected rows, and
    // those past the end of the list are dropped.
    int row = selected.front();
    for (const QXTOOLUDEFDATA& p : points) {
        if (row >= RowCount()) break;
        m_rows[row++] = p;
    }
    return true;
}

bool OutlinePointList::Clear(const std::vector<int>& selected) {
    bool any = false;
    for (int row : selected)
        if (Valid(row)) m_rows[row] = {}, any = true;
    return any;
}

bool OutlinePointList::Insert(const std::vector<int>& selected) {
    bool any = false;
    // Works from the bottom up, so the smaller indices still to come stay correct. With rows A B C
    // D and 1, 2 selected, the list becomes A B _ C and then A _ B _; whatever is pushed past the
    // end is lost.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (!Valid(*it)) continue;
        m_rows.insert(m_rows.begin() + *it, QXTOOLUDEFDATA{});
        m_rows.pop_back();
        any = true;
    }
    return any;
}

bool OutlinePointList::Delete(const std::vector<int>& selected) {
    bool any = false;
    // Bottom up again: from A B C D with 1, 2 selected, C goes and then B, leaving A D and two
    // empty rows. Top down, the second step would remove D instead of C.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (!Valid(*it)) continue;
        m_rows.erase(m_rows.begin() + *it);
        m_rows.push_back({});
        any = true;
    }
    return any;
}

bool ImportOutlineDxf(OutlineDxfCalls& kernel, OutlinePointList& rows, long kind, long maxElements,
                      const std::wstring& path, const std::function<bool(long& layer)>& chooseLayer,
                      const std::function<void()>& showMessages) {
    // The kernel keeps the drawing's path in 259 units: a path cut to them would name another file.
    if (platform::Utf16Length(path) > 259) {
        if (showMessages) showMessages();
        return false;
    }
    bool ok = kernel.guiBeginGetPosDXF(maxElements) == 0;
    ok = ok && kernel.guiReadDxfFile(path.c_str()) == 0;
    long layer = 0;
    // A chooser that declines does not stop the import; any layer it wrote is replaced by 0.
    if (ok && chooseLayer && !chooseLayer(layer)) layer = 0;
    ok = ok && kernel.guiLoadDxfPosForTool(kind, layer) == 0;
    if (ok) {
        // Zeroed first, so that rows the kernel does not fill come out empty. The table is only
        // touched once the kernel has delivered.
        std::vector<double> buffer(static_cast<std::size_t>(3 * rows.RowCount()), 0.0);
        ok = kernel.guiGetDxfPos(buffer.data(), static_cast<long>(buffer.size()), nullptr, kind) != -1;
        if (ok) rows.UnpackPoints(buffer.data());
    }
    if (!ok && showMessages) showMessages();
    // Runs after failures too, so each begin is matched by an end.
    kernel.guiEndGetPosDXF();
    return ok;
}
