// The parts of the profile-defined tool solids (face mills, chamfer tools with a tip) that the tool
// record reads and frees. Their builder fills them; until a tool gets one the pointers stay null.
#pragma once

#include "cutsolid/sltypes.h"

struct tagfacets;

class CQxlToolShapeEx {
public:
    virtual ~CQxlToolShapeEx();
    // The surface mesh, that of the define shape when there is one.
    const tagfacets* GetFacet() const;

    tagfacets* facet = nullptr;
    CQxlToolShapeEx* defineshape = nullptr;
    qxpos facetmin{-100, -100, -100};
    qxpos facetmax{100, 100, 100};
};

class CQxlToolFacetsEx {
public:
    virtual ~CQxlToolFacetsEx();

    tagfacets* tool = nullptr;
    tagfacets* whole = nullptr;
    tagfacets* shankholder = nullptr;
};
