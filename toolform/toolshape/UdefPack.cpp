// A tool's profile items in its two cell groups, and the mill dimensions derived from them.
#include <algorithm>
#include <cmath>

#include "toolform/toolform.h"

namespace {

constexpr int kGroup = 48;

bool Plain(const udefps& e) {
    return e.code == 0;
}

// L, D, twice the widest radius within the edge length, twice the narrowest positive radius.
void DeriveMillDimensions(tagToolList* tool, const udefps* e, long count) {
    double L = 0, D = 0, R = 0, Q = -1;
    double prevZ = -1;
    const double E = tool->edgelength;
    long i = 0;
    while (i + 1 < count) {
        if (!Plain(e[i]) || !Plain(e[i + 1])) {
            ++i;
            continue;
        }
        const double x = e[i].value, z = e[i + 1].value;
        i += 2;
        if (i < count && e[i].code == 82) ++i;
        L = std::max(L, z);
        D = std::max(D, 2 * x);
        if (E > z || (std::fabs(E - z) < 0.00001 && z > prevZ + 0.00001)) R = std::max(R, 2 * x);
        if (x > 0.00001 && (Q < 0 || x < Q)) Q = x;
        prevZ = z;
    }
    tool->length = L;
    tool->diameter = D;
    tool->subvalue1 = R;
    tool->subvalue2 = Q < 0 ? -2 : 2 * Q;
}

bool ZeroPair(const udefps* e, long i, long count) {
    return i + 1 < count && Plain(e[i]) && Plain(e[i + 1]) && e[i].value == 0 && e[i + 1].value == 0;
}

} // namespace

void qxlPackUdefPrm(tagToolList* tool, const udefps* entries, long count) {
    if (tool == nullptr) return;
    if (entries == nullptr || count < 0) count = 0;
    count = std::min<long>(count, 2 * kGroup);
    tool->count1 = 0;
    tool->count2 = 0;
    for (long i = 0; i < 2 * kGroup; ++i) {
        // Cells past the count carry end markers, so a reader of the block stops there.
        const udefps item = i < count ? entries[i] : udefps{-1, 0};
        tool->cells[i].value = 0;
        tool->cells[i].item = item;
        if (i < count) ++(i < kGroup ? tool->count1 : tool->count2);
    }
    if (tool->type >= 90000) DeriveMillDimensions(tool, entries, count);
}

long qxlUnPackUdefPrm(tagToolList* tool, udefps* entries) {
    if (tool == nullptr || entries == nullptr) return 0;
    // Counts from an unchecked definition never reach past their group.
    const int first = std::clamp(tool->count1, 0, kGroup);
    const int second = std::clamp(tool->count2, 0, kGroup);
    long count = 0;
    for (int i = 0; i < first; ++i)
        entries[count++] = tool->cells[i].item;
    for (int i = 0; i < second; ++i)
        entries[count++] = tool->cells[kGroup + i].item;
    if (tool->type < 90000) return count;

    DeriveMillDimensions(tool, entries, count);
    long end = count;
    for (;;) {
        if (end >= 3 && entries[end - 1].code == 82 && ZeroPair(entries, end - 3, end))
            end -= 3;
        else if (end >= 2 && ZeroPair(entries, end - 2, end))
            end -= 2;
        else
            break;
    }
    long lead = 0;
    for (long i = 0; i < end;) {
        if (!Plain(entries[i])) {
            ++i;
            continue;
        }
        if (!ZeroPair(entries, i, end)) break;
        i += 2;
        if (i < end && entries[i].code == 82) ++i;
        lead = i;
    }
    if (lead > 0) std::copy(entries + lead, entries + end, entries);
    // The items past the profile's end are what the shift left behind; readers that walk the whole
    // returned count would take them for points again.
    std::fill(entries + (end - lead), entries + count, udefps{-1, 0});
    qxlPackUdefPrm(tool, entries, end - lead);
    return end - lead;
}
