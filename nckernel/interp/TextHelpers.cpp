/*
 * Rewrites wide strings by plain search or by ICU regular expressions, and also resolves backslash
 * escapes and compares paths without regard to case. A replacement pair enters at
 * ApplyReplacePair, which sends a plain pair to the string overload of ReplaceAllInText and takes
 * a regex pair through compiling, counting and replacing. The text converts to ICU's UTF-16 on the
 * way in and back on the way out, and is assigned only once the replacement has succeeded. The
 * functions share no state, so they need no call order.
 */
#include "nckernel/interp/TextHelpers.h"

#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cwchar>
#include <memory>

namespace {

// Limits that keep a hostile pattern or line from exhausting the stack or the time of a load.
constexpr int32_t kRegexStackLimit = 1 << 20;
constexpr int32_t kRegexTimeLimit = 2000; // ICU match-time units (a few million steps)

// The cast reads the wide characters as UTF-32, so this relies on a four-byte wchar_t.
icu::UnicodeString ToIcu(const std::wstring& text) {
    return icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                         static_cast<int32_t>(text.size()));
}

std::wstring FromIcu(const icu::UnicodeString& text) {
    std::wstring out;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = text.toUTF32(nullptr, 0, status);
    out.resize(static_cast<size_t>(n));
    // The sizing call with no buffer leaves an overflow error in status, and ICU calls return at
    // once on a failed status, so it is cleared before the real conversion.
    status = U_ZERO_ERROR;
    text.toUTF32(reinterpret_cast<UChar32*>(out.data()), n, status);
    return out;
}

// ECMAScript replacement format into ICU's: $& is the whole match, $$ a dollar, $n a group; a
// backslash is literal.
icu::UnicodeString ToIcuReplacement(const std::wstring& format) {
    std::wstring out;
    for (size_t i = 0; i < format.size(); ++i) {
        const wchar_t c = format[i];
        const wchar_t next = i + 1 < format.size() ? format[i + 1] : 0;
        // ICU treats a backslash in a replacement as an escape, so a literal one is doubled.
        if (c == L'\\') {
            out += L"\\\\";
        } else if (c == L'$' && next == L'$') {
            out += L"\\$";
            ++i;
        } else if (c == L'$' && next == L'&') {
            out += L"$0";
            ++i;
        } else if (c == L'$' && next >= L'0' && next <= L'9') {
            out += c;
        } else if (c == L'$') {
            // ICU rejects a bare dollar that starts no group reference, so it is escaped; this
            // also keeps ${name} as literal text.
            out += L"\\$";
        } else {
            out += c;
        }
    }
    return ToIcu(out);
}

std::unique_ptr<icu::RegexPattern> Compile(const std::wstring& pattern) {
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> p(icu::RegexPattern::compile(ToIcu(pattern), 0, parseError, status));
    if (U_FAILURE(status)) return nullptr;
    return p;
}

// A pair that could not be applied to a line: the line stays as read, the user learns why.
void ReportUnappliedPair(const DncWordEntry& pair) {
    const std::wstring text = std::wstring(L"DNCWORD_REGEX not applied: ") + pair.find;
    PostNcMessage(0, 0, 0, 0, text.c_str());
}

} // namespace

// capacity counts wide characters including the terminator. The new length is worked out before
// anything is written, so a result that does not fit leaves the buffer untouched.
long ReplaceAllInText(wchar_t* text, size_t capacity, const wchar_t* pattern, const wchar_t* replacement) {
    if (text == nullptr || pattern == nullptr || replacement == nullptr || text[0] == 0 || pattern[0] == 0)
        return 0;
    std::wstring work(text);
    const size_t patternLength = std::wcslen(pattern);
    const size_t replacementLength = std::wcslen(replacement);
    size_t count = 0;
    for (size_t p = work.find(pattern); p != std::wstring::npos; p = work.find(pattern, p + patternLength))
        ++count;
    if (count == 0) return 0;
    // For "aXbX" with X replaced by "YYY" this is 4 + 6 - 2 = 8, which needs a capacity of at
    // least 9.
    const size_t newLength = work.size() + count * replacementLength - count * patternLength;
    if (newLength + 1 > capacity) return 0;
    ReplaceAllInText(work, pattern, replacement);
    std::wmemcpy(text, work.c_str(), work.size() + 1);
    return static_cast<long>(count);
}

long ReplaceAllInText(std::wstring& text, const wchar_t* pattern, const wchar_t* replacement) {
    // An empty pattern would match at every position without moving from forward, so the loop
    // would never end.
    if (pattern == nullptr || replacement == nullptr || pattern[0] == 0) return 0;
    const size_t patternLength = std::wcslen(pattern);
    const size_t replacementLength = std::wcslen(replacement);
    long count = 0;
    // One pass into a new text: replacing in place moved the rest of the text at every match.
    std::wstring out;
    size_t from = 0;
    for (size_t p = text.find(pattern); p != std::wstring::npos; p = text.find(pattern, from)) {
        out.append(text, from, p - from).append(replacement, replacementLength);
        // Matches do not overlap: replacing "aa" by "a" in "aaaa" gives "aa" and a count of 2.
        from = p + patternLength;
        ++count;
    }
    if (count == 0) return 0;
    out.append(text, from, std::wstring::npos);
    text.swap(out);
    return count;
}

const wchar_t* FindText(const wchar_t* text, const wchar_t* pattern) {
    if (text == nullptr || pattern == nullptr) return nullptr;
    return std::wcsstr(text, pattern);
}

bool IsValidReplacePattern(const std::wstring& pattern) {
    return Compile(pattern) != nullptr;
}

long ApplyReplacePair(const DncWordEntry& pair, std::wstring& text, int syntaxFlags) {
    (void)syntaxFlags; // one grammar: ECMAScript-like ICU patterns
    if (!pair.regex) return ReplaceAllInText(text, pair.find, pair.replace);
    std::unique_ptr<icu::RegexPattern> pattern = Compile(pair.find);
    if (!pattern) {
        ReportUnappliedPair(pair);
        return 0;
    }
    // The matcher refers to this string and to the pattern without copying them, so both must
    // outlive it.
    const icu::UnicodeString input = ToIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
    if (U_FAILURE(status)) return 0;
    matcher->setStackLimit(kRegexStackLimit, status);
    matcher->setTimeLimit(kRegexTimeLimit, status);
    long count = 0;
    // replaceAll does not report how many matches it replaced, so they are counted first. Empty
    // matches count too: x* on "ab" gives 3. Exceeding a limit sets status and ends the loop.
    while (U_SUCCESS(status) && matcher->find(status))
        ++count;
    if (U_FAILURE(status)) {
        // A runaway match: the line stays as it was.
        ReportUnappliedPair(pair);
        return 0;
    }
    if (count == 0) return 0;
    matcher->reset();
    const icu::UnicodeString result = matcher->replaceAll(ToIcuReplacement(pair.replace), status);
    // A replacement that refers to a group the pattern lacks fails here, after matching has
    // succeeded.
    if (U_FAILURE(status)) {
        ReportUnappliedPair(pair);
        return 0;
    }
    text = FromIcu(result);
    return count;
}

// destination needs room for count + 1 characters, as the output is at most as long as the input
// and a terminator follows. The write position never passes the read position.
void UnescapeText(const wchar_t* source, wchar_t* destination, size_t count) {
    size_t out = 0;
    for (size_t i = 0; i < count; ++i) {
        const wchar_t c = source[i];
        // A backslash in the last position has nothing to escape and is copied as it is.
        if (c != L'\\' || i + 1 >= count) {
            destination[out++] = c;
            continue;
        }
        const wchar_t next = source[i + 1];
        wchar_t mapped = 0;
        bool known = true;
        switch (next) {
        case L'"':
            mapped = L'"';
            break;
        case L'0':
            mapped = 0;
            break;
        case L'\\':
            mapped = L'\\';
            break;
        case L'n':
            mapped = L'\n';
            break;
        case L'r':
            mapped = L'\r';
            break;
        case L't':
            mapped = L'\t';
            break;
        default:
            known = false;
        }
        if (known) {
            destination[out++] = mapped;
        } else {
            destination[out++] = c;
            destination[out++] = next;
        }
        // Both characters of the pair are consumed, so an escaped backslash followed by n yields a
        // backslash and an n, not a line feed.
        ++i;
    }
    destination[out] = 0;
}

std::wstring UnescapeText(const std::wstring& source) {
    std::wstring out(source.size() + 1, L'\0');
    UnescapeText(source.data(), out.data(), source.size());
    // An escaped NUL ends the text, as it ends the stored C string.
    out.resize(std::wcslen(out.c_str()));
    return out;
}

// Folding maps one character to one character, so paths of different length can't match, and "/"
// and "\" count as different.
bool SamePathIgnoringCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (u_foldCase(static_cast<UChar32>(a[i]), U_FOLD_CASE_DEFAULT) !=
            u_foldCase(static_cast<UChar32>(b[i]), U_FOLD_CASE_DEFAULT))
            return false;
    }
    return true;
}
