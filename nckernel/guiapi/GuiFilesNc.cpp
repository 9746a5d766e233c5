// Opening the machine definition and the NC program, saving the program, and the program text
// queries of the file family.

#include "nckernel/GuiFiles.h"

#include "nckernel/NcData.h"
#include "nckernel/NcDataManager.h"

#include "nckernel/guiapi/GuiFilesInternal.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/TextHelpers.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/nctext/NcDataObject.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/nctext/NcMessageLog.h"
#include "nckernel/views/StatusItems.h"

#include "common/QxFile.h"
#include "platform/FileSystem.h"

#include <exception>
#include <fstream>

namespace {

constexpr long kOriginOpenMch = 0x0A00014C;
constexpr long kOriginOpenNc = 0x0300014C;
constexpr long kOriginSaveNc = 0x0400014C;
constexpr long kOriginProtected = 0x2000090;
constexpr long kOriginOutputReopen = 0x100015F;
constexpr long kUnexpected = -9998;

wchar_t g_saveFlag = 0;
bool g_mchErrorReported = false;

// Runs an export body; a failure the body did not expect becomes the export's message instead of
// leaving the library.
template <class Body> long Guarded(long code, long origin, const std::wstring& path, Body body) {
    long r = 0;
    try {
        r = body();
    } catch (const std::exception&) {
        r = kUnexpected;
    }
    if (r < 0) PostFileMessage(code, r, origin, path);
    return r;
}

// Line n (from 1) of the file, cut to 259 characters; empty when the file has fewer lines.
std::wstring ReadFileLine(const std::wstring& path, long n) {
    CQxFile file(932);
    if (n <= 0 || !file.OpenForRead(path.c_str())) return {};
    std::wstring line;
    for (long i = 1; file.ReadLine(line); ++i) {
        if (i == n) return line.substr(0, kPathChars);
    }
    return {};
}

// Opens the file for appending and closes it again: it exists afterwards, its content unchanged.
bool TouchForAppend(const std::wstring& path) {
    std::ofstream out(platform::NativePath(path), std::ios::app | std::ios::binary);
    return static_cast<bool>(out);
}

} // namespace

long WriteProgramTextFile(const std::wstring& path) {
    const NcTextBuffer& b = GetNcTextBuffer();
    const int64_t end = b.mainEnd != kNoTextPos ? b.mainEnd : b.textEnd;
    std::wstring text;
    if (end > 1) text.assign(b.Data() + 1, b.Data() + end);
    // Break points and run marks stand in for line feeds inside the buffer.
    for (wchar_t& c : text) {
        if (IsBlockEnd(c)) c = L'\n';
    }
    // The loader joined every continued line to the block before it with a space: that space
    // becomes the line end again. Any other character before a continuation belongs to the text
    // and stays, with the line end put in front of the continuation, as the store writes it.
    const ContinuedBlockSetting& cont = GetContinuedBlockSetting();
    if (cont.on != 0 && cont.character != 0) {
        std::wstring split;
        split.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            if (i >= 1 && text[i] == cont.character && split.back() != L'\n') {
                if (split.back() == L' ')
                    split.back() = L'\n';
                else
                    split += L'\n';
            }
            split += text[i];
        }
        text.swap(split);
    }
    RestoreReservedChars(text);
    CQxFile file(932);
    if (!file.Open(path.c_str(), CQxFile::ModeWrite | CQxFile::ModeTruncate)) return -4;
    // CQxFile writes a temporary sibling and moves it onto the file at Close: a failed write leaves
    // the old file whole.
    file.WriteString(text.c_str());
    // A character without a code in the code page (a byte that did not decode at load) would be
    // written as the code page's substitute: the file would no longer hold the program.
    if (file.GetSubstitutionCount() > 0) {
        file.Discard();
        return -5;
    }
    return file.Close() ? 0 : -4;
}

long guiFileOpenMch(const wchar_t* path) {
    const std::wstring p = WideOrEmpty(path);
    g_mchErrorReported = false;
    return Guarded(-1994, kOriginOpenMch, p, [&]() -> long {
        if (!FitsPathSlot(p)) return -5;
        return LoadMachineFile(p.c_str());
    });
}

long guiGetMchErrorLine(wchar_t* text, long* line) {
    if (!text || !line) return -1;
    const NcMachineFileReader& r = GetNcMachineFileReader();
    text[0] = 0;
    *line = 0;
    if (g_mchErrorReported || r.lineCounter <= 0 || r.generation != 0) return 0;
    g_mchErrorReported = true;
    CopyWideText(text, 260, ReadFileLine(r.path, r.lineCounter));
    *line = r.lineCounter;
    return 0;
}

long guiIsFileModifyNc(long channel) {
    // Every channel's texts share the one interpreter buffer, so its flag cannot tell whose text was
    // edited: a channel held by the text store answers from its own texts' marks. A program loaded
    // into the kernel without the store is channel 0's.
    CNcDataManager& store = CNcDataManager::GetInstance();
    const long files = store.GetFileCount(channel, 1);
    if (files == 0) return channel == 0 && GetNcTextBuffer().modified == 1 ? 1 : 0;
    for (long slot = 0; slot < files; ++slot) {
        const CNcData* d = store.GetNcData(channel, slot);
        if (d && d->IsModified() == 1) return 1;
    }
    return 0;
}

long guiFileOpenNc(long, wchar_t type, const wchar_t* path) {
    if (type != 0 && type != 1 && type != 2) return -1;
    const std::wstring p = WideOrEmpty(path);
    return Guarded(-1996, kOriginOpenNc, p, [&]() -> long {
        if (!FitsPathSlot(p)) return -5;
        if (type == 1) return LoadProgramText(p);
        // The store's text that indexes the buffer keeps its lines before another program takes
        // the buffer; a file the loader refuses leaves the buffer as it is.
        if (CheckProgramLoad(p) == 0) CNcDataObjectOld::ReleaseBuffer();
        return OpenProgramForRun(p);
    });
}

long guiFileSaveNc(long, const wchar_t* path) {
    const std::wstring p = WideOrEmpty(path);
    const std::wstring previousPath = GetKernelPath(5, 0);
    NcTextBuffer& b = GetNcTextBuffer();
    const uint16_t previousModified = b.modified;
    long r = 0;
    try {
        if (!path || p.empty() || !FitsPathSlot(p)) {
            r = -5;
        } else if ((GetNcKernelSettings().simFlags17 & 0x10) != 0 && SamePathIgnoringCase(p, previousPath)) {
            SetMessageWordText(p);
            SetMessageOrigin(kOriginProtected);
            r = -8;
        } else {
            SetKernelPath(5, 0, p, kPathStore | kPathDeriveFolder);
            r = WriteProgramTextFile(p);
            if (r >= 0) b.modified = 0;
        }
    } catch (const std::exception&) {
        r = kUnexpected;
    }
    if (r < 0) PostFileMessage(-1997, r, kOriginSaveNc, p);
    if (g_saveFlag & 1) {
        // Written as a copy: the program stays the one it was.
        SetKernelPath(5, 0, previousPath, kPathStore | kPathDeriveFolder);
        b.modified = previousModified;
    } else if (r < 0 && r != -8) {
        SetKernelPath(5, 0, previousPath, kPathStore | kPathDeriveFolder);
    }
    return r;
}

void guiFileSetSaveFlag(wchar_t flag) {
    g_saveFlag = flag;
}

void guiFileCloseForReadOnly(long kind, long keepOpen) {
    if (kind == 18 && keepOpen == 0) {
        const std::wstring path = GetKernelPath(18, 0);
        if (!path.empty() && !TouchForAppend(path)) {
            SetMessageWordText(path);
            SetMessageOrigin(kOriginOutputReopen);
        }
    } else if (kind == 101) {
        // The log is closed and exists afterwards, with no handle left open.
        CloseMessageLog();
        const std::wstring path = GetKernelPath(101, 0);
        if (!path.empty()) TouchForAppend(path);
    }
}

void guiInitTestLog(const std::wstring& path) {
    KernelParamFields& f = GetParamFields();
    constexpr int kTestLog = 4 + 12; // the text of szPath[12]
    f.texts[kTestLog] = path.substr(0, kPathChars);
    f.hasText[kTestLog] = true;
}

void guiTermTestLog() {
    CloseMessageLog();
}

void guiUpdateNcStat() {
    UpdateStatusItems();
    // Without items the frame is still told, as before.
    if (GetStatusRecord() == nullptr) PostStatusRefresh(true);
}

void guiUpdateStat(long) {
    guiUpdateNcStat();
}

long guiGetMaclibSize() {
    return static_cast<long>(GetNcTextBuffer().maclibPaths.size());
}

long guiGetMaclibLine() {
    const NcTextBuffer& b = GetNcTextBuffer();
    if (!b.macroLibsAppended || b.mainEnd == kNoTextPos) return -1;
    long line = 0;
    int64_t lineStart = 1;
    for (int64_t p = 1; p < b.mainEnd && p < b.Capacity(); ++p) {
        if (IsBlockEnd(b.text[static_cast<size_t>(p)])) {
            ++line;
            lineStart = p + 1;
        }
    }
    return lineStart == b.mainEnd ? line : -1;
}
