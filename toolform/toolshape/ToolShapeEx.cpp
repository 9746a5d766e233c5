// Owned parts of the profile-defined tool solids.
#include "toolform/toolshape/ToolShapeEx.h"

#include "cutsolid/slfacets.h"

CQxlToolShapeEx::~CQxlToolShapeEx() {
    facet = slDestroyFacets(facet);
}

const tagfacets* CQxlToolShapeEx::GetFacet() const {
    if (defineshape != nullptr && defineshape->facet != nullptr) return defineshape->facet;
    return facet;
}

CQxlToolFacetsEx::~CQxlToolFacetsEx() {
    tool = slDestroyFacets(tool);
    whole = slDestroyFacets(whole);
    shankholder = slDestroyFacets(shankholder);
}
