#include "common/QxWordOrder.h"

#include <cwchar>
#include <string_view>

#include <unicode/ucol.h>
#include <unicode/ustring.h>

namespace {

// A value that is no character (a lone surrogate, as a name read from a folder keeps a byte that is
// not UTF-8, or one beyond U+10FFFF) compares as U+FFFD: refusing the text made it fall back to
// code-point order, and a sort mixing both orders met a cycle.
bool ToUtf16(const wchar_t* text, std::size_t length, std::u16string& out) {
    static_assert(sizeof(wchar_t) == sizeof(UChar32));
    out.resize(length * 2 + 1);
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF32WithSub(out.data(), static_cast<int32_t>(out.size()), &written,
                          reinterpret_cast<const UChar32*>(text), static_cast<int32_t>(length), 0xFFFD,
                          nullptr, &status);
    if (U_FAILURE(status)) return false;
    out.resize(static_cast<std::size_t>(written));
    return true;
}

} // namespace

void CQxWordOrder::Close::operator()(UCollator* c) const {
    ucol_close(c);
}

CQxWordOrder::CQxWordOrder() {
    UErrorCode status = U_ZERO_ERROR;
    m_collator.reset(ucol_open("", &status));
    if (U_FAILURE(status)) m_collator.reset();
}

CQxWordOrder::~CQxWordOrder() = default;

int CQxWordOrder::Compare(const wchar_t* a, std::size_t lengthA, const wchar_t* b, std::size_t lengthB) {
    if (!m_collator || !ToUtf16(a, lengthA, m_a) || !ToUtf16(b, lengthB, m_b))
        return std::wstring_view(a, lengthA).compare(std::wstring_view(b, lengthB));
    switch (ucol_strcoll(m_collator.get(), m_a.data(), static_cast<int32_t>(m_a.size()), m_b.data(),
                         static_cast<int32_t>(m_b.size()))) {
    case UCOL_LESS:
        return -1;
    case UCOL_GREATER:
        return 1;
    default:
        return 0;
    }
}

bool CQxWordOrder::Less(const wchar_t* a, const wchar_t* b) {
    return Compare(a, std::wcslen(a), b, std::wcslen(b)) < 0;
}
