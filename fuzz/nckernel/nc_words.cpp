// The NC word parsers over one line of text (bytes taken as characters, a few mapped to the full-width
// space and digits). Words tile the text in order; every position maps back to its word; the NC word
// walk always moves forward.
#include "nckernel/NcDataWordParser.h"
#include "fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 2048) return 0;
    const uint8_t options = data[0];
    std::wstring text;
    for (size_t i = 1; i < size; ++i) {
        const uint8_t c = data[i];
        text += c == 0xA0   ? L'\u3000'
                : c >= 0xF0 ? static_cast<wchar_t>(0xFF10 + (c & 15))
                            : static_cast<wchar_t>(c);
    }
    const long length = static_cast<long>(text.size());

    CNcDataWordParser parser(options & 3);
    parser.IgnoreComment((options >> 2) & 1);
    if (options & 8) parser.SetCommentChar(L'[', L']');
    parser.SetTarget(text.data(), length);
    const long count = parser.GetCount();
    FUZZ_CHECK(count >= 0 && count <= length);
    long expected = 0;
    for (long n = 0; n < count; ++n) {
        long start = -1, len = -1;
        CNcDataWordParser::NCDATA_WORDTYPE type;
        FUZZ_CHECK(parser.GetWord(n, start, len, &type));
        FUZZ_CHECK(start == expected && len > 0 && start + len <= length);
        expected = start + len;
        std::wstring word;
        FUZZ_CHECK(parser.GetWord(n, word) && word.size() == static_cast<size_t>(len));
    }
    FUZZ_CHECK(expected == length);
    for (long p = 0; p < length; ++p) {
        const long n = parser.GetWordIndex(p);
        FUZZ_CHECK(n >= 0 && n < count);
    }
    if (count > 0) {
        std::wstring word;
        parser.GetWord(count / 2, word);
        for (int findType = 0; findType <= 3; ++findType) {
            const long found = parser.Find(word, findType, 0);
            FUZZ_CHECK(found >= -1 && found < count);
        }
    }

    CNcDataNcWordParser nc;
    nc.SetTarget(text.data(), length, (options >> 4) & 1);
    long position = 0, next = 0, words = 0;
    while (position < length && nc.GetNextWordStartPos(position, next)) {
        FUZZ_CHECK(next > position && next <= length);
        position = next;
        ++words;
    }
    std::wstring word;
    for (long n = 0; n <= words; ++n)
        FUZZ_CHECK(nc.GetWord(n, word) == (n < words ? 1 : 0) || position < length);
    for (long p = 0; p < length; p += 7)
        nc.GetWordByStrPos(p, word);
    return 0;
}
