#include "nckernel/NcDataWordParser.h"
#include "nckernel/nctext/NcDataChannel.h"

bool GetSeqNameWord(const std::wstring& seqChars, uint8_t flag, const wchar_t* text, long length,
                    std::wstring& out) {
    CNcDataWordParser parser(0);
    parser.SetTarget(text, length);
    const long a = parser.Find(seqChars, CNcDataWordParser::NCDATA_FIND_HEAD, 0);
    if (a < 0) return false;
    for (long i = 0; i < a;) {
        if (parser.IsCommentWord(i) || parser.IsSpaceWord(i)) {
            ++i;
            continue;
        }
        const int skip = parser.IsOptionalSkipWord(i);
        if (skip == 0) return false;
        i += skip;
    }
    parser.GetWord(a, out);
    if (flag) {
        std::wstring number;
        if (parser.IsNumberWord(a + 1) && parser.GetWord(a + 1, number)) out = number;
        return true;
    }
    for (long i = a + 1;; ++i) {
        long start = 0;
        long len = 0;
        CNcDataWordParser::NCDATA_WORDTYPE type;
        if (!parser.GetWord(i, start, len, &type)) break;
        if (type != CNcDataWordParser::NCDATA_WORD_CHAR && type != CNcDataWordParser::NCDATA_WORD_NUMBER)
            break;
        parser.GetWord(i, out);
    }
    return true;
}
