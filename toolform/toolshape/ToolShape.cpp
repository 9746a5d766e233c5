// Built mill tool solid: copies, clean-up and release.
#include "toolform/toolform.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"

namespace {

// Storage of released pieces, kept per thread for the next build's. A build makes dozens of 150 KB
// pieces and frees the previous build's; handed back to the heap, their pages go back to the system
// and fault in again, which costs more than the build. Blocks are tagToolShape heap storage.
// Under the address checker pieces go back to the heap, where a double free of a chain is caught.
struct PiecePool {
#if defined(__SANITIZE_ADDRESS__)
    static constexpr std::size_t kKeep = 0;
#else
    static constexpr std::size_t kKeep = 32;
#endif
    void* blocks[kKeep > 0 ? kKeep : 1];
    std::size_t count = 0;

    ~PiecePool() {
        while (count > 0)
            std::free(blocks[--count]);
        closed = true;
    }
    static thread_local bool closed;
};

thread_local bool PiecePool::closed = false;
thread_local PiecePool tPieces;

// The three section tables lie back to back, followed by ringz.
static_assert(offsetof(tagToolShapeRings, ringz) - offsetof(tagToolShapeRings, ringxy) ==
              3 * sizeof(tagToolShapeRings::ringxy));

// Brings a destroyed piece's storage back to all zero, as a new piece needs it. Pieces are written
// from zeroed storage up to their last ring only, so of the three 50 KB section tables just the rows
// below the ring count are cleared: clearing whole pieces cost a user tool's build more than a tenth.

void ClearPieceStorage(void* block, int ringcount) {
    const int used = std::clamp(ringcount, 0, kToolRingMax);
    tagToolShapeRings* rings = static_cast<tagToolShape*>(block);
    const std::size_t rowBytes = sizeof(rings->ringxy[0]);
    std::memset(rings->ringxy, 0, rowBytes * used);
    std::memset(rings->upnrmxy, 0, rowBytes * used);
    std::memset(rings->downnrmxy, 0, rowBytes * used);
    // Everything before and after the tables.
    auto* bytes = static_cast<unsigned char*>(block);
    const auto* tablesBegin = reinterpret_cast<unsigned char*>(rings->ringxy);
    const auto* tablesEnd = reinterpret_cast<unsigned char*>(rings->ringz);
    std::memset(bytes, 0, static_cast<std::size_t>(tablesBegin - bytes));
    std::memset(bytes + (tablesEnd - bytes), 0,
                sizeof(tagToolShape) - static_cast<std::size_t>(tablesEnd - bytes));
}

void DeleteChain(tagToolShape*& head) {
    while (head != nullptr) {
        tagToolShape* next = head->nextpiece;
        if (!PiecePool::closed && tPieces.count < PiecePool::kKeep) {
            const int ringcount = head->ringcount;
            head->~tagToolShape();
            ClearPieceStorage(head, ringcount);
            tPieces.blocks[tPieces.count++] = head;
        } else {
            delete head;
        }
        head = next;
    }
}

} // namespace

tagToolShape::tagToolShape(const tagToolShape& other) : tagToolShapeRings(other) {}

tagToolShape& tagToolShape::operator=(const tagToolShape& other) {
    if (this == &other) return *this;
    // The target frees what it owns and shares nothing with the source.
    DeletePointer();
    tagToolShapeRings::operator=(other);
    nextpiece = nullptr;
    return *this;
}

tagToolShape::~tagToolShape() {
    DeletePointer();
}

void tagToolShape::DeleteFacet() {
    wholefacet = slDestroyFacets(wholefacet);
    shankholderfacet = slDestroyFacets(shankholderfacet);
    toolfacet = slDestroyFacets(toolfacet);
    edgefacet = slDestroyFacets(edgefacet);
    shankfacet = slDestroyFacets(shankfacet);
}

void tagToolShape::DeletePointer() {
    holderfacet = slDestroyFacets(holderfacet);
    DeleteFacet();
    toolbrep1 = slDestroyBrep(toolbrep1);
    toolbrep2 = slDestroyBrep(toolbrep2);
    DeleteChain(edgepieces);
    DeleteChain(shankpieces);
    DeleteChain(widepieces);
    DeleteChain(holderpieces);
}

void tagToolShape::Copy(const tagToolShape& other) {
    if (this == &other) return;
    *this = other;
}

void* tagToolShape::operator new(std::size_t size) {
    void* p = std::calloc(1, size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void tagToolShape::operator delete(void* p) noexcept {
    std::free(p);
}

tagToolShape* tagToolShape::CreateBlank() {
    if (!PiecePool::closed && tPieces.count > 0) {
        // Kept storage is all zero already (ClearPieceStorage).
        return ::new (tPieces.blocks[--tPieces.count]) tagToolShape(KeepTables{});
    }
    return new tagToolShape(KeepTables{});
}

tagToolShape* qxlCreateToolShape() {
    return new tagToolShape();
}

tagToolShape* FreeToolShape(tagToolShape* shape) {
    delete shape;
    return nullptr;
}
