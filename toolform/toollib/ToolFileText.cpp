#include "toolform/toollib/ToolFileText.h"

#include "common/QxFile.h"
#include "common/QxFormat.h"
#include "platform/FileSystem.h"
#include "toolform/toolform.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace toollib {

namespace {
bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}
} // namespace

int32_t ReadLong(const wchar_t* text) {
    if (!text) return 0;
    while (IsBlank(*text))
        ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-') negative = *text++ == L'-';
    int64_t value = 0;
    constexpr int64_t kLimit = 2147483648LL;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        value = value * 10 + (*text - L'0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) return value >= kLimit ? INT32_MIN : static_cast<int32_t>(-value);
    return value >= kLimit ? INT32_MAX : static_cast<int32_t>(value);
}

double ReadDouble(const wchar_t* text, bool* finite) {
    if (finite) *finite = true;
    if (!text) return 0;
    while (IsBlank(*text))
        ++text;
    // Copy the leading run that can belong to a number into narrow text for from_chars.
    char buffer[400];
    size_t n = 0;
    bool negative = false;
    if (*text == L'+' || *text == L'-') negative = *text++ == L'-';
    for (; *text && n + 1 < sizeof buffer; ++text) {
        const wchar_t c = *text;
        if (c > 0x7F || IsBlank(c)) break;
        buffer[n++] = static_cast<char>(c);
    }
    double value = 0;
    const auto r = std::from_chars(buffer, buffer + n, value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow is no usable number.
        bool big = false;
        for (const char* p = buffer; p < r.ptr; ++p)
            if (*p == 'e' || *p == 'E') big = std::strtol(p + 1, nullptr, 10) > 0;
        if (big) {
            if (finite) *finite = false;
            return 0;
        }
        return 0;
    }
    if (r.ec != std::errc()) return 0;
    if (!std::isfinite(value)) {
        // Only the word of such a number standing alone ("inf", "-nan") is one; a text that merely
        // starts with it (a part file "infeed.stl", a name "nanami") is no number and reads as 0.
        if (finite && r.ptr == buffer + n && *text == 0) *finite = false;
        return 0;
    }
    return negative ? -value : value;
}

bool ItemsFinite(tagSLitem* items, int count) {
    for (int i = 0; i < count; ++i) {
        const wchar_t* p = items[i];
        bool finite = true;
        ReadDouble(p, &finite);
        if (finite && *p && (std::iswalpha(*p) || *p == L'/' || *p == L'>' || *p == L'<'))
            ReadDouble(p + 1, &finite);
        if (!finite) return false;
    }
    return true;
}

long FindWord(const tagToolDefLang* table, const wchar_t* word) {
    if (!table || !word) return -1;
    for (long i = 0; table[i].word; ++i)
        if (std::wcscmp(table[i].word, word) == 0) return i;
    return -1;
}

LineReader::LineReader(CQxFile& file) : m_file(file), m_block(new wchar_t[2 * CQxFile::BlockBytes]) {}

bool LineReader::Fill() {
    if (m_end) return false;
    m_size = m_file.ReadBlock(m_block.get()) / 2;
    m_pos = 0;
    if (m_size == 0) m_end = true;
    return m_size > 0;
}

bool LineReader::Next(std::wstring& line, bool& refused) {
    line.clear();
    refused = false;
    bool any = false;
    for (;;) {
        if (m_pos >= m_size && !Fill()) {
            // A last line without its line end is checked like every other.
            if (!any) return false;
            break;
        }
        any = true;
        const wchar_t* start = m_block.get() + m_pos;
        const wchar_t* end = m_block.get() + m_size;
        const wchar_t* stop = std::wmemchr(start, L'\n', static_cast<size_t>(end - start));
        const wchar_t* take = stop ? stop : end;
        if (!refused) {
            // Past the limit the rest is only skipped, so a huge line costs no memory.
            const size_t n = static_cast<size_t>(take - start);
            if (line.size() + n > kMaxLineChars) {
                // The start is kept for callers that number lines by their head; the line is refused.
                refused = true;
                line.append(start, kMaxLineChars - line.size());
            } else {
                line.append(start, n);
            }
        }
        m_pos = static_cast<size_t>(take - m_block.get()) + (stop ? 1 : 0);
        if (stop) break;
    }
    if (!refused) {
        for (wchar_t c : line)
            if (c == 0 || c == 0xFFFD || c == 0x1A) {
                refused = true;
                break;
            }
    }
    return true;
}

tagSLitem* ScratchItems() {
    thread_local std::unique_ptr<tagSLitem[]> items(new tagSLitem[SL_ITEM_COUNT]);
    return items.get();
}

int SplitLine(std::wstring& line, tagSLitem* items, wchar_t* comment) {
    return slGetItem2(line.data(), items, L'#', comment);
}

void WriteLibraryText(std::wstring& out, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    out += FormatWindowsWide(format, args);
    va_end(args);
}

long WriteTextFile(const wchar_t* path, const std::wstring& text) {
    const std::wstring target(path);
    const bool exists = platform::PathExists(target);
    const bool writable = exists && IsWritableFile(path);
    if (exists && !writable) return -1004;
    if (!exists) {
        const std::filesystem::path parent =
            std::filesystem::path(platform::NativePath(target)).parent_path();
        std::error_code ec;
        if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) return -1004;
    }
    CQxFile file;
    if (!file.OpenForWrite(path)) return writable ? -1005 : -1004;
    if (text.empty()) {
        // The file keeps its target untouched when nothing was written; an empty list must still
        // replace what the file held before.
        file.Discard();
        std::ofstream empty(platform::NativePath(target), std::ios::binary | std::ios::trunc);
        return empty && empty.flush() ? 0 : -1005;
    }
    file.WriteString(text.c_str());
    // A character the code page has no code for would be stored as its substitute: a name would
    // come back as another one, a part file would name another file. The former file stays.
    if (file.GetSubstitutionCount() > 0) {
        file.Discard();
        return -1005;
    }
    if (!file.Close()) {
        if (!file.GetKeptTemporaryPath().empty()) platform::RemoveFile(file.GetKeptTemporaryPath());
        return -1005;
    }
    return 0;
}

} // namespace toollib
