// The stock's own thread group for the single-call subtraction: its threads share the
// triangles of one tool facet set in chunks, rasterise them and record the spans in
// the stock's packet table, one spin lock per tile.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/stock/bassshader.h"

class BassShadeThread {
public:
    struct ThreadRecord {
        std::thread thread;
        bool quit = false;
        std::vector<int32_t> touched; // tiles this thread gave their first span in the current run
        bool busy = false;            // set by the caller to start a run, cleared when done
        std::mutex mutex;
    };

    // Starts n threads (at least one); throws std::system_error when one cannot be started.
    BassShadeThread(SLbass* stock, int32_t n);
    ~BassShadeThread();
    BassShadeThread(const BassShadeThread&) = delete;
    BassShadeThread& operator=(const BassShadeThread&) = delete;

    void ThreadFunc(int32_t index);
    void AddSpans(int32_t index, SLbass* stock, int32_t count, const int32_t* z, const int32_t* w,
                  const tagNrm8x2s* rec, const int32_t* column, const int32_t* row);

    // One run: rasterises every triangle of facets placed by matrix over the whole grid,
    // and appends the touched tiles of each thread, in thread order, to touched.
    void Run(const tagfacets* facets, const tagSLm4x4s* matrix, std::vector<int32_t>& touched);

    SLbass* stock;
    const tagfacets* facets = nullptr;
    const tagSLm4x4s* matrix = nullptr;
    std::vector<std::unique_ptr<ThreadRecord>> threads;
    // Each record's mutex guards its busy flag, so the broadcasts need a condition
    // variable that may be waited on with several mutexes.
    std::condition_variable_any go;
    std::condition_variable_any done;
    std::mutex workMutex;
    int32_t position = 0;
    int32_t meshEnd = 0;
    int32_t lastMesh = -1;
    int32_t mesh = 0;
    const int32_t* counts = nullptr;
    int32_t chunk = 6;
    std::unique_ptr<std::atomic_flag[]> tileLocks;
    int32_t lockCount = 0;
    int32_t windowX0 = 0, windowY0 = 0, windowX1 = 0, windowY1 = 0;

private:
    void ShadeChunk(int32_t index, int32_t meshIndex, int32_t begin, int32_t end);
    void Stop();
};
