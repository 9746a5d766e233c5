/*
 * Drives the set-up dialog's list of works, jigs and chucks. Cell turns an item into text and says
 * whether and how it can be edited; OnEndEdit and OnCommand bring edits and menu commands back
 * into m_items, then have the list redrawn and post the change with its row. Deleting and copying
 * rows are only requested from the view. Init has to run before cells are asked for, since it sets
 * the diameter mode and the collision flags that decide what is editable.
 */
#include "simstudio/workui/SetWrkJigListModel.h"

#include "simstudiores/StringTable.h"
#include "simstudiores/ToolBarsMenus.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cstdlib>

// These texts are both shown and read back. OnEndEdit compares with kOn exactly, so any other text
// counts as off.
const wchar_t* const SetWrkJigListModel::kOn = L"ON";
const wchar_t* const SetWrkJigListModel::kOff = L"OFF";

namespace {
std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(std::string(simstudiores::LoadString(id)));
}
std::wstring FirstLine(std::uint32_t id) {
    const std::wstring t = Text(id);
    // Without a line break, find returns npos and substr gives the whole text.
    return t.substr(0, t.find(L'\n'));
}
// For "a\nb\nc" this gives "b"; a text with a single line gives an empty string.
std::wstring SecondLine(std::uint32_t id) {
    const std::wstring t = Text(id);
    const std::size_t at = t.find(L'\n');
    if (at == std::wstring::npos) return {};
    const std::wstring rest = t.substr(at + 1);
    return rest.substr(0, rest.find(L'\n'));
}
constexpr std::uint32_t kCoordMenu = 606;
constexpr std::uint32_t kProgramCoordinates = 20341;
} // namespace

SetWrkJigListModel::SetWrkJigListModel(SetWrkJigCalls& kernel, SetWrkJigListView& view, std::uint32_t productMode,
                                       int decimals, bool machineModelLoaded)
    : m_kernel(kernel), m_view(view), m_mode(productMode), m_decimals(decimals), m_bMachineModel(machineModelLoaded) {}

void SetWrkJigListModel::Init() {
    m_bDiameterMode = m_kernel.guiGetParamsWJ().diameterMode ? 1 : 0;
    m_bWorkCollision = 1;
    // Jigs and chucks lose their collision column only when the kTirso bit is set and no machine
    // model is loaded.
    m_bOtherCollision = (m_mode & work_mode::kTirso) && !m_bMachineModel ? 0 : 1;
}

std::vector<WjMenuEntry> SetWrkJigListModel::PopupMenu() const {
    std::vector<WjMenuEntry> menu;
    // The first submenu of the menu resource, then the list's own commands.
    const auto entries = simstudiores::LoadMenu(kCoordMenu);
    // The menu arrives as a flat list with depths. The first depth 0 entry opens the wanted
    // submenu and the next one ends it, so depths 0, 1, 2, 1, 0, 1 yield the second and fourth
    // entries.
    bool inFirst = false;
    for (const auto& e : entries) {
        if (e.depth == 0) {
            if (inFirst) break;
            inFirst = true;
            continue;
        }
        if (e.depth != 1) continue;
        menu.push_back({e.command, e.command ? FirstLine(e.command) : std::wstring(), false});
    }
    const std::wstring program = L"(" + Text(kProgramCoordinates) + L")";
    using namespace wj_list_cmd;
    menu.push_back({kAddWorkCoord, SecondLine(kWorkCoord) + program + L"(&A)", false});
    menu.push_back({0, {}, false});
    menu.push_back({kCopyPos, FirstLine(kCopyPos) + L"(&C)", false});
    menu.push_back({kPastePos, FirstLine(kPastePos) + L"(&P)", !m_bPasteEnabled});
    menu.push_back({0, {}, false});
    menu.push_back({kTopCentre, FirstLine(kTopCentre) + L"(&T)", false});
    menu.push_back({kBottomCentre, FirstLine(kBottomCentre) + L"(&B)", false});
    menu.push_back({0, {}, false});
    // These share the labels of the plain centre commands and differ by the suffix; OnCommand
    // subtracts the centre for them instead of replacing the position.
    menu.push_back({kMinusTopCentre, FirstLine(kTopCentre) + program + L"(&U)", false});
    menu.push_back({kMinusBottomCentre, FirstLine(kBottomCentre) + program + L"(&V)", false});
    std::erase_if(menu, [](const WjMenuEntry& e) { return e.command == kRemoved; });
    return menu;
}

std::vector<WjMenuEntry> SetWrkJigListModel::PositionMenu() const {
    using namespace wj_list_cmd;
    // The coordinate watch's own commands in the menu resource do nothing here.
    const int handled[] = {kZero,      kWorkCoord,    kAddWorkCoord,   kCopyPos,          kPastePos,
                           kTopCentre, kBottomCentre, kMinusTopCentre, kMinusBottomCentre};
    std::vector<WjMenuEntry> menu;
    // A separator is only remembered here and is added once another command follows. Leading,
    // doubled and trailing ones vanish: separator, A, separator, separator, B, separator becomes
    // A, separator, B.
    bool separator = false;
    for (const WjMenuEntry& entry : PopupMenu()) {
        if (entry.command == 0) {
            separator = !menu.empty();
            continue;
        }
        if (std::find(std::begin(handled), std::end(handled), entry.command) == std::end(handled)) continue;
        if (separator) menu.push_back({0, {}, false});
        separator = false;
        menu.push_back(entry);
    }
    return menu;
}

bool SetWrkJigListModel::CanBeginEdit(std::uint32_t runningJobWord, std::uint32_t interactionWord,
                                      std::uint32_t runMode) {
    // Bit 0 or anything in the upper sixteen bits blocks editing; bits 1 to 15 do not. So
    // 0x00010000 blocks and 0x0002 passes.
    if ((runningJobWord & 0x1) || (runningJobWord & 0xFFFF0000u)) return false;
    if (interactionWord & 0x80000000u) return false;
    return runMode == 0;
}

bool SetWrkJigListModel::WorkRotationLocked() const {
    const std::uint32_t allowed = work_mode::kTool | work_mode::kKiv | work_mode::kVorn;
    // One mode bit outside the three allowed is enough to lock, even if an allowed one is set as
    // well. Diameter mode locks in every mode.
    return (m_mode & ~allowed) != 0 || m_bDiameterMode;
}

WjListCell SetWrkJigListModel::Cell(long row, int column) const {
    WjListCell cell;
    if (!ValidRow(row) || column < 0 || column >= kColumnCount) return cell;
    const WRKJIGITEM& item = m_items[static_cast<std::size_t>(row)];
    const bool work = item.kind == wj_kind::kWork;
    switch (column) {
    case 0:
        cell = {item.name, WjCellEditor::kText, true};
        break;
    case 1:
    case 2:
    case 3:
        cell = {WjLengthText(item.pos[static_cast<std::size_t>(column - 1)], m_decimals), WjCellEditor::kText, true};
        break;
    case 4:
    case 5:
    case 6: {
        // A chuck turns only about Z, which is column 6. A work follows WorkRotationLocked, and a
        // jig is editable in all three columns.
        const bool editable = item.kind == wj_kind::kChuck ? column == 6 : !(work && WorkRotationLocked());
        cell = {WjTrimmedText(item.rot[static_cast<std::size_t>(column - 4)], m_decimals), WjCellEditor::kText,
                editable};
        break;
    }
    case 7:
        // Only works have this setting; other rows keep the default cell.
        if (work) cell = {item.noCut ? kOff : kOn, WjCellEditor::kChoice, true};
        break;
    case 8: {
        const bool editable = work ? m_bWorkCollision != 0 : m_bOtherCollision != 0;
        if (editable) cell = {item.noCollisionCheck ? kOff : kOn, WjCellEditor::kChoice, true};
        break;
    }
    case 9:
        // The colour is written as a decimal number because OnEndEdit reads it back in base 10.
        cell = {std::to_wstring(item.color), WjCellEditor::kColour, !work || (m_mode & work_mode::kTool) != 0};
        break;
    default:
        break;
    }
    return cell;
}

// Whether a cell may be edited is decided in Cell and not asked again here; only row and column
// are checked.
void SetWrkJigListModel::OnEndEdit(long row, int column, const std::wstring& text) {
    if (!ValidRow(row) || column < 0 || column >= kColumnCount) return;
    WRKJIGITEM& item = m_items[static_cast<std::size_t>(row)];
    long nameChanged = 0;
    switch (column) {
    case 0:
        item.name = text;
        nameChanged = 1;
        break;
    case 1:
    case 2:
    case 3:
        item.pos[static_cast<std::size_t>(column - 1)] = WjTextToDouble(text);
        break;
    case 4:
    case 5:
    case 6:
        item.rot[static_cast<std::size_t>(column - 4)] = WjTextToDouble(text);
        break;
    case 7:
        if (text == kOn) {
            item.noCut = 0;
        } else {
            item.noCut = 1;
            // A work that is not cut is not checked either.
            if (item.noCollisionCheck == 0) item.noCollisionCheck = 1;
        }
        break;
    case 8:
        if (text == kOn) {
            item.noCollisionCheck = 0;
            // Keeps the rule that an uncut work is unchecked from the other side: with both OFF,
            // switching the check ON also switches cutting ON. Switching cutting ON in column 7
            // leaves the check as it is.
            if (item.noCut == 1) item.noCut = 0;
        } else {
            item.noCollisionCheck = 1;
        }
        break;
    case 9:
        item.color = static_cast<std::uint32_t>(std::wcstol(text.c_str(), nullptr, 10));
        break;
    default:
        return;
    }
    m_view.InvalidateList();
    m_view.PostItemChanged(row, nameChanged);
}

WjPoint SetWrkJigListModel::Centre(const WRKJIGITEM& item, long top) {
    return m_kernel.guiCalcCenterPosWJ(item.boxMin, item.boxMax, item.rot, top);
}

void SetWrkJigListModel::OnCommand(int command) {
    const long row = m_view.SelectedRow();
    if (!ValidRow(row)) return;
    WRKJIGITEM& item = m_items[static_cast<std::size_t>(row)];
    using namespace wj_list_cmd;
    switch (command) {
    case kZero:
        item.pos = {0, 0, 0};
        break;
    case kWorkCoord:
    case kAddWorkCoord: {
        // The table pointer is null when there is no table, and an empty choice leaves the item
        // untouched and unreported.
        const auto choice = m_view.ChooseWorkCoordinate(m_coordTable ? &*m_coordTable : nullptr);
        if (!choice) return;
        if (command == kWorkCoord) {
            item.pos = choice->point;
            item.rot = choice->rotation;
        } else {
            // Adding shifts the position and keeps the rotation: (10, 0, 5) plus (1, 2, 3) gives
            // (11, 2, 8).
            for (std::size_t i = 0; i < 3; ++i)
                item.pos[i] += choice->point[i];
        }
        break;
    }
    case kCopyPos:
        m_copied = item.pos;
        m_bPasteEnabled = true;
        // Copying changes no item, so it returns before the redraw and the change message.
        return;
    case kPastePos:
        if (!m_bPasteEnabled) return;
        item.pos = m_copied;
        break;
    case kTopCentre:
    case kBottomCentre: {
        // The old position is dropped: a centre of (50, 25, 40) gives (-50, -25, -40). The minus
        // commands below start from the present position, so (10, 0, 0) would become (-40, -25,
        // -40).
        const WjPoint c = Centre(item, command == kTopCentre ? 1 : 0);
        for (std::size_t i = 0; i < 3; ++i)
            item.pos[i] = -c[i];
        break;
    }
    case kMinusTopCentre:
    case kMinusBottomCentre: {
        const WjPoint c = Centre(item, command == kMinusTopCentre ? 1 : 0);
        for (std::size_t i = 0; i < 3; ++i)
            item.pos[i] -= c[i];
        break;
    }
    default:
        return;
    }
    m_view.InvalidateList();
    m_view.PostItemChanged(row, 0);
}

void SetWrkJigListModel::EnableButtons() {
    if ((m_mode & work_mode::kSolid) || ((m_mode & work_mode::kTirso) && !m_bMachineModel)) {
        m_view.EnableButtons(false, false, false, false);
        return;
    }
    const bool selected = ValidRow(m_view.SelectedRow());
    // The fourth button does not depend on a selection; the other three act on the selected row.
    m_view.EnableButtons(selected, selected, selected, true);
}

void SetWrkJigListModel::DeleteSelected() {
    const long row = m_view.SelectedRow();
    if (!ValidRow(row)) return;
    // The row number may be stale once this returns, so the buttons are set afterwards from the
    // selection as it then stands.
    m_view.SendDeleteItem(row);
    EnableButtons();
    m_view.InvalidateList();
}

void SetWrkJigListModel::CopySelected() {
    const long row = m_view.SelectedRow();
    if (ValidRow(row)) m_view.PostCopyItem(row);
}

void SetWrkJigListModel::OnItemStateChanged() {
    // Losing the selection is not reported, but the buttons are refreshed in either case.
    if (ValidRow(m_view.SelectedRow())) m_view.SendSelectionChanged();
    EnableButtons();
}

// Copies the editable fields one by one; others, such as boxMin and boxMax, keep what the caller
// had in them. A bad index leaves the whole item unchanged, with no sign to the caller.
void SetWrkJigListModel::GetItem(long index, WRKJIGITEM& item) const {
    if (!ValidRow(index)) return;
    const WRKJIGITEM& row = m_items[static_cast<std::size_t>(index)];
    item.kind = row.kind;
    item.pos = row.pos;
    item.rot = row.rot;
    item.color = row.color;
    item.name = row.name;
    item.noCut = row.noCut;
    item.noCollisionCheck = row.noCollisionCheck;
}
