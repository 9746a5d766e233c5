// Dexel stock model and cutting engine: the exports other libraries call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

struct SLbassExt;
struct SLview;
struct BassSubtractResult;
struct tagfacets;

// The stock model. Every field but pExt is part of the stock-model file, in this order.
struct SLbass {
    char szTag[12]; // "BASS20050923", no terminating zero
    double dItem0;  // tile budget in millions, always 6.0
    double dFactor; // resolution factor
    double dTileSize;
    double dSubSize; // dTileSize / 1024
    qxpos BassOriginInBody;
    qxpos MinInBody;
    qxpos MaxInBody;
    tagSLm4x4s mMc;
    tagSLm4x4s mMcInv;
    tagSLm4x4s mPostureInv;
    tagSLm4x4s mPosture;
    tagSLm4x4s mRot;
    double dRotA;
    double dRotB;
    double dRotC;
    qxpos BodyOriginInWorld;
    qxpos BassOriginInWorld;
    qxpos FormMin;
    qxpos FormMax;
    double dFormFactor;
    qxpos FormOrigin;
    qxpos FormShift;
    SLbassExt* pExt;
};

// Resolution settings block.
struct tagBassItems {
    double item0;
    double factor; // negative: use level
    int32_t level; // 1 .. 14
};

// Record, items, colour.
CUTSOLID_API SLbass* slCreateBass();
CUTSOLID_API SLbass* slDestroyBass(SLbass* bass);
CUTSOLID_API void slClearBass(SLbass* bass);
CUTSOLID_API long slGetBassStructSize(long version);
CUTSOLID_API long slCheckCompatibleBass(long size);
CUTSOLID_API void slResetBassItems(SLbass* bass, int which);
CUTSOLID_API int slSetBassItems(SLbass* bass, int id, double value);
CUTSOLID_API int slGetBassItems(SLbass* bass, int id, double* out);
CUTSOLID_API int slSetBassAllItems(SLbass* bass, tagBassItems* items);
CUTSOLID_API int slGetBassAllItems(SLbass* bass, tagBassItems* items);
CUTSOLID_API int slChangeColorBass(SLbass* bass, int colour);
// The model's worker counts: parallel tile closing and the shading group of a subtraction (0 runs
// that step on the calling thread). Start options of the kernel switch either off.
CUTSOLID_API void slSetBassWorkerCounts(SLbass* bass, int32_t parallel, int32_t subtraction);
CUTSOLID_API void slGetBassWorkerCounts(const SLbass* bass, int32_t* parallel, int32_t* subtraction);

// Forming, placement and posture.
CUTSOLID_API int slFormBass(SLbass* bass, qxpos* min, qxpos* max);
CUTSOLID_API int slSpecFormBass(SLbass* bass, qxpos* p1, qxpos* max, qxpos* origin, double* tileSize);
CUTSOLID_API int slTransBass(SLbass* bass, qxpos v);
CUTSOLID_API int slPositionBass(SLbass* bass, qxpos p);
CUTSOLID_API int slSetAncPointBass(SLbass* bass, qxpos a);
CUTSOLID_API qxpos slGetBassOriginInBody(SLbass* bass);
CUTSOLID_API qxpos slGetBodyOriginInWorld(SLbass* bass);
CUTSOLID_API qxpos slGetBassOriginInWorld(SLbass* bass);
CUTSOLID_API int slRotateBass(SLbass* bass, double ax, double ay, double az, double angleDeg);
CUTSOLID_API int slSetBassPosture(SLbass* bass);
CUTSOLID_API int slSetBassMc(SLbass* bass);
CUTSOLID_API int slMinMaxBass(qxpos* min, qxpos* max, const SLbass* bass);
CUTSOLID_API int slMinMaxBassInWorld(qxpos* min, qxpos* max, const SLbass* bass);

// Tiles.
CUTSOLID_API long slCalcTileSizeBass(const qxpos* min, const qxpos* max, long level, double item0,
                                     double* out);
CUTSOLID_API void slBuildBassTileState(const SLbass* bass, tagBitmem* bits);
CUTSOLID_API long slGetBassTileSizeInBody(const SLbass* bass, qxpos& min, qxpos& max);
CUTSOLID_API SLbass* slBassTileExpand(const SLbass* src, qxpos from, qxpos* to);

// Volume and measures.
CUTSOLID_API double slVolumeBass(const SLbass* bass);
CUTSOLID_API double slGetTileBassSize(const SLbass* bass, int tileNo);
CUTSOLID_API double slBassSizeToVolume(const SLbass* bass, double size);
CUTSOLID_API int slInitSubtSizeBass(SLbass* bass);
CUTSOLID_API int slGetBassCutVolume(SLbass* bass, double* volume);
CUTSOLID_API qxpos slGravityBass(const SLbass* bass);
CUTSOLID_API double slSurfaceBass(const SLbass* bass);

// Stock-model file.
CUTSOLID_API long slWriteFileBass(const wchar_t* path, const SLbass* bass, long mode, long version);
CUTSOLID_API int slReadFileBass(const wchar_t* path, int offset, int* endOffset, SLbass* bass, int unused,
                                wchar_t headerOnly);
CUTSOLID_API int slOptimModelBass(SLbass* bass, int tileNo);

// Developer dump of one board of one tile into `text` (truncated to `textChars`): header lines unless
// tileNo is negative, then one line per element, raw unless style is 1. Elements listed, or -1.
CUTSOLID_API int slDumpBassElmTxt(SLbass* bass, int tileNo, int board, int unused, wchar_t* text,
                                  size_t textChars, int style);

// Span-end dump files of the rasteriser: one node per span end, two consecutive nodes a pair.
struct tagNrm8x2s;
struct tagDbgPacketNode {
    uint8_t rec[9]; // bytes 0-8 of the span-end record: U normal, L normal, colour L, colour U, aux
    int32_t level;
    int32_t width;
    tagDbgPacketNode* next;
};
struct tagDbgShowPacketInfo {
    int32_t flags;
    int32_t tileNo;
    int32_t column;
    int32_t row;
    double header[7];
    int32_t selectedList; // 1 X list, 0 Y list, 255 none
    int32_t selectedIndex;
    tagDbgPacketNode* xList;
    tagDbgPacketNode* yList;
};
// Appends span ends index and index + 1 to the tile's dump file; 0, or -1 when it cannot be written.
CUTSOLID_API int slDbgOutputPacket(SLbass* bass, int tileNo, int index, int* levels, int* widths,
                                   tagNrm8x2s* records, int* unusedA, int* unusedB);
// The folder the dump files go to, ending in '/'.
CUTSOLID_API std::wstring slDbgPacketFolder();
CUTSOLID_API tagDbgShowPacketInfo* slDbgInputPacket(const wchar_t* path);
CUTSOLID_API tagDbgShowPacketInfo* slDbgCreatePacketInfo();
CUTSOLID_API tagDbgShowPacketInfo* slDbgDestroyPacketInfo(tagDbgShowPacketInfo* info);
// Empties both boards of a tile; 0, or -1 for a missing stock or a tile outside 0 .. nTileCnt.
CUTSOLID_API int slEraseBassTile(SLbass* bass, int tileNo);

// Asynchronous subtraction pipeline of a stock.
CUTSOLID_API void slBassSubtractInit(SLbass* bass);
CUTSOLID_API void slBassSubtractPush(SLbass* bass, std::function<void(long)> task);
CUTSOLID_API int32_t slBassSubtractGetResult(SLbass* bass);
CUTSOLID_API int32_t slBassSubtractGetResult(BassSubtractResult& result);
CUTSOLID_API void slBassSubtractResetResult(SLbass* bass);
CUTSOLID_API int32_t slBassSubtractGetLastError(SLbass* bass);
CUTSOLID_API void slBassSubtractCutVolumeInit(SLbass* bass);
CUTSOLID_API double slBassSubtractCutVolumeTerm(SLbass* bass);
CUTSOLID_API void slBassSubtractUpdateZMap(SLbass* bass);
CUTSOLID_API BassSubtractResult* slBassSubtractCreateResult();
CUTSOLID_API void slBassSubtractDestroyResult(BassSubtractResult* result);

// Pushing tool facet sets into the subtraction pipeline.
CUTSOLID_API void slBassSubtractPush(SLbass* bass, const tagfacets* facets, const tagSLm4x4s* matrix,
                                     BassSubtractResult* result);
CUTSOLID_API void slBassSubtractPush(SLbass* bass, std::uint64_t ticket, tagfacets* facets,
                                     const tagSLm4x4s* matrix, BassSubtractResult* result);
CUTSOLID_API int32_t slBassSubtractSync(SLbass* bass, const tagfacets* facets, const tagSLm4x4s* matrix);
// An empty facet set of count triangles (order as created) to fill and push into the stock's
// pipeline: one that a finished subtraction handed back when one of that size is kept, else a new
// one (also without a pipeline). Every triangle must be written. Null when memory is short.
CUTSOLID_API tagfacets* slBassSubtractCreateFacets(SLbass* bass, long count);

// Worker pool shared by all stock work (one per process).
CUTSOLID_API void slBassThreadPoolInit(long n);
CUTSOLID_API void slBassThreadPoolReset();
CUTSOLID_API void slBassThreadPoolTerm();
CUTSOLID_API void slBassThreadPoolWait();
CUTSOLID_API std::uint64_t slBassThreadPoolGetSize();
CUTSOLID_API void slBassThreadPoolPush(std::function<void(long)> task);
CUTSOLID_API std::uint64_t slBassThreadPoolPushSerialTarget();
CUTSOLID_API void slBassThreadPoolPushSerial(std::uint64_t ticket, std::function<void(long)> task);
CUTSOLID_API void slBassThreadPoolPushSerial(std::function<void(long)> task);
CUTSOLID_API void slBassThreadPoolAdvanceSerial();

// Single-call subtraction of a placed tool facet set (placement may be null), and of a
// quadrant of a solid of revolution about the body's Z axis. The facet set is not changed.
CUTSOLID_API int slSubtBass(SLbass* bass, tagfacets* facets, const tagSLm4x4s* placement);
CUTSOLID_API int slSubtBassWithRvlFct(SLbass* bass, tagfacets* facets);
// Building the stock from shapes: form the grid around the shape (the Core builders
// fill a formed grid) and fill it; the stock is then placed at the position.
struct SLfacet;
struct tagfacets;
CUTSOLID_API int slBuildBassStl(SLbass* bass, const wchar_t* path, int attribute, qxpos position);
CUTSOLID_API int slBuildBassSweep(SLbass* bass, const wchar_t* path, int attribute, qxpos position);
CUTSOLID_API int slBuildBassFacet(SLbass* bass, SLfacet* mesh, int attribute, qxpos position);
CUTSOLID_API int slBuildBassFacetCore(SLbass* bass, SLfacet* mesh, int attribute, qxpos position);
CUTSOLID_API int slBuildBassFacets(SLbass* bass, tagfacets* set, int attribute, qxpos position);
CUTSOLID_API int slBuildBassFacetsCore(SLbass* bass, tagfacets* set, int attribute, qxpos position);
CUTSOLID_API int slBuildSpecBassStl(SLbass* bass, const wchar_t* path, int attribute, qxpos position,
                                    const qxpos* corner, double tileSize);
CUTSOLID_API int slBuildSpecBassFacet(SLbass* bass, SLfacet* mesh, int attribute, qxpos position,
                                      const qxpos* corner, double tileSize);
CUTSOLID_API int slBuildSpecBassFacets(SLbass* bass, tagfacets* set, int attribute, qxpos position,
                                       const qxpos* corner, double tileSize);
CUTSOLID_API int slBuildBassCylinder(SLbass* bass, double topDiameter, double bottomDiameter, double height,
                                     int attribute, qxpos position);
CUTSOLID_API int slDbgBuildBassBox(SLbass* bass, double sizeX, double sizeY, double sizeZ, int attribute,
                                   qxpos position);

// Building the stock from revolved solids: the solid (or a profile file read into one) is turned
// into triangles in its own angular steps and built like a mesh. divisions: 1 .. 360 steps a turn,
// rounded so that every step is a whole number of degrees.
struct tagRvls;
CUTSOLID_API int slBuildBassRvl(SLbass* bass, const wchar_t* path, int attribute, qxpos position,
                                int divisions);
CUTSOLID_API int slBuildBassRvlCore(SLbass* bass, tagRvls* solid, int attribute, qxpos position);
CUTSOLID_API int slBuildSpecBassRvl(SLbass* bass, const wchar_t* path, int attribute, qxpos position,
                                    const qxpos* corner, double tileSize, int divisions);
CUTSOLID_API int slBuildSpecBassRvlCore(SLbass* bass, tagRvls* solid, int attribute, qxpos position,
                                        const qxpos* corner, double tileSize);

// Picking. slBassPickProcess picks at the view's stored pick point (the view's stock images built):
// writes the hit tile's column and row, then the two result texts; 0, or -510 when no tile was hit.
CUTSOLID_API int slBassPickProcess(SLview* view, SLbass* bass, wchar_t* text1, size_t text1Size, wchar_t* text2,
                                   size_t text2Size, int* tileX, int* tileY, int drawFlags);
// Point and normal (world) of the last pick from the tile and level it left in the stock; each found
// point is appended to the stock's pick recorder. 0, or -1 when no surface point is found there.
CUTSOLID_API int slBassPickGetCoord(SLbass* bass, qxpos* point, qxpos* normal);
// Column, row and tile number (row * columns + column + 1) of the last pick.
CUTSOLID_API void slBassDebugPickedTile(SLbass* bass, long& tileX, long& tileY, long& tileNo);
