// Boundary-representation solids of cutsolid: a closed triangle mesh held as three growable tables of
// vertices, wing-edges and facets tied together by indices, with the conversions from and to facet meshes,
// thickening and the topology check.
#pragma once

#include <cstdint>

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

struct SLfacet;
struct tagfacets;
struct tagRvls;

// One vertex (32 bytes).
struct tagBrepVrtxs {
    qxpos pos;
    int32_t attr;  // 0 when built
    int16_t stat;  // 0 when built
    uint16_t mark; // bit 0: in use
};

// One wing-edge (80 bytes). facet[0] runs the edge from vrtx[0] to vrtx[1] and wel[0] is the edge that
// follows it in that facet's loop (it begins at vrtx[1]); facet[1] runs it back and wel[1] follows it there
// (it begins at vrtx[0]).
struct tagBrepWels {
    int32_t vrtx[2];
    int32_t wel[2];
    int32_t facet[2];
    int32_t attr;
    int16_t stat;
    uint16_t mark;
    tagMinMax3 minmax; // box of both ends widened by 0.01
};

// One triangular facet (128 bytes), counterclockwise seen from outside: the outward normal is
// (B - A) x (C - A). wel[k] joins vrtx[k] and vrtx[(k + 1) % 3]. The facet colour is the fourth byte of
// vnrm[0] (brFacetColor).
struct tagBrepFacets {
    tagNrm8s vnrm[3]; // packed vertex normals
    int32_t vrtx[3];
    int32_t wel[3];
    int64_t fattr;
    int16_t stat;
    uint16_t mark;
    tagMinMax3 minmax; // box of the three vertices widened by 0.01
    qxpos nrm;         // unit normal of the plane, (0, 0, 0) for a degenerate facet
};

inline uint8_t brFacetColor(const tagBrepFacets& f) {
    return static_cast<uint8_t>(f.vnrm[0].w);
}
inline void brSetFacetColor(tagBrepFacets& f, uint8_t color) {
    f.vnrm[0].w = static_cast<signed char>(color);
}

// A solid. Records are addressed by index, -1 meaning none; a zero-filled record is a valid empty solid.
struct tagBreps {
    int32_t color;
    tagBrepFacets* ftbl;
    tagBrepWels* wtbl;
    tagBrepVrtxs* vtbl;
    int32_t fcnt, wcnt, vcnt;    // records in use
    int32_t fsize, wsize, vsize; // capacities
    tagMinMax3 minmax;           // box of all vertices widened by 0.01
    int32_t sav_color;
    tagBrepFacets* sav_ftbl;
    tagBrepWels* sav_wtbl;
    tagBrepVrtxs* sav_vtbl;
    int32_t sav_fcnt, sav_wcnt, sav_vcnt;
    int32_t sav_fsize, sav_wsize, sav_vsize;
    tagMinMax3 sav_minmax;
};

// Result of the topology check: code -10 vertex, -11 wing-edge, -12 facet fault, and the indices at
// fault (-1 when the fault names none).
struct breperrs {
    int32_t code;
    int32_t vrtx;
    int32_t wel;
    int32_t facet;
};

// Life cycle and copies.
CUTSOLID_API tagBreps* slCreateBrep();
CUTSOLID_API tagBreps* slDestroyBrep(tagBreps* brep);
CUTSOLID_API long slResetBrep(tagBreps* brep);
CUTSOLID_API long slCopyBrep(tagBreps* dst, const tagBreps* src);

// Sets the attribute of every facet; 0.
CUTSOLID_API long slSetBrepFattrs(tagBreps* brep, int64_t value);

// Table growth: index of the first of n appended records, -2 at the size limit, -6 without memory.
CUTSOLID_API long brADDvrtx(tagBreps* brep, long n);
CUTSOLID_API long brADDwel(tagBreps* brep, long n);
CUTSOLID_API long brADDfacet(tagBreps* brep, long n);

// Room for at least 1,000 more records without changing the count: the free records, -2 at the size
// limit, -6 without memory.
CUTSOLID_API long brEXPANDvtbl(tagBreps* brep);
CUTSOLID_API long brEXPANDwtbl(tagBreps* brep);
CUTSOLID_API long brEXPANDftbl(tagBreps* brep);
// A zero-filled table of n records put into the slot; the table it held is not freed (the caller keeps
// it) and no count or capacity changes. 0, -1 without memory (the slot then null).
CUTSOLID_API long brMALLOCvrtx(tagBreps* brep, long n);
CUTSOLID_API long brMALLOCwel(tagBreps* brep, long n);
CUTSOLID_API long brMALLOCfacet(tagBreps* brep, long n);
// The table reallocated to n records, which become its capacity (the count is cut to it); 0, -1 without
// memory or for a bad n (the table then unchanged).
CUTSOLID_API long brREALLOCvrtx(tagBreps* brep, long n);
CUTSOLID_API long brREALLOCwel(tagBreps* brep, long n);
CUTSOLID_API long brREALLOCfacet(tagBreps* brep, long n);
// One more or one fewer record counted (no checks); the new count.
CUTSOLID_API long brINCRfcnt(tagBreps* brep);
CUTSOLID_API long brINCRwcnt(tagBreps* brep);
CUTSOLID_API long brINCRvcnt(tagBreps* brep);
CUTSOLID_API long brDECRfcnt(tagBreps* brep);
CUTSOLID_API long brDECRwcnt(tagBreps* brep);
CUTSOLID_API long brDECRvcnt(tagBreps* brep);

// Access and geometry.
CUTSOLID_API tagBrepFacets* slGetFacetBrep(tagBreps* brep, long index);
CUTSOLID_API SLg3lseg brGetGeomWel(const tagBreps* brep, long index);
CUTSOLID_API qxpos slGetNrmFacetBrep(const tagBreps* brep, long index, wchar_t unit);
CUTSOLID_API SLg3tri brGetGeomFacet(const tagBreps* brep, long index);
CUTSOLID_API qxpos brGETnormal_of_facet(const tagBreps* brep, const tagBrepFacets* facet, wchar_t unit);
CUTSOLID_API qxpos nrm8tofpos3(tagNrm8s nrm8);
CUTSOLID_API void brSetPlaneUnitNrm(tagBreps* brep, long index);
CUTSOLID_API long brSetFacetPlaneUnitNrm(tagBreps* brep);
CUTSOLID_API void brSetObjMinMax(tagBreps* brep);
CUTSOLID_API void brSetFacetMinMax(tagBreps* brep, long index);
CUTSOLID_API void brSetWelMinMax(tagBreps* brep, long index);
CUTSOLID_API long brSetMinMax(tagBreps* brep);

// The wing-edge `wel` standardised to begin at `vertex`.
CUTSOLID_API tagBrepWels brSTNDRZwel(const tagBreps* brep, long vertex, long wel);

// Navigation round a facet loop from a standardised edge `w`: the next edge of the loop of its facet[0]
// standardised at w's end (RIGHT and LEFT are one operation), and the edge after that standardised at
// w's start (not found: indices -1, mark 0xFFFF, index -1). `out` receives the index found.
CUTSOLID_API tagBrepWels brRIGHTswel(const tagBreps* brep, tagBrepWels w, long* out);
CUTSOLID_API tagBrepWels brLEFTswel(const tagBreps* brep, tagBrepWels w, long* out);
CUTSOLID_API tagBrepWels brLEFT2swel(const tagBreps* brep, tagBrepWels w, long* out);
// The facet's three edges, entry k standardised to begin at vertex entry k (counterclockwise round it).
CUTSOLID_API void brGET3SWELccw(const tagBreps* brep, long facet, tagBrepWels* out3);
// Stores `w` as wing-edge `index`; returns `index`.
CUTSOLID_API long brUPDATEswel(tagBreps* brep, tagBrepWels w, long index);

// Facet colours: every facet, one facet (-1 also for an index outside the table), or four colours from a
// palette so that neighbours differ (a facet whose neighbours use all four keeps 0). 0, -1 for null.
CUTSOLID_API long slChangeColorBrep(tagBreps* brep, long color);
CUTSOLID_API long slChangeColorBrepFacet(tagBreps* brep, long index, long color);
CUTSOLID_API long brSet4Color(tagBreps* brep, long c0, long c1, long c2, long c3);

// A list of ids, new ones put in front: 0, -1 without memory or for a null head pointer. Freeing the
// whole chain returns null.
struct idlists {
    idlists* next;
    int32_t id;
};
CUTSOLID_API long brLISTid_front(idlists** head, long id);
CUTSOLID_API idlists* brFREEidlist(idlists* head);

// Diagnostic of a faulty solid: formats "(address : where) text" and the three counts into two lines of
// at most 255 characters each, which it returns in `lines` when that is given (else it has no effect).
struct brInvalidLines {
    wchar_t text[256];
    wchar_t counts[256];
};
CUTSOLID_API void brINVALIDmsg(const tagBreps* brep, const wchar_t* where, const wchar_t* text,
                               brInvalidLines* lines = nullptr);

// Topology check: null when sound, else the library's fault record (valid until the next check).
CUTSOLID_API breperrs* brCHECKtopology(const tagBreps* brep);
// Lighter checks of the facets in use: every vertex normal on the outer side of its facet's plane, and
// every edge entry k joining vertex entries k and k + 1 (either way round). 1 when all pass, 0 with
// `facet` set to the first that fails (-1 at the start), -1 for a null argument.
CUTSOLID_API long brIsRightVrtxFacet(const tagBreps* brep, long* facet);
CUTSOLID_API long brIsRightWelFacet(const tagBreps* brep, long* facet);

// One entry of the closed edge loop handed to brSTRETCH2obj (entry k + 1 follows entry k, entry 0 follows
// the last): the caller sets `wel` (edge from `vrtx` to the next entry's `vrtx`), `vrtx` and `nrm8`
// ([0] the packed normal the previous entry's band uses at this vertex, [1] this entry's, whose fourth
// byte is the band's colour); the stretch sets the rest.
struct bndrys {
    int32_t wel;
    int32_t vrtx;
    int32_t newvrtx;
    int32_t newwel[3];   // vrtx -> newvrtx, the copy of `wel` between the new vertices, vrtx -> next newvrtx
    int32_t newfacet[2]; // (vrtx, next newvrtx, newvrtx), (vrtx, next vrtx, next newvrtx)
    tagNrm8s nrm8[2];
};

// Cuts `dst` open along the loop, detaches the side of each loop edge's facet that runs it from `vrtx`
// to the next vertex, moves that side to `src`'s positions plus `vector` (`src` numbers its vertices as
// `dst` does and gets the new vertices too) and closes the gap with a band of 2n facets. Boxes and
// plane normals are the caller's. 0; -1 for a null argument, fewer than 2 entries, a vector that is not
// finite, or a loop that is not a closed chain of edges splitting the solid in two (nothing changed); a
// table growth's error.
CUTSOLID_API long brSTRETCH2obj(tagBreps* dst, tagBreps* src, qxpos vector, long n, bndrys* loop);

// Transforms positions (row vectors times the matrix), vertex normals (turned and normalised, colour
// kept), plane normals (turned) and recomputes every box. 0, -1 for a null argument or an entry of the
// three columns used that is not finite (solid unchanged).
CUTSOLID_API long slMultMatrixBrep(tagBreps* brep, const tagSLm4x4s* matrix);

// Conversions from and to facet meshes, and thickening.
CUTSOLID_API long slCnvFacetToBrep(tagBreps* brep, const SLfacet* mesh);
CUTSOLID_API long slCnvBrepToFacet(SLfacet* mesh, const tagBreps* brep);
// The solid as a new facet set (through a temporary mesh); null for a null solid or when a step fails.
CUTSOLID_API tagfacets* slCnvBrepToFacets(const tagBreps* brep);
// `dst` becomes `src` with every vertex moved by `distance` along the angle-weighted mean of the unit
// normals of its facets: 0, -1 for a null argument, `dst` equal to `src` or a distance that is not finite
// (`dst` then unchanged), -1 with `dst` emptied when the moved surface turned inside out or passed
// through itself (an offset beyond half a wall or a gap), or the copy's error.
CUTSOLID_API long slThickBrep(tagBreps* dst, const tagBreps* src, double distance);

// Primitives: 0, -1 for a null solid, -6 without memory, or the first error of a step. The box fills an
// empty solid (its tables are replaced): sizes centred on `centre`, -201 when a size is not positive or
// not finite. The cone stands on its base disc in z = 0 with its apex on the Z axis; cone, sphere and cylinder are
// revolved in `divisions` sectors about Z and moved by `origin`. The cylinder has top diameter a, bottom
// diameter b and height c. The divided box comes from the divided box mesh and is -1 when its vertex
// normals or edges disagree with its facets; the profile file and sweep file give their readers' errors.
CUTSOLID_API long slBuildBrepBox(tagBreps* brep, double dx, double dy, double dz, long color, qxpos centre);
CUTSOLID_API long slBuildBrepCone(tagBreps* brep, double diameter, double height, long divisions, long color,
                                  qxpos origin);
CUTSOLID_API long slBuildBrepSphere(tagBreps* brep, double diameter, long segments, long divisions, long color,
                                    qxpos origin);
CUTSOLID_API long slBuildBrepCylinder(tagBreps* brep, double a, double b, double c, long color, long divisions,
                                      qxpos origin);
CUTSOLID_API long slBuildBrepDividedBox(tagBreps* brep, double dx, double dy, double dz, long nx, long ny,
                                        long nz, long color, qxpos origin);
CUTSOLID_API long slBuildBrepRvl(tagBreps* brep, const wchar_t* path, long divisions, long color, qxpos origin);
CUTSOLID_API long slBuildBrepSweep(tagBreps* brep, const wchar_t* path, long color, qxpos origin);

// A solid read from an STL file in colour `colour`, moved by `origin`: 0, -5 for a null or empty path, or
// the error of the reading or the conversion.
CUTSOLID_API long slBuildBrepStl(tagBreps* brep, const wchar_t* path, long colour, qxpos origin);

// The profile of the solid of revolution about Z that encloses the B-rep (its vertices moved by `shift`
// along Y first) into the empty `rvl`: 0, -1 for a null argument or an empty solid, -6, or the outer loop's
// failure.
CUTSOLID_API long slCnvBrepToRvl(tagRvls* rvl, const tagBreps* brep, double shift);

// Connectivity: MarkFacet marks with 1 every facet reachable from `start` across edges whose barrier
// entry (one per edge, may be null) is not 1, and with 2 those whose edges it has looked at; marks hold one
// value per facet, 0 for not yet reached. 0, -1 for a bad argument, -6. GetNextSearch gives the first
// facet from `start` on with mark 0, or -1. slCountObjBrep counts the connected pieces: -201 for a null
// solid, -6.
CUTSOLID_API long MarkFacet(int32_t* marks, long start, long unused, const tagBreps* brep, const int32_t* barrier);
CUTSOLID_API long GetNextSearch(long start, const int32_t* marks, const tagBreps* brep);
CUTSOLID_API long slCountObjBrep(const tagBreps* brep);

// A chain of solids, one node each; the solids belong to whoever destroys them.
struct tagBrepLists {
    tagBreps* brep;
    tagBrepLists* next;
};
// A zero-filled node, null without memory; destroying frees every node of the chain (not the solids) and
// returns null.
CUTSOLID_API tagBrepLists* slCreateBrepList();
CUTSOLID_API tagBrepLists* slDestroyBrepList(tagBrepLists* list);
// Fills the caller's node (and nodes chained behind it) with one new solid per connected piece of `brep`,
// the caller's node holding the last piece. 0 (nothing for a solid without facets), -1 for a null argument
// or marks that do not describe separate pieces, -6; on failure no solid is handed out. The marks of
// `brep` are left at 1.
CUTSOLID_API long slBuildBrepList(tagBrepLists* list, tagBreps* brep);
// Draws every solid of the chain as slShowBrep does; 0.
CUTSOLID_API long slShowBrepList(long flags, const tagBrepLists* list);
// Nodes in the chain, 0 for null.
CUTSOLID_API long slCountBrepList(const tagBrepLists* list);
// A facet set joined into one mesh and converted: -1 for a null solid or a set that gives no mesh, else
// the conversion's result.
CUTSOLID_API long slCnvFacetsToBrep(tagBreps* brep, const tagfacets* set);

// Files. The dump file holds a title of 16 UTF-16 code units (null: 16 spaces; a shorter title ends in
// zeros), the four record sizes, the head record and every record of the three tables up to their
// capacities; it replaces the target only once written in full. 0, -1 for a null argument, -7 cannot
// create, -8 short write.
CUTSOLID_API long slOutputBrep(const wchar_t* path, const tagBreps* brep, const wchar_t* title);
// Reads a dump file into `brep` (reset first): counts, capacities, box and tables as written, colour and
// save area left empty; `title`, when given, receives the 16 title code units. 0; -1 null argument, -5
// cannot open, -9 short read (also tables longer than the file), -10 a record size that is not the
// expected one, -201 counts that are negative or beyond their tables, -202 an index of a record below its
// count (in use or not) outside the tables (the solid is then left empty), -6.
CUTSOLID_API long slInputBrep(const wchar_t* path, tagBreps* brep, wchar_t* title);
// Every facet as one STL triangle (type 0 binary, else ASCII): 0, -1 for a null argument, or the STL
// writer's first error (-7 cannot create, -8 short write).
CUTSOLID_API long slOutputStlBrep(const wchar_t* path, long type, const tagBreps* brep);
// The solid as a VRML 1.0 indexed face set with per-vertex normals; the second argument is not used.
// 0, -1 for a null argument, -7 cannot create, -8 short write.
CUTSOLID_API long slOutputVRMLBrep(const wchar_t* path, long unused, const tagBreps* brep);

// Display: flags 0x100 points, 0x1 shaded (else edges), 0x10000000 GL names (facet or edge indices), 0x8
// facet colours, 0x10 flat, 0x40 blended (shaded) or outline edges only (wire), 0x20 / 0x80 hidden lines
// removed / dashed. 0, -1 for a null solid.
CUTSOLID_API long slShowBrep(long flags, const tagBreps* brep);
// The point where the pick ray through the window position (pixels, y down from the top) meets the
// facet's plane, and that plane's normal (turned to agree with the facet's first vertex normal); either
// output may be null. 1 when the ray meets the plane from its front side, else 0 (outputs untouched).
struct tagSLintpos;
CUTSOLID_API long slGetBrepPickResult(const tagBreps* brep, long facet, tagSLintpos window, qxpos* point,
                                      qxpos* normal);
// The solid shaded and cut open by the plane through `point`, keeping the side opposite the normal, and
// with a cap colour of 0 or more the cut capped in that colour (stencil). 0, or slShowBrep's error.
CUTSOLID_API long slShowBrepSection(const tagBreps* brep, long capColor, qxpos point, qxpos normal);

// Enclosed volume (not negative whatever the facets' orientation), total facet area, and centre of
// gravity (components below 1e-8 become 0; not finite for a solid without volume). 0 for a null solid.
CUTSOLID_API double slVolumeBrep(const tagBreps* brep);
CUTSOLID_API double slSurfaceBrep(const tagBreps* brep);
CUTSOLID_API qxpos slGravityBrep(const tagBreps* brep);

// Per-axis extent of the vertices without margin; 0, -1 for a null argument.
CUTSOLID_API long slMinMaxBrep(qxpos* min, qxpos* max, const tagBreps* brep);
// Moves every vertex by v and recomputes every box; 0, -1 for a null solid or a component of v that is not
// finite (solid unchanged).
CUTSOLID_API long slTransBrep(tagBreps* brep, qxpos v);
// Rotates about the axis (i, j, k) through the origin by `angle` degrees, vertex and plane normals with
// the positions; 0, -1 for a null solid, an axis of no length or a value without end (solid unchanged).
CUTSOLID_API long slRotateBrep(tagBreps* brep, double i, double j, double k, double angle);
// Foot of the perpendicular from (x, y, z) on the plane of the facet's vertices; 0, -1 for a null
// argument, a facet outside the table or a degenerate facet, or the plane builder's error.
CUTSOLID_API long slPerpPointBrepFacet(const tagBreps* brep, long facet, double x, double y, double z, double* ox,
                                       double* oy, double* oz);
// Every corner's vertex normal becomes the normalised sum of the unit normals of the facets round its
// vertex that lie within `angle` degrees of its own facet (which always counts); colours kept. 0, -6,
// -202 when the edges round a vertex do not close a fan of at least three facets.
CUTSOLID_API long slSmoothBrep(tagBreps* brep, double angle);
// All three vertex normals of every facet become its unit normal (colour kept); 0, -1 for null.
CUTSOLID_API long slFlatBrep(tagBreps* brep);
// 1 when the facet's stored plane normal points the way its vertices do, 0 when not, -1 for a null
// solid or an index outside the table.
CUTSOLID_API long brIsValidPlaneFacetNrm(const tagBreps* brep, long index);
// One unit normal per facet from its vertices ((0, 0, 0) for a degenerate facet), to be freed with free();
// null without memory.
CUTSOLID_API qxpos* brBuildFacetNrmTable(const tagBreps* brep);
// The characteristic angle in degrees (30 at start), shared by all solids: an edge is characteristic
// when its facets meet at more than it. Set: 0, -1 for a negative angle (unchanged). Get: 0, -1 for null.
CUTSOLID_API long slSetCharAngleBrep(double angle);
CUTSOLID_API long slGetCharAngleBrep(double* angle);
using BrepEdgeProc = void (*)(tagBreps* brep, long edge);
using BrepFacetProc = void (*)(tagBreps* brep, long facet);
// Calls fn for every characteristic edge in table order; 0, -1 for a null argument, -6.
CUTSOLID_API long slBrepCharEdgeProc(tagBreps* brep, BrepEdgeProc fn);
// Calls fn for every facet of the smooth region (bounded by characteristic edges) round `facet`, wave by
// wave; every mark is 1 again afterwards. 0, -1 for a null argument or a facet outside the table, -6.
CUTSOLID_API long slBrepSameSurfaceProc(tagBreps* brep, long facet, BrepFacetProc fn);
// Colours the facets by smooth region (creases beyond `angle` degrees): region g (from 0) gets colour
// (g + 1) mod 12. 0, -1 for null, -6.
CUTSOLID_API long brIdentifyFacetGroup(tagBreps* brep, double angle);

// Save area: a copy of the three tables that a failed operation restores. 0, -6 without memory.
CUTSOLID_API long slSaveBrep(tagBreps* brep);
CUTSOLID_API long slInitBrep_sav(tagBreps* brep);
CUTSOLID_API long slRestoreBrep(tagBreps* brep);
CUTSOLID_API long brRECORY_and_DESTORYbrep(tagBreps* a, tagBreps* b);

// Booleans. The second solid's records appended behind the first's: counts of the first before binding.
struct BRBbindbrep {
    int32_t fcnt, wcnt, vcnt;
    tagBreps* brep;
};

// Appends the records of `dst` to `src`, indices shifted. 0, -1 for a null argument, -6 without memory.
CUTSOLID_API long brbBuildBindBrep(BRBbindbrep* bind, tagBreps* src, const tagBreps* dst);

// Takes the records whose in-use bit is clear out of the tables and renumbers every reference. 0, -6.
CUTSOLID_API long brbGarbageCollection(tagBreps* brep);

// 1 when the ray test finds point p inside the solid, else 0.
CUTSOLID_API int brPointInBrep(qxpos p, const tagBreps* brep);

// `src` becomes src op dst (1 union, 2 difference src - dst, 3 intersection); `dst` is left as it was.
// 1 done; 0 nothing done (boxes apart, or no crossing: a difference whose source lies inside the
// destination then empties the source); -1 null solid, -6 out of memory, -206 too many crossings, -208 a
// contact whose intersection curve cannot be closed, -211 a cut that leaves no sound solid. Every negative
// result leaves both solids as they were. Contacts of edges with edges or vertices and faces in one plane
// are resolved by taking the destination again moved by about 50 contact tolerances (5e-6 of the size of
// the region where the solids meet), and when that fails by up to 100, 150 and then twice as far on each
// of seven more attempts (never beyond 0.02 unless 200 tolerances are more).
CUTSOLID_API long slBooleanBrep(tagBreps* src, tagBreps* dst, long operation, qxpos* reference);

// Difference that retries a failure with `dst` moved by a share of `drift` along the axes of `axes` (bits
// 1 +x, 2 +y, 4 +z, 8 -x, 16 -y, 32 -z; 63 cycles through them). The last boolean's result, or -6.
CUTSOLID_API long slBooleanBrepDrift(tagBreps* src, tagBreps* dst, long operation, qxpos* reference,
                                     long axes, double drift);
