// The item list page of the set-up dialog without its windows: one row per work, jig or chuck of the
// current entry, the cells' texts and editability, in-place edits and the position commands. The page
// holds a copy of the items; every change goes to the set-up dialog, which applies it.
#pragma once

#include "simstudio/workui/SetWrkJigCalls.h"
#include "simstudio/workui/WorkEditHost.h"
#include "simstudio/workui/SetWrkJigPage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wj_list_cmd {
inline constexpr int kZero = 33020;
inline constexpr int kWorkCoord = 33021;
inline constexpr int kAddWorkCoord = 33244;
inline constexpr int kCopyPos = 33201;
inline constexpr int kPastePos = 33202;
inline constexpr int kTopCentre = 33022;
inline constexpr int kBottomCentre = 33024;
inline constexpr int kMinusTopCentre = 33023;
inline constexpr int kMinusBottomCentre = 33025;
inline constexpr int kRemoved = 33245;
} // namespace wj_list_cmd

struct WRKJIGITEM {
    std::int32_t kind = 0;
    WjPoint pos{};
    WjPoint rot{};
    WjPoint boxMin{};
    WjPoint boxMax{};
    std::uint32_t color = 0;
    std::wstring name;
    std::uint32_t noCut = 0;
    std::uint32_t noCollisionCheck = 0;
};

// A point and rotation chosen in the work-coordinate selection.
struct WjCoordChoice {
    WjPoint point{};
    WjPoint rotation{};
};

enum class WjCellEditor { kNone, kText, kChoice, kColour };

struct WjListCell {
    std::wstring text;
    WjCellEditor editor = WjCellEditor::kNone;
    bool editable = false;
};

struct WjMenuEntry {
    int command = 0; // 0: a separator
    std::wstring text;
    bool greyed = false;
};

// The list page's windows and its parent as the list logic sees them.
class SetWrkJigListView {
public:
    virtual ~SetWrkJigListView() = default;
    // 11088 posted: the row's item changed; nameChanged 1 when its name did.
    virtual void PostItemChanged(long row, long nameChanged) = 0;
    // 11088 sent with -1: the selection changed.
    virtual void SendSelectionChanged() = 0;
    // 11086 sent: delete that item.
    virtual void SendDeleteItem(long row) = 0;
    // 11087 posted: add a copy of that item.
    virtual void PostCopyItem(long row) = 0;
    // The selected row, -1 for none.
    virtual long SelectedRow() const = 0;
    virtual void EnableButtons(bool remove, bool copy, bool positionMenu, bool setPositionMenu) = 0;
    virtual void InvalidateList() = 0;
    virtual std::optional<WjCoordChoice> ChooseWorkCoordinate(const WjCoordTable* table) = 0;
};


class SetWrkJigListModel {
public:
    SetWrkJigListModel(SetWrkJigCalls& kernel, SetWrkJigListView& view, std::uint32_t productMode, int decimals,
                       bool machineModelLoaded);

    // The diameter flag and the collision flags from the kernel and the mode.
    void Init();
    std::vector<WjMenuEntry> PopupMenu() const;
    // What the position button and the right click offer: the popup menu's commands that the list
    // carries out, one separator between groups.
    std::vector<WjMenuEntry> PositionMenu() const;
    // Edits may begin only while nothing runs.
    static bool CanBeginEdit(std::uint32_t runningJobWord, std::uint32_t interactionWord, std::uint32_t runMode);
    WjListCell Cell(long row, int column) const;
    void OnEndEdit(long row, int column, const std::wstring& text);
    void OnCommand(int command);
    void EnableButtons();
    void DeleteSelected();
    void CopySelected();
    void OnItemStateChanged();
    // Row index into item; an index outside the rows leaves it untouched. The box is not copied.
    void GetItem(long index, WRKJIGITEM& item) const;

    void SetItems(std::vector<WRKJIGITEM> items) { m_items = std::move(items); }
    const std::vector<WRKJIGITEM>& Items() const { return m_items; }
    void SetCoordTable(const WjCoordTable& table) { m_coordTable = table; }
    bool PasteEnabled() const { return m_bPasteEnabled; }
    bool DiameterMode() const { return m_bDiameterMode != 0; }

    static constexpr int kColumnCount = 10;
    static const wchar_t* const kOn;
    static const wchar_t* const kOff;

private:
    bool ValidRow(long row) const { return row >= 0 && row < static_cast<long>(m_items.size()); }
    bool WorkRotationLocked() const;
    WjPoint Centre(const WRKJIGITEM& item, long top);

    SetWrkJigCalls& m_kernel;
    SetWrkJigListView& m_view;
    std::uint32_t m_mode;
    int m_decimals;
    bool m_bMachineModel;
    std::vector<WRKJIGITEM> m_items;
    WjPoint m_copied{};
    bool m_bPasteEnabled = false;
    std::uint32_t m_bDiameterMode = 0;
    std::uint32_t m_bWorkCollision = 1;
    std::uint32_t m_bOtherCollision = 1;
    std::optional<WjCoordTable> m_coordTable;
};
