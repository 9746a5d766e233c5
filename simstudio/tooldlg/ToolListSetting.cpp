/*
 * Drives the tool-list window by turning rows, selections and buttons into kernel calls and view
 * updates. Open builds one linked list of items per tool list through the kernel, and Close gives
 * them up again, so the other calls belong between the two. A row number counts shown items only;
 * ItemAtRow resolves it and remembers the last row and item of each list. Whatever changes the
 * items or the show mask must therefore drop that memory, fetch the view again and set the new row
 * count. Loading, deleting and exchanging hold back redrawing until this is done.
 */
#include "simstudio/tooldlg/ToolListSetting.h"

#include "simstudio/tooldlg/ToolListOpen.h"
#include "platform/Utf16.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Named tools all share this number, so they must be told apart by name.
constexpr long kNamedTool = -2;
constexpr std::uint32_t kTextIds[] = {20056, 20055, 20057};
constexpr std::uint32_t kEdgeIds[] = {20038, 20039, 20040, 20041, 20042};
constexpr std::uint32_t kFaceMillIds[] = {2630, 2628, 2629, 2631, 2632, 2633, 2634, 2635, 2636};
// The tool, holder and offset kinds whose deletion marks the tool data modified.
constexpr std::uint32_t kToolDataKinds = 0x3F000000;

std::unique_ptr<tagGUIPackParams> ClearedPack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    return pack;
}

// Indexes outside the array give a static empty string, so the returned reference is valid in that
// case too.
template <std::size_t N>
const std::wstring& Label(const std::array<std::wstring, N>& labels, long index) {
    static const std::wstring none;
    return index >= 0 && static_cast<std::size_t>(index) < N ? labels[static_cast<std::size_t>(index)] : none;
}

// Holder number 0 is left out of both deletions.
bool IsHolderZero(const tagToolViewItem& item) {
    return (item.flags & tool_item::kHolder) != 0 && item.number == 0;
}

} // namespace

std::vector<ToolSettingTab> ToolSettingTabs(std::uint32_t productMode) {
    const ToolSettingTab mill{ToolSettingPage::kMill, 20114}, turn{ToolSettingPage::kTurn, 20083};
    // Bit 0x08 is tested first and wins: mode 0x28 gives both tabs with turning in front, while
    // 0x20 alone gives just milling.
    if (productMode & 0x08) return {turn, mill};
    if (productMode & 0x20) return {mill};
    return {mill, turn};
}

CToolSettingModel::CToolSettingModel(ToolListCalls& kernel, ToolSettingView& view, int allowSelect, int decimals)
    : m_kernel(kernel), m_view(view), m_allowSelect(allowSelect), m_decimals(decimals) {
    // Row -1 means that nothing is remembered for the list.
    m_cachedRow.fill(-1);
}

std::vector<std::wstring> CToolSettingModel::Open(std::vector<std::wstring> kindNames) {
    std::vector<std::wstring> names;
    long lists = m_kernel.guiGetTUDCnt();
    // The per-list arrays have kToolListSlots entries, so further lists are ignored.
    if (lists > kToolListSlots) lists = kToolListSlots;
    for (int i = 0; i < lists; ++i) {
        names.push_back(ToolListName(i));
        // The list is sorted before its view is created, and the show mask is set once the view
        // exists.
        m_kernel.guiSortToollist(i);
        m_views[static_cast<std::size_t>(i)] = m_kernel.guiTool_CreateView(i);
        m_kernel.guiTool_SetViewShowMode(i, m_showMask);
    }
    m_view.SelectListInChooser(m_currentList);
    RefreshPathAndCount();
    m_kernel.guiCheckDefaultHolder(m_currentList);

    m_kindNames = std::move(kindNames);
    const double rotation = m_kernel.guiGetToolSettingCoordRotY(m_currentList);
    // The angle is a floating-point value, hence the tolerance. At 90 degrees the direction names
    // turn with the coordinate system: orientation 0 reads "+X" instead of "+Z".
    if (std::fabs(rotation - 90.0) < 1e-10) m_directionLabels = {L"+X", L"+Z", L"-X", L"-Z"};
    else m_directionLabels = {L"+Z", L"-X", L"-Z", L"+X"};
    for (std::size_t i = 0; i < 3; ++i)
        m_handLabels[i] = ToolText(kTextIds[i]);
    m_handLabels[3].clear();
    // There are five edge texts; the label of any further letter stays empty.
    for (std::size_t i = 0; i < m_edgeShapeLabels.size(); ++i)
        m_edgeShapeLabels[i] = i < std::size(kEdgeIds) ? ToolText(kEdgeIds[i]) : std::wstring();
    // The label array must not be longer than kFaceMillIds, since its size alone bounds the index.
    for (std::size_t i = 0; i < m_faceMillLabels.size(); ++i)
        m_faceMillLabels[i] = ToolText(kFaceMillIds[i]);
    m_view.SetRowCount(ShownCount());
    return names;
}

void CToolSettingModel::Close() {
    const long lists = m_kernel.guiGetTUDCnt();
    // The holder check runs while the views still exist, and each list that fails it brings up a
    // message of its own.
    for (int i = 0; i < lists && i < kToolListSlots; ++i)
        if (m_kernel.guiTool_CheckAllExistHolder(i) != 0) m_view.ShowMessageDialog();
    m_kernel.guiTool_FreeView();
    // The stored views and items point into what the kernel has just released, so none of them may
    // survive this call.
    m_views.fill(nullptr);
    m_cachedItem.fill(nullptr);
    m_cachedRow.fill(-1);
    m_kernel.guiTermToolLib();
}

// A list without a view counts as empty.
int CToolSettingModel::ShownCount() const {
    const tagToolView* view = m_views[static_cast<std::size_t>(m_currentList)];
    return view != nullptr ? view->shown : 0;
}

// Clears the memory of the current list alone; ApplyShowMask has to clear it for every list.
void CToolSettingModel::ResetCache() {
    m_cachedRow[static_cast<std::size_t>(m_currentList)] = -1;
    m_cachedItem[static_cast<std::size_t>(m_currentList)] = nullptr;
}

// The row memory is kept per list, so changing lists needs no reset. An index out of range changes
// nothing.
void CToolSettingModel::SelectList(int list) {
    if (list < 0 || list >= kToolListSlots) return;
    m_currentList = list;
    m_view.SetPagesList(list);
    RefreshPathAndCount();
}

void CToolSettingModel::ToggleShow(int buttonId) {
    std::uint32_t bits = 0;
    switch (buttonId) {
    case tool_setting::kShowTools: bits = tool_item::kTools; break;
    case tool_setting::kShowHolders: bits = tool_item::kHolder; break;
    case tool_setting::kShowAttachments: bits = tool_item::kAttachments; break;
    case tool_setting::kShowD: bits = tool_item::kOffsetD; break;
    case tool_setting::kShowH: bits = tool_item::kOffsetH; break;
    case tool_setting::kShowP: bits = tool_item::kOffsetP; break;
    default: return;
    }
    // Exclusive-or flips the kind's bits, so a second press of the same button restores the former
    // mask.
    m_showMask ^= bits;
    ApplyShowMask();
}

void CToolSettingModel::ApplyShowMask() {
    for (int i = 0; i < kToolListSlots; ++i)
        m_kernel.guiTool_SetViewShowMode(i, m_showMask);
    // The mask changes the shown rows of every list: a row walked on another list no longer holds
    // its item there.
    m_cachedRow.fill(-1);
    m_cachedItem.fill(nullptr);
    m_views[static_cast<std::size_t>(m_currentList)] = m_kernel.guiTool_GetView(m_currentList);
    m_view.SetRowCount(ShownCount());
}

void CToolSettingModel::RefreshPathAndCount() {
    const auto pack = ClearedPack();
    PackIntSlot(*pack, 0) = 3;
    PackIntSlot(*pack, 1) = m_currentList;
    std::wstring path;
    // If the kernel reports no path, the view is given an empty text, which replaces the path of
    // the list shown before.
    if (m_kernel.guiGetPathName(pack.get()) == 0) path = platform::GetUtf16(pack->szPath[0]);
    m_view.SetPathText(path);
    m_view.SetRowCount(ShownCount());
}

// Finds the item of a shown row, or null for a negative row, a row past the end or a list without
// items. Reading rows in ascending order is cheap because the walk goes on from the last item
// found. For items A, hidden B, C and D, row 1 is C; asking for row 2 next takes one step to D.
tagToolViewItem* CToolSettingModel::ItemAtRow(int row) {
    const auto list = static_cast<std::size_t>(m_currentList);
    tagToolView* view = m_views[list];
    if (view == nullptr || view->first == nullptr || row < 0) return nullptr;
    int& cachedRow = m_cachedRow[list];
    tagToolViewItem*& cachedItem = m_cachedItem[list];
    // The walk follows next pointers only, so an earlier row has to be sought from the head again.
    if (row < cachedRow) cachedItem = nullptr;
    tagToolViewItem* item = nullptr;
    if (cachedItem != nullptr) {
        item = cachedItem;
        // Hidden items are passed without using up a step. Asking for the same row again takes no
        // step and returns the remembered item.
        for (int steps = row - cachedRow; steps > 0 && item != nullptr;) {
            item = item->next;
            if (item != nullptr && (item->flags & tool_item::kShown)) --steps;
        }
    } else {
        // Starting at -1 makes the first shown item row 0.
        int seen = -1;
        for (item = view->first; item != nullptr; item = item->next)
            if ((item->flags & tool_item::kShown) && ++seen == row) break;
    }
    // The row lies past the end; forgetting the position makes the next request start at the head.
    if (item == nullptr) {
        cachedRow = -1;
        cachedItem = nullptr;
        return nullptr;
    }
    cachedRow = row;
    cachedItem = item;
    return item;
}

ToolSettingCell CToolSettingModel::Cell(int row, int column) {
    ToolSettingCell cell;
    const tagToolViewItem* item = ItemAtRow(row);
    // A row without an item gives a blank cell, so a request for a row that has just disappeared
    // does no harm.
    if (item == nullptr) return cell;
    const std::uint32_t flags = item->flags;
    const bool mill = (flags & tool_item::kMill) != 0;
    const bool turn = (flags & tool_item::kTurn) != 0;
    const int icon = item->icon;
    switch (column) {
    case 0:
        if (item->number == kNamedTool) {
            // The length is bounded by the array because the name may fill it without a
            // terminating zero.
            const std::wstring name(item->name, ::wcsnlen(item->name, std::size(item->name)));
            const std::size_t dollar = name.find(L'$');
            // Only the part from the first dollar sign is shown: "AB$CD" gives "$CD". A name
            // without one leaves the text empty.
            if (dollar != std::wstring::npos) cell.text = name.substr(dollar);
        } else {
            cell.text = ToolFormat(L"%ld", static_cast<long>(item->number));
        }
        if (mill || turn) {
            // Tools take their picture row from the colour. The other groups have a fixed row, and
            // their column is the icon less the group's first icon: an offset with icon 37 uses
            // column 1.
            cell.pictureRow = item->colour;
            cell.pictureColumn = icon;
        } else if (flags & tool_item::kHolder) {
            cell.pictureRow = kHolderPictureRow;
            cell.pictureColumn = icon - 30;
        } else if (flags & tool_item::kOffsets) {
            cell.pictureRow = kOffsetPictureRow;
            cell.pictureColumn = icon - 36;
        } else if (flags & tool_item::kAttachments) {
            cell.pictureRow = kAttachmentPictureRow;
            cell.pictureColumn = icon - 39;
        }
        break;
    case 1:
        // The icon number also indexes the kind names passed to Open, so the order of those names
        // matters.
        if (icon >= 0 && static_cast<std::size_t>(icon) < m_kindNames.size())
            cell.text = m_kindNames[static_cast<std::size_t>(icon)];
        break;
    case 2: cell.text.assign(item->comment, ::wcsnlen(item->comment, std::size(item->comment))); break;
    case 3:
        if (mill) {
            const std::wstring sizes = ToolFormat(L"D:%.4lf  L:%.4lf  E:%.4lf", item->size1, item->size2, item->edgeLength);
            // Tip types count from 1 and labels from 0: type 1 uses label 0, and type 0 leaves the
            // label empty before the sizes.
            cell.text = (flags & tool_item::kOwnFaceMillKind)
                            ? Label(m_faceMillLabels, item->tipType - 1) + L"  " + sizes
                            : sizes;
        } else if (turn) {
            cell.text = ToolFormat(L"V:%ls  LR:%ls  C:%ls", Label(m_directionLabels, item->orientation).c_str(),
                                   Label(m_handLabels, item->side).c_str(),
                                   Label(m_edgeShapeLabels, item->letter).c_str());
        } else if (flags & tool_item::kHolder) {
            cell.text = ToolFormat(L"D:%.4lf  L:%.4lf", item->size1, item->size2);
        } else if (flags & (tool_item::kOffsetD | tool_item::kOffsetH)) {
            cell.text = ToolLengthText(item->offset, m_decimals);
        } else if (flags & tool_item::kOffsetP) {
            // The first entry is a plain integer, printed in brackets; the next three hold float
            // bits and have to be reinterpreted.
            cell.text = ToolFormat(L"X:%.4lf  Z:%.4lf  R:%.4lf  [ %ld ]", ToolSlotFloat(item->pdata[1]),
                                   ToolSlotFloat(item->pdata[2]), ToolSlotFloat(item->pdata[3]),
                                   static_cast<long>(item->pdata[0]));
        } else {
            cell.text = L"--";
        }
        break;
    case 4: cell.text = mill ? ToolLengthText(item->reach, m_decimals) : L"--"; break;
    case 5: cell.text = mill ? ToolFormat(L"%ld", static_cast<long>(item->holderId)) : L"--"; break;
    default: break;
    }
    // Being unusable takes precedence: an item that also has a face mill defect gets the unusable
    // colour, not red.
    if (item->unusableInSetUp != 0) {
        cell.ownColours = true;
        cell.textColour = tool_setting::kUnusableText;
        cell.backColour = tool_setting::kWhite;
    } else if ((flags & tool_item::kOwnFaceMillKind) && item->faceMillDefect != 0) {
        cell.ownColours = true;
        cell.textColour = tool_setting::kRed;
        cell.backColour = tool_setting::kWhite;
    }
    return cell;
}

// Shared end of loading and saving, which is also reached when the kernel reported an error. The
// mask goes back to all kinds together with the buttons, as the two must agree for ToggleShow's
// flipping to match what the buttons show. Redrawing, which the callers switched off, comes back
// on last.
void CToolSettingModel::AfterFileLoad() {
    m_kernel.guiCheckDefaultHolder(m_currentList);
    RefreshPathAndCount();
    m_view.SelectListInChooser(m_currentList);
    m_view.CheckAllShowButtons();
    m_showMask = tool_item::kAllKinds;
    ApplyShowMask();
    m_view.SetRedraw(true);
}

void CToolSettingModel::LoadToolFile() {
    const bool add = m_view.ShiftHeld();
    // With Shift held the file is added to the list, so the question about unsaved changes is left
    // out.
    if (!add && !m_view.QuerySaveModified(m_currentList)) return;
    const auto chosen = m_view.ChooseToolFile(false, m_currentList);
    // Leaving here is still harmless for the display, because redrawing is not yet switched off.
    // The check also keeps the chosen list within the per-list arrays.
    if (!chosen || chosen->list < 0 || chosen->list >= kToolListSlots) return;
    m_currentList = chosen->list;
    m_view.SetPagesList(m_currentList);
    m_view.SetRedraw(false);
    if (m_kernel.guiLoadTolFile(m_currentList, chosen->path.c_str(), 1, add) < 0) m_view.ShowMessageDialog();
    m_view.SetToolModified(false);
    // Only list 0 has a watched file to refresh.
    if (m_currentList == 0) m_view.RefreshWatchedToolFile();
    AfterFileLoad();
}

void CToolSettingModel::SaveToolFile() {
    const auto chosen = m_view.ChooseToolFile(true, m_currentList);
    if (!chosen || chosen->list < 0 || chosen->list >= kToolListSlots) return;
    m_currentList = chosen->list;
    m_view.SetPagesList(m_currentList);
    m_view.SetRedraw(false);
    // Any nonzero result counts as failure; the modified mark is then left as it was.
    if (m_kernel.guiSaveTolFile(m_currentList, chosen->path.c_str()) != 0) {
        m_view.ShowMessageDialog();
    } else {
        // The file just written is loaded back in replacing mode, so the list shows what the file
        // holds.
        if (m_kernel.guiLoadTolFile(m_currentList, chosen->path.c_str(), 1, false) < 0) m_view.ShowMessageDialog();
        m_view.SetToolModified(false);
        if (m_currentList == 0) m_view.RefreshWatchedToolFile();
    }
    AfterFileLoad();
}

void CToolSettingModel::PickForMounting() {
    m_selList = 0;
    const std::vector<int> rows = m_view.SelectedRows();
    // With several rows selected, only the first one reported counts.
    const tagToolViewItem* item = rows.empty() ? nullptr : ItemAtRow(rows.front());
    // Named tools are refused because their shared number would not say which one to mount; they
    // end in the error below, as do holders and offsets.
    if (item != nullptr && (item->flags & tool_item::kTools) && item->number != kNamedTool) {
        m_selList = m_currentList;
        m_selToolNumber = item->number;
    } else if (item != nullptr && (item->flags & tool_item::kAttachments)) {
        m_selList = m_currentList;
        m_selAttachmentNumber = item->number;
    } else {
        m_view.ShowError(40037);
    }
}

void CToolSettingModel::RebuildView() {
    // The remembered item belongs to the old view and must be forgotten before any row is looked
    // up in the new one.
    ResetCache();
    tagToolView* view = m_kernel.guiTool_CreateView(m_currentList);
    m_views[static_cast<std::size_t>(m_currentList)] = view;
    // The mask is applied to the new view before its shown rows are counted.
    if (view != nullptr) m_kernel.guiTool_SetViewShowMode(m_currentList, m_showMask);
    m_view.SetRowCount(ShownCount());
}

// Deletes whatever carries the mark, so callers set the marks first and must not touch their item
// pointers afterwards.
void CToolSettingModel::DeleteMarkedItems() {
    m_view.SetRedraw(false);
    m_kernel.guiTool_Delete(m_currentList);
    RebuildView();
    m_view.SetRedraw(true);
}

void CToolSettingModel::DeleteSelected() {
    if (m_views[static_cast<std::size_t>(m_currentList)] == nullptr) return;
    const std::vector<int> rows = m_view.SelectedRows();
    if (rows.empty()) return;
    if (m_view.AskYesNo(40012) != ToolSettingAnswer::kYes) return;
    // Every row is resolved before anything is marked: the rows stay as they are until the deletion.
    std::vector<tagToolViewItem*> items;
    for (int row : rows)
        if (tagToolViewItem* item = ItemAtRow(row); item != nullptr && !IsHolderZero(*item)) items.push_back(item);
    std::uint32_t marked = 0;
    for (tagToolViewItem* item : items) {
        m_kernel.guiTool_SetFlags(item, tool_item::kMarked);
        // The kinds are gathered now because the items can no longer be read after the deletion.
        marked |= item->flags & tool_item::kAllKinds;
    }
    // This happens when holder 0 was the only thing selected: no rebuild follows and nothing is
    // marked modified.
    if (items.empty()) return;
    DeleteMarkedItems();
    if (marked & kToolDataKinds) {
        m_view.SetToolModified(true);
        m_kernel.guiSetMinToolDia();
    }
    if (marked & tool_item::kAttachments) m_view.SetAttachmentModified();
}

void CToolSettingModel::DeleteAll() {
    tagToolView* view = m_views[static_cast<std::size_t>(m_currentList)];
    if (view == nullptr || view->first == nullptr) return;
    if (m_view.AskYesNo(40063) != ToolSettingAnswer::kYes) return;
    std::uint32_t marked = 0;
    bool any = false;
    // The walk does not test kShown, so items hidden by the show buttons are deleted as well.
    for (tagToolViewItem* item = view->first; item != nullptr; item = item->next) {
        if (IsHolderZero(*item)) continue;
        m_kernel.guiTool_SetFlags(item, tool_item::kMarked);
        marked |= item->flags & tool_item::kAllKinds;
        any = true;
    }
    if (!any) return;
    DeleteMarkedItems();
    if (marked & kToolDataKinds) {
        m_view.SetToolModified(true);
        m_kernel.guiSetMinToolDia();
    }
    if (marked & tool_item::kAttachments) m_view.SetAttachmentModified();
}

void CToolSettingModel::ExchangeNumbers() {
    if (m_views[static_cast<std::size_t>(m_currentList)] == nullptr) return;
    const std::vector<int> rows = m_view.SelectedRows();
    if (rows.size() != 2) {
        m_view.ShowInformation(20636);
        return;
    }
    if (m_view.AskYesNo(40105) != ToolSettingAnswer::kYes) return;
    const tagToolViewItem* first = ItemAtRow(rows[0]);
    // Numbers and kinds are copied out before the exchange. A row that resolves to no item counts
    // as not being a tool and stops it further down.
    const long a = first ? first->number : 0;
    const bool firstTool = first && (first->flags & tool_item::kTools);
    const tagToolViewItem* second = ItemAtRow(rows[1]);
    const long b = second ? second->number : 0;
    const bool secondTool = second && (second->flags & tool_item::kTools);
    // A named tool has no number of its own to exchange: swapping -2 would renumber every named tool.
    if (!firstTool || !secondTool || a == kNamedTool || b == kNamedTool) return;
    m_view.SetRedraw(false);
    m_kernel.guiTool_Switch(m_currentList, a, b);
    // The exchange changes item numbers, so the view is created anew rather than merely counted
    // again.
    RebuildView();
    m_view.SetRedraw(true);
    m_view.SetToolModified(true);
    m_kernel.guiSetMinToolDia();
}

void CToolSettingModel::OpenRow(int row) {
    const tagToolViewItem* item = ItemAtRow(row);
    if (item == nullptr) return;
    ToolDialogRequest request;
    const std::uint32_t flags = item->flags;
    // The kind is decided by the first flag that matches; an item with none of them opens nothing.
    if (flags & tool_item::kMill) request.kind = ToolDialogKind::kMill;
    else if (flags & tool_item::kTurn) request.kind = ToolDialogKind::kTurn;
    else if (flags & tool_item::kHolder) request.kind = ToolDialogKind::kHolder;
    else if (flags & tool_item::kOffsetD) request.kind = ToolDialogKind::kOffsetD;
    else if (flags & tool_item::kOffsetH) request.kind = ToolDialogKind::kOffsetH;
    else if (flags & tool_item::kOffsetP) request.kind = ToolDialogKind::kOffsetP;
    else if (flags & tool_item::kAttachments) request.kind = ToolDialogKind::kAttachment;
    else return;
    request.list = m_currentList;
    request.number = item->number;
    // The number -2 does not identify a named tool, so its full name goes along, including the
    // part that column 0 leaves out.
    if (item->number == kNamedTool && (flags & tool_item::kTools))
        request.longName.assign(item->name, ::wcsnlen(item->name, std::size(item->name)));
    request.mode = 1;
    request.parent = m_view.Window();
    request.notify = m_view.Window();
    OpenToolDialog(request);
    m_view.FocusList();
}

void CToolSettingModel::OpenOffsetTable(int buttonId) {
    ToolDialogRequest request;
    switch (buttonId) {
    case tool_setting::kTableD: request.kind = ToolDialogKind::kOffsetD; break;
    case tool_setting::kTableH: request.kind = ToolDialogKind::kOffsetH; break;
    case tool_setting::kTableP: request.kind = ToolDialogKind::kOffsetP; break;
    default: return;
    }
    // No number is set, unlike in OpenRow, so the request keeps its default one.
    request.list = m_currentList;
    request.mode = 1;
    request.parent = m_view.Window();
    request.notify = m_view.Window();
    OpenToolDialog(request);
    m_view.FocusList();
}

// Updates the list after an item of the given kind has changed, then selects that item's row. The
// kernel's current item tells which one it is. For kinds that neither branch reads, or when
// reading fails, the rows are refreshed and the selection stays as it was.
void CToolSettingModel::OnItemChanged(std::uint32_t kindBit) {
    m_view.SetRedraw(false);
    ResetCache();
    const auto pack = ClearedPack();
    bool read = false;
    // This mask is kToolDataKinds without 0x04000000; holders are read through their own call
    // below.
    if (kindBit & 0x3B000000u) {
        read = m_kernel.guiGetCurToollistData(0x800005, pack.get(), nullptr) >= 0;
    } else if (kindBit & tool_item::kHolder) {
        read = m_kernel.guiGetCurHolderlistData(9, pack.get(), nullptr) >= 0;
    }
    // The view is fetched again before counting and searching, so that both use the kernel's
    // present items.
    m_views[static_cast<std::size_t>(m_currentList)] = m_kernel.guiTool_GetView(m_currentList);
    m_view.SetRowCount(ShownCount());
    if (read) {
        const long number = PackIntSlot(*pack, 1);
        // The kernel hands a named tool's long name in string slot 0.
        const std::wstring name = ToolPackText(*pack, 0);
        // The old selection goes even if the changed item is hidden at present, in which case no
        // row ends up selected.
        m_view.DeselectAllRows();
        int row = 0;
        const tagToolView* view = m_views[static_cast<std::size_t>(m_currentList)];
        for (const tagToolViewItem* item = view ? view->first : nullptr; item != nullptr; item = item->next) {
            // Hidden items must not advance the row, or it would differ from the numbering
            // ItemAtRow uses.
            if ((item->flags & tool_item::kShown) == 0) continue;
            // The number alone is not enough, since a tool and an offset may both be number 5; the
            // kind decides. Named tools share -2, so for them the name must match too.
            if ((item->flags & kindBit) && item->number == number &&
                (number != kNamedTool ||
                 name == std::wstring(item->name, ::wcsnlen(item->name, std::size(item->name))))) {
                m_view.SelectAndFocusRow(row);
                break;
            }
            ++row;
        }
    }
    m_view.SetRedraw(true);
}
