// Fixed-size open-addressing hash table with linear probing. Slots are runs of 64-bit words:
// occupancy mark, value (or the FIFO of values in list mode), key. Text keys are stored as UTF-16
// units, so a key of keyLength units (terminator included) always fits its slot.
#include "cutsolid/slutil.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "cutsolid/slgeometry.h"
#include "cutsolid/geometry/zeroalloc.h"

namespace {

constexpr long long kUsedMark = 12345;

bool IsListMode(const tagHash* h) {
    return (h->flags & (SL_HASH_LIST | SL_HASH_LISTQUERY)) == (SL_HASH_LIST | SL_HASH_LISTQUERY);
}

// UTF-16 units of a wide text up to its terminator.
std::u16string ToUnits(const wchar_t* key) {
    std::u16string units;
    for (const wchar_t* p = key; *p; ++p) {
        const uint32_t c = static_cast<uint32_t>(*p);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            units += char16_t(0xD800 + ((c - 0x10000) >> 10));
            units += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += char16_t(c > 0x10FFFF ? 0xFFFD : c);
        }
    }
    return units;
}

// The key as the table compares it: raw bytes for binary keys, UTF-16 units for text keys.
struct KeyView {
    const void* bytes;
    size_t size;
    std::u16string text;
};

KeyView MakeKey(const tagHash* h, const wchar_t* key) {
    KeyView k{key, size_t(h->keyLength), {}};
    if (!(h->flags & SL_HASH_BINARY)) {
        k.text = ToUnits(key);
        k.bytes = k.text.c_str();
        k.size = (k.text.size() + 1) * sizeof(char16_t);
    }
    return k;
}

long long* Slot(const tagHash* h, long i) {
    return h->slots + size_t(i) * size_t(h->unitSize);
}

bool KeyEquals(const tagHash* h, const long long* slot, const KeyView& k) {
    const void* stored = slot + 2;
    if (h->flags & SL_HASH_BINARY) return std::memcmp(stored, k.bytes, k.size) == 0;
    const size_t capacity = size_t(h->unitSize - 2) * 4; // units in the key area
    if (k.text.size() + 1 > capacity) return false;      // longer than any stored key
    return std::memcmp(stored, k.bytes, k.size) == 0;
}

void StoreKey(const tagHash* h, long long* slot, const KeyView& k) {
    char* area = reinterpret_cast<char*>(slot + 2);
    if (h->flags & SL_HASH_BINARY) {
        std::memcpy(area, k.bytes, k.size);
        return;
    }
    // At most keyLength - 1 units and the terminator.
    const size_t units = std::min(k.text.size(), size_t(h->keyLength > 0 ? h->keyLength - 1 : 0));
    std::memcpy(area, k.text.data(), units * sizeof(char16_t));
    std::memset(area + units * sizeof(char16_t), 0, sizeof(char16_t));
}

tagFifo* ListOf(const long long* slot) {
    return reinterpret_cast<tagFifo*>(static_cast<intptr_t>(slot[1]));
}

long HomeSlot(const tagHash* h, wchar_t* key) {
    const long i = h->hashFunc(key, h->keyLength, h->buckets) % h->buckets;
    return i < 0 ? i + h->buckets : i;
}

void ReleaseSlots(tagHash* h) {
    if (!h->slots) return;
    for (long i = 0; i < h->buckets; ++i) {
        long long* slot = Slot(h, i);
        if (slot[0] == kUsedMark && (h->flags & SL_HASH_LIST)) slDestroyFifo(ListOf(slot));
    }
}

} // namespace

tagHash* slCreateHash() {
    auto* h = cutsolid::AllocZeroed<tagHash>();
    if (!h) return nullptr;
    h->flags = SL_HASH_BINARY | SL_HASH_LISTQUERY;
    h->hashFunc = slMakeHashBin;
    return h;
}

long slBuildHash(tagHash* h, long flags, long keyLength, long buckets, tagHashFunc func) {
    if (!h) return SL_HASH_NOTABLE;
    // Building again replaces the slots: the old ones (and their value lists) are released first.
    ReleaseSlots(h);
    std::free(h->slots);
    h->slots = nullptr;
    h->buckets = 0;
    const long unit = slGetHashUnitSize(keyLength);
    if (keyLength <= 0 || buckets <= 0 || keyLength > std::numeric_limits<int32_t>::max() - 8 ||
        buckets > std::numeric_limits<int32_t>::max() ||
        size_t(buckets) > std::numeric_limits<size_t>::max() / sizeof(long long) / size_t(unit))
        return SL_HASH_NOMEMORY;
    h->slots = static_cast<long long*>(std::calloc(size_t(buckets) * size_t(unit), sizeof(long long)));
    if (!h->slots) return SL_HASH_NOMEMORY;
    h->unitSize = int32_t(unit);
    h->hashFunc = func ? func : (flags & SL_HASH_BINARY) ? slMakeHashBin : slMakeHashText;
    h->keyLength = int32_t(keyLength);
    h->buckets = int32_t(buckets);
    h->flags = int32_t(flags);
    h->cursor = -1;
    h->listCursor = 0;
    return 0;
}

long slEntryHash(tagHash* h, wchar_t* key, long long* value) {
    if (!h || !key || !value) return SL_HASH_NOTABLE;
    if (!h->slots || h->buckets <= 0) return SL_HASH_NOTFOUND;
    const KeyView k = MakeKey(h, key);
    const long home = HomeSlot(h, key);
    long equalPassed = 0;
    for (long n = 0; n < h->buckets; ++n) {
        long long* slot = Slot(h, (home + n) % h->buckets);
        if (slot[0] != kUsedMark) {
            if (h->flags & SL_HASH_LIST) {
                tagFifo* list = slCreateFifo();
                if (!list || slPutFifo(list, *value) != 0) {
                    slDestroyFifo(list);
                    return SL_HASH_NOMEMORY;
                }
                slot[1] = static_cast<long long>(reinterpret_cast<intptr_t>(list));
            } else {
                slot[1] = *value;
            }
            slot[0] = kUsedMark;
            StoreKey(h, slot, k);
            return equalPassed;
        }
        if (!KeyEquals(h, slot, k)) continue;
        if (h->flags & SL_HASH_UNIQUE) {
            *value = slot[1];
            return SL_HASH_PRESENT;
        }
        if (h->flags & SL_HASH_LIST)
            return slPutFifo(ListOf(slot), *value) == 0 ? 1L : long(SL_HASH_NOMEMORY);
        ++equalPassed;
    }
    return SL_HASH_FULL;
}

long slQueryHash(tagHash* h, wchar_t* key, long long* value) {
    if (!h || !key || !value) return SL_HASH_NOTABLE;
    h->cursor = -1;
    h->listCursor = 0;
    if (!h->slots || h->buckets <= 0) return SL_HASH_NOTFOUND;
    const KeyView k = MakeKey(h, key);
    const long home = HomeSlot(h, key);
    for (long n = 0; n < h->buckets; ++n) {
        const long i = (home + n) % h->buckets;
        const long long* slot = Slot(h, i);
        if (slot[0] != kUsedMark) return SL_HASH_NOTFOUND;
        if (!KeyEquals(h, slot, k)) continue;
        if (IsListMode(h)) {
            const int64_t* first = slPeekFifo(ListOf(slot), 0);
            if (!first) return SL_HASH_NOTFOUND;
            *value = *first;
            h->cursor = int32_t(i);
            h->listCursor = 1;
            return i;
        }
        *value = slot[1];
        h->cursor = int32_t((i + 1) % h->buckets);
        return i;
    }
    return SL_HASH_NOTFOUND;
}

long slQueryNextHash(tagHash* h, wchar_t* key, long long* value) {
    if (!h || !key || !value) return SL_HASH_NOTABLE;
    if (!h->slots || h->buckets <= 0 || h->cursor < 0 || h->cursor >= h->buckets) return SL_HASH_NOTFOUND;
    const KeyView k = MakeKey(h, key);
    if (IsListMode(h)) {
        const long long* slot = Slot(h, h->cursor);
        if (slot[0] != kUsedMark || !KeyEquals(h, slot, k)) return SL_HASH_NOTFOUND;
        if (h->listCursor <= 0) return SL_HASH_NOTABLE;
        const int64_t* next = slPeekFifo(ListOf(slot), h->listCursor);
        if (!next) return SL_HASH_NOTFOUND;
        *value = *next;
        ++h->listCursor;
        return h->cursor;
    }
    const long home = HomeSlot(h, key);
    for (long i = h->cursor, n = 0; n < h->buckets; ++n) {
        if (i == home) break; // wrapped round to where the query started
        const long long* slot = Slot(h, i);
        if (slot[0] != kUsedMark) break;
        if (KeyEquals(h, slot, k)) {
            *value = slot[1];
            h->cursor = int32_t((i + 1) % h->buckets);
            return i;
        }
        i = (i + 1) % h->buckets;
    }
    h->cursor = -1;
    return SL_HASH_NOTFOUND;
}

long slClearHash(tagHash* h) {
    if (!h) return SL_HASH_NOTABLE;
    if (!h->slots) return 0;
    ReleaseSlots(h);
    std::memset(h->slots, 0, size_t(h->buckets) * size_t(h->unitSize) * sizeof(long long));
    h->cursor = -1;
    h->listCursor = 0;
    return 0;
}

tagHash* slDestroyHash(tagHash* h) {
    if (!h) return nullptr;
    ReleaseSlots(h);
    std::free(h->slots);
    std::free(h);
    return nullptr;
}

long slMakeHashBin(wchar_t* key, long keyLength, long buckets) {
    if (!key || buckets <= 0 || keyLength <= 0) return 0;
    static constexpr int32_t kWeights[5] = {47, 1230, 11, 917, 3};
    const auto* bytes = reinterpret_cast<const signed char*>(key);
    uint32_t sum = 0; // 32-bit arithmetic that wraps
    for (long i = 0; i < keyLength; ++i)
        sum += static_cast<uint32_t>(int32_t(bytes[i]) * kWeights[i % 5]);
    const int64_t s = static_cast<int32_t>(sum);
    return long((s < 0 ? -s : s) % buckets);
}

long slMakeHashText(wchar_t* key, long, long buckets) {
    if (!key || buckets <= 0) return 0;
    uint64_t sum = 0;
    for (char16_t unit : ToUnits(key))
        sum += unit;
    return long(sum % uint64_t(buckets));
}

long slGetHashUnitSize(long keyLength) {
    return (keyLength > 0 ? (keyLength + 3) / 4 : 0) + 2;
}

long long* slGetHashUnitPointer(tagHash* h, long i) {
    if (!h || i < 0 || !h->slots || h->buckets <= 0) return nullptr;
    return Slot(h, i % h->buckets);
}

long long* slGetHashUnitAttrPointer(tagHash* h, long i) {
    long long* slot = slGetHashUnitPointer(h, i);
    return slot ? slot + 1 : nullptr;
}
