// Cutting-load options, the tools that take part in the load calculation, and the settings of the
// load-based feed optimisation.
#include "nckernel/GuiSettings.h"

#include "common/QxFormat.h"
#include "nckernel/guiapi/GuiCutColours.h"
#include "nckernel/guiapi/GuiFilesInternal.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <string>

namespace {

constexpr int32_t kNoCutColourNumber = 12;

std::wstring g_optFile;
int16_t g_optSaveInNcFolder = 0;

// The walk's cursor: the position of the last returned entry in its magazine's list, counted from the
// head (-1: none, or past the end). A position, not a pointer, so a reloaded magazine cannot leave it
// dangling.
long g_cursor = -1;

tagToolList* EntryAt(tagToolList* head, long position) {
    for (long k = 0; head != nullptr && k < position; ++k)
        head = head->next;
    return head;
}

// The first tool entry ('T') at or after the position that passes the test; the cursor lands on it
// or past the end.
template <typename Test>
tagToolList* WalkFrom(tagToolList* head, long position, Test test) {
    tagToolList* t = EntryAt(head, position);
    for (long k = position; t != nullptr; t = t->next, ++k) {
        if (t->kind == L'T' && test(*t)) {
            g_cursor = k;
            return t;
        }
    }
    g_cursor = -1;
    return nullptr;
}

tagToolList* ChannelTool(long channel, long number) {
    tagToolMagazine* magazine = ToolChannelMagazine(static_cast<int>(channel));
    return magazine != nullptr ? qxlExistToolList(magazine, number, L'T') : nullptr;
}

int32_t CutColourNumber(const tagToolList& tool) {
    const int32_t c = tool.cutcolor;
    return c >= kCutColorBase && c <= 255 ? c - kCutColorBase : kNoCutColourNumber;
}

} // namespace

void guiSetLoadPerSpin(wchar_t on) {
    GetCuttingLoadTotals().perRevolution = on != 0;
}

void guiSetLoadOnlyMax(wchar_t on) {
    GetCuttingLoadTotals().maximumOnly = on != 0;
}

void guiSetLoadOptSaveNcDir(wchar_t on) {
    g_optSaveInNcFolder = static_cast<int16_t>(on);
}

const std::wstring& LoadOptOutputName() {
    return g_optFile;
}

void guiSetLoadOptFilePath(const std::wstring& path) {
    // A name cut to the slot would send the output to another file: refused, the file kept.
    if (FitsPathSlot(path)) g_optFile = path;
}

long guiGetLoadOptSetting(tagGUIPackParams* pack) {
    if (pack == nullptr) return 0;
    const GuiOptimSettings& o = GetGuiOptimSettings();
    pack->dValue[0] = o.maxFeed;
    pack->dValue[1] = o.minFeed;
    pack->dValue[2] = o.feedPitch;
    pack->dValue[3] = o.pitchPerRev;
    SetPackPathAt(*pack, 0, g_optFile);
    pack->bFlag[0] = g_optSaveInNcFolder;
    return 0;
}

int16_t& LoadOptSaveInNcFolder() {
    return g_optSaveInNcFolder;
}

long guiSetLoadOptSetting(tagGUIPackParams* pack) {
    // The load-based routine drives the run itself: no macro calls, no automatic verification, the
    // periodic output on.
    guiSetOptNoCallMacro(0);
    guiSetOptNoAutoVerify(0);
    guiSetOptmsPeriodout(1);
    if (pack == nullptr) return 0;
    guiSetOptfsMax(pack->dValue[0]);
    guiSetOptfsMin(pack->dValue[1]);
    guiSetOptfsPitch(pack->dValue[2]);
    guiSetOptfsPitch_mpr(pack->dValue[3]);
    if (const std::wstring path = PackPathAt(*pack, 0); !path.empty()) guiSetLoadOptFilePath(path);
    g_optSaveInNcFolder = pack->bFlag[0];
    return 0;
}

long guiGetToolInfoLoad(long channel, wchar_t mode, long tool, tagGUIPackParams* pack) {
    if (pack == nullptr) return 1;
    tagToolMagazine* magazine = ToolChannelMagazine(static_cast<int>(channel));
    if (magazine == nullptr) return 0;
    tagToolList* head = magazine->tools;
    tagToolList* found = nullptr;
    const auto any = [](const tagToolList&) { return true; };
    switch (mode) {
    case 1:
        found = WalkFrom(head, 0, any);
        break;
    case 2:
        if (g_cursor >= 0) found = WalkFrom(head, g_cursor + 1, any);
        break;
    case 3:
        found = WalkFrom(head, 0, [tool](const tagToolList& t) { return t.number == tool; });
        break;
    default:
        if (g_cursor >= 0) {
            tagToolList* t = EntryAt(head, g_cursor);
            if (t != nullptr && t->kind == L'T') found = t;
        }
        break;
    }
    if (found == nullptr) return 0;
    pack->bFlag[0] = found->cutvolumeshort;
    pack->lValue[8] = found->number;
    pack->lValue[9] = CutColourNumber(*found);
    wchar_t text[kPackTextChars];
    if (found->name[0] != 0)
        FormatWideString(text, kPackTextChars, L"T%ld(%s)", static_cast<long>(found->number), found->name);
    else
        FormatWideString(text, kPackTextChars, L"T%ld", static_cast<long>(found->number));
    SetPackTextAt(*pack, 0, text);
    return 1;
}

long guiSetLoadTool(long channel, long tool, wchar_t flag) {
    if (tagToolList* t = ChannelTool(channel, tool)) t->cutvolumeshort = static_cast<int16_t>(flag);
    return 0;
}

long guiCheckEnableLoad(long channel, long tool, wchar_t millExcluded) {
    const tagToolList* t = ChannelTool(channel, tool);
    if (t == nullptr) return 0;
    if (GetEditionBits() & (kEditionKiv | kEditionVorn))
        return millExcluded != 0 && qxlIsMillTool(t) ? 0 : 1;
    return 1;
}
