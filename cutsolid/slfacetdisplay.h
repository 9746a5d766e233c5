// GL display of facet meshes, triangle sets, boxes and cylinders, between the draw brackets of a view.
// Flags: 0x1 shaded, 0x2 wireframe, 0x2000 flat fill, 0x22 hidden line, 0x40 translucent, 0x100 keep the
// caller's colour, 0x10000000 picking (polygons numbered 1, 2, 3 ... and drawn under their number).
#pragma once

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

struct SLfacet;
struct tagfacets;

inline constexpr long kSLshowShaded = 0x1;
inline constexpr long kSLshowWire = 0x2;
inline constexpr long kSLshowHiddenLine = 0x22;
inline constexpr long kSLshowTranslucent = 0x40;
inline constexpr long kSLshowKeepColour = 0x100;
inline constexpr long kSLshowFlatFill = 0x2000;
inline constexpr long kSLshowPick = 0x10000000;

CUTSOLID_API long slShowFacet(const SLfacet* mesh, long flags);
CUTSOLID_API long slBlendShowFacet(const SLfacet* mesh, long flags);
CUTSOLID_API void slShowFacets(const tagfacets* set, long flags);
CUTSOLID_API void slShowFacetsNormal(const tagfacets* set, long start);
CUTSOLID_API void slShowBox(double sx, double sy, double sz, long colour, long flags);
CUTSOLID_API void slShowAABB(qxpos* min, qxpos* max, long colour, long flags, tagSLm4x4s* matrix);
CUTSOLID_API void slShowCylinder(double d1, double d2, double h, long n, long colour, long flags);
