// Triangle trees over facet meshes and triangle sets: a top-down build that halves each run at
// the mean centroid along the axis of largest centroid variance, then flattened into the
// three-word query form whose boxes come from a pooled allocator.
#include "cutsolid/collision/aabbtree.h"

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Large buffers (query nodes, box blocks) of released trees, kept per thread for the next build. A tool
// build makes trees of thousands of triangles and frees the previous build's; given back to the heap,
// those megabytes go back to the system and every page faults in again on the next build, which costs
// more than building the trees. Buffers come back uninitialised, as from malloc.
class SpareBuffers {
public:
    ~SpareBuffers() {
        while (count_ > 0)
            std::free(entries_[--count_].p);
        closed = true;
    }

    // The smallest kept buffer of at least `bytes`, or a new one; null when out of memory.
    void* Take(size_t bytes) {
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

    // Keeps a buffer of `bytes` (at least); false when it is not kept and the caller frees it.
    bool Give(void* p, size_t bytes) {
        if (bytes < kMinBytes || count_ == kKeep || total_ + bytes > kMaxTotal) return false;
        entries_[count_++] = {p, bytes};
        total_ += bytes;
        return true;
    }

    static thread_local bool closed;

private:
    static constexpr int kKeep = 12;
    static constexpr size_t kMinBytes = 64 * 1024;
    static constexpr size_t kMaxTotal = 16 * 1024 * 1024;
    struct Entry {
        void* p;
        size_t bytes;
    };
    Entry entries_[kKeep];
    int count_ = 0;
    size_t total_ = 0;
};

thread_local bool SpareBuffers::closed = false;
thread_local SpareBuffers tSpare;

void* TakeBuffer(size_t bytes) {
    return SpareBuffers::closed ? std::malloc(bytes) : tSpare.Take(bytes);
}

void GiveBuffer(void* p, size_t bytes) {
    if (p != nullptr && (SpareBuffers::closed || !tSpare.Give(p, bytes))) std::free(p);
}

// Vertex source of a build: a mesh's polygon array or a set's blocks.
struct TriangleSource {
    tagfacetlist** polygons = nullptr;
    const tagfacets* set = nullptr;

    void Vertices(int32_t i, qxpos out[3]) const {
        if (polygons) {
            const qxpos* v = polygons[i]->vtx;
            out[0] = v[0];
            out[1] = v[1];
            out[2] = v[2];
            return;
        }
        const double* v = SetTriangleValues(*set, i);
        for (int k = 0; k < 3; ++k)
            out[k] = ValuesVertex(v, k);
    }
};

double Get3(const qxpos& p, int a) {
    return a == 0 ? p.x : (a == 1 ? p.y : p.z);
}

void FreeBuildTree(AABBBuildTree* tree) {
    if (!tree) return;
    std::free(tree->indices);
    std::free(tree->store);
    std::free(tree);
}

void ReturnQueryBoxes(tagaabbtreemodel* model) {
    AABBQueryNodes* q = model->query;
    if (!q || !q->nodes) return;
    for (int32_t i = 0; i < q->count; ++i) {
        tagaabbbox* b = q->nodes[i].box;
        while (b) {
            tagaabbbox* next = b->next;
            ReturnBox(model, b);
            b = next;
        }
        q->nodes[i].box = nullptr;
    }
}

// Releases the model record with its pool and trees, and clears the owner's slot.
void ReleaseModel(tagaabbtreemodel*& slot) {
    slot = slDestroyAABBTreeModel(slot);
}

// Per-triangle data kept parallel to the build tree's index list and permuted with it, so that
// every run reads a contiguous stretch of memory.
struct TriangleEntry {
    double centroid[3];
    double lo[3], hi[3];
};

// Box of a node's run; leaves stay leaves, larger runs are split (step C of the build).
bool FitTriangleNodes(AABBBuildTree* tree, std::vector<TriangleEntry>& entries, int32_t capacity) {
    std::vector<tagaabbtreenode*> pending{tree->root};
    while (!pending.empty()) {
        tagaabbtreenode* node = pending.back();
        pending.pop_back();
        TriangleEntry* run = entries.data() + (node->run - tree->indices);
        const int32_t len = node->runLength;
        double mn[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                        std::numeric_limits<double>::max()};
        double mx[3] = {-mn[0], -mn[1], -mn[2]};
        // The box and the centroid sum in one pass over the run; the sum keeps the run's order.
        double mean[3] = {0, 0, 0};
        for (int32_t j = 0; j < len; ++j) {
            for (int a = 0; a < 3; ++a) {
                if (run[j].lo[a] < mn[a]) mn[a] = run[j].lo[a];
                if (run[j].hi[a] > mx[a]) mx[a] = run[j].hi[a];
                mean[a] += run[j].centroid[a];
            }
        }
        for (int a = 0; a < 3; ++a) {
            node->c[a] = (mx[a] + mn[a]) * 0.5;
            node->h[a] = (mx[a] - mn[a]) * 0.5;
        }
        node->childPair = 0;
        if (len == 1) continue;

        for (double& m : mean)
            m /= len;
        double var[3] = {0, 0, 0};
        for (int32_t j = 0; j < len; ++j) {
            for (int a = 0; a < 3; ++a) {
                const double d = run[j].centroid[a] - mean[a];
                var[a] += d * d;
            }
        }
        int axis;
        if (var[1] > var[0]) {
            axis = var[1] < var[2] ? 2 : 1;
        } else {
            axis = var[0] < var[2] ? 2 : 0;
        }
        int32_t k = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            k = 0;
            for (int32_t j = 0; j < len; ++j) {
                if (run[j].centroid[axis] > mean[axis]) {
                    std::swap(node->run[j], node->run[k]);
                    std::swap(run[j], run[k]);
                    ++k;
                }
            }
            if (k != 0 && k != len) break;
            axis = (axis + 1) % 3;
        }
        // No axis divides the run only when every centroid is the same point: any split is as good for
        // queries, and halving keeps the build from going quadratic on a degenerate mesh.
        if (k == 0 || k == len) k = len / 2;

        if (tree->nodeCounter + 1 >= capacity) return false;
        tagaabbtreenode* pair = tree->store + tree->nodeCounter;
        tree->nodeCounter += 2;
        node->childPair = reinterpret_cast<uintptr_t>(pair) | 1u;
        pair[0] = tagaabbtreenode{};
        pair[1] = tagaabbtreenode{};
        pair[0].run = node->run;
        pair[0].runLength = k;
        pair[1].run = node->run + k;
        pair[1].runLength = len - k;
        // The first child's subtree is fitted before the second's.
        pending.push_back(&pair[1]);
        pending.push_back(&pair[0]);
    }
    return true;
}

// Copies the build tree into the query array, depth first (step D); false on inconsistency.
bool FlattenTriangleTree(tagaabbtreemodel* model, AABBBuildTree* tree, int32_t count) {
    tagoptaabbtreenode* nodes = model->query->nodes;
    int32_t next = 1;
    std::vector<std::pair<const tagaabbtreenode*, tagoptaabbtreenode*>> pending{{tree->root, &nodes[0]}};
    while (!pending.empty()) {
        auto [src, dst] = pending.back();
        pending.pop_back();
        tagaabbbox* box = TakeBox(model);
        if (!box) return false;
        box->cx = src->c[0];
        box->cy = src->c[1];
        box->cz = src->c[2];
        box->hx = src->h[0];
        box->hy = src->h[1];
        box->hz = src->h[2];
        dst->box = box;
        dst->origin = 0;
        const tagaabbtreenode* kids = BuildChildren(*src);
        if (!kids) {
            dst->children = static_cast<uint64_t>(src->run[0]) * 2 + 1;
            continue;
        }
        if (next + 1 >= count) return false;
        tagoptaabbtreenode* pair = nodes + next;
        next += 2;
        dst->children = reinterpret_cast<uintptr_t>(pair);
        pending.push_back({&kids[1], &pair[1]});
        pending.push_back({&kids[0], &pair[0]});
    }
    return next == count;
}

// Working memory of a build, kept per thread: a tool build makes several trees of a few thousand
// triangles each, and fresh zeroed blocks of that size cost more in page faults than the build.
struct BuildScratch {
    std::vector<int32_t> indices;
    std::vector<tagaabbtreenode> store;
    std::vector<TriangleEntry> entries;
};

// Steps 4 to 7 of a triangle-tree build on a model whose owner has n >= 2 triangles.
long BuildTriangleTree(tagaabbtreemodel* model, const TriangleSource& src, int32_t n) {
    ClearAABBTreeModel(model);
    const int32_t count = 2 * n - 1;
    thread_local BuildScratch scratch;
    try {
        scratch.indices.resize(static_cast<size_t>(n));
        scratch.store.resize(static_cast<size_t>(count));
        scratch.entries.resize(static_cast<size_t>(n));
    } catch (...) {
        return -6;
    }
    AABBBuildTree tree{};
    tree.indices = scratch.indices.data();
    tree.store = scratch.store.data();
    for (int32_t i = 0; i < n; ++i)
        tree.indices[i] = i;
    tree.nodeCounter = 1;
    tree.root = tree.store;
    *tree.root = tagaabbtreenode{};
    tree.root->run = tree.indices;
    tree.root->runLength = n;

    std::vector<TriangleEntry>& entries = scratch.entries;
    // One third rounded to single precision, applied in double precision.
    constexpr double kThird = 0.3333333432674408;
    for (int32_t i = 0; i < n; ++i) {
        qxpos v[3];
        src.Vertices(i, v);
        TriangleEntry& e = entries[static_cast<size_t>(i)];
        e.centroid[0] = (v[0].x + v[1].x + v[2].x) * kThird;
        e.centroid[1] = (v[0].y + v[1].y + v[2].y) * kThird;
        e.centroid[2] = (v[0].z + v[1].z + v[2].z) * kThird;
        for (int a = 0; a < 3; ++a) {
            const double c0 = Get3(v[0], a), c1 = Get3(v[1], a), c2 = Get3(v[2], a);
            e.lo[a] = std::min(c0, std::min(c1, c2));
            e.hi[a] = std::max(c0, std::max(c1, c2));
        }
    }
    if (!FitTriangleNodes(&tree, entries, count) || tree.nodeCounter != count) return -604;

    model->query = static_cast<AABBQueryNodes*>(std::calloc(1, sizeof(AABBQueryNodes)));
    if (!model->query) return -6;
    // Every node is written by the flattening, which checks that it filled them all.
    model->query->nodes =
        static_cast<tagoptaabbtreenode*>(TakeBuffer(static_cast<size_t>(count) * sizeof(tagoptaabbtreenode)));
    if (!model->query->nodes) return -604;
    // The count is published only once every node holds a box, so a failed build never walks
    // unwritten nodes when it is cleared.
    model->query->count = 0;
    if (!ReserveBoxes(model, count)) return -6;
    if (!FlattenTriangleTree(model, &tree, count)) return -604;
    model->query->count = count;
    model->kind = 0;
    return 0;
}

} // namespace

namespace {

size_t BlockBytes(int32_t capacity) {
    return sizeof(AABBBoxBlock) + sizeof(tagaabbbox) * static_cast<size_t>(capacity);
}

AABBBoxBlock* NewBlock(tagaabbtreemodel* model, int32_t capacity) {
    auto* block = static_cast<AABBBoxBlock*>(TakeBuffer(BlockBytes(capacity)));
    if (!block) return nullptr;
    block->previous = model->blocks;
    block->used = 0;
    block->capacity = capacity;
    model->blocks = block;
    return block;
}

} // namespace

bool ReserveBoxes(tagaabbtreemodel* model, int32_t count) {
    const int32_t left = model->blocks ? model->blocks->capacity - model->blocks->used : 0;
    const int32_t lacking = count - model->freeCount - left;
    if (lacking <= 0) return true;
    // The rest of the newest block stays usable: it is threaded onto the free list first.
    for (int32_t i = 0; i < left; ++i)
        ReturnBox(model, &model->blocks->Boxes()[model->blocks->used++]);
    return NewBlock(model, lacking) != nullptr;
}

tagaabbbox* TakeBox(tagaabbtreemodel* model) {
    tagaabbbox* box = model->freeBoxes;
    if (box) {
        model->freeBoxes = box->next;
        --model->freeCount;
    } else {
        // Boxes come from the newest block in order, so a small tree touches only the pages it
        // uses instead of threading a free list through the whole block.
        if (!model->blocks || model->blocks->used == model->blocks->capacity) {
            if (!NewBlock(model, kBoxesPerBlock)) return nullptr;
        }
        box = &model->blocks->Boxes()[model->blocks->used++];
    }
    box->next = nullptr;
    return box;
}

void ReturnBox(tagaabbtreemodel* model, tagaabbbox* box) {
    box->next = model->freeBoxes;
    model->freeBoxes = box;
    ++model->freeCount;
}

tagaabbtreemodel* slCreateAABBTreeModel() {
    return static_cast<tagaabbtreemodel*>(std::calloc(1, sizeof(tagaabbtreemodel)));
}

void ClearAABBTreeModel(tagaabbtreemodel* model) {
    if (!model) return;
    FreeBuildTree(model->triangleBuild);
    model->triangleBuild = nullptr;
    std::free(model->stockBuild);
    model->stockBuild = nullptr;
    if (model->query) {
        // The boxes of the old tree go back to the pool, so rebuilding does not grow it.
        ReturnQueryBoxes(model);
        // Node arrays are as long as their published count (zero while a build had not finished).
        GiveBuffer(model->query->nodes,
                   static_cast<size_t>(model->query->count) * sizeof(tagoptaabbtreenode));
        std::free(model->query);
        model->query = nullptr;
    }
}

tagaabbtreemodel* slDestroyAABBTreeModel(tagaabbtreemodel* model) {
    if (!model) return nullptr;
    ClearAABBTreeModel(model);
    while (model->blocks) {
        AABBBoxBlock* previous = model->blocks->previous;
        GiveBuffer(model->blocks, BlockBytes(model->blocks->capacity));
        model->blocks = previous;
    }
    model->freeBoxes = nullptr;
    model->freeCount = 0;
    std::free(model);
    return nullptr;
}

long slBuildAABBTreeModelFacet(SLfacet* mesh) {
    if (!mesh || !mesh->head) return -603;
    int32_t n = 0;
    for (const tagfacetlist* p = mesh->head; p; p = p->next) {
        if (p->count != 3) return -628;
        ++n;
    }
    mesh->triCount = n;
    mesh->vtxCount = 3 * n;
    if (!mesh->tree) {
        mesh->tree = slCreateAABBTreeModel();
        if (!mesh->tree) return -6;
    }
    std::free(mesh->triIndex);
    mesh->triIndex = static_cast<tagfacetlist**>(std::calloc(static_cast<size_t>(n), sizeof(tagfacetlist*)));
    if (!mesh->triIndex) {
        ReleaseModel(mesh->tree);
        return -6;
    }
    int32_t i = 0;
    for (tagfacetlist* p = mesh->head; p; p = p->next)
        mesh->triIndex[i++] = p;

    if (slTriangleCheckTopology(mesh) != 0 || n < 2) {
        ReleaseModel(mesh->tree);
        return -603;
    }
    TriangleSource src;
    src.polygons = mesh->triIndex;
    const long rc = BuildTriangleTree(mesh->tree, src, n);
    if (rc != 0) ReleaseModel(mesh->tree);
    return rc;
}

long slBuildAABBTreeModelFacets(tagfacets* set) {
    if (!set) return -603;
    if (set->triCount < 0) return set->triCount;
    if (set->triCount < 2) {
        ReleaseModel(set->tree);
        return -603;
    }
    if (!set->tree) {
        set->tree = slCreateAABBTreeModel();
        if (!set->tree) return -6;
    }
    TriangleSource src;
    src.set = set;
    const long rc = BuildTriangleTree(set->tree, src, set->triCount);
    if (rc != 0) ReleaseModel(set->tree);
    return rc;
}

long TreeDumpOpt(int64_t* out, tagoptaabbtreenode* node) {
    if (!node) return 0;
    long count = 0;
    std::vector<const tagoptaabbtreenode*> pending{node};
    while (!pending.empty()) {
        const tagoptaabbtreenode* n = pending.back();
        pending.pop_back();
        if (IsLeaf(*n)) {
            if (out) out[count] = LeafPrimitive(*n);
            ++count;
            continue;
        }
        const tagoptaabbtreenode* kids = ChildPair(*n);
        pending.push_back(kids + 1);
        pending.push_back(kids);
    }
    return count;
}
