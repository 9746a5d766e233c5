/*
 * Turns the kernel's five plane records into table rows and writes the user's edits back, and
 * checks the base circle's input before the kernel gets it. Row numbers double as plane numbers
 * throughout. The kernel holds the placement, so a change reads a plane record, alters one part
 * and writes the whole record back, which keeps the other fields. Offset changes also rebuild the
 * plane before the views are redrawn, whereas visibility changes just store the record. Open must
 * run before layer names can be chosen, since it builds the list they are looked up in.
 */
#include "simstudio/analysis/Dxf3ViewModel.h"

#include "simstudio/analysis/DxfNumberText.h"

#include <algorithm>
#include <cwctype>
#include <limits>

// Indexed by row, so the order has to match the kernel's plane numbers; XY in row 0 is the one
// whose layer cannot be edited in the table.
const wchar_t* const Dxf3ViewModel::kPlaneNames[kPlanes] = {L"XY", L"XZ-", L"YZ+", L"XZ+", L"YZ-"};

namespace {

// Columns other than 2 and 3 fall through to z, so callers check for 2 to 4 first.
double& Axis(DxfPoint& p, int column) {
    return column == 2 ? p.x : column == 3 ? p.y : p.z;
}

// An empty text counts as blank too, because all_of is true for an empty range.
bool Blank(const std::wstring& text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return std::iswspace(c) != 0; });
}

} // namespace

Dxf3ViewModel::Dxf3ViewModel(DxfDisplayCalls& kernel, Dxf3ViewHost& host, DxfClipboard& clipboard, int decimals)
    : m_kernel(kernel), m_host(host), m_clipboard(clipboard), m_decimals(decimals) {}

void Dxf3ViewModel::Open() {
    // The empty first entry stands for no layer and shifts the rest by one: position 3 in the list
    // is layer 2.
    m_choices.assign(1, std::wstring());
    const int layers = m_kernel.LayerCount();
    for (int i = 0; i < layers; ++i) {
        DxfLayerRecord r;
        m_kernel.GetLayer(i, r);
        m_choices.push_back(r.name);
    }
    // Every opening starts without planes.
    m_kernel.Init3View();
    Refresh();
    m_kernel.SetDisplayMode(2);
    m_host.RedrawViews();
}

// Set3Face is called only when a three-view exists; without one the table has no rows and the list
// is disabled.
void Dxf3ViewModel::Refresh() {
    const bool has = m_kernel.Has3View();
    m_rows = has ? kPlanes : 0;
    m_threeFace = has && m_kernel.Set3Face();
}

// Each of the five columns gets a fifth, rounded down: a width of 333 gives 66 each and leaves 3
// unused.
std::vector<int> Dxf3ViewModel::ColumnWidths(int w) {
    return std::vector<int>(5, static_cast<int>(0.2 * w));
}

DxfCell Dxf3ViewModel::Cell(int row, int column) const {
    DxfCell cell;
    DxfPlaneRecord p;
    if (row < 0 || row >= m_rows || !m_kernel.GetPlane(row, p)) return cell;
    if (column == 0) {
        cell.text = kPlaneNames[row];
        cell.checkBox = true;
        // A plane without a layer shows unchecked even if its record says shown, which Show All
        // can bring about.
        cell.checked = p.layer >= 0 && p.shown == 1;
    } else if (column == 1) {
        DxfLayerRecord r;
        // The layer number is checked against the current count, so a plane naming a layer past
        // the end shows an empty name.
        if (p.layer >= 0 && p.layer < m_kernel.LayerCount() && m_kernel.GetLayer(p.layer, r)) cell.text = r.name;
        if (row >= 1) cell.editor = DxfCell::DropList;
    } else if (column >= 2 && column <= 4) {
        cell.text = DxfNumberText(Axis(p.offset, column), m_decimals);
        cell.editor = DxfCell::Edit;
    }
    return cell;
}

void Dxf3ViewModel::Rebuild(int plane) {
    m_kernel.Build3ViewLayerMc(plane);
}

void Dxf3ViewModel::EditCell(int row, int column, const std::wstring& text) {
    DxfPlaneRecord p;
    if (row < 0 || row >= m_rows || !m_kernel.GetPlane(row, p)) return;
    if (column == 1) {
        if (row == 0) return;
        // Equal names take the first record.
        const auto it = std::find(m_choices.begin(), m_choices.end(), text);
        if (it == m_choices.end()) return;
        const int position = static_cast<int>(it - m_choices.begin());
        if (position == 0) {
            // An empty choice detaches the layer and hides the plane in the same write. A layer
            // whose own name is empty also lands here, since position 0 is found first.
            p.layer = -1;
            p.shown = 0;
            // CheckBaseCircle gets the layer number, hence position - 1. The record is read again
            // afterwards because p dates from before the call, and writing that copy would undo
            // changes the call made to the plane. A nonzero result leaves the plane unwritten.
            m_kernel.SetPlane(row, p);
        } else if (m_kernel.CheckBaseCircle(position - 1, row) == 0 && m_kernel.GetPlane(row, p)) {
            p.shown = 1;
            m_kernel.SetPlane(row, p);
        }
        m_kernel.UpdateDisplayLists();
        m_host.RedrawViews();
        return;
    }
    if (column < 2 || column > 4) return;
    Axis(p.offset, column) = DxfReadNumber(text);
    m_kernel.SetPlane(row, p);
    // The rebuild follows SetPlane so that the kernel already holds the new offset.
    Rebuild(row);
    m_kernel.ClearPickInfo();
    m_host.RedrawViews();
}

void Dxf3ViewModel::ToggleShown(int row) {
    DxfPlaneRecord p;
    if (row < 0 || row >= m_rows || !m_kernel.GetPlane(row, p) || p.layer < 0) return;
    p.shown = p.shown == 1 ? 0 : 1;
    m_kernel.SetPlane(row, p);
    m_host.RedrawViews();
}

void Dxf3ViewModel::SelectionChanged(const std::vector<int>& selected) {
    m_kernel.SetCurrentLayer(selected.empty() ? -1 : selected.front());
    m_host.RedrawViews();
}

// True means the id belongs to this table, not that something changed: a cancelled coordinate
// choice or a paste from an unfilled clipboard also returns true.
bool Dxf3ViewModel::Command(int id, const std::vector<int>& selected) {
    using namespace DxfCommand;
    auto setOffset = [this](int plane, const DxfPoint& offset) {
        DxfPlaneRecord p;
        if (!m_kernel.GetPlane(plane, p)) return;
        p.offset = offset;
        m_kernel.SetPlane(plane, p);
        Rebuild(plane);
    };
    auto setShown = [this](int plane, bool on) {
        DxfPlaneRecord p;
        if (!m_kernel.GetPlane(plane, p)) return;
        p.shown = on ? 1 : 0;
        m_kernel.SetPlane(plane, p);
    };
    auto redraw = [this] {
        m_kernel.ClearPickInfo();
        m_host.RedrawViews();
    };
    switch (id) {
    case kZero:
        for (int row : selected)
            setOffset(row, {});
        redraw();
        return true;
    case kWorkCoordinate: {
        DxfPoint offset, rotation;
        if (m_host.SelectWorkCoordinate(offset, rotation)) {
            for (int row : selected)
                setOffset(row, offset);
            redraw();
        }
        return true;
    }
    case kCopy: {
        DxfPlaneRecord p;
        if (selected.empty() || !m_kernel.GetPlane(selected.front(), p)) return true;
        m_clipboard.filled = true;
        m_clipboard.translation = p.offset;
        // Plane edits here use an offset alone, so the rotation is cleared to keep an earlier
        // copy's rotation from staying in the shared clipboard.
        m_clipboard.rotation = {};
        return true;
    }
    case kPaste:
        if (!m_clipboard.filled) return true;
        for (int row : selected)
            setOffset(row, m_clipboard.translation);
        redraw();
        return true;
    case kShowAll:
    case kHideAll:
        for (int plane = 0; plane < kPlanes; ++plane)
            setShown(plane, id == kShowAll);
        m_kernel.ClearPickInfo();
        m_host.RepaintViewWindows();
        return true;
    case kShowSelectedOnly:
        // All five planes are written, not just the selected ones, so an empty selection hides
        // everything.
        for (int plane = 0; plane < kPlanes; ++plane)
            setShown(plane, std::find(selected.begin(), selected.end(), plane) != selected.end());
        redraw();
        return true;
    case kViewNormal: {
        DxfPlaneRecord p;
        const int layer = !selected.empty() && m_kernel.GetPlane(selected.front(), p) ? p.layer : -1;
        m_host.ViewNormal(layer);
        return true;
    }
    default: return false;
    }
}

// ---------------------------------------------------------------- base circle

DxfBaseCircleModel::DxfBaseCircleModel(DxfDisplayCalls& kernel, Dxf3ViewHost& host, int decimals)
    : m_kernel(kernel), m_host(host), m_decimals(decimals) {}

void DxfBaseCircleModel::Open() {
    m_names.clear();
    const int layers = m_kernel.LayerCount();
    for (int i = 0; i < layers; ++i) {
        DxfLayerRecord r;
        m_kernel.GetLayer(i, r);
        m_names.push_back(r.name);
    }
    // These defaults show in the dialog if the kernel leaves the two values alone.
    double diameter = 0.5;
    int colour = 1;
    m_kernel.GetBaseCircle(m_layer, diameter, colour);
    // A layer number beyond the list becomes no choice: with three layers the last valid number is
    // 2, so 3 turns into -1.
    if (m_layer >= static_cast<int>(m_names.size())) m_layer = -1;
    m_diameter = DxfNumberText(diameter, m_decimals);
    m_colour = std::to_wstring(colour);
}

bool DxfBaseCircleModel::Ok(int layer, const std::wstring& diameter, const std::wstring& colour) {
    if (layer < 0 || Blank(diameter)) {
        m_host.MessageBox(kMissingInput);
        return false;
    }
    const double d = DxfReadNumber(diameter);
    if (d < 1e-10) {
        m_host.MessageBox(kDiameterTooSmall);
        return false;
    }
    if (Blank(colour)) {
        m_host.MessageBox(kMissingInput);
        return false;
    }
    // A colour number past the integers (1e20) matches no circle; cast unclamped it was undefined.
    const double number = std::clamp(DxfReadNumber(colour), static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max()));
    // The cast drops decimals, so a typed 2.9 goes in as colour 2.
    const long result = m_kernel.SetBaseCircle(layer, d, static_cast<int>(number));
    if (result < 0) {
        m_host.ShowMessageDialog();
        return false;
    }
    // Only 0 closes the dialog. A positive result keeps it open without a message, a negative one
    // shows the kernel's list first.
    return result == 0;
}
