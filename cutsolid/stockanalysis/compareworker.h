// One task of the model comparison (internal): samples the stock's surface tile by tile, measures
// each sample against the target and writes result elements and comparison attributes.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "cutsolid/slbassanalysis.h"
#include "cutsolid/stock/bassbar.h"

struct SLbass;
struct tagfacets;

// Hands out the tiles of a column/row range once each, row by row.
class CBassTilePicker {
public:
    CBassTilePicker(const SLbass* stock, int32_t c0, int32_t r0, int32_t c1, int32_t r1);
    virtual ~CBassTilePicker() = default;
    // The next tile number (column and row through the non-null outputs), 0 when none is left.
    int32_t Next(int32_t* column, int32_t* row);

private:
    const SLbass* stock_;
    std::mutex mutex_;
    int32_t column_, row_;
    int32_t firstColumn_, lastColumn_, lastRow_;
};

// Monotone walk over the model stock's boards of one tile for the inside test.
class CBassBoardCursor {
public:
    void Init(const SLbass* model, int32_t column, int32_t row);
    // Whether position e (1/1024 of the tile) at height z (grid frame) lies in the model's material.
    bool IsInside(double z, double e, int board);
    // The tile in the model's own grid (0 outside it); the model's tile-state bits go by it.
    int32_t Tile() const { return tile_; }

private:
    void SelectBoard(int board);
    bool NextSegment();

    const SLbass* model_ = nullptr;
    int32_t tile_ = 0;
    const BassBarList* list_ = nullptr;
    size_t lower_ = 0, next_ = 0;
    int32_t lowerLevel_ = 0, upperLevel_ = 0;
    double lowerPos_ = 0, upperPos_ = 0;
    bool ps_ = false;
    int board_ = 0;
    bool full_ = false;
    bool valid_ = false;
};

// Ray votes along the six axis directions; the projection test decides a tie.
bool IsInsideFacetsSixRays(const tagfacets* target, const qxpos& p);

class CBassModelCompWorker {
public:
    struct THRESHOLDS {
        std::vector<double> all;
        std::vector<double> gouge;
        std::vector<double> uncut;
        double minGouge = 0, maxGouge = 0, minUncut = 0, maxUncut = 0;
        int32_t flags = 0;
        void Add(int kind, double x);
    };

    void Setup(int32_t task, CBassModelCompInfo* result, CBassTilePicker* picker, SLbass* stock,
               const tagfacets* target, const SLbass* model, const std::vector<double>& gouge,
               const std::vector<double>& uncut, int32_t lowLevel, int32_t highLevel);
    long Run();

private:
    enum class Kind { Wall, Cap };
    bool NextSegment();
    void Sample(int32_t z, Kind kind, bool first, bool bottom);
    int32_t Code(int32_t d, int32_t c) const;

    CBassModelCompInfo* result_ = nullptr;
    CBassTilePicker* picker_ = nullptr;
    SLbass* stock_ = nullptr;
    const tagfacets* target_ = nullptr;
    const SLbass* model_ = nullptr;
    THRESHOLDS thresholds_;
    int32_t task_ = 0;
    int32_t lowLevel_ = 0, highLevel_ = 0;
    double widthUnit_ = 0, tolerance_ = 0;
    int32_t tile_ = 0, column_ = 0, row_ = 0;
    double originX_ = 0, originY_ = 0;
    BassBarList* list_ = nullptr;
    size_t lower_ = 0, next_ = 0;
    bool yPending_ = false;
    int32_t lowerLevel_ = 0, upperLevel_ = 0;
    int32_t side_ = 8;
    double lowerPos_ = 0, upperPos_ = 0;
    int32_t bottomCapEnd_ = -1, topCapEnd_ = -1;
    bool full_ = false;
    qxpos prevPos_{0, 0, 0};
    int32_t prevGouge_ = 0, prevUncut_ = 0;
    CBassBoardCursor cursor_;
};
