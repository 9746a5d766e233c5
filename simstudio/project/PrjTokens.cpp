#include "simstudio/project/PrjTokens.h"

#include "common/QxFilePath.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <limits>
#include <string_view>

namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

std::wstring Widen(std::string_view text) {
    return std::wstring(text.begin(), text.end());
}

// The power of ten of a number's leading digit ("1e999" 999, "0.001" -3), for telling overflow from
// underflow once the reader found the number out of range.
long DecimalMagnitude(std::string_view number) {
    const size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = number.substr(e + 1);
        bool negativeExponent = false;
        if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
            negativeExponent = digits[0] == '-';
            digits.remove_prefix(1);
        }
        for (char c : digits) {
            if (c < '0' || c > '9') break;
            exponent = std::min(exponent * 10 + (c - '0'), 1000000L);
        }
        if (negativeExponent) exponent = -exponent;
    }
    const size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const size_t firstWhole = whole.find_first_not_of('0');
    if (firstWhole != std::string_view::npos)
        return static_cast<long>(whole.size() - firstWhole - 1) + exponent;
    if (point == std::string_view::npos) return -1000000L;
    const std::string_view fraction = mantissa.substr(point + 1);
    const size_t firstFraction = fraction.find_first_not_of('0');
    if (firstFraction == std::string_view::npos) return -1000000L;
    return exponent - static_cast<long>(firstFraction) - 1;
}

} // namespace

int32_t PrjWtol(const wchar_t* text) {
    if (!text) return 0;
    const wchar_t* p = text;
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
    int64_t value = 0;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        value = value * 10 + (*p - L'0');
        if (value > kLimit) value = kLimit; // stays saturated however many digits follow
    }
    if (negative) return static_cast<int32_t>(-value);
    return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(value);
}

bool PrjWtof(const wchar_t* text, double& value) {
    if (!text) {
        value = 0.0;
        return true;
    }
    const wchar_t* p = text;
    while (IsBlank(*p))
        ++p;
    std::string narrow;
    bool negative = false;
    if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
    // Only the characters a number can hold; the rest ends it, as the runtime's reader does.
    for (; *p && narrow.size() < 400; ++p) {
        const wchar_t c = *p;
        if ((c >= L'0' && c <= L'9') || c == L'.' || c == L'e' || c == L'E' || c == L'+' || c == L'-' ||
            (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'))
            narrow += static_cast<char>(c < 128 ? c : '?');
        else
            break;
    }
    if (!narrow.empty() && (narrow[0] == '+' || narrow[0] == '-')) {
        value = 0.0;
        return true;
    }
    double parsed = 0.0;
    const char* first = narrow.data();
    const char* last = narrow.data() + narrow.size();
    const auto [end, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
    if (ec == std::errc::invalid_argument || end == first) {
        value = 0.0;
        return true;
    }
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is no number this file can carry.
        if (DecimalMagnitude(std::string_view(first, static_cast<size_t>(end - first))) < 0) {
            value = negative ? -0.0 : 0.0;
            return true;
        }
        return false;
    }
    if (!std::isfinite(parsed)) return false;
    value = negative ? -parsed : parsed;
    return true;
}

std::wstring PrjFormatLong(int32_t v) {
    return std::to_wstring(v);
}

std::wstring PrjFormatDouble(double v, int32_t decimals) {
    if (decimals < 0) decimals = 6;
    if (decimals > 30) decimals = 30;
    if (!std::isfinite(v)) v = 0.0;
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return L"0";
    return Widen(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

std::wstring PrjQuoteText(const std::wstring& text) {
    std::wstring out = text;
    bool quote = false;
    for (wchar_t& c : out) {
        if (c == L'"') c = L'\'';
        if (c == L' ' || c == L'\t' || c == L'#') quote = true;
    }
    return quote ? L"\"" + out + L"\"" : out;
}

std::wstring JoinTokens(const PrjStrings& tokens) {
    std::wstring out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (i) out += L' ';
        out += tokens[i];
    }
    return out;
}

std::wstring& PrjTokenAt(PrjTokenList& list, int32_t index) {
    if (index < 0) throw PrjMissingToken();
    if (list.values.size() <= static_cast<size_t>(index)) list.values.resize(static_cast<size_t>(index) + 1);
    return list.values[static_cast<size_t>(index)];
}

const std::wstring& PrjTokenRead(const PrjTokenList& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.values.size()) throw PrjMissingToken();
    return list.values[static_cast<size_t>(index)];
}

void WriteLongToken(PrjTokenList& list, int32_t index, int32_t v) {
    PrjTokenAt(list, index) = PrjFormatLong(v);
}
void WriteDoubleToken(PrjTokenList& list, int32_t index, double v) {
    PrjTokenAt(list, index) = PrjFormatDouble(v, list.decimals);
}
void WriteStringToken(PrjTokenList& list, int32_t index, const std::wstring& v) {
    PrjTokenAt(list, index) = PrjQuoteText(v);
}
void WriteByteToken(PrjTokenList& list, int32_t index, uint8_t v) {
    PrjTokenAt(list, index) = std::to_wstring(v);
}
void WriteTextToken(PrjTokenList& list, int32_t index, const wchar_t* v) {
    PrjTokenAt(list, index) = PrjQuoteText(v ? std::wstring(v) : std::wstring());
}
void WriteDwordToken(PrjTokenList& list, uint32_t v) {
    PrjTokenAt(list, 0) = PrjFormatLong(static_cast<int32_t>(v));
}
void WriteUShortToken(PrjTokenList& list, uint16_t v) {
    PrjTokenAt(list, 0) = std::to_wstring(v);
}
void WriteBoolToken(PrjTokenList& list, int32_t v) {
    PrjTokenAt(list, 0) = v ? L"ON" : L"OFF";
}
void WriteOnOffToken(PrjTokenList& list, int16_t v) {
    PrjTokenAt(list, 0) = v ? L"ON" : L"OFF";
}
void WriteByteFlagToken(PrjTokenList& list, uint8_t v) {
    PrjTokenAt(list, 0) = v ? L"ON" : L"OFF";
}
void WriteOnOffBitToken(PrjTokenList& list, int32_t v, int32_t mask) {
    PrjTokenAt(list, 0) = (v & mask) ? L"ON" : L"OFF";
}
void ReadOnOffBitToken(const PrjTokenList& list, int32_t& v, int32_t mask) {
    if (IsOnToken(list, 0))
        v |= mask;
    else
        v &= ~mask;
}
void ReadOnOffToken(const PrjTokenList& list, int16_t& v) {
    v = IsOnToken(list, 0) ? 1 : 0;
}
void WritePointTokens(PrjTokenList& list, int32_t index, const PrjPoint& v) {
    PrjTokenAt(list, index + 2);
    WriteDoubleToken(list, index, v.x);
    WriteDoubleToken(list, index + 1, v.y);
    WriteDoubleToken(list, index + 2, v.z);
}
void ReadPointTokens(const PrjTokenList& list, int32_t index, PrjPoint& v) {
    PrjTokenRead(list, index + 2);
    ReadDoubleToken(list, index, v.x);
    ReadDoubleToken(list, index + 1, v.y);
    ReadDoubleToken(list, index + 2, v.z);
}

int32_t ReadLongToken(const PrjTokenList& list, int32_t index) {
    return PrjWtol(PrjTokenRead(list, index).c_str());
}
void ReadDoubleToken(const PrjTokenList& list, int32_t index, double& v) {
    double parsed = 0.0;
    if (PrjWtof(PrjTokenRead(list, index).c_str(), parsed)) v = parsed;
}
bool IsOnToken(const PrjTokenList& list, int32_t index) {
    return PrjTokenRead(list, index) == L"ON";
}

namespace {

bool EndsInSeparator(const std::wstring& path) {
    return !path.empty() && (path.back() == L'\\' || path.back() == L'/');
}

// A folder keeps its closing separator through the relative and the full form, so that a folder
// value reads back as the text it was written from.
std::wstring KeepClosingSeparator(std::wstring converted, const std::wstring& original) {
    if (EndsInSeparator(original) && !converted.empty() && !EndsInSeparator(converted))
        converted += original.back();
    return converted;
}

} // namespace

std::wstring MakeRelativePath(const std::wstring& path, const wchar_t* folder) {
    if (path.empty() || !folder || !*folder) return path;
    CQxFilePath helper;
    std::wstring relative = helper.GetRelativePath(folder, path.c_str());
    return relative.empty() ? path : KeepClosingSeparator(relative, path);
}

void WritePathToken(PrjTokenList& list, const std::wstring& path, const wchar_t* folder) {
    // A double quote in the path is kept: the save refuses the line rather than name another file.
    const std::wstring value = folder ? MakeRelativePath(path, folder) : path;
    PrjTokenAt(list, 0) = L"\"" + value + L"\"";
}

void WritePathBufferToken(PrjTokenList& list, const wchar_t* path, const wchar_t* folder) {
    WritePathToken(list, path ? std::wstring(path) : std::wstring(), folder);
}

void ReadPathToken(const PrjTokenList& list, std::wstring& path, const wchar_t* folder) {
    const std::wstring& token = PrjTokenRead(list, 0);
    if (token.empty() || !folder || !*folder) {
        path = token;
        return;
    }
    CQxFilePath helper;
    std::wstring full = helper.GetFullPath(folder, token.c_str());
    path = full.empty() ? token : KeepClosingSeparator(full, token);
}

void ReadPathBufferToken(const PrjTokenList& list, wchar_t* buffer, size_t chars, const wchar_t* folder) {
    if (!buffer || chars == 0) return;
    std::wstring path;
    ReadPathToken(list, path, folder);
    // Cut to the buffer, the path would name another file: one that does not fit is no path.
    if (path.size() >= chars) path.clear();
    const size_t n = path.size();
    path.copy(buffer, n);
    buffer[n] = L'\0';
}

void CopyTokens(const PrjTokenList& from, PrjTokenList& to) {
    to = from;
}
void AssignTokens(PrjTokenList& to, const PrjTokenList& from) {
    to = from;
}
bool SameTokens(const PrjTokenList& a, const PrjTokenList& b) {
    return a.values == b.values;
}
