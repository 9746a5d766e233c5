/*
 * Drives two measuring pages that share one pick path. Activating a page sends its fields to the
 * kernel and sets which kind of geometry can be picked; ProcessPick then packs the current fields,
 * calls the page's kernel function and shows the result. The check boxes and fields of the view
 * hold the input state, while the model itself keeps the tab, the pick attribute and the setting
 * origin. Positions are shown relative to that origin and sent with it added.
 */
#include "simstudio/analysis/MeasureModel.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <cmath>
#include <cstring>
#include <memory>

using namespace measure;

namespace {

constexpr std::uint32_t kTextFirst = 20343, kTextSecond = 20344, kTextDifference = 20348;
constexpr std::uint32_t kTextDistance = 20420, kTextAngle = 2081, kTextNoResult = 20421;
constexpr std::uint32_t kTextThickness = 20403, kTextOutward = 20402, kTextFailed = 20407;

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

std::unique_ptr<tagGUIPackParams> ClearedPack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    return pack;
}

ModelCompPoint Minus(const ModelCompPoint& a, const ModelCompPoint& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Reads three consecutive values, so a start of 12 takes 12, 13 and 14 as X, Y and Z.
ModelCompPoint At(const tagGUIPackParams& pack, int first) {
    return {pack.dValueEx[first], pack.dValueEx[first + 1], pack.dValueEx[first + 2]};
}

} // namespace

MeasureModel::MeasureModel(MeasureCalls& kernel, MeasureView& view, int decimals)
    : m_kernel(kernel), m_view(view), m_decimals(decimals) {}

void MeasureModel::InitPages() {
    m_view.SetChecked(kThickMode, true);
    m_view.SetChecked(kOutwardMode, false);
    m_view.SetSelection(kDirectionKind, 0);
    const double direction[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i)
        m_view.SetText(kDirection[i], Number(direction[i]));
    // Selection 0 was just set, so this disables the direction fields until the user chooses to
    // give a direction.
    DirectionKindChanged();
    m_view.SetChecked(kElement1, true);
    m_view.SetChecked(kElement2, false);
    m_view.SetSelection(kKind1, 0);
    m_view.SetSelection(kKind2, 0);
    for (int i = 0; i < 6; ++i) {
        m_view.SetText(kEdits1[i], Number(0));
        m_view.SetText(kEdits2[i], Number(0));
    }
}

void MeasureModel::ShowPage(int tab) {
    // Any tab number other than 1 counts as the thickness page.
    m_tab = tab == 1 ? 1 : 0;
    if (m_tab == 0)
        ThickActivated();
    else
        TwoElmActivated();
}

// ---------------------------------------------------------------- thickness page

void MeasureModel::ThickActivated() {
    auto pack = ClearedPack();
    FillThickPack(*pack);
    m_kernel.guiInitMeasureThick(pack.get());
    ApplyPickMode();
}

void MeasureModel::DirectionKindChanged() {
    const bool given = m_view.Selection(kDirectionKind) == 1;
    for (int id : kDirection)
        m_view.EnableControl(id, given);
    if (given) m_view.FocusAndSelect(kDirection[0]);
}

void MeasureModel::ModeButton(int id) {
    m_view.SetChecked(kThickMode, id == kThickMode);
    // Any id but kThickMode selects the outward mode, so exactly one of the two boxes is checked.
    m_view.SetChecked(kOutwardMode, id != kThickMode);
    ApplyPickMode();
}

void MeasureModel::ApplyPickMode() {
    const long attr = m_view.IsChecked(kThickMode) ? 32 : 64;
    m_kernel.guiSetPickAttr(attr);
    // The views get the same attribute as the kernel plus the pick mode bit: 32 gives 0x100020, 64
    // gives 0x100040.
    m_view.SetViewPickFlags(kPickMode | static_cast<std::uint32_t>(attr));
}

void MeasureModel::FillThickPack(tagGUIPackParams& pack) {
    pack.bFlag[0] = m_view.IsChecked(kThickMode) ? 0 : 1;
    pack.bFlag[1] = m_view.Selection(kDirectionKind) == 1 ? 1 : 0;
    // The direction goes along even when flag 1 is 0.
    for (int i = 0; i < 3; ++i)
        pack.dValueEx[i] = Read(kDirection[i]);
}

// ---------------------------------------------------------------- two-element page

void MeasureModel::TwoElmActivated() {
    auto pack = ClearedPack();
    FillTwoElmPack(*pack);
    m_kernel.guiInitMeasureTwoElm(pack.get());
    // Has to follow the filling, which can advance the pick attribute from 4 to 8; this sets it
    // again from the current element's kind.
    UpdateControls();
}

void MeasureModel::UpdateControls() {
    const bool first = m_view.IsChecked(kElement1);
    const int kinds[2] = {m_view.Selection(kKind1), m_view.Selection(kKind2)};
    const int combos[2] = {kKind1, kKind2};
    const int menus[2] = {kMenu1, kMenu2};
    const int* edits[2] = {kEdits1, kEdits2};
    for (int e = 0; e < 2; ++e) {
        // With element 2 checked, first is false, so e = 1 is the current one and element 1's
        // controls are disabled.
        const bool current = (e == 0) == first;
        m_view.EnableControl(combos[e], current);
        m_view.EnableControl(menus[e], current);
        // The first three fields are the position; the last three, the direction or normal, are of
        // no use for kind 0, a point.
        for (int i = 0; i < 6; ++i)
            m_view.EnableControl(edits[e][i], current && (i < 3 || kinds[e] != 0));
        if (current) {
            EnableMenuByKind(menus[e], kinds[e]);
            ApplyPickAttr(kinds[e]);
        }
    }
}

void MeasureModel::EnableMenuByKind(int button, int kind) {
    const int point[] = {kCmdOrigin, kCmdWorkCoords};
    const int line[] = {kCmdAxisX, kCmdAxisY, kCmdAxisZ};
    const int plane[] = {kCmdPlaneXY, kCmdPlaneZX, kCmdPlaneYZ};
    for (int c : point)
        m_view.EnableMenuCommand(button, c, kind == 0);
    for (int c : line)
        m_view.EnableMenuCommand(button, c, kind == 1);
    for (int c : plane)
        m_view.EnableMenuCommand(button, c, kind == 2);
}

void MeasureModel::ApplyPickAttr(int which) {
    // Kind 1, a line, starts at attribute 4, kind 2, a plane, uses 8, and a point uses 0.
    m_pickAttr = which == 1 ? 4 : which == 2 ? 8 : 0;
    m_kernel.guiSetPickAttr(m_pickAttr);
    m_view.SetViewPickFlags(static_cast<std::uint32_t>(m_pickAttr) | kPickMode);
}

void MeasureModel::FillTwoElmPack(tagGUIPackParams& pack) {
    pack.bFlag[0] = m_view.IsChecked(kElement1) ? 1 : 0;
    PackIntSlot(pack, 0) = m_view.Selection(kKind1);
    PackIntSlot(pack, 1) = m_view.Selection(kKind2);
    const double origin[3] = {m_origin.x, m_origin.y, m_origin.z};
    for (int i = 0; i < 3; ++i) {
        // Only positions are shifted by the origin; directions are not. With an origin X of 100, a
        // field showing 5 is sent as 105.
        pack.dValueEx[i] = Read(kEdits1[i]) + origin[i];
        pack.dValueEx[3 + i] = Read(kEdits1[3 + i]);
        pack.dValueEx[6 + i] = Read(kEdits2[i]) + origin[i];
        pack.dValueEx[9 + i] = Read(kEdits2[3 + i]);
    }
    // A line is picked as two faces: the first with attribute 4, the second with 8.
    if (m_pickAttr == 4) ApplyPickAttr(2);
}

// Writes the picked element back to its fields, then makes the other element current for the next
// pick. The check boxes must still be as they were when the pack was filled, since they decide
// whether values 0 to 5 or 6 to 11 are read.
void MeasureModel::ShowElements(const tagGUIPackParams& pack) {
    const bool first = m_view.IsChecked(kElement1);
    const int* edits = first ? kEdits1 : kEdits2;
    const int base = first ? 0 : 6;
    const double origin[3] = {m_origin.x, m_origin.y, m_origin.z};
    for (int i = 0; i < 3; ++i) {
        m_view.SetText(edits[i], Number(pack.dValueEx[base + i] - origin[i]));
        m_view.SetText(edits[3 + i], Number(pack.dValueEx[base + 3 + i]));
    }
    m_view.SetChecked(kElement1, !first);
    m_view.SetChecked(kElement2, first);
    UpdateControls();
}

void MeasureModel::PointMenu(int element, int command, const std::optional<ModelCompPoint>& resolved) {
    const int* edits = element == 1 ? kEdits1 : kEdits2;
    double values[6];
    for (int i = 0; i < 6; ++i)
        values[i] = Read(edits[i]);
    // Relies on the axis and plane command ids being consecutive.
    if (command >= kCmdAxisX && command <= kCmdPlaneYZ) {
        values[0] = values[1] = values[2] = 0;
        values[3] = values[4] = values[5] = 0;
        // An axis and the plane perpendicular to it share a vector: X and YZ both give (1, 0, 0),
        // with the position at zero.
        if (command == kCmdAxisX || command == kCmdPlaneYZ)
            values[3] = 1;
        else if (command == kCmdAxisY || command == kCmdPlaneZX)
            values[4] = 1;
        else
            values[5] = 1;
    } else {
        // The other commands replace the position alone and keep the direction fields; without a
        // resolved point nothing changes.
        if (!resolved) return;
        values[0] = resolved->x;
        values[1] = resolved->y;
        values[2] = resolved->z;
    }
    for (int i = 0; i < 6; ++i)
        m_view.SetText(edits[i], Number(values[i]));
}

void MeasureModel::ElementChanged(int id) {
    if (id == kElement1 || id == kElement2) {
        m_view.SetChecked(kElement1, id == kElement1);
        m_view.SetChecked(kElement2, id == kElement2);
    }
    UpdateControls();
}

// ---------------------------------------------------------------- picks

void MeasureModel::ProcessPick(bool recompute) {
    // Fetched before the packs are filled, because the two-element page adds it to its positions
    // and both pages subtract it from the results.
    m_origin = m_kernel.guiGetSettingOrigin();
    auto pack = ClearedPack();
    if (m_tab == 1) {
        FillTwoElmPack(*pack);
        // Read before the kernel call, since flag 0 afterwards says whether the result is an
        // angle.
        const bool secondCurrent = pack->bFlag[0] == 0;
        pack->bFlag[1] = recompute ? 1 : 0;
        const long r = m_kernel.guiPickMeasureTwoElm(pack.get());
        // Fields and results stay as they are. After a line's first face the attribute set during
        // filling remains 8, ready for the second face.
        if (r <= 0) return;
        if (!recompute) ShowElements(*pack);
        // A pick for element 1 only fills its fields; the result appears after a pick for element
        // 2 or on a recompute.
        if (!secondCurrent && !recompute) return;
        m_view.ClearRows();
        if (r == 2) {
            m_view.SetText(kResult, Res(kTextNoResult));
        } else if (pack->bFlag[0] == 1) {
            m_view.SetText(kResult, Res(kTextAngle) + L" : " + Number(pack->dValue[0]));
        } else {
            m_view.SetText(kResult, Res(kTextDistance) + L" : " + Number(pack->dValue[0]));
            const ModelCompPoint a = At(*pack, 12), b = At(*pack, 15);
            m_view.AddRow({kTextFirst, 1, Minus(a, m_origin)});
            m_view.AddRow({kTextSecond, 2, Minus(b, m_origin)});
            // A difference of two points needs no origin correction.
            m_view.AddRow({kTextDifference, 0, Minus(b, a)});
        }
        return;
    }
    FillThickPack(*pack);
    // Taken before the call, so the label follows the requested mode whatever the kernel writes to
    // the flag.
    const bool outward = pack->bFlag[0] != 0;
    pack->bFlag[2] = recompute ? 1 : 0;
    const long r = m_kernel.guiPickMeasureThick(pack.get());
    if (r == 0) return;
    // A recompute leaves the direction fields alone; a pick replaces them with the direction the
    // kernel returned.
    if (!recompute)
        for (int i = 0; i < 3; ++i)
            m_view.SetText(kDirection[i], Number(pack->dValueEx[6 + i]));
    // The returned points occupy values 0 to 5, over the direction that was sent in 0 to 2.
    const ModelCompPoint p1 = At(*pack, 0), p2 = At(*pack, 3);
    if (r == 1) {
        const ModelCompPoint d = Minus(p2, p1);
        // Points (0, 0, 0) and (3, 4, 0) give a length of 5.
        const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        m_view.SetText(kResult, Res(outward ? kTextOutward : kTextThickness) + L" : " + Number(length));
    } else {
        m_view.SetText(kResult, Res(r == 2 ? kTextNoResult : kTextFailed));
    }
    m_view.ClearRows();
    m_view.AddRow({kTextFirst, 1, Minus(p1, m_origin)});
    // The second point is listed only for a result of 1; otherwise the first point stands alone
    // under the message.
    if (r == 1) m_view.AddRow({kTextSecond, 2, Minus(p2, m_origin)});
}

// Exchanging the two states keeps exactly one box checked, provided one was checked before.
void MeasureModel::Swap(int a, int b) {
    const bool first = m_view.IsChecked(a);
    m_view.SetChecked(a, m_view.IsChecked(b));
    m_view.SetChecked(b, first);
}

void MeasureModel::TogglePick() {
    if (m_tab == 1) {
        Swap(kElement1, kElement2);
        // The pick attribute has to be set again after the swap: here through UpdateControls,
        // which also switches the enabled fields, and on the thickness page through ApplyPickMode.
        UpdateControls();
    } else {
        Swap(kThickMode, kOutwardMode);
        ApplyPickMode();
    }
}
