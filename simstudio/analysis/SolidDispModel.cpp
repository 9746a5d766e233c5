/*
 * Runs the section-plane dialog and the turning dialog against a kernel and a view, both reached
 * through interfaces. Init fills the view from the kernel's state and has to come first, since
 * later calls build on the colour table, box and state it loads. After that the controls hold the
 * truth: handlers that alter the section write to the view if needed and call Apply, which rereads
 * the controls, sends the state and redraws. The turning model only moves values between the view
 * and a struct, and RunSolidDispT exchanges that struct with the kernel.
 */
#include "simstudio/analysis/SolidDispModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace solid_disp;

namespace {
// Two bits, tested with &, so either one is enough to take the first branch at the end of Init.
constexpr std::uint32_t kEditionsKivVorn = 0x30;
constexpr std::uint32_t kEditionTool = 0x4;
// The position in this array is the axis number that also indexes kPoint and the box corners and
// is added to 56 in the plane code, so the order must stay X, Y, Z.
constexpr int kAxisRadios[3] = {kPlaneX, kPlaneY, kPlaneZ};
} // namespace

SolidDispModel::SolidDispModel(SolidDispCalls& kernel, SolidDispView& view, std::uint32_t productMode, int decimals)
    : m_kernel(kernel), m_view(view), m_mode(productMode), m_decimals(decimals) {}

// The first checked radio wins. Callers have to handle -1 before using the result as an index.
int SolidDispModel::SelectedAxis() const {
    for (int i = 0; i < 3; ++i)
        if (m_view.IsChecked(kAxisRadios[i])) return i;
    return -1;
}

std::int32_t SolidDispModel::PlaneCode() const {
    const int axis = SelectedAxis();
    // X, Y, Z give 56, 57, 58 and the reverse button negates: Y reversed is -57. With no radio
    // checked the code falls back to X, 56.
    const std::int32_t code = 56 + (axis < 0 ? 0 : axis);
    return m_view.IsChecked(kReverse) ? -code : code;
}

void SolidDispModel::Init() {
    m_kernel.guiInitSolidDisp();
    m_kernel.guiGetSolidDisp(&m_state);
    m_view.SetChecked(kOn, m_state.on != 0);
    m_view.SetChecked(kClip, m_state.clip != 0);
    m_view.SetChecked(kThird, m_state.third != 0);
    WritePoint(m_state.point);
    const std::int32_t code = m_state.code;
    // The inverse of PlaneCode: -58 selects Z. A code outside the six known ones selects X, and
    // the range test below leaves reverse unchecked for it.
    const int axis = (code == 57 || code == -57) ? 1 : (code == 58 || code == -58) ? 2 : 0;
    for (int i = 0; i < 3; ++i)
        m_view.SetChecked(kAxisRadios[i], i == axis);
    m_view.SetChecked(kReverse, code >= -58 && code <= -56);
    // Reads the radios back from the view, so it has to follow the loop that sets them.
    EnableAxisEdits();

    const auto boxes = m_kernel.WorkBoxes();
    // Without work boxes both corners stay at the origin, which gives the slider the range -1 to
    // 1.
    m_boxMin = m_boxMax = ModelCompPoint{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto& [lo, hi] = boxes[i];
        // The first box replaces the zero corners instead of being merged with them; otherwise
        // work lying from 10 to 20 would get a box starting at 0.
        if (i == 0) {
            m_boxMin = lo;
            m_boxMax = hi;
            continue;
        }
        m_boxMin = {std::fmin(m_boxMin.x, lo.x), std::fmin(m_boxMin.y, lo.y), std::fmin(m_boxMin.z, lo.z)};
        m_boxMax = {std::fmax(m_boxMax.x, hi.x), std::fmax(m_boxMax.y, hi.y), std::fmax(m_boxMax.z, hi.z)};
    }
    // The range comes before the position, because SliderFromEdit clamps to m_range.
    UpdateSliderRange();
    SliderFromEdit();
    m_view.ClearSliderSelection();

    // m_colours keeps the kernel's order and its duplicates, since colourIndex counts in that
    // table; only the palette shown to the user drops repeated colours.
    m_colours = m_kernel.guiGetColor(kColourCount);
    std::vector<std::uint32_t> palette;
    for (std::uint32_t c : m_colours) {
        bool seen = false;
        for (std::uint32_t p : palette)
            seen = seen || p == c;
        if (!seen) palette.push_back(c);
    }
    m_view.SetPalette(palette);
    if (m_state.colourIndex >= 0 && static_cast<std::size_t>(m_state.colourIndex) < m_colours.size())
        m_view.SetColour(m_colours[static_cast<std::size_t>(m_state.colourIndex)]);

    if (m_mode & kEditionsKivVorn) {
        // A nonzero answer forces the section off: the switch is cleared and locked, and Apply
        // passes that on to the kernel. Apply reads every control, so this can only happen once
        // the view is filled.
        if (m_kernel.guiIsRotateWorkSolidDisp() != 0) {
            m_view.EnableControl(kOn, false);
            m_view.SetChecked(kOn, false);
            Apply();
        }
        m_view.ShowControl(kThird, false);
    } else if (m_mode & kEditionTool) {
        m_view.EnableControl(kOn, false);
        m_view.ShowControl(kThird, false);
        m_view.ShowControl(kColour, false);
    }
}

void SolidDispModel::WritePoint(const ModelCompPoint& point) {
    const double values[3] = {point.x, point.y, point.z};
    for (int i = 0; i < 3; ++i)
        m_view.SetText(kPoint[i], Number(values[i]));
}

// With no axis selected, i never equals -1 and all three edits are disabled.
void SolidDispModel::EnableAxisEdits() {
    const int axis = SelectedAxis();
    for (int i = 0; i < 3; ++i)
        m_view.EnableControl(kPoint[i], i == axis);
}

void SolidDispModel::UpdateSliderRange() {
    const int axis = SelectedAxis();
    if (axis < 0) {
        m_range = {-1, 1};
    } else {
        const double lo[3] = {m_boxMin.x, m_boxMin.y, m_boxMin.z};
        const double hi[3] = {m_boxMax.x, m_boxMax.y, m_boxMax.z};
        // std::round takes halves away from zero. A work placed far out (1e12) holds the slider at
        // the ends of the integer range; converted unclamped it was undefined.
        const auto end = [](double v) {
            return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                               static_cast<double>(std::numeric_limits<int>::max())));
        };
        // One unit of margin on each side of the rounded box: 0.4 to 99.5 gives -1 to 101. The
        // margin is added while the value is still a double, so the step past the integer limits
        // is caught by the clamp.
        m_range = {end(std::round(lo[axis]) - 1), end(std::round(hi[axis]) + 1)};
    }
    m_view.SetSliderRange(m_range.first, m_range.second);
}

void SolidDispModel::SliderFromEdit() {
    const int axis = SelectedAxis();
    if (axis < 0) return;
    // The slider stops at its ends; a point typed far outside the work (1e12) must not overflow
    // the integer position.
    const double value = ModelCompTextToDouble(m_view.GetText(kPoint[axis]));
    // The cast drops the fraction, so 12.7 puts the slider at 12 while the edit keeps its text.
    // With the range -1 to 101, a typed 250 puts it at 101.
    m_view.SetSliderPos(static_cast<int>(
        std::clamp(value, static_cast<double>(m_range.first), static_cast<double>(m_range.second))));
}

// Rebuilds the state from the controls except colourIndex, which keeps what Init or ColourChosen
// stored. The kernel gets the state before the redraw, so the views are drawn with the new
// section.
void SolidDispModel::Apply() {
    m_state.on = m_view.IsChecked(kOn) ? 1 : 0;
    m_state.clip = m_view.IsChecked(kClip) ? 1 : 0;
    m_state.third = m_view.IsChecked(kThird) ? 1 : 0;
    m_state.point = {ModelCompTextToDouble(m_view.GetText(kPoint[0])), ModelCompTextToDouble(m_view.GetText(kPoint[1])),
                     ModelCompTextToDouble(m_view.GetText(kPoint[2]))};
    SliderFromEdit();
    m_state.code = PlaneCode();
    m_kernel.guiSetSolidDisp(m_state);
    m_view.RedrawViews();
}

void SolidDispModel::SwitchChanged(int id) {
    Apply();
    if (id == kReverse) m_view.FocusOk();
}

// The point is sent with all three coordinates whichever plane is selected; the plane only decides
// which of them can be edited.
void SolidDispModel::PlaneChanged() {
    Apply();
    EnableAxisEdits();
    UpdateSliderRange();
}

void SolidDispModel::ValueCommitted() {
    Apply();
}

void SolidDispModel::ColourChosen(std::uint32_t colour) {
    for (std::size_t i = 0; i < m_colours.size(); ++i) {
        // The first match wins, so a colour listed at 2 and 7 is stored as 2. A colour not in the
        // table leaves the index as it was.
        if (m_colours[i] != colour) continue;
        m_state.colourIndex = static_cast<std::int32_t>(i);
        break;
    }
    Apply();
}

void SolidDispModel::PointResolved(const std::optional<ModelCompPoint>& point) {
    if (!point) return;
    WritePoint(*point);
    Apply();
}

void SolidDispModel::PickToggled() {
    m_view.SetPickMode(m_view.IsChecked(kPickToggle));
    m_view.FocusOk();
}

void SolidDispModel::Scrolled(SolidDispScroll kind) {
    // These two kinds change nothing; the line, page and track kinds move the section while the
    // slider is moving.
    if (kind == SolidDispScroll::kThumbPosition || kind == SolidDispScroll::kEndScroll) return;
    const int axis = SelectedAxis();
    // The position goes through the edit because Apply takes the point from the texts, not from
    // the slider.
    if (axis >= 0) m_view.SetText(kPoint[axis], Number(m_view.SliderPos()));
    Apply();
}

void SolidDispModel::Picked() {
    ModelCompPoint point;
    // A nonzero result means no point, and both the state and the edits stay untouched.
    if (m_kernel.guiStdPickGetPick(&point) != 0) return;
    m_state.point = point;
    WritePoint(point);
    Apply();
}

void SolidDispModel::Ok() {
    Apply();
    m_view.CloseWindow();
}

void SolidDispModel::Cancel() {
    // Earlier changes have already reached the kernel through Apply, so closing the window alone
    // would not take them back.
    m_kernel.guiResetSolidDisp();
    m_view.CloseWindow();
}

// ---------------------------------------------------------------- turning

std::vector<std::wstring> SolidDispTModel::AngleChoices() const {
    std::vector<std::wstring> choices;
    // Twelve entries; 360 is left out because it repeats 0.
    for (int angle = 0; angle < 360; angle += 30)
        choices.push_back(ModelCompNumberText(angle, m_decimals));
    return choices;
}

void SolidDispTModel::Init(const Values& values) {
    m_values = values;
    m_view.SetText(kAngle1, ModelCompNumberText(values.angle1, m_decimals));
    m_view.SetText(kAngle2, ModelCompNumberText(values.angle2, m_decimals));
    m_view.SetChecked(kTurnOn, values.mode == 6);
    m_view.SetChecked(kTurnFlag, values.flag != 0);
    m_view.ShowControl(kTurnApply, false);
    // Brings the enabled state in line with the switch just set, so it must follow the SetChecked
    // of kTurnOn.
    SwitchChanged();
}

void SolidDispTModel::SwitchChanged() {
    const bool on = m_view.IsChecked(kTurnOn);
    for (int id : {kTurnLabels[0], kTurnLabels[1], kTurnFlag, kAngle1, kAngle2})
        m_view.EnableControl(id, on);
}

SolidDispTModel::Values SolidDispTModel::Ok() const {
    Values values;
    // Only 6 and 8 come back: a mode other than 6 passed to Init returns as 8 if the switch is
    // left alone. The angles and the flag are read even when their controls are disabled.
    values.mode = m_view.IsChecked(kTurnOn) ? 6 : 8;
    values.angle1 = ModelCompTextToDouble(m_view.GetText(kAngle1));
    values.angle2 = ModelCompTextToDouble(m_view.GetText(kAngle2));
    values.flag = m_view.IsChecked(kTurnFlag) ? 1 : 0;
    return values;
}

void RunSolidDispT(SolidDispCalls& kernel,
                   const std::function<std::optional<SolidDispTModel::Values>(const SolidDispTModel::Values&)>& run,
                   const std::function<void()>& redrawViews) {
    SolidDispTModel::Values values;
    // The kernel's result is not checked; values it does not write keep their defaults, mode 8
    // with angles 0 and 90.
    kernel.guiGetSolidDispT(&values.mode, &values.angle1, &values.angle2, &values.flag);
    if (auto edited = run(values))
        kernel.guiSetSolidDispT(&edited->mode, &edited->angle1, &edited->angle2, &edited->flag);
    // Runs after a cancel too.
    if (redrawViews) redrawViews();
}
