#pragma once

// The kinematic machine model as the host sees it: checking a model file's format, loading and
// unloading the kernel's model, the current component, the model's error check and its message list,
// and putting the tool stations' parts on the model.

#include "nckernel/nckernel_export.h"

#include <cstdint>

// One message of the model's error check; the kernel owns the list.
struct tagGUIVmErrCheckMess {
    wchar_t text[256];
    wchar_t detail[256]; // begins " ==> " when present
    int32_t code;        // the model's error code
    int32_t level;       // 1, 2 or 0
    tagGUIVmErrCheckMess* next;
};

// 1 for the older format, 0 for the current one; the version query's error otherwise (posted as -1992).
NCKERNEL_API long guiCheckMsfFileVer(const wchar_t* path);
// Loads the model (null or empty: the machine file's path with the extension "msf"): the slot, or the
// load's error (posted as -1992; no model is left loaded).
NCKERNEL_API long guiVmLoad(const wchar_t* path);
// The unload's result, 0 when no model is loaded.
NCKERNEL_API long guiVmUnload();
// Every model slot unloaded.
NCKERNEL_API long guiVmAllUnload();
// 1 when the model was edited since its load or save; 0 without a model.
NCKERNEL_API long guiCheckVmModified();
// -1 without a model; else the component becomes the current one, 0.
NCKERNEL_API long guiSetCurVmCompID(long id);
NCKERNEL_API long guiGetCurVmCompID();

// Empties the model's and the kernel's error lists; 0.
NCKERNEL_API long guiClearVmErrList();
// Checks the model: the number of messages when it found errors, else the check's result.
NCKERNEL_API long guiVmErrCheck();
// Kind 1 and 2: the messages of that level; any other kind: all of them.
NCKERNEL_API long guiGetVmErrListCount(long kind);
// The n-th message (from 0), null past the end.
NCKERNEL_API const tagGUIVmErrCheckMess* guiGetVmErrList(long n);

// The stations of a tool channel onto the model (`clear` first takes the channel's parts off): -1 for
// a bad channel or a part that cannot be attached, else 0.
NCKERNEL_API long guiInitStationVm(long channel, int16_t clear);
