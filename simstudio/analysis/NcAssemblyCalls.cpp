/*
 * Hands each call of the assembly dialog to the nckernel export of the same name and returns its
 * result untouched. Nothing is checked, converted or kept here between calls, so pack contents,
 * item numbers and result codes mean exactly what the exports make of them. The leading :: in each
 * body is needed: without it the name would find the member itself, which would then call itself
 * without end.
 */
#include "simstudio/analysis/NcAssemblyCalls.h"

#include "nckernel/GuiAssembly.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiWork.h"

long NcAssemblyCalls::guiInitAssem(tagGUIPackParams* pack) {
    return ::guiInitAssem(pack);
}

void NcAssemblyCalls::guiResetListAssem() {
    ::guiResetListAssem();
}

long NcAssemblyCalls::guiGetListAssem(tagGUIPackParams* pack) {
    return ::guiGetListAssem(pack);
}

long NcAssemblyCalls::guiSetListAssem(tagGUIPackParams* pack) {
    return ::guiSetListAssem(pack);
}

void NcAssemblyCalls::guiDeleteListAssem(long item) {
    ::guiDeleteListAssem(item);
}

void NcAssemblyCalls::guiSelectedListAssem(tagGUIPackParams* pack) {
    ::guiSelectedListAssem(pack);
}

long NcAssemblyCalls::guiGoAssem() {
    return ::guiGoAssem();
}

long NcAssemblyCalls::guiTermAssem() {
    return ::guiTermAssem();
}

long NcAssemblyCalls::guiGetErrorCount() {
    return ::guiGetErrorCount();
}

long NcAssemblyCalls::guiFileSaveWrk(long work, long item, const wchar_t* path) {
    return ::guiFileSaveWrk(work, item, path);
}

// Takes the same parameters as guiFileSaveWrk but reaches a separate export, so mixing up the two
// compiles without a warning.
long NcAssemblyCalls::guiFileSaveWrkForBatch(long work, long item, const wchar_t* path) {
    return ::guiFileSaveWrkForBatch(work, item, path);
}

long NcAssemblyCalls::guiFileOpenWrk(long work, const wchar_t* path) {
    return ::guiFileOpenWrk(work, path);
}

long NcAssemblyCalls::guiTermPreview(long index, long kind) {
    return ::guiTermPreview(index, kind);
}
