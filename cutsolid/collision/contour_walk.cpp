// Iterative pre-order walk of contour trees: the child link is followed at once, the sibling
// link is stacked and taken when a child chain ends.
#include "cutsolid/collision/contour_walk.h"

#include "cutsolid/facets/tess_ring.h"

#include <cstdlib>

namespace {

// Visits the nodes of a contour tree one at a time and frees whole trees by the same walk. The
// position and the pending siblings live in thread-local state, so BeginContourWalk has to come
// before NextContourNode, and starting a second walk on the same thread, as FreeContourTree does,
// ends the first.
constexpr int32_t kGrowthStep = 30;

struct WalkState {
    ContourWalkStack* stack = nullptr;
    TessContour* next = nullptr;
    TessContour* last = nullptr;
};

thread_local WalkState g_walk;

void PushEntry(ContourWalkStack* stack, TessContour* node) {
    if (stack->count >= stack->capacity) {
        const int32_t capacity = stack->capacity + stack->step;
        auto* grown = static_cast<TessContour**>(
            std::realloc(stack->entries, sizeof(TessContour*) * static_cast<size_t>(capacity)));
        // Without room the entry is dropped: the walk stays safe and skips that subtree.
        if (!grown) return;
        stack->entries = grown;
        stack->capacity = capacity;
    }
    stack->entries[stack->count++] = node;
}

} // namespace

ContourWalkStack* FreeContourWalkStack(ContourWalkStack* stack) {
    if (!stack) return nullptr;
    for (int32_t i = 0; i < stack->count; ++i) {
        if (stack->entries[i]) {
            FreeContourTree(stack->entries[i]);
            stack->entries[i] = nullptr;
        }
    }
    std::free(stack->entries);
    std::free(stack);
    return nullptr;
}

long ReleaseContourWalkStack() {
    ContourWalkStack* stack = g_walk.stack;
    // Detached before freeing, because FreeContourTree begins a walk of its own and would
    // otherwise find this same stack and release it again.
    g_walk.stack = nullptr;
    FreeContourWalkStack(stack);
    return 0;
}

void AbandonContourWalk() {
    if (g_walk.stack) g_walk.stack->count = 0;
    ReleaseContourWalkStack();
    g_walk.next = nullptr;
    g_walk.last = nullptr;
}

void BeginContourWalk(TessContour* root) {
    // Has to precede the assignments below: freeing leftover trees runs walks that overwrite
    // g_walk.
    if (g_walk.stack) ReleaseContourWalkStack();
    auto* stack = static_cast<ContourWalkStack*>(std::calloc(1, sizeof(ContourWalkStack)));
    if (stack) stack->step = kGrowthStep;
    g_walk.stack = stack;
    g_walk.next = root;
    g_walk.last = root;
}

TessContour* NextContourNode() {
    TessContour* n = g_walk.next;
    if (!n) return nullptr;
    g_walk.last = n;
    ContourWalkStack* stack = g_walk.stack;
    // Both links are read before the node is handed out, so the caller may free it, as
    // FreeContourTree does. If A has child B and sibling D, and B has sibling C, the order is A,
    // B, C, D.
    if (n->sibling && stack) PushEntry(stack, n->sibling);
    g_walk.next = n->child;
    if (!g_walk.next && stack && stack->count > 0) g_walk.next = stack->entries[--stack->count];
    return n;
}

TessContour* FreeContourTree(TessContour* root) {
    if (!root) return nullptr;
    BeginContourWalk(root);
    while (TessContour* n = NextContourNode()) {
        FreeVertexRing(n->ring1);
        FreeVertexRing(n->ring2);
        std::free(n);
    }
    ReleaseContourWalkStack();
    return nullptr;
}
