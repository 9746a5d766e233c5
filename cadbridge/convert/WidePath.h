// Wide paths in memory, UTF-8 paths for the file system.
#pragma once

#include <string>
#include <string_view>

namespace cadbridge {

// wchar_t holds UTF-32 code points here. Both conversions refuse malformed input (surrogates, code
// points above U+10FFFF, U+0000, bad or overlong UTF-8 sequences) rather than guess a different path.
bool WideToUtf8(std::wstring_view wide, std::string& utf8);
bool Utf8ToWide(std::string_view utf8, std::wstring& wide);

}  // namespace cadbridge
