#pragma once

// The eight stock slots: the file, build and placement hooks over toolform's stock objects, the
// 128-byte stock/work file header, the start options the stock hooks read, and the release of the
// slots together with the cutting pool.

#include <cstdint>
#include <string>

#include "cutsolid/sltypes.h"
#include "nckernel/guiapi/KernelStockHooks.h"

// Switches of the parameter fields and the temporary environment that the stock hooks and the
// per-move cutting read. The GUI API's parameter-field and environment exports fill them.
struct StockCutOptions {
    bool noModelThreads = false;      // start option: the model runs no parallel threads
    bool noSubtractWorkers = false;   // start option or temporary switch: no subtraction workers
    bool asyncSubtraction = false;    // temporary switch: cuts run as tasks of the worker pool
    bool arcCuts = false;             // start option: plain arcs go to the arc cutter whole
    bool latheRevolvedForm = false;   // start option: lathe stocks get a revolved form
    bool fineWorkFacets = false;      // start option: work facets with 180 divisions (else 36)
    bool halfPitchTolerance = false;  // start option: cut tolerance = half the dexel pitch
    bool holderCheck = false;         // tool holder collision check
    bool toolOptimisation = false;    // tool length optimisation
    bool cutFeatureSearch = false;    // cut-feature search mode
    bool holeCheck = false;           // hole check of drilling moves
    bool cutterCheck = false;         // every cutting move that removes material is reported
    bool largeOffsets = false;        // D/H tables of 10,000 entries instead of 2,000
    int32_t optVerifyStatus = 0;      // 2: the optimiser verifies its moves
    double collisionTolerance = 0.01; // of the attachment-part test (raised to 0.01)
};

StockCutOptions& GetStockCutOptions();

// The running edition's name (the writer name of stock files) from the edition flags.
std::wstring StockEditionName();
bool IsDexelEdition();

// Hook 2: 0, or -1 (no such stock / file cannot be written, message -5) or the writer's error
// (message -6). The target is replaced only once the new file is complete.
long SaveStockToFile(long slot, const wchar_t* path);
// Hook 1: position in program coordinates or null, angles in degrees about X, Y, Z or null.
long LoadStockFromFile(long slot, const wchar_t* path, const qxpos* position, const double* angles);
// Hook 3.
long BuildStockFromWorkModel(long slot, WorkShapeRecord* shape);

// 0 when the file's writer may be read by this edition: -13 another edition, -11 unknown, or the
// header read's error (-1007 cannot open, -1009 short).
long CheckStockWriter(const wchar_t* path);
// Writer check and full read into the stock; 0 or the mapped code (-5, -10, -1705, -100, -3, -7).
long LoadStockChecked(QXLstock* stock, const wchar_t* path);
// Writer check and the read in information mode.
long InspectStockFile(QXLstock* stock, const wchar_t* path);
long ResetStockSettingPosition(long slot);

// The 128-byte header for the running edition; every field is cut to its 31 bytes.
void BuildStockFileHeader(char header[128]);

// Waits for the pool, frees every slot's stock and ends the cutting pool; 0.
long FreeStockSlots();
// After a block or run with asynchronous subtraction: takes each slot's subtraction result, posts
// -9001/-7905 for failures and updates the Z maps.
void CollectStockCutResults();

// Program point to machine point in place (null ignored).
void ProgramToMachinePoint(qxpos* point);
// The stock turn by three angles in degrees, for the current work coordinates.
tagSLm4x4s BuildStockRotationMatrix(const double angles[3]);
