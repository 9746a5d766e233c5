/*
 * Fills the hole report's lists of holes, steps and marks, works out what each cell shows and
 * takes the user's choices to the kernel. The kernel holds the current hole and step, so
 * SelectHole and SelectStep set these first and then read the data that depends on them. Hole and
 * step rows are not stored: CellLook fetches a fresh pack whenever a cell is asked for. Detail
 * mode changes the frame's tool display bits, and CloseReport puts them back.
 */
#include "simstudio/analysis/HoleReportModel.h"

#include "simstudio/analysis/ReportCalls.h"
#include "simstudio/analysis/ReportModel.h"

#include "common/QxFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Message class values the colouring looks at.
constexpr long kClassesLooked = 30;
// Messages a pack can carry: texts in slots 0-47, class values in lValue[10..71].
constexpr long kPackMessages = 48;

// The slot holds the bit pattern of a float, so the bits are copied; a cast would convert the
// integer instead. The bits 0x3F800000 give 1.0, not 1065353216.0.
float FloatOfBits(int32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

HoleData HoleDataFromPack(const tagGUIPackParams& pack) {
    HoleData d;
    d.workIndex = PackIntSlot(pack, 0);
    d.x = pack.dValue[0];
    d.y = pack.dValue[1];
    d.z = pack.dValue[2];
    d.i = pack.dValue[3];
    d.j = pack.dValue[4];
    d.k = pack.dValue[5];
    // A count outside the pack's room is cut to it, a negative one to 0 and 60 to 48, so the loop
    // stays within the text slots. Each message gets one class value, which keeps both vectors the
    // same length.
    const long messages = std::clamp<long>(pack.lValue[3], 0, kPackMessages);
    for (long m = 0; m < messages; ++m) {
        d.messages.push_back(ReportPackText(pack, static_cast<int>(m)));
        d.classes.push_back(pack.lValue[10 + m]);
    }
    return d;
}

HoleStepData HoleStepFromPack(const tagGUIPackParams& pack) {
    HoleStepData s;
    s.tool = PackIntSlot(pack, 0);
    s.type = PackIntSlot(pack, 1);
    s.toolName = ReportPackText(pack, 0);
    s.cycle = ReportPackText(pack, 1);
    s.z = FloatOfBits(pack.lValue[40]);
    s.r = FloatOfBits(pack.lValue[41]);
    s.f = pack.dValue[0];
    s.s = pack.dValue[1];
    return s;
}

HoleReportModel::HoleReportModel(HoleReportCalls& kernel, HoleReportView& view, HoleReportFrame& frame,
                                 std::wstring numberFormat)
    : m_kernel(kernel), m_view(view), m_frame(frame), m_numberFormat(std::move(numberFormat)) {}

std::vector<HoleComboItem> HoleReportModel::KindItems() {
    return {
        {ReportString(20243), 0}, {ReportString(20244), 1}, {ReportString(20245), 2}, {ReportString(301), 3}};
}

std::vector<HoleComboItem> HoleReportModel::DetailSetItems() {
    return {{ReportString(20351), 0}, {ReportString(2737), 1}};
}

void HoleReportModel::Open() {
    m_coordItems.clear();
    if (CheckHoleCoords() == -1) {
        // Only one choice is left here. Its list index is 0 although its coordinate value is 2,
        // which is why OnCoordChange has to look at m_coordLocked.
        m_coordItems.push_back({ReportString(20351), 2});
        m_kernel.guiSetCoord(2);
        m_coordLocked = true;
        m_coordSelection = 0;
    } else {
        const std::wstring lead = ReportString(20700) + L" ";
        m_coordItems.push_back({lead + ReportString(20397), 0});
        m_coordItems.push_back({lead + ReportString(20699), 1});
        m_coordItems.push_back({ReportString(20351), 2});
        m_coordLocked = false;
        m_coordSelection = static_cast<int>(std::clamp<long>(m_kernel.guiGetCoord(), 0, 2));
    }
    m_kernel.guiInitHoleReport();
    m_kernel.guiSetShowHole(1);
    m_kernel.guiInitHoleState(0);
    FillHoleList();
    m_view.SelectHoleRow(0, false);
    long steps = 0;
    m_kernel.guiGetHoleProcessCount(&steps);
    m_kernel.guiSetCurProcess(0, 0);
    m_view.SetStepRows(std::max<long>(steps, 0));
    FillMarkList();
    m_detailAvailable = m_kernel.guiEnableHoleDetail() != 0;
    if (m_kernel.guiCheckHoleReport() == 0) m_view.SetMessageText(ReportString(40039));
    m_view.EnableDetailControls(false);
}

// Returns -1 when there are holes but none that can be read has a work index above 0, otherwise 0.
// Indexes -1 and 0 give -1; indexes -1, 0 and 2 give 0 at the third hole. Without holes the result
// is 0 too, so the choice of coordinates stays open. Kind 0 is asked whatever m_kind holds.
long HoleReportModel::CheckHoleCoords() {
    long count = 0;
    m_kernel.guiGetHoleCount(0, &count);
    tagGUIPackParams pack{};
    for (long i = 0; i < count; ++i) {
        pack = tagGUIPackParams{};
        PackIntSlot(pack, 0) = -1;
        if (m_kernel.guiGetHoleData(i, 0, &pack) != 0) continue;
        if (PackIntSlot(pack, 0) > 0) return 0;
    }
    return count > 0 ? -1 : 0;
}

void HoleReportModel::FillHoleList() {
    long n = 0;
    if (m_kernel.guiGetHoleCount(m_kind, &n) != 0) n = 0;
    m_holeCount = std::max<long>(n, 0);
    m_view.SetHoleRowCount(m_holeCount);
    for (long i = 0; i < m_holeCount; ++i)
        m_kernel.guiSetHoleState(i, m_kind, 1);
    m_view.EnableHoleList(m_holeCount > 0);
}

void HoleReportModel::OnKindChange(long kind) {
    m_kind = kind;
    m_kernel.guiInitHoleState(0);
    FillHoleList();
    const std::optional<long> first = m_view.FirstSelectedHoleRow();
    // When row 0 is already selected, the row stays the same but now stands for another hole, so
    // SelectHole is called directly to read it.
    if (!first || *first != 0)
        m_view.SelectHoleRow(0, false);
    else
        SelectHole();
    m_view.RedrawHoleList();
}

void HoleReportModel::OnCoordChange(int index) {
    m_coordSelection = m_coordLocked ? 0 : index;
    m_kernel.guiSetCoord(m_coordLocked ? 2 : index);
    // The remembered position was read under the earlier coordinate setting, so the next pick
    // starts a new measurement and shows no distance.
    m_picked = false;
    m_view.RedrawHoleList();
}

void HoleReportModel::OnDetailSetChange(int set) {
    m_detailSet = set == 1 ? 1 : 0;
    m_view.RedrawCycleLists();
}

void HoleReportModel::SelectHole() {
    const std::optional<long> row = m_view.FirstSelectedHoleRow();
    if (!row) return;
    // The current hole comes first: the step count and the marks are then read without naming a
    // hole, so they depend on what the kernel holds as current.
    m_kernel.guiSetCurHole(*row, m_kind);
    m_kernel.guiSetCurProcess(0, m_detailMode ? 1 : 0);
    long steps = 0;
    m_kernel.guiGetHoleProcessCount(&steps);
    m_view.SetStepRows(std::max<long>(steps, 0));
    FillMarkList();
    tagGUIPackParams pack{};
    std::wstring text;
    if (m_kernel.guiGetHoleData(*row, m_kind, &pack) == 0)
        for (const std::wstring& message : HoleDataFromPack(pack).messages)
            text += message + L"\r\n";
    m_view.SetMessageText(text);
    m_view.SetDistanceText(std::wstring());
    m_view.RedrawHoleView();
    m_view.RedrawCycleView();
    m_view.RedrawCycleLists();
    m_view.InvalidateChildWindows();
}

void HoleReportModel::SelectStep(long row) {
    m_kernel.guiSetCurProcess(row, m_detailMode ? 1 : 0);
    FillMarkList();
    m_view.RedrawMarkList();
    m_view.RedrawHoleView();
    RedrawDetail();
    m_view.PostShowSource();
}

void HoleReportModel::FillMarkList() {
    tagGUIPackParams pack{};
    m_kernel.guiGetHoleMarkPoints(&pack);
    // The pack starts zeroed, so a kernel that writes nothing gives a count of 0 and an empty
    // list. At most 64 values are taken.
    const long count = std::clamp<long>(PackIntSlot(pack, 0), 0, 64);
    m_marks.assign(pack.dValue, pack.dValue + count);
    m_view.SetMarkRowCount(count);
}

// Selects the picked hole's row and, from the second pick on, shows the distance to the one
// before. The kernel's return code is handed back on every path; when the index lies outside the
// list or the data cannot be read, the remembered position stays as it was.
long HoleReportModel::OnHolePicked() {
    long index = -1;
    const long rc = m_kernel.guiGetCurHoleIndex(&index, m_kind);
    if (rc != 0 || index < 0 || index >= m_holeCount) return rc;
    // The row is selected before the distance is written, because SelectHole empties the distance
    // text.
    m_view.SelectHoleRow(index, true);
    tagGUIPackParams pack{};
    if (m_kernel.guiGetHoleData(index, m_kind, &pack) != 0) return rc;
    const HoleData hole = HoleDataFromPack(pack);
    if (m_picked) {
        const double dx = hole.x - m_pickedPosition.x;
        const double dy = hole.y - m_pickedPosition.y;
        const double dz = hole.z - m_pickedPosition.z;
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        m_view.SetDistanceText(ReportString(20492) +
                               FormatWindowsWideText(L" : %.4lf (X %.4lf, Y %.4lf, Z %.4lf)", d, dx, dy, dz));
    }
    m_pickedPosition = {hole.x, hole.y, hole.z};
    m_picked = true;
    return rc;
}

void HoleReportModel::OnDetail() {
    if (!m_detailMode) {
        m_detailMode = true;
        // The word is saved only if none is saved yet. A second save would store the changed bits,
        // and CloseReport could no longer restore the earlier display.
        if (!m_frame.ToolDisplaySaved()) {
            const std::uint32_t word = m_frame.ToolDisplayWord();
            m_frame.SetToolDisplaySaved(true, word);
            // Bit 0x8 goes off, 0x2 and 0x4 go on and the rest stays: 0x9 becomes 0x7.
            m_frame.SetSimSettingGroup5((word & ~0x8u) | 0x2u | 0x4u, kHoleReportDisplayMask);
        }
    }
    m_view.EnableDetailControls(true);
    // The step is selected again because SelectStep now passes flag 1 to the kernel instead of 0.
    if (const std::optional<long> row = m_view.SelectedStepRow()) SelectStep(*row);
    m_view.RedrawCycleView();
}

void HoleReportModel::RedrawDetail() {
    m_view.RedrawCycleView();
    m_view.RedrawCycleLists();
}

void HoleReportModel::CycleFirst() {
    m_kernel.guiHoleCycleInit();
    RedrawDetail();
}
void HoleReportModel::CyclePrevious() {
    m_kernel.guiHoleCyclePre();
    RedrawDetail();
}
void HoleReportModel::CycleNext() {
    m_kernel.guiHoleCycleNext();
    RedrawDetail();
}
void HoleReportModel::CycleLast() {
    m_kernel.guiHoleCycleEnd();
    RedrawDetail();
}

void HoleReportModel::CloseReport(bool leavePicking) {
    m_view.EndPreviews();
    m_frame.SaveHoleReportCoord(m_kernel.guiGetCoord());
    m_kernel.guiTermHoleReport();
    m_kernel.guiSetShowHole(0);
    m_kernel.guiInitHoleState(0);
    m_frame.ClearHoleReportPointer();
    if (m_frame.ToolDisplaySaved()) {
        constexpr std::uint32_t kDetailBits = 0x2 | 0x4 | 0x8;
        // Only the three bits OnDetail touches come from the saved word; the others keep their
        // present state. Present 0x17 and saved 0x9 give 0x11 | 0x8 = 0x19. This is worked out
        // before SetToolDisplaySaved resets the saved word.
        const std::uint32_t word =
            (m_frame.ToolDisplayWord() & ~kDetailBits) | (m_frame.SavedToolDisplayWord() & kDetailBits);
        m_frame.SetToolDisplaySaved(false, 0);
        m_frame.SetSimSettingGroup5(word, kHoleReportDisplayMask);
    }
    if (leavePicking) m_frame.EndHolePicking();
    m_frame.ChangeModeFlags(kHoleReportModeBit, 0);
    m_frame.RedrawViews();
}

std::wstring HoleReportModel::Number(double value) const {
    return FormatWindowsWideText(m_numberFormat.c_str(), value);
}

std::wstring HoleReportModel::SmallNegativeNumber(double value) const {
    // Values that four decimals would print as -0.0000, such as -0.00003, become 0, and <= also
    // catches a negative zero. Small positive values pass unchanged.
    if (value > -0.5e-4 && value <= 0) value = 0;
    return Number(value);
}

void HoleReportModel::CyclePoints(int set, HoleReportPoint points[6]) {
    const auto second = static_cast<short>(set);
    m_kernel.guiGetHoleDetailPos(second, &points[0], &points[1], &points[2]);
    m_kernel.guiGetHoleDetailOption(second, &points[3], &points[4], &points[5]);
}

HoleCellLook HoleReportModel::CellLook(HoleList list, long row, int column) {
    HoleCellLook look;
    switch (list) {
    case HoleList::kHoles: {
        tagGUIPackParams pack{};
        // The preset -1 leaves the name blank if the kernel does not fill the slot; a zeroed slot
        // would be looked up below as entry 0.
        PackIntSlot(pack, 0) = -1;
        if (m_kernel.guiGetHoleData(row, m_kind, &pack) != 0) return look;
        const HoleData hole = HoleDataFromPack(pack);
        const double values[6] = {hole.x, hole.y, hole.z, hole.i, hole.j, hole.k};
        if (column == 0)
            look.text = std::to_wstring(row + 1);
        else if (column == 1) {
            look.alignRight = false;
            if (hole.workIndex >= 0) look.text = m_kernel.guiGetWorkCoordName(hole.workIndex);
        } else if (column >= 2 && column <= 7)
            look.text = Number(values[column - 2]);
        if (!hole.messages.empty()) {
            // Only the first 30 class values decide the colours. A 2 among them gives the alarm
            // colours, otherwise the message colours are used: classes 0, 1, 2 make an alarm, 0, 1
            // do not.
            const auto looked = std::min<std::size_t>(hole.classes.size(), kClassesLooked);
            const bool alarm =
                std::find(hole.classes.begin(), hole.classes.begin() + static_cast<long>(looked), 2) !=
                hole.classes.begin() + static_cast<long>(looked);
            look.back = alarm ? kHoleAlarmBack : kHoleMessageBack;
            look.textColour = alarm ? kHoleAlarmText : kHoleMessageText;
        }
        return look;
    }
    case HoleList::kSteps: {
        tagGUIPackParams pack{};
        if (m_kernel.guiGetHoleProcessData(row, &pack) != 0) return look;
        const HoleStepData step = HoleStepFromPack(pack);
        switch (column) {
        case 0:
            look.text = std::to_wstring(row + 1);
            break;
        case 1:
            look.text = std::to_wstring(step.tool);
            break;
        case 2:
            look.alignRight = false;
            look.text =
                m_kernel.GetToolTypeName(step.type) + FormatWindowsWideText(L" (%s)", step.toolName.c_str());
            break;
        case 3:
            look.alignRight = false;
            look.text = FormatWindowsWideText(L"%s /Z%.4lf /R%.4lf", step.cycle.c_str(), step.z, step.r);
            break;
        case 4:
            look.text = Number(step.f);
            break;
        case 5:
            look.text = Number(step.s);
            break;
        default:
            break;
        }
        return look;
    }
    case HoleList::kMarks:
        if (column == 0)
            look.text = L"H" + std::to_wstring(row + 1);
        else if (column == 1 && row >= 0 && row < static_cast<long>(m_marks.size()))
            look.text = Number(m_marks[static_cast<std::size_t>(row)]);
        return look;
    case HoleList::kCyclePoints: {
        static const wchar_t* const kNames[kCyclePointRows] = {L"I", L"R", L"Z", L"", L"P1", L"P2", L"P3"};
        if (row < 0 || row >= kCyclePointRows) return look;
        const bool optionRow = row >= 4;
        const bool intermittent = m_kernel.guiHoleIsIntermittent() != 0;
        // Set 1 keeps only the last of the three value columns enabled. The rows P1 to P3 are
        // disabled in both sets unless the cycle is intermittent.
        look.enabled = !(m_detailSet == 1 && (column == 1 || column == 2)) && !(optionRow && !intermittent);
        if (column == 0) {
            look.text = kNames[row];
            return look;
        }
        if (row == 3 || column < 1 || column > 3) return look;
        HoleReportPoint points[6];
        CyclePoints(m_detailSet, points);
        // Row 3 is an empty divider without a point, so the rows after it move up by one: row 2
        // takes points[2], row 4 takes points[3] and row 6 takes points[5].
        const HoleReportPoint& p = points[row < 3 ? row : row - 1];
        const double values[3] = {p.x, p.y, p.z};
        look.text = SmallNegativeNumber(values[column - 1]);
        return look;
    }
    case HoleList::kDistances: {
        static const wchar_t* const kNames[kDistanceRows] = {L"Q |R - P1|", L"B |P1 - P2|", L"Q2 |P2 - P3|"};
        if (row < 0 || row >= kDistanceRows) return look;
        look.enabled = m_kernel.guiHoleIsIntermittent() != 0;
        if (column == 0) {
            look.text = kNames[row];
            return look;
        }
        if (column != 1) return look;
        // Distances are measured in the diagram's coordinate set.
        HoleReportPoint points[6];
        CyclePoints(1, points);
        const double r = points[1].z, p1 = points[3].z, p2 = points[4].z, p3 = points[5].z;
        // No absolute value is taken. The order of each subtraction makes it positive when P1 lies
        // below R and P2 lies above both P1 and P3: with R 2, P1 -5, P2 -4 and P3 -9 the rows show
        // 7, 1 and 5.
        const double values[kDistanceRows] = {r - p1, p2 - p1, p2 - p3};
        look.text = SmallNegativeNumber(values[row]);
        return look;
    }
    }
    return look;
}
