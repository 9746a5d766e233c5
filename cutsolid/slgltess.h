// Planar polygons of any shape drawn straight into the current GL context through the GLU tessellator
// (odd winding rule, normal computed by GLU). One polygon at a time per thread:
// slBeginPolygonGLTess, slPushVertexGLTess per vertex, slEndPolygonGLTess.
#pragma once

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

class GLUtesselator;

CUTSOLID_API GLUtesselator* slCreateGLTess();
CUTSOLID_API GLUtesselator* slDestroyGLTess(GLUtesselator* t);
CUTSOLID_API int slBeginPolygonGLTess(GLUtesselator* t);
CUTSOLID_API int slPushVertexGLTess(GLUtesselator* t, qxpos p);
CUTSOLID_API int slEndPolygonGLTess(GLUtesselator* t);
