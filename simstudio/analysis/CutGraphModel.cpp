/*
 * Holds the choices of the cutting graph dialog, passes them to the kernel and turns the kernel's
 * answers into display text. Reload reads the load settings first, because their flags and kind
 * decide which quantities are offered, and then matches the lists to the kernel's current units.
 * The Select methods ignore an index outside their list; otherwise they store it and inform the
 * kernel. Picking has two steps: OnPointPick or OnRangePick sets the mode, and ShowPickResult
 * later formats the answer according to that mode.
 */
#include "simstudio/analysis/CutGraphModel.h"

#include "nckernel/GuiPackParams.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

namespace {

std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(std::string(simstudiores::LoadString(id)));
}

std::wstring Format(const wchar_t* format, double value) {
    wchar_t text[128];
    std::swprintf(text, 128, format, value);
    return text;
}

std::wstring AppNumber(double value, int decimals) {
    // Small negatives that would round to zero lose their sign: with 4 decimals, -0.00003 gives
    // "0.0000".
    if (value <= 0.0 && value > -0.5 * std::pow(10.0, -decimals)) value = 0.0;
    wchar_t format[16];
    // The doubled percent sign leaves one in the result, so 4 decimals build the format "%.4lf".
    std::swprintf(format, 16, L"%%.%dlf", decimals);
    return Format(format, value);
}

std::wstring ToolLine(const std::wstring& label, double tool) {
    wchar_t text[64];
    // The tool number arrives as a double, and the cast drops the fraction so that 12.0 prints as
    // 12.
    std::swprintf(text, 64, L"\r\n     %ld\r\n", static_cast<long>(tool));
    return label + text;
}

double ReadNumber(const std::wstring& text) {
    // wcstod gives 0 when the text starts with no number, so only infinities and NaN need
    // replacing.
    const double value = std::wcstod(text.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

int SelectedIndexOf(const std::vector<CutGraphItem>& items, long data) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].data == data) return static_cast<int>(i);
    return -1;
}

const std::wstring kSeparator = L"=========================\r\n";

} // namespace

CutGraphModel::CutGraphModel(CutGraphCalls& kernel, int decimals) : m_kernel(kernel), m_decimals(decimals) {}

long CutGraphModel::ChosenTool() const {
    return toolIndex >= 0 && toolIndex < static_cast<int>(tools.size()) ? tools[static_cast<std::size_t>(toolIndex)].data
                                                                       : 0;
}

long CutGraphModel::ChosenQuantity() const {
    return quantityIndex >= 0 && quantityIndex < static_cast<int>(quantities.size())
               ? quantities[static_cast<std::size_t>(quantityIndex)].data
               : 0;
}

void CutGraphModel::Reload() {
    tagGUIPackParams pack{};
    // When the kernel reports no settings, the flags, list and kind from before stay in force.
    if (m_kernel.guiGetLoadSetting(&pack) == 0) {
        const std::int32_t flags = PackIntSlot(pack, 0);
        loadFlag2000 = flags & kPerRevolution;
        loadFlag4000 = flags & kMaximumOnly;
        loadSettings.clear();
        // Names count from 1 while currentLoadSetting counts from 0, so "TUD1" is entry 0.
        for (long n = 1; n <= PackIntSlot(pack, 1); ++n) {
            wchar_t text[32];
            std::swprintf(text, 32, L"TUD%ld", n);
            loadSettings.emplace_back(text);
        }
        currentLoadSetting = 0;
        loadKind = pack.bFlag[0];
    }
    FillToolCombo();
    // FillToolCombo has just put the choice back to entry 0, whose data is 0; the kernel is
    // brought to the same state.
    m_kernel.guiSetToolNumGraph(0);
    long horizontal = 0, quantity = 0;
    m_kernel.guiGetUnitGraph(&horizontal, &quantity);
    horizontals = {{L"(sec)", 0}, {L"(min)", 1}, {L"(mm)", 2}};
    horizontalIndex = SelectedIndexOf(horizontals, horizontal);
    if (horizontalIndex < 0) horizontalIndex = 0;
    FillQuantities();
    quantityIndex = SelectedIndexOf(quantities, quantity);
    if (quantityIndex < 0) {
        // A quantity this setting does not offer falls back to the volume.
        quantityIndex = 0;
        const long volume = kVolume;
        m_kernel.guiSetUnitGraph(nullptr, &volume);
    }
    UpdateTotalText();
}

void CutGraphModel::FillQuantities() {
    quantities.clear();
    // The volume must remain the first entry, since Reload falls back to index 0 and sends kVolume
    // to the kernel with it.
    quantities.push_back({Text(20450) + L"(mm3)", kVolume});
    if (loadFlag4000 == 0) quantities.push_back({Text(20450) + L"(mm3/sec)", kRemovalRate});
    quantities.push_back({Text(20234) + L"(mm/min)", 5});
    quantities.push_back({Text(1992), 6});
    quantities.push_back({Text(20189), 7});
    if (loadKind == 1) quantities.push_back({Text(20274), kRoughness});
}

void CutGraphModel::FillToolCombo() {
    tools.clear();
    tools.push_back({Text(20243), 0});
    tagGUIPackParams pack{};
    // The walk asks with 1 for the first record and with 2 for the following ones, until the
    // result is no longer 1.
    for (long result = m_kernel.guiGetToolInfoLoad(currentLoadSetting, 1, 0, &pack); result == 1;
         result = m_kernel.guiGetToolInfoLoad(currentLoadSetting, 2, 0, &pack)) {
        // Records without this flag are passed over, so a row in the list is not the record's
        // position; the tool number is carried in the entry's data.
        if (pack.bFlag[0] == 1) {
            tools.push_back({platform::GetUtf16(pack.szText[0]), PackIntSlot(pack, 0)});
        }
        // Clearing the pack keeps the name and number of one record from showing through in the
        // next.
        pack = tagGUIPackParams{};
    }
    toolIndex = 0;
}

void CutGraphModel::UpdateTotalText() {
    double volume = 0, minutes = 0;
    // If the kernel has no totals, the previous text stays.
    if (m_kernel.guiGetTotalValueGraph(&volume, &minutes) != 0) return;
    // With both flags set the volume is left out and the minutes stand alone.
    if (loadFlag2000 && loadFlag4000)
        totalsText = Text(20277) + AppNumber(minutes, m_decimals);
    else
        totalsText = Text(20278) + AppNumber(volume, m_decimals) + L" , " + Text(20277) + AppNumber(minutes, m_decimals);
}

void CutGraphModel::SelectLoadSetting(int index) {
    if (index < 0 || index >= static_cast<int>(loadSettings.size())) return;
    currentLoadSetting = index;
    FillToolCombo();
    m_kernel.guiSetToolNumGraph(0);
}

void CutGraphModel::SelectTool(int index) {
    if (index < 0 || index >= static_cast<int>(tools.size())) return;
    toolIndex = index;
    // The kernel must know the tool before the totals are asked for again.
    m_kernel.guiSetToolNumGraph(ChosenTool());
    UpdateTotalText();
}

void CutGraphModel::SelectHorizontal(int index) {
    if (index < 0 || index >= static_cast<int>(horizontals.size())) return;
    horizontalIndex = index;
    const long data = horizontals[static_cast<std::size_t>(index)].data;
    m_kernel.guiSetUnitGraph(&data, nullptr);
}

void CutGraphModel::SelectQuantity(int index) {
    if (index < 0 || index >= static_cast<int>(quantities.size())) return;
    quantityIndex = index;
    const long data = quantities[static_cast<std::size_t>(index)].data;
    m_kernel.guiSetUnitGraph(nullptr, &data);
}

void CutGraphModel::ApplyBand(bool on, const std::wstring& low, const std::wstring& high) {
    tagGUIPackParams pack{};
    pack.bFlag[0] = on ? 1 : 0;
    // Text that holds no finite number counts as 0, and both limits are sent even when the band is
    // switched off.
    pack.dValue[0] = ReadNumber(low);
    pack.dValue[1] = ReadNumber(high);
    m_kernel.guiShowUserRectGraph(&pack);
}

void CutGraphModel::OnBandValueCommitted(bool on, const std::wstring& low, const std::wstring& high) {
    // A limit edited while the band is off is not sent to the kernel.
    if (on) ApplyBand(true, low, high);
}

void CutGraphModel::OnPointPick() {
    if (m_kernel.guiSetPickModeGraph(0) == 1) {
        pointChecked = true;
        rangeChecked = false;
        // The old pick bits are cleared before the new one is set, so point and range do not stay
        // on together; the other interaction bits are untouched.
        viewInteraction = (viewInteraction & ~kPickBits) | kPointPickBit;
    } else {
        pointChecked = false;
        viewInteraction &= ~kPickBits;
    }
}

void CutGraphModel::OnRangePick() {
    if (m_kernel.guiSetPickModeGraph(1) == 1) {
        rangeChecked = true;
        pointChecked = false;
        viewInteraction = (viewInteraction & ~kPickBits) | kRangePickBit;
    } else {
        rangeChecked = false;
        viewInteraction &= ~kPickBits;
    }
}

std::wstring CutGraphModel::FormatValueLine(const std::wstring& label, double value, int base) {
    int n = base;
    // Small values get more decimals, up to six, so that they do not show as zero: with base 2,
    // 0.003 is not above 0.01 but is above 0.001, so it prints with 3. Zero and negative values
    // keep the base.
    if (value > 0)
        while (n < 6 && value <= std::pow(10.0, -n))
            ++n;
    wchar_t format[32];
    // The pieces are passed as arguments so that their percent sign is copied, not interpreted; n
    // = 4 gives "%.4lf" between the line breaks.
    std::swprintf(format, 32, L"%ls%ld%ls", L"\r\n     %.", static_cast<long>(n), L"lf\r\n");
    return label + Format(format, value);
}

bool CutGraphModel::ShowPickResult() {
    tagGUIPackParams pack{};
    // This flag is used both ways: going in it asks for a range, coming back it tells whether the
    // first end has a value.
    pack.bFlag[0] = rangeChecked ? 1 : 0;
    if (m_kernel.guiGetPickResultGraph(&pack) != 0) {
        resultText.clear();
        return false;
    }
    const std::wstring volumeLabel = Text(20450);
    std::wstring text;
    if (rangeChecked) {
        if (pack.bFlag[0] == 1) {
            text += Text(20284) + L"\r\n";
            text += FormatValueLine(volumeLabel, pack.dValue[0], 4);
            text += ToolLine(Text(20117), pack.dValue[4]);
        }
        if (pack.bFlag[1] == 1) {
            text += kSeparator + Text(20281) + L"\r\n";
            text += FormatValueLine(volumeLabel, pack.dValue[1], 4);
            text += ToolLine(Text(20117), pack.dValue[5]);
        }
        // The two combined values are shown only when both ends were found.
        if (pack.bFlag[0] == 1 && pack.bFlag[1] == 1) {
            text += kSeparator;
            text += FormatValueLine(Text(20282), pack.dValue[10], 4);
            text += FormatValueLine(Text(20283), pack.dValue[11], 4);
        }
        resultText = text;
        // A range returns false even though its text is filled in; true is kept for a single point
        // with a result.
        return false;
    }
    const long quantity = ChosenQuantity();
    const double volume = pack.dValue[0], seconds = pack.dValue[2];
    if (quantity == kRemovalRate)
        // A record without time removed nothing per second worth showing as infinite.
        text += FormatValueLine(volumeLabel + L"(mm3/sec)", seconds > 0 ? volume / seconds : 0.0, 4);
    text += FormatValueLine(volumeLabel, volume, 4);
    text += FormatValueLine(Text(20279) + L"(sec)", seconds, 4);
    text += FormatValueLine(Text(1598), pack.dValue[3], 4);
    text += ToolLine(Text(20117), pack.dValue[4]);
    text += FormatValueLine(Text(20189), pack.dValue[6], 2);
    text += FormatValueLine(Text(20234) + L"(mm/min)", pack.dValue[7], 2);
    text += FormatValueLine(Text(1992), pack.dValue[8], 4);
    if (quantity == kRoughness) text += FormatValueLine(Text(20274), pack.dValue[9], 4);
    // This line appears only while the chosen tool data is 0, as with the list's first entry. In a
    // range answer the same slot holds a different value.
    if (ChosenTool() == 0) text += FormatValueLine(Text(20280) + L"(sec)", pack.dValue[10], 4);
    resultText = text;
    return true;
}

bool CutGraphModel::CsvNeedsWarning() {
    // A negative count is the kernel's sign for the warning; zero does not raise it.
    return m_kernel.guiCheckListCntGraph() < 0;
}

bool CutGraphModel::SaveCsv(const std::wstring& path) {
    return m_kernel.guiFileSaveCsvGraph(path.c_str()) >= 0;
}

void CutGraphModel::ReleaseView(int viewIndex) {
    // A negative index means there is no preview to end.
    if (viewIndex >= 0) m_kernel.guiTermPreview(viewIndex, kPreviewKind);
}
