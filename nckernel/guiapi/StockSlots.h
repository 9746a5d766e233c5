#pragma once

// The eight stock slots: the file, build and placement hooks over toolform's stock objects, the
// 128-byte stock/work file header, the start options the stock hooks read, and the release of the
// slots together with the cutting pool.

#include <cstdint>
#include <string>

#include "cutsolid/sltypes.h"
#include "nckernel/guiapi/KernelStockHooks.h"

struct QXLtcstock;

// Switches of the stock hooks and the per-move cutting that the setting exports change.
struct StockCutOptions {
    bool holderCheck = false;         // tool holder collision check
    bool toolOptimisation = false;    // tool length optimisation
    bool cutFeatureSearch = false;    // cut-feature search mode
    bool holeCheck = false;           // hole check of drilling moves
    bool largeOffsets = false;        // D/H tables of 10,000 entries instead of 2,000
    double collisionTolerance = 0.01; // of the attachment-part test (raised to 0.01)
};

StockCutOptions& GetStockCutOptions();
// The cutter check of the simulation settings (guiSetCutterCheck, group 1 bit 0x8): every move that
// removes material is reported.
bool CutterCheckOn();

// Start options of the parameter fields the stock code reads.
inline constexpr int kFieldArcCuts = 43;            // plain arcs go to the arc cutter whole
inline constexpr int kFieldHalfPitchTolerance = 64; // cut tolerance = half the dexel pitch
inline constexpr int kFieldStockRevolvedForm = 56;   // stocks built on a lathe get a revolved form
inline constexpr int kFieldFineWorkFacets = 59;      // work facets of 180 circle pieces, not 36
inline constexpr int kFieldNoParallelStock = 51;     // loaded stocks close their tiles on one thread
inline constexpr int kFieldNoSubtractWorkers = 76;   // loaded stocks shade their cuts on one thread
// Temporary environment switches: loaded stocks shade their cuts on one thread; cuts run as tasks of
// the worker pool.
inline constexpr int kTempEnvNoSubtractWorkers = 3;
inline constexpr int kTempEnvAsyncCutting = 5;

bool StartOption(int field);
bool AsyncSubtraction();
// The running edition's name (the writer name of stock files) from the environment record.
std::wstring StockEditionName();

// Hook 2: 0, or -1 (no such stock / file cannot be written, message -5) or the writer's error
// (message -6). The target is replaced only once the new file is complete.
long SaveStockToFile(long slot, const wchar_t* path);
// Hook 1: position in program coordinates or null, angles in degrees about X, Y, Z or null.
long LoadStockFromFile(long slot, const wchar_t* path, const qxpos* position, const double* angles);
// Hook 3.
long BuildStockFromWorkModel(long slot, WorkShapeRecord* shape);
// While one lives, hook 3 leaves the box tree of the stocks it builds, and with asynchronous
// subtraction their pipeline, to the read that follows: the work set-up saves a freshly built
// standard stock and reads it back at once, and the read builds both again. A built stock that no
// read replaced gets them when the outermost one ends.
class StockTreeLeftToRead {
public:
    explicit StockTreeLeftToRead(bool on);
    ~StockTreeLeftToRead();
    StockTreeLeftToRead(const StockTreeLeftToRead&) = delete;
    StockTreeLeftToRead& operator=(const StockTreeLeftToRead&) = delete;

private:
    bool m_kept;
};

// 0 when the file's writer may be read by this edition: -13 another edition, -11 unknown, or the
// header read's error (-1007 cannot open, -1009 short).
long CheckStockWriter(const wchar_t* path);
// Writer check and full read into the stock; 0 or the mapped code (-5, -10, -1705, -100, -3, -7).
long LoadStockChecked(QXLstock* stock, const wchar_t* path);
// Writer check and the read in information mode.
long InspectStockFile(QXLstock* stock, const wchar_t* path);
// Whether the file reads whole as a stock, read into a stock of its own (no slot is touched); true
// in the editions whose works have no stock.
bool StockFileReadsWhole(const wchar_t* path);
long ResetStockSettingPosition(long slot);

// The 128-byte header for the running edition; every field is cut to its 31 bytes.
void BuildStockFileHeader(char header[128]);

// Waits for the pool and frees the stock of one slot (work unload); 0, -1 outside 0-7.
long DestroyStockSlot(long slot);
// Waits for the pool, frees every slot's stock and the tool-change stock and ends the cutting
// pool; 0.
long FreeStockSlots();
// The kernel's one tool-change stock; null when there is none.
QXLtcstock*& ToolChangeStock();

// Drag meshes: the coarse meshes a view draws while it is dragged, rebuilt at each drag start from
// the dexel stocks and handed to the machine model in a machine-model view. 0.
struct QxViewCtx;
struct tagSLpolygon4;
long BuildStockDragMeshes(const QxViewCtx* view);
// Hook 6: draws the slot's drag mesh (or its revolved section); 0, -1 for a null view.
long DrawStockDragMesh(long slot, void* view, long flags);
// The slot's drag mesh, null before the first drag and outside 0-7.
const tagSLpolygon4* GetStockDragMesh(long slot);
// Frees every drag mesh and withdraws it from the machine model.
void FreeStockDragMeshes();
// Hook 4: the slot's stock drawn into the view (its dexel stock while the view shows dexels, else its
// revolved form); -1 for a null view, else 0.
long DrawStockSlot(long slot, void* view, long flags);
// The slot's revolved form at its setting position, shaded and cut and capped at its section plane
// when it has one; nothing in a pick or without a form. 0.
long DrawRvlSection(long slot, void* view, long flags);
// Hook 5, the line display: the slot's work solid as lines, or (revolved display) the revolved
// form's outline and its mirror image, named slot + 1, element, side in a pick; -1 for a null view,
// 1 when the slot has no work solid to outline (the work's own drawing then stands in), else 0.
long DrawStockContour(long slot, void* view, long flags);
// Hook 7, the redraw of a running simulation: the dexel stock (incrementally over the cells the last
// moves changed, when the view's images still hold the previous frame); -1 for a null view, else 0.
long DrawStockRunFrame(long slot, void* view, long flags);
// The rendering of the slot's dexel stock behind both hooks; 0.
long DrawDexelStock(long slot, void* view, long flags);
// The work layer's pick begin and end in the main views: the begin clears the stocks' pick hits and
// opens the selection (1, skipping the layer, in line display); the end closes it, picks the jigs and
// chucks, and with shaded dexel stocks adds the stock hit nearest to the viewer (of the view's shown
// work, or every slot) as a stock pick candidate carrying its slot. 1 when something was hit.
int BeginWorkLayerPick(QxViewCtx* view);
int EndWorkLayerPick(QxViewCtx* view);
// The dexel display buffers of a drawing view, one per filled slot; 0.
long BuildStockViewBuffer(QxViewCtx* view);
// After a block or run with asynchronous subtraction: takes each slot's subtraction result, posts
// -9001/-7905 for failures and updates the Z maps.
void CollectStockCutResults();

// The angular division of the slot's revolved form from a chord tolerance: at least 72 steps, 72
// when the form has no radius or the tolerance lies outside (0, 2R).
long SetRvlDivisionFromTolerance(long slot, double tolerance);

// The milling cuts stay on the dexel model: the revolved form takes none of them over; 0.
long ApplyMillCutToRvlStock(long slot);

// The section through the stocks: switch, axis code (56 X, 57 Y, 58 Z, negative for the opposite
// side), the point it passes through and the display mode.
struct StockSectionSettings {
    int16_t on = 0;
    int32_t axis = 58;
    qxpos point{0, 0, 0};
    int32_t mode = 0;
};
StockSectionSettings& GetStockSectionSettings();
// Applies the settings to the dexel model and the revolved form of every slot (the form's section point
// relative to its setting position; clears both when the switch is off); 0.
long ApplyStockSection();
// Removes the section from every slot's dexel model and revolved form; 0.
long ClearStockSection();

// Every 1024 blocks of a continuous run with asynchronous subtraction: waits for the pool and
// brings the Z maps up to date.
void FinishStockCuts();
// The slot's box in machine directions, moved by the offset; untouched without a stock.
void GetStockSlotMinMax(long slot, double min[3], double max[3], const double offset[3]);
// 1 when the path is empty or its file name starts with the standard stock's name.
wchar_t IsStdStockName(const wchar_t* path);

// A kernel chain matrix (column vectors, row-major) as the row-vector matrix of the solids.
tagSLm4x4s RowMatrixOf(const double columnMatrix[16]);
// Program point to machine point in place (null ignored).
void ProgramToMachinePoint(qxpos* point);
// Program point of a tool move to the point where it meets the stocks, in place (null ignored): as
// ProgramToMachinePoint, but the channel's program frame (coordinate rotation, mirror image,
// scaling, or the tilted working plane) is applied on every machine plane, so a turned, mirrored or
// tilted path is cut where it runs, and X is taken as the radius the motion records carry.
void ProgramToStockPoint(qxpos* point);
// A travel between two program points as the tool makes it through the same frame, in place (null
// ignored): turned and mirrored as the points are, and as long as the frame scales it. Program X
// stays as it is programmed (no diameter halving).
void ProgramToStockTravel(qxpos* travel);
// Machine point to program (work) point in place: the inverse of the above (null ignored).
void MachineToWorkPoint(qxpos* point);
// Posts the work-property messages of slot 0: flag 1 the volume (9109), 2 the size (9110), 4 the
// centre of gravity in work coordinates (504, carrying the point as its position).
void OutputWorkProperties(uint16_t flags);
// The stock turn by three angles in degrees, for the current work coordinates.
tagSLm4x4s BuildStockRotationMatrix(const double angles[3]);
