#include "common/QxCharConverter.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>

namespace {

constexpr int kStackUnits = 512;

// A scratch array that lives on the stack for short texts and on the heap (zeroed) beyond that.
template <typename T> class ScratchBuffer {
public:
    explicit ScratchBuffer(size_t count) : m_size(count) {
        if (count > static_cast<size_t>(kStackUnits)) m_heap = std::make_unique<T[]>(count);
    }
    T* data() { return m_heap ? m_heap.get() : m_stack; }
    int32_t capacity() const { return static_cast<int32_t>(m_heap ? m_size : kStackUnits); }

private:
    size_t m_size;
    T m_stack[kStackUnits];
    std::unique_ptr<T[]> m_heap;
};

// The IBM PC control swap: byte 0x1A <-> U+001C, 0x1C <-> U+007F, 0x7F <-> U+001A. Windows code
// pages map all of 0x00-0x7F to the same code points, so around such a converter the bytes going in
// and the units going out are exchanged with the ones ICU gives for the wanted result. None of the
// three can be part of a double-byte character (no lead or trail byte is below 0x40 or is 0x7F), so
// the exchange is done unit by unit.
constexpr unsigned char kPcSwapByte[] = {0x1A, 0x1C, 0x7F};
constexpr UChar kPcSwapUnit[] = {0x001C, 0x007F, 0x001A};

bool SwapsPcControls(UConverter* handle) {
    for (size_t i = 0; i < std::size(kPcSwapByte); ++i) {
        const char byte = static_cast<char>(kPcSwapByte[i]);
        UChar unit = 0;
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(handle, &unit, 1, &byte, 1, &status);
        if (U_FAILURE(status) || n != 1 || unit != kPcSwapUnit[i]) return false;
    }
    return true;
}

// The byte ICU reads as the code point equal to `byte`.
char ByteForIcu(char byte) {
    for (size_t i = 0; i < std::size(kPcSwapByte); ++i)
        if (kPcSwapUnit[i] == static_cast<unsigned char>(byte)) return static_cast<char>(kPcSwapByte[i]);
    return byte;
}

// The unit ICU writes as the byte equal to `unit`.
UChar UnitForIcu(UChar unit) {
    for (size_t i = 0; i < std::size(kPcSwapByte); ++i)
        if (kPcSwapByte[i] == unit) return kPcSwapUnit[i];
    return unit;
}

// Bytes that do not decode read as U+FFFD. ICU's own substitute for a single bad byte is U+001A,
// which a text file writes back as 0x1A, its end-of-text marker: the next read would lose the rest.
void ReplaceUndecodable(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                        UConverterCallbackReason reason, UErrorCode* error) {
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR) return;
    static const UChar kReplacement = 0xFFFD;
    *error = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, error);
}

} // namespace

// Substitutes as ICU does by default, and counts it: a writer must be able to tell that its text
// did not survive the conversion.
struct SubstitutionNote {
    static void Callback(const void* context, UConverterFromUnicodeArgs* args, const UChar* units,
                         int32_t length, UChar32 codePoint, UConverterCallbackReason reason,
                         UErrorCode* error) {
        if (reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR)
            ++static_cast<CQxCharConverter*>(const_cast<void*>(context))->m_substituted;
        UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, codePoint, reason, error);
    }
};

namespace {

// The wide text up to its first zero as UTF-16 units (room for two per character). A surrogate pair
// kept as two wide characters, as text from 16-bit sources holds it, passes as that pair. A lone
// surrogate or a value beyond U+10FFFF is no character: it becomes U+FFFD and so takes the code
// page's substitute (u_strFromWCS refused the whole text for it, and a written line vanished).
int32_t WideToUnits(const std::wstring& text, UChar* units) {
    int32_t n = 0;
    for (size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        const auto c = static_cast<uint32_t>(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            const auto next = static_cast<uint32_t>(text[i + 1]);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                units[n++] = static_cast<UChar>(c);
                units[n++] = static_cast<UChar>(next);
                ++i;
                continue;
            }
        }
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            units[n++] = 0xFFFD;
        } else if (c >= 0x10000) {
            units[n++] = U16_LEAD(c);
            units[n++] = U16_TRAIL(c);
        } else {
            units[n++] = static_cast<UChar>(c);
        }
    }
    units[n] = 0;
    return n;
}

} // namespace

CQxCharConverter::CQxCharConverter(int codePage) : CQxBaseCharConverter(codePage) {
    m_handle = OpenConverter(codePage, nullptr);
    if (m_handle) {
        UErrorCode status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(m_handle, SubstitutionNote::Callback, this, nullptr, nullptr, &status);
        m_swapsPcControls = SwapsPcControls(m_handle);
        ucnv_reset(m_handle);
    }
}

const char* CQxCharConverter::PrepareInput(const char* bytes, size_t count) {
    if (!m_swapsPcControls) return bytes;
    m_bytes.assign(bytes, count);
    for (char& byte : m_bytes)
        byte = ByteForIcu(byte);
    return m_bytes.data();
}

CQxCharConverter::~CQxCharConverter() {
    if (m_handle) ucnv_close(m_handle);
}

UConverter* CQxCharConverter::OpenConverter(int codePage, int* error) {
    m_name = codePage == 0 ? std::string() : "windows-" + std::to_string(static_cast<unsigned>(codePage));
    UErrorCode status = U_ZERO_ERROR;
    UConverter* handle = ucnv_open(m_name.empty() ? nullptr : m_name.c_str(), &status);
    if (U_FAILURE(status)) {
        if (error) *error = status;
        return nullptr;
    }
    ucnv_setToUCallBack(handle, ReplaceUndecodable, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) {
        if (error) *error = status;
        ucnv_close(handle);
        return nullptr;
    }
    return handle;
}

std::string CQxCharConverter::FromWide(const std::wstring& text) {
    if (!m_handle) return {};
    // A wide character outside the basic plane takes two UTF-16 units.
    ScratchBuffer<UChar> units(text.size() * 2 + 1);
    const int32_t unitCount = WideToUnits(text, units.data());
    UErrorCode status = U_ZERO_ERROR;
    if (m_swapsPcControls) std::transform(units.data(), units.data() + unitCount, units.data(), UnitForIcu);

    size_t capacity =
        static_cast<size_t>(ucnv_getMaxCharSize(m_handle)) * (static_cast<size_t>(unitCount) + 11);
    ScratchBuffer<char> bytes(capacity);
    int32_t length =
        ucnv_fromUChars(m_handle, bytes.data(), bytes.capacity(), units.data(), unitCount, &status);
    if (U_FAILURE(status)) return {};
    std::string result(bytes.data(), static_cast<size_t>(length));
    if (auto zero = result.find('\0'); zero != std::string::npos) result.resize(zero);
    return result;
}

std::wstring CQxCharConverter::ToWide(const std::string& bytes) {
    if (!m_handle) return {};
    size_t capacity = (bytes.size() + 1) / static_cast<size_t>(ucnv_getMinCharSize(m_handle));
    ScratchBuffer<UChar> units(capacity);
    UErrorCode status = U_ZERO_ERROR;
    const char* input = PrepareInput(bytes.c_str(), bytes.size() + 1); // with its terminator
    int32_t unitCount = ucnv_toUChars(m_handle, units.data(), units.capacity(), input, -1, &status);
    if (U_FAILURE(status)) return {};

    ScratchBuffer<wchar_t> wide(static_cast<size_t>(unitCount) + 1);
    int32_t wideCount = 0;
    u_strToWCS(wide.data(), wide.capacity(), &wideCount, units.data(), unitCount, &status);
    if (U_FAILURE(status)) return {};
    std::wstring result(wide.data(), static_cast<size_t>(wideCount));
    if (auto zero = result.find(L'\0'); zero != std::wstring::npos) result.resize(zero);
    return result;
}

std::wstring CQxCharConverter::ToWideN(const char* bytes, int count, bool flush) {
    if (!m_handle || count < 0 || (count > 0 && !bytes)) return {};
    // One spare unit: a sequence carried over from the previous call can complete into it.
    ScratchBuffer<UChar> units(static_cast<size_t>(count) + 2);
    UChar* target = units.data();
    const char* source = count > 0 ? PrepareInput(bytes, static_cast<size_t>(count)) : bytes;
    const char* sourceEnd = source + count;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(m_handle, &target, units.data() + units.capacity(), &source, sourceEnd, nullptr,
                   flush ? 1 : 0, &status);
    auto unitCount = static_cast<int32_t>(target - units.data());
    if (flush) ucnv_resetToUnicode(m_handle);
    if (unitCount == 0) return {};

    ScratchBuffer<wchar_t> wide(static_cast<size_t>(unitCount) + 1);
    int32_t wideCount = 0;
    status = U_ZERO_ERROR;
    u_strToWCS(wide.data(), wide.capacity(), &wideCount, units.data(), unitCount, &status);
    if (U_FAILURE(status)) return {};
    return std::wstring(wide.data(), static_cast<size_t>(wideCount));
}

size_t CQxCharConverter::ToWideNInto(const char* bytes, int count, wchar_t* out, size_t capacity,
                                     bool flush) {
    if (!m_handle || count < 0 || (count > 0 && !bytes) || !out) return 0;
    m_units.resize(static_cast<size_t>(count) + 2);
    UChar* begin = m_units.data();
    UChar* target = begin;
    const char* source = count > 0 ? PrepareInput(bytes, static_cast<size_t>(count)) : bytes;
    const char* sourceEnd = source + count;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(m_handle, &target, begin + m_units.size(), &source, sourceEnd, nullptr, flush ? 1 : 0,
                   &status);
    if (flush) ucnv_resetToUnicode(m_handle);
    const auto unitCount = static_cast<int32_t>(target - begin);
    if (unitCount == 0) return 0;
    int32_t wideCount = 0;
    status = U_ZERO_ERROR;
    u_strToWCS(out, static_cast<int32_t>(capacity), &wideCount, begin, unitCount, &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) return 0;
    return std::min(static_cast<size_t>(wideCount), capacity);
}
