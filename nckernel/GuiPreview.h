#pragma once

// The preview windows of the dialogs: views in slots 6-8 whose kind decides what they show, and the
// scene of the general kind (16), which a dialog fills piece by piece and then redraws with
// guiDrawQxView. Points, boxes and arrows are given in program coordinates.

#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <vector>

struct qxpos;
struct tagGUIPackParams;
struct udefparam;
namespace platform {
struct GlSurface;
}

// A preview of `kind` in the first free slot of 6-8: the slot; -9996 (posted) for a null window, no
// free slot or a view that cannot be made; the set-up's code (posted) when it fails.
NCKERNEL_API long guiInitPreview(platform::GlSurface* window, platform::GlSurface* dc, long kind, int32_t width,
                                 int32_t height, const char* pixelFormat);
// Frees the kind's data (the general kind's scene, the turning tool's shape, the STL model with its
// working copy) and the view: 0, -1 for a slot outside 0-8.
NCKERNEL_API long guiTermPreview(long slot, long kind);
// Fits the preview to its kind's content; the low four bits of value are the kind's sub-mode, and a
// non-zero keepPosture leaves the posture as it is. -1 for a slot outside 6-8 or an empty slot.
NCKERNEL_API long guiSetMinMaxPreview(long slot, long value, long kind, int16_t keepPosture);
// The scene's box `index` (0-63) replaced: both corners give a new box, either missing only removes
// it. 0; -1 for a bad slot or index, a slot without a scene, or no memory.
NCKERNEL_API long guiSetPvMinMaxBox(long slot, long index, const qxpos* min, const qxpos* max);
// The labelled point `index` (0-63), created white when missing; the label keeps 7 characters. With
// convert non-zero the caller's point is first turned into machine coordinates in place. A null
// position changes nothing. 0, or -1.
NCKERNEL_API long guiCreatePreviewPoint(long slot, long index, qxpos* position, const wchar_t* label, long convert);
// The arrow `index` (0-3) from start along end, created white (length 10, width 3) when missing;
// length and width change only when given. 0, or -1.
NCKERNEL_API long guiSetPreviewArrow(long slot, long index, const qxpos* start, const qxpos* end,
                                     const double* length, const long* width);
// Frees arrow `index`, or all four for a negative index; 0.
NCKERNEL_API long guiDestroyPreviewArrow(long slot, long index);
// The colour (0-255 each) and the drawing attributes of facet set `index` (0-63); only a set that
// holds facets takes them. 0, or -1.
NCKERNEL_API long guiSetPreviewFacetColor(long slot, long index, long red, long green, long blue);
NCKERNEL_API long guiSetPreviewFacetAttr(long slot, long index, long attribute);
// Box `index` drawn in the highlight style while on is not 0; 0 also when the box does not exist.
NCKERNEL_API long guiSetPvMinMaxBoxHiLight(long slot, long index, int16_t on);
// A new axis marker `index` (0-3) at the origin, size 125, its X, Y and Z arrows in the three
// colours (red, green, blue each); an existing one is replaced. The creation's result.
NCKERNEL_API long guiCreatePreviewAxis(long slot, long index, long r1, long g1, long b1, long r2, long g2, long b2,
                                       long r3, long g3, long b3);
NCKERNEL_API long guiDestroyPreviewAxis(long slot, long index);
// Line `index` (0-3), created white when missing, from start to end. 0; -1 also for a null point.
NCKERNEL_API long guiCreatePreviewLine(long slot, long index, const qxpos* start, const qxpos* end);
// Frees line `index`, or all four for a negative index: 0; -1 for an index of 4 or more.
NCKERNEL_API long guiDestroyPreviewLine(long slot, long index);
// Frees point `index`, or all 64 for a negative index: 0; -1 for an index of 64 or more.
NCKERNEL_API long guiDestroyPreviewPoint(long slot, long index);
// Colours (0-255 each) of a line, point or arrow; 0 also when the item does not exist.
NCKERNEL_API long guiSetPreviewLineColor(long slot, long index, long red, long green, long blue);
NCKERNEL_API long guiSetPreviewPointColor(long slot, long index, long red, long green, long blue);
NCKERNEL_API long guiSetPreviewArrowColor(long slot, long index, long red, long green, long blue);
// The last pick of the scene: group (1 facets, 2 boxes, 3 machine-model component, 4 lines), item
// index, point and normal, the point in program coordinates; any output may be null. 0, or -1 for a
// slot outside 6-8 or without a scene (the outputs are then left alone).
NCKERNEL_API long guiGetPreviewPickInfo(long slot, long* group, long* index, qxpos* point, qxpos* normal);
// Frees facet set `index` (0-63) with its facets and matrix; 0 also when it does not exist.
NCKERNEL_API long guiDestroyPreviewFacet(long slot, long index);
// Facet set `index` (0-63) freed, then built as a work or jig model: kind lValue[8] (0 builds
// nothing), parameters dValue[0..12], model file szPath[0] (needed by the file kinds, bit 0x80). The
// store's result, -1 for a file kind without a path or a null pack, or the build's failure code
// (posted as -3921).
NCKERNEL_API long guiCreatePreviewFacet(long slot, long index, tagGUIPackParams* pack);
// The facet set's offset (program coordinates, stored as machine ones) or its turn by three angles in
// degrees about the current work coordinates; fit non-zero refits the preview to the scene. 0 also
// when the set does not exist; -1 when its matrix cannot be made.
NCKERNEL_API long guiSetPreviewFacetOffset(long slot, long index, const qxpos* offset, int16_t fit);
NCKERNEL_API long guiSetPreviewFacetMatrix(long slot, long index, const qxpos* angles, int16_t fit);
// The same for box `index`, without the refit.
NCKERNEL_API long guiSetPvMinMaxBoxOffset(long slot, long index, const qxpos* offset);
NCKERNEL_API long guiSetPvMinMaxBoxMatrix(long slot, long index, const qxpos* angles);
// Axis marker `index` (0-3): its origin (program coordinates), or its turn about X, then Y, then Z by
// the three angles in degrees. -1 also when the marker does not exist or for a null argument.
NCKERNEL_API long guiSetPreviewAxisOrigin(long slot, long index, const qxpos* origin);
NCKERNEL_API long guiSetPreviewAxisRotate(long slot, long index, const qxpos* angles);
// The machine-model component drawn with the scene (0 or less for none), where and with its children
// when the flag is set. -1 when no machine model is loaded or the slot has no scene.
NCKERNEL_API long guiSetPreviewVmComponent(long slot, long component, const qxpos* position, int16_t flag);

// The tool dialogs' preview record: reset (its solid destroyed, every parameter at its default), and
// field groups written into it by data flag exactly as guiSetCurToollistData writes the current entry.
NCKERNEL_API long guiInitPreviewToolData();
NCKERNEL_API long guiSetPreviewToolParam(unsigned long flags, tagGUIPackParams* pack, double* points,
                                         std::vector<double>* tip, std::vector<double>* shank);
// The milling tool of the milling-tool preview (kind 64) built afresh from the preview record with the
// holders of the tool channel loaded last: 0; -1 when the record's user-defined profile did not fit
// (posted as -1121 with -1148).
NCKERNEL_API long guiSetPreviewTool();
// The preview record checked as a milling tool: 0, or -1 / the tool check's negative code with
// message -1121 posted.
NCKERNEL_API long guiCheckMillParams();

// The holder dialogs' preview holder: field groups written by data flag (0x1 number, 0x2 kind typed
// with the channel's tool table, 0x4 shape, 0x8 comment) as guiSetCurHolderlistData writes the
// current holder; -1 without a pack.
NCKERNEL_API long guiSetPreviewHolderParam(long channel, unsigned long flags, tagGUIPackParams* pack, double* points);
// The holder preview (kind 256) draws the preview holder from now on: 0.
NCKERNEL_API long guiSetPreviewHolder();
// The preview holder checked: 0, or -1 with message -1142 posted (detail -1143: a user holder's
// outline needs more than 40 points; -1145: a dimension that is not positive).
NCKERNEL_API long guiCheckHolderParams();

// The turning tool of the bite preview built afresh from the edited preview record: the build's
// result; -1 when the record fails the turning-tool check, no shape can be made, or the record's
// user-defined profile did not fit (posted as -1121 with -1148).
NCKERNEL_API long guiSetPreviewBite();

// The drill value that follows from an edited one: for the diameter (1) or the point angle (58) the
// length of the point, for the point length (3) the point angle in degrees; 0 for any other ID.
NCKERNEL_API double guiUpdateDrillParam(long id, double diameter, double pointAngle, double pointLength,
                                        double length);

// The outline of a user-defined tool from triples of x, z and radius (a radius of magnitude 1e-10
// or less is 0 and makes a straight edge); a trailing incomplete triple is dropped.
NCKERNEL_API std::vector<udefparam> guiConvertDoubleToUdefParamArray(const std::vector<double>& values);
// Replaces the outline preview's outline by the triples and clears its picked edge; 0.
NCKERNEL_API long guiSetPreviewLine(const std::vector<double>& values);
// Clears the outline preview's outline and its picked edge; 0.
NCKERNEL_API long guiTermPreviewLine();

// The facet set's box (program coordinates): the box's result, 0 when the set does not exist; -1 for
// a bad slot or index, or a null corner.
NCKERNEL_API long guiGetPreviewFacetMinMax(long slot, long index, qxpos* min, qxpos* max);
// pack dValueEx[0..5] the facet set's own minimum and maximum, lValue[8] its triangles, lValue[9] its
// storage blocks: 0; -1 also for a null pack or a set without facets.
NCKERNEL_API long guiGetPreviewFacetInfo(long slot, long index, tagGUIPackParams* pack);
// The target's facets replaced by a copy of the source's (a missing target is made plain); the
// target keeps its offset, matrix and colour. 0; -1 when the source does not exist.
NCKERNEL_API long guiCopyPreviewFacet(long slot, long source, long target);
// The source's facets added to the target's (a missing target is made as for copying): the merge's
// result; -1 when the source does not exist.
NCKERNEL_API long guiCombinePreviewFacet(long slot, long source, long target);
NCKERNEL_API long guiScalePreviewFacet(long slot, long index, double factor);
// The set as placed (offset, then matrix) written as a text STL file: the writer's result; 0 when the
// set does not exist or cannot be copied; -1 also for a null path.
NCKERNEL_API long guiSavePreviewFacet(long slot, long index, const wchar_t* path);
// The line lValue[9] (0-3) tested against facet set lValue[8] as turned by its matrix: on a hit the
// scene's point 0 ("Col") goes to the hit, dValue[0] = the distance along the line and
// dValueEx[0..2] = the hit point. The test's result; -1 for a missing set or line.
NCKERNEL_API long guiDebugFacetFunc(long slot, tagGUIPackParams* pack);
// A copy of the machine-model component's facets into the set: 0 also when it has none.
NCKERNEL_API long guiCreatePvVmCompFacet(long slot, long index, long component);
// Axis marker `index` of the preview as a copy of the machine model's machine triad (kind 0x08) or
// its global triad (0x10): 0, -1 for a kind with neither bit or a marker the preview cannot hold.
NCKERNEL_API long guiCreatePreviewVmAxis(long slot, long index, long kind);
// The marker's matrix becomes the machine-axis transform of the three angles (degrees), as the model
// turns its machine triad: -1 for null angles, else 0 (nothing changes without such a marker).
NCKERNEL_API long guiSetPreviewVmAxisRotate(long slot, long index, const qxpos* angles);
// The work/jig component `number` of the machine model, placed and coloured as the machine has it;
// placement 1 offsets it by the given point (origin when null), 2 by its set point 0. 0 when the
// component is not in use; the model's code when it cannot be read.
NCKERNEL_API long guiCreatePvWorkCompFacet(long slot, long index, long number, long placement, const qxpos* point);
// The box turned by three angles in degrees about the current work coordinates, replaced by its new
// axis-aligned extent: 0, -1 for a null argument.
NCKERNEL_API long guiRotateMinMax(qxpos* min, qxpos* max, const qxpos* angles);
// The point as placed by the channel's rotary table turned to the angles.
NCKERNEL_API qxpos guiPreviewWorkCoord(const qxpos* point, const qxpos* angles);
// Axis marker `axis` (0-3) turned as the rotary table at the angles, in work coordinates: 0.
NCKERNEL_API long guiSetPreviewWorkCoordAxisRotate(long slot, long axis, const qxpos* angles);
// Axis marker `axis` (0-3) turned to the work coordinates: 0; -1 when the marker does not exist.
NCKERNEL_API long guiSetPrevieAxisMcWorkTable(long slot, long axis);
