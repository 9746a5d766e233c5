#pragma once

// The kernel's model comparison: its settings, the design model, the comparison stock laid on the
// target stock's grid and the record of one comparison run with its per-area maxima.

#include "cutsolid/slareamap.h"
#include "cutsolid/sltypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBassModelCompInfo;
struct QXLstock;
struct tagfacets;

// Largest deviation found in one cell of the area grid.
struct ModelCompAreaMax {
    int32_t reached = 0;
    double value = 0.0;
    qxpos position{0, 0, 0};
};

struct ModelCompRun {
    ModelCompRun();
    ~ModelCompRun();

    std::unique_ptr<CBassModelCompInfo> result;
    std::vector<double> gougeList;
    std::vector<double> uncutList;
    CSlAreaMap grid;
    std::vector<ModelCompAreaMax> gougeMax;
    std::vector<ModelCompAreaMax> uncutMax;
    float gridColour[3] = {255.0f, 255.0f, 255.0f};
    bool stockSaved = false;
    // The run's copy of the target stock is the temporary work-edit file only when this run made it.
    bool ownsStockCopy = false;
};

struct ModelCompSettings {
    std::wstring designPath;
    std::wstring designExtension;
    int32_t designKind = 0; // 0 none, 1 STL mesh, 2 revolved profile as a mesh, 3 work file
    double gouge[3] = {0.1, 0.5, 1.0};
    int32_t gougeColour[3][3] = {{255, 255, 160}, {255, 145, 10}, {255, 0, 0}};
    double uncut[3] = {0.1, 0.5, 1.0};
    int32_t uncutColour[3][3] = {{0, 255, 255}, {80, 120, 255}, {116, 129, 173}};
    int32_t placement = 0; // 0 origin, 1 the target stock's position, 2 the entered centre of gravity
    qxpos gravity{0, 0, 0};
    uint8_t gravityInProgram = 1;
    qxpos reference{0, 0, 0};
    qxpos designMin{0, 0, 0};
    qxpos designMax{0, 0, 0};
    double angles[3] = {0, 0, 0};
    tagSLm4x4s rotation{};
    tagfacets* designMesh = nullptr;
    QXLstock* designStock = nullptr;
    QXLstock* compStock = nullptr;
    int32_t target = 0;
    uint8_t areaOn = 0;
    int32_t divisions = 10;
    qxpos areaMin{0, 0, 0};
    qxpos areaMax{0, 0, 0};
    int32_t show = 0;
    int32_t drawShow = 0;
    std::unique_ptr<ModelCompRun> run;
};

ModelCompSettings& GetModelCompSettings();

// Frees what the comparison holds (never reloading the target stock) and sets every field to its
// default; kernel start, project load and kernel end.
void ResetModelCompSettings();

// The tolerance pair the turning form's comparison is to use (inner, outer).
struct TurnModelCompTolerances {
    double inner = 0.1;
    double outer = 0.1;
};
TurnModelCompTolerances& GetTurnModelCompTolerances();
long GetMinModelCompTolerance(double* tolerance);
long LoadDesignModel();
// A new run record over the area box or the comparison box; -100 without memory.
long CreateModelCompRun();
void DestroyModelCompRun();
// Destroys the run record and takes the views out of comparison display.
void DropModelCompRun();
long RunModelComparison();
long BuildDesignBass(tagfacets* mesh);
long GetModelCompResultBands(long* gouge, long* uncut);
long GetModelCompBox(qxpos* min, qxpos* max);
// Switches the stock displays of the main views to comparison display with their comparison
// buffers, or off with the buffers freed; 0, or -100 at the first view that fails.
long BuildModelCompViewBuffers();
long DestroyModelCompViewBuffers();
// Draws the area grid's contours (show flag 4) and the cells whose gouge (8) or uncut (16) reached a
// band; creates the run record when there is none.
void DrawModelCompAreaMap();
long BuildModelCompReport();
long PostModelCompResults();

// The origin of a model-comparison message: the place and its index.
constexpr long ModelCompOrigin(long place, long index) {
    return place | index << 24;
}
// Whether any of three angles exceeds 1e-10 in magnitude.
bool AnyAngleTurned(const double angles[3]);

// The band of a value over a list of thresholds: the highest index whose threshold lies below the
// value + 1e-10, -1 when none.
int ModelCompBand(const std::vector<double>& thresholds, double value);
