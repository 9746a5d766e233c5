/*
 * Edits one private record through the dialog's events and keeps the preview in step with it.
 * Opening takes the record set beforehand, derives the unit positions, the rotary directions and
 * the list of used points from it, and then lets the mode update set the controls and draw the
 * points. Later events change the record first and redraw afterwards; changes to the rotation
 * pattern pass through the kernel's calculation in between. The list of used points is a cache of
 * the record's flags and has to be collected again when they change. Confirming settles the unit
 * and, in single mode, reduces the record to one point.
 */
#include "simstudio/workui/VmSetSpecModel.h"

#include "common/QxFormat.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

constexpr long kHighlight[3] = {255, 0, 0};
constexpr long kNormal[3] = {255, 255, 255};

// Text that does not begin with a number reads as 0, and anything after the number is ignored:
// "12.5x" gives 12.5.
double ReadNumber(const std::wstring& text) {
    return std::wcstod(text.c_str(), nullptr);
}

// A record's index (reference point, point count) as a usable point index.
int PointIndex(std::int32_t value) {
    // Keeps array access in range whatever the record holds: -1 becomes 0 and 70 becomes 63.
    return std::clamp<int>(value, 0, VmSetSpecModel::kPoints - 1);
}

int PointCount(const tagGUIVmSetSpecInfo& r) {
    // The upper limit is 64 here, not 63, because the result bounds loops and is not itself an
    // index.
    return std::clamp<int>(r.pointCount, 0, VmSetSpecModel::kPoints);
}

} // namespace

VmSetSpecModel::VmSetSpecModel(VmModelCalls& kernel, VmSetSpecHost& host, int decimals)
    : m_kernel(kernel), m_host(host), m_decimals(decimals), m_record(std::make_unique<tagGUIVmSetSpecInfo>()),
      m_dirs(kernel) {
    *m_record = tagGUIVmSetSpecInfo{};
}

VmSetSpecModel::~VmSetSpecModel() = default;

void VmSetSpecModel::SetRecord(const tagGUIVmSetSpecInfo& record) {
    *m_record = record;
}

std::wstring VmSetSpecModel::Number(double value) const {
    // A negative value that would round to zero is shown without its sign. With 3 decimals the
    // limit is -0.0005, so -0.0004 gives "0.000" and not "-0.000"; a negative zero is caught too.
    if (value <= 0.0 && value > -0.5 * std::pow(10.0, -m_decimals)) value = 0.0;
    wchar_t format[32];
    // Builds the format from the decimals: 3 gives "%.3lf".
    std::swprintf(format, 32, L"%ls%ld%ls", L"%.", static_cast<long>(m_decimals), L"lf");
    return FormatWindowsWideText(format, value);
}

void VmSetSpecModel::ShowComponent() {
    const int view = m_host.PreviewView();
    if (view < 0) return;
    m_kernel.guiCreatePvVmCompFacet(view, 0, m_record->ownerComp);
    m_host.FitPreview();
}

void VmSetSpecModel::Open() {
    tagGUIVmSetSpecInfo& r = *m_record;
    m_name.clear();
    if (r.ownerComp > 0 && m_kernel.guiGetVmCompName(r.ownerComp, m_name) != 0) m_name.clear();
    // Only the position for the record's own kind is set. The limits match the 4 work units and 12
    // tool units that the list reads.
    if (r.isWork == 1)
        m_workUnit = std::clamp<int>(r.groupNo, 0, 3);
    else
        m_toolUnit = std::clamp<int>(r.groupNo, 0, 11);
    if (r.ownerComp > 0) ShowComponent();

    // The rotation page.
    m_directions.clear();
    // Names, codes and rotary flags are parallel arrays read with one index; only directions with
    // a nonzero flag are offered.
    for (std::size_t i = 0; i < m_dirs.m_names.size(); ++i)
        if (m_dirs.m_rotary[i] != 0) m_directions.push_back({m_dirs.m_names[i], m_dirs.m_codes[i]});
    // Has to be set before UpdateMode, which highlights this point when the record is a rotation
    // pattern.
    m_currentPoint = PointIndex(r.basePoint);
    CollectUsedPoints();
    if (!m_used.empty()) HighlightPoint(m_currentPoint);

    UpdateMode();
}

// Derives the controls from isWork and axisMode and redraws the preview points. The radio handlers
// change the record and then call this, so the two cannot drift apart. A work set-spec gets no
// choice of point mode.
void VmSetSpecModel::UpdateMode() {
    const tagGUIVmSetSpecInfo& r = *m_record;
    const bool work = r.isWork == 1;
    m_controls.workChecked = work;
    m_controls.toolChecked = !work;
    m_controls.pointModeEnabled = !work;
    m_controls.toolUnitEnabled = !work;
    m_controls.workUnitEnabled = work;
    const int view = m_host.PreviewView();
    if (r.axisMode == 0) {
        m_controls.singleChecked = true;
        m_controls.rotationChecked = false;
        m_controls.singlePageShown = true;
        m_controls.rotationPageShown = false;
        if (view >= 0) m_kernel.guiDestroyPreviewPoint(view, -1);
        CreatePoint(0);
        HighlightPoint(0);
    } else if (r.axisMode == 1) {
        m_controls.singleChecked = false;
        m_controls.rotationChecked = true;
        m_controls.singlePageShown = false;
        m_controls.rotationPageShown = true;
        if (view >= 0) m_kernel.guiDestroyPreviewPoint(view, -1);
        for (int i = 0; i < PointCount(r); ++i)
            if (r.pointUsed[i] == 1) CreatePoint(i);
        HighlightPoint(m_currentPoint);
    } else {
        // The model's other station layout: neither mode is offered.
        m_controls.singleChecked = m_controls.rotationChecked = false;
    }
    m_host.Repaint();
}

void VmSetSpecModel::CreatePoint(int k) {
    const int view = m_host.PreviewView();
    if (view < 0 || k < 0 || k >= kPoints) return;
    wchar_t label[16] = L"P";
    // Only point 0 of a single-point record is plain "P"; the others are numbered from 1, so k = 2
    // gives "P3".
    if (m_record->axisMode == 1 || k > 0) std::swprintf(label, 16, L"P%ld", static_cast<long>(k + 1));
    m_kernel.guiCreatePreviewPoint(view, k, m_record->pointPos[k], label);
}

void VmSetSpecModel::HighlightPoint(int k) {
    const int view = m_host.PreviewView();
    if (view >= 0) {
        // The old point is reset before the new one is coloured. When k is already the highlighted
        // point, the reverse order would leave it in the normal colour.
        m_kernel.guiSetPreviewPointColor(view, m_highlighted, kNormal[0], kNormal[1], kNormal[2]);
        m_kernel.guiSetPreviewPointColor(view, k, kHighlight[0], kHighlight[1], kHighlight[2]);
    }
    // Remembered even without a view, as the model's own state.
    m_highlighted = k;
    m_host.Repaint();
}

void VmSetSpecModel::RedrawPoints(int k) {
    const tagGUIVmSetSpecInfo& r = *m_record;
    const int view = m_host.PreviewView();
    if (k > 0) {
        CreatePoint(k);
    } else if (k == 0) {
        if (view >= 0) m_kernel.guiCreatePreviewPoint(view, 0, r.pointPos[0], L"P");
    } else {
        if (view >= 0) m_kernel.guiDestroyPreviewPoint(view, -1);
        for (int i = 0; i < PointCount(r); ++i)
            if (r.pointUsed[i] != 0 && view >= 0) {
                wchar_t label[16];
                std::swprintf(label, 16, L"P%ld", static_cast<long>(i + 1));
                m_kernel.guiCreatePreviewPoint(view, i, r.pointPos[i], label);
            }
    }
    m_host.Repaint();
}

void VmSetSpecModel::OnToolRadio() {
    m_record->isWork = 0;
    UpdateMode();
}

void VmSetSpecModel::OnWorkRadio() {
    m_record->isWork = 1;
    // Work set-specs are single-point only, so a rotation pattern is dropped together with the
    // tool kind.
    m_record->axisMode = 0;
    m_record->pointCount = 1;
    UpdateMode();
}

void VmSetSpecModel::OnSingleRadio() {
    m_record->axisMode = 0;
    m_record->pointCount = 1;
    UpdateMode();
}

void VmSetSpecModel::OnRotationRadio() {
    m_record->axisMode = 1;
    // Has to be widened before the points are collected, because CollectUsedPoints looks only at
    // the first pointCount slots. With the count of 1 left by single mode, it could find point 0
    // at most.
    m_record->pointCount = kPoints;
    // The list shows the points the preview draws.
    CollectUsedPoints();
    UpdateMode();
}

void VmSetSpecModel::ChooseComponent() {
    long id = 0;
    std::wstring text;
    // Cancelling the picker leaves the name and the record untouched.
    if (!m_host.PickComponent(m_record->ownerComp, id, text)) return;
    m_name = text;
    m_record->ownerComp = static_cast<std::int32_t>(id);
    // The group number has to follow the component, since the list's Ok compares it between
    // records.
    m_record->groupIndex = static_cast<std::int32_t>(m_kernel.guiGetCompGroupNo(id));
    ShowComponent();
}

bool VmSetSpecModel::Ok(int toolUnitSelection, int workUnitSelection) {
    tagGUIVmSetSpecInfo& r = *m_record;
    // Checked before anything is changed or the preview is ended, so after the error the dialog
    // can carry on with the same record.
    if (r.ownerComp < 1) {
        m_host.ShowError(kNoComponentError);
        return false;
    }
    r.groupNo = r.isWork == 1 ? workUnitSelection : toolUnitSelection;
    if (m_controls.singleChecked) {
        // A single-point record keeps only slot 0 in use; the flags of slots 1 to 63 are cleared,
        // whatever a rotation pattern left there.
        std::fill(r.pointUsed + 1, r.pointUsed + kPoints, static_cast<std::int16_t>(0));
        r.pointCount = 1;
        r.pointUsed[0] = 1;
        if (r.basePoint != 0) {
            const int ref = PointIndex(r.basePoint);
            r.pointPos[0] = r.pointPos[ref];
            r.pointDir[0] = r.pointDir[ref];
            r.basePoint = 0;
        }
    }
    EndPreview();
    return true;
}

void VmSetSpecModel::Cancel() {
    EndPreview();
}

void VmSetSpecModel::EndPreview() {
    m_host.StopPreviewRedraw();
    const int view = m_host.PreviewView();
    if (view >= 0) m_kernel.guiTermPreview(view, kPreviewKind);
}

std::array<std::wstring, 3> VmSetSpecModel::SinglePointTexts() const {
    const qxpos& p = m_record->pointPos[0];
    return {Number(p.x), Number(p.y), Number(p.z)};
}

void VmSetSpecModel::OnSingleCommitted(int editId, const std::wstring& text) {
    qxpos& p = m_record->pointPos[0];
    if (editId == kSingleEdits[0])
        p.x = ReadNumber(text);
    else if (editId == kSingleEdits[1])
        p.y = ReadNumber(text);
    else if (editId == kSingleEdits[2])
        p.z = ReadNumber(text);
    RedrawPoints(0);
}

std::array<std::wstring, 3> VmSetSpecModel::ReferenceTexts() const {
    const qxpos& p = m_record->pointPos[PointIndex(m_record->basePoint)];
    return {Number(p.x), Number(p.y), Number(p.z)};
}

std::array<std::wstring, 3> VmSetSpecModel::CentreTexts() const {
    const qxpos& p = m_record->axisCompPos;
    return {Number(p.x), Number(p.y), Number(p.z)};
}

std::array<std::wstring, 3> VmSetSpecModel::TiltTexts() const {
    const qxpos& p = m_record->axisValues;
    return {Number(p.x), Number(p.y), Number(p.z)};
}

int VmSetSpecModel::DirectionSelection() const {
    for (std::size_t i = 0; i < m_directions.size(); ++i)
        if (m_directions[i].code == m_record->axisDirCode) return static_cast<int>(i);
    // A code that is not among the entries falls back to the first one; -1 is returned only when
    // there are no entries.
    return m_directions.empty() ? -1 : 0;
}

void VmSetSpecModel::CollectUsedPoints() {
    m_used.clear();
    for (int i = 0; i < PointCount(*m_record); ++i)
        if (m_record->pointUsed[i] != 0) m_used.push_back(i);
}

VmRotationRow VmSetSpecModel::RotationRow(int row) const {
    VmRotationRow out;
    if (row < 0 || row >= static_cast<int>(m_used.size())) return out;
    // Rows count used points, not slots: with points 0, 2 and 5 used, row 1 is point 2 and its
    // number reads "3".
    const int k = m_used[row];
    out.number = std::to_wstring(k + 1);
    out.angle = Number(m_record->pointAngle[k]);
    out.reference = k == m_record->basePoint;
    return out;
}

bool VmSetSpecModel::RotationControlsEnabled() const {
    const auto n = m_used.size();
    return n >= 2 && n <= static_cast<std::size_t>(kPoints);
}

void VmSetSpecModel::OnRotationRowClick(int row) {
    if (row < 0 || row >= static_cast<int>(m_used.size())) return;
    m_currentPoint = m_used[row];
    HighlightPoint(m_currentPoint);
}

void VmSetSpecModel::OnRotationCommitted(int editId, const std::array<std::wstring, 9>& texts) {
    tagGUIVmSetSpecInfo& r = *m_record;
    // texts[0..2] the centre, [3..5] the reference point, [6..8] the tilt.
    const auto triple = [&](int first) {
        return qxpos{ReadNumber(texts[first]), ReadNumber(texts[first + 1]), ReadNumber(texts[first + 2])};
    };
    // The edit's id only picks the group; all three texts of that group are then read again. Id
    // 1026, for example, stores texts[3] to texts[5] as the reference point.
    if (editId >= kReferenceEdits[0] && editId <= kReferenceEdits[2])
        r.pointPos[PointIndex(r.basePoint)] = triple(3);
    else if (editId >= kTiltEdits[0] && editId <= kTiltEdits[2])
        r.axisValues = triple(6);
    else if (editId >= kCentreEdits[0] && editId <= kCentreEdits[2])
        r.axisCompPos = triple(0);
    else
        return;
    // Recalculated after the new value is stored and before the redraw, so that the redraw uses
    // the kernel's results.
    m_kernel.guiCalcRotSetSpec(&r, -1);
    RedrawPoints(-1);
}

void VmSetSpecModel::OnDirectionChanged(std::int32_t code) {
    m_record->axisDirCode = code;
    m_kernel.guiCalcRotSetSpec(m_record.get(), -1);
    RedrawPoints(-1);
}

void VmSetSpecModel::OnDivide() {
    int n = static_cast<int>(m_used.size());
    // Refusing either question leaves the record as it was.
    if (!m_host.AskDivisionCount(n)) return;
    if (!m_host.AskYesNo(kDivideQuestion)) return;
    tagGUIVmSetSpecInfo& r = *m_record;
    n = std::clamp(n, 2, kPoints);
    // Saved before basePoint is reset and slot 0 overwritten: with basePoint 3, the position of
    // point 3 becomes that of point 0.
    const qxpos reference = r.pointPos[PointIndex(r.basePoint)];
    std::fill(r.pointUsed, r.pointUsed + PointCount(r), static_cast<std::int16_t>(0));
    r.basePoint = 0;
    r.pointAngle[0] = 0.0;
    r.pointPos[0] = reference;
    r.pointUsed[0] = 1;
    for (int i = 1; i < n; ++i) {
        // Spreads the points evenly over a full turn: n = 4 gives the angles 0, 90, 180 and 270.
        // The positions are left to the kernel's calculation below.
        r.pointAngle[i] = i * (360.0 / n);
        r.pointUsed[i] = 1;
    }
    CollectUsedPoints();
    m_kernel.guiCalcRotSetSpec(&r, -1);
    RedrawPoints(-1);
}

bool VmSetSpecModel::ReadDivisionCount(const std::wstring& text, int& count) {
    std::size_t start = 0;
    while (start < text.size() && std::iswspace(static_cast<wint_t>(text[start])))
        ++start;
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.c_str() + start, &end, 10);
    // No digits were read, as with empty or blank text. The caller's count is left unchanged on
    // every failure.
    if (end == text.c_str() + start) return false;
    while (*end != 0 && std::iswspace(static_cast<wint_t>(*end)))
        ++end;
    // Blanks around the number are accepted, so " 12 " passes while "12a" and "1" do not. A number
    // too large for long is returned by wcstol as the largest long and fails the range test.
    if (*end != 0 || value < 2 || value > kPoints) return false;
    count = static_cast<int>(value);
    return true;
}
