// Revolved-solid records and the element pool all profile elements come from.
#include "cutsolid/slrevolved.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "cutsolid/revolved/rvlinternal.h"

namespace {

// The pool and the count of live solids, shared by every thread that builds or cuts revolved solids; a
// lock keeps two threads from taking or returning elements at the same moment.
struct RvlPool {
    tagRvlForms* head = nullptr;
    tagRvlForms* tail = nullptr;
    long liveSolids = 0;
    std::mutex lock;
};
RvlPool gPool;

void FreePooled() {
    tagRvlForms* e = gPool.head;
    while (e != nullptr) {
        tagRvlForms* next = e->next;
        std::free(e);
        e = next;
    }
    gPool.head = gPool.tail = nullptr;
}

} // namespace

tagRvls* slCreateRvl() {
    {
        std::lock_guard<std::mutex> guard(gPool.lock);
        ++gPool.liveSolids;
    }
    auto* rvl = static_cast<tagRvls*>(std::calloc(1, sizeof(tagRvls)));
    if (rvl == nullptr) return nullptr;
    rvl->stepCount = 72;
    rvl->subGrid = 0.0001;
    return rvl;
}

tagRvls* slDestroyRvl(tagRvls* rvl) {
    if (rvl != nullptr) {
        if (rvl->forms != nullptr) slFreeRvlForm(rvl->forms);
        std::free(rvl->section);
        std::free(rvl);
    }
    std::lock_guard<std::mutex> guard(gPool.lock);
    if (--gPool.liveSolids <= 0) {
        gPool.liveSolids = 0;
        FreePooled();
    }
    return nullptr;
}

tagRvlForms* slGetRvlFormHeap() {
    std::unique_lock<std::mutex> guard(gPool.lock);
    tagRvlForms* e = gPool.head;
    if (e != nullptr) {
        gPool.head = e->next;
        if (gPool.head == nullptr) gPool.tail = nullptr;
        e->next = nullptr;
    } else {
        guard.unlock();
        e = static_cast<tagRvlForms*>(std::calloc(1, sizeof(tagRvlForms)));
        if (e == nullptr) return nullptr;
    }
    e->state = 0;
    e->attr = 0;
    std::memset(&e->aux, 0, sizeof e->aux);
    e->auxRef = nullptr;
    e->center = qxpos{0, 0, 0};
    e->radius = 0.0;
    e->mark = 0;
    return e;
}

tagRvlForms* slFreeRvlForm(tagRvlForms* list) {
    std::lock_guard<std::mutex> guard(gPool.lock);
    if (list == nullptr) {
        FreePooled();
        return nullptr;
    }
    const tagRvlForms* appendedLast = cutsolid::revolved::RvlAppendLast();
    if (list->next == nullptr) {
        if (list == appendedLast) cutsolid::revolved::ForgetRvlAppendLast();
        // A single element goes to the front.
        list->next = gPool.head;
        gPool.head = list;
        if (gPool.tail == nullptr) gPool.tail = list;
        return nullptr;
    }
    tagRvlForms* last = list;
    bool holdsAppendedLast = list == appendedLast;
    while (last->next != nullptr) {
        last = last->next;
        holdsAppendedLast = holdsAppendedLast || last == appendedLast;
    }
    if (holdsAppendedLast) cutsolid::revolved::ForgetRvlAppendLast();
    if (gPool.tail != nullptr)
        gPool.tail->next = list;
    else
        gPool.head = list;
    gPool.tail = last;
    return nullptr;
}

void slSetSubGrid(tagRvls* rvl, double value) {
    if (rvl != nullptr) rvl->subGrid = std::fabs(value);
}

void slResetSubGrid(tagRvls* rvl) {
    if (rvl != nullptr) rvl->subGrid = 0.0001;
}
