// List of string aliases matched without regard to case.
#include "cutsolid/slgeometry.h"

#include "cutsolid/geometry/zeroalloc.h"

#include <cstdlib>
#include <cwchar>

namespace {

// Case folding of the C locale: only ASCII letters, so the result does not depend on the process locale.
wchar_t fold(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c;
}

bool sameKey(const wchar_t* a, const wchar_t* b) {
    for (; *a && *b; ++a, ++b)
        if (fold(*a) != fold(*b)) return false;
    return *a == *b;
}

wchar_t* copy(const wchar_t* s) {
    const size_t n = std::wcslen(s) + 1;
    auto* d = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
    if (d) std::wmemcpy(d, s, n);
    return d;
}

} // namespace

tagAlias* slCreateAlias() {
    return cutsolid::AllocZeroed<tagAlias>();
}

long slPutAlias(tagAlias* list, const wchar_t* key, const wchar_t* value) {
    if (!list || !key || !value) return -75;
    tagAlias* node = list;
    for (;; node = node->next) {
        if (node->key && sameKey(node->key, key)) return -76;
        if (!node->next) break;
    }
    if (node->key) {
        auto* added = cutsolid::AllocZeroed<tagAlias>();
        if (!added) return -6;
        node->next = added;
        node = added;
    }
    wchar_t* k = copy(key);
    wchar_t* v = k ? copy(value) : nullptr;
    if (!v) {
        std::free(k);
        return -6;
    }
    node->key = k;
    node->value = v;
    return 0;
}

wchar_t* slGetAlias(tagAlias* list, wchar_t* key) {
    if (!key) return key;
    for (tagAlias* n = list; n; n = n->next)
        if (n->key && sameKey(n->key, key)) return n->value;
    return key;
}

tagAlias* slDestroyAlias(tagAlias* list) {
    while (list) {
        tagAlias* next = list->next;
        std::free(list->key);
        std::free(list->value);
        std::free(list);
        list = next;
    }
    return nullptr;
}
