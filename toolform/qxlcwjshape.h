// Shape values of work-holding definitions: the fixed 13-value layout the user interface exchanges
// and the compact list a definition keeps, in the order its shape word takes them.
#pragma once

#include "toolform/toolform_export.h"

struct tagCwjDef;
struct QXLtcstock;

// Direction non-zero: the definition values listed for the code are set from the interface values;
// zero: the interface values at the listed indices are set from the definition values. Codes without
// a layout (file shapes, step bars, user-defined jaws, grouped codes) convert nothing. Always 0.
TOOLFORM_API long qxlConvShapeParams(long code, double* interfaceValues, double* definitionValues,
                                     wchar_t direction);

// Builds the definition's mesh in its own frame into `shape` (replacing the old one): a primitive of
// its values, a mesh, sweep, profile or DXF file, a chuck jaw swept and repeated about Z, or the stack
// of a stock group. Divisions above 0 set the circle division of primitives and revolved files for the
// build (restored to the default after it). 0; -1006 no mesh, -1011 a code not built here (the step
// bar too), or the primitive's or reader's error; `shape` is null on failure.
TOOLFORM_API long qxlBuildCwjShape(tagCwjDef* def, long divisions);
// The stock group that starts at the definition, each member on top of the ones before along Z, as one
// mesh in the definition's `shape`; the members' own meshes are freed. 0; -1010 a member yields no
// mesh, -1006 no mesh.
TOOLFORM_API long qxlAttachCwjMPFacet(tagCwjDef* def);

// Writes the profile text of the step bar that starts at the definition (its run of cylinders and
// cones) to the definition's path. 0; -1007 the file cannot be made, -1010 a member that is neither
// cylinder nor cone (the lines before it are kept).
TOOLFORM_API long qxlAttachCwjRvl(tagCwjDef* def);
// Rebuilds the turning-centre stock from the definition: its revolved profile and, for shapes that are
// not solids of revolution and with the stock's B-rep switch on, a B-rep of its mesh. 0; -1001 a null
// stock, a shape without revolved form or a failing profile; -1200 a DXF outline that is no line list;
// -1006 no memory for a profile or the B-rep.
TOOLFORM_API long qxlBuildCwjTCStock(QXLtcstock* stock, tagCwjDef* def);
