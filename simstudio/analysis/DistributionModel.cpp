/*
 * Carries the four colour thresholds between the kernel's pack and the dialog's texts. Fill loads
 * the extremes and thresholds into the model, and Open then replaces unset thresholds with an even
 * split, so Fill has to come first. After the dialog, TakeThresholds parses the edits, and Apply
 * sends them back and recolours. Model and command each hold a kind, and the two must agree
 * because it picks the kernel calls and the control ids.
 */
#include "simstudio/analysis/DistributionModel.h"

#include "nckernel/GuiPackParams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr double kUnset = 1e-10;

// A value that would round to negative zero is set to plain zero first: with four decimals,
// -0.00004 lies above -0.00005 and prints as 0.0000, not -0.0000.
std::wstring FormatNumber(double value, int decimals) {
    if (value <= 0.0 && value > -0.5 * std::pow(10.0, -decimals)) value = 0.0;
    // A typed threshold of 1e70 has 71 digits: the text is sized to the number, since a short buffer
    // left swprintf's text unterminated.
    const int n = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (n <= 0) return {};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return std::wstring(text.begin(), text.begin() + n);
}

} // namespace

DistributionModel::DistributionModel(DistributionKind kind, DistributionCalls& kernel, int decimals)
    : m_kind(kind), m_decimals(decimals) {
    // The kernel writes through a bare pointer, so the vector must already have its six or seven
    // entries; those the kernel leaves alone stay 0.
    if (kind == DistributionKind::Feed) {
        m_colours.assign(6, 0);
        kernel.guiGetDistributionColorF(m_colours.data());
    } else {
        m_colours.assign(7, 0);
        kernel.guiGetDistributionColorL(m_colours.data());
    }
}

bool DistributionModel::SwatchColour(int id, std::uint32_t& colour) const {
    const int k = id - FirstSwatchId();
    if (k < 0 || k >= static_cast<int>(m_colours.size())) return false;
    colour = m_colours[static_cast<std::size_t>(k)];
    return true;
}

std::vector<int> DistributionModel::LabelIds() const {
    if (m_kind == DistributionKind::Feed) return {1020, 1021, 1003, 1002};
    // The largest value's label first: it stands beside the value.
    return {1034, 1035, 1036, 1037};
}

std::vector<int> DistributionModel::BandLabelIds() const {
    if (m_kind == DistributionKind::Feed) return {1006, 1007, 1008, 1009};
    return {1005, 1006, 1007, 1008};
}

std::array<int, 4> DistributionModel::EditIds() const {
    if (m_kind == DistributionKind::Feed) return {1023, 1024, 1025, 1026};
    return {1024, 1025, 1026, 1027};
}

std::vector<std::pair<int, std::wstring>> DistributionModel::RangeTexts() const {
    if (m_kind == DistributionKind::Feed)
        return {{1004, FormatNumber(minimum, m_decimals)}, {1005, FormatNumber(maximum, m_decimals)}};
    return {{1004, FormatNumber(maximum, m_decimals)}};
}

// A single threshold at 1e-10 or above keeps the whole set, and negative ones count as unset. For
// feeds from 100 to 600 the step is 100, giving 200, 300, 400 and 500.
void DistributionModel::Open() {
    for (double t : thresholds)
        if (t >= kUnset) return;
    const double low = m_kind == DistributionKind::Feed ? minimum : 0.0;
    const double step = (maximum - low) / 5;
    for (int k = 0; k < 4; ++k)
        thresholds[static_cast<std::size_t>(k)] = low + (k + 1) * step;
}

std::wstring DistributionModel::ThresholdText(int k) const {
    return FormatNumber(thresholds.at(static_cast<std::size_t>(k)), m_decimals);
}

void DistributionModel::TakeThresholds(const std::array<std::wstring, 4>& texts) {
    for (std::size_t k = 0; k < 4; ++k) {
        // Parsing stops at the first character that does not fit, so 12abc reads as 12; infinities
        // and NaN are stored as 0.
        const double value = std::wcstod(texts[k].c_str(), nullptr);
        thresholds[k] = std::isfinite(value) ? value : 0.0;
    }
}

bool DistributionCommand::SwitchMode(long& mode) {
    const long wanted = m_kind == DistributionKind::Feed ? DistributionModel::kFeedMode : DistributionModel::kLMode;
    if (mode == wanted) return false;
    mode = wanted;
    m_kernel.guiSetLineColorMode(wanted);
    // The feed colouring waits for the dialog's OK; the L colouring shows at once.
    if (m_kind == DistributionKind::L) {
        m_kernel.guiUpdateLineColor();
        return true;
    }
    // The mode has changed here too, but nothing is recoloured before Apply, so no repaint is
    // asked for.
    return false;
}

// Slots 0 to 3 of the pack are the thresholds, 4 and 5 the extremes. For L, slot 4 is the maximum
// and the model's minimum stays untouched, as Open splits from 0.
void DistributionCommand::Fill(DistributionModel& model) {
    tagGUIPackParams pack{};
    if (m_kind == DistributionKind::Feed) {
        m_kernel.guiGetDistributionF(&pack);
        // The kernel hands the run's two feed extremes largest first; the bands grow from the smaller.
        model.minimum = std::min(pack.dValue[4], pack.dValue[5]);
        model.maximum = std::max(pack.dValue[4], pack.dValue[5]);
    } else {
        m_kernel.guiGetDistributionL(&pack);
        model.maximum = pack.dValue[4];
    }
    for (std::size_t k = 0; k < 4; ++k)
        model.thresholds[k] = pack.dValue[k];
}

void DistributionCommand::Apply(const DistributionModel& model) {
    tagGUIPackParams pack{};
    for (std::size_t k = 0; k < 4; ++k)
        pack.dValue[k] = model.thresholds[k];
    if (m_kind == DistributionKind::Feed)
        m_kernel.guiSetDistributionF(&pack);
    else
        m_kernel.guiSetDistributionL(&pack);
    m_kernel.guiUpdateLineColor();
}

bool DistributionCommand::Available() {
    return (m_kind == DistributionKind::Feed ? m_kernel.guiCheckDistributionF() : m_kernel.guiCheckDistributionL()) == 1;
}
