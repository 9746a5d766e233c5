// UTF-8, the encoding of file-system names and of the narrow texts this system writes, to and from
// wide text (wchar_t holds UTF-32 code points here).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Appends the UTF-8 form of c; a value that is no Unicode scalar value is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

// Lenient forms, for texts: a character that is no Unicode scalar value becomes U+FFFD, and so does
// each byte that starts no complete, shortest-form sequence of a scalar value.
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view bytes);

// Strict forms, for names handed to other libraries and the OS: false, with the output untouched,
// for surrogates, values above U+10FFFF, U+0000 (it would cut a name short), and for malformed or
// overlong UTF-8 (an overlong form could smuggle a '/' or NUL past a check).
bool Utf8FromWideStrict(std::wstring_view text, std::string& utf8);
bool WideFromUtf8Strict(std::string_view bytes, std::wstring& wide);

// Lossless forms, for file-system names, which may hold any bytes (old names in Shift-JIS): each
// byte that starts no complete, shortest-form sequence of a scalar value is read as one of
// U+DC80..U+DCFF and written back as that same byte, so a name read from a folder names the same
// file when it is used again. Nothing below 0x80 is ever escaped, so no '/' or NUL can arise.
std::wstring WideFromFileName(std::string_view bytes);
void AppendFileNameChar(std::string& out, wchar_t c);

} // namespace platform
