// The stock's own thread group for the single-call subtraction: threads share the
// triangles of one tool facet set in chunks and record the spans in the stock's
// packet table, one spin lock per tile.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "cutsolid/slview.h"
#include "cutsolid/stock/bassshader.h"

struct tagfacets;

class BassShadeThread {
public:
    static constexpr int32_t kChunk = 6;  // triangles handed out at a time

    struct ThreadRecord {
        std::thread thread;
        bool quit = false;
        std::vector<int32_t> touched;  // tile numbers this thread recorded first in the run
        bool busy = false;
        std::mutex mutex;
    };

    // Starts n threads (none when n <= 0). Throws std::system_error when a thread
    // cannot be started, after stopping the ones that were.
    BassShadeThread(SLbass* stock, int32_t n);
    BassShadeThread(const BassShadeThread&) = delete;
    BassShadeThread& operator=(const BassShadeThread&) = delete;
    ~BassShadeThread();

    // Rasterises facets placed by matrix over the whole grid into the stock's packet
    // table (which must exist) and returns the touched tile numbers, thread by thread.
    // featureTiles, when given, limits recording to those tiles (feature searches).
    std::vector<int32_t> Run(const tagfacets* facets, const tagSLm4x4s* matrix,
                             const std::vector<int32_t>* featureTiles = nullptr);

    int32_t ThreadCount() const { return static_cast<int32_t>(threads.size()); }

    SLbass* stock;
    const tagfacets* facets = nullptr;
    const tagSLm4x4s* matrix = nullptr;
    std::vector<std::unique_ptr<ThreadRecord>> threads;
    std::condition_variable_any go;
    std::condition_variable_any done;
    std::mutex workMutex;
    int32_t position = 0;
    int32_t meshEnd = 0;
    int32_t lastMesh = -1;
    int32_t mesh = 0;
    const int32_t* counts = nullptr;
    int32_t chunk = kChunk;
    std::unique_ptr<std::atomic_flag[]> tileLocks;
    tagSLintpos windowFirst{0, 0};
    tagSLintpos windowEnd{0, 0};
    const std::vector<int32_t>* featureTiles = nullptr;

private:
    void ThreadFunc(int32_t index, ThreadRecord& self);
    // Next chunk of coordinates [from, to) of mesh m; false once the run is drained.
    bool TakeChunk(int32_t& m, int32_t& from, int32_t& to);
    void AddSpans(int32_t index, int32_t count, const int32_t* z, const int32_t* w, const tagNrm8x2s* rec,
                  const int32_t* column, const int32_t* row);
    void LockTile(int32_t tileNo);
    void UnlockTile(int32_t tileNo);
    void StopThreads();
};

// The stock's thread group, created with nWorkers1 threads on first use; null when
// the stock has no grid.
BassShadeThread* BassGetShadeThread(SLbass* stock);
