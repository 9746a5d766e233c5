/*
 * Fetches program strings by id as wide text and formats log lines by passing the variable
 * arguments on as a va_list.
 */
#include "simstudio/batch/BatchText.h"

#include "common/QxFormat.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <cstdarg>

std::wstring BatchText(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

std::wstring FormatBatchText(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring text = FormatWindowsWide(format, args);
    va_end(args);
    return text;
}
