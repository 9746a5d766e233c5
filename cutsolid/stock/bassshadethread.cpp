/*
 * Shades the triangles of a facet set on a pool of worker threads and files the resulting spans in
 * the stock's per-tile records. Run publishes the job under workMutex, raises each worker's busy
 * flag and waits until all have dropped it, while the workers draw runs of triangles from one
 * shared cursor. Each run goes through its own BassShader, whose callback stores the spans under a
 * lock per tile. The workers also list tiles they found empty, and Run gathers those lists. The
 * threads outlive a job and end in Stop.
 */
#include "cutsolid/stock/bassshadethread.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/bassfeature.h"
#include "cutsolid/stock/bassmerge.h"
#include "cutsolid/stock/basspacket.h"

namespace {

constexpr uint8_t kPlaceholder = 0x02;

qxpos ToSingle(const qxpos& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

bool Agree(const qxpos& a, const qxpos& b) {
    return std::fabs(a.x - b.x) <= 0.001 && std::fabs(a.y - b.y) <= 0.001 && std::fabs(a.z - b.z) <= 0.001;
}

// Spin lock for one tile. Waiters poll with plain reads between attempts, and the release on
// unlock makes one thread's record changes visible to the next. A thread must not lock a tile it
// already holds, or it spins for ever.
class TileLock {
public:
    explicit TileLock(std::atomic_flag& f) : f_(f) {
        while (f_.test_and_set(std::memory_order_acquire))
            while (f_.test(std::memory_order_relaxed))
                std::this_thread::yield();
    }
    ~TileLock() { f_.clear(std::memory_order_release); }
    TileLock(const TileLock&) = delete;
    TileLock& operator=(const TileLock&) = delete;

private:
    std::atomic_flag& f_;
};

} // namespace

BassShadeThread::BassShadeThread(SLbass* s, int32_t n) : stock(s) {
    const SLbassExt* e = s->pExt;
    // Tiles are numbered from 1, so the extra entry lets a tile number index the locks directly;
    // entry 0 goes unused.
    lockCount = e->nTileCntX * e->nTileCntY + 1;
    // The locks exist before any thread starts, so a failed allocation leaves nothing to wait for.
    tileLocks = std::make_unique<std::atomic_flag[]>(static_cast<size_t>(lockCount));
    n = std::max(n, 1);
    // Every record exists before the first thread starts: the threads index the vector.
    for (int32_t i = 0; i < n; ++i)
        threads.push_back(std::make_unique<ThreadRecord>());
    try {
        for (int32_t i = 0; i < n; ++i)
            threads[static_cast<size_t>(i)]->thread = std::thread([this, i] { ThreadFunc(i); });
    } catch (...) {
        // The destructor does not run when the constructor throws, and destroying a joinable
        // std::thread ends the program, so the threads already started are joined here.
        Stop();
        throw;
    }
}

BassShadeThread::~BassShadeThread() {
    Stop();
}

void BassShadeThread::Stop() {
    for (auto& r : threads) {
        // A worker holds its record's mutex for a whole job, so this waits until a running one is
        // finished. busy goes up with quit because the workers' wait tests busy alone.
        std::lock_guard<std::mutex> lock(r->mutex);
        r->quit = true;
        r->busy = true;
    }
    go.notify_all();
    for (auto& r : threads)
        if (r->thread.joinable()) r->thread.join();
    threads.clear();
}

void BassShadeThread::ThreadFunc(int32_t index) {
    ThreadRecord& r = *threads[static_cast<size_t>(index)];
    std::unique_lock<std::mutex> lock(r.mutex);
    for (;;) {
        go.wait(lock, [&] { return r.busy; });
        if (r.quit) return;
        for (;;) {
            int32_t m, begin, end;
            {
                std::lock_guard<std::mutex> work(workMutex);
                if (!counts) break;
                if (position == meshEnd) {
                    if (++mesh > lastMesh) {
                        counts = nullptr; // drained
                        break;
                    }
                    meshEnd = counts[mesh];
                    position = 0;
                }
                begin = position;
                // Nine values make one triangle, so with chunk 10 a mesh of 180 values is handed
                // out as 0-90 and 90-180. An empty mesh yields the run 0 to 0, and the next pass
                // moves on.
                end = std::min(position + 9 * chunk, meshEnd);
                position = end;
                m = mesh;
            }
            ShadeChunk(index, m, begin, end);
        }
        r.busy = false;
        lock.unlock();
        done.notify_all();
        lock.lock();
    }
}

void BassShadeThread::ShadeChunk(int32_t index, int32_t meshIndex, int32_t begin, int32_t end) {
    const SLbassExt* e = stock->pExt;
    BassShader shader(e->nOpType, windowX0, windowY0, windowX1, windowY1,
                      [this, index](SLbass* s, int32_t n, const int32_t* z, const int32_t* w,
                                    const tagNrm8x2s* rec, const int32_t* column,
                                    const int32_t* row) { AddSpans(index, s, n, z, w, rec, column, row); });
    const double* v = facets->vtxBlocks[meshIndex];
    const float* f = facets->nrmBlocks[meshIndex];
    const int32_t colour = facets->colors ? facets->colors[0] : 0;
    for (int32_t i = begin; i + 9 <= end; i += 9) {
        qxpos pos[3], nrm[3];
        for (int k = 0; k < 3; ++k) {
            const int32_t at = i + 3 * k;
            // Positions stay double, as the pipeline and the serial path place them: rounded to
            // float, a level near a half step moves and the cut no longer matches theirs.
            pos[k] = slMultiM4x4({v[at], v[at + 1], v[at + 2]}, matrix);
            nrm[k] = ToSingle(slMultiM3x3({f[at], f[at + 1], f[at + 2]}, matrix));
        }
        // 64 is the flag bit that ShadeTriangle keeps as curved.
        const int32_t curved = Agree(nrm[0], nrm[1]) && Agree(nrm[0], nrm[2]) ? 0 : 64;
        shader.ShadeTriangle(stock, pos, nrm, colour, curved);
    }
}

void BassShadeThread::AddSpans(int32_t index, SLbass* s, int32_t count, const int32_t* z, const int32_t* w,
                               const tagNrm8x2s* rec, const int32_t* column, const int32_t* row) {
    SLbassExt* e = s->pExt;
    const std::vector<int32_t>* filter =
        e->nOpType == 5 && e->pFeaturePick ? e->pFeaturePick->pTileList : nullptr;
    ThreadRecord& r = *threads[static_cast<size_t>(index)];
    for (int32_t i = 0; i + 1 < count; i += 2) {
        if (column[i] < windowX0 || column[i] >= windowX1 || row[i] < windowY0 || row[i] >= windowY1)
            continue;
        // With 10 tiles per row, column 3 of row 2 is tile 1 + 3 + 20 = 24.
        const int32_t g = 1 + column[i] + row[i] * e->nTileCntX;
        if (g < 1 || g >= lockCount) continue;
        const int32_t board = (rec[i].aux & BassAux::XBoard) ? 128 : 0;
        const BassBarList& list =
            board ? e->pBoards->xBoards[static_cast<size_t>(g)] : e->pBoards->yBoards[static_cast<size_t>(g)];
        if (list.empty()) continue;
        // The binary search needs the picked tile list in ascending order.
        if (filter && !std::binary_search(filter->begin(), filter->end(), g)) continue;
        BassPacketList* own = BassTileRecords(e, g, board);
        BassPacketList* other = BassTileRecords(e, g, board ? 0 : 128);
        if (!own || !other) continue;
        // When the upper end is marked, the span closes at the lower end's z and record, with w 0.
        const bool placeholder = (rec[i + 1].aux & kPlaceholder) != 0;
        const int32_t hiZ = placeholder ? z[i] : z[i + 1];
        const int32_t hiW = placeholder ? 0 : w[i + 1];
        const tagNrm8x2s& hiRec = placeholder ? rec[i] : rec[i + 1];
        // The emptiness test and the insertion share one lock, otherwise two workers could both
        // find the tile empty and both list it. The lock goes by tile, not by direction, since the
        // test reads the records of both.
        TileLock lock(tileLocks[static_cast<size_t>(g)]);
        if (own->records.empty() && other->records.empty()) r.touched.push_back(g);
        e->pTileRecords->AddSpan(g, z[i], w[i], rec[i], hiZ, hiW, hiRec);
    }
}

void BassShadeThread::Run(const tagfacets* f, const tagSLm4x4s* m, std::vector<int32_t>& touched) {
    const SLbassExt* e = stock->pExt;
    {
        std::lock_guard<std::mutex> work(workMutex);
        facets = f;
        matrix = m;
        windowX0 = windowY0 = 0;
        windowX1 = e->nTileCntX;
        windowY1 = e->nTileCntY;
        position = 0;
        mesh = 0;
        lastMesh = f->blockCount - 1;
        meshEnd = f->blockCount > 0 ? f->blockSizes[0] : 0;
        // Without meshes counts stays null, which the workers read as nothing left to do.
        counts = f->blockCount > 0 ? f->blockSizes : nullptr;
    }
    for (auto& r : threads) {
        std::lock_guard<std::mutex> lock(r->mutex);
        // Raised only after the job is published: a worker let through earlier would find counts
        // null and go idle again.
        r->busy = true;
    }
    go.notify_all();
    for (auto& r : threads) {
        std::unique_lock<std::mutex> lock(r->mutex);
        done.wait(lock, [&] { return !r->busy; });
        touched.insert(touched.end(), r->touched.begin(), r->touched.end());
        r->touched.clear();
    }
    std::lock_guard<std::mutex> work(workMutex);
    // The facets and the matrix are borrowed and must stay valid up to here; by now every worker
    // has dropped its busy flag.
    facets = nullptr;
    matrix = nullptr;
    counts = nullptr;
}
