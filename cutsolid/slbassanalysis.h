// Queries on the dexel stock after cutting: scrap, section view, wall thickness and surface, and
// comparison with a design model.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

struct SLbass;
struct SLfacet;
struct tagfacets;

// Scrap: pieces of the stock that cutting separated.
CUTSOLID_API bool slIsValidBassScrap(SLbass* bass);
CUTSOLID_API long slEraseScrapPartBass(SLbass* bass, long column, long row);
// Removes from both boards of tile (column, row) the run of material holding Z level `level`; 0, or
// -1 for a missing stock or board or an argument outside the grid or 0 .. 2097151.
CUTSOLID_API long slEraseBassTileBoard(SLbass* bass, int column, int row, int level);

// Section view (axis codes 601 X, 602 Y, 603 Z).
CUTSOLID_API void slSetBassViewSec(SLbass* bass, int mode, int axis, const qxpos& point, long side, int flag);
CUTSOLID_API bool slConvertAxisBassViewSec(const SLbass* bass, long axis, long side, long& outAxis,
                                           long& outSide);

// Wall thickness along a line (mode 0: where it leaves the material, 1: where it enters it) and the
// stock surface of one tile within a range of Z levels.
CUTSOLID_API int slCalcThicknessBass(SLbass* bass, qxpos point, qxpos direction, qxpos* result, int mode);
CUTSOLID_API int slCreateSurfaceBass(SLbass* bass, SLfacet* mesh, int column, int row, int levelA,
                                     int levelB);

// Cut features: which tool move cut a picked place. The kernel numbers each pick, switches recording on
// (target 1) before re-running the program, asks per move whether the search still needs it, and drains
// the hits after each move.
enum BassFeatureTarget : int {
    BassFeatureTargetNone = 0,
    BassFeatureTargetPick = 1,
};

CUTSOLID_API void slBassFeatureFree(SLbass* bass);
CUTSOLID_API void slSetFeatureTargetBass(SLbass* bass, BassFeatureTarget target);
CUTSOLID_API bool slNeedSearchFeatureBass(SLbass* bass, long code);
// Searches one move (its swept facets, transformed in place) for the picks it reaches, in place of
// subtracting it; placement may be null. 0, -1 without a stock or active recorder, -503 without facets,
// -502 without tile records.
CUTSOLID_API long slFeatureBass(SLbass* bass, tagfacets* facets, const qxpos& start, const qxpos& end,
                                const tagSLm4x4s* tool, const tagSLm4x4s* placement);
CUTSOLID_API void slSetFeaturePickNumberBass(SLbass* bass, long number);
CUTSOLID_API bool slGetDataFeaturePickBass(SLbass* bass, long& number, qxpos& point, qxpos& normal,
                                           double& depth);

// Result of a model comparison: per tile, elements with a deviation (positive gouge, negative
// uncut) and two positions. The result owns its element pools, so it is not copyable.
class CUTSOLID_API CBassModelCompInfo {
public:
    struct ELM_DATA {
        ELM_DATA* next;
        double value;
        qxpos p1;
        qxpos p2;
    };
    struct TILE_DATA {
        ELM_DATA* first;
        ELM_DATA* last;
        void* reserved[3];
    };
    struct ELM_POOL;
    struct THREAD_DATA {
        double gougeMax;
        double uncutMax;
        int32_t count;
        ELM_POOL* pool;
    };
    struct RESULT {
        double gougeMax;
        double uncutMax;
        int32_t count;
    };

    CBassModelCompInfo();
    ~CBassModelCompInfo();
    CBassModelCompInfo(const CBassModelCompInfo&) = delete;
    CBassModelCompInfo& operator=(const CBassModelCompInfo&) = delete;

    bool Initialize(long tileCount, long threadCount);
    void AppendElm(long thread, long tile, double value, const qxpos& p1, const qxpos& p2);
    void GetInit();
    bool GetNext(double& value, qxpos& p1, qxpos& p2);
    long GetCount();
    double GetGougeMax();
    double GetUncutMax();

private:
    void Reset();
    void AggregateResult();
    void DestroyTiles();
    void DestroyThreads();
    TILE_DATA* GetTile(long tile) const;

    int32_t tileCount_ = 0;
    int32_t threadCount_ = 0;
    THREAD_DATA* threads_ = nullptr;
    TILE_DATA** tiles_ = nullptr;
    RESULT* result_ = nullptr;
    int32_t iterTile_ = -1;
    ELM_DATA* iterElm_ = nullptr;
};

// Comparison of the cut stock with a design model given as facets and as a model stock on the
// same grid. Configured once with SetParams, run once with BuildReport.
class CUTSOLID_API CBassModelComp {
public:
    CBassModelComp();
    ~CBassModelComp();

    void SetParams(const tagfacets* target, const SLbass* modelStock, const std::vector<double>& gouge,
                   const std::vector<double>& uncut, tagSLm4x4s* matrix, const tagMinMax3* range);
    long BuildReport(SLbass* stock, CBassModelCompInfo* result);
    // Error code of the last BuildReport: 0, 1 no stock, 2 no result, 3 no target, 4 no threshold.
    int32_t GetStatus() const { return status_; }

private:
    bool HasThreshold() const;
    void CalcRange(const SLbass* stock);

    const tagfacets* target_ = nullptr;
    const SLbass* model_ = nullptr;
    tagSLm4x4s* matrix_ = nullptr;
    std::optional<tagMinMax3> range_;
    std::vector<double> gouge_;
    std::vector<double> uncut_;
    int32_t range6_[6] = {0, 0, 0, 0, 0, 0};
    int32_t status_ = 0;
};
