#pragma once

// The status panel's item set as the settings page edits it, the panel's view of its shown items,
// the project's copy of the set, and the turning section settings.

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <string>
#include <vector>

struct tagStatSettingItem {
    int32_t index = 0;
    int32_t position = -1;
    int32_t defaultPosition = -1;
    int32_t labelId = 0;
    const wchar_t* label = nullptr;
    const wchar_t* defaultLabel = nullptr;
    wchar_t variable[16] = {};
    int16_t id = 0;
    int16_t editable = 0; // 0 for the cycle-start and simulation-speed items
};

struct tagStatSettingItems {
    tagStatSettingItem items[70];
    wchar_t prefix[4] = {}; // the controller's macro-variable prefix
};

struct tagStatNCViewEntry {
    int32_t labelId = 0;
    const wchar_t* label = nullptr;
    const wchar_t* value = nullptr;  // the item's shown text, read live
    const uint16_t* flags = nullptr; // bit 0: the text changed at the last update
};

struct tagStatNCView {
    int32_t count = 0;
    tagStatNCViewEntry* entries = nullptr;
};

// All 70 records and the prefix; nothing when the items do not exist. The channel is not used.
NCKERNEL_API void guiGetStatSetting(long channel, tagStatSettingItems* items);
// Shows the records with a position of 0 or more at that position (channel 0-4), rebuilds the view
// and updates the items.
NCKERNEL_API void guiSetStatSetting(long channel, const tagStatSettingItems* items);
// -1 for a channel above 4 (the view is left as it was) or without memory, else 0.
NCKERNEL_API long guiStatNC_CreateView(long channel);
// The one view shared by all channels.
NCKERNEL_API tagStatNCView* guiStatNC_GetView(long channel);
NCKERNEL_API void guiStatNC_DestroyView(long channel);
// Relabels every shown macro item as prefix and variable name.
NCKERNEL_API void guiStatNC_RenameMacroView(long channel);
NCKERNEL_API void guiSetCycleStart(int16_t on);

// The project's copy: the shown items' names in position order, the 30 macro variable names, seven
// texts and the three-character rollover code. Set takes at most 70, 30 and 7 names.
NCKERNEL_API void guiGetStatItemPrj(std::vector<std::wstring>& items, std::vector<std::wstring>& macros,
                                    std::vector<std::wstring>& texts, std::wstring& rollover);
NCKERNEL_API void guiSetStatItemPrj(const std::vector<std::wstring>& items, const std::vector<std::wstring>& macros,
                                    const std::vector<std::wstring>& texts, const std::wstring& rollover);
NCKERNEL_API bool guiIsStatName(const std::wstring& name);

// Turning section: two integers and two angles (degrees). Set brings each angle into 0-360 and
// writes the normalised angle back. Each pointer may be null. 0.
NCKERNEL_API long guiGetSolidDispT(long* mode, double* beginAngle, double* endAngle, long* type);
NCKERNEL_API long guiSetSolidDispT(long* mode, double* beginAngle, double* endAngle, long* type);

// Section display: stock section and view clip switches, the section point, the axis code (56 X,
// 57 Y, 58 Z, negative for the other side), a further switch and the section mode. Each pointer may
// be null. Set stores the given values and rebuilds the section; 0.
NCKERNEL_API long guiGetSolidDisp(int16_t* stockSection, int16_t* clipSection, qxpos* point, int32_t* axisCode,
                                  int16_t* further, int32_t* mode);
NCKERNEL_API long guiSetSolidDisp(const int16_t* stockSection, const int16_t* clipSection, const qxpos* point,
                                  const int32_t* axisCode, const int16_t* further, const int32_t* mode);
// Keeps the current settings as the saved copy; Reset brings the saved copy back and rebuilds.
NCKERNEL_API void guiInitSolidDisp();
NCKERNEL_API void guiResetSolidDisp();

// 1 in the Kiv and Vorn editions when some loaded stock cannot take one of the section axes 601-603
// through its posture (the solid display would turn the work); else 0.
NCKERNEL_API long guiIsRotateWorkSolidDisp();
