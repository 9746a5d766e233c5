#pragma once

// Text ordered as the platform's word comparison orders it, not by code point: letters compare
// without case first and lower case goes before upper case only on a tie; punctuation comes before
// digits and digits before letters. Without a collator, code-point order.

#include <cstddef>
#include <memory>
#include <string>

struct UCollator;

class CQxWordOrder {
public:
    CQxWordOrder();
    ~CQxWordOrder();
    CQxWordOrder(const CQxWordOrder&) = delete;
    CQxWordOrder& operator=(const CQxWordOrder&) = delete;

    // <0, 0 or >0 as a sorts before, with or after b; the lengths in characters.
    int Compare(const wchar_t* a, std::size_t lengthA, const wchar_t* b, std::size_t lengthB);
    // Null-terminated texts.
    bool Less(const wchar_t* a, const wchar_t* b);

private:
    struct Close {
        void operator()(UCollator* c) const;
    };
    std::unique_ptr<UCollator, Close> m_collator;
    std::u16string m_a, m_b; // conversion buffers kept between calls
};
