// STEP and IGES models read into OpenCASCADE shapes, and their tessellation.
#pragma once

#include "cadbridge/convert/ModelFormat.h"
#include "cadbridge/convert/StlWriter.h"

#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

namespace cadbridge {

// Reads a STEP or IGES file and translates all its roots into one shape. False when the file cannot
// be read or translated, the result holds no face (a model of wires or points only), or an IGES
// file's records do not add up to the counts of its terminate record (a file cut short).
bool ReadCadShape(const std::string& utf8Path, ModelFormat format, TopoDS_Shape& shape);

// Diagonal of the shape's bounding box from its geometry; false when the box is empty or unbounded.
bool ShapeDiagonal(const TopoDS_Shape& shape, double& diagonal);

// Joins faces that belong to no shell or to an open one along their common edges
// (BRepBuilderAPI_Sewing, with a tolerance of 1e-5 of the model's diagonal), so that their meshes
// meet without cracks. Shapes without such faces stay as they are. False when sewing fails.
bool SewLooseFaces(TopoDS_Shape& shape, double diagonal);

// Surface models have no solid that says where the material is, and their faces may all point
// inward. Every closed shell outside a solid is made a solid with the material inside, so that its
// faces point outward, except that a shell lying inside an odd number of others bounds a cavity and
// faces into it; open shells and loose faces stay as they are. False when that fails.
bool OrientClosedShells(TopoDS_Shape& shape);

// Tessellates every face (BRepMesh incremental mesher, absolute linear deflection) and collects the
// triangles, oriented outward by the face orientation (and any mirroring placement), in model
// coordinates. False when the mesher fails, a face gets no triangulation, a point lies beyond the
// single-precision range of an STL, or no triangle results.
bool TessellateShape(const TopoDS_Shape& shape, double linearDeflection, double angularDeflection,
                     std::vector<StlFacet>& facets);

} // namespace cadbridge
