/*
 * Edits the 45-point outline of a turning tool and brings the dialog's preview up to date with it.
 * ToolTurnOutline works through a reference to the dialog's rows, so its changes land in
 * ToolTurnModel::m_outline with nothing to copy back. The row commands only report whether rows
 * changed; the preview follows separately through OnOutlineChanged, which also refits the view, or
 * OnOutlineMarkChanged, which does not. ImportOutlineDxf does both steps itself. RowsToText and
 * Paste share one line layout and have to change together.
 */
#include "simstudio/tooldlg/ToolTurnOutline.h"

#include "simstudio/tooldlg/ToolMillControls.h"

#include <algorithm>

namespace {

// The fields of one clipboard line, split at tabs.
std::vector<std::wstring> Fields(const std::wstring& line) {
    // The rest of the line is pushed even when no tab is left, so there is at least one field, and
    // empty fields keep their place: "1", tab, tab, "5" gives three fields with an empty one in
    // the middle.
    std::vector<std::wstring> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find(L'\t', start);
        fields.push_back(line.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start));
        if (tab == std::wstring::npos) return fields;
        start = tab + 1;
    }
}

} // namespace

std::wstring ToolTurnOutline::CellText(int row, int column, int decimals) const {
    if (!Valid(row)) return {};
    switch (column) {
    case 0:
        return std::to_wstring(row + 1);
    case 1:
        return ToolNumberText(At(row).z, decimals);
    case 2:
        return ToolNumberText(At(row).x, decimals);
    case 3:
        return ToolNumberText(At(row).r, decimals);
    default:
        return {};
    }
}

int ToolTurnOutline::MarkedRow() const {
    for (int row = 0; row < kTurnOutlinePoints; ++row)
        if (At(row).mark != 0) return row;
    return -1;
}

void ToolTurnOutline::ClearMarks() {
    for (QXTOOLUDEFDATA& p : m_rows)
        p.mark = 0;
}

bool ToolTurnOutline::EditCell(int row, int column, const std::wstring& text, int decimals) {
    // Column 0 is the row number and cannot be edited; RowEnabled also refuses row 0 of kind
    // 80111.
    if (!RowEnabled(row) || column < 1 || column > 3) return false;
    // Read back what is shown, so that the stored value has the displayed decimals.
    const double value = ToolTextToDouble(ToolNumberText(ToolTextToDouble(text), decimals));
    QXTOOLUDEFDATA& p = At(row);
    (column == 1 ? p.z : column == 2 ? p.x : p.r) = value;
    return true;
}

bool ToolTurnOutline::ClickCheck(int row, int column, bool onBox, int& previous) {
    previous = -1;
    if (!RowEnabled(row) || !onBox || column != 0) return false;
    // Read before ClearMarks wipes it. A click on the row that is already marked still returns
    // true, with previous equal to row.
    previous = MarkedRow();
    ClearMarks();
    At(row).mark = 1;
    return true;
}

bool ToolTurnOutline::Enabled(int command, const std::vector<int>& selected, bool clipboardHasText) const {
    return OutlineCommandEnabled(command, selected, clipboardHasText, kTurnOutlinePoints);
}

std::wstring ToolTurnOutline::RowsToText(const std::vector<int>& selected, int decimals) const {
    std::wstring text;
    for (int row : selected) {
        if (!Valid(row)) continue;
        const QXTOOLUDEFDATA& p = At(row);
        // x goes out before z, although the grid shows z in column 1 and x in column 2. Digits
        // beyond the shown decimals are lost in the text.
        text += std::to_wstring(p.mark) + L"\t" + ToolNumberText(p.x, decimals) + L"\t" +
                ToolNumberText(p.z, decimals) + L"\t" + ToolNumberText(p.r, decimals) + L"\r\n";
    }
    return text;
}

bool ToolTurnOutline::Cut(const std::vector<int>& selected, int decimals, std::wstring& text) {
    text = RowsToText(selected, decimals);
    // Empty text means that no selected row was valid, so nothing is left to zero.
    if (text.empty()) return false;
    // Only the coordinates are zeroed: the mark stays on its row, although the cut text carries it
    // too.
    for (int row : selected)
        if (Valid(row)) At(row).x = At(row).z = At(row).r = 0;
    return true;
}

// Parses the whole text before touching a row, so text without a usable first line changes
// nothing. Only the first selected row matters: the block starts there and runs on, however many
// rows are selected.
bool ToolTurnOutline::Paste(const std::vector<int>& selected, const std::wstring& text) {
    std::vector<QXTOOLUDEFDATA> records;
    std::size_t start = 0;
    for (;;) {
        // Text after the last line break is not taken.
        const std::size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) break;
        const std::wstring line = text.substr(start, end - start);
        start = end + 2;
        // A blank line, or one with fewer than four fields, ends the reading; the records before
        // it are still pasted.
        if (line.empty()) break;
        const std::vector<std::wstring> fields = Fields(line);
        if (fields.size() < 4) break;
        QXTOOLUDEFDATA p;
        p.mark = ToolTextToLong(fields[0]) == 1 ? 1 : 0;
        p.x = ToolTextToDouble(fields[1]);
        p.z = ToolTextToDouble(fields[2]);
        p.r = ToolTextToDouble(fields[3]);
        records.push_back(p);
    }
    if (records.empty() || selected.empty() || !Valid(selected.front())) return false;
    const int first = selected.front();
    // Records that would run past the last row are dropped: 10 records pasted at row 40 give
    // min(10, 45 - 40) = 5, which fills rows 40 to 44.
    const int fit = std::min<int>(static_cast<int>(records.size()), kTurnOutlinePoints - first);
    // Only a pasted mark moves the mark; one outline carries one mark, the first pasted one.
    const auto marked = std::find_if(records.begin(), records.begin() + fit,
                                     [](const QXTOOLUDEFDATA& p) { return p.mark != 0; });
    // The search covers only the records that fit, so a mark on a dropped record moves nothing.
    const bool moveMark = marked != records.begin() + fit;
    if (moveMark) ClearMarks();
    // The marks are left out of this copy, so a block without a mark leaves the outline's own mark
    // where it is.
    for (int k = 0; k < fit; ++k) {
        QXTOOLUDEFDATA& p = At(first + k);
        p.x = records[static_cast<std::size_t>(k)].x;
        p.z = records[static_cast<std::size_t>(k)].z;
        p.r = records[static_cast<std::size_t>(k)].r;
    }
    if (moveMark) At(first + static_cast<int>(marked - records.begin())).mark = 1;
    return true;
}

bool ToolTurnOutline::Clear(const std::vector<int>& selected) {
    bool any = false;
    for (int row : selected) {
        if (!Valid(row)) continue;
        // Read before the wipe, which clears the mark as well. With rows 4 and 5 selected and the
        // mark on 5, the mark lands on row 4, which is already cleared, and stays there.
        const bool hadMark = At(row).mark != 0;
        At(row) = {};
        // The mark stays on the outline: it moves to the row before (the first row keeps it).
        if (hadMark) At(row > 0 ? row - 1 : 0).mark = 1;
        any = true;
    }
    return any;
}

bool ToolTurnOutline::Insert(const std::vector<int>& selected) {
    bool any = false;
    // Runs from the last selected row up, so that a shift does not move the rows still to be
    // handled: for rows 2 and 5, the blank at 5 goes in first and 2 is still the right index.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (!Valid(*it)) continue;
        // The rows from here on move down one place with their marks; the array has a fixed size,
        // so the last row's content drops out.
        std::move_backward(m_rows.begin() + *it, m_rows.end() - 1, m_rows.end());
        At(*it) = {};
        any = true;
    }
    return any;
}

bool ToolTurnOutline::Delete(const std::vector<int>& selected) {
    bool any = false;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const int row = *it;
        if (!Valid(row)) continue;
        // The mark is handed up before the shift overwrites this row. Going from the bottom up, it
        // passes through a selected block: with rows 4 and 5 selected and the mark on 5, it goes
        // to 4 and then to 3.
        if (At(row).mark != 0 && row > 0) At(row - 1).mark = 1;
        std::move(m_rows.begin() + row + 1, m_rows.end(), m_rows.begin() + row);
        m_rows.back() = {};
        any = true;
    }
    return any;
}

// values must hold 135 doubles; point k starts at 3 * k, so point 2 is values[6] to values[8].
// Each row is assigned whole, which also clears the old mark.
void ToolTurnOutline::TakeDxfPoints(const double* values, long marked) {
    for (int k = 0; k < kTurnOutlinePoints; ++k) {
        QXTOOLUDEFDATA& p = At(k);
        p = {0, values[3 * k], values[3 * k + 1], values[3 * k + 2]};
    }
    // The first point of a drawing's outline is fixed and cannot carry the mark.
    if (m_kind == kDxfOutlineKind && marked < 1) marked = 1;
    // An index outside 0 to 44 leaves the outline without a mark.
    if (Valid(static_cast<int>(marked))) At(static_cast<int>(marked)).mark = 1;
}

// ---------------------------------------------------------------- the turning dialog's grid

ToolTurnOutline ToolTurnModel::OutlineRows() {
    return ToolTurnOutline(m_outline, m_kind);
}

bool ToolTurnModel::MayEditOutline() const {
    // Without the callback, editing is allowed.
    return !m_env.isInteractiveIdle || m_env.isInteractiveIdle();
}

void ToolTurnModel::OnOutlineChanged() {
    UpdatePreviewTool();
    FitPreview(1);
}

void ToolTurnModel::OnOutlineMarkChanged() {
    UpdatePreviewTool();
    m_view.RedrawPreview();
}

// Each kernel step runs only if the one before succeeded, and guiEndGetPosDXF closes the session
// on both paths, so an early return in between would leave it open.
bool ToolTurnModel::ImportOutlineDxf(const std::wstring& path,
                                     const std::function<bool(long& layer)>& chooseLayer) {
    constexpr long kDxfValues = 3 * kTurnOutlinePoints;
    m_turn.guiBeginGetPosDXF(m_kind == kOutlineKind ? 45 : 46);
    bool ok = m_turn.guiReadDxfFile(path.c_str()) == 0;
    long layer = 0;
    // Cancel in the layer choice does not stop the import; it goes on with layer 0.
    if (ok && chooseLayer && !chooseLayer(layer)) layer = 0;
    ok = ok && m_turn.guiLoadDxfPosForTool(m_kind, layer) == 0;
    if (ok) {
        std::array<double, kDxfValues> values{};
        long marked = 0;
        // This call signals failure with -1, whereas the two calls above signal success with 0, so
        // the tests are not interchangeable.
        ok = m_turn.guiGetDxfPos(values.data(), kDxfValues, &marked, m_kind) != -1;
        if (ok) OutlineRows().TakeDxfPoints(values.data(), marked);
    }
    if (!ok) ShowMessages();
    m_turn.guiEndGetPosDXF();
    m_outlineMade = true;
    UpdatePreviewTool();
    FitPreview(1);
    return ok;
}
