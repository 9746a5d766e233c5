/*
 * Sorts characters into classes through a 256-entry table, uses the address class to find where
 * the word around the cursor begins and ends, and separately cuts the file name out of a path. The
 * table is built once at start-up and can be rebuilt; the word search reads it through
 * CharClassOf.
 */
#include "nckernel/coords/TextScan.h"

#include "common/QxFilePath.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <initializer_list>
#include <cwchar>
#include <filesystem>
#include <system_error>

namespace {

struct CharClassTable {
    int classes[256];
    CharClassTable() { Build(); }
    void Build() {
        // The default must go in first, since the loops below only overwrite their own characters.
        std::fill(std::begin(classes), std::end(classes), static_cast<int>(kCharOther));
        for (wchar_t c = L'A'; c <= L'Z'; ++c)
            classes[c] = kCharAddress;
        for (const wchar_t* p = L"%*#$&;:/,^\""; *p; ++p)
            classes[*p] = kCharAddress;
        for (const wchar_t* p = L"0123456789.-+"; *p; ++p)
            classes[*p] = kCharNumber;
        for (int c : {0x0A, 0x01, 0x02, 0x03})
            classes[c] = kCharLineEnd;
        for (int c : {0x20, 0x09, 0x0D})
            classes[c] = kCharBlank;
    }
};

CharClassTable g_table;

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

} // namespace

void BuildCharClassTable() {
    g_table.Build();
}

int CharClassOf(unsigned int code) {
    // The range test guards the table index: 255 is the last entry.
    return code > 255 ? kCharOther : g_table.classes[code];
}

void FindWordBounds() {
    NcTextBuffer& b = GetNcTextBuffer();
    const wchar_t* t = b.Data();
    const int64_t lineStart = b.foundBlockStart, lineEnd = b.foundBlockEnd;
    // std::clamp needs foundBlockStart to be no greater than foundBlockEnd.
    const int64_t cursor = std::clamp(b.scanPos, lineStart, lineEnd);
    auto isAddress = [&](int64_t p) { return CharClassOf(static_cast<unsigned>(t[p])) == kCharAddress; };
    int64_t s = cursor - 1;
    while (s >= lineStart && !isAddress(s))
        --s;
    b.wordStart = s >= lineStart ? s : lineStart;
    int64_t e = cursor + 1;
    while (e < lineEnd && !isAddress(e))
        ++e;
    // wordEnd is the word's last character, or lineEnd when no address follows. In X10Y20 starting
    // at 0 with the cursor at 2, the scans stop at X (0) and Y (3), giving 0 and 2.
    b.wordEnd = e < lineEnd ? e - 1 : lineEnd;
}

const wchar_t* PathFileName(wchar_t* buffer, size_t capacity, const wchar_t* path) {
    if (buffer && capacity > 0) buffer[0] = 0;
    if (!path) return path;
    const size_t length = std::wcslen(path);
    const wchar_t* end = path + length;
    CQxFilePath parts;
    if (!parts.SetPath(path)) return end;
    const std::wstring name = parts.GetFileName();
    std::error_code ec;
    // The disk is asked only about names without an extension, and the error code makes a failed
    // query count as no folder instead of throwing.
    const bool isFolder = parts.GetExtension().empty() &&
                          std::filesystem::is_directory(platform::NativePath(parts.GetPath()), ec);
    if (name.empty() || isFolder) return end;
    if (buffer && capacity > 0) {
        const size_t n = std::min(name.size(), capacity - 1);
        std::wmemcpy(buffer, name.data(), n);
        buffer[n] = 0;
    }
    // The name is the last component: it begins after the last separator.
    const wchar_t* p = end;
    // The third test stops behind a drive prefix: C:a.nc has no separator, and the result points
    // at a.nc.
    while (p > path && !IsSeparator(p[-1]) && !(p - path == 2 && path[1] == L':'))
        --p;
    return p;
}
