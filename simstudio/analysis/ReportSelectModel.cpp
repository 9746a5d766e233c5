/*
 * Translates the report item dialog's state to and from the kernel's option bits and pack, starts
 * the build on OK, and serves the texts of the report-reset dialog. Open fills the controls,
 * decimals and items from one guiGetReportItem call; Ok packs the edited state again and sends it.
 * Ok then takes one of three routes: a direct kernel call for a non-zero kind, one build per
 * program in the custom layout, or the host's RunBuild. Open has to run before Ok, since until
 * then the item list is empty and would be sent with a count of 0.
 */
#include "simstudio/analysis/ReportSelectModel.h"

#include "simstudio/analysis/ReportModel.h"

#include <algorithm>

namespace {
// Room of the pack: orders in lValue[8..71], flags in bFlag[0..95], names in text slots 0..47.
constexpr int kPackItemLimit = 48;
} // namespace

std::vector<ReportItem> ReportItemsFromPack(const tagGUIPackParams& pack) {
    std::vector<ReportItem> items;
    // The count comes from the pack, so it is bounded before it is used as an index: 60 gives 48
    // items, -3 gives none.
    const int count = std::clamp<int>(pack.lValue[0], 0, kPackItemLimit);
    for (int i = 0; i < count; ++i)
        items.push_back({ReportPackText(pack, i), PackIntSlot(pack, i), pack.bFlag[i] == 1});
    return items;
}

// Items past the 48th are dropped, and slots after the count are left untouched, so Ok passes a
// zeroed pack.
void ReportItemsToPack(const std::vector<ReportItem>& items, tagGUIPackParams& pack) {
    const int count = static_cast<int>(std::min<std::size_t>(items.size(), kPackItemLimit));
    pack.lValue[0] = pack.lValue[3] = pack.lValue[5] = count;
    for (int i = 0; i < count; ++i) {
        const ReportItem& item = items[static_cast<std::size_t>(i)];
        PackIntSlot(pack, i) = static_cast<int32_t>(item.order);
        pack.bFlag[i] = item.choosable ? 1 : 0;
        SetReportPackText(pack, i, item.name);
    }
}

long ReportOptionBits(const ReportOptionControls& c, bool customLayout) {
    long bits = 0;
    if (c.offsetRanges) bits |= 0x1;
    // The same condition as RadiusBoxesEnabled: a disabled box keeps its tick in the controls, but
    // the tick must not reach the kernel.
    const bool radiusCounted = !customLayout || c.printToolChanges;
    if (radiusCounted && c.radius) bits |= 0x2;
    if (radiusCounted && c.angle) bits |= 0x4;
    if (c.machineValues) bits |= 0x8;
    if (c.rowPerRadius) bits |= 0x10;
    if (c.rowAtStart) bits |= 0x20;
    if (!customLayout) {
        // The standard layout sets 0x40 whatever printToolChanges holds. With radius, rowAtStart
        // and processAtStop on, the word is 0x2 + 0x20 + 0x40 + 0x200 = 0x262.
        bits |= 0x40;
        if (c.processAtStop) bits |= 0x200;
        return bits;
    }
    if (c.printToolChanges) bits |= 0x40;
    if (c.splitAtStop) bits |= 0x80;
    if (c.splitAtOptional) bits |= 0x100;
    return bits;
}

ReportOptionControls ReportControlsFromBits(long bits, bool customLayout) {
    ReportOptionControls c;
    c.offsetRanges = bits & 0x1;
    c.radius = bits & 0x2;
    c.angle = bits & 0x4;
    c.machineValues = bits & 0x8;
    c.rowPerRadius = bits & 0x10;
    c.rowAtStart = bits & 0x20;
    // Bits that belong to the other layout are ignored and their fields keep their defaults. In
    // the custom layout 0x46 gives radius, angle and printToolChanges.
    if (customLayout) {
        c.printToolChanges = bits & 0x40;
        c.splitAtStop = bits & 0x80;
        c.splitAtOptional = bits & 0x100;
    } else {
        c.processAtStop = bits & 0x200;
    }
    return c;
}

// Decimals() adds the 2 back: 3 becomes index 1, while 7 becomes index 2 and so returns as 4.
int ReportDecimalsIndex(long decimals) {
    return static_cast<int>(std::clamp<long>(decimals, 2, 4) - 2);
}

ReportSelectModel::ReportSelectModel(ReportCalls& kernel, ReportSelectHost& host, int kind, bool customLayout)
    : m_kernel(kernel), m_host(host), m_kind(kind), m_custom(customLayout) {}

void ReportSelectModel::Open() {
    tagGUIPackParams pack{};
    PackIntSlot(pack, 0) = m_kind;
    // These starting values stand if the kernel call leaves them alone: no options and four
    // decimals.
    long bits = 0;
    long decimals = 4;
    m_kernel.guiGetReportItem(&bits, &decimals, &pack);
    m_controls = ReportControlsFromBits(bits, m_custom);
    m_decimalsIndex = ReportDecimalsIndex(decimals);
    m_items = ReportItemsFromPack(pack);
    m_programs.clear();
    m_checks.clear();
    if (m_custom && m_kind == 0) {
        // Channels count from 0, so with two channels the last one is 1.
        m_channel = m_kernel.guiGetChCount() - 1;
        m_programs = m_kernel.GetPrgNameList(m_channel);
        m_checks.assign(m_programs.size(), 0);
    }
}

void ReportSelectModel::SetDecimalsIndex(int index) {
    m_decimalsIndex = std::clamp(index, 0, 2);
}

std::vector<std::wstring> ReportSelectModel::CheckedPrograms() const {
    std::vector<std::wstring> names;
    // ProgramChecks hands out the vector for editing, so its length may differ from the program
    // list; the shorter one bounds the loop.
    for (std::size_t i = 0; i < m_programs.size() && i < m_checks.size(); ++i)
        if (m_checks[i] == 1) names.push_back(m_programs[i]);
    return names;
}

// False keeps the dialog open. The pack is rebuilt from the members on each call, so a second OK
// after a failure sends the current choices.
bool ReportSelectModel::Ok() {
    tagGUIPackParams pack{};
    ReportItemsToPack(m_items, pack);
    const long bits = OptionBits();
    const long decimals = Decimals();
    if (m_kind != 0) {
        if (m_kernel.guiSetReportItem(bits, decimals, &pack) < 0) {
            m_host.ShowMessageDialog();
            m_kernel.guiTermReport(m_kind);
            return false;
        }
        return true;
    }
    if (m_custom) return BuildCustom(pack);
    const std::optional<ReportBuildOutcome> outcome = m_host.RunBuild(bits, decimals, pack);
    if (!outcome) return false;
    if (!outcome->endedOk) return true;
    // The build answers 0 or more on success and negative, after a kernel message, on failure.
    if (outcome->result < 0) {
        m_host.ShowMessageDialog();
        m_kernel.guiTermReport(m_kind);
        return false;
    }
    // Only a result of 0 or more gets here, so a build that both failed and was cancelled is
    // reported as a failure, with the message.
    if (outcome->cancelled) {
        m_kernel.guiTermReport(m_kind);
        return false;
    }
    return true;
}

bool ReportSelectModel::BuildCustom(const tagGUIPackParams& pack) {
    const long bits = OptionBits();
    const long decimals = Decimals();
    std::vector<std::wstring> names = CheckedPrograms();
    // Has to be noted before the fallback name is added, because the list is never empty
    // afterwards. With nothing checked, the current start program is built and SetStartPrgName is
    // not called.
    const bool chosen = !names.empty();
    if (!chosen) names.push_back(m_kernel.GetStartPrgName(m_channel));
    for (const std::wstring& name : names) {
        if (chosen) m_kernel.SetStartPrgName(m_channel, name);
        // Each build reads the pack; give each its own copy.
        tagGUIPackParams copy = pack;
        // The call takes no program name, so the start program must be set before it. The first
        // failure ends the loop, and a name goes to guiSetCheckedSheet only after its own build
        // succeeded.
        if (m_kernel.guiSetReportItem(bits, decimals, &copy) < 0) {
            m_host.ShowMessageDialog();
            return false;
        }
        m_kernel.guiSetCheckedSheet(name);
    }
    return true;
}

ReportResetModel::ReportResetModel(ReportCalls& kernel, std::wstring numberFormat)
    : m_kernel(kernel), m_numberFormat(std::move(numberFormat)) {}

std::array<std::wstring, 4> ReportResetModel::BuildTimeLabels() const {
    std::wstring unit;
    switch (m_kernel.guiGetTimeSetting()) {
    case 0:
        unit = ReportString(20674);
        break;
    case 1:
        unit = ReportString(20673);
        break;
    case 2:
        unit = ReportString(20675);
        break;
    default:
        unit = L" ";
        break;
    }
    return {ReportString(20229) + unit, ReportString(1874) + unit, ReportString(20230) + unit,
            ReportString(1875) + unit};
}

// Slots 0 to 3 match the order of BuildTimeLabels, so both must change together.
std::array<std::wstring, 4> ReportResetModel::RefreshTimes() const {
    tagGUIPackParams pack{};
    m_kernel.guiGetReportTime(&pack);
    return {m_kernel.TimeConvertStr(m_numberFormat, pack.dValue[0]),
            m_kernel.TimeConvertStr(m_numberFormat, pack.dValue[1]),
            m_kernel.TimeConvertStr(m_numberFormat, pack.dValue[2]),
            m_kernel.TimeConvertStr(m_numberFormat, pack.dValue[3])};
}

void ReportResetModel::ClearReport() const {
    m_kernel.guiClearReport();
}
