#include "nckernel/interp/MessageTexts.h"

#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcMessageList.h"

#include "platform/FileSystem.h"

#include <cwchar>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

const mlxConstLanguageTag* g_table = nullptr;
long g_count = 0;
long g_lastNumber = -2;
long g_lastPosition = 0;

} // namespace

void Language_error(const mlxConstLanguageTag* table, long count) {
    g_table = table;
    g_count = table != nullptr && count > 0 ? count : 0;
    g_lastNumber = -2;
    g_lastPosition = 0;
}

const wchar_t* FindMessageTextByNumber(long number) {
    if (g_table == nullptr || g_count == 0) return nullptr;
    // The last hit is tried first, then the whole table: a number on the far side of the last hit is
    // found as well.
    if (g_lastPosition >= 0 && g_lastPosition < g_count && g_table[g_lastPosition].code == number)
        return g_table[g_lastPosition].text;
    for (long i = 0; i < g_count; ++i) {
        if (g_table[i].code == number) {
            g_lastNumber = number;
            g_lastPosition = i;
            return g_table[i].text;
        }
    }
    g_lastNumber = -2;
    g_lastPosition = 0;
    return nullptr;
}

void ReleaseMessageTexts() {
    Language_error(nullptr, 0);
    ReleaseMessageLanguageTables();
}

void TraceCurrentBlock() {
    if (GetNcRunState().RunMode == 1205) return;
    const NcTextBuffer& b = GetNcTextBuffer();
    const int64_t start = b.currentBlockPos;
    if (start <= 0 || start >= b.Capacity() || b.At(start) == 0) return;
    const int32_t level = GetNcInterpreterState().macroNesting;
    std::wstring line(static_cast<size_t>(level > 0 ? level : 0), L' ');
    line += std::to_wstring(level) + L"> ";
    for (int64_t p = start; p < b.Capacity() && p - start < 511; ++p) {
        const wchar_t c = b.At(p);
        if (c == 0 || IsBlockEnd(c)) break;
        line += c;
    }
    line += L"\n";
    PostNcMessage(0, 0, 0, 0, line.c_str());
}

const char* StdioModeText(int flags) {
    const bool text = (flags & 0x4000) != 0;
    const bool binary = !text && (flags & 0x8000) != 0;
    if (flags & 1) return text ? "wt" : binary ? "wb" : "w";
    if (flags & 2) return text ? "r+t" : binary ? "r+b" : "r+";
    if (flags & 8) return text ? "at" : binary ? "ab" : "a";
    return text ? "rt" : binary ? "rb" : "r";
}

long OpenStdioFile(std::FILE** stream, const wchar_t* path, int flags) {
    *stream = nullptr;
    std::string mode = StdioModeText(flags);
    // glibc ignores "t"; "b" is harmless.
    std::erase(mode, 't');
    // Writers open exclusively: a second writer of the same file is refused. The lock is taken
    // before a write truncates, so a refused writer leaves the first one's text whole.
    const bool write = (flags & 1) != 0, readWrite = !write && (flags & 2) != 0;
    const bool append = !write && !readWrite && (flags & 8) != 0;
    const int openFlags = O_CLOEXEC | (write    ? O_WRONLY | O_CREAT
                                       : readWrite ? O_RDWR
                                       : append    ? O_WRONLY | O_CREAT | O_APPEND
                                                   : O_RDONLY);
    std::FILE* f = nullptr;
    const int fd = path != nullptr ? ::open(platform::NativePath(path).c_str(), openFlags, 0666) : -1;
    if (fd >= 0) {
        const bool locked = !(write || readWrite || append) || flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (locked && (!write || ::ftruncate(fd, 0) == 0)) f = ::fdopen(fd, mode.c_str());
        if (f == nullptr) ::close(fd);
    }
    if (f == nullptr) {
        SetMessageWordText(path != nullptr ? path : L"");
        SetMessageOrigin(351 | (1L << 24));
        return -5;
    }
    *stream = f;
    return 0;
}

void GetDateTimeValue(DateTimeValue& record) {
    if (record.kind != 0 && record.kind != 1) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    wchar_t text[32] = {};
    const size_t n = std::wcsftime(text, 32, record.kind == 0 ? L"%Y%m%d" : L"%H%M%S", &local);
    if (n == 0) {
        record.value = 0.0;
        record.defined = 0;
        return;
    }
    record.value = static_cast<double>(std::wcstol(text, nullptr, 10));
    record.defined = 1;
}

int FindWordInList(const WordListEntry* table, const wchar_t* text) {
    if (text == nullptr || text[0] == 0) return 0;
    for (const WordListEntry* e = table; e != nullptr && e->name != nullptr; ++e)
        if (e->length >= 0 && std::wcsncmp(e->name, text, static_cast<size_t>(e->length)) == 0)
            return e->code;
    return 1;
}

int ReadShortName(const wchar_t* text, wchar_t* out) {
    int n = 0;
    for (; text != nullptr && n < 8; ++n) {
        const wchar_t c = text[n];
        if (c == 0 || c == L'\t' || c == L'\r' || c == L' ' || c == L'(' || c == L',' || c == L'=' ||
            c == L'[')
            break;
        out[n] = c;
    }
    out[n] = 0;
    return n;
}
