// Facet meshes of cutsolid: polygon meshes (SLfacet), triangle sets in block storage (tagfacets),
// staging blocks for streamed triangles, their operations, STL and FCT files, transforms and builders.
#pragma once

#include <cstdint>

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

struct tagaabbtreemodel;
struct tagRvls;

// Per-vertex packed data of a polygon: normal x, y, z as component * 127 truncated toward zero, then the
// colour byte (an index into the current colour map). The polygon's colour is the first vertex's byte.
struct tagfacetpack {
    int8_t nx;
    int8_t ny;
    int8_t nz;
    uint8_t color;
};

// One polygon of a mesh. The front side is the side from which the vertices run counterclockwise.
struct tagfacetlist {
    tagfacetlist* next;
    uint16_t count;     // vertex count; at least 3 once linked into a mesh
    qxpos* vtx;         // count positions (own allocation)
    tagfacetpack* pack; // count packed normals with colour (own allocation)
    qxpos min;          // polygon box widened by 0.01 (slSetMinMaxFacet)
    qxpos max;
    int32_t id; // 1, 2, 3 ... after slNumberingFacetList; 0 until numbered
};

// A polygon mesh: a singly linked list of polygons, newest first.
struct SLfacet {
    tagfacetlist* head;
    qxpos min; // extent of all vertices widened by 0.01 (slSetMinMaxFacet)
    qxpos max;
    tagfacetlist* spare; // triangles kept for reuse in recycling mode
    int32_t recycle;     // 1: recycling mode (slSetAttrFacet3)
    qxpos sphereCenter;
    float sphereRadius;
    tagaabbtreemodel* tree;
    tagfacetlist** triIndex; // triangles in list order (slIndexedTriangle)
    int32_t triCount;        // 0 = not counted yet
    int32_t vtxCount;        // 3 * triCount (set by the tree builder)
    float* vtxFloats;        // 9 floats per triangle (slBuildFacetArray)
    float* nrmFloats;        // 9 floats per triangle: decoded vertex normals
};

// Block storage of a triangle set: blocks of 10,000 triangles (90,000 values), every block full but the last.
inline constexpr int32_t kFacetsBlockTriangles = 10000;
inline constexpr int32_t kFacetsBlockValues = 90000;

// A triangle set. Triangle i lies at storage position p = order[i]: its nine vertex doubles start at value
// 9 * (p % 10000) of vtxBlocks[p / 10000], its nine normal floats at the same index of nrmBlocks[p / 10000],
// and its colour is colors[p].
struct tagfacets {
    int32_t blockCount;
    double** vtxBlocks;
    float** nrmBlocks;
    int32_t* blockSizes; // values held by each block
    int32_t* order;      // storage position of each triangle index
    uint8_t* colors;     // colour byte of each storage position
    int32_t triCount;
    int32_t vtxCount; // 3 * triCount
    int32_t valCount; // 9 * triCount
    tagaabbtreemodel* tree;
    qxpos sphereCenter;
    float sphereRadius;
    qxpos min; // exact extent of the stored vertices (slSetMinMaxFacets)
    qxpos max;
};

// One staged triangle: three vertices and three vertex normals.
struct tagfacetelm {
    double vtx[9];
    float nrm[9];
};

// A staging block into which triangles are appended while a file is read; blocks chain through next.
struct tagfacetelmlists {
    tagfacetelm elm[kFacetsBlockTriangles];
    int32_t count;
    tagfacetelmlists* next;
};

// Meshes.
CUTSOLID_API SLfacet* slCreateFacet();
CUTSOLID_API SLfacet* slDestroyFacet(SLfacet* mesh);
CUTSOLID_API long slResetFacet(SLfacet* mesh);
CUTSOLID_API void slSetAttrFacet3(SLfacet* mesh);
CUTSOLID_API tagfacetlist* slBeginFacetList(long count, long colour);
CUTSOLID_API tagfacetlist* slBeginFacetList3(SLfacet* mesh, long count, long colour);
CUTSOLID_API long slAddVertexFacetList(tagfacetlist* poly, qxpos position, qxpos normal, long index);
CUTSOLID_API long slEndFacetList(SLfacet* mesh, tagfacetlist* poly);
CUTSOLID_API long slAddFacet(SLfacet* mesh, qxpos* vertices, qxpos* normals, long count, long colour,
                             long perVertexNormals);
CUTSOLID_API tagfacetlist* slMoveSpaceFacetList3(SLfacet* mesh);
CUTSOLID_API long slBuildFacetArray(SLfacet* mesh);
CUTSOLID_API long slDestroyFacetArray(SLfacet* mesh);

// Triangle sets.
CUTSOLID_API tagfacets* slCreateFacets(long count);
CUTSOLID_API tagfacets* slDestroyFacets(tagfacets* set);
CUTSOLID_API long slResetFacets(tagfacets* set, long count);
CUTSOLID_API long slInputArrayFacets(tagfacets* set, long index, double* vertices, float* normals,
                                     long colour, long perVertexNormals);
CUTSOLID_API long slInputFposFacets(tagfacets* set, long index, qxpos* p0, qxpos* p1, qxpos* p2,
                                    qxpos* normal0, qxpos* normal1, qxpos* normal2, long colour,
                                    long perVertexNormals);
CUTSOLID_API long slInputFposAryFacets(tagfacets* set, long index, qxpos vertices[3], qxpos normals[],
                                       long colour, long perVertexNormals);

// Staging blocks.
CUTSOLID_API tagfacetelmlists* slCreateFacetElmList();
CUTSOLID_API long slAddFacetElmList(tagfacetelmlists* block, qxpos* p0, qxpos* p1, qxpos* p2, qxpos* normal0,
                                    qxpos* normal1, qxpos* normal2);
CUTSOLID_API tagfacets* slBuildFacetFromElm(tagfacetelmlists* first, long colour);

// Last error of the pointer-returning STL set builder.
CUTSOLID_API void slResetFacetError();
CUTSOLID_API long slGetFacetLastError();

// Copy, combine, count.
CUTSOLID_API long slCopyFacet(SLfacet* dst, const SLfacet* src);
CUTSOLID_API tagfacets* slCopyFacets(const tagfacets* src);
CUTSOLID_API long slCombineFacet(SLfacet* dst, SLfacet* src);
CUTSOLID_API long slCombineFacets(tagfacets** target, const tagfacets* src);
CUTSOLID_API long slCountFacet(const SLfacet* mesh);
CUTSOLID_API long slGetFacetsCount(const tagfacets* set);
CUTSOLID_API long slGetFacetsVertexCount(const tagfacets* set);
CUTSOLID_API long slGetTriangleCnt(SLfacet* mesh);
CUTSOLID_API long slIsTriangleFacet(const SLfacet* mesh);

// Colours.
CUTSOLID_API long slChangeColorFacet(SLfacet* mesh, long colour);
CUTSOLID_API long slChangeColorFacetList(tagfacetlist* poly, long colour);
CUTSOLID_API long slReplaceColorFacet(SLfacet* mesh, long* from, long* to, long count);
CUTSOLID_API long slChangeColorFacets(tagfacets* set, long colour);
CUTSOLID_API long slChangeColorSpecifyFacets(tagfacets* set, long colour, long position);
CUTSOLID_API long slReplaceColorFacets(tagfacets* set, long* from, long* to, long count);

// Deleting polygons and triangle checks.
CUTSOLID_API long slDeleteFacet(SLfacet* mesh, long (*remove)(const tagfacetlist*));
CUTSOLID_API long slIndexedTriangle(SLfacet* mesh);
CUTSOLID_API long slTriangleCheckTopology(SLfacet* mesh);
CUTSOLID_API int slCheckTriangleDegenerate(qxpos p0, qxpos p1, qxpos p2);
CUTSOLID_API long slCheckFacetsDegenerate(tagfacets* set);

// Boxes and bounding spheres.
CUTSOLID_API long slMinMaxFacet(qxpos* min, qxpos* max, const SLfacet* mesh);
CUTSOLID_API long slSetMinMaxFacet(SLfacet* mesh);
CUTSOLID_API long slSetMinMaxFacets(tagfacets* set);
CUTSOLID_API long slGetMinMaxFacets(qxpos* min, qxpos* max, const tagfacets* set);
CUTSOLID_API long slMakeSphere4Facet(SLfacet* mesh);
CUTSOLID_API long slMakeSphere4Facets(tagfacets* set);
CUTSOLID_API long slMakeSphere4FacetList(tagfacetlist* poly);

// Normals, volume and centroid.
CUTSOLID_API qxpos slGetNrmFacet(const tagfacetlist* poly, wchar_t normalize);
CUTSOLID_API long slGetNrmFacets(qxpos* out, const tagfacets* set, long index, wchar_t normalize);
CUTSOLID_API double slVolumeFacet(const SLfacet* mesh);
CUTSOLID_API qxpos slGravityFacet(const SLfacet* mesh);

// Smoothing, tessellation, transforms, conversions and the inside test.
CUTSOLID_API long slSmoothFacet(SLfacet* mesh, double angle);
CUTSOLID_API long slTessFacet(SLfacet* mesh);
CUTSOLID_API long slTransFacet(SLfacet* mesh, qxpos v);
CUTSOLID_API long slMultiM4x4Facet(SLfacet* mesh, tagSLm4x4s* m);
CUTSOLID_API long slTransFacets(tagfacets* set, qxpos v);
CUTSOLID_API long slMultiM4x4Facets(tagfacets* set, const tagSLm4x4s* m);
CUTSOLID_API long slScaleFacets(tagfacets* set, double s);
CUTSOLID_API long slGetFposVertexFacets(qxpos* first, qxpos* second, qxpos* third, const tagfacets* set,
                                        long index);
CUTSOLID_API long slGetFposNormalFacets(qxpos* first, qxpos* second, qxpos* third, const tagfacets* set,
                                        long index);
CUTSOLID_API SLfacet* slConvFacetsToFacet(const tagfacets* set);
CUTSOLID_API tagfacets* slConvFacetToFacets(const SLfacet* mesh);
CUTSOLID_API long slNumberingFacetList(const SLfacet* mesh);
CUTSOLID_API tagfacetlist* slGetFacetListFromID(const SLfacet* mesh, unsigned long id);
CUTSOLID_API bool slIsInsideFacetsSphereProjection(const tagfacets* set, const qxpos& p);
CUTSOLID_API double slGetSubGrid(tagRvls* rvl);

// Thickening through a B-rep solid.
CUTSOLID_API long slThickFacet(SLfacet* out, const SLfacet* in, double thickness);

// STL files.
using SLstlTriangleProc = long (*)(qxpos normal, qxpos p0, qxpos p1, qxpos p2);
CUTSOLID_API long slReadSTL(const wchar_t* path, SLstlTriangleProc perTriangle);
CUTSOLID_API long slCheckSTL(const wchar_t* path);
CUTSOLID_API int slCountSTL(const wchar_t* path);
CUTSOLID_API int slGetFacetNumSTL();
CUTSOLID_API qxpos slGetMinPointSTL();
CUTSOLID_API qxpos slGetMaxPointSTL();
CUTSOLID_API void slChangeSTLformat(wchar_t ascii);
CUTSOLID_API void slChangeSTLinverse();
CUTSOLID_API int slSetWriteTypeSTL(wchar_t type);
CUTSOLID_API int slSetFacetCntSTL(int count);
CUTSOLID_API int slOpenFileSTL(const wchar_t* path);
CUTSOLID_API int slWriteTriangleSTL(qxpos normal, qxpos p0, qxpos p1, qxpos p2);
CUTSOLID_API int slCloseFileSTL();
CUTSOLID_API long slOutputSTLFacet(const wchar_t* path, wchar_t type, const SLfacet* mesh);
CUTSOLID_API long slOutputSTLFacets(const wchar_t* path, wchar_t type, const tagfacets* set);

// FCT facet files and debug dumps.
CUTSOLID_API long slBuildFacetFCT(SLfacet* mesh, wchar_t* path, qxpos origin);
CUTSOLID_API long slOutputDbgSLfacet(const wchar_t* path, wchar_t enable, const SLfacet* mesh);
CUTSOLID_API long slOutputDbgSLfacets(const wchar_t* path, wchar_t enable, const tagfacets* set);

// Meshes from shapes.
CUTSOLID_API long slConvertSpheretoFacet(SLfacet* dst, SLfacet* src, tagSLm4x4s* matrix);
CUTSOLID_API long slBuildFacetBox(SLfacet* mesh, double sizeX, double sizeY, double sizeZ, long colour,
                                  qxpos centre);
CUTSOLID_API long slBuildFacetDividedBox(SLfacet* mesh, double sizeX, double sizeY, double sizeZ,
                                         long divisionsX, long divisionsY, long divisionsZ, long colour,
                                         qxpos centre);
CUTSOLID_API long slBuildFacetCylinder(SLfacet* mesh, double topDiameter, double bottomDiameter,
                                       double height, long colour, long divisions, qxpos origin);
CUTSOLID_API long slBuildFacetCylinderEx(SLfacet* mesh, double outerDiameter, double innerDiameter,
                                         double height, long colour, long divisions, qxpos origin);
CUTSOLID_API long slBuildFacetSTL(SLfacet* mesh, const wchar_t* path, long colour, qxpos origin);
CUTSOLID_API tagfacets* slBuildFacetsSTL(const wchar_t* path, long colour, qxpos origin);
CUTSOLID_API long slBuildFacetSweep(SLfacet* mesh, const wchar_t* path, long colour, qxpos origin);
CUTSOLID_API tagfacets* slBuildFacetsSweep(const wchar_t* path, long colour, qxpos origin);
