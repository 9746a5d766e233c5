// The manual axis-move dialog without the toolkit: the model's fifteen axes with their values, the
// property items of the jog steps and of the current axis, the components the current axis carries,
// and the moves, which always send all fifteen values to the kernel. The dialog window shows what
// this holds and forwards its lists' cells, edits, clicks and buttons here.
#pragma once

#include "simstudio/workui/VmModelCalls.h"
#include "simstudio/workui/VmMoveDirCtrl.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the dialog asks of its window and its owner (the machine-model pane).
class VmMoveAxisHost {
public:
    virtual ~VmMoveAxisHost() = default;
    // Posts 6025 (select component wParam) or 6027 (refresh the machine positions) to the owner.
    virtual void PostToOwner(unsigned message, long wParam) = 0;
    virtual void RedrawViews() = 0;
    // The main frame's message pane, when it has a window.
    virtual void RefreshMessagePane() = 0;
    virtual void InvalidateAxisList() = 0;
    // The component list gets `rows` rows; `select` is the row to select and focus, -1 for none.
    virtual void ShowComponentRows(int rows, int select) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::wstring& text) = 0;
    // The component picker on the whole model, single choice, nothing selected first: true and the
    // chosen id on OK.
    virtual bool PickComponent(long& id) = 0;
    // The owner closes the dialog (it destroys the window).
    virtual void CloseByOwner() = 0;
};

// Codes of the grid's items; the leaves' codes are also the property codes sent to the kernel.
namespace vm_axis_item {
inline constexpr int kLinearStep = 104;
inline constexpr int kRotaryStep = 105;
inline constexpr int kDirection = 300;
inline constexpr int kLimitOn = 301;
inline constexpr int kUpper = 302;
inline constexpr int kLower = 303;
inline constexpr int kValueA = 304;
inline constexpr int kValueB = 305;
inline constexpr int kValueC = 306;
inline constexpr int kName = 307;
// The groups' codes, which the kernel never sees.
inline constexpr int kMachineGroup = -1;
inline constexpr int kAxisGroup = -2;
inline constexpr int kValueGroup = -3;
inline constexpr int kLimitGroup = -4;
} // namespace vm_axis_item

struct VmAxisGridItem {
    enum class Kind { Group, Real, Text, Choice, Boolean };
    int code = 0;
    Kind kind = Kind::Real;
    int parent = -1;           // index of the group it belongs to, -1 for a top group
    std::uint32_t labelId = 0; // string id of the label, 0 when `label` is given
    std::wstring label;        // a literal label
    std::uint32_t descriptionId = 0;
    bool valueList = false; // a sub-group whose value column lists its items' values
    std::wstring text;      // Text and Choice
    double real = 0.0;
    bool on = false;
    bool enabled = true;
};

// One cell of the two lists.
struct VmMoveAxisCell {
    std::wstring text;
    int align = 0; // 0 left, 2 right
    bool editable = false;
};

class VmMoveAxisModel {
public:
    static constexpr int kAxes = 15;
    static constexpr unsigned kSelectComponent = 6025;
    static constexpr unsigned kRefreshPositions = 6027;

    // `limitQuestion` is the text asked about an axis with an invalid limit.
    VmMoveAxisModel(VmModelCalls& kernel, VmMoveAxisHost& host, std::wstring limitQuestion);

    // The opening: axis list, components of axis 0, the grid and its values, the shown axis 0.
    void Open();
    const CVmMoveDirCtrl& Directions() const { return m_dirs; }

    // The axis list.
    int AxisRows() const { return m_axisRows; }
    VmMoveAxisCell AxisCell(int row, int column) const;
    // An edit ended with `text` (a cancelled edit is not reported).
    void EndAxisEdit(int row, int column, const std::wstring& text);
    // A click or right click on row r (r not negative), the arrow keys and the name edit.
    void SelectAxis(int row);
    // Up or down arrow with `selected` the first selected row (-1 none).
    void OnAxisKey(int selected, bool up);
    int CurrentAxis() const { return m_current; }
    const std::array<double, kAxes>& Commanded() const { return m_commanded; }

    // The component list.
    int ComponentRows() const { return static_cast<int>(m_comps.size()); }
    VmMoveAxisCell ComponentCell(int row, int column) const;
    void EndComponentEdit(int row, int column, const std::wstring& text);
    void OnComponentClick(int row);
    void AddComponent();
    // Removes the component of the first selected row; nothing for -1.
    void RemoveComponent(int selected);
    const std::vector<tagGUIVmMoveAxisComp>& Components() const { return m_comps; }

    // The grid.
    std::vector<VmAxisGridItem>& Items() { return m_items; }
    const std::vector<VmAxisGridItem>& Items() const { return m_items; }
    // The index of the item with that code, -1 when there is none.
    int IndexOf(int code) const;
    // The item at `index` (already holding its new value) changed; a group applies its items in
    // order up to the first that the kernel refuses. The kernel's result.
    long ApplyPropertyChange(int index);
    void RefreshGrid();
    double LinearStep() const { return m_linearStep; }
    double RotaryStep() const { return m_rotaryStep; }

    // The buttons that move.
    void MoveAllToZero();
    void MoveCurrentToZero();
    // -1 the minus button, +1 the plus button.
    void Step(int sign);

    // IDOK, Escape and the close box; false while the dialog stays open.
    bool Close();
    // The limit check: true when the user chose to keep the dialog open.
    bool ConfirmAxisLimits();

private:
    void ReadAxisList();
    void TakeKernelValues();
    void LoadComponents();
    void BuildGrid();
    void AfterMove(bool refreshMessages);
    long ApplyLeaf(const VmAxisGridItem& item);
    int Add(VmAxisGridItem item);
    std::int32_t DirectionOf(int axis) const;

    VmModelCalls& m_kernel;
    VmMoveAxisHost& m_host;
    std::wstring m_limitQuestion;
    tagGUIVmMoveAxisProperty m_property{};
    VmAxisList m_list;
    int m_axisRows = 0;
    CVmMoveDirCtrl m_dirs;
    std::array<double, kAxes> m_commanded{};
    int m_current = 0;
    double m_linearStep = 0.0;
    double m_rotaryStep = 0.0;
    std::vector<VmAxisGridItem> m_items;
    std::vector<tagGUIVmMoveAxisComp> m_comps;
};

// Switches the axis-move render option on: the new render-option word, also handed to the kernel.
long VmMoveAxisRenderOn(VmModelCalls& kernel, long renderWord);
