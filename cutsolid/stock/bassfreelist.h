// Recycling store of pipeline objects: taken objects keep their capacity and go back
// to the store when their owning pointer is released, so steady cutting stops
// allocating after warm-up, and a job dropped unrun still returns what it held.
#pragma once

#include <atomic>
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
        for (Slot& s : slots_)
            delete s.p.load(std::memory_order_relaxed);
    }

    // A recycled object as it was left, or a new one when the list is empty.
    Ptr Take() {
        if (T* p = slots_[SlotOf()].p.exchange(nullptr, std::memory_order_acquire)) return Ptr(p, Return{this});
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
        T* none = nullptr;
        if (slots_[SlotOf()].p.compare_exchange_strong(none, p, std::memory_order_release, std::memory_order_relaxed))
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        try {
            items_.push_back(p);
        } catch (...) {
            delete p; // no room to keep it: free it instead
        }
    }

    // The last object a thread released waits in the thread's own slot and is the next it takes:
    // with several workers the shared list's lock was taken for every block on every core.
    static size_t SlotOf() {
        static std::atomic<size_t> next{0};
        thread_local size_t mine = next.fetch_add(1, std::memory_order_relaxed) % kSlots;
        return mine;
    }
    static constexpr size_t kSlots = 16;
    struct alignas(64) Slot {
        std::atomic<T*> p{nullptr};
    };
    Slot slots_[kSlots];
    std::mutex mutex_;
    std::vector<T*> items_;
};
