// The machine-model property grid without the toolkit: its items, what each shows for the machine or
// the current component, which groups are visible, and how a change reaches the kernel. The grid
// window mirrors the items and hands the user's changes back.
#pragma once

#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiPackParams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VmModelCalls;

// Messages the grid sends to its parent, the pane.
namespace vm_message {
inline constexpr unsigned kRebuildTree = 6024;
inline constexpr unsigned kSelectComponent = 6025;
inline constexpr unsigned kRefreshPositions = 6027;
} // namespace vm_message

class VmPropertyHost {
public:
    virtual ~VmPropertyHost() = default;
    virtual void SendToParent(unsigned message) = 0;
    virtual void ShowMessageDialog() = 0;
    virtual void RedrawViews() = 0;
    virtual bool ModelLoaded() const = 0;
};

enum class VmPropKind {
    kGroup,
    kValueList,
    kText,
    kReal,
    kInteger,
    kBool,
    kChoice,
    kColour,
    kShape,
    kSlider
};

struct VmPropItem {
    VmPropKind kind = VmPropKind::kGroup;
    long dataId = 0;          // 0 for groups
    std::uint32_t nameId = 0; // the name's string id, 0 when `literal` names it
    std::wstring literal;
    std::uint32_t descriptionId = 0;
    int parent = -1;       // index of the group, -1 for a top group
    bool typed = true;     // the value can be typed in
    bool editable = true;  // false: read-only
    bool disabled = false; // fixed disabled (the ids)
    // State.
    bool shown = true;
    bool enabled = true;
    std::wstring text; // kText, kChoice, kShape
    double real = 0;   // kReal
    long integer = 0;  // kInteger, kSlider, kColour (a COLORREF)
    bool flag = true;  // kBool
};

class VmPropertyModel {
public:
    // The render-option labels come in from the string table.
    VmPropertyModel(VmModelCalls& kernel, VmPropertyHost& host, std::vector<std::wstring> renderLabels);
    ~VmPropertyModel();

    void BuildMachineGroups();
    void BuildComponentGroup();
    void BuildOffsetGroup();
    void BuildPositionGroup();
    void RemoveAll();

    // Every leaf from the component record and the machine values; 0.
    long FillAllValues();
    // The machine positions of the current component again; 0, or -1 without the position group.
    long RefreshPositions();
    void UpdateGroupVisibility();
    // The user changed item `index`: apply, then show the kernel's messages and redraw the views.
    void OnPropertyChanged(int index);
    // Applies a change of item `index` (a group applies its sub-items): the kernel's result.
    long ApplyItemChange(int index);
    // The shape dialog ended with OK: the pack goes into the shape item, whose text becomes empty.
    void TakeShapeChoice(const tagGUIPackParams& pack);
    // The shape item's text when its button was pressed.
    void RememberShapeText();

    // What the pane's refresh fills.
    void SetCurrentComponent(long id) { m_current = id; }
    long CurrentComponent() const { return m_current; }
    tagGUIPackParams& MachinePack() { return *m_machinePack; }
    // Replaces the component record (the grid owns it).
    void SetComponentRecord(std::unique_ptr<tagGUIVmCompProperty> record) { m_record = std::move(record); }
    const tagGUIVmCompProperty* ComponentRecord() const { return m_record.get(); }
    void SetMachineValues(const std::wstring& name, double margin, int16_t renderOption,
                          int32_t transparency);

    const std::vector<VmPropItem>& Items() const { return m_items; }
    std::vector<VmPropItem>& Items() { return m_items; }
    int Find(long dataId) const;
    const std::vector<std::wstring>& RenderLabels() const { return m_renderLabels; }
    bool DescriptionShown() const { return m_description; }
    // The group the grid selects, -1 when none.
    int SelectedGroup() const { return m_selected; }
    int MachineGroup() const { return m_machineGroup; }
    int DisplayGroup() const { return m_displayGroup; }
    int ComponentGroup() const { return m_componentGroup; }
    int OffsetGroup() const { return m_offsetGroup; }
    int PositionGroup() const { return m_positionGroup; }
    int SetSpecGroup() const { return m_setSpecGroup; }
    const tagGUIPackParams& ShapePack() const { return *m_shapePack; }

    // The property's initial colour.
    static constexpr long kInitialColour = 0xFEC0D2;

private:
    int AddItem(VmPropItem item);
    void FillItemValue(VmPropItem& item);
    long ApplyLeaf(VmPropItem& item);
    void Show(int index, bool on);
    bool IsUnder(int index, int group) const;

    VmModelCalls& m_kernel;
    VmPropertyHost& m_host;
    std::vector<std::wstring> m_renderLabels;
    long m_current = 0;
    std::unique_ptr<tagGUIPackParams> m_machinePack;
    std::unique_ptr<tagGUIVmCompProperty> m_record;
    std::wstring m_machineName;
    double m_margin = 0;
    int16_t m_renderOption = 0;
    int32_t m_transparency = 0;
    std::vector<VmPropItem> m_items;
    int m_machineGroup = -1, m_displayGroup = -1, m_componentGroup = -1, m_offsetGroup = -1,
        m_positionGroup = -1, m_setSpecGroup = -1;
    bool m_description = true;
    int m_selected = -1;
    // The shape item's pack and its text when its button was pressed.
    std::unique_ptr<tagGUIPackParams> m_shapePack;
    std::wstring m_shapeTextBefore;
};

// The display name of a shape kind code; empty for a code no shape kind has.
std::wstring VmShapeKindName(long kind);
// A real as the grid shows it: the length format, trailing zeros trimmed to one digit after the point.
std::wstring VmGridReal(double value, int decimals = 4);
// The standard variant-to-text conversion of a real: up to 15 significant digits, locale-free.
std::wstring VmVariantReal(double value);
