/*
 * Writes the first line of a project file and recognises it again on load. FormatProjectHeader
 * takes the current local time and leaves the assembly to FormatProjectHeaderAt;
 * ReadProjectVersion opens a file and leaves the matching to ReadProjectHeader, which gets numbers
 * from ReadVersionText. Writer and reader share the new-form, lead-in and key constants, so
 * editing one of these also changes which existing files are recognised.
 */
#include "simstudio/project/PrjHeader.h"

#include "common/QxFile.h"
#include "simstudio/project/PrjTokens.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr std::wstring_view kOldForm1 = L"# /_/_/_/ P r o j e c t - f i l e ";
constexpr std::wstring_view kOldForm2 = L"# /_/_/_/_/_/_/_/ P r o j e c t - f i l e ";
constexpr std::wstring_view kNewForm1 = L"# /_/_/_/ New P r o j e c t - f i l e ";
constexpr std::wstring_view kLeadIn2 = L"# /_/_/_/ MILVOX_PROJECT_FILE ";
constexpr std::wstring_view kVersionKey = L"PROJECT_VERSION ";
constexpr size_t kExaminedChars = 255;

std::wstring Narrow2Wide(const char* text) {
    std::wstring out;
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended where char is
    // signed.
    for (const char* p = text; *p; ++p)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return out;
}

// Version from a header of the PROJECT_VERSION form; 2.0 when it cannot be taken.
void ReadVersionText(const std::wstring& line, int32_t& major, int32_t& minor) {
    major = 2;
    minor = 0;
    const size_t key = line.find(kVersionKey);
    if (key == std::wstring::npos) return;
    // In "PROJECT_VERSION 2.1 _/_/_/_/" the key is at 0 and 16 long, so start is 15, end is 19 and
    // the text is "2.1".
    const size_t start = key + kVersionKey.size() - 1; // the space that ends the key
    const size_t end = line.find(L' ', start + 1);
    if (end == std::wstring::npos) return;
    const std::wstring text = line.substr(start + 1, end - start - 1);
    std::vector<std::wstring> parts;
    size_t from = 0;
    while (from <= text.size()) {
        size_t dot = text.find(L'.', from);
        if (dot == std::wstring::npos) dot = text.size();
        // Empty pieces are skipped, so "2..1" still yields 2 and 1, while "2." yields one piece
        // and keeps the 2.0 default.
        if (dot > from) parts.push_back(text.substr(from, dot - from));
        from = dot + 1;
    }
    if (parts.size() < 2) return;
    major = PrjWtol(parts[0].c_str());
    minor = PrjWtol(parts[1].c_str());
}

} // namespace

bool FormatProjectHeaderAt(std::wstring& header, int32_t major, int32_t minor, const std::wstring* stamp,
                           const std::tm* local) {
    header.clear();
    char version[64];
    // The trailing space is part of the format: ReadVersionText needs it to find where the number
    // ends.
    std::snprintf(version, sizeof version, "%d.%d ", static_cast<int>(major), static_cast<int>(minor));
    // Major 1 writes no number, so a minor other than 0 is lost and reads back as 1.0.
    if (major == 1) {
        header += kNewForm1;
    } else if (major == 2) {
        header += kLeadIn2;
        header += kVersionKey;
        header += Narrow2Wide(version);
    } else {
        header += kVersionKey;
        header += Narrow2Wide(version);
    }
    header += L"_/_/_/_/";
    if (stamp) {
        header += L' ';
        header += *stamp;
    }
    // With no local time these fields print as 1970-01-01 00:00.
    std::tm zero{};
    zero.tm_year = 70;
    zero.tm_mday = 1;
    const std::tm& t = local ? *local : zero;
    char text[64];
    std::snprintf(text, sizeof text, " %04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    header += Narrow2Wide(text);
    if (local && t.tm_wday >= 0 && t.tm_wday <= 6) {
        static const char* const kDays[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
        header += L'(';
        header += Narrow2Wide(kDays[t.tm_wday]);
        header += L')';
    }
    std::snprintf(text, sizeof text, " %02d:%02d", t.tm_hour, t.tm_min);
    header += Narrow2Wide(text);
    header += L'\n';
    return true;
}

bool FormatProjectHeader(std::wstring& header, int32_t major, int32_t minor, const std::wstring* stamp) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    const bool known = localtime_r(&now, &local) != nullptr;
    return FormatProjectHeaderAt(header, major, minor, stamp, known ? &local : nullptr);
}

bool ReadProjectHeader(CQxFile& file, int32_t* major, int32_t* minor, bool* oldFormat) {
    if (!file.IsOpen()) return false;
    std::wstring line;
    if (!file.ReadLine(line)) return false;
    // The cut comes before the view is taken, since resizing afterwards could leave the view
    // longer than the string.
    if (line.size() > kExaminedChars) line.resize(kExaminedChars);
    const std::wstring_view view(line);
    int32_t mj = -1;
    int32_t mn = -1;
    bool old = false;
    if (view.starts_with(kOldForm1) || view.starts_with(kOldForm2)) {
        mj = 1;
        mn = 0;
        old = true;
    } else if (view.starts_with(kNewForm1)) {
        mj = 1;
        mn = 0;
    } else if (view.starts_with(kLeadIn2) || view.starts_with(kVersionKey)) {
        ReadVersionText(line, mj, mn);
    }
    // The outputs are written only on success; after a false return the caller's variables keep
    // their old values.
    if (major) *major = mj;
    if (minor) *minor = mn;
    if (oldFormat) *oldFormat = old;
    return true;
}

bool ReadProjectVersion(const wchar_t* path, int32_t* major) {
    CQxFile file(932);
    if (!path || !file.OpenForRead(path)) return false;
    // An unreadable first line also gives false, with major left untouched.
    const bool ok = ReadProjectHeader(file, major, nullptr, nullptr);
    file.Close();
    return ok;
}
