/*
 * Keeps the stock, chuck, jaw and jig definitions of a work jig in four singly linked chains and
 * translates between shape words and shape codes. Each chain owns its definitions, and each
 * definition its shape and stock; the put calls store copies without these two, and the source
 * stays with the caller. The upper 16 bits of a code hold a group number, and stocks of one group
 * that stand next to each other are added, erased and copied as a run. Destroying the work jig
 * frees whatever the chains still hold.
 */
#include "toolform/qxlworkjig.h"

#include <cwchar>
#include <new>
#include <vector>

#include "cutsolid/slfacets.h"
#include "toolform/toolstock.h"

namespace {

// The low seven bits of a code count the shape's values and 0x80 marks a shape file: CYLINDER
// 0x2202 takes two values, STL 0x2E80 only a file. Codes must stay within 16 bits, as the group is
// added above them. The null word ends the lookups, so it must remain last.
constexpr tagCwjDefLang kStockLang[] = {
    {L"BOX", 0x2103},        {L"CYLINDER", 0x2202},    {L"STEPBAR", 0x3300},    {L"STL", 0x2E80},
    {L"CYLINDER_X", 0x2C02}, {L"CYLINDER_Y", 0x2D02},  {L"PRISM", 0x2604},      {L"PRISM_EX", 0x2707},
    {L"PYRAMID", 0x2805},    {L"PYRAMID_EX", 0x2908},  {L"CYLINDER_EX", 0x2304}, {L"CONE", 0x2403},
    {L"CONE_EX", 0x2506},    {L"FILLET", 0x2A02},      {L"FILLET_EX", 0x2B05},  {L"RVL", 0x2F80},
    {L"DXF", 0x3080},        {nullptr, 0}};
constexpr tagCwjDefLang kChuckLang[] = {{L"BAR", 0x4102}, {L"STL", 0x4280}, {nullptr, 0}};
constexpr tagCwjDefLang kJawLang[] = {
    {L"OUTER", 0x5107}, {L"INNER", 0x5207}, {L"UDEF", 0x5300}, {L"STL", 0x5482}, {nullptr, 0}};
constexpr tagCwjDefLang kJigLang[] = {{L"STL", 0x6180}, {nullptr, 0}};

uint32_t GroupOf(const tagCwjDef* d) {
    return d->code >> 16;
}

// Group 0 means ungrouped and never matches, so neighbouring ungrouped definitions do not form a
// run. A null definition ends a run.
bool SameGroup(const tagCwjDef* d, uint32_t group) {
    return d != nullptr && group != 0 && GroupOf(d) == group;
}

// A copy without link, shape or stock.
tagCwjDef* CopyOf(const tagCwjDef* source) {
    // The plain copy also duplicates the owning pointers. They are cleared because FreeDef
    // destroys what they point to, and two definitions would otherwise destroy the same shape or
    // stock.
    auto* copy = new (std::nothrow) tagCwjDef(*source);
    if (copy == nullptr) return nullptr;
    copy->next = nullptr;
    copy->shape = nullptr;
    copy->stock = nullptr;
    return copy;
}

void FreeDef(tagCwjDef* d) {
    qxlResetCwjCell(d);
    delete d;
}

void FreeChain(tagCwjDef* d) {
    while (d != nullptr) {
        // The link must be read before its definition is deleted.
        tagCwjDef* next = d->next;
        FreeDef(d);
        d = next;
    }
}

// The leading decimal digits of an ID as a number; 0 without any.
long IdNumber(const wchar_t* id) {
    long n = 0;
    for (; *id >= L'0' && *id <= L'9'; ++id) {
        // Checked before the multiplication, which keeps n at 1,000,000,009 or less and so within
        // a 32-bit long.
        if (n > 100000000) return -1; // beyond any number a new ID could take
        n = n * 10 + (*id - L'0');
    }
    return n;
}

// Works in two ways: an ID that starts with a line feed asks for a new one, which is written into
// the buffer while the result is null; any other ID is looked up by exact match.
tagCwjDef* Get(tagCwjDef* head, wchar_t* id, long size) {
    if (id == nullptr) return nullptr;
    if (id[0] != L'\n') {
        for (tagCwjDef* d = head; d != nullptr; d = d->next)
            if (std::wcscmp(d->id, id) == 0) return d;
        return nullptr;
    }
    // Finds the lowest free number. The chain is unsorted, so each hit restarts the search from
    // the head: with 0001, 0003 and 0002, n climbs to 4 and the ID becomes 0004. Leading digits
    // are enough to occupy a number, so 0002B blocks 2.
    long n = 1;
    for (tagCwjDef* d = head; d != nullptr;) {
        if (IdNumber(d->id) == n) {
            ++n;
            d = head;
        } else {
            d = d->next;
        }
    }
    if (size > 0) std::swprintf(id, static_cast<size_t>(size), L"%04ld", n);
    if (size > 0 && std::wcslen(id) == 0) {
        // swprintf leaves nothing when the text does not fit: keep what fits.
        wchar_t text[24];
        std::swprintf(text, 24, L"%04ld", n);
        std::wcsncpy(id, text, static_cast<size_t>(size - 1));
        id[size - 1] = 0;
    }
    return nullptr;
}

tagCwjDef* PutFront(tagCwjDef*& head, const tagCwjDef* source) {
    if (source == nullptr) return nullptr;
    tagCwjDef* copy = CopyOf(source);
    if (copy == nullptr) return nullptr;
    copy->next = head;
    head = copy;
    return copy;
}

// Finds the definition by address and frees nothing if it is not in this chain. With the group,
// only the members behind it go too: erasing B from a run A, B, C leaves A.
long Erase(tagCwjDef*& head, tagCwjDef* def, bool withGroup) {
    if (def == nullptr) return -1;
    tagCwjDef** link = &head;
    while (*link != nullptr && *link != def)
        link = &(*link)->next;
    if (*link == nullptr) return -1;
    // The group and the next link are taken now because FreeDef deletes the definition they are
    // read from.
    const uint32_t group = withGroup ? GroupOf(def) : 0;
    tagCwjDef* d = def->next;
    FreeDef(def);
    while (SameGroup(d, group)) {
        tagCwjDef* next = d->next;
        FreeDef(d);
        d = next;
    }
    *link = d;
    return 0;
}

} // namespace

const tagCwjDefLang* qxlCwjStockLang() {
    return kStockLang;
}
const tagCwjDefLang* qxlCwjChuckLang() {
    return kChuckLang;
}
const tagCwjDefLang* qxlCwjJawLang() {
    return kJawLang;
}
const tagCwjDefLang* qxlCwjJigLang() {
    return kJigLang;
}

const tagCwjDefLang* qxlCwjLangToCode(const tagCwjDefLang* table, const wchar_t* word) {
    if (table == nullptr || word == nullptr) return nullptr;
    for (; table->word != nullptr; ++table)
        if (std::wcscmp(table->word, word) == 0) return table;
    return nullptr;
}

// Expects the code without its group; with the upper bits set no entry matches.
const tagCwjDefLang* qxlCwjCodeToLang(const tagCwjDefLang* table, int code) {
    if (table == nullptr) return nullptr;
    for (; table->word != nullptr; ++table)
        if (table->code == static_cast<uint32_t>(code)) return table;
    return nullptr;
}

tagWorkJig* qxlCreateWorkJig() {
    return new (std::nothrow) tagWorkJig{};
}

// Returns null in every case, so a caller can assign the result to its own pointer.
tagWorkJig* qxlDestroyWorkJig(tagWorkJig* workJig) {
    if (workJig == nullptr) return nullptr;
    for (tagCwjDef* head : {workJig->stocks, workJig->chucks, workJig->jaws, workJig->jigs})
        FreeChain(head);
    delete workJig;
    return nullptr;
}

tagCwjDef* qxlGetStock(tagWorkJig* w, wchar_t* id, long size) {
    return w != nullptr ? Get(w->stocks, id, size) : nullptr;
}
tagCwjDef* qxlGetChuck(tagWorkJig* w, wchar_t* id, long size) {
    return w != nullptr ? Get(w->chucks, id, size) : nullptr;
}
tagCwjDef* qxlGetJaw(tagWorkJig* w, wchar_t* id, long size) {
    return w != nullptr ? Get(w->jaws, id, size) : nullptr;
}
tagCwjDef* qxlGetJig(tagWorkJig* w, wchar_t* id, long size) {
    return w != nullptr ? Get(w->jigs, id, size) : nullptr;
}

tagCwjDef* qxlPutStock(tagWorkJig* w, const tagCwjDef* source) {
    if (w == nullptr || source == nullptr) return nullptr;
    const uint32_t group = GroupOf(source);
    // The members that come with the source are taken before anything is linked: the source may
    // stand in the very run it joins, and its followers would otherwise include the new copies.
    std::vector<const tagCwjDef*> followers;
    for (const tagCwjDef* d = source->next; SameGroup(d, group); d = d->next)
        followers.push_back(d);
    tagCwjDef* copy = CopyOf(source);
    if (copy == nullptr) return nullptr;
    tagCwjDef* after = nullptr;
    // Only a run at the head of the chain is joined, at its end. Otherwise the copy becomes the
    // new head: adding stocks of groups 1, 1 and 2 in turn gives the order 2, 1, 1.
    if (SameGroup(w->stocks, group))
        for (after = w->stocks; SameGroup(after->next, group);)
            after = after->next;
    if (after == nullptr) {
        copy->next = w->stocks;
        w->stocks = copy;
    } else {
        copy->next = after->next;
        after->next = copy;
    }
    tagCwjDef* last = copy;
    for (const tagCwjDef* f : followers) {
        tagCwjDef* member = CopyOf(f);
        // If memory runs out, the members linked so far stay and the first copy is still returned.
        if (member == nullptr) break;
        member->next = last->next;
        last->next = member;
        last = member;
    }
    return copy;
}

tagCwjDef* qxlPutChuck(tagWorkJig* w, const tagCwjDef* source) {
    return w != nullptr ? PutFront(w->chucks, source) : nullptr;
}
tagCwjDef* qxlPutJaw(tagWorkJig* w, const tagCwjDef* source) {
    return w != nullptr ? PutFront(w->jaws, source) : nullptr;
}
tagCwjDef* qxlPutJig(tagWorkJig* w, const tagCwjDef* source) {
    return w != nullptr ? PutFront(w->jigs, source) : nullptr;
}

// Only stocks are erased with their group; the other three chains lose a single definition.
long qxlEraseStock(tagWorkJig* w, tagCwjDef* def) {
    return w != nullptr ? Erase(w->stocks, def, true) : -1;
}
long qxlEraseChuck(tagWorkJig* w, tagCwjDef* def) {
    return w != nullptr ? Erase(w->chucks, def, false) : -1;
}
long qxlEraseJaw(tagWorkJig* w, tagCwjDef* def) {
    return w != nullptr ? Erase(w->jaws, def, false) : -1;
}
long qxlEraseJig(tagWorkJig* w, tagCwjDef* def) {
    return w != nullptr ? Erase(w->jigs, def, false) : -1;
}

// Releases the shape and the stock only; ID, values and link stay, so the definition can remain in
// its chain and be filled again.
void qxlResetCwjCell(tagCwjDef* def) {
    if (def == nullptr) return;
    def->shape = slDestroyFacet(def->shape);
    if (def->stock != nullptr) qxlDestroyStock(def->stock);
    def->stock = nullptr;
}

// The target's old link, shape and stock are overwritten without being freed, so release them
// beforehand. Null arguments or copying onto itself change nothing and return 0.
long qxlCopyCwjCells(tagCwjDef* target, const tagCwjDef* source) {
    if (target == nullptr || source == nullptr || target == source) return 0;
    const uint32_t group = GroupOf(source);
    std::vector<const tagCwjDef*> followers;
    for (const tagCwjDef* d = source->next; SameGroup(d, group); d = d->next)
        followers.push_back(d);
    *target = *source;
    target->shape = nullptr;
    target->stock = nullptr;
    tagCwjDef* last = target;
    for (const tagCwjDef* f : followers) {
        tagCwjDef* member = CopyOf(f);
        last->next = member;
        // The null was linked first, so after a failure the run ends cleanly at the last member
        // copied.
        if (member == nullptr) return -6;
        member->next = f->next; // the last copy keeps its source's link
        last = member;
    }
    return 0;
}
