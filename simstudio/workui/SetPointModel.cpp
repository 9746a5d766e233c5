#include "simstudio/workui/SetPointModel.h"

#include "common/QxFormat.h"

#include "simstudio/workui/SetWrkJigPage.h"

#include <cstdio>

std::array<std::wstring, 3> SetPointModel::Texts() const {
    return {WjLengthText(m_point[0], m_decimals), WjLengthText(m_point[1], m_decimals),
            WjLengthText(m_point[2], m_decimals)};
}

bool SetPointModel::TakePicked(const std::optional<std::array<double, 3>>& picked) {
    if (!picked) return false;
    m_point = *picked;
    return true;
}

void SetPointModel::TakeTexts(const std::array<std::wstring, 3>& texts) {
    for (std::size_t i = 0; i < 3; ++i)
        m_point[i] = WjTextToDouble(texts[i]);
}

std::wstring StepOptionText(double value) {
    // Whole however long: a short buffer left a large proposal cut and unterminated.
    return FormatWindowsWideText(L"%.4f", value);
}

ShapeFileOptionModel::Edits ShapeFileOptionModel::OnRadio(int id, const Edits& shown) const {
    switch (id) {
    case step_option_id::kDefault: return {StepOptionText(m_defaultLinear), StepOptionText(kStepDefaultAngle), false};
    case step_option_id::kFine:
        return {StepOptionText(m_defaultLinear / 2), StepOptionText(kStepDefaultAngle / 3), false};
    default: return {shown.linear, shown.angle, true};
    }
}

std::uint32_t ShapeFileOptionModel::OnOK(const std::wstring& linear, const std::wstring& angleDegrees) {
    const double l = WjTextToDouble(linear);
    const double a = WjTextToDouble(angleDegrees) * 3.141592653589793 / 180;
    if (l < 0 || a < 0) return 40111;
    if (a > 0.5235987755982988) return 40112;
    m_dLinear = l;
    m_dAngular = a;
    return 0;
}
