// Item tokenizer: splits the lines of every line-oriented data file into at most 128 words.
#include "cutsolid/slutil.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

constexpr wchar_t kBlank = L' ';
constexpr wchar_t kIdeographicSpace = 0x3000;
constexpr wchar_t kQuote = L'"';
constexpr wchar_t kApostrophe = L'\'';
constexpr wchar_t kBlankSet[] = L" ";
constexpr int kItemChars = SL_ITEM_LENGTH - 1;

bool InSet(wchar_t c, const wchar_t* set) {
    for (const wchar_t* m = set; *m; ++m) {
        if (c == *m) return true;
        if (*m == kBlank && c == kIdeographicSpace) return true;
    }
    return false;
}

const wchar_t* SkipSeparators(const wchar_t* text, const wchar_t* set) {
    if (!text || !set || !*text) return nullptr;
    if (!*set) return text;
    for (; *text; ++text) {
        if (!InSet(*text, set)) return text;
    }
    return nullptr;
}

struct CopyResult {
    const wchar_t* next; // where the next scan continues, null at the end of the source
    bool overflow;       // the word does not fit an item
};

// Copies one word into an item. Double quotes group only when the set holds the blank: an opening
// quote makes separators ordinary, the closing quote ends the item right after itself.
CopyResult CopyItem(const wchar_t* src, const wchar_t* set, wchar_t* dest) {
    bool inQuote = false;
    int n = 0;
    for (; *src; ++src) {
        const wchar_t c = *src;
        bool separator = false;
        bool quote = false;
        for (const wchar_t* m = set; *m && !separator && !quote; ++m) {
            if (c == *m) {
                separator = !inQuote;
            } else if (*m == kBlank) {
                if (c == kQuote)
                    quote = true;
                else if (c == kIdeographicSpace)
                    separator = !inQuote;
            }
        }
        if (separator) {
            dest[n] = 0;
            return {src, false};
        }
        if (n == kItemChars) {
            dest[0] = 0;
            return {nullptr, true};
        }
        dest[n++] = c;
        if (quote) {
            if (inQuote) {
                dest[n] = 0;
                return {src + 1, false};
            }
            inQuote = true;
        }
    }
    dest[n] = 0;
    return {nullptr, false};
}

// Every item becomes the empty string (the terminator is enough; the rest is never read).
void ClearItems(tagSLitem* items) {
    for (int i = 0; i < SL_ITEM_COUNT; ++i)
        items[i][0] = 0;
}

// Tabs become blanks; the first line feed or end character ends the line.
void PrepareLine(wchar_t* line, wchar_t endChar) {
    for (wchar_t* p = line; *p; ++p) {
        if (*p == L'\t') *p = kBlank;
        if (*p == L'\n' || (endChar && *p == endChar)) {
            *p = 0;
            return;
        }
    }
}

// Splits with the blank as separator; the count of words, or SL_ITEM_TOO_LONG.
int SplitBlankItems(const wchar_t* line, tagSLitem* items) {
    const wchar_t* p = SkipSeparators(line, kBlankSet);
    int count = 0;
    while (p && count < SL_ITEM_COUNT) {
        const CopyResult r = CopyItem(p, kBlankSet, items[count]);
        if (r.overflow) return SL_ITEM_TOO_LONG;
        ++count;
        p = SkipSeparators(r.next, kBlankSet);
    }
    return count;
}

// Appends a word to the comment text, after one blank unless the text is empty; truncating.
void AppendComment(wchar_t* commentText, const wchar_t* word) {
    constexpr size_t kMax = SL_COMMENT_LENGTH - 1;
    size_t used = std::wcslen(commentText);
    if (used && used < kMax) commentText[used++] = kBlank;
    const size_t n = std::min(kMax - used, std::wcslen(word));
    std::wmemcpy(commentText + used, word, n);
    commentText[used + n] = 0;
}

// Post-pass of slGetItem/slGetItem2: strips enclosing quotes and cuts the line at the comment.
int ApplyQuotesAndComment(tagSLitem* items, int count, wchar_t comment, wchar_t* commentText) {
    for (int j = 0; j < SL_ITEM_COUNT && items[j][0]; ++j) {
        wchar_t* item = items[j];
        if (item[0] == kQuote) {
            const size_t len = std::wcslen(item);
            if (len > 1 && item[len - 1] == kQuote) {
                std::wmemmove(item, item + 1, len - 2);
                item[len - 2] = 0;
            }
            continue;
        }
        wchar_t* hit = comment ? std::wcschr(item, comment) : nullptr;
        if (!hit) continue;
        if (commentText) {
            std::wcsncpy(commentText, hit + 1, SL_COMMENT_LENGTH - 1);
            commentText[SL_COMMENT_LENGTH - 1] = 0;
        }
        *hit = 0;
        for (int k = j + 1; k < SL_ITEM_COUNT && items[k][0]; ++k) {
            if (commentText) {
                AppendComment(commentText, items[k]);
            } else {
                items[k][0] = 0;
            }
        }
        return j + (item[0] ? 1 : 0);
    }
    return count;
}

int GetItemWithComment(wchar_t* line, tagSLitem* items, wchar_t comment, wchar_t* commentText) {
    if (!items) return 0;
    ClearItems(items);
    if (commentText) commentText[0] = 0;
    if (!line) return 0;
    PrepareLine(line, 0);
    const int count = SplitBlankItems(line, items);
    if (count < 0) {
        ClearItems(items);
        return count;
    }
    return ApplyQuotesAndComment(items, count, comment, commentText);
}

} // namespace

wchar_t* slChrnscn(const wchar_t* text, const wchar_t* separators) {
    return const_cast<wchar_t*>(SkipSeparators(text, separators));
}

wchar_t* slNcChrnscn(const wchar_t* text, const wchar_t* separators) {
    return slChrnscn(text, separators);
}

wchar_t* slChrscncpy(const wchar_t* source, const wchar_t* separators, wchar_t* dest) {
    if (!source || !separators || !dest) return nullptr;
    return const_cast<wchar_t*>(CopyItem(source, separators, dest).next);
}

wchar_t* slNcChrscncpy(const wchar_t* source, const wchar_t* separators, wchar_t* dest) {
    return slChrscncpy(source, separators, dest);
}

int slGetItem(wchar_t* line, tagSLitem* items, wchar_t comment) {
    return GetItemWithComment(line, items, comment, nullptr);
}

long slNcGetItem(wchar_t* line, tagSLNcitem* items, wchar_t comment) {
    return GetItemWithComment(line, items, comment, nullptr);
}

int slGetItem2(wchar_t* line, tagSLitem* items, wchar_t comment, wchar_t* commentText) {
    if (!commentText) return GetItemWithComment(line, items, comment, nullptr);
    return GetItemWithComment(line, items, comment, commentText);
}

int slGetItem3(const wchar_t* line, tagSLitem* items, const wchar_t* separators) {
    if (!items) return 0;
    ClearItems(items);
    if (!line || !separators) return 0;
    const wchar_t* p = SkipSeparators(line, kBlankSet);
    int count = 0;
    while (p && count < SL_ITEM_COUNT) {
        const CopyResult r = CopyItem(p, separators, items[count]);
        if (r.overflow) {
            ClearItems(items);
            return SL_ITEM_TOO_LONG;
        }
        ++count;
        p = SkipSeparators(r.next, separators);
    }
    return count;
}

int slGetItemExt(wchar_t* line, tagSLitem* items, wchar_t endChar) {
    if (!items) return 0;
    ClearItems(items);
    if (!line) return 0;
    PrepareLine(line, endChar);
    const wchar_t* p = SkipSeparators(line, kBlankSet);
    int count = 0;
    while (p && count < SL_ITEM_COUNT) {
        wchar_t* item = items[count];
        const wchar_t* next = nullptr;
        if (*p == kApostrophe) {
            // A single-quoted item keeps blanks and double quotes; both apostrophes are dropped.
            const wchar_t* start = p + 1;
            const wchar_t* close = std::wcschr(start, kApostrophe);
            const size_t len = close ? size_t(close - start) : std::wcslen(start);
            if (len > size_t(kItemChars)) {
                ClearItems(items);
                return SL_ITEM_TOO_LONG;
            }
            std::wmemcpy(item, start, len);
            item[len] = 0;
            next = close ? close + 1 : nullptr;
        } else {
            const CopyResult r = CopyItem(p, kBlankSet, item);
            if (r.overflow) {
                ClearItems(items);
                return SL_ITEM_TOO_LONG;
            }
            next = r.next;
        }
        ++count;
        p = SkipSeparators(next, kBlankSet);
    }
    return count;
}
