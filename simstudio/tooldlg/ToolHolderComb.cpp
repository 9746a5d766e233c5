/*
 * Runs the page on which a holder is combined from parts, keeping the combination itself in the
 * kernel rather than here. CreatePage makes the window and then starts the kernel's session, which
 * the destructor ends. The lists hold only row counts, and CellText supplies each cell on request.
 * After a change the handlers update the window from the kernel and send the owner a message so
 * that the preview follows.
 */
#include "simstudio/tooldlg/ToolHolderComb.h"

#include "simstudio/tooldlg/ToolCatalog.h"

#include <cmath>

using namespace holdercomb_id;

namespace {

constexpr unsigned kSelectedState = 0x2;

// A value that would print as a negative zero prints as 0.
std::wstring SizeText(double value, int decimals) {
    // With 3 decimals the half unit is 0.0005: -0.0004 becomes 0, while -0.0006 is kept and prints
    // as -0.001.
    const double halfUnit = 0.5 * std::pow(10.0, -decimals);
    if (value <= 0 && value > -halfUnit) value = 0;
    return ToolNumberText(value, decimals);
}

} // namespace

std::vector<int> HolderCombColumnWidths(int listWidth, long rows, long rowsPerPage, int scrollBarWidth,
                                        const std::vector<int>& percents) {
    std::vector<int> widths;
    if (percents.empty()) return widths;
    int usable = listWidth - 4;
    if (rows > rowsPerPage) usable -= scrollBarWidth;
    int rest = usable;
    // The last percentage is not read; that column takes what rounding leaves. A list 305 wide
    // without a scroll bar has 301 usable, so 33, 33 and 34 percent give 99, 99 and 103.
    for (std::size_t k = 0; k + 1 < percents.size(); ++k) {
        const int w = usable * percents[k] / 100;
        widths.push_back(w);
        rest -= w;
    }
    widths.push_back(rest);
    return widths;
}

ToolHolderCombParamModel::ToolHolderCombParamModel(ToolHolderCombWindow& window, ToolHolderCombCalls& kernel,
                                                   const CToolCatalog& catalog, int decimals)
    : m_window(window), m_kernel(kernel), m_catalog(catalog), m_decimals(decimals) {}

ToolHolderCombParamModel::~ToolHolderCombParamModel() {
    // Term must match an Init, and the page may be destroyed without its window ever having been
    // created.
    if (m_started) m_kernel.Term();
}

bool ToolHolderCombParamModel::CreatePage(long channel, long kind, bool /*existing*/, bool /*library*/) {
    m_channel = channel;
    m_kind = kind;
    // Init writes to the controls, so the window has to exist first. On failure the kernel is not
    // started either.
    if (!m_window.CreateWindow()) return false;
    Init();
    return true;
}

void ToolHolderCombParamModel::Init() {
    // Has to precede the calls below, which ask the kernel for sizes and counts.
    m_kernel.Init(m_channel);
    m_started = true;
    m_window.SetText(kHolderLabel, ToolString(20118));
    m_window.SetText(kShapeLabel, ToolString(20205));
    m_window.SetText(kKindName, ToolString(20178));
    m_window.SetText(kLengthLabel, ToolString(20219));
    m_window.SetText(kDiameterLabel, ToolString(1915));
    ShowSize();
    m_window.SetRowCount(kPartList, 0);
    m_kindNames.clear();
    // Kept in a member because CellText looks up a name for every cell it is asked for.
    m_catalog.GetKindNames(m_kindNames);
    m_window.SetRowCount(kItemList, m_kernel.GetHolderCount());
    m_window.FitColumns();
    UpdateButtons();
}

void ToolHolderCombParamModel::UpdateButtons() {
    const long parts = m_kernel.GetParamCount();
    m_window.EnableControl(kAdd, parts < kMaxHolderCombParts);
    for (int id : {kRemove, kUp, kDown})
        m_window.EnableControl(id, parts > 0);
}

void ToolHolderCombParamModel::ShowSize() {
    double maxX = 0, maxZ = 0;
    // Without a usable extent both fields show 0.
    if (!m_kernel.GetMinMax(maxX, maxZ)) maxX = maxZ = 0;
    m_window.SetText(kLengthEdit, SizeText(maxZ, m_decimals));
    // The X extent is measured from the axis, so 25 gives a diameter of 50.
    m_window.SetText(kDiameterEdit, SizeText(2 * maxX, m_decimals));
}

std::wstring ToolHolderCombParamModel::CellText(int listId, long row, int column) const {
    HolderCombItem item;
    if (listId == kPartList) {
        HolderCombPart part;
        // A part row holds only an index into the holder items, so it takes two lookups: row to
        // part, then part to item.
        if (!m_kernel.GetParam(row, part) || !m_kernel.Get(part.item, item)) return {};
        if (column > 1) return {};
    } else if (listId != kItemList || !m_kernel.Get(row, item)) {
        return {};
    }
    switch (column) {
    case 0:
        return std::to_wstring(item.number);
    case 1:
        // A name index outside the catalogue's list gives an empty cell instead of reading past
        // the end.
        return item.nameIndex >= 0 && item.nameIndex < static_cast<int>(m_kindNames.size())
                   ? m_kindNames[static_cast<std::size_t>(item.nameIndex)]
                   : std::wstring();
    case 2:
        return item.comment;
    default:
        return {};
    }
}

void ToolHolderCombParamModel::RefreshParts(bool fit) {
    m_window.SetRowCount(kPartList, m_kernel.GetParamCount());
    m_window.RedrawList(kPartList);
    SendToPreview(fit);
    ShowSize();
    UpdateButtons();
}

void ToolHolderCombParamModel::LoadFromHolderList(long number) {
    const long loaded = m_kernel.Set(number);
    // Only a result of 1 counts as loaded; otherwise the part list is shown empty.
    m_window.SetRowCount(kPartList, loaded == 1 ? m_kernel.GetParamCount() : 0);
    m_window.RedrawList(kPartList);
    SendToPreview(true);
    ShowSize();
    UpdateButtons();
}

long ToolHolderCombParamModel::StoreToHolderList() {
    return m_kernel.guiSetCurCombineHolderlistData();
}

void ToolHolderCombParamModel::SendToPreview(bool fit) {
    m_window.SendToOwner(tool_msg::kPreviewRebuilt, 0, fit ? 1 : 0);
}

bool ToolHolderCombParamModel::CheckValues(long number) {
    return m_kernel.guiCheckCombineHolderParams(number) == 0;
}

long ToolHolderCombParamModel::FirstSelectedPart() const {
    const std::vector<long> rows = m_window.SelectedRows(kPartList);
    return rows.empty() ? -1 : rows.front();
}

void ToolHolderCombParamModel::OnAdd() {
    // A tool file keeps eight parts of a combination; more would be lost when it is read again.
    for (long row : m_window.SelectedRows(kItemList))
        if (m_kernel.GetParamCount() < kMaxHolderCombParts) m_kernel.AddParam(row);
    // Replaces the row that OnItemChanged may have set, before RefreshParts tells the preview to
    // rebuild.
    m_kernel.SetSelectParam(-1);
    RefreshParts(true);
}

void ToolHolderCombParamModel::OnRemove() {
    const long row = FirstSelectedPart();
    if (row >= 0) m_kernel.RemoveParam(row);
    RefreshParts(false);
}

void ToolHolderCombParamModel::OnUp() {
    const long row = FirstSelectedPart();
    // Excludes both the first row, which has nothing above it, and -1 for no selection.
    if (row > 0) {
        m_kernel.SwapParam(row - 1, row);
        m_window.RedrawList(kPartList);
        // The selection follows the moved part, so pressing the button again moves the same part
        // further.
        m_window.SelectRow(kPartList, row - 1);
    }
    SendToPreview(false);
}

void ToolHolderCombParamModel::OnDown() {
    const long row = FirstSelectedPart();
    // The last row cannot move down: with 4 parts, row 3 is refused.
    if (row >= 0 && row < m_kernel.GetParamCount() - 1) {
        m_kernel.SwapParam(row, row + 1);
        m_window.RedrawList(kPartList);
        m_window.SelectRow(kPartList, row + 1);
    }
    SendToPreview(false);
}

void ToolHolderCombParamModel::OnItemChanged(long item, unsigned newState, unsigned oldState) {
    // Acts only when a row becomes selected. A change from 1 to 3 passes, while 2 to 3 is ignored
    // because the row was selected already.
    if ((newState & kSelectedState) == 0 || (oldState & kSelectedState) != 0) return;
    m_kernel.SetSelectParam(item);
    SendToPreview(true);
}

void ToolHolderCombParamModel::OnPartsClick() {
    m_kernel.SetSelectParam(-1);
    SendToPreview(true);
}
