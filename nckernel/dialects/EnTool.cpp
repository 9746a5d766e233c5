/*
 * Turns a tool number, a kind word and its parameters into the single text line of a tool file,
 * and names that file. FormatToolLine picks one of four layouts by kind; each prints through
 * Format, which sizes its own buffer. LookupToolDefLangWord maps kind words to codes by a table
 * scan and works independently of the formatting.
 */
#include "nckernel/dialects/EnTool.h"

#include "common/QxFormat.h"
#include "nckernel/interp/NcKernelState.h"
#include "platform/FileSystem.h"
#include "toolform/toolform.h"

#include <cwchar>
#include <unistd.h>
#include <vector>

namespace {

// Formats twice: the first pass only measures, the second fills a buffer one character longer for
// the terminator. A result of zero or less from either pass gives an empty string.
template <typename... Args> std::wstring Format(const wchar_t* format, Args... args) {
    const long length = FormatWidePortableLength(format, args...);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    if (FormatWidePortable(buffer.data(), buffer.size(), format, args...) <= 0) return {};
    return std::wstring(buffer.data());
}

} // namespace

std::wstring FormatBullnoseToolLine(long tool, const wchar_t* kind, double p1, double p2, double p3,
                                    double p4, double p8) {
    return Format(L"T%02ld %s %lf %lf %lf %lf %lf", tool, kind, p1, p2, p3, p4, p8);
}

// The sixth parameter is printed before the fourth and fifth, unlike in the step-taper line, so
// keep the argument order as it is.
std::wstring FormatTaperedToolLine(long tool, const wchar_t* kind, double p1, double p2, double p3, double p6,
                                   double p4, double p5, double p8) {
    return Format(L"T%02ld %s %lf %lf %lf %lf %lf %lf %lf", tool, kind, p1, p2, p3, p6, p4, p5, p8);
}

std::wstring FormatStepTaperToolLine(long tool, const wchar_t* kind, double p1, double p2, double p3,
                                     double p4, double p5, double p6, double p7, double p8) {
    return Format(L"T%02ld %s %lf %lf %lf %lf %lf %lf %lf %lf", tool, kind, p1, p2, p3, p4, p5, p6, p7, p8);
}

std::wstring FormatBasicToolLine(long tool, const wchar_t* kind, double p1, double p2, double p3, double p8) {
    return Format(L"T%02ld %s %lf %lf %lf %lf", tool, kind, p1, p2, p3, p8);
}

// Entries 1 to 8 are the ones read; p[0] is never used. Tool 5 of kind FLAT prints as T05 FLAT
// followed by p1, p2, p3 and p8.
std::wstring FormatToolLine(long tool, const std::wstring& kind, const double p[16]) {
    const wchar_t* k = kind.c_str();
    if (kind == L"BULLNOSE") return FormatBullnoseToolLine(tool, k, p[1], p[2], p[3], p[4], p[8]);
    if (kind == L"TAPERED") return FormatTaperedToolLine(tool, k, p[1], p[2], p[3], p[6], p[4], p[5], p[8]);
    if (kind == L"STEPTAPER")
        return FormatStepTaperToolLine(tool, k, p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
    return FormatBasicToolLine(tool, k, p[1], p[2], p[3], p[8]);
}

int LookupToolDefLangWord(const wchar_t* word) {
    // The match is exact and case-sensitive, and the scan relies on a closing row whose word is
    // null.
    if (word != nullptr)
        for (const tagToolDefLang* row = qxl_tooldeflang; row->word != nullptr; ++row)
            if (std::wcscmp(row->word, word) == 0) return row->code;
    return 90001;
}

std::wstring EntoolToolFilePath() {
    std::wstring folder = GetNcKernelSettings().workFolder;
    // If no temporary folder is found either, the path stays a bare file name, relative to the
    // current directory.
    if (folder.empty()) platform::GetTempFolder(folder);
    if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
    // Two kernels in one folder must not share the file.
    return folder + L"__TMP_FOR_ENTOOL_" + std::to_wstring(static_cast<long>(::getpid())) + L".tol";
}
