/*
 * Independent helpers that keep no state between calls: they format version tags and numbers,
 * split delimited text, build the data folder's path and choose a density question.
 */
#include "simstudio/shell/SimstudioAppServices.h"

#include "platform/FileSystem.h"

#include <cmath>
#include <cstdio>
#include <cwchar>

// The mode is compared as a whole, so a value with two edition bits set matches no case and gets
// the letter X.
std::wstring ProjectVersionTag(std::uint32_t mode) {
    wchar_t tag[32];
    if (mode == ProductMode::kKiv)
        std::swprintf(tag, 32, L"B%ld.%ld.%ld", 14L, 0L, 3L);
    else if (mode == ProductMode::kVorn)
        std::swprintf(tag, 32, L"M%ld.%ld.%ld", 7L, 0L, 3L);
    else {
        const wchar_t* letter = L"X";
        switch (mode) {
        case ProductMode::kSolid:
            letter = L"s";
            break;
        case ProductMode::kTirso:
            letter = L"m";
            break;
        case ProductMode::kTool:
            letter = L"t";
            break;
        case ProductMode::kTurn:
            letter = L"u";
            break;
        default:
            break;
        }
        std::swprintf(tag, 32, L"%ls%ld.%ld.%ld", letter, 27L, 0L, 3L);
    }
    return tag;
}

std::wstring FormatNumber(double value, bool trim, int decimals) {
    // With 3 decimals the limit is -0.0005: -0.0004 becomes 0 and prints "0.000", while -0.0006
    // stays and prints "-0.001".
    if (value <= 0.0 && value > -0.5 * std::pow(10.0, -decimals)) value = 0.0;
    wchar_t format[32];
    std::swprintf(format, 32, L"%ls%ld%ls", L"%.", static_cast<long>(decimals), L"lf");
    wchar_t text[512];
    std::swprintf(text, 512, format, value);
    std::wstring out = text;
    if (trim && out.find(L'.') != std::wstring::npos) {
        // "2.500" becomes "2.5"; "3.000" shrinks to "3." and gets one zero back as "3.0".
        while (!out.empty() && out.back() == L'0')
            out.pop_back();
        if (!out.empty() && out.back() == L'.') out.push_back(L'0');
    }
    return out;
}

int ExtractDelimitedField(std::wstring& out, const wchar_t* text, int index, wchar_t separator) {
    out.clear();
    if (!text || index < 0) return 0;
    const wchar_t* p = text;
    // In "a,,b" index 1 gives an empty field and 1, while index 3 runs out of separators and gives
    // 0.
    for (int i = 0; i < index; ++i) {
        p = std::wcschr(p, separator);
        if (!p) return 0;
        ++p;
    }
    const wchar_t* end = std::wcschr(p, separator);
    out.assign(p, end ? end : p + std::wcslen(p));
    return 1;
}

std::string DataFolderFromEnvironment(const char* xdgDataHome, const char* home) {
    const std::string base = platform::BaseFolderFrom(xdgDataHome, home, "/.local/share");
    // An empty base stays empty; adding the product folder to it would give a path at the file
    // system's root.
    return base.empty() ? base : base + "/Orvane Technology/MILVOX/";
}

// With standard 3, level 1 gives 40022, levels 2 to 4 give 0 and level 5 gives 40023.
std::uint32_t DensityQuestionId(long standardLevel, long level) {
    if (level < standardLevel - 1) return 40022;
    if (level > standardLevel + 1) return 40023;
    return 0;
}
