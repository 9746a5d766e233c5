// Paths of files that data files refer to: relative to the data file's folder when written, joined
// with it when read. Paths follow the Windows grammar (drive, share, backslash) and accept '/'.
#include "toolform/qxltoollib.h"

#include "cutsolid/slgeometry.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// For a relative path Split returns this with absolute false and the other fields empty.
struct SplitPath {
    bool absolute = false;
    std::wstring root; // "C:", "//server" or "/"
    std::vector<std::wstring> parts;
};

// Splits an absolute path into its root and normalised components ('.' dropped, '..' applied).
SplitPath Split(const std::wstring& p) {
    SplitPath s;
    size_t at = 0;
    // A drive counts as absolute only with a separator behind the colon, so "C:a" is relative.
    // "c:\Tools\..\Lib" gives root "C:" and the single part "Lib".
    if (p.size() >= 3 && std::iswalpha(p[0]) && p[1] == L':' && IsSeparator(p[2])) {
        s.root = std::wstring(1, static_cast<wchar_t>(std::towupper(p[0]))) + L":";
        at = 3;
    } else if (p.size() >= 3 && IsSeparator(p[0]) && IsSeparator(p[1]) && !IsSeparator(p[2])) {
        size_t end = 2;
        while (end < p.size() && !IsSeparator(p[end]))
            ++end;
        // The server name goes into the root in lower case and the share becomes the first part:
        // "\\Srv\Data\a.txt" gives "//srv" with "Data" and "a.txt".
        s.root = L"//";
        for (size_t i = 2; i < end; ++i)
            s.root += static_cast<wchar_t>(std::towlower(p[i]));
        at = end;
    } else if (!p.empty() && IsSeparator(p[0])) {
        s.root = L"/";
        at = 1;
    } else {
        return s;
    }
    s.absolute = true;
    std::wstring part;
    // Ends one component. Doubled separators give an empty one, which is dropped, and ".." at the
    // root has nothing to remove.
    auto flush = [&] {
        if (part == L"..") {
            if (!s.parts.empty()) s.parts.pop_back();
        } else if (!part.empty() && part != L".") {
            s.parts.push_back(part);
        }
        part.clear();
    };
    for (size_t i = at; i < p.size(); ++i) {
        if (IsSeparator(p[i]))
            flush();
        else
            part += p[i];
    }
    // The last component has no separator behind it and would be lost without this call.
    flush();
    return s;
}

bool IsAbsolutePath(const std::wstring& p) {
    return Split(p).absolute;
}

bool SamePart(const std::wstring& a, const std::wstring& b, bool foldCase) {
    if (!foldCase) return a == b;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

// Cuts the text to size - 1 characters and terminates it; a size of 0 or less leaves out
// untouched.
void CopyOut(wchar_t* out, long size, const std::wstring& text) {
    if (size <= 0) return;
    const size_t n = std::min<size_t>(text.size(), static_cast<size_t>(size - 1));
    std::wmemcpy(out, text.data(), n);
    out[n] = 0;
}

} // namespace

void qxlSetLocale() {
    // Numbers in files stay locale-free: only the character classes follow the user.
    std::setlocale(LC_ALL, "");
    // Must follow the LC_ALL call, which sets the number format as well.
    std::setlocale(LC_NUMERIC, "C");
}

// Gives path relative to the folder of base, or the full path if it lies elsewhere; it doesn't
// build "..". If either path isn't absolute, out becomes empty and the result is still 0.
long qxlGetRelativePath(wchar_t* out, long size, const wchar_t* base, const wchar_t* path) {
    if (!out || !base || !path) return -1001;
    std::wstring baseText(base), pathText(path);
    std::wstring result;
    if (!baseText.empty() && !pathText.empty() && IsAbsolutePath(baseText) && IsAbsolutePath(pathText)) {
        // What follows the last separator counts as a file name, so a folder passed as base must
        // end with a separator.
        size_t cut = baseText.size();
        while (cut > 0 && !IsSeparator(baseText[cut - 1]))
            --cut;
        const SplitPath b = Split(baseText.substr(0, cut));
        const SplitPath p = Split(pathText);
        // Drive letters and share names compare without case, as on the system that wrote them.
        const bool foldCase = b.root != L"/";
        size_t common = 0;
        if (b.root == p.root) {
            while (common < b.parts.size() && common < p.parts.size() &&
                   SamePart(b.parts[common], p.parts[common], foldCase))
                ++common;
        }
        // The whole base folder must match and something must remain. From "C:\lib\a.txt",
        // "c:\LIB\img\b.bmp" gives "img\b.bmp", but a file in "C:\other" keeps its full path.
        if (b.root != p.root || common < b.parts.size() || common == p.parts.size()) {
            result = pathText;
        } else {
            const wchar_t sep = pathText.find(L'\\') != std::wstring::npos ? L'\\' : L'/';
            for (size_t i = common; i < p.parts.size(); ++i) {
                if (i > common) result += sep;
                result += p.parts[i];
            }
        }
    }
    CopyOut(out, size, result);
    return 0;
}

long qxlGetCombinePath(wchar_t* out, long size, const wchar_t* folder, const wchar_t* path) {
    if (!out || !folder || !path) return -1001;
    std::wstring result(path);
    const std::wstring dir(folder);
    // An absolute path, or an empty folder, leaves path as it is. ".." parts are joined without
    // being resolved.
    if (!IsAbsolutePath(result) && !dir.empty()) {
        const wchar_t sep = dir.find(L'\\') != std::wstring::npos ? L'\\' : L'/';
        result = IsSeparator(dir.back()) ? dir + result : dir + sep + result;
    }
    CopyOut(out, size, result);
    return 0;
}

long qxlCopyFile(const wchar_t* source, const wchar_t* folder, const wchar_t* name) {
    if (!source || !folder || !name) return -1001;
    // Failures come back as a status: an exception must not cross the library's interface.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir(platform::NativePath(folder));
    if (!fs::is_directory(dir, ec)) {
        // The failed folder test may have left an error in ec, so it is cleared before the folder
        // is created.
        ec.clear();
        fs::create_directories(dir, ec);
        if (ec) return -1005;
    }
    const fs::path target = dir / platform::NativePath(name);
    // With copy_options::none an existing target is an error, so a file of that name is not
    // overwritten and the call returns -1005.
    if (!fs::copy_file(fs::path(platform::NativePath(source)), target, fs::copy_options::none, ec) || ec)
        return -1005;
    return 0;
}

tagLatheCycle* qxlCreateLatheCycle() {
    return new (std::nothrow) tagLatheCycle{};
}

tagLatheCycle* qxlDestroyLatheCycle(tagLatheCycle* cycle) {
    if (!cycle) return nullptr;
    // The areas belong to the cycle and must go before it does.
    for (tagArea*& area : cycle->areas)
        area = slDestroyArea(area);
    delete cycle;
    return nullptr;
}
