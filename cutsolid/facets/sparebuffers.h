// Large buffers of released meshes and trees, kept per thread for the next build (internal).
#pragma once

#include <cstddef>
#include <cstdlib>

namespace cutsolid {

// A tool build makes triangle sets and trees of thousands of triangles and frees the previous build's;
// given back to the heap, those megabytes go back to the system (or the heap top is trimmed) and every
// page faults in again on the next build, which costs more than the build. Buffers come back
// uninitialised, as from malloc, and are released with std::free when not kept. A pool keeps at most
// `Keep` buffers of at least `MinBytes` each and `MaxTotal` bytes in all; each set of limits has its
// own pool per thread.
template <int Keep, std::size_t MinBytes, std::size_t MaxTotal> class SpareBuffers {
public:
    // The smallest kept buffer of at least `bytes`, or a new one; null when out of memory.
    static void* Take(std::size_t bytes) { return closed ? std::malloc(bytes) : pool.TakeKept(bytes); }

    // Keeps a buffer of `bytes` (at least) or frees it; null is ignored.
    static void Give(void* p, std::size_t bytes) {
        if (p != nullptr && (closed || !pool.KeepBuffer(p, bytes))) std::free(p);
    }

    ~SpareBuffers() {
        while (count_ > 0)
            std::free(entries_[--count_].p);
        // Trees and sets released by later thread-exit destructors are freed directly.
        closed = true;
    }

private:
    void* TakeKept(std::size_t bytes) {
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

    bool KeepBuffer(void* p, std::size_t bytes) {
        if (bytes < MinBytes || count_ == Keep || total_ + bytes > MaxTotal) return false;
        entries_[count_++] = {p, bytes};
        total_ += bytes;
        return true;
    }

    struct Entry {
        void* p;
        std::size_t bytes;
    };
    Entry entries_[Keep];
    int count_ = 0;
    std::size_t total_ = 0;

    static thread_local bool closed;
    static thread_local SpareBuffers pool;
};

template <int Keep, std::size_t MinBytes, std::size_t MaxTotal>
thread_local bool SpareBuffers<Keep, MinBytes, MaxTotal>::closed = false;
template <int Keep, std::size_t MinBytes, std::size_t MaxTotal>
thread_local SpareBuffers<Keep, MinBytes, MaxTotal> SpareBuffers<Keep, MinBytes, MaxTotal>::pool;

} // namespace cutsolid
