// The point entry and the STEP tessellation options without their windows: the point's three texts
// in the length format and their reading back, and the linear and angular deflection presets with
// the limits that OK checks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The point entry: X, Y, Z shown in the length format, read back as typed.
class SetPointModel {
public:
    explicit SetPointModel(int decimals) : m_decimals(decimals) {}
    std::array<std::wstring, 3> Texts() const;
    // A point from the point-entry menu; none leaves the point as it is.
    bool TakePicked(const std::optional<std::array<double, 3>>& picked);
    // OK: the texts as decimal numbers (a text that is no number gives 0).
    void TakeTexts(const std::array<std::wstring, 3>& texts);

    std::array<double, 3> m_point{};

private:
    int m_decimals;
};

namespace step_option_id {
inline constexpr int kDefault = 2597;
inline constexpr int kFine = 2598;
inline constexpr int kCustom = 2599;
} // namespace step_option_id

inline constexpr double kStepDefaultAngle = 15.0;

// The STEP tessellation options of one file.
class ShapeFileOptionModel {
public:
    // The converter's linear deflection for the file (0 when it gives none).
    explicit ShapeFileOptionModel(double defaultLinear) : m_defaultLinear(defaultLinear) {}

    struct Edits {
        std::wstring linear;
        std::wstring angle;
        bool editable = false;
    };
    // The edits after a radio button (the custom one keeps what they show).
    Edits OnRadio(int id, const Edits& shown) const;
    // OK with the edits' texts: 0 and the result taken, or the refusal's message id (40111, 40112).
    std::uint32_t OnOK(const std::wstring& linear, const std::wstring& angleDegrees);

    double DefaultLinear() const { return m_defaultLinear; }
    // The result: the linear deflection and the angle in radians.
    double m_dLinear = 0;
    double m_dAngular = 0;

private:
    double m_defaultLinear;
};

// "%.4f"
std::wstring StepOptionText(double value);
