// Turning tool shape record: creation, destruction and the recycled outline and view elements.
#include "toolform/toolform.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"

namespace {

// Elements are recycled per thread: builds run on one thread at a time, and a list never races
// with a build on another thread.
template <typename T> struct FreeList {
    T* head = nullptr;
    T* tail = nullptr;

    ~FreeList() { Release(); }

    void Release() {
        while (head != nullptr) {
            T* next = head->next;
            std::free(head);
            head = next;
        }
        tail = nullptr;
    }

    // A single element goes to the front; a longer chain is appended whole at the tail.
    void Give(T* list) {
        if (list == nullptr) return;
        if (list->next == nullptr) {
            list->next = head;
            head = list;
            if (tail == nullptr) tail = list;
            return;
        }
        T* last = list;
        while (last->next != nullptr)
            last = last->next;
        if (tail == nullptr)
            head = list;
        else
            tail->next = list;
        tail = last;
    }

    // A cleared element: a recycled one must not carry its old links or values into a new outline.
    T* Take() {
        T* element = head;
        if (element == nullptr) return static_cast<T*>(std::calloc(1, sizeof(T)));
        head = element->next;
        if (head == nullptr) tail = nullptr;
        std::memset(static_cast<void*>(element), 0, sizeof(T));
        return element;
    }
};

thread_local FreeList<tagBiteForms> formFreeList;
thread_local FreeList<tagBiteViews> viewFreeList;
std::atomic<long> liveShapes{0};

} // namespace

tagBiteForms* qxlFreeBiteFormList(tagBiteForms* list) {
    if (list == nullptr)
        formFreeList.Release();
    else
        formFreeList.Give(list);
    return nullptr;
}

tagBiteForms* qxlGetBiteFormListHeap() {
    return formFreeList.Take();
}

tagBiteViews* qxlFreeBiteViewList(tagBiteViews* list) {
    if (list == nullptr)
        viewFreeList.Release();
    else
        viewFreeList.Give(list);
    return nullptr;
}

tagBiteViews* qxlGetBiteViewListHeap() {
    return viewFreeList.Take();
}

tagBiteShape* qxlCreateBiteShape() {
    auto* shape = static_cast<tagBiteShape*>(std::calloc(1, sizeof(tagBiteShape)));
    if (shape != nullptr) ++liveShapes;
    return shape;
}

tagBiteShape* qxlDestroyBiteShape(tagBiteShape* shape) {
    // Nothing to free, nothing to count: a null shape never lowers the count of live shapes.
    if (shape == nullptr) return nullptr;
    // A null list would release a whole pool: only lists that exist go back.
    if (shape->toolOutline != nullptr) qxlFreeBiteFormList(shape->toolOutline);
    if (shape->insertOutline != nullptr) qxlFreeBiteFormList(shape->insertOutline);
    for (tagBiteViews* view :
         {shape->placedToolView, shape->placedInsertView, shape->toolView, shape->insertView})
        if (view != nullptr) qxlFreeBiteViewList(view);
    if (shape->profile != nullptr) slFreeRvlForm(shape->profile);
    if (shape->cutProfile != nullptr) slFreeRvlForm(shape->cutProfile);
    slDestroyFacets(shape->allFacets);
    slDestroyFacets(shape->holderFacets);
    slDestroyFacets(shape->insertFacets);
    std::free(shape);
    if (--liveShapes <= 0) {
        liveShapes = 0;
        qxlFreeBiteViewList(nullptr);
    }
    return nullptr;
}
