// Large buffers of released meshes and trees, kept per thread for the next build (internal).
#pragma once

#include <cstddef>
#include <cstdlib>

namespace cutsolid {

// A tool build makes triangle sets and trees of thousands of triangles and frees the previous build's;
// given back to the heap, those megabytes go back to the system (or the heap top is trimmed) and every
// page faults in again on the next build, which costs more than the build. Buffers come back
// uninitialised, as from malloc, and are released with std::free when not kept. `Limits` gives how
// many buffers (kKeep), how small a buffer is not worth keeping (kMinBytes) and how many bytes a
// thread keeps at most (kMaxTotal); each Limits type has its own pool per thread.
template <class Limits> class SpareBuffers {
public:
    // The smallest kept buffer of at least `bytes`, or a new one; null when out of memory.
    static void* Take(size_t bytes) { return closed ? std::malloc(bytes) : pool.TakeKept(bytes); }

    // Keeps a buffer of `bytes` (at least) or frees it; null is ignored.
    static void Give(void* p, size_t bytes) {
        if (p != nullptr && (closed || !pool.Keep(p, bytes))) std::free(p);
    }

    ~SpareBuffers() {
        while (count_ > 0)
            std::free(entries_[--count_].p);
        // Trees and sets released by later thread-exit destructors are freed directly.
        closed = true;
    }

private:
    void* TakeKept(size_t bytes) {
        int best = -1;
        for (int i = 0; i < count_; ++i) {
            if (entries_[i].bytes >= bytes && (best < 0 || entries_[i].bytes < entries_[best].bytes))
                best = i;
        }
        if (best < 0) return std::malloc(bytes);
        void* p = entries_[best].p;
        total_ -= entries_[best].bytes;
        entries_[best] = entries_[--count_];
        return p;
    }

    bool Keep(void* p, size_t bytes) {
        if (bytes < Limits::kMinBytes || count_ == Limits::kKeep || total_ + bytes > Limits::kMaxTotal)
            return false;
        entries_[count_++] = {p, bytes};
        total_ += bytes;
        return true;
    }

    struct Entry {
        void* p;
        size_t bytes;
    };
    Entry entries_[Limits::kKeep];
    int count_ = 0;
    size_t total_ = 0;

    static thread_local bool closed;
    static thread_local SpareBuffers pool;
};

template <class Limits> thread_local bool SpareBuffers<Limits>::closed = false;
template <class Limits> thread_local SpareBuffers<Limits> SpareBuffers<Limits>::pool;

} // namespace cutsolid
