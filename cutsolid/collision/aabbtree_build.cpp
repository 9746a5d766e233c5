// Triangle trees over facet meshes and triangle sets: a top-down build that halves each run at
// the mean centroid along the axis of largest centroid variance, written straight into the
// three-word query form whose boxes come from a pooled allocator; and trees of sets made of two
// parts, joined from the parts' trees under a new root.
#include "cutsolid/collision/aabbtree.h"

#include "cutsolid/facets/sparebuffers.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Query nodes and box blocks of released trees, kept per thread: a tool build releases twelve.
using TreeBuffers = cutsolid::SpareBuffers<24, 4 * 1024, 16 * 1024 * 1024>;

void* TakeBuffer(size_t bytes) {
    return TreeBuffers::Take(bytes);
}

void GiveBuffer(void* p, size_t bytes) {
    TreeBuffers::Give(p, bytes);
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

// Per-triangle data of a build: the triangle's index, centroid and box, permuted as runs are split
// so that every run reads a contiguous stretch of memory.
struct TriangleEntry {
    double centroid[3];
    double lo[3], hi[3];
    int32_t index;
};

// A node still to be fitted: its slot in the query array and its run of entries.
struct PendingRun {
    int32_t node;
    int32_t start;
    int32_t length;
};

// Working memory of a build, kept per thread: a tool build makes several trees of a few thousand
// triangles each, and fresh zeroed blocks of that size cost more in page faults than the build.
struct BuildScratch {
    std::vector<TriangleEntry> entries;
    std::vector<PendingRun> pending;
};

// The box of one triangle, as the build and the root of a joined tree take it.
inline void TriangleBounds(const qxpos v[3], double lo[3], double hi[3]) {
    for (int a = 0; a < 3; ++a) {
        const double c0 = Get3(v[0], a), c1 = Get3(v[1], a), c2 = Get3(v[2], a);
        lo[a] = std::min(c0, std::min(c1, c2));
        hi[a] = std::max(c0, std::max(c1, c2));
    }
}

void WriteBox(tagaabbbox* box, const double mn[3], const double mx[3]) {
    box->cx = (mx[0] + mn[0]) * 0.5;
    box->cy = (mx[1] + mn[1]) * 0.5;
    box->cz = (mx[2] + mn[2]) * 0.5;
    box->hx = (mx[0] - mn[0]) * 0.5;
    box->hy = (mx[1] - mn[1]) * 0.5;
    box->hz = (mx[2] - mn[2]) * 0.5;
}

// Fits every node's box and splits runs longer than one (step C), writing the query form as it goes
// (step D): nodes are visited depth first, first child first, and a split node's child pair takes the
// next two free slots, which is the layout a depth-first flattening of a separate build tree gives.
// A leaf's run is final when it is visited: later splits permute only runs below other nodes.
bool FitQueryNodes(tagaabbtreemodel* model, BuildScratch& scratch, int32_t n, int32_t count) {
    tagoptaabbtreenode* nodes = model->query->nodes;
    TriangleEntry* entries = scratch.entries.data();
    std::vector<PendingRun>& pending = scratch.pending;
    pending.clear();
    pending.push_back({0, 0, n});
    int32_t next = 1;
    while (!pending.empty()) {
        const PendingRun r = pending.back();
        pending.pop_back();
        TriangleEntry* run = entries + r.start;
        const int32_t len = r.length;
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
        tagaabbbox* box = TakeBox(model);
        if (!box) return false;
        WriteBox(box, mn, mx);
        tagoptaabbtreenode& node = nodes[r.node];
        node.box = box;
        node.origin = 0;
        if (len == 1) {
            node.children = static_cast<uint64_t>(run[0].index) * 2 + 1;
            continue;
        }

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

        if (next + 1 >= count) return false;
        node.children = reinterpret_cast<uintptr_t>(nodes + next);
        // The first child's subtree is fitted before the second's.
        pending.push_back({next + 1, r.start + k, len - k});
        pending.push_back({next, r.start, k});
        next += 2;
    }
    return next == count;
}

// Gives a model an empty query array of `count` nodes and boxes for all of them; the array's count is
// published by the caller once every node holds a box, so a failed build never walks unwritten nodes
// when it is cleared.
long StartQueryNodes(tagaabbtreemodel* model, int32_t count) {
    model->query = static_cast<AABBQueryNodes*>(std::calloc(1, sizeof(AABBQueryNodes)));
    if (!model->query) return -6;
    model->query->nodes =
        static_cast<tagoptaabbtreenode*>(TakeBuffer(static_cast<size_t>(count) * sizeof(tagoptaabbtreenode)));
    if (!model->query->nodes) return -604;
    model->query->count = 0;
    if (!ReserveBoxes(model, count)) return -6;
    return 0;
}

// Steps 4 to 7 of a triangle-tree build on a model whose owner has n >= 2 triangles.
long BuildTriangleTree(tagaabbtreemodel* model, const TriangleSource& src, int32_t n) {
    ClearAABBTreeModel(model);
    const int32_t count = 2 * n - 1;
    thread_local BuildScratch scratch;
    try {
        scratch.entries.resize(static_cast<size_t>(n));
        scratch.pending.reserve(64);
    } catch (...) {
        return -6;
    }
    // One third rounded to single precision, applied in double precision.
    constexpr double kThird = 0.3333333432674408;
    for (int32_t i = 0; i < n; ++i) {
        qxpos v[3];
        src.Vertices(i, v);
        // A corner that is not a finite number fits no box: the descent would never reach its
        // triangle, and a query would call the object clear where that triangle lies.
        for (const qxpos& p : v) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return -603;
        }
        TriangleEntry& e = scratch.entries[static_cast<size_t>(i)];
        e.centroid[0] = (v[0].x + v[1].x + v[2].x) * kThird;
        e.centroid[1] = (v[0].y + v[1].y + v[2].y) * kThird;
        e.centroid[2] = (v[0].z + v[1].z + v[2].z) * kThird;
        TriangleBounds(v, e.lo, e.hi);
        e.index = i;
    }
    const long started = StartQueryNodes(model, count);
    if (started != 0) return started;
    if (!FitQueryNodes(model, scratch, n, count)) return -604;
    model->query->count = count;
    model->kind = 0;
    return 0;
}

// Copies a part's query nodes into a joined array: the part's root into slot `root`, its node i >= 1
// into slot `at` + i - 1, child pairs moved alike and leaf codes moved by `offset` triangles. Each node
// gets a box of its own from the model's pool, taken in slot order.
void CopyPartNodes(tagaabbtreemodel* model, const AABBQueryNodes& part, int32_t root, int32_t at,
                   int64_t offset) {
    tagoptaabbtreenode* nodes = model->query->nodes;
    const tagoptaabbtreenode* from = part.nodes;
    auto copy = [&](int32_t i, int32_t slot) {
        const tagoptaabbtreenode& src = from[i];
        tagoptaabbtreenode& dst = nodes[slot];
        tagaabbbox* box = TakeBox(model);
        *box = *src.box;
        box->next = nullptr;
        dst.box = box;
        dst.origin = src.origin;
        if (IsLeaf(src)) {
            dst.children = src.children + 2 * static_cast<uint64_t>(offset);
        } else {
            const int64_t pair = ChildPair(src) - from;
            dst.children = reinterpret_cast<uintptr_t>(nodes + at + pair - 1);
        }
    };
    copy(0, root);
    for (int32_t i = 1; i < part.count; ++i)
        copy(i, at + i - 1);
}

} // namespace

long slJoinAABBTreeModelFacets(tagfacets* set, const tagfacets* first, const tagfacets* second) {
    if (!set) return -603;
    // The parts that hold triangles, in order, with the first triangle of each in the set.
    const tagfacets* parts[2];
    int32_t offsets[2];
    int used = 0;
    int64_t total = 0;
    bool joinable = set->triCount >= 2;
    for (const tagfacets* part : {first, second}) {
        if (!part || part->triCount <= 0) continue;
        if (part == set || part->tree == set->tree || !QueryRoot(part->tree)) joinable = false;
        parts[used] = part;
        offsets[used] = static_cast<int32_t>(total);
        ++used;
        total += part->triCount;
    }
    if (!joinable || used == 0 || total != set->triCount) return slBuildAABBTreeModelFacets(set);

    if (!set->tree) {
        set->tree = slCreateAABBTreeModel();
        if (!set->tree) return -6;
    }
    tagaabbtreemodel* model = set->tree;
    ClearAABBTreeModel(model);
    const int32_t n = set->triCount;
    const int32_t count = 2 * n - 1;
    long rc = StartQueryNodes(model, count);
    if (rc != 0) {
        ReleaseModel(set->tree);
        return rc;
    }
    if (used == 1) {
        // One part holds every triangle: its tree as it is.
        CopyPartNodes(model, *parts[0]->tree->query, 0, 1, 0);
    } else {
        // The new root's box is the exact extent of the set's vertices, as a full build gives it.
        double mn[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                        std::numeric_limits<double>::max()};
        double mx[3] = {-mn[0], -mn[1], -mn[2]};
        TriangleSource src;
        src.set = set;
        for (int32_t i = 0; i < n; ++i) {
            qxpos v[3];
            src.Vertices(i, v);
            double lo[3], hi[3];
            TriangleBounds(v, lo, hi);
            for (int a = 0; a < 3; ++a) {
                if (lo[a] < mn[a]) mn[a] = lo[a];
                if (hi[a] > mx[a]) mx[a] = hi[a];
            }
        }
        tagoptaabbtreenode& root = model->query->nodes[0];
        root.box = TakeBox(model);
        WriteBox(root.box, mn, mx);
        root.origin = 0;
        root.children = reinterpret_cast<uintptr_t>(model->query->nodes + 1);
        const AABBQueryNodes& a = *parts[0]->tree->query;
        const AABBQueryNodes& b = *parts[1]->tree->query;
        CopyPartNodes(model, a, 1, 3, 0);
        CopyPartNodes(model, b, 2, 3 + a.count - 1, offsets[1]);
    }
    model->query->count = count;
    model->kind = 0;
    return 0;
}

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

namespace {

// Frees the trees of a model; `keepBoxes` returns the query's boxes to the model's pool for a rebuild,
// which a model about to be destroyed (its blocks freed whole) does not need.
void ClearTrees(tagaabbtreemodel* model, bool keepBoxes) {
    model->fitOwed = 0;
    FreeBuildTree(model->triangleBuild);
    model->triangleBuild = nullptr;
    std::free(model->stockBuild);
    model->stockBuild = nullptr;
    if (model->query) {
        // The boxes of the old tree go back to the pool, so rebuilding does not grow it.
        if (keepBoxes) ReturnQueryBoxes(model);
        // Node arrays are as long as their published count (zero while a build had not finished).
        GiveBuffer(model->query->nodes,
                   static_cast<size_t>(model->query->count) * sizeof(tagoptaabbtreenode));
        std::free(model->query);
        model->query = nullptr;
    }
}

} // namespace

void ClearAABBTreeModel(tagaabbtreemodel* model) {
    if (model) ClearTrees(model, true);
}

tagaabbtreemodel* slDestroyAABBTreeModel(tagaabbtreemodel* model) {
    if (!model) return nullptr;
    // Every box lives in one of the model's blocks, freed here.
    ClearTrees(model, false);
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
