/*
 * Keeps one value and an outline in step between the window, the row list and the kernel's tool
 * list, tool library and preview. After a load, Show spreads m_p6 and m_buffer to the value box
 * and m_rows; before a store or a preview, Read gathers them back. In between, the box and the
 * rows hold the user's edits, so m_p6 and m_buffer may lag behind. For the tool list and the
 * preview, the kind and value travel in a parameter pack and the points in a separate buffer.
 */
#include "simstudio/tooldlg/ToolMillUserParam.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolKindTables.h"
#include "simstudio/tooldlg/ToolTurnModel.h"

#include <cwchar>
#include <vector>

namespace {

constexpr unsigned long kShapeFlag = 0x10;
constexpr long kToolItem = 3, kToolLibrary = 1;
constexpr int kKindIntSlot = 4, kValueSlot = 6;
constexpr long kValueParam = 3;
constexpr int kDxfButton = 1775;

} // namespace

ToolMillUserParamModel::ToolMillUserParamModel(ToolMillParamWindow& window, ToolMillCalls& kernel,
                                               ToolTurnCalls& points, const CToolCatalog& catalog, int decimals)
    : m_window(window), m_kernel(kernel), m_points(points), m_catalog(catalog), m_decimals(decimals) {}

bool ToolMillUserParamModel::CreatePage(long channel, long kind, bool, bool) {
    m_channel = channel;
    m_kind = kind;
    if (!m_window.CreateWindow()) return false;
    m_window.SetText(1751, ToolString(20205));
    m_window.SetText(1010, ToolString(20081));
    m_window.SetText(1769, ToolString(20140));
    m_window.SetText(kDxfButton, L"DXF " + ToolString(20009));
    std::wstring name;
    m_catalog.GetKindName(m_kind, name);
    m_window.SetText(1011, name);
    m_window.ShowKindPicture(MillKindRow(static_cast<std::uint32_t>(m_kind)));
    Show();
    return true;
}

void ToolMillUserParamModel::Show() {
    m_window.SetText(kMillUserValueCombo, ToolNumberText(m_p6, m_decimals));
    m_rows.UnpackPoints(m_buffer.data());
}

void ToolMillUserParamModel::Read() {
    // Text that is no number reads as 0, and the value takes the precision the box shows.
    m_p6 = std::wcstod(m_window.GetText(kMillUserValueCombo).c_str(), nullptr);
    m_rows.PackPoints(m_buffer.data());
}

void ToolMillUserParamModel::InitNewTool() {
    m_p6 = 0;
    m_buffer.fill(0);
    Show();
}

void ToolMillUserParamModel::LoadFromToolList(long number, const wchar_t* name) {
    // A non-zero result skips the read: the old value and points stay and are shown again, which
    // drops edits not yet gathered by Read.
    if (m_kernel.guiSetNextToolItem(m_channel, kToolItem, number, name) == 0) {
        m_buffer.fill(0);
        tagGUIPackParams pack{};
        // Filled in before the call, since the same pack carries the kind in and the value out.
        PackIntSlot(pack, kKindIntSlot) = static_cast<int32_t>(m_kind);
        m_points.guiGetCurToollistData(kShapeFlag, &pack, m_buffer.data());
        m_p6 = pack.dValue[kValueSlot];
    }
    Show();
}

void ToolMillUserParamModel::LoadFromLibrary(long entry) {
    tagGUIPackParams pack{};
    m_buffer.fill(0);
    m_points.guiGetToolLibList(kToolLibrary, entry, &pack, m_buffer.data());
    m_p6 = pack.dValue[kValueSlot];
    Show();
}

long ToolMillUserParamModel::StoreToToolList() {
    Read();
    tagGUIPackParams pack{};
    PackIntSlot(pack, kKindIntSlot) = static_cast<int32_t>(m_kind);
    pack.dValue[kValueSlot] = m_p6;
    return m_points.guiSetCurToollistData(kShapeFlag, &pack, m_buffer.data());
}

long ToolMillUserParamModel::StoreToLibrary(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    Read();
    // Library layout of 133 doubles: the value at index 2 and the 129 point doubles from index 4
    // on. Indexes 0, 1 and 3 stay 0.
    std::vector<double> values(kMillOutlineLibraryValues, 0.0);
    values[2] = m_p6;
    std::copy(m_buffer.begin(), m_buffer.end(), values.begin() + 4);
    return m_points.guiAddToolLibList(kToolLibrary, PackIntSlot(*pack, 1), pack, values.data(),
                                      kMillOutlineLibraryValues);
}

void ToolMillUserParamModel::SendToPreview(bool fit) {
    Read();
    tagGUIPackParams pack{};
    PackIntSlot(pack, kKindIntSlot) = static_cast<int32_t>(m_kind);
    pack.dValue[kValueSlot] = m_p6;
    m_points.guiSetPreviewToolParam(kShapeFlag, &pack, m_buffer.data());
    // A failed preview brings up the messages, yet the owner is still notified.
    if (m_kernel.guiSetPreviewTool() == -1) m_window.ShowMessageDialog();
    m_window.SendToOwner(tool_msg::kPreviewRebuilt, 0, fit ? 1 : 0);
}

void ToolMillUserParamModel::GetToolLength(double& length) {
    // The caller's length acts as a floor: 50 with rows at z 20 and 80 becomes 80, and with no row
    // above 50 it stays 50.
    for (const QXTOOLUDEFDATA& row : m_rows.Rows())
        if (row.z > length) length = row.z;
}

void ToolMillUserParamModel::ResetPresetList(long index) {
    // Clearing the flag makes the next OnDropDown fill the list again.
    if (index == kValueParam) m_presetLoaded = false;
}

void ToolMillUserParamModel::OnComboChanged() {
    SendToPreview(false);
}

void ToolMillUserParamModel::OnFocus() {
    m_window.SendToOwner(tool_msg::kPresetFocus, kValueParam, 1);
}

void ToolMillUserParamModel::OnDropDown() {
    if (m_presetLoaded) return;
    FillPresetList(m_window, kMillUserValueCombo, kValueParam, m_kernel, m_decimals);
    m_presetLoaded = true;
}

void ToolMillUserParamModel::OnRowsChanged(long) {
    m_window.SendToOwner(tool_msg::kPageValueChanged, 0, -1);
}

bool ToolMillUserParamModel::ImportDxf(const std::wstring& path, const std::function<bool(long& layer)>& chooseLayer) {
    const bool ok = ImportOutlineDxf(m_points, m_rows, m_kind, kMillOutlineDxfElements, path,
                                     chooseLayer, [this] { m_window.ShowMessageDialog(); });
    SendToPreview(true);
    return ok;
}
