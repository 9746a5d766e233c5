// Recycling store of pipeline objects: taken objects keep their capacity and go back
// to the store when their owning pointer is released, so steady cutting stops
// allocating after warm-up, and a job dropped unrun still returns what it held.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

// Brings an object back to a reusable state when it returns to its free list.
template <class T> void BassRecycle(T&) {}

template <class T> class BassFreeList {
public:
    struct Return {
        BassFreeList* list = nullptr;
        void operator()(T* p) const { list->Put(p); }
    };
    using Ptr = std::unique_ptr<T, Return>;

    BassFreeList() = default;
    BassFreeList(const BassFreeList&) = delete;
    BassFreeList& operator=(const BassFreeList&) = delete;
    ~BassFreeList() {
        for (T* p : items_)
            delete p;
    }

    // A recycled object as it was left, or a new one when the list is empty.
    Ptr Take() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!items_.empty()) {
                T* p = items_.back();
                items_.pop_back();
                return Ptr(p, Return{this});
            }
        }
        return Ptr(new T(), Return{this});
    }

    size_t Size() {
        std::lock_guard<std::mutex> lock(mutex_);
        return items_.size();
    }

private:
    void Put(T* p) {
        BassRecycle(*p);
        std::lock_guard<std::mutex> lock(mutex_);
        try {
            items_.push_back(p);
        } catch (...) {
            delete p; // no room to keep it: free it instead
        }
    }

    std::mutex mutex_;
    std::vector<T*> items_;
};
