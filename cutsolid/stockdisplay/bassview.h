// Records shared by the stock display: the per-draw display record, the faces and vertices the column
// renderers build, the open-row chain of one image column and the per-worker renderer state.
#pragma once

#include <cstdint>
#include <vector>

#include "cutsolid/slbassview.h"
#include "cutsolid/sltypes.h"
#include "cutsolid/stock/bassbar.h"

struct SLview;
struct SLbass;

// One step of a scan walk; after the set-up every entry is a cell offset from the walk's start cell.
struct BassWalkStep {
    int32_t x, y, z;
};

// View modes.
inline constexpr int32_t kBassColumnMode = 1;
inline constexpr int32_t kBassCellMode = 2;

// Section axis codes of the stock.
inline constexpr int32_t kBassSectionX = 601;
inline constexpr int32_t kBassSectionY = 602;
inline constexpr int32_t kBassSectionZ = 603;

inline constexpr int32_t kBassTopStep = 2097151;
inline constexpr int kBassSpanNodes = 512;

// The display record of one draw. Allocated zero-filled by BuildBassView, freed by FreeBassView.
struct tagBassView {
    uint32_t flags;
    int32_t mode;
    uint8_t* colorImage;
    uint8_t* colorImageAlt;
    float* depthImage;
    float* depthImageAlt;
    uint8_t* compareImage;
    uint8_t* compareImageAlt;
    int32_t drawsRotated;
    double viewDirBody[3];
    double viewDir[3];
    int32_t zAxisDown;
    int32_t viewFromBelow;
    int32_t axisView;
    int32_t walkCapacity;
    tagSLm4x4s stockMatrix;
    tagSLm4x4s stockMatrix2;
    double rotAngle[3];
    int32_t rotSet[3];
    double imageMin[3], imageMax[3];
    double boxMin[3], boxMax[3];
    int32_t imageWidth, imageHeight, imagePixels;
    double imageAngle;
    double screenMin[3], screenMax[3];
    int32_t screenWidth, screenHeight, screenPixels;
    double rotOrigin[3];
    double rotCentreImage[3];
    double rotCentre[3];
    int32_t scanStartCell[3];
    int32_t viewMajorAxis;
    float depthPerPixel;
    double diagStep[3];
    double gridOriginWin[3];
    double zPixelsPerLength;
    int32_t zStepsPerPixel;
    double zPixelsPerStep;
    float zDepthPerStepF;
    double zDepthPerStep;
    SLview* view;
    int32_t firstColumn, lastColumn;
    BassWalkStep* walkA;
    BassWalkStep* walkB;
    int32_t walkACount, walkBCount;
    double scanOrigin[3];
    int32_t countAlong;
    int32_t startCorner;
    double nearCornerWin[3];
    double scanLengthPerPixel;
    double cellPhase;
    int32_t cellScanAxis;
    double scanAngle;
    double scanSin, scanCos;
    double pitchSin, pitchCos;
    double pitchSinPx, pitchCosPx;
    double xStep[3], yStep[3], xyStep[3];
    double xStepAbs[3], yStepAbs[3];
    const double* nrmTable;
    double scanPixelsPerLength;
    double fractionUnit;
    int16_t pickHit;
    uint32_t pickCellX, pickCellY, pickZStep;
    int32_t sectionCellX, sectionCellY, sectionStepZ;
    double scanLimitLow, scanLimitHigh;
    SLbass* stock;
    int32_t comparePass;
    BassMdlcmpView* compare;
    double compareTolerance;
    double compareBoxMin[3], compareBoxMax[3];
    int32_t unionCellsX, unionCellsY;
    int32_t columnStep;
    int32_t pickX, pickY;
    int32_t viewport[4];
    double modelview[16];
    double projection[16];
};

// One end of a face.
struct BassViewVertex {
    const BassBar* bar;
    int32_t zStep;
    int32_t fraction;
    uint32_t colourA, colourB;
    qxpos normalA, normalB;
    int32_t row;
    int32_t smooth;
    double zWorld;
    double rowFraction;
    double projected[3];
    double world[3];
    int32_t eventIndex;
    uint8_t bandLow, bandHigh;
};

// One face as cut by an image column.
struct BassViewFace {
    BassViewVertex end1, end2;
    double worldCorner[3];
    double projectedCorner[3];
    int32_t cellX, cellY;
    int32_t cellLinear, cellXFull, cellYFull;
    int32_t column;
    int32_t listKind;
    int32_t colourKind;
    int16_t pickedCellMark;
    int16_t onSectionPlane;
    int16_t onSectionPlaneSide;
    int32_t kinked;
    int32_t kinkRow;
    double kinkFraction;
    const std::vector<const BassBar*>* barList;
    int32_t sectionKind;
};

// A node of the chain of open row spans of one column.
struct BassRowSpan {
    BassRowSpan* next;
    BassRowSpan* previous;
    int32_t firstRow, lastRow;
};

// Renderer state of one pool worker for one draw.
struct BassColumnBuilder {
    SLbass* stock = nullptr;
    tagBassView* view = nullptr;
    std::vector<const BassBar*> scratch[6];
};

using BassBarRefs = std::vector<const BassBar*>;

// Set-up (image rectangle, walks, scales).
tagBassView* BuildBassView(SLbass* stock, SLview* view, uint32_t flags, uint8_t* colour, uint8_t* colourAlt,
                           float* depth, float* depthAlt, uint8_t* compare, uint8_t* compareAlt,
                           BassMdlcmpView* buffer);
void FreeBassView(tagBassView* record);
void SetBassViewDepthScale(SLbass* stock, tagBassView* record);
int WalkGridLine(const int32_t from[3], const int32_t to[3], BassWalkStep* out, int capacity);
double NormalizeDegrees(double angle);
void ViewDirFromAngles(double out[3], const SLview* view, const double direction[3]);
void MakeRotation2D(double out[3][3], double angle, const double centre[3]);
int ClipRectToView(const SLview* view, double lower[3], double upper[3]);

// Chains the 512 nodes of a column in pool order behind the head, node 0 the one open span
// [firstRow, lastRow]; the tail is the last node.
void InitRowSpanChain(BassRowSpan* head, BassRowSpan* nodes, int32_t firstRow, int32_t lastRow);

// The one place where pixels are written.
void DrawFaceRows(tagBassView* view, BassViewFace* face, BassRowSpan* head, BassRowSpan** tail, int* open);
void CapturePickedCell(tagBassView* view, const BassViewFace* face);
tagfloatpos ComparisonColour(const tagBassView* view, const double* sample, uint8_t marker, uint8_t band,
                             bool cellMode);

// Column walks.
int BuildViewColumn(BassColumnBuilder* builder, int column);
int SectionHidesCell(const BassColumnBuilder* builder, int cellX, int cellY, int16_t* onPlane,
                     int16_t* onPlaneSide);
int CollectBarRuns(const BassBarList& list, BassBarRefs& out);
int CollectBarRunsReduced(const BassBarList& list, int stepsPerPixel, BassBarRefs& out);

// Bar runs of one edge list.
int DrawEdgeListRuns(SLbass* stock, tagBassView* view, BassViewFace* face, BassRowSpan* head,
                     BassRowSpan** tail, int* open);
void ProjectBarVertex(const SLbass* stock, const tagBassView* view, BassViewVertex* vertex, BassViewFace* face);

// Event attribute decoding shared with the wire drawing.
int BassBarGetNormals(const BassBar* bar, uint32_t* colour11, uint32_t* colour10, double first[3],
                      qxpos* second);
// The two end points of an event's extent on its edge, from the cell corner.
void BassBarCorners(const SLbass* stock, const BassBar* bar, qxpos* first, qxpos* second, const qxpos* corner);
// The runs of one edge list of a cell as line loops (list kind 128: the X edge list); 0 drawn, -1 when
// its events cannot be paired.
int BassDebugDrawCellBars(SLbass* stock, int32_t x, int32_t y, int highlight, int thick, int listKind,
                          double zScale);
qxpos BassRotateNormal(const tagBassView* view, const qxpos& n);
bool BassViewRotated(const tagBassView* view);

// Rendering of the image columns of one stock.
int MakeBuffer(SLbass* stock, tagBassView* record, int firstColumn, int lastColumn, int columnOffset);

// Image rotation back, smoothing and composition.
int SmoothBassImage(uint32_t* image, const int size[2], int blockSize);
void DrawBassImageStencil(const double origin[3], int width, int height, const uint8_t* colour,
                          const float* depth, const wchar_t* folder, const SLview* view);
void DrawBassImagePoints(const double origin[3], int width, int height, const uint8_t* colour,
                         const float* depth);
