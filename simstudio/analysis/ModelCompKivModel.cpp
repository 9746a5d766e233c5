/*
 * Runs the logic of a model comparison window: it copies the kernel's settings into controls and
 * members, passes edits back in cleared parameter packs and shows the outcome of a comparison.
 * Init must come first, since it loads the settings and the limits that ClampArea needs. An edit
 * that affects the comparison goes to the kernel and ends in ResetResult, which drops the shown
 * result and brings the switches, the band lists and the views into line. Compare checks the
 * bands, sends them and starts the job; CompareDone must follow a started job to clear m_running
 * and fetch the result. m_running, m_resultValid and m_designIsWork together decide what
 * EnableControls leaves usable.
 */
#include "simstudio/analysis/ModelCompKivModel.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <cmath>
#include <cstring>
#include <memory>

using namespace model_comp;

namespace {

// Serves twice: a loaded threshold above it counts as a band in use, and an edit that moves a
// threshold by less than it counts as no change.
constexpr double kThresholdEpsilon = 1e-10;
constexpr long kMaxDivisions = 100;

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// Packs are too large for every caller's stack.
std::unique_ptr<tagGUIPackParams> ClearedPack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    return pack;
}

// The slot's units before its end: a longer path cut to them would name another file.
bool FitsPathSlot(const std::wstring& path) {
    // Counts UTF-16 units, not wchar_t elements, because the slot holds char16_t. Of its 260 units
    // one stays for the terminating zero, so 259 units fit and 260 do not.
    return platform::Utf16Length(path) <= 259;
}

void CopyPath(char16_t* to, const std::wstring& path) {
    platform::PutUtf16(to, 260, path);
}

std::wstring PathOf(const char16_t* from) {
    return platform::GetUtf16(from, 260);
}

// Clamps to 0..1 and then cuts off the fraction: 0.5 gives 127, 1.7 gives 255 and -0.2 gives 0.
// Without the clamp a value out of range would spill into the neighbouring channel when
// LoadSettings shifts the three together.
int Channel(double c) {
    if (c < 0) c = 0;
    if (c > 1) c = 1;
    return static_cast<int>(c * 255);
}

} // namespace

ModelCompKivModel::ModelCompKivModel(ModelCompCalls& kernel, ModelCompKivView& view, int decimals)
    : m_kernel(kernel), m_view(view), m_decimals(decimals) {}

std::wstring ModelCompKivModel::BandRuleText() {
    const std::wstring band = Res(kBandText);
    return Res(kMinTolLabel) + L" <= " + band + L"1 < " + band + L"2 < " + band + L"3";
}

// The order matters: the target is set before the settings are read, the settings fill the path
// that is then sent back as the design model, and the limits are fetched only after that model is
// in place.
void ModelCompKivModel::Init() {
    const long works = m_kernel.guiGetAllItemCntWJ();
    // With fewer than two work items there is nothing to choose, so the combo is hidden and
    // m_target stays at its initial 0.
    if (works < 2) {
        m_view.ShowControl(kTarget, false);
    } else {
        std::vector<std::pair<std::wstring, long>> entries;
        // The text counts from 1 while the value kept with it is the kernel's id: the item with id
        // 0 is listed as "1 : name".
        for (const auto& item : m_kernel.guiGetWorkParamsWJ(works))
            entries.emplace_back(std::to_wstring(item.id + 1) + L" : " + item.name, item.id);
        m_view.FillTargets(entries);
    }
    m_kernel.guiSetTargetIDModelComp(m_target);

    auto pack = ClearedPack();
    m_kernel.guiGetModelComp(pack.get());
    LoadSettings(*pack);
    ShowMinTol();

    const std::wstring path = m_view.GetText(kDesignPath);
    if (!path.empty()) {
        auto design = ClearedPack();
        // In this file lValue[4] is set along with each path put into szPath[0], and stays 0 in
        // packs that carry only a placement or nothing.
        design->lValue[4] = 1;
        CopyPath(design->szPath[0], path);
        // The length test stands first so that a cut path never reaches the kernel. After a
        // success the same pack holds the answer: bFlag[0] tells whether the design is a work
        // file.
        if (!FitsPathSlot(path) || m_kernel.guiSetDesignModelComp(design.get()) != 0)
            m_view.ShowMessageDialog();
        else
            m_designIsWork = design->bFlag[0];
    }
    // All four switches start off. The grid comes back on the next step when a box area is set,
    // and ResetResult turns the design on again.
    for (int id : {kShowDesign, kShowGrid, kShowGougeCells, kShowUncutCells})
        m_view.SetChecked(id, false);
    if (m_view.IsChecked(kAreaBox)) m_view.SetChecked(kShowGrid, true);

    ApplyArea();
    // ApplyArea has already reset the result, but without the limits; this second call fetches
    // them for the design just loaded.
    ResetResult(true);
    m_view.SetAllViewsShaded();
    EnableControls(true);
}

// Unpacks the kernel's layout: int slots 0 and 1 hold the reference mode and the divisions, dValue
// 0..5 the thresholds, and dValueEx 0..17 the colours, 18..20 the reference point, 21..26 the area
// corners and 27..29 the rotation. The packs sent back use the same places, so a change here needs
// the same change in CollectBands, SendPlacement and ValueCommitted.
void ModelCompKivModel::LoadSettings(const tagGUIPackParams& pack) {
    m_designIsWork = pack.bFlag[1];
    m_view.SetText(kDesignPath, PathOf(pack.szPath[0]));
    m_referenceMode = PackIntSlot(pack, 0);
    m_view.SetChecked(kRefMode0, m_referenceMode == 0);
    m_view.SetChecked(kRefMode1, m_referenceMode == 1);
    m_view.SetChecked(kRefMode2, m_referenceMode == 2);
    m_referencePoint = {pack.dValueEx[18], pack.dValueEx[19], pack.dValueEx[20]};
    ShowPoint(kRefPoint, m_referencePoint, true);
    for (int i = 0; i < 3; ++i) {
        m_rotation[i] = pack.dValueEx[27 + i];
        m_view.SetText(kRotation[i], Trimmed(m_rotation[i]));
    }
    m_divisions = PackIntSlot(pack, 1);
    m_view.SetText(kDivisions, std::to_wstring(m_divisions));
    const bool box = pack.bFlag[3] != 0;
    m_view.SetChecked(kAreaBox, box);
    m_view.SetChecked(kWholeStock, !box);
    m_areaMin = {pack.dValueEx[21], pack.dValueEx[22], pack.dValueEx[23]};
    m_areaMax = {pack.dValueEx[24], pack.dValueEx[25], pack.dValueEx[26]};
    ShowPoint(kAreaMin, m_areaMin, true);
    ShowPoint(kAreaMax, m_areaMax, true);
    for (int i = 0; i < 6; ++i) {
        m_thresholds[i] = pack.dValue[i];
        // The pack has no separate switch for a band that is read here: a threshold of 0 means
        // off. CollectBands writes 0 for a band that is off for the same reason.
        m_enabled[i] = m_thresholds[i] > kThresholdEpsilon ? 1 : 0;
        const double* c = &pack.dValueEx[3 * i];
        // Red goes into the lowest byte: the channels 1, 0.5 and 0 become 255, 127 and 0, which is
        // 0x007FFF.
        m_colours[i] = static_cast<std::uint32_t>(Channel(c[0])) | static_cast<std::uint32_t>(Channel(c[1])) << 8 |
                       static_cast<std::uint32_t>(Channel(c[2])) << 16;
    }
}

void ModelCompKivModel::ShowMinTol() {
    double tolerance = 0;
    m_kernel.guiGetMinTolModelComp(&tolerance);
    m_view.SetText(kMinTol, Trimmed(tolerance));
}

void ModelCompKivModel::ShowPoint(const int (&ids)[3], const ModelCompPoint& point, bool trimmed) {
    const double values[3] = {point.x, point.y, point.z};
    for (int i = 0; i < 3; ++i)
        m_view.SetText(ids[i], trimmed ? Trimmed(values[i]) : Number(values[i]));
}

ModelCompPoint ModelCompKivModel::ReadPoint(const int (&ids)[3]) const {
    return {ModelCompTextToDouble(m_view.GetText(ids[0])), ModelCompTextToDouble(m_view.GetText(ids[1])),
            ModelCompTextToDouble(m_view.GetText(ids[2]))};
}

// ---------------------------------------------------------------- bands

ModelCompBandCell ModelCompKivModel::BandCell(Side side, int row, int column) const {
    ModelCompBandCell cell;
    // A row outside 0..2 gives the default cell, which is empty and enabled.
    if (row < 0 || row > 2) return cell;
    const int i = Index(side, row);
    const bool enabled = m_enabled[i] != 0;
    // The first row stays enabled even while its band is off, otherwise a side with no bands could
    // not be switched on again.
    cell.enabled = row == 0 || enabled;
    switch (column) {
    case 0:
        cell.text = Res(kBandText) + std::to_wstring(row + 1);
        cell.checkBox = true;
        cell.checked = enabled;
        break;
    case 1:
        cell.text = Trimmed(m_thresholds[i]);
        cell.editNumber = true;
        break;
    case 2:
        cell.colourCell = true;
        cell.colour = m_colours[i];
        break;
    case 3:
        if (m_resultValid && enabled) {
            // The result is the zero-based index of the highest band reached. With a result of 1,
            // rows 0 and 1 show as reached and row 2 as above; with -1 all rows in use show as
            // above.
            const bool above = m_bandResults[side] < row;
            cell.text = Res(above ? kBandAbove : kBandReached);
            cell.tip = cell.text;
            cell.image = above ? 1 : 2;
        }
        break;
    default:
        break;
    }
    return cell;
}

// Switching a band on needs the one before it, and switching one off also takes those after it.
// With all three on, a click on the second leaves only the first; a click on the third is then
// ignored until the second is back.
void ModelCompKivModel::BandCheckClicked(Side side, int row) {
    if (row < 0 || row > 2) return;
    // The bands of a side are always the prefix 1..k.
    if (row > 0 && !m_enabled[Index(side, row - 1)]) return;
    if (!m_enabled[Index(side, row)]) {
        m_enabled[Index(side, row)] = 1;
    } else {
        for (int r = row; r < 3; ++r)
            m_enabled[Index(side, r)] = 0;
    }
    m_view.RedrawBandLists();
    SendEmptyDesign();
    ResetResult(false);
}

// Editing needs bit 0 and bits 16 to 31 of the job word clear, the top bit of the interaction word
// clear, and no batch mode. Bits 1 to 15 of the job word do not block it.
bool ModelCompKivModel::CanEditCells() const {
    return (m_view.RunningJobWord() & 0xFFFF0001u) == 0 && (m_view.InteractionModeWord() & 0x80000000u) == 0 &&
           !m_view.BatchMode();
}

void ModelCompKivModel::BandThresholdEdited(Side side, int row, const std::wstring& text) {
    if (row < 0 || row > 2) return;
    const double value = ModelCompTextToDouble(text);
    double& threshold = m_thresholds[Index(side, row)];
    // Leaving a cell without a real change must not cost the user the result, so this returns
    // before the kernel is told.
    if (std::fabs(value - threshold) < kThresholdEpsilon) return;
    // The value is stored as typed, even if it breaks the order of the bands. The check waits for
    // CollectBands, so several thresholds can be changed one after another through states that are
    // not yet valid.
    threshold = value;
    SendEmptyDesign();
    ResetResult(false);
}

void ModelCompKivModel::BandColourEdited(Side side, int row, std::uint32_t colour) {
    if (row < 0 || row > 2) return;
    std::uint32_t& stored = m_colours[Index(side, row)];
    if (stored == colour) return;
    stored = colour;
    SendEmptyDesign();
    ResetResult(false);
}

// Each side is walked from its first band up to the first one that is off; the zeros written
// beforehand stay for the rest. With a minimum of 0.01, thresholds of 0.01, 0.05 and 0.1 pass,
// while 0.01, 0.05 and 0.05 fail, because the first may equal the minimum but the later ones must
// rise.
bool ModelCompKivModel::CollectBands(tagGUIPackParams& pack) {
    const double minimum = ModelCompTextToDouble(m_view.GetText(kMinTol));
    bool valid = true;
    for (int side = 0; side < 2; ++side) {
        const int base = side * 3;
        for (int r = 0; r < 3; ++r)
            pack.dValue[base + r] = 0;
        // A side whose first band is off is left at zeros and counts as valid, whatever thresholds
        // are stored for it.
        if (!m_enabled[base]) continue;
        const double* t = &m_thresholds[base];
        pack.dValue[base] = t[0];
        if (minimum > t[0]) valid = false;
        if (!m_enabled[base + 1]) continue;
        pack.dValue[base + 1] = t[1];
        if (t[0] >= t[1]) valid = false;
        if (!m_enabled[base + 2]) continue;
        pack.dValue[base + 2] = t[2];
        if (t[1] >= t[2]) valid = false;
    }
    // All six colours are written, also those of bands that are off. The bytes are turned back
    // into 0..1, the reverse of LoadSettings.
    for (int i = 0; i < 6; ++i) {
        pack.dValueEx[3 * i] = (m_colours[i] & 0xFF) / 255.0;
        pack.dValueEx[3 * i + 1] = ((m_colours[i] >> 8) & 0xFF) / 255.0;
        pack.dValueEx[3 * i + 2] = ((m_colours[i] >> 16) & 0xFF) / 255.0;
    }
    // The pack is already filled at this point, so a caller must look at the return value before
    // sending it; Compare does.
    if (!valid) {
        m_view.MessageBox(Res(kBandsInvalid) + L"\n" + BandRuleText(), ModelCompBoxIcon::kError);
        m_view.ShowMessageDialog();
    }
    return valid;
}

// ---------------------------------------------------------------- the comparison

void ModelCompKivModel::Compare() {
    if (m_running || m_view.GetText(kDesignPath).empty()) return;
    auto pack = ClearedPack();
    if (!CollectBands(*pack)) return;
    // The tolerances go to the kernel before the job is started, so that the job finds them there.
    m_kernel.guiSetTolModelComp(pack.get());
    EnableControls(false);
    // Set before StartComparison so that CanClose already answers no while the job is being
    // started.
    m_running = true;
    // The frame holds another job: the window stays usable rather than disabled for good.
    if (!m_view.StartComparison()) {
        m_running = false;
        EnableControls(true);
    }
}

void ModelCompKivModel::CompareDone() {
    // Cleared before anything else, because it must also happen when the kernel has no result;
    // otherwise the window could neither close nor compare again.
    m_running = false;
    long gouge = -1, uncut = -1;
    // On 0 only the controls are given back; the band results and the display switches stay as
    // they were.
    if (m_kernel.guiGetResultModelComp(&gouge, &uncut) == 0) {
        EnableControls(true);
        return;
    }
    m_bandResults = {gouge, uncut};
    // Must be set before EnableControls, which unlocks the gouge and uncut switches only while a
    // result is valid.
    m_resultValid = 1;
    EnableControls(true);
    m_view.RefreshMessagePane();
    m_view.SetChecked(kShowDesign, false);
    m_view.SetChecked(kShowGrid, false);
    m_view.SetChecked(kShowGougeCells, true);
    m_view.SetChecked(kShowUncutCells, true);
    // The switches set above give 1 + 8 + 16 = 25. The kernel has to be told because its display
    // follows these flags and not the check boxes.
    m_kernel.guiSetShowElmModelComp(GetShowFlags());
    m_view.RedrawViews();
    m_view.RedrawBandLists();
}

// Can also be called while a job runs: the controls then stay locked, since their state is taken
// from m_running. Pass true after a change of the design or its placement, which may move the
// limits.
void ModelCompKivModel::ResetResult(bool refreshLimits) {
    m_resultValid = 0;
    EnableControls(!m_running);
    m_view.RedrawBandLists();
    if (refreshLimits) m_kernel.guiGetModelCompMinMax(&m_limitMin, &m_limitMax);
    // Without a result there are no cells to look at, so the design is made visible again before
    // the flags are collected.
    if (!m_view.IsChecked(kShowDesign)) m_view.SetChecked(kShowDesign, true);
    m_kernel.guiSetShowElmModelComp(GetShowFlags());
    m_view.RedrawViews();
}

// Bit 0 is set in every case; the switches add 2, 4, 8 and 16. Design and grid together give 1 + 2
// + 4 = 7. RestoreShowSwitches decodes the same bits, so both must change together.
long ModelCompKivModel::GetShowFlags() const {
    long flags = 1;
    if (m_view.IsChecked(kShowDesign)) flags |= 2;
    if (m_view.IsChecked(kShowGrid)) flags |= 4;
    if (m_view.IsChecked(kShowGougeCells)) flags |= 8;
    if (m_view.IsChecked(kShowUncutCells)) flags |= 16;
    return flags;
}

void ModelCompKivModel::ShowSwitchChanged() {
    m_kernel.guiSetShowElmModelComp(GetShowFlags());
    m_view.RedrawViews();
}

// The reverse of GetShowFlags. It tells the kernel but does not redraw; AreaPickModeChanged does
// that afterwards.
void ModelCompKivModel::RestoreShowSwitches(long saved) {
    m_view.SetChecked(kShowDesign, (saved & 2) != 0);
    m_view.SetChecked(kShowGrid, (saved & 4) != 0);
    m_view.SetChecked(kShowGougeCells, (saved & 8) != 0);
    m_view.SetChecked(kShowUncutCells, (saved & 16) != 0);
    m_kernel.guiSetShowElmModelComp(GetShowFlags());
}

// Recomputes the state of the controls from the members and check boxes, so it has to be called
// again after one of those changes. It also has an effect beyond enabling: a work file as design
// forces the reference mode to 0.
void ModelCompKivModel::EnableControls(bool e) {
    for (int id : {kTarget, kCancel, kShowDesign, kShowGrid, kBrowse, kRefMode0, kRotation[0], kRotation[1],
                   kRotation[2], kGougeList, kUncutList, kDivisions, kAreaBox})
        m_view.EnableControl(id, e);
    m_view.EnableControl(kShowGougeCells, e && m_resultValid);
    m_view.EnableControl(kShowUncutCells, e && m_resultValid);
    m_view.EnableControl(kCompare, e && !m_view.GetText(kDesignPath).empty());
    if (m_designIsWork) {
        // A work file as the design model stays where its file puts it.
        m_referenceMode = 0;
        m_view.SetChecked(kRefMode0, true);
        m_view.SetChecked(kRefMode1, false);
        m_view.SetChecked(kRefMode2, false);
        m_view.EnableControl(kRefMode1, false);
        m_view.EnableControl(kRefMode2, false);
    } else {
        m_view.EnableControl(kRefMode1, e);
        m_view.EnableControl(kRefMode2, e);
    }
    // Read only after the branch above, which may just have unchecked mode 2; the point fields are
    // then locked as well.
    const bool point = e && m_view.IsChecked(kRefMode2);
    for (int id : kRefPoint)
        m_view.EnableControl(id, point);
    m_view.EnableControl(kRefPick, point);
    const bool box = e && m_view.IsChecked(kAreaBox);
    for (int id : kAreaLabels)
        m_view.EnableControl(id, box);
    for (int i = 0; i < 3; ++i) {
        m_view.EnableControl(kAreaMin[i], box);
        m_view.EnableControl(kAreaMax[i], box);
    }
    for (int id : {kPickMin, kPickMax, kAreaPick})
        m_view.EnableControl(id, box);
}

// ---------------------------------------------------------------- design model and placement

void ModelCompKivModel::SendEmptyDesign() {
    auto pack = ClearedPack();
    m_kernel.guiSetDesignModelComp(pack.get());
}

void ModelCompKivModel::BrowseDesign() {
    const auto chosen = m_view.ChooseDesignFile(m_view.GetText(kDesignPath));
    if (!chosen) return;
    auto pack = ClearedPack();
    pack->lValue[4] = 1;
    CopyPath(pack->szPath[0], *chosen);
    if (!FitsPathSlot(*chosen) || m_kernel.guiSetDesignModelComp(pack.get()) != 0) {
        m_view.ShowMessageDialog();
    } else {
        // The path is shown only once the kernel has taken the file. After a failure the old path
        // stays, but the result is dropped in both cases.
        m_view.SetText(kDesignPath, *chosen);
        m_designIsWork = pack->bFlag[0];
    }
    ResetResult(true);
}

// The kernel gets the new target first, so that the empty design pack and the minimum tolerance
// read afterwards apply to it.
void ModelCompKivModel::TargetChanged(long target) {
    if (target == m_target) return;
    m_target = target;
    m_kernel.guiSetTargetIDModelComp(target);
    SendEmptyDesign();
    ShowMinTol();
    ResetResult(false);
    m_view.RedrawViews();
}

// lValue[0] marks a pack that carries the reference mode. The point is filled in only for mode 2
// and stays 0 otherwise. Callers must check the return value: anything but 0 is a failure.
long ModelCompKivModel::SendPlacement() {
    auto pack = ClearedPack();
    pack->lValue[0] = 1;
    PackIntSlot(*pack, 0) = m_referenceMode;
    if (m_referenceMode == 2) {
        pack->dValueEx[18] = m_referencePoint.x;
        pack->dValueEx[19] = m_referencePoint.y;
        pack->dValueEx[20] = m_referencePoint.z;
    }
    return m_kernel.guiSetDesignModelComp(pack.get());
}

void ModelCompKivModel::ReferenceModeChanged() {
    const int mode = m_view.IsChecked(kRefMode0) ? 0 : m_view.IsChecked(kRefMode1) ? 1 : 2;
    if (mode == m_referenceMode) return;
    m_referenceMode = mode;
    if (SendPlacement() != 0) m_view.ShowMessageDialog();
    ResetResult(true);
}

// The point is stored and shown in any mode but sent only in mode 2. A later change to mode 2
// sends it through ReferenceModeChanged.
void ModelCompKivModel::ReferencePointPicked(const std::optional<ModelCompPoint>& point) {
    if (!point) return;
    m_referencePoint = *point;
    ShowPoint(kRefPoint, m_referencePoint, true);
    if (m_referenceMode != 2) return;
    if (SendPlacement() != 0) m_view.ShowMessageDialog();
    ResetResult(true);
}

// Finds the group the control belongs to and reads that whole group where the kernel takes it
// whole: one changed coordinate re-reads the full point, and one area field both corners. An id
// that belongs to no group does nothing.
void ModelCompKivModel::ValueCommitted(int id) {
    for (int i = 0; i < 3; ++i) {
        if (id == kRefPoint[i]) {
            if (m_referenceMode != 2) return;
            m_referencePoint = ReadPoint(kRefPoint);
            if (SendPlacement() != 0) m_view.ShowMessageDialog();
            ResetResult(true);
            return;
        }
        if (id == kRotation[i]) {
            m_rotation[i] = ModelCompTextToDouble(m_view.GetText(id));
            auto pack = ClearedPack();
            pack->lValue[6] = 1;
            // All three angles go out although one changed, since the cleared pack would otherwise
            // send 0 for the others.
            for (int k = 0; k < 3; ++k)
                pack->dValueEx[27 + k] = m_rotation[k];
            if (m_kernel.guiSetDesignModelComp(pack.get()) != 0) m_view.ShowMessageDialog();
            ResetResult(true);
            return;
        }
        if (id == kAreaMin[i] || id == kAreaMax[i]) {
            m_areaMin = ReadPoint(kAreaMin);
            m_areaMax = ReadPoint(kAreaMax);
            ClampArea();
            ApplyArea();
            return;
        }
    }
    if (id == kDivisions) {
        // Keeps the count within 1..100: text that is no number reads as 0 and becomes 1, and 250
        // becomes 100. The corrected number is written back so that the field shows what is in
        // use.
        long divisions = ModelCompTextToLong(m_view.GetText(kDivisions));
        if (divisions <= 0) divisions = 1;
        if (divisions > kMaxDivisions) divisions = kMaxDivisions;
        m_divisions = divisions;
        m_view.SetText(kDivisions, std::to_wstring(divisions));
        m_view.SetChecked(kShowGrid, true);
        m_areaMin = ReadPoint(kAreaMin);
        m_areaMax = ReadPoint(kAreaMax);
        ClampArea();
        ApplyArea();
    }
}

// ---------------------------------------------------------------- area

void ModelCompKivModel::AreaKindChanged() {
    if (m_view.IsChecked(kAreaBox)) m_view.SetChecked(kShowGrid, true);
    ApplyArea();
}

void ModelCompKivModel::AreaCornerPicked(bool maximum, const std::optional<ModelCompPoint>& point) {
    if (!point) return;
    (maximum ? m_areaMax : m_areaMin) = *point;
    // Shown before clamping; ClampArea then rewrites only the coordinates it had to change.
    ShowPoint(maximum ? kAreaMax : kAreaMin, *point, false);
    ClampArea();
    ApplyArea();
}

// Needs the limits from ResetResult(true). The remainder i % 3 pairs both corners with the same
// axis limits: with x limits 0 and 50, a minimum x of -3 becomes 0 and a maximum x of 60 becomes
// 50, while 20 keeps its value and its text.
void ModelCompKivModel::ClampArea() {
    double* values[6] = {&m_areaMin.x, &m_areaMin.y, &m_areaMin.z, &m_areaMax.x, &m_areaMax.y, &m_areaMax.z};
    const double low[3] = {m_limitMin.x, m_limitMin.y, m_limitMin.z};
    const double high[3] = {m_limitMax.x, m_limitMax.y, m_limitMax.z};
    const int ids[6] = {kAreaMin[0], kAreaMin[1], kAreaMin[2], kAreaMax[0], kAreaMax[1], kAreaMax[2]};
    for (int i = 0; i < 6; ++i) {
        double& v = *values[i];
        const double clamped = v < low[i % 3] ? low[i % 3] : v > high[i % 3] ? high[i % 3] : v;
        if (clamped == v) continue;
        v = clamped;
        m_view.SetText(ids[i], Trimmed(v));
    }
}

void ModelCompKivModel::ApplyArea() {
    m_kernel.guiSetAreaModelComp(m_view.IsChecked(kAreaBox), m_divisions, m_areaMin, m_areaMax);
    ResetResult(false);
}

void ModelCompKivModel::AreaPickModeChanged() {
    if (m_view.IsChecked(kAreaPick)) {
        m_view.SetAreaPick(true);
        // Saved before the grid is switched off, so that leaving the pick mode can bring the grid
        // back.
        m_savedShowFlags = GetShowFlags();
        m_view.SetChecked(kShowGrid, false);
        m_kernel.guiSetShowElmModelComp(GetShowFlags());
    } else {
        m_view.SetAreaPick(false);
        RestoreShowSwitches(m_savedShowFlags);
    }
    m_view.RedrawViews();
}

void ModelCompKivModel::RubberBandArea(long viewIndex) {
    m_kernel.guiGetRubberBandAreaModelComp(viewIndex, &m_areaMin, &m_areaMax);
    ShowPoint(kAreaMin, m_areaMin, false);
    ShowPoint(kAreaMax, m_areaMax, false);
    // The switch is cleared first because AreaPickModeChanged acts on its state and must take the
    // branch that ends the pick mode.
    m_view.SetChecked(kAreaPick, false);
    AreaPickModeChanged();
    // Has to follow the call above, whose restored switches would otherwise overwrite it with the
    // grid state from before the pick.
    m_view.SetChecked(kShowGrid, true);
    ApplyArea();
}

void ModelCompKivModel::Destroyed() {
    m_kernel.guiTermModelComp();
    m_view.RedrawViews();
}
