// Built mill tool solid: copies, clean-up and release.
#include "toolform/toolform.h"

#include <cstdlib>
#include <new>

#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"

namespace {

void DeleteChain(tagToolShape*& head) {
    while (head != nullptr) {
        tagToolShape* next = head->nextpiece;
        delete head;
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
    return new tagToolShape(KeepTables{});
}

tagToolShape* qxlCreateToolShape() {
    return new tagToolShape();
}

tagToolShape* FreeToolShape(tagToolShape* shape) {
    delete shape;
    return nullptr;
}
