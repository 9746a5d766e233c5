// Formatted lines to the debug output; on this platform the debug output is standard error.
#include "cutsolid/slutil.h"

#include <cstdarg>
#include <cstdio>

#include "common/QxFormat.h"
#include "platform/Utf8.h"

void slOutputDebugString(const wchar_t* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    std::wstring text = FormatWindowsWide(format, args);
    va_end(args);
    constexpr size_t kMaxChars = 255; // the line buffer holds 256 characters with the terminator
    if (text.size() > kMaxChars) text.resize(kMaxChars);
    const std::string bytes = platform::Utf8FromWide(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}
