// The optimisation page of the milling tool dialog without its window. From two measured cuts it
// fits the feed model f / s = v / A + u over the cut's cross-section A, shows the feeds that model
// gives for five cross-sections and keeps u and v for the tool. Like the other pages it never
// touches the tool: the owner shows the tool's values in it, hands it the tool's shape before a
// calculation and reads its controls back when it stores the tool.
#pragma once

#include "simstudio/tooldlg/ToolMillControls.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline constexpr unsigned long kToolOptDataFlag = 0x1000;

namespace opt_msg {
// The page's calculate button asks the owner for the tool's shape; the owner answers with kCalculate.
inline constexpr int kCalculateAsked = 11037;
inline constexpr int kCalculate = 11038;
} // namespace opt_msg

// Control ids of the page.
namespace opt_id {
inline constexpr int kDepth = 1557, kFirstShare = 1560, kFirstFeed = 1566, kSecondShare = 1561,
                     kSecondFeed = 1567, kSpindle = 1565, kSeventh = 1569;
inline constexpr int kCalculateButton = 1097;
inline constexpr int kCoefficientU = 1005, kCoefficientV = 1006, kMessage = 1004;
} // namespace opt_id

// A value box: its label, the parameter index of its presets and where the tool's pack keeps it.
struct ToolOptField {
    int comboId;
    int labelId;
    long index;
    int slot;        // an integer slot holding a single-precision number, or a double slot
    bool floatSlot;
};

class ToolOptModel {
public:
    ToolOptModel(ToolControls& controls, ToolMillCalls& kernel, ToolPageHost& host, int decimals)
        : m_controls(controls), m_kernel(kernel), m_host(host), m_decimals(decimals) {}

    // The window's initialisation: labels, button and table headers.
    void Init();
    // The owner's show of the tool's values: seven box values (the first six as single precision)
    // and the two stored coefficients.
    void ShowValues(const std::vector<double>& values);
    // The owner's read-back when it stores the tool.
    void ReadValues(tagGUIPackParams& pack) const;
    // For kinds without optimisation: every value box, label, result and the button are disabled.
    void DisableAll();
    bool Enabled() const { return m_enabled != 0; }

    // The tool's shape, handed over by the owner before each calculation.
    void SetShape(double diameter, double secondValue, long kind) {
        m_diameter = diameter;
        m_second = secondValue;
        m_kind = kind;
    }
    // 0 after a successful fit, -1 after an error (shown in the message line).
    int Calculate();

    void OnCalculateButton() { m_host.SendToOwner(opt_msg::kCalculateAsked, 0, 0); }
    // The owner's calculate message; the handler's result.
    long OnCalculateMessage() {
        Calculate();
        return 0;
    }
    void OnFocus(int comboId);
    void OnDropDown(int comboId);
    // The preset list of the parameter index is read again at the next drop-down, while enabled.
    void ResetPresetList(long index);

    static const std::array<ToolOptField, 7>& Fields();
    // The cross-section and feed statics of the five table rows.
    static const std::array<std::pair<int, int>, 5>& TableRows();

private:
    ToolControls& m_controls;
    ToolMillCalls& m_kernel;
    ToolPageHost& m_host;
    int m_decimals;
    std::array<int16_t, 7> m_loaded{};
    double m_diameter = 100;
    double m_second = 3;
    long m_kind = 90001;
    int32_t m_enabled = 1;
};
