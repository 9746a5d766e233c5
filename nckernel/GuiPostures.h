#pragma once

// Saved view postures and the tool-path filter of a view. Named postures 0-99 are the user's stored
// cameras; 100-105 keep the last views of the open windows for a project. A posture travels as one
// text line "order:angleX:angleY:angleZ:xmin:ymin:xmax:ymax:centreX:centreY:centreZ:number".
// None of these exports takes the kernel lock; they run on the user-interface thread.

#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <string>
#include <vector>

struct tagGUIPstInfoName {
    int32_t number = 0; // 0x40000000 marks a defined posture; negative: store the view's camera
    wchar_t name[128] = {};
};

struct tagGUIPstInfoNames {
    tagGUIPstInfoName entry[100];
};

struct tagGUIPstInfos {
    tagGUIPstInfoName entry[100];
    wchar_t info[100][256] = {};
};

// Number words (with 0x40000000), names and texts of postures 0-99; an empty slot gives 0 and empty
// texts. 0, -1 for a null block.
NCKERNEL_API long guiGetPstInfo(tagGUIPstInfos* infos);
// Number words and names of postures 0-99: the number of existing postures, -1 for a null block.
NCKERNEL_API long guiGetPstInfoName(tagGUIPstInfoNames* names);
// Applies the entries to postures 0-99 of existing postures or negative words: negative stores view
// `index`'s camera, bit 0x40000000 renames, anything else deletes. The result of the last store,
// else 0; -1 for a null block.
NCKERNEL_API long guiSetPstInfoName(long index, const tagGUIPstInfoNames* names);
// Stores a posture 0-105 from its name and text. 0, -1 for a null text or a bad number.
NCKERNEL_API long guiSetPstInfo(long number, const wchar_t* name, const wchar_t* text);
// Restores the last views: each non-empty text becomes the next last-view posture from 100 on.
NCKERNEL_API void guiSetPstInfo(const std::vector<std::wstring>& postures);
// Stores view `index`'s camera as the next last view. 0; -1 for a bad index or empty slot, while a
// project loads, or when all six are stored.
NCKERNEL_API long guiSaveLastViewInfo(long index);
// The number of last views stored, which then starts again at 0 (not while a project loads: -1).
NCKERNEL_API long guiGetLastViewCnt();
// The text of posture 100 + n (n from -100 to 5) in the block's first text: 1 when it exists, 0
// with an empty text when not, -1 for a null block or n outside -100 to 5.
NCKERNEL_API long guiGetLastPstInfo(tagGUIPstInfos* infos, long n);

// Changes the active view's tool-path filter: mode 1 shows everything; mode 0 switches the filter
// on and, by type (1 tools, 2 work coordinates, 4 planes, 8, 16, 32 mode bits), sets one hide list
// from `values` (bit numbers for types 4-32). 0, -1 without an active view.
NCKERNEL_API long guiSetPostureValue(long mode, std::vector<int32_t> values, long type);
// Copies the active view's six hide lists into lists[0..5] and gives its tool-path show flags and
// layer mask. 0, -1 without an active view or for null arguments.
NCKERNEL_API long guiGetPostureValue(std::vector<int32_t>* lists, long* showFlags, long* layerMask);
// The view's tool-path show flags become flags AND 0x60; hide list 4 holds one entry 1 exactly when
// flag 0x20 is clear. 0, -1 for a bad index or an empty slot.
NCKERNEL_API long guiSetShowToolPath(long index, long flags);
// Switches the filter off and empties it: -1 for every main view (putting back list 4's entry 1
// where show flag 0x20 is clear), or one view 0-8.
NCKERNEL_API void guiClearPostureValue(long index);
