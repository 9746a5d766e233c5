// Cut colours: slots 136-255 of the kernel's colour map, and the feed-band table that can colour cuts
// by the programmed feed instead of the tool.
#include "nckernel/guiapi/GuiCutColours.h"

#include "nckernel/GuiSettings.h"

#include "common/QxFormat.h"
#include "cutsolid/slcolor.h"
#include "nckernel/coords/CutColorShades.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kCutColorCount = 120;
constexpr int kBandCount = 20;

struct FeedBand {
    double limit = 0;
    int32_t colour = 0;
    int32_t enabled = 0;
};

// The cutting thread reads the table for every cut while the host may replace it: one mutex keeps a
// reader from seeing half a table.
std::mutex g_bandsMutex;
std::vector<FeedBand> g_bands;
int32_t g_defaultColour = 0;
int16_t g_feedColouring = 0;

bool BandsValid() {
    return g_bands.size() >= kBandCount;
}

// A band colour is one of the cut colours: any other would colour cuts from a slot of the map outside
// them (or past the map's end).
bool IsCutColour(int32_t colour) {
    return colour >= 0 && colour < kCutColorCount;
}

// A settings number narrowed to 32 bits without wrapping: one past the range stays out of range.
int32_t SaturatedInt32(long value) {
    return static_cast<int32_t>(
        std::clamp<long>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void PutMapColours(const tagColorMap* map, tagGUIPackParams& pack) {
    pack.lValue[7] = kCutColorCount;
    for (int i = 0; i < kCutColorCount; ++i)
        pack.crColor[i] = map[kCutColorBase + i].colorRef;
}

// The machine model shows each tool in its cut colour: channels from 0 until the first one without a
// magazine.
void RefreshToolColours() {
    for (int channel = 0; channel < kToolChannelCount && HasToolMagazine(channel); ++channel)
        RefreshToolSpecCompColours(channel);
}

std::wstring JoinItems(const std::vector<std::wstring>& items) {
    std::wstring text;
    for (const std::wstring& item : items)
        text += item + L":";
    return text;
}

std::wstring LongItem(long value) {
    return std::to_wstring(value);
}

std::wstring RealItem(double value) {
    wchar_t buffer[64];
    FormatWideString(buffer, 64, L"%.4lf", value);
    return buffer;
}

// Items of a settings text: split at ':', leading blanks of each item skipped, at most 128 items.
std::vector<std::wstring> SettingItems(const std::wstring& text) {
    std::vector<std::wstring> items;
    for (std::wstring item : ColonFields(text.c_str())) {
        if (items.size() == 128) break;
        item.erase(0, item.find_first_not_of(L" \t"));
        items.push_back(std::move(item));
    }
    // A text ending in ':' (as written) has no item after the last separator.
    if (!items.empty() && items.back().empty()) items.pop_back();
    return items;
}

} // namespace

long GetCutColor_F(double feed, int32_t* colour) {
    const std::lock_guard<std::mutex> lock(g_bandsMutex);
    if (!BandsValid() || g_feedColouring != 1 || colour == nullptr) return 0;
    int32_t found = g_defaultColour;
    // Table order is largest limit first: the last match is the smallest enabled limit above the feed.
    for (const FeedBand& band : g_bands)
        if (feed < band.limit && band.enabled == 1) found = band.colour;
    *colour = found + kCutColorBase;
    return 1;
}

void ClearCutColorBands() {
    const std::lock_guard<std::mutex> lock(g_bandsMutex);
    g_bands.clear();
    g_defaultColour = 0;
    g_feedColouring = 0;
}

long guiGetCutColor(tagGUIPackParams* pack) {
    const tagColorMap* map = KernelColorMap();
    if (pack == nullptr || map == nullptr) return -1;
    PutMapColours(map, *pack);
    return 0;
}

long guiSetCutColor(tagGUIPackParams* pack) {
    tagColorMap* map = KernelColorMap();
    if (pack == nullptr || map == nullptr) return -1;
    const int count = std::clamp<int32_t>(pack->lValue[7], 0, 128);
    for (int i = 0; i < count && kCutColorBase + i < kColorMapEntries; ++i) {
        const uint32_t rgb = pack->crColor[i];
        slChangeColorMap(map, kCutColorBase + i, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        SetCutColorEntry(kCutColorBase + i); // nothing while the shade table does not exist
    }
    RefreshToolColours();
    return 0;
}

long guiGetDefaultCutColor(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    tagColorMap* fresh = slCreateColorMap();
    if (fresh == nullptr) return -1;
    PutMapColours(fresh, *pack);
    slDestroyColorMap(fresh);
    return 0;
}

long guiGetCutColor_F(tagGUIPackParams* pack) {
    const std::lock_guard<std::mutex> lock(g_bandsMutex);
    if (pack == nullptr || !BandsValid()) return -1;
    for (int i = 0; i < kBandCount; ++i) {
        pack->dValue[i] = g_bands[i].limit;
        pack->lValue[8 + i] = g_bands[i].colour;
        pack->bFlag[i] = static_cast<int16_t>(g_bands[i].enabled);
    }
    pack->lValue[28] = g_defaultColour;
    pack->bFlag[20] = g_feedColouring;
    return 0;
}

long guiSetCutColor_F(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    std::vector<FeedBand> bands(kBandCount);
    for (int i = 0; i < kBandCount; ++i)
        bands[i] = FeedBand{pack->dValue[i], pack->lValue[8 + i], pack->bFlag[i] == 1 ? 1 : 0};
    // A table with a colour that is no cut colour is refused whole; the one in place stays.
    if (!IsCutColour(pack->lValue[28]) ||
        !std::all_of(bands.begin(), bands.end(), [](const FeedBand& b) { return IsCutColour(b.colour); }))
        return -1;
    // Larger limit first; equal limits by smaller colour first, so the larger colour matches last. A
    // limit that is no number matches no feed and sorts last: compared as it stands it would be
    // neither above nor below any limit, and the sort could leave the others out of order.
    const auto key = [](double limit) { return std::isnan(limit) ? -HUGE_VAL : limit; };
    std::stable_sort(bands.begin(), bands.end(), [&key](const FeedBand& a, const FeedBand& b) {
        if (key(a.limit) != key(b.limit)) return key(a.limit) > key(b.limit);
        return a.colour < b.colour;
    });
    const std::lock_guard<std::mutex> lock(g_bandsMutex);
    g_bands = std::move(bands);
    g_defaultColour = pack->lValue[28];
    g_feedColouring = pack->bFlag[20];
    return 0;
}

long guiSetDefault_CutColor_F(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    for (int i = 0; i < kBandCount; ++i)
        pack->lValue[8 + i] = i + 1;
    pack->lValue[28] = 0;
    return 0;
}

long guiGetCutColor_FEnv(tagGUIPackParams* pack) {
    if (pack == nullptr || guiGetCutColor_F(pack) != 0) return 0;
    std::vector<std::wstring> colours, limits, flags;
    for (int i = 0; i < kBandCount; ++i) {
        colours.push_back(LongItem(pack->lValue[8 + i]));
        limits.push_back(RealItem(pack->dValue[i]));
        flags.push_back(LongItem(pack->bFlag[i]));
    }
    colours.push_back(LongItem(pack->lValue[28]));
    flags.push_back(LongItem(pack->bFlag[20]));
    SetPackTextAt(*pack, 0, PackTextAt(*pack, 0) + JoinItems(colours));
    SetPackTextAt(*pack, 1, PackTextAt(*pack, 1) + JoinItems(limits));
    SetPackTextAt(*pack, 2, PackTextAt(*pack, 2) + JoinItems(flags));
    return 1;
}

long guiSetCutColor_FEnv(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    // Item k of each text lands in slot k: the 21st items carry the default colour and the switch.
    const std::vector<std::wstring> colours = SettingItems(PackTextAt(*pack, 0));
    const std::vector<std::wstring> limits = SettingItems(PackTextAt(*pack, 1));
    const std::vector<std::wstring> flags = SettingItems(PackTextAt(*pack, 2));
    for (size_t k = 0; k < colours.size() && 8 + k < 72; ++k)
        pack->lValue[8 + k] = SaturatedInt32(std::wcstol(colours[k].c_str(), nullptr, 10));
    for (size_t k = 0; k < limits.size() && k < 64; ++k)
        pack->dValue[k] = ParseDouble(limits[k].c_str());
    for (size_t k = 0; k < flags.size() && k < 96; ++k)
        pack->bFlag[k] = static_cast<int16_t>(std::wcstol(flags[k].c_str(), nullptr, 10));
    return guiSetCutColor_F(pack);
}

// Detail colours per tool are not kept: one shared body answers every call.
long guiSetColDetailTool(long) {
    return -1;
}
long guiGetColDetail(long value, tagGUIPackParams*) {
    return guiSetColDetailTool(value);
}
void guiInitColDetailTool() {}
void guiClearColDetailTool() {}
