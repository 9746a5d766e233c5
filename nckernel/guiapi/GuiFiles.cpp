// The path table exports.

#include "nckernel/GuiFiles.h"

#include "nckernel/guiapi/GuiFilesInternal.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kStoreWithFolder = kPathStore | kPathDeriveFolder;

// A path that fills the slot to its end, with no terminator, was cut by the caller.
bool SlotPathCut(const tagGUIPackParams& pack) {
    return std::find(std::begin(pack.szPath[0]), std::end(pack.szPath[0]), u'\0') == std::end(pack.szPath[0]);
}

} // namespace

// The slot's bound counts UTF-16 units, as the 16-bit caller counts them.
bool FitsPathSlot(const std::wstring& path) {
    return platform::Utf16Length(path) <= kPathChars;
}

void guiSetAppDataPath(const wchar_t* path) {
    const std::wstring p = WideOrEmpty(path);
    if (FitsPathSlot(p)) GetNcKernelSettings().appDataFolder = p;
}

long guiGetPathName(tagGUIPackParams* pack) {
    if (!pack) return -1;
    std::wstring path;
    const long r = GetKernelPath(pack->lValue[8], pack->lValue[9], path);
    SetPackPathAt(*pack, 0, r == 0 && FitsPathSlot(path) ? path : std::wstring());
    return r == 0 && FitsPathSlot(path) ? 0 : -1;
}

void guiSetPathName(tagGUIPackParams pack) {
    // A longer path cut to the slot would name another file: refused.
    if (SlotPathCut(pack)) return;
    const std::wstring path = PackText(pack.szPath[0], 260);
    SetKernelPath(pack.lValue[8], pack.lValue[9], path, kStoreWithFolder);
}

long guiGetDirName(tagGUIPackParams* pack) {
    if (!pack) return -1;
    std::wstring folder;
    const long r = GetKernelFolder(pack->lValue[8], pack->lValue[9], folder);
    SetPackPathAt(*pack, 0, r == 0 && FitsPathSlot(folder) ? folder : std::wstring());
    return r == 0 && FitsPathSlot(folder) ? 0 : -1;
}

void guiSetDirName(tagGUIPackParams pack) {
    if (SlotPathCut(pack)) return;
    const std::wstring path = PackText(pack.szPath[0], 260);
    SetKernelPath(pack.lValue[8], pack.lValue[9], path, kPathDeriveFolder);
}

void guiSetBatchPathName(const wchar_t* path) {
    const std::wstring p = WideOrEmpty(path);
    if (FitsPathSlot(p)) SetKernelPath(17, 0, p, kStoreWithFolder);
}

void guiInitPathName() {
    // Every path and folder but the work files (kind 4) and kind 10.
    ResetKernelPaths();
    ProjectMasterMsf().clear();
}

long guiGetWorkPathName(long index, wchar_t* out) {
    if (!out) return -1;
    std::wstring path;
    const long r = index >= 0 && index <= 7 ? GetKernelPath(4, static_cast<int>(index), path) : -1;
    CopyWideText(out, 260, r == 0 ? path : std::wstring());
    return r == 0 ? 0 : -1;
}

long guiGetMchPathName(wchar_t* out) {
    if (!out) return -1;
    std::wstring path;
    const long r = GetKernelPath(2, 0, path);
    CopyWideText(out, 260, r == 0 ? path : std::wstring());
    return r == 0 ? 0 : -1;
}

void guiSetLogFileName(const std::wstring& path) {
    if (!FitsPathSlot(path)) return;
    SetLogFileName(path);
    SetKernelPath(101, 0, path, kPathStore);
}
