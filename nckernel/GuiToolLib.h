#pragma once

// The kernel's three libraries of reusable entries (kind 1 tools, 2 holders, any other kind
// attachments): loading and saving, one entry through the parameter pack, a browse list per
// library (the tool-view records) that can be searched and sorted, marked-entry deletion, free ids,
// imports from tool and attachment files, and copying a channel's named tools into the tool library.

#include <cstdint>

#include "nckernel/nckernel_export.h"

struct tagGUIPackParams;
struct tagToolView;

struct tagToolViewSearch {
    int32_t flags;
    wchar_t name[64];
    double size1Min;
    double size1Max;
    double size2Min;
    double size2Max;
    int32_t kind;
};

NCKERNEL_API void guiInitToolLib();
NCKERNEL_API void guiTermToolLib();
// 0 or the loader's code; with view flags the browse list is built.
NCKERNEL_API long guiLoadToolLib(long kind, const wchar_t* path, int16_t viewFlags);
NCKERNEL_API long guiSaveToolLib(long kind, const wchar_t* path);
// The entry into the pack (and the profile or parameter values); -1 without the library or entry.
NCKERNEL_API long guiGetToolLibList(long kind, long id, tagGUIPackParams* pack, double* values);
// Adds or replaces entry id from the pack and refreshes its browse item; -1 when it cannot be added.
NCKERNEL_API long guiAddToolLibList(long kind, long id, tagGUIPackParams* pack, double* values, long count);
NCKERNEL_API tagToolView* guiToolLib_CreateView(long kind, int16_t viewFlags);
NCKERNEL_API tagToolView* guiToolLib_GetView(long kind);
NCKERNEL_API void guiToolLib_FreeView(long kind);
NCKERNEL_API void guiToolLib_Delete(long kind);
// The smallest free id 1-9999; -1 (message -1173) when none is free.
NCKERNEL_API long guiGetToolLibListEmptyID(long kind);
NCKERNEL_API tagToolView* guiToolLib_SearchView(long kind, tagToolViewSearch* search);
// Key 1 number, 2 icon, 4 comment; ascending 1, descending 0.
NCKERNEL_API tagToolView* guiToolLib_SortView(long kind, long key, long ascending);
NCKERNEL_API long guiLibImport(long kind, const wchar_t* path);
// 0 when tools were copied, 2 when none, -1 when no id is free.
NCKERNEL_API long guiLibExportMasterTool(long channel, int16_t updateView);
