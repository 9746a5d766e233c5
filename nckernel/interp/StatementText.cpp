/*
 * Cuts pieces of block text out up to a delimiter, as plain copies, a length, or a copy with
 * comments removed. The functions share one delimiter test and keep no state; only the
 * comment-stripping copy reads settings, namely the machine's comment characters.
 */
#include "nckernel/interp/StatementText.h"

#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/NcKernelState.h"

#include <cwchar>

namespace {

// A null delimiter set is allowed and leaves NUL as the sole end.
bool IsDelimiter(wchar_t c, const wchar_t* delimiters) {
    return c == 0 || (delimiters && std::wcschr(delimiters, c) != nullptr);
}

constexpr int kCommentCopyLimit = 255;

} // namespace

void CopyLineText(wchar_t* destination, const wchar_t* position, const wchar_t* delimiters) {
    size_t n = 0;
    if (position) {
        for (; !IsDelimiter(position[n], delimiters); ++n)
            destination[n] = position[n] == L'\r' ? L' ' : position[n];
    }
    destination[n] = 0;
}

void CopyUntilDelimiterN(wchar_t* destination, size_t size, const wchar_t* position,
                         const wchar_t* delimiters) {
    // With size 0 not even the terminator is written. Otherwise one place is kept for it: size 4
    // copies at most 3 characters.
    if (size == 0) return;
    size_t n = 0;
    if (position) {
        for (; n + 1 < size && !IsDelimiter(position[n], delimiters); ++n)
            destination[n] = position[n];
    }
    destination[n] = 0;
}

size_t SpanUntilDelimiter(const wchar_t* position, const wchar_t* delimiters) {
    if (!position) return 0;
    size_t n = 0;
    while (!IsDelimiter(position[n], delimiters))
        ++n;
    return n;
}

void CopyUntilDelimiter(wchar_t* destination, const wchar_t* position, const wchar_t* delimiters) {
    size_t n = 0;
    if (position) {
        const NcKernelSettings& ks = GetNcKernelSettings();
        const wchar_t lineComment = GetBlockStepState().lineComment;
        const bool brackets = ks.commentOpen != L' ' && ks.commentOpen != 0;
        int depth = 0;
        for (int i = 0; i < kCommentCopyLimit; ++i) {
            const wchar_t c = position[i];
            // Delimiters are tested before brackets, so one inside a comment ends the copy as
            // well.
            if (IsDelimiter(c, delimiters)) break;
            if (lineComment != 0 && c == lineComment) break;
            if (brackets && c == ks.commentOpen) {
                ++depth;
                continue;
            }
            if (brackets && c == ks.commentClose) {
                // A closed comment still separates the words around it.
                const int before = depth--;
                // Only the outermost closing bracket writes the blank: with round brackets,
                // "G1(a(b)c)X2" becomes "G1 X2". A closing bracket without an opening one also
                // leaves a blank.
                if (before == 1 || depth < 0) destination[n++] = L' ';
                continue;
            }
            if (depth <= 0) destination[n++] = c;
        }
    }
    destination[n] = 0;
}
