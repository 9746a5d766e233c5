/*
 * Keeps a working copy of the kernel's ruler record in step with the text rows of the property
 * grid. OnInitDialog loads the record and fills the rows; ApplyChanges reads one group of rows
 * back, marks the group in the record, sends it and redraws the views. The move, rotate and
 * placement commands write their result into the rows first and then apply the placement group, so
 * the row texts decide what is sent. OnInitDialog must come first, because each send passes the
 * whole record and not just the changed group. PostNcDestroy ends the ruler in the kernel once the
 * window is gone.
 */
#include "simstudio/analysis/RulerModel.h"

#include "simstudio/analysis/CalcNumberText.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <cwchar>

using namespace ruler_ids;

namespace {

// The record's slots: lValue[6] the pick kind, lValue[8..11] the quadrant styles, lValue[40..43] the
// colour floats, dValue[0..4] minor and major interval, minor and major angle step, rotation,
// bFlag[0] the change mask, dValueEx[0..2] the origin and dValueEx[3..5] the normal.
constexpr int kStyle = 8, kColour = 40;
// The record puts minor before major, the grid rows major before minor, so a RulerRow cannot serve
// as an index here.
constexpr int kMinorD = 0, kMajorD = 1, kMinorAngleD = 2, kMajorAngleD = 3, kRotationD = 4;

// The integer slot holds the bit pattern of a float, not a number to convert: 1.0f is stored as
// 1065353216.
float ColourAt(const tagGUIPackParams& r, int i) {
    return std::bit_cast<float>(r.lValue[kColour + i]);
}

int ColourByte(float v) {
    const double scaled = static_cast<double>(v) * 255.0 + 0.5;
    // Written as a negation so that NaN also ends as 0. Both limits are tested before the cast,
    // which is undefined for values out of range; 0.5 scales to 128.0 and gives 128.
    if (!(scaled > 0)) return 0;
    return scaled >= 255 ? 255 : static_cast<int>(scaled);
}

std::unique_ptr<tagGUIPackParams> Cleared() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    return pack;
}

double ReadRow(const RulerView& view, RulerRow row) {
    return CalcReadNumber(view.RowText(row));
}

} // namespace

CRulerModel::CRulerModel(RulerCalls& kernel, RulerHost& host, RulerView& view)
    : m_kernel(kernel), m_host(host), m_view(view), m_record(Cleared()) {}

CRulerModel::~CRulerModel() = default;

std::wstring CRulerModel::RowValue(double value) {
    return CalcFormatNumber(value, 4, true);
}

std::wstring CRulerModel::IntegerRowValue(double value) {
    if (!std::isfinite(value)) return L"0";
    const double whole = std::trunc(value);
    // The limits are checked before the cast because long has 32 bits on Windows. Fractions are
    // cut towards zero: 2.9 shows 2 and -2.9 shows -2.
    if (whole >= 2147483647.0) return L"2147483647";
    if (whole <= -2147483648.0) return L"-2147483648";
    return std::to_wstring(static_cast<long>(whole));
}

void CRulerModel::OnInitDialog() {
    m_kernel.guiInitRuler();
    m_kernel.guiGetRulerInfo(m_record.get());
    const int32_t* s = &m_record->lValue[kStyle];
    // Must match the patterns that ApplyChanges writes for the presets. Any other mix of styles is
    // shown as polar.
    if (s[0] == 1 && s[1] == 1 && s[2] == 0 && s[3] == 0)
        m_view.CheckPreset(kPresetHalf);
    else if (s[0] == 0 && s[1] == 0 && s[2] == 0 && s[3] == 0)
        m_view.CheckPreset(kPresetRect);
    else
        m_view.CheckPreset(kPresetPolar);
    wchar_t step[32];
    std::swprintf(step, 32, L"%.1f", 10.0);
    m_view.SetStepText(step);
    FillRows();
    m_host.RedrawViews();
}

void CRulerModel::FillRows() {
    const tagGUIPackParams& r = *m_record;
    m_view.SetRowText(RulerRow::kMajor, IntegerRowValue(r.dValue[kMajorD]));
    m_view.SetRowText(RulerRow::kMinor, IntegerRowValue(r.dValue[kMinorD]));
    m_view.SetRowText(RulerRow::kMajorAngle, IntegerRowValue(r.dValue[kMajorAngleD]));
    m_view.SetRowText(RulerRow::kMinorAngle, IntegerRowValue(r.dValue[kMinorAngleD]));
    SetPoint(RulerRow::kX, {r.dValueEx[0], r.dValueEx[1], r.dValueEx[2]});
    SetPoint(RulerRow::kI, {r.dValueEx[3], r.dValueEx[4], r.dValueEx[5]});
    m_view.SetRowText(RulerRow::kRotation, RowValue(r.dValue[kRotationD]));
    // Red goes into the low byte: floats 1.0, 0.5 and 0 become 255, 128 and 0, which pack to
    // 0x0080FF.
    const std::uint32_t colour = static_cast<std::uint32_t>(ColourByte(ColourAt(r, 0))) |
                                 static_cast<std::uint32_t>(ColourByte(ColourAt(r, 1))) << 8 |
                                 static_cast<std::uint32_t>(ColourByte(ColourAt(r, 2))) << 16;
    m_view.SetColourValue(colour);
}

// Relies on the three rows of a point following each other in RulerRow; the placement loop in
// ApplyChanges does too, so reordering the enum breaks both.
void CRulerModel::SetPoint(RulerRow first, const qxpos& p) {
    const int base = static_cast<int>(first);
    m_view.SetRowText(static_cast<RulerRow>(base), RowValue(p.x));
    m_view.SetRowText(static_cast<RulerRow>(base + 1), RowValue(p.y));
    m_view.SetRowText(static_cast<RulerRow>(base + 2), RowValue(p.z));
}

void CRulerModel::ApplyChanges(int mask) {
    tagGUIPackParams& r = *m_record;
    // The mask is compared as a whole, so each call carries one group. A combined mask such as 3
    // would copy no rows, yet the record would still be sent with it.
    switch (mask) {
    case kRulerStyles: {
        // Polar is the starting case and stays when neither of the other presets is checked.
        int32_t styles[4] = {1, 1, 1, 1};
        if (m_view.PresetChecked(kPresetHalf)) {
            styles[2] = styles[3] = 0;
        } else if (m_view.PresetChecked(kPresetRect)) {
            styles[0] = styles[1] = styles[2] = styles[3] = 0;
        }
        for (int i = 0; i < 4; ++i)
            r.lValue[kStyle + i] = styles[i];
        break;
    }
    case kRulerSteps:
        r.dValue[kMajorD] = ReadRow(m_view, RulerRow::kMajor);
        r.dValue[kMinorD] = ReadRow(m_view, RulerRow::kMinor);
        r.dValue[kMajorAngleD] = ReadRow(m_view, RulerRow::kMajorAngle);
        r.dValue[kMinorAngleD] = ReadRow(m_view, RulerRow::kMinorAngle);
        break;
    case kRulerPlacement:
        for (int i = 0; i < 3; ++i) {
            r.dValueEx[i] = ReadRow(m_view, static_cast<RulerRow>(static_cast<int>(RulerRow::kX) + i));
            r.dValueEx[3 + i] = ReadRow(m_view, static_cast<RulerRow>(static_cast<int>(RulerRow::kI) + i));
        }
        r.dValue[kRotationD] = ReadRow(m_view, RulerRow::kRotation);
        break;
    case kRulerColour: {
        const std::uint32_t c = m_view.ColourValue();
        // The reverse of FillRows: byte 128 becomes about 0.502, which ColourByte turns back into
        // 128. The fourth colour slot keeps the value it was loaded with.
        for (int i = 0; i < 3; ++i)
            r.lValue[kColour + i] = std::bit_cast<int32_t>(static_cast<float>(((c >> (8 * i)) & 0xFF) / 255.0));
        break;
    }
    default:
        // A value-list row carries no value of its own.
        break;
    }
    r.bFlag[0] = static_cast<int16_t>(mask);
    m_kernel.guiSetRulerInfo(m_record.get());
    m_host.RedrawViews();
}

void CRulerModel::MoveOrigin(int id) {
    const double step = CalcReadNumber(m_view.StepText());
    qxpos delta{0, 0, 0};
    if (id == kMinusX) delta.x = -step;
    else if (id == kPlusX) delta.x = step;
    else if (id == kPlusY) delta.y = step;
    else if (id == kMinusY) delta.y = -step;
    else return;
    // Replaces the step along the ruler's axes, in place, by the offset to add to the origin. If
    // (10, 0, 0) comes back as (0, 10, 0), only the Y row grows by 10.
    m_kernel.guiConvertPosRuler(&delta);
    const qxpos now{ReadRow(m_view, RulerRow::kX), ReadRow(m_view, RulerRow::kY), ReadRow(m_view, RulerRow::kZ)};
    SetPoint(RulerRow::kX, {now.x + delta.x, now.y + delta.y, now.z + delta.z});
    ApplyChanges(kRulerPlacement);
}

void CRulerModel::Rotate(int id) {
    const double step = CalcReadNumber(m_view.StepText());
    // A reference into the record. ApplyChanges reads the row back into the same slot, so the
    // record ends with the value as the row shows it. The angle is not wrapped here: 355 plus 10
    // gives 365.
    double& rotation = m_record->dValue[kRotationD];
    rotation = ReadRow(m_view, RulerRow::kRotation);
    rotation += id == kRotatePlus ? step : -step;
    m_view.SetRowText(RulerRow::kRotation, RowValue(rotation));
    ApplyChanges(kRulerPlacement);
}

bool CRulerModel::OnButton(int id) {
    switch (id) {
    case kPresetHalf:
    case kPresetRect:
    case kPresetPolar:
        ApplyChanges(kRulerStyles);
        // Returns at once, so unlike the other buttons a preset does not move the focus to the
        // close button.
        return true;
    case kMinusX:
    case kPlusX:
    case kPlusY:
    case kMinusY:
        MoveOrigin(id);
        break;
    case kRotatePlus:
    case kRotateMinus:
        Rotate(id);
        break;
    case kStraightView: {
        const long view = m_host.ActiveViewNumber();
        // Without an active child frame the view number is -1 and nothing is sent, but the button
        // still counts as handled.
        if (view >= 0) {
            m_kernel.guiStraightViewRuler(view);
            m_host.RedrawViews();
        }
        break;
    }
    case kPick:
        m_host.SetPickMode(m_view.PickChecked() ? kRulerPickBit : 0, 0);
        break;
    default:
        return false;
    }
    m_view.FocusClose();
    return true;
}

bool CRulerModel::OnMenuCommand(int id) {
    qxpos p{0, 0, 0};
    switch (id) {
    case kCmdOrigin:
        SetPoint(RulerRow::kX, p);
        break;
    case kCmdWorkCoord:
        // A cancelled selection leaves the rows alone and sends nothing; true only says that the
        // command belongs to this menu.
        if (!m_host.SelectWorkCoord(p)) return true;
        SetPoint(RulerRow::kX, p);
        break;
    case kCmdWorkPos:
        if (!m_host.SelectWorkPosition(p)) return true;
        SetPoint(RulerRow::kX, p);
        break;
    case kCmdDirZ:
        SetPoint(RulerRow::kI, {0, 0, 1});
        break;
    case kCmdDirY:
        SetPoint(RulerRow::kI, {0, 1, 0});
        break;
    case kCmdDirX:
        SetPoint(RulerRow::kI, {1, 0, 0});
        break;
    default:
        return false;
    }
    ApplyChanges(kRulerPlacement);
    return true;
}

void CRulerModel::OnRulerPicked() {
    // A separate pack, so the answer does not overwrite the working record.
    auto pack = Cleared();
    m_kernel.guiPickedRuler(pack.get());
    SetPoint(RulerRow::kX, {pack->dValueEx[0], pack->dValueEx[1], pack->dValueEx[2]});
    // Only pick kind 2 also replaces the normal; other picks move the origin and keep the
    // direction. One pick ends the pick mode.
    if (pack->lValue[6] == 2) SetPoint(RulerRow::kI, {pack->dValueEx[3], pack->dValueEx[4], pack->dValueEx[5]});
    m_host.SetPickMode(0, 0);
    m_view.SetPickChecked(false);
}

void CRulerModel::OnCancel() {
    if (m_view.PickChecked()) {
        m_host.SetPickMode(0, 0);
        m_view.SetPickChecked(false);
    }
    m_host.ChangeModeFlags(kRulerModeBit, 0);
    m_host.RulerClosed();
}

// The redraw follows guiTermRuler so that the views are drawn after the kernel has ended the
// ruler.
void CRulerModel::PostNcDestroy() {
    m_kernel.guiTermRuler();
    m_host.RedrawViews();
}
