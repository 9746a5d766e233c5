#include "cutsolid/stock/bassshadethread.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "cutsolid/slfacets.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/basspacket.h"

namespace {

constexpr int32_t kFeatureOp = 5;

qxpos Place(const tagSLm4x4s& m, double x, double y, double z)
{
    const auto& a = m.m;
    return {static_cast<float>(x * a[0][0] + y * a[1][0] + z * a[2][0] + a[3][0]),
            static_cast<float>(x * a[0][1] + y * a[1][1] + z * a[2][1] + a[3][1]),
            static_cast<float>(x * a[0][2] + y * a[1][2] + z * a[2][2] + a[3][2])};
}

qxpos Turn(const tagSLm4x4s& m, double x, double y, double z)
{
    const auto& a = m.m;
    return {static_cast<float>(x * a[0][0] + y * a[1][0] + z * a[2][0]),
            static_cast<float>(x * a[0][1] + y * a[1][1] + z * a[2][1]),
            static_cast<float>(x * a[0][2] + y * a[1][2] + z * a[2][2])};
}

bool Agree(const qxpos n[3])
{
    auto close = [](double a, double b) { return std::fabs(a - b) <= 0.001; };
    for (int i = 1; i < 3; ++i) {
        if (!close(n[0].x, n[i].x) || !close(n[0].y, n[i].y) || !close(n[0].z, n[i].z))
            return false;
    }
    return true;
}

}  // namespace

BassShadeThread::BassShadeThread(SLbass* s, int32_t n) : stock(s)
{
    // The locks come first: if they cannot be made no thread exists to be waited for.
    const auto tiles = static_cast<size_t>(s->pExt->nTileCntX) * static_cast<size_t>(s->pExt->nTileCntY) + 1;
    tileLocks = std::make_unique<std::atomic_flag[]>(tiles);
    for (size_t i = 0; i < tiles; ++i)
        tileLocks[i].clear();
    try {
        for (int32_t i = 0; i < n; ++i) {
            threads.push_back(std::make_unique<ThreadRecord>());
            ThreadRecord* r = threads.back().get();
            r->thread = std::thread([this, i, r] { ThreadFunc(i, *r); });
        }
    } catch (...) {
        StopThreads();
        throw;
    }
}

BassShadeThread::~BassShadeThread() { StopThreads(); }

void BassShadeThread::StopThreads()
{
    for (auto& r : threads) {
        std::lock_guard<std::mutex> lock(r->mutex);
        r->quit = true;
        r->busy = true;
    }
    go.notify_all();
    for (auto& r : threads) {
        if (r->thread.joinable())
            r->thread.join();
    }
    threads.clear();
}

bool BassShadeThread::TakeChunk(int32_t& m, int32_t& from, int32_t& to)
{
    std::lock_guard<std::mutex> lock(workMutex);
    if (!counts)
        return false;
    while (position >= meshEnd) {
        if (++mesh > lastMesh) {
            counts = nullptr;  // drained
            return false;
        }
        meshEnd = counts[mesh];
        position = 0;
    }
    m = mesh;
    from = position;
    to = std::min(position + 9 * chunk, meshEnd);
    position = to;
    return true;
}

void BassShadeThread::ThreadFunc(int32_t index, ThreadRecord& self)
{
    std::unique_lock<std::mutex> lock(self.mutex);
    for (;;) {
        go.wait(lock, [&] { return self.busy; });
        if (self.quit)
            return;
        const SLbassExt* e = stock->pExt;
        const uint8_t colour = facets->colors && facets->triCount > 0 ? facets->colors[0] : 0;
        int32_t m = 0, from = 0, to = 0;
        while (TakeChunk(m, from, to)) {
            BassShader shader(
                e->nOpType, windowFirst.x, windowFirst.y, windowEnd.x, windowEnd.y,
                [this, index](SLbass*, int32_t count, const int32_t* z, const int32_t* w,
                              const tagNrm8x2s* rec, const int32_t* column,
                              const int32_t* row) { AddSpans(index, count, z, w, rec, column, row); });
            const double* v = facets->vtxBlocks[m];
            const float* nv = facets->nrmBlocks[m];
            for (int32_t k = from; k + 9 <= to; k += 9) {
                qxpos pos[3], nrm[3];
                for (int i = 0; i < 3; ++i) {
                    pos[i] = Place(*matrix, v[k + 3 * i], v[k + 3 * i + 1], v[k + 3 * i + 2]);
                    nrm[i] = Turn(*matrix, nv[k + 3 * i], nv[k + 3 * i + 1], nv[k + 3 * i + 2]);
                }
                shader.ShadeTriangle(stock, pos, nrm, colour, Agree(nrm) ? 0 : BassAux::Curved);
            }
        }
        self.busy = false;
        lock.unlock();
        done.notify_all();
        lock.lock();
    }
}

void BassShadeThread::LockTile(int32_t tileNo)
{
    std::atomic_flag& f = tileLocks[static_cast<size_t>(tileNo)];
    while (f.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
}

void BassShadeThread::UnlockTile(int32_t tileNo)
{
    tileLocks[static_cast<size_t>(tileNo)].clear(std::memory_order_release);
}

void BassShadeThread::AddSpans(int32_t index, int32_t count, const int32_t* z, const int32_t* w,
                               const tagNrm8x2s* rec, const int32_t* column, const int32_t* row)
{
    SLbassExt* e = stock->pExt;
    BassPacketTable& table = *e->pTileRecords;
    std::vector<int32_t>& touched = threads[static_cast<size_t>(index)]->touched;
    const bool featureOnly = e->nOpType == kFeatureOp && featureTiles;
    for (int32_t i = 0; i + 1 < count; i += 2) {
        const int32_t c = column[i], r = row[i];
        if (c < windowFirst.x || c >= windowEnd.x || r < windowFirst.y || r >= windowEnd.y)
            continue;
        const int32_t g = BassTileNo(*e, c, r);
        const bool xBoard = rec[i].aux & BassAux::XBoard;
        const BassBarList& list = xBoard ? e->pBoards->xBoards[static_cast<size_t>(g)]
                                         : e->pBoards->yBoards[static_cast<size_t>(g)];
        if (list.empty())
            continue;
        if (featureOnly && !std::binary_search(featureTiles->begin(), featureTiles->end(), g))
            continue;
        tagNrm8x2s hiRec = rec[i + 1];
        int32_t hiZ = z[i + 1], hiW = w[i + 1];
        if (hiRec.aux & 2) {
            hiRec = rec[i];
            hiZ = z[i];
            hiW = 0;
        }
        LockTile(g);
        const size_t slot = table.Slot(g);
        if (table.xLists[slot].records.empty() && table.yLists[slot].records.empty())
            touched.push_back(g);
        table.AddSpan(g, z[i], w[i], rec[i], hiZ, hiW, hiRec);
        UnlockTile(g);
    }
}

std::vector<int32_t> BassShadeThread::Run(const tagfacets* f, const tagSLm4x4s* m,
                                          const std::vector<int32_t>* feature)
{
    std::vector<int32_t> out;
    if (!f || !m || f->blockCount <= 0 || !stock->pExt->pTileRecords || !stock->pExt->pBoards)
        return out;
    std::vector<int32_t> sortedFeature;
    if (feature) {
        sortedFeature = *feature;
        std::sort(sortedFeature.begin(), sortedFeature.end());
    }
    {
        std::lock_guard<std::mutex> lock(workMutex);
        facets = f;
        matrix = m;
        featureTiles = feature ? &sortedFeature : nullptr;
        windowFirst = {0, 0};
        windowEnd = {stock->pExt->nTileCntX, stock->pExt->nTileCntY};
        position = 0;
        mesh = 0;
        meshEnd = f->blockSizes[0];
        lastMesh = f->blockCount - 1;
        counts = f->blockSizes;
    }
    for (auto& r : threads) {
        std::lock_guard<std::mutex> lock(r->mutex);
        r->busy = true;
    }
    go.notify_all();
    for (auto& r : threads) {
        std::unique_lock<std::mutex> lock(r->mutex);
        done.wait(lock, [&] { return !r->busy; });
        out.insert(out.end(), r->touched.begin(), r->touched.end());
        r->touched.clear();
    }
    std::lock_guard<std::mutex> lock(workMutex);
    facets = nullptr;
    matrix = nullptr;
    featureTiles = nullptr;
    counts = nullptr;
    position = meshEnd = mesh = 0;
    lastMesh = -1;
    return out;
}

BassShadeThread* BassGetShadeThread(SLbass* stock)
{
    SLbassExt* e = stock ? stock->pExt : nullptr;
    if (!e || !e->pBoards)
        return nullptr;
    if (!e->pShadeThread)
        e->pShadeThread = new BassShadeThread(stock, e->nWorkers1);
    return e->pShadeThread;
}
