/*
 * Keeps a single shared set of cursors and walk lists, none of which own what they point to, for
 * the tool and holder tables. The setters store a pointer together with its channel, and the
 * forget functions later use that channel, or the entry's address, to find what has to be dropped.
 * The last two functions copy text between UTF-16 and wide characters within a fixed buffer size.
 */
#include "nckernel/guiapi/ToolListCursor.h"

#include "platform/Utf16.h"

#include <algorithm>

namespace {

struct Cursors {
    tagToolList* tool = nullptr;
    int toolChannel = -1;
    tagHolderList* holder = nullptr;
    int holderChannel = -1;
    int toolWalkChannel = -1;
    int holderWalkChannel = -1;
    std::vector<tagToolList*> toolWalk;
    std::vector<tagHolderList*> holderWalk;
};

Cursors& C() {
    static Cursors c;
    return c;
}

// A negative channel on either side matches, so a cursor with no known owner is dropped for any
// channel: owner 3 matches 3 and -1 but not 5, while owner -1 matches 5 as well.
bool Matches(int owner, int channel) {
    return channel < 0 || owner < 0 || owner == channel;
}

} // namespace

tagToolList* CurrentToolEntry() {
    return C().tool;
}

void SetCurrentToolEntry(int channel, tagToolList* entry) {
    C().tool = entry;
    C().toolChannel = channel;
}

tagHolderList* CurrentHolderEntry() {
    return C().holder;
}

void SetCurrentHolderEntry(int channel, tagHolderList* holder) {
    C().holder = holder;
    C().holderChannel = channel;
}

std::vector<tagToolList*>& ToolWalkList() {
    return C().toolWalk;
}

std::vector<tagHolderList*>& HolderWalkList() {
    return C().holderWalk;
}

int& ToolWalkChannel() {
    return C().toolWalkChannel;
}

int& HolderWalkChannel() {
    return C().holderWalkChannel;
}

void ForgetToolTableCursors(int channel) {
    Cursors& c = C();
    if (Matches(c.toolChannel, channel)) SetCurrentToolEntry(-1, nullptr);
    if (Matches(c.holderChannel, channel)) SetCurrentHolderEntry(-1, nullptr);
    // The walk lists hold pointers into a table too; such a walk simply ends.
    if (Matches(c.toolWalkChannel, channel)) c.toolWalk.clear();
    if (Matches(c.holderWalkChannel, channel)) c.holderWalk.clear();
}

void ForgetToolEntry(const tagToolList* entry) {
    Cursors& c = C();
    if (entry == nullptr) return;
    if (c.tool == entry) SetCurrentToolEntry(-1, nullptr);
    // Removes each occurrence and keeps the order of the rest, so a running walk stays sorted.
    c.toolWalk.erase(std::remove(c.toolWalk.begin(), c.toolWalk.end(), entry), c.toolWalk.end());
    // A walk that lost all its entries keeps its end marker only; an emptied list means no walk.
    if (c.toolWalk.size() == 1 && c.toolWalk.front() == nullptr) c.toolWalk.clear();
}

void ForgetHolderEntry(const tagHolderList* holder) {
    Cursors& c = C();
    if (holder == nullptr) return;
    if (c.holder == holder) SetCurrentHolderEntry(-1, nullptr);
    c.holderWalk.erase(std::remove(c.holderWalk.begin(), c.holderWalk.end(), holder), c.holderWalk.end());
    if (c.holderWalk.size() == 1 && c.holderWalk.front() == nullptr) c.holderWalk.clear();
}

// The buffers keep the 16-bit record's bound: at most size - 1 units of text.
void TextToWide(wchar_t* out, size_t size, const char16_t* in) {
    if (size == 0) return;
    // Asking for size - 1 units leaves room for the zero written after the copy.
    const std::wstring text = platform::GetUtf16(in, size - 1);
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = 0;
}

void WideToText(char16_t* out, size_t size, const wchar_t* in, size_t limit) {
    size_t n = 0;
    // The bound is tested before the character is read, so a full field without a terminator is
    // not read past limit.
    while (n < limit && in[n] != 0)
        ++n;
    platform::PutUtf16(out, size, std::wstring_view(in, n));
}
