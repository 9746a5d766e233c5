#include "nckernel/interp/KernelPaths.h"

#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"

#include <cwchar>
#include <map>
#include <utility>

namespace {

enum class FolderKind { None, Shared, PerIndex };

struct KindShape {
    int indices;
    FolderKind folder;
};

// Kind 5 accepts five indices but keeps one slot.
bool Shape(int kind, KindShape& shape) {
    switch (kind) {
    case 2:
    case 7:
    case 9:
    case 11:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 19:
    case 20:
    case 21:
    case 23:
        shape = {1, FolderKind::Shared};
        return true;
    case 3:
    case 6:
        shape = {12, FolderKind::Shared};
        return true;
    case 4:
        shape = {8, FolderKind::Shared};
        return true;
    case 5:
        shape = {5, FolderKind::Shared};
        return true;
    case 8:
        shape = {6, FolderKind::PerIndex};
        return true;
    case 10:
        shape = {2, FolderKind::PerIndex};
        return true;
    case 12:
        shape = {5, FolderKind::PerIndex};
        return true;
    case 18:
        shape = {2, FolderKind::None};
        return true;
    case 101:
        shape = {1, FolderKind::None};
        return true;
    default:
        return false;
    }
}

std::map<std::pair<int, int>, std::wstring> g_paths;
std::map<std::pair<int, int>, std::wstring> g_folders;

// The folder in front of the file name, keeping its separator; empty for a bare name.
std::wstring FolderOf(const std::wstring& text) {
    const size_t sep = text.find_last_of(L"\\/");
    if (sep == std::wstring::npos) {
        // A drive without a folder ("C:name") keeps the drive.
        return text.size() >= 2 && text[1] == L':' ? text.substr(0, 2) : std::wstring();
    }
    return text.substr(0, sep + 1);
}

std::wstring& PathSlot(int kind, int index) {
    if (kind == 5) return GetNcKernelSettings().ncProgramPath;
    return g_paths[{kind, index}];
}

long CopyOut(const std::wstring& text, long found, wchar_t* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return -1;
    if (found != 0 || text.size() + 1 > capacity) {
        buffer[0] = 0;
        return -1;
    }
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

} // namespace

void SetKernelPath(int kind, int index, const std::wstring& text, int flags) {
    KindShape shape;
    if (!Shape(kind, shape) || index < 0 || index >= shape.indices) return;
    const std::wstring path = (flags & kPathStore) ? text : std::wstring();
    const std::wstring folder = (flags & kPathDeriveFolder) ? FolderOf(text) : std::wstring();
    if (flags & (kPathStore | kPathSlot)) PathSlot(kind, kind == 5 ? 0 : index) = path;
    if ((flags & (kPathDeriveFolder | kPathFolderSlot)) && shape.folder != FolderKind::None)
        g_folders[{kind, shape.folder == FolderKind::PerIndex ? index : 0}] = folder;
}

long GetKernelPath(int kind, int index, std::wstring& path) {
    path.clear();
    KindShape shape;
    if (kind == 27) {
        const NcTextBuffer& b = GetNcTextBuffer();
        if (index < 0 || index >= static_cast<int>(b.maclibPaths.size())) return -1;
        path = b.maclibPaths[static_cast<size_t>(index)];
        return path.empty() ? -1 : 0;
    }
    if (!Shape(kind, shape) || index < 0 || index >= shape.indices) return -1;
    path = PathSlot(kind, kind == 5 ? 0 : index);
    return path.empty() ? -1 : 0;
}

long GetKernelPath(int kind, int index, wchar_t* buffer, size_t capacity) {
    std::wstring path;
    const long r = GetKernelPath(kind, index, path);
    return CopyOut(path, r, buffer, capacity);
}

std::wstring GetKernelPath(int kind, int index) {
    std::wstring path;
    GetKernelPath(kind, index, path);
    return path;
}

long GetKernelFolder(int kind, int index, std::wstring& folder) {
    folder.clear();
    KindShape shape;
    if (kind == 27 || kind == 101 || kind == 19 || kind == 20 || kind == 21) return -1;
    if (!Shape(kind, shape) || index < 0 || index >= shape.indices) return -1;
    if (kind == 18) {
        if (index == 1) folder = g_folders[{5, 0}];
    } else {
        folder = g_folders[{kind, shape.folder == FolderKind::PerIndex ? index : 0}];
    }
    return folder.empty() ? -1 : 0;
}

long GetKernelFolder(int kind, int index, wchar_t* buffer, size_t capacity) {
    std::wstring folder;
    const long r = GetKernelFolder(kind, index, folder);
    return CopyOut(folder, r, buffer, capacity);
}

void ResetKernelPaths() {
    auto clear = [](int kind, int indices) {
        for (int i = 0; i < indices; ++i) {
            PathSlot(kind, kind == 5 ? 0 : i).clear();
            g_folders.erase({kind, i});
        }
    };
    clear(5, 1);
    clear(2, 1);
    clear(3, 12);
    clear(6, 12);
    clear(12, 5);
    clear(8, 6);
    for (int kind : {17, 7, 9, 11, 13, 14, 15, 16, 23, 101, 19, 20, 21})
        clear(kind, 1);
    PathSlot(18, 0).clear();
}

void ClearKernelPathTable() {
    g_paths.clear();
    g_folders.clear();
    GetNcKernelSettings().ncProgramPath.clear();
}
