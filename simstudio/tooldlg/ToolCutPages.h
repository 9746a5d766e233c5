// The cutting-condition page and the hole page of the tool dialogs without their windows. They never
// touch the tool being edited: the owner hands them their values in a pack and collects them in one.
#pragma once

#include "simstudio/tooldlg/ToolMillControls.h"

#include <array>

inline constexpr unsigned long kToolCutDataFlag = 0x40;
inline constexpr unsigned long kToolHoleDataFlag = 0x800;

class ToolCutModel {
public:
    ToolCutModel(ToolControls& controls, ToolMillCalls& kernel, ToolPageHost& host, int decimals);

    // The window's initialisation: static texts and the two items of the choice.
    void Init();
    void LoadValues(const tagGUIPackParams& pack);
    void StoreValues(tagGUIPackParams& pack) const;
    // Notifications of the value combo boxes.
    void OnFocus(int comboId);
    void OnDropDown(int comboId);
    // The preset list of the parameter index is read again at the next drop-down.
    void ResetPresetList(long index);

    // The value combo boxes, their parameter indices and pack double slots, in table order.
    struct ValueField {
        int comboId;
        long index;
        int slot;
    };
    static const std::array<ValueField, 9>& Fields();

private:
    ToolControls& m_controls;
    ToolMillCalls& m_kernel;
    ToolPageHost& m_host;
    int m_decimals;
    std::array<int16_t, 9> m_loaded{};
};

class ToolHoleModel {
public:
    ToolHoleModel(ToolControls& controls, ToolMillCalls& kernel, ToolPageHost& host, int decimals);

    // The window's initialisation: texts, hidden kind controls, the three tool-reference lists.
    void Init();
    void LoadValues(const tagGUIPackParams& pack);
    void StoreValues(tagGUIPackParams& pack) const;
    // The lists of tools of channel 0 that a hole value refers to.
    void FillToolList(int comboId);
    void AddToolToLists(long number, const std::wstring& comment);
    void SetChoice(int value);
    // The kind-specific controls that the owner shows after loading (kinds 90008 and 90010).
    void ShowKindControls(long kind);
    void OnFocus(int comboId);
    void OnDropDown(int comboId);
    // The edit of the drill value finished (message 2124).
    void OnEditCommitted(int controlId);
    void ResetPresetList(long index);

private:
    ToolControls& m_controls;
    ToolMillCalls& m_kernel;
    ToolPageHost& m_host;
    int m_decimals;
    int16_t m_loaded1594 = 0;
    int16_t m_loaded1595 = 0;
};

// One item of a tool-reference list: "number (comment)", or the number alone.
std::wstring ToolReferenceText(long number, const std::wstring& comment);
