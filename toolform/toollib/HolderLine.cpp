// Holder lines of the tool file: parsed aside and put into the magazine only when accepted.
#include "toolform/qxltoollib.h"
#include "toolform/toollib/ToolFileText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

namespace toollib {

namespace {

bool NearZero(double v) {
    return std::fabs(v) <= 1e-10;
}

void CopyText(wchar_t* dest, size_t capacity, const wchar_t* text) {
    const size_t n = std::min(std::wcslen(text), capacity - 1);
    std::wmemcpy(dest, text, n);
    dest[n] = 0;
}

// Values of a non-combined holder: reals, with "R" items giving the radius of the pair before them.
bool ReadValues(tagHolderList& h, tagSLitem* items, int count) {
    int values = 0;
    bool started = false;
    double pending[2] = {};
    int inPair = 0;
    bool lastDropped = false;
    // A pair past the 82 values is not kept, nor is the radius behind it: it is no radius of the
    // last kept point.
    bool lastKept = true;
    const bool user = h.type == kHolderUser;
    for (int i = 2; i < count; ++i) {
        const wchar_t* it = items[i];
        if (it[0] == L'R' && inPair == 0 && (lastDropped || (values > 0 && values % 2 == 0))) {
            if (!lastDropped && lastKept) h.radii[values / 2 - 1] = ReadDouble(it + 1);
            lastDropped = false;
            continue;
        }
        lastDropped = false;
        const double v = ReadDouble(it);
        if (!user) {
            lastKept = values < 82;
            if (lastKept) h.params[values++] = v;
            continue;
        }
        pending[inPair++] = v;
        if (inPair < 2) continue;
        inPair = 0;
        if (!started && NearZero(pending[0]) && NearZero(pending[1])) {
            lastDropped = true;
            continue;
        }
        if (started && NearZero(pending[0])) break;
        started = true;
        lastKept = values < 82;
        if (lastKept) {
            h.params[values++] = pending[0];
            h.params[values++] = pending[1];
        }
    }
    h.paramCount = values;
    int required = 0;
    switch (h.type) {
    case kHolderStd:
        required = 2;
        break;
    case kHolderTaper:
        required = 3;
        break;
    case kHolderStep:
        required = 4;
        break;
    case kHolderTstep:
        required = 5;
        break;
    default:
        break;
    }
    if (values < required) return false;
    for (int i = 0; i < values; ++i)
        if (h.params[i] < 0) return false;
    return true;
}

void Replace(tagHolderList& target, tagHolderList& parsed) {
    tagHolderList* next = target.next;
    delete target.combine;
    std::memcpy(static_cast<void*>(&target), &parsed, sizeof target);
    target.next = next;
    parsed.combine = nullptr;
}

} // namespace

HolderIndex::HolderIndex(tagToolMagazine* magazine) : m_mag(magazine), m_tail(&magazine->holders) {
    int32_t highest = 0;
    bool any = false;
    for (tagHolderList** link = &magazine->holders; *link; link = &(*link)->next) {
        tagHolderList* h = *link;
        m_byId.emplace(h->id, h);
        if (!any || h->id > highest) {
            m_records.emplace(h->id, link);
            highest = h->id;
            any = true;
        }
        m_tail = &h->next;
    }
    for (tagHolderList* h = magazine->masterHolders; h; h = h->next)
        m_byName.emplace(h->name, h);
}

tagHolderList* HolderIndex::Find(int32_t id) const {
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

tagHolderList* HolderIndex::FindMaster(const wchar_t* name) const {
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

void HolderIndex::InsertSorted(tagHolderList* holder) {
    // Every holder before the first record above the new ID has a smaller ID (the ID is new), so
    // the new holder becomes a record itself and the one it precedes keeps its place among them.
    const auto above = m_records.upper_bound(holder->id);
    tagHolderList** link = above == m_records.end() ? m_tail : above->second;
    holder->next = *link;
    *link = holder;
    if (above == m_records.end())
        m_tail = &holder->next;
    else
        above->second = &holder->next;
    m_records.emplace(holder->id, link);
    m_byId.emplace(holder->id, holder);
}

void HolderIndex::PushMaster(tagHolderList* holder) {
    holder->next = m_mag->masterHolders;
    m_mag->masterHolders = holder;
    m_byName.emplace(holder->name, holder);
}

long ReadHolderLine(tagToolMagazine* magazine, HolderIndex& index, bool append, tagSLitem* items,
                    int count, const wchar_t* comment) {
    const wchar_t* head = items[0];
    const bool named = head[1] == L'$';
    int32_t id = -2;
    if (named) {
        if (std::wcslen(head) >= 128) return -1156;
    } else {
        id = ReadLong(head + 1);
        if (id < 0 || id > 99999999) return -1151;
    }
    tagHolderList* existing = named ? index.FindMaster(head) : index.Find(id);
    if (existing && append && !named) return -1162;
    const long row = FindWord(qxl_holderdeflang, items[1]);
    if (row < 0) return -1151;

    tagHolderList parsed;
    std::memset(static_cast<void*>(&parsed), 0, sizeof parsed);
    parsed.id = id;
    parsed.type = qxl_holderdeflang[row].code;
    if (parsed.type == kHolderCombine) {
        CQxlHolderCombine combine;
        for (int i = 2; i < count && combine.parts.size() < 8; ++i)
            combine.parts.push_back({ReadLong(items[i]), 0.0});
        if (combine.parts.empty()) return -1151;
        parsed.paramCount = static_cast<int32_t>(combine.parts.size());
        parsed.combine = new CQxlHolderCombine(combine);
        parsed.combine->holders = &magazine->holders;
    } else if (!ReadValues(parsed, items, count)) {
        return -1151;
    }
    qxlReturnHolderLength(&parsed);
    qxlReturnHolderDia(&parsed);
    if (named) CopyText(parsed.name, 128, head);
    CopyText(parsed.comment, 64, comment[0] == L'#' ? comment + 1 : comment);

    if (existing) {
        Replace(*existing, parsed);
        return 0;
    }
    tagHolderList* holder = qxlMallocNewHolderList();
    if (!holder) {
        delete parsed.combine;
        return -1123;
    }
    Replace(*holder, parsed);
    if (named)
        index.PushMaster(holder);
    else
        index.InsertSorted(holder);
    return 0;
}

} // namespace toollib
