/*
 * Holds the state behind the dialog and its General page and turns their commands into kernel
 * calls. The kernel owns files, layers and placements; kept here are the six placement values, the
 * file row count and a few flags. Commands change the kernel first, then refresh the cached counts
 * and enable state where these can change, and redraw last. The layer page works on the same
 * kernel and host and reaches back through its view-normal callback.
 */
#include "simstudio/analysis/DxfDisplayModel.h"

#include "platform/Utf16.h"

#include "simstudio/analysis/DxfNumberText.h"

#include <cmath>

namespace {

// The kernel's file name field holds 259 characters.
constexpr size_t kPathChars = 259;

// Turns values that would print as a signed zero into plain 0, negative zero included. With 3
// decimals -0.0004 becomes 0, while -0.0006 stays.
double ZeroSmallNegative(double v, int decimals) {
    return v <= 0 && v > -0.5 * std::pow(10.0, -decimals) ? 0.0 : v;
}

} // namespace

// ---------------------------------------------------------------- General page

DxfGeneralModel::DxfGeneralModel(DxfDisplayCalls& kernel, DxfViewHost& host, int decimals)
    : m_kernel(kernel), m_host(host), m_decimals(decimals) {}

void DxfGeneralModel::Start() {
    const DxfPoint t = m_kernel.DisplayTranslation();
    const DxfPoint r = m_kernel.DisplayRotation();
    m_values = {t.x, t.y, t.z, r.x, r.y, r.z};
    const int w = m_kernel.LineWidth();
    // Widths 1 to 3 map to items 0 to 2. Another width selects item 1 without being written back
    // to the kernel.
    m_lineWidthItem = w >= 1 && w <= 3 ? w - 1 : 1;
}

std::wstring DxfGeneralModel::Text(int index) const {
    if (index < 0 || index > 5) return {};
    return DxfNumberText(m_values[static_cast<size_t>(index)], m_decimals);
}

// The cleaned values are stored as well as sent, so the edits and the kernel hold the same
// numbers. All six go in one call, so a change to one axis resends the other five.
void DxfGeneralModel::Apply() {
    for (double& v : m_values)
        v = ZeroSmallNegative(v, m_decimals);
    m_kernel.BuildDisplayMc({m_values[0], m_values[1], m_values[2]}, {m_values[3], m_values[4], m_values[5]});
    m_kernel.ClearPickInfo();
    m_host.RedrawViews();
}

void DxfGeneralModel::Commit(const std::array<std::wstring, 6>& texts) {
    for (size_t i = 0; i < 6; ++i)
        m_values[i] = DxfReadNumber(texts[i]);
    Apply();
}

// An unreadable step counts as 0 but still applies. From 10, a step of "2.5" with add false gives
// 7.5.
void DxfGeneralModel::Step(int index, bool add, const std::wstring& step) {
    if (index < 0 || index > 5) return;
    const double d = DxfReadNumber(step);
    m_values[static_cast<size_t>(index)] += add ? d : -d;
    Apply();
}

// Reads all six edits first, so text typed but not yet committed survives the step. The index is
// checked before that, so a bad one leaves the stored values alone.
void DxfGeneralModel::Step(const std::array<std::wstring, 6>& texts, int index, bool add, const std::wstring& step) {
    if (index < 0 || index > 5) return;
    for (size_t i = 0; i < 6; ++i)
        m_values[i] = DxfReadNumber(texts[i]);
    Step(index, add, step);
}

void DxfGeneralModel::MenuCommand(int id) {
    if (id == DxfCommand::kZero) {
        m_values = {};
        Apply();
    } else if (id == DxfCommand::kWorkCoordinate) {
        DxfPoint t, r;
        // Cancelling returns before a stored value changes.
        if (!m_host.SelectWorkCoordinate(t, r)) return;
        m_kernel.ConvertWorkTablePos(&t, &r);
        m_values = {t.x, t.y, t.z, r.x, r.y, r.z};
        Apply();
    } else if (id == DxfCommand::kWorkPosition) {
        DxfPoint t;
        if (!m_host.SelectWorkPosition(t)) return;
        // A position carries no rotation, hence the null pointer; A, B and C keep their values.
        m_kernel.ConvertWorkTablePos(&t, nullptr);
        m_values[0] = t.x, m_values[1] = t.y, m_values[2] = t.z;
        Apply();
    }
}

void DxfGeneralModel::SetLineWidthItem(int item) {
    if (item < 0 || item > 2) return;
    m_lineWidthItem = item;
    m_kernel.SetLineWidth(item + 1);
    m_host.RedrawViews();
}

// ---------------------------------------------------------------- the dialog

DxfDisplayModel::DxfDisplayModel(DxfDisplayCalls& kernel, DxfDisplayHost& host, int decimals)
    : m_kernel(kernel), m_host(host), m_decimals(decimals), m_layerPage(kernel, host, m_clipboard, decimals),
      m_general(kernel, host, decimals) {
    // The callback holds this object's address, so the model must not be copied or moved while the
    // page can still call it.
    m_layerPage.onViewNormal = [this](int layer) { ViewNormal(layer); };
}

void DxfDisplayModel::Redraw() {
    m_kernel.ClearPickInfo();
    m_host.RedrawViews();
}

void DxfDisplayModel::Open() {
    // Must be read before the switch is forced on below, or ShowStateAtStart would lose the state
    // found at opening.
    m_showAtStart = m_kernel.ShowSwitch();
    m_showChecked = m_showAtStart;
    m_kernel.SetDisplayMode(1);
    EnableControls(m_showAtStart);
    m_layerPage.Start();
    m_general.Start();
    RefreshFileList();
    m_layerPage.RefreshLayerList(false);
    // The dialog always opens with the drawing, the holes and the layer axes shown.
    m_showChecked = true;
    m_busy = false;
    m_kernel.SetShowSwitch(true);
    m_kernel.InitHoleReport();
    m_kernel.SetShowHole(1);
    m_kernel.InitHoleState(1);
    m_kernel.EnableLayerAxis(true);
    EnableControls(true);
    m_host.RedrawViews();
}

void DxfDisplayModel::RefreshFileList() {
    const int files = m_kernel.FileCount();
    m_fileRows = files < 0 ? 0 : files;
}

// The second column takes the remainder, so truncation loses no pixel: a width of 101 gives 80 and
// 21.
std::array<int, 2> DxfDisplayModel::FileColumnWidths(int w) {
    const int first = static_cast<int>(0.8 * w);
    return {first, w - first};
}

// Rows are checked against the cached count, so RefreshFileList has to run after files are loaded
// or unloaded.
std::wstring DxfDisplayModel::FileCell(int row, int column) const {
    if (row < 0 || row >= m_fileRows) return {};
    if (column == 0) return m_kernel.FilePath(row);
    if (column == 1) return std::to_wstring(m_kernel.FileLayerCount(row));
    return {};
}

void DxfDisplayModel::SelectFile(int row, int* scrollRow) {
    // The file must be set before the refresh, which searches for the first layer belonging to it.
    m_layerPage.SetSelectedFile(row);
    m_layerPage.RefreshLayerList(true, scrollRow);
}

void DxfDisplayModel::Load() {
    std::wstring path;
    bool allLayers = false;
    if (!m_host.RunFileDialog(path, allLayers)) return;
    if (path.empty()) return;
    // Cut to the field, the path would name another file, which would be loaded in its place.
    if (platform::Utf16Length(path) > kPathChars) {
        m_host.ShowMessageDialog();
        return;
    }
    m_host.StartLoadJob(path, allLayers);
}

void DxfDisplayModel::OnBusy(bool on) {
    m_busy = on;
    EnableControls(!on);
}

void DxfDisplayModel::OnLoadResult(long long result) {
    // Negative results and 1 leave lists and views untouched; 0 and results from 2 up refresh
    // them.
    if (result < 0 || result == 1) return;
    m_host.RefreshMessagePane();
    m_kernel.UpdateDisplayLists();
    Redraw();
    RefreshFileList();
    EnableControls(true);
    m_layerPage.RefreshLayerList(false);
}

void DxfDisplayModel::ShowToggled(bool checked) {
    m_showChecked = checked;
    m_kernel.SetShowSwitch(checked);
    EnableControls(checked);
    Redraw();
}

// The row doubles as the kernel's file index, from which the path is fetched. Both lists are
// recounted afterwards because the removed file takes its row and its layers along.
void DxfDisplayModel::UnloadSelected(int row) {
    if (row < 0 || row >= m_fileRows) return;
    m_kernel.Unload(m_kernel.FilePath(row));
    RefreshFileList();
    m_layerPage.RefreshLayerList(false);
    EnableControls(m_showChecked);
    m_kernel.UpdateDisplayLists();
    Redraw();
}

void DxfDisplayModel::UnloadAll() {
    m_kernel.UnloadAll();
    RefreshFileList();
    m_layerPage.RefreshLayerList(false);
    EnableControls(m_showChecked);
    m_kernel.UpdateDisplayLists();
    Redraw();
}

// Returns the kernel to the same display mode that Open sets. Any negative row means that no layer
// is current.
void DxfDisplayModel::CloseChildDialogs(int selectedLayerRow) {
    m_child = DxfChild::None;
    m_kernel.SetDisplayMode(1);
    m_kernel.SetCurrentLayer(selectedLayerRow < 0 ? -1 : selectedLayerRow);
    m_kernel.UpdateDisplayLists();
    Redraw();
}

// Adds to the layer's own translation and leaves its rotation alone: (10, 0, 0) with an adjustment
// of (2, -1, 0) becomes (12, -1, 0). Each call adds again, so it must run once per application.
// Redrawing is left to the caller.
bool DxfDisplayModel::ApplyAdjust(bool picked, int layer) {
    if (m_child != DxfChild::Adjust || !picked) return false;
    const DxfPoint t = m_kernel.AdjustTranslation();
    DxfLayerRecord r;
    if (layer < 0 || layer >= m_kernel.LayerCount() || !m_kernel.GetLayer(layer, r)) return false;
    r.translation.x += t.x;
    r.translation.y += t.y;
    r.translation.z += t.z;
    m_kernel.SetLayer(layer, r);
    m_kernel.BuildLayerMc(layer);
    return true;
}

void DxfDisplayModel::TakeThreeView() {
    if (m_child != DxfChild::ThreeView) return;
    const int records = m_kernel.LayerRecordCount();
    for (int i = 0; i < records; ++i) {
        DxfPoint t, rot;
        // Only a result of 1 carries a placement; other layers keep their own. The record count
        // comes from a different call than the layer count, so the index is checked against both.
        if (m_kernel.Get3ViewTransRot(i, t, rot) != 1 || i >= m_kernel.LayerCount()) continue;
        DxfLayerRecord r;
        if (!m_kernel.GetLayer(i, r)) continue;
        // Written in two stages: the first build sees the new translation with the old rotation,
        // the second sees both new.
        r.translation = t;
        m_kernel.SetLayer(i, r);
        m_kernel.BuildLayerMc(i);
        r.rotation = rot;
        m_kernel.SetLayer(i, r);
        m_kernel.BuildLayerMc(i);
    }
}

void DxfDisplayModel::ViewNormal(int layer) {
    const int view = m_host.ActiveViewNumber();
    // Without an active child frame there is no view to turn, so the request is dropped.
    if (view < 0) return;
    m_kernel.SetLayerVerticalView(view, layer);
    m_kernel.FitLayerView(view, layer);
    m_host.RepaintActiveView();
}

// Undoes the hole display and layer axes that Open switched on, and leaves no layer current. It
// does not test for a running load job itself; callers ask CanClose first.
void DxfDisplayModel::Close() {
    m_kernel.TermHoleReport();
    m_kernel.SetShowHole(0);
    m_kernel.InitHoleState(0);
    m_kernel.SetCurrentLayer(-1);
    m_kernel.EnableLayerAxis(false);
    m_host.DialogClosed();
}
