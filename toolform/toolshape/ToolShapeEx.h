// The revolved solids of profile-defined tools (face mills, chamfer tools with a tip): a closed
// (radius, height) profile, its 36 sections at 10-degree steps and the surface mesh built from them.
// Swept volumes of moves are not built: the milling cut refuses these tools.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cutsolid/sltypes.h"
#include "toolform/toolform.h"

struct tagfacets;

// One vertex of a section: position, element and vertex number, the normals of the element arriving
// at it and of the one leaving it, flags (0x1 arc point, 0x4 slanted line, 0x8 first point of an arc,
// 0x10000000 end of an element on the axis) and its angle about the axis.
struct ToolVertex {
    qxpos pos;
    int32_t index[3];
    qxpos nrm[2];
    uint32_t attr;
    double radian;
};

class CQxlToolShapeEx {
public:
    static constexpr long CIRCLEDIVIDE = 36;
    static constexpr long CIRCLEDIVIDEHALF = 18;
    static constexpr double DEFAULT_HEIGHT = 30.0;
    static constexpr double DEFAULT_INRADIUS = 20.0;
    static constexpr double DEFAULT_OUTRADIUS = 50.0;
    // Arcs are split into this many steps per full turn.
    static constexpr unsigned fixsplitcount = 36;
    static bool hidedefshape;

    CQxlToolShapeEx();
    CQxlToolShapeEx(const CQxlToolShapeEx&) = delete;
    CQxlToolShapeEx& operator=(const CQxlToolShapeEx&) = delete;
    virtual ~CQxlToolShapeEx();

    long Set(const std::vector<udefparam>& profile);
    long Set(const std::vector<udefparam>& profile, const std::vector<udefparam>& define);
    long Set(const std::vector<udefps>& profile);
    long Set(const std::vector<udefps>& profile, const std::vector<udefps>& define);
    void Get(std::vector<udefparam>& out) const;
    void Get(std::vector<udefps>& out) const;
    // The surface mesh, that of the innermost define shape when there is one.
    const tagfacets* GetFacet() const;
    const qxpos& GetMin() const { return facetmin; }
    const qxpos& GetMax() const { return facetmax; }

    // Drawing into the current GL context: the mesh (define shape) in the current colour, one
    // section (define shape) as a line loop, a vertex array as a line loop.
    void DrawFacet(bool shaded) const;
    void DrawSection(unsigned long index) const;
    static void DrawLineCore(const std::vector<ToolVertex>& vertices);

    std::vector<udefparam> profile;
    std::vector<udefparam> sortprofile;
    std::array<std::vector<ToolVertex>, 36> component;
    tagfacets* facet = nullptr;
    CQxlToolShapeEx* defineshape = nullptr;
    qxpos profilemin{0, 0, 0};
    qxpos profilemax{0, 0, 0};
    qxpos facetmin{-100, -100, -100};
    qxpos facetmax{100, 100, 100};

private:
    void UpdateSortSectionParam();
    void UpdateParams();
    void BuildComponent();
    void BuildFacet();
    const CQxlToolShapeEx& Shown() const;
};

class CQxlToolFacetsEx {
public:
    CQxlToolFacetsEx() = default;
    CQxlToolFacetsEx(const CQxlToolFacetsEx&) = delete;
    CQxlToolFacetsEx& operator=(const CQxlToolFacetsEx&) = delete;
    virtual ~CQxlToolFacetsEx();

    tagfacets* tool = nullptr;
    tagfacets* whole = nullptr;
    tagfacets* shankholder = nullptr;
};

namespace toolshape {
// The closed vertex array of a closed profile: elements split (arcs in fixed steps), joints merged,
// started at the innermost lowest vertex and closed by a copy of it.
void BuildToolVertexArray(const std::vector<udefparam>& profile, std::vector<ToolVertex>& out);
} // namespace toolshape
