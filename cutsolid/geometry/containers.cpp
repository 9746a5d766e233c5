// Queue with node recycling, growable integer stack and bit array.
#include "cutsolid/slgeometry.h"

#include "cutsolid/geometry/zeroalloc.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

tagFifo* slCreateFifo() {
    return cutsolid::AllocZeroed<tagFifo>();
}

namespace {

void freeNodes(tagFifoNode* n) {
    while (n) {
        tagFifoNode* next = n->next;
        std::free(n);
        n = next;
    }
}

} // namespace

tagFifo* slDestroyFifo(tagFifo* q) {
    if (q) {
        freeNodes(q->front);
        freeNodes(q->free);
        std::free(q);
    }
    return nullptr;
}

void slClearFifo(tagFifo* q) {
    if (!q || !q->front) return;
    q->back->next = q->free;
    q->free = q->front;
    q->front = q->back = nullptr;
}

long slPutFifo(tagFifo* q, int64_t value) {
    if (!q) return -1;
    tagFifoNode* n = q->free;
    if (n)
        q->free = n->next;
    else if (!(n = cutsolid::AllocZeroed<tagFifoNode>()))
        return -6;
    n->value = value;
    n->next = nullptr;
    if (q->back)
        q->back->next = n;
    else
        q->front = n;
    q->back = n;
    return 0;
}

int64_t* slGetFifo(tagFifo* q) {
    if (!q || !q->front) return nullptr;
    tagFifoNode* n = q->front;
    q->front = n->next;
    if (!q->front) q->back = nullptr;
    n->next = q->free;
    q->free = n;
    return &n->value;
}

int64_t* slPeekFifo(tagFifo* q, long index) {
    if (!q || index < 0) return nullptr;
    tagFifoNode* n = q->front;
    for (long i = 0; n && i < index; ++i)
        n = n->next;
    return n ? &n->value : nullptr;
}

tagPushPop* slCreatePushPop() {
    return cutsolid::AllocZeroed<tagPushPop>();
}

long slBuildPushPop(tagPushPop* s, int n) {
    if (!s) return -60;
    if (n < 0) n = 0;
    auto* items = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (n > 0 ? n : 1)));
    if (!items) return -6;
    std::free(s->items); // building again replaces the array
    s->items = items;
    s->capacity = s->step = n;
    s->count = 0;
    return 0;
}

long slPush(tagPushPop* s, int value) {
    if (!s) return -60;
    if (s->count >= s->capacity) {
        // An unbuilt stack has no growth step: grow by one so that the value still has room.
        const int32_t cap = s->capacity + (s->step > 0 ? s->step : 1);
        auto* items = static_cast<int32_t*>(std::realloc(s->items, sizeof(int32_t) * cap));
        if (!items) return -6;
        s->items = items;
        s->capacity = cap;
    }
    s->items[s->count++] = value;
    return 0;
}

int* slPop(tagPushPop* s) {
    if (!s || s->count <= 0) return nullptr;
    return &s->items[--s->count];
}

void slClearPushPop(tagPushPop* s) {
    if (s) s->count = 0;
}

tagPushPop* slDestroyPushPop(tagPushPop* s) {
    if (s) std::free(s->items);
    std::free(s);
    return nullptr;
}

tagBitmem* slCreateBitmem() {
    return cutsolid::AllocZeroed<tagBitmem>();
}

long slBuildBitmem(tagBitmem* b, int bits) {
    if (!b || bits < 0) return -80;
    const int32_t bytes = bits / 8 + 1;
    auto* data = static_cast<unsigned char*>(std::calloc(bytes, 1));
    if (!data) return -6;
    std::free(b->data); // building again replaces the array
    b->data = data;
    b->bytes = bytes;
    b->bits = bits;
    return 0;
}

long slClearBitmem(tagBitmem* b) {
    if (!b || !b->data) return -80;
    std::memset(b->data, 0, b->bytes);
    return 0;
}

unsigned char slGetBitmem(tagBitmem* b, int i) {
    if (!b || !b->data) return static_cast<unsigned char>(-80);
    assert(i >= 0 && i < b->bytes * 8);
    return b->data[i / 8] & (1u << (i % 8));
}

long slSetBitmem(tagBitmem* b, int i) {
    if (!b || !b->data) return -80;
    assert(i >= 0 && i < b->bytes * 8);
    b->data[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
    return 0;
}

long slSetOffBitmem(tagBitmem* b, int i) {
    if (!b || !b->data) return -80;
    assert(i >= 0 && i < b->bytes * 8);
    b->data[i / 8] &= static_cast<unsigned char>(~(1u << (i % 8)));
    return 0;
}

tagBitmem* slDestroyBitMem(tagBitmem* b) {
    if (b) std::free(b->data);
    std::free(b);
    return nullptr;
}
