/*
 * Shows the kernel's layer records as list rows and writes edits back to them. Only the row count
 * is cached; each cell and each edit reads the record afresh, and an edit changes its fields and
 * writes the whole record back. A changed placement also needs BuildLayerMc before the views are
 * redrawn. Copy and paste go through a clipboard owned by the caller.
 */
#include "simstudio/analysis/DxfLayerPageModel.h"

#include "simstudio/analysis/DxfNumberText.h"

#include <algorithm>

namespace {

// The set top byte keeps this marker apart from real colours, since ColourOf never exceeds
// 0xFFFFFF.
constexpr std::uint32_t kDefaultColour = 0xFF000000u;

// Red sits in the low byte, as in a COLORREF: red 255, green 128, blue 0 gives 0x0080FF.
std::uint32_t ColourOf(const DxfLayerRecord& r) {
    return static_cast<std::uint32_t>(r.red) | (static_cast<std::uint32_t>(r.green) << 8) |
           (static_cast<std::uint32_t>(r.blue) << 16);
}

// The reference points into the given record and lives no longer than it. Columns other than 1 to
// 5 fall through to rotation.z, so callers must first check for the range 1 to 6.
double& Coordinate(DxfLayerRecord& r, int column) {
    switch (column) {
    case 1: return r.translation.x;
    case 2: return r.translation.y;
    case 3: return r.translation.z;
    case 4: return r.rotation.x;
    case 5: return r.rotation.y;
    default: return r.rotation.z;
    }
}

} // namespace

std::wstring DxfCellNumber(double v, int decimals) {
    return DxfNumberText(v, decimals);
}

bool DxfEditAllowed(const DxfViewHost& host) {
    // The mask covers bit 0 and the upper 16 bits; jobs in bits 1 to 15, such as 0x4000, do not
    // block editing here.
    if ((host.RunningJobWord() & 0xFFFF0001u) != 0) return false;
    if ((host.InteractionModeWord() & 0x80000000u) != 0) return false;
    return host.CommandLineRunMode() == 0;
}

int DxfUsableWidth(int windowWidth, int scrollBarWidth) {
    return windowWidth - 4 - scrollBarWidth;
}

DxfLayerPageModel::DxfLayerPageModel(DxfDisplayCalls& kernel, DxfViewHost& host, DxfClipboard& clipboard,
                                     int decimals)
    : m_kernel(kernel), m_host(host), m_clipboard(clipboard), m_decimals(decimals) {}

void DxfLayerPageModel::Start() {
    m_viewNormal = m_kernel.VerticalViewAvailable();
    RefreshLayerList(false);
}

int DxfLayerPageModel::RefreshLayerList(bool scroll, int* scrollRow) {
    const int count = m_kernel.LayerCount();
    // The kernel answers -1 when it has no layer vector, which becomes an empty list.
    m_rows = count < 0 ? 0 : count;
    // Preset so that the caller reads -1 when no scrolling was asked for or the file has no layer.
    if (scrollRow != nullptr) *scrollRow = -1;
    if (scroll && scrollRow != nullptr) {
        DxfLayerRecord r;
        for (int i = 0; i < m_rows; ++i) {
            if (m_kernel.GetLayer(i, r) && r.file == m_selectedFile) {
                *scrollRow = i;
                break;
            }
        }
    }
    return m_rows;
}

// The last column absorbs what truncation leaves over. For 505 the name gets 90, the six
// coordinates 60 each and the colour 55.
std::vector<int> DxfLayerPageModel::ColumnWidths(int w) {
    std::vector<int> widths(8);
    widths[0] = static_cast<int>(0.18 * w);
    int used = widths[0];
    for (int i = 1; i <= 6; ++i) {
        widths[static_cast<size_t>(i)] = static_cast<int>(0.12 * w);
        used += widths[static_cast<size_t>(i)];
    }
    widths[7] = w - used;
    return widths;
}

// A row out of range or an unreadable record yields a default, empty cell without editor or check
// box.
DxfCell DxfLayerPageModel::Cell(int row, int column) const {
    DxfCell cell;
    DxfLayerRecord r;
    if (row < 0 || row >= m_rows || !m_kernel.GetLayer(row, r)) return cell;
    cell.back = r.file == m_selectedFile ? kSelectedFileBack : kDefaultColour;
    if (column == 0) {
        cell.text = r.name;
        cell.checkBox = true;
        cell.checked = r.shown == 1;
    } else if (column >= 1 && column <= 6) {
        cell.text = DxfCellNumber(Coordinate(r, column), m_decimals);
        cell.align = 1;
        cell.editor = DxfCell::Edit;
    } else if (column == 7) {
        cell.align = 1;
        cell.editor = DxfCell::Colour;
        cell.colour = ColourOf(r);
    }
    return cell;
}

void DxfLayerPageModel::Redraw() {
    m_kernel.ClearPickInfo();
    m_host.RedrawViews();
}

void DxfLayerPageModel::EditCell(int row, int column, const std::wstring& text) {
    if (column < 1 || column > 6) return;
    DxfLayerRecord r;
    if (!m_kernel.GetLayer(row, r)) return;
    // Unreadable text is stored as 0 rather than rejected. Column 5, for instance, writes
    // rotation.y.
    Coordinate(r, column) = DxfReadNumber(text);
    m_kernel.SetLayer(row, r);
    m_kernel.BuildLayerMc(row);
    Redraw();
}

// Unpacks the bytes in the order ColourOf packs them and ignores the top byte. The placement is
// unchanged, so no BuildLayerMc is needed.
void DxfLayerPageModel::EditColour(int row, std::uint32_t colorref) {
    DxfLayerRecord r;
    if (!m_kernel.GetLayer(row, r)) return;
    r.red = static_cast<unsigned char>(colorref & 0xFF);
    r.green = static_cast<unsigned char>((colorref >> 8) & 0xFF);
    r.blue = static_cast<unsigned char>((colorref >> 16) & 0xFF);
    m_kernel.SetLayer(row, r);
    m_host.RedrawViews();
}

void DxfLayerPageModel::ToggleShown(int row) {
    DxfLayerRecord r;
    if (!m_kernel.GetLayer(row, r)) return;
    // Any value other than 1 counts as hidden, matching the check box in Cell, and so toggles to
    // 1.
    r.shown = r.shown == 1 ? 0 : 1;
    m_kernel.SetLayer(row, r);
    m_host.RedrawViews();
}

void DxfLayerPageModel::SelectionChanged(const std::vector<int>& selected) {
    // With several rows selected, the first one becomes the kernel's current layer.
    m_kernel.SetCurrentLayer(selected.empty() ? -1 : selected.front());
    m_host.RedrawViews();
}

// Does not redraw, so that a command over many rows redraws once at its end. Rows whose record
// cannot be read are skipped.
void DxfLayerPageModel::SetPlacement(int row, const DxfPoint& t, const DxfPoint& rot) {
    DxfLayerRecord r;
    if (!m_kernel.GetLayer(row, r)) return;
    r.translation = t;
    r.rotation = rot;
    m_kernel.SetLayer(row, r);
    m_kernel.BuildLayerMc(row);
}

// True means that the page owns the command, even if it did nothing because of a cancelled
// selection, an empty clipboard or no selected row. kWorkPosition is not handled here and returns
// false.
bool DxfLayerPageModel::Command(int id, const std::vector<int>& selected) {
    using namespace DxfCommand;
    switch (id) {
    case kZero:
        for (int row : selected)
            SetPlacement(row, {}, {});
        Redraw();
        return true;
    case kWorkCoordinate: {
        DxfPoint offset, rotation;
        // Asked once, before the loop, so every selected layer gets the same placement.
        if (m_host.SelectWorkCoordinate(offset, rotation)) {
            for (int row : selected)
                SetPlacement(row, offset, rotation);
            Redraw();
        }
        return true;
    }
    case kCopy: {
        DxfLayerRecord r;
        // Only the first selected layer is copied. If none is selected or the read fails, the
        // earlier clipboard content stays.
        if (selected.empty() || !m_kernel.GetLayer(selected.front(), r)) return true;
        m_clipboard.filled = true;
        m_clipboard.translation = r.translation;
        m_clipboard.rotation = r.rotation;
        return true;
    }
    case kPaste:
        if (!m_clipboard.filled) return true;
        for (int row : selected)
            SetPlacement(row, m_clipboard.translation, m_clipboard.rotation);
        Redraw();
        return true;
    case kShowAll:
    case kHideAll:
    case kShowSelectedOnly: {
        for (int row = 0; row < m_rows; ++row) {
            DxfLayerRecord r;
            if (!m_kernel.GetLayer(row, r)) continue;
            bool on = id == kShowAll;
            // Rows outside the selection are hidden: with rows 2 and 5 selected only these remain
            // shown, and an empty selection hides every layer.
            if (id == kShowSelectedOnly)
                on = std::find(selected.begin(), selected.end(), row) != selected.end();
            r.shown = on ? 1 : 0;
            m_kernel.SetLayer(row, r);
        }
        m_kernel.ClearPickInfo();
        if (id == kShowSelectedOnly)
            m_host.RedrawViews();
        else
            m_host.RepaintViewWindows();
        return true;
    }
    case kViewNormal:
        if (onViewNormal) onViewNormal(selected.empty() ? -1 : selected.front());
        return true;
    default: return false;
    }
}

// A layer whose record cannot be read still gets a row, with an empty name, so row numbers stay
// equal to layer numbers. A count of -1 gives no rows.
std::vector<DxfLayerInfoRow> DxfLayerInfoRows(DxfDisplayCalls& kernel) {
    std::vector<DxfLayerInfoRow> rows;
    const int count = kernel.LayerCount();
    for (int i = 0; i < count; ++i) {
        DxfLayerInfoRow row;
        DxfLayerRecord r;
        if (kernel.GetLayer(i, r)) row.name = r.name;
        long counts[7] = {};
        // Cleared again because a failing call may already have written some counts.
        if (kernel.LayerShapeCount(i, counts) < 0)
            for (long& c : counts)
                c = 0;
        for (size_t k = 0; k < 7; ++k)
            row.counts[k] = counts[k];
        rows.push_back(row);
    }
    return rows;
}
