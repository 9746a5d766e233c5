// The tool-load page and the load-option page of the turning tool dialog without their windows. Like
// the cutting-condition page they never touch the tool: the owner shows the tool's values in them
// and reads their controls back when it stores the tool.
#pragma once

#include "simstudio/tooldlg/ToolMillControls.h"

#include <array>
#include <cstdint>

inline constexpr unsigned long kToolLoadDataFlag = 0x40000;
inline constexpr unsigned long kToolLoadOptionDataFlag = 0x80000;

// Control ids of the two pages.
namespace load_id {
inline constexpr int kUpperCombo = 1926, kLowerCombo = 1871;
inline constexpr int kCombo3 = 1999, kCombo4 = 2000, kCombo5 = 2001, kSwitchedCombo = 2008, kRateCombo = 2009;
inline constexpr int kFirstList = 2004, kSecondList = 2005, kSwitchCheck = 1994;
} // namespace load_id

// A value box with a preset list: its parameter index and the pack double slot it shows.
struct ToolLoadField {
    int comboId;
    long index;
    int slot;
};

// The value boxes of a page whose preset lists are read from the kernel at their first drop-down.
class ToolLoadPresetBoxes {
public:
    ToolLoadPresetBoxes(ToolControls& controls, ToolMillCalls& kernel, ToolPageHost& host, int decimals)
        : m_controls(controls), m_kernel(kernel), m_host(host), m_decimals(decimals) {}

protected:
    void Focus(const ToolLoadField* fields, std::size_t count, int comboId);
    void DropDown(const ToolLoadField* fields, std::size_t count, int comboId);
    void Reset(const ToolLoadField* fields, std::size_t count, long index);

    ToolControls& m_controls;
    ToolMillCalls& m_kernel;
    ToolPageHost& m_host;
    int m_decimals;
    // Per value box: its preset list is already in the drop-down.
    std::array<int16_t, 6> m_loaded{};
};

// The tool-load page (template 562): double slots 29 and 30 under data flag 0x40000.
class ToolLoadModel : public ToolLoadPresetBoxes {
public:
    using ToolLoadPresetBoxes::ToolLoadPresetBoxes;

    // The window's initialisation: the labels.
    void Init();
    void OnFocus(int comboId) { Focus(Fields().data(), Fields().size(), comboId); }
    void OnDropDown(int comboId) { DropDown(Fields().data(), Fields().size(), comboId); }
    // The preset list of the parameter index is read again at the next drop-down.
    void ResetPresetList(long index) { Reset(Fields().data(), Fields().size(), index); }

    // The page has no show operation of its own: the owner writes the two boxes through these.
    ToolControls& Controls() const { return m_controls; }
    static const std::array<ToolLoadField, 2>& Fields();
};

// The load-option page (template 580): double slots 31-36, integer slots 16-18 and flag slot 2 under
// data flag 0x80000.
class ToolLoadOptModel : public ToolLoadPresetBoxes {
public:
    using ToolLoadPresetBoxes::ToolLoadPresetBoxes;

    // The window's initialisation: labels, the two choice lists with their first items selected.
    void Init();
    void ShowValues(const tagGUIPackParams& pack);
    // The owner's read-back when it stores the tool.
    void StoreValues(tagGUIPackParams& pack) const;
    // The boxes that the switch governs follow it; their contents stay.
    void EnableByCheck();
    void OnSwitchClicked() { EnableByCheck(); }
    void OnFocus(int comboId) { Focus(Fields().data(), Fields().size(), comboId); }
    void OnDropDown(int comboId) { DropDown(Fields().data(), Fields().size(), comboId); }
    void ResetPresetList(long index) { Reset(Fields().data(), Fields().size(), index); }

    static const std::array<ToolLoadField, 6>& Fields();
};
