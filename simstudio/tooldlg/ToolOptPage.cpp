/*
 * Fits a feed model to two measured cuts and shows what it predicts. One table ties the value
 * boxes to their labels, preset indexes and pack slots, and showing, reading, disabling and preset
 * handling all walk it. Calculate reads the boxes through a temporary pack, turns depth and tool
 * shape into a full cross-section, solves for u and v, and writes the results to the controls. The
 * owner must call SetShape first, or the fit uses the default shape. The coefficients reach a
 * tool's pack at the next ReadValues.
 */
#include "simstudio/tooldlg/ToolOptPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

namespace oi = opt_id;

namespace {

constexpr std::uint32_t kOptDepthText = 20187, kOptShareText = 20188, kOptFeedText = 20234, kOptSpindleText = 20189,
                        kOptSeventhText = 1003;
constexpr std::uint32_t kOptNoDepth = 40004, kOptBadShare = 40005, kOptNoFeed = 40006, kOptNoSpindle = 40007,
                        kOptNoFit = 40008, kOptNoBase = 40009, kOptNoKind = 40010;
constexpr int kOptUSlot = 23, kOptVSlot = 24;
constexpr int kOptShareHeader = 1572, kOptFeedHeader = 1573, kOptButtonNote = 1098;
constexpr wchar_t kOptOverflow[] = L"*******";

float OptFloatSlot(const tagGUIPackParams& pack, int slot) {
    float v;
    const int32_t bits = PackIntSlot(pack, slot);
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void SetOptFloatSlot(tagGUIPackParams& pack, int slot, double value) {
    const auto v = static_cast<float>(value);
    int32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PackIntSlot(pack, slot) = bits;
}

std::wstring OptWiden(const char* text) {
    return std::wstring(text, text + std::strlen(text));
}

std::wstring OptShareText(double percent) {
    // Written as a negated range so that NaN also ends in the asterisks.
    if (!(percent > 0 && percent < 9999)) return kOptOverflow;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%6.2lf%%", percent);
    return OptWiden(buffer);
}

std::wstring OptFeedText(double feed) {
    if (!(feed > 0 && feed < 9999999)) return kOptOverflow;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%7.0lf", feed);
    return OptWiden(buffer);
}

// The area of a segment of a circle of radius r cut at depth a <= r from its edge.
double OptSegmentArea(double r, double a) {
    // The clamp keeps rounding from pushing the argument outside the domain of acos. At a = r,
    // theta is pi / 2 and the result is the half circle.
    const double theta = std::acos(std::clamp((r - a) / r, -1.0, 1.0));
    return r * r * theta - r * r * std::sin(theta) * std::cos(theta);
}

} // namespace

const std::array<ToolOptField, 7>& ToolOptModel::Fields() {
    // ShowValues matches values to rows by position, and m_loaded is indexed the same way, so the
    // order matters. Calculate reads slots 35 to 40 and 22 by number, so a slot changed here must
    // change there too.
    static const std::array<ToolOptField, 7> fields = {{
        {oi::kDepth, 1556, 11, 35, true},
        {oi::kFirstShare, 1558, 12, 36, true},
        {oi::kFirstFeed, 1562, 14, 37, true},
        {oi::kSecondShare, 1559, 13, 38, true},
        {oi::kSecondFeed, 1563, 15, 39, true},
        {oi::kSpindle, 1564, 16, 40, true},
        {oi::kSeventh, 1568, 17, 22, false},
    }};
    return fields;
}

const std::array<std::pair<int, int>, 5>& ToolOptModel::TableRows() {
    // Pairs of share and feed controls, in the order of the areas array in Calculate.
    static const std::array<std::pair<int, int>, 5> rows = {
        {{1007, 1011}, {1008, 1378}, {1009, 1379}, {1010, 1380}, {1012, 1381}}};
    return rows;
}

void ToolOptModel::Init() {
    const std::pair<int, std::wstring> labels[] = {
        {1556, ToolString(kOptDepthText)},
        {1558, ToolString(kOptShareText) + L"1(%)"},
        {1562, ToolString(kOptFeedText) + L"1"},
        {1559, ToolString(kOptShareText) + L"2(%)"},
        {1563, ToolString(kOptFeedText) + L"2"},
        {1564, ToolString(kOptSpindleText)},
        {1568, ToolString(kOptSeventhText)},
        {oi::kCalculateButton, ToolString(oi::kCalculateButton)},
        {kOptButtonNote, ToolString(kOptButtonNote)},
        {kOptShareHeader, ToolString(kOptShareText) + L"(%)"},
        {kOptFeedHeader, ToolString(kOptFeedText)},
    };
    for (const auto& [id, text] : labels)
        m_controls.SetText(id, text);
}

void ToolOptModel::ShowValues(const std::vector<double>& values) {
    const auto& fields = Fields();
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
        // Rounds as the pack will, so the box shows the number the tool keeps.
        const double v = fields[i].floatSlot ? static_cast<double>(static_cast<float>(values[i])) : values[i];
        m_controls.SetText(fields[i].comboId, ToolNumberText(v, m_decimals));
    }
    if (values.size() > 7) m_controls.SetText(oi::kCoefficientU, ToolNumberText(values[7], m_decimals));
    if (values.size() > 8) m_controls.SetText(oi::kCoefficientV, ToolNumberText(values[8], m_decimals));
}

void ToolOptModel::ReadValues(tagGUIPackParams& pack) const {
    for (const ToolOptField& f : Fields()) {
        const double v = ToolTextToDouble(m_controls.GetText(f.comboId));
        if (f.floatSlot)
            SetOptFloatSlot(pack, f.slot, v);
        else
            pack.dValue[f.slot] = v;
    }
    pack.dValue[kOptUSlot] = ToolTextToDouble(m_controls.GetText(oi::kCoefficientU));
    pack.dValue[kOptVSlot] = ToolTextToDouble(m_controls.GetText(oi::kCoefficientV));
}

void ToolOptModel::DisableAll() {
    // No method here sets this back to 1, and ResetPresetList does nothing from now on.
    m_enabled = 0;
    for (const ToolOptField& f : Fields()) {
        m_controls.EnableControl(f.labelId, false);
        m_controls.EnableControl(f.comboId, false);
    }
    m_controls.EnableControl(oi::kCalculateButton, false);
    for (int id : {oi::kCoefficientU, oi::kCoefficientV, oi::kMessage})
        m_controls.EnableControl(id, false);
    for (const auto& [share, feed] : TableRows()) {
        m_controls.EnableControl(share, false);
        m_controls.EnableControl(feed, false);
    }
}

int ToolOptModel::Calculate() {
    // Through a pack, so that the values are the single-precision numbers the tool keeps.
    auto pack = std::make_unique<tagGUIPackParams>();
    ReadValues(*pack);
    const double a = OptFloatSlot(*pack, 35), p1 = OptFloatSlot(*pack, 36), f1 = OptFloatSlot(*pack, 37),
                 p2 = OptFloatSlot(*pack, 38), f2 = OptFloatSlot(*pack, 39), s = OptFloatSlot(*pack, 40);
    const double seventh = pack->dValue[22];

    const auto fail = [this](std::uint32_t text) {
        m_controls.SetText(oi::kMessage, ToolString(text));
        return -1;
    };
    // A later check overwrites an earlier one, so depth 0 with spindle 0 reports the spindle. The
    // seventh value outranks them by returning at once; it is tested but takes no part in the fit.
    std::uint32_t failed = 0;
    if (!(a > 0)) failed = kOptNoDepth;
    if (!(p1 > 0 && p1 <= 100)) failed = kOptBadShare;
    if (!(p2 > 0 && p2 <= 100)) failed = kOptBadShare;
    if (!(f1 > 0)) failed = kOptNoFeed;
    if (!(f2 > 0)) failed = kOptNoFeed;
    if (!(s > 0)) failed = kOptNoSpindle;
    if (!(seventh > 0)) return fail(kOptNoFeed);
    if (failed != 0) return fail(failed);

    const double l = static_cast<float>(f1 / s), m = static_cast<float>(f2 / s);

    const double d = m_diameter;
    // The cross-section at full width, which the shares then scale. For the rectangular kinds,
    // depth 2 and diameter 50 give 100.
    double o = 0;
    if (m_kind == 90001 || m_kind == 90011) {
        o = a * d;
    } else if (m_kind == 90002) {
        const double r = d / 2;
        // Up to the radius the cut is a circle segment; deeper, it is a half circle plus a
        // straight part. Diameter 10 and depth 8 give 3 * 10 + 39.27 = 69.27.
        o = a > r ? (a - r) * d + std::numbers::pi * r * r / 2 : OptSegmentArea(r, a);
    } else if (m_kind == 90003) {
        const double h = m_second;
        // Corners of radius h with a flat of d - 2h between them. With d 20, h 3 and a 5: 14 * 3 +
        // 2 * 20 + 14.14 = 96.14. Both branches agree at a = h.
        o = a > h ? (d - 2 * h) * h + (a - h) * d + std::numbers::pi * h * h / 2
                  : (d - 2 * h) * a + OptSegmentArea(h, a);
    } else {
        return fail(kOptNoKind);
    }

    const double r1 = p1 * o / 100, r2 = p2 * o / 100;
    // Equal areas would divide by zero in the next step.
    if (r1 == r2) return fail(kOptNoFit);
    // Solves l = v / r1 + u and m = v / r2 + u. With o 100, shares 50 and 25, l 0.3 and m 0.4: u =
    // (15 - 10) / 25 = 0.2 and v = 50 * 0.1 = 5.
    const double u = (r1 * l - r2 * m) / (r1 - r2);
    const double v = r1 * (l - u);
    // A positive v means the smaller cross-section had the higher feed. Returning here leaves the
    // table's earlier texts in place.
    if (!(v > 0)) return fail(kOptNoFit);

    const double rs = std::min(r1, r2), rl = std::max(r1, r2), q = rs / rl;
    // The measured areas sit second and fourth, their mean between them, and one more step of the
    // same ratio at either end. The example continues with 12.5, 25, 37.5, 50 and 100, and at
    // spindle 1000 with feeds 600, 400, 333, 300 and 250. The last share can pass 100%.
    const double areas[] = {q * rs, rs, (rs + rl) / 2, rl, rl / q};
    for (std::size_t i = 0; i < TableRows().size(); ++i) {
        const double area = areas[i];
        m_controls.SetText(TableRows()[i].first, OptShareText(area / o * 100));
        m_controls.SetText(TableRows()[i].second, OptFeedText((v / area + u) * s));
    }

    // Tested after the table is written, so a failure here still shows the five new rows but
    // leaves the coefficient boxes unchanged.
    if (!(u > 0)) return fail(kOptNoBase);
    m_controls.SetText(oi::kMessage, L"");
    m_controls.SetText(oi::kCoefficientU, ToolNumberText(u, m_decimals));
    m_controls.SetText(oi::kCoefficientV, ToolNumberText(v, m_decimals));
    return 0;
}

void ToolOptModel::OnFocus(int comboId) {
    for (const ToolOptField& f : Fields())
        if (f.comboId == comboId) m_host.SendToOwner(tool_msg::kPresetFocus, f.index, 1);
}

void ToolOptModel::OnDropDown(int comboId) {
    const auto& fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A list is filled once and then kept until ResetPresetList clears its mark.
        if (fields[i].comboId != comboId || m_loaded[i] != 0) continue;
        FillPresetList(m_controls, comboId, fields[i].index, m_kernel, m_decimals);
        m_loaded[i] = 1;
    }
}

void ToolOptModel::ResetPresetList(long index) {
    if (m_enabled == 0) return;
    const auto& fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].index == index) m_loaded[i] = 0;
}
