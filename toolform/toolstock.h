// Public interface of toolform's stock object and the milling cuts that remove material from it.
#pragma once

#include <cstdint>
#include <string>

#include "cutsolid/sltypes.h"
#include "toolform/toolcut.h"
#include "toolform/toolform_export.h"

struct SLbass;
struct SLfacet;
struct tagRvls;
struct tagfacets;
struct tagToolList;
struct tagBiteShape;

// The stock of a simulation: dexel model, optional revolved profile with its mesh, setting position.
struct QXLstock {
    tagRvls* rvl;
    SLbass* bass;
    qxpos settingPos;
    tagfacets* rvlFacets;
    uint8_t rvlFacetsCurrent;
    uint8_t millCutRequested;
};

TOOLFORM_API QXLstock* qxlCreateStock();
TOOLFORM_API QXLstock* qxlDestroyStock(QXLstock* stock);
TOOLFORM_API long qxlResetStock(QXLstock* stock);
TOOLFORM_API long qxlDestroyStockRvl(QXLstock* stock);
TOOLFORM_API void qxlRequestApplyMillCutStockRvl(QXLstock* stock);
TOOLFORM_API long qxlApplyMillCutStockRvl(QXLstock* stock);
// Builders of a whole stock from a shape file: 0, -1001 for a null stock or path (or a division count
// below 1), -1006 out of memory, or the error of the failing build; a failed build leaves the stock
// as it was (the STL builder keeps its new model when only the profile cannot be read).
TOOLFORM_API int qxlBuildStockDxf(QXLstock* stock, const wchar_t* path, long attribute, qxpos origin,
                                  long divisions);
TOOLFORM_API int qxlBuildStockRvl(QXLstock* stock, const wchar_t* path, long attribute, qxpos origin,
                                  long divisions);
TOOLFORM_API int qxlBuildStockStl(QXLstock* stock, const wchar_t* path, long attribute, qxpos origin,
                                  wchar_t profile);
TOOLFORM_API int qxlBuildStockSweep(QXLstock* stock, const wchar_t* path, long attribute, qxpos origin);
// (Re)builds the profile mesh: 0, -1001 without a profile, or the conversion's error (the profile
// stays, without a mesh).
TOOLFORM_API long qxlUpdateStockRvlFacet(QXLstock* stock);
TOOLFORM_API int qxlSetAncPointStock(QXLstock* stock, qxpos anchor);
// Angles in degrees about X, Y and Z; with a centre the turn is about it.
TOOLFORM_API long qxlRotateStock(QXLstock* stock, const qxpos* angles, const qxpos* centre);
TOOLFORM_API long qxlRotateStockMt(QXLstock* stock, const tagSLm4x4s* matrix);
TOOLFORM_API tagSLm4x4s qxlCreateRotateMcStock(qxpos angles);
TOOLFORM_API int qxlXReverseStock(QXLstock* stock);
TOOLFORM_API long qxlSetStockSettingPos(QXLstock* stock, qxpos pos);
TOOLFORM_API long qxlGetStockSettingPos(const QXLstock* stock, qxpos* pos);
TOOLFORM_API long qxlInitStockCutVolume(QXLstock* stock);
TOOLFORM_API long qxlGetStockCutVolume(QXLstock* stock, double* volume);

// Milling cut flags and collision flags of one move.
inline constexpr long kMillCutRemoves = 0x3;
inline constexpr long kMillCheckEdge = 0x800;
inline constexpr long kMillCheckShank = 0x1000;
inline constexpr long kMillMeasureHolder = 0x4000;
inline constexpr long kMillFeatureSearch = 0x8000;
inline constexpr long kMillBackBoreRetract = 0x20000;

// The milling cut of one straight move (machine coordinates). 0, -1 for a missing argument, -1001 for
// an extended tool on a cutting move, or the first error of the pipeline or a subtraction.
TOOLFORM_API long qxlLinMillStock(QXLstock* stock, tagToolList* tool, long cutFlags, qxpos start, qxpos end,
                                  const tagSLm4x4s* posture, const tagSLm4x4s* worldToTool, const long* axial,
                                  long attribute, double tolerance, long mode, long* cutResult,
                                  long* collision);

// Milling cut of an arc in one principal plane (flags 0x20 XY, 0x40 ZX, 0x80 YZ; 0x8 counterclockwise,
// 0x100 tool pointing to the negative axis, 0x8000 feature recording), subtracted at once.
TOOLFORM_API long qxlArcMillStock(QXLstock* stock, tagToolList* tool, long flags, qxpos start, qxpos end,
                                  qxpos centre, int64_t move, double feed, double other,
                                  const tagSLm4x4s* toolMatrix);
// Turning flags of one move and the cut selector of the straight turning cut.
inline constexpr long kTurnFlagStraight = 0x2;
inline constexpr long kTurnFlagArcCw = 0x4;
inline constexpr long kTurnFlagArcCcw = 0x8;
inline constexpr long kTurnFlagThread = 0x200;
inline constexpr long kTurnFlagFeatureSearch = 0x8000;
inline constexpr long kTurnCutProfile = 0x1;
inline constexpr long kTurnCutDexel = 0x2;

// Turning cut of one straight move (machine coordinates, brought into the turning plane through the
// plane matrix, null: the ZX plane) out of the stock's profile (selector bit 0) and dexel model (bit 1);
// the tool's outlines are turned by the posture for the cut only. -1 for a missing stock, tool or
// turning shape, -1031 for a move off the turning plane, 0 for a move without extent or nothing asked
// for, otherwise the profile cut's result or, when that leaves it to run, the dexel cut's.
TOOLFORM_API long qxlLinTurnStock(QXLstock* stock, tagToolList* tool, long flags, qxpos start, qxpos end,
                                  qxpos centre, int64_t attr, double feed, double angle,
                                  const tagSLm4x4s* plane, const tagSLm4x4s* posture, long selector,
                                  long dexelMode, long kind);
// Turning cut of one circular move (flag 0x4 or 0x8 gives its sense) out of the profile only.
TOOLFORM_API long qxlArcTurnStock(QXLstock* stock, tagToolList* tool, long flags, qxpos start, qxpos end,
                                  qxpos centre, int64_t attr, double feed, double angle,
                                  const tagSLm4x4s* plane, const tagSLm4x4s* posture, long selector);
// The profile cut of a move given in turning plane coordinates (r, 0, z): the cut's result, or -1201 /
// -1202 / -1203 for a turning shape that is not ready; -1001 for a missing argument.
TOOLFORM_API long qxlTurnCutRvl(tagRvls* profile, tagBiteShape* bite, long flags, qxpos* start, qxpos* end,
                                qxpos* centre, int64_t attr, double feed, double angle, long kind);
// Brings start, end and centre (may be null) into the turning plane in place: 1, 0 when a point lies off
// the plane (nothing changed), -1 start or end missing.
TOOLFORM_API long qxlTurnConvZXMove(qxpos* start, qxpos* end, qxpos* centre, const tagSLm4x4s* plane);
// Angular division of turning cuts for all stocks: raised to a divisor of 360, at most 360; 0.
TOOLFORM_API long qxlSetDivCntTurnCutStock(long count);
// The current step angle (whole degrees) and steps per quarter turn.
TOOLFORM_API void qxlGetDivCntTurnCutStock(long* stepAngle, long* quarterSteps);

// The mill-turn switch the tool magazine file reads.
TOOLFORM_API void qxlSetMcLatheOnOff(char on);
TOOLFORM_API char qxlGetMcLatheOnOff();

// Stock file. Save: format 1 or 2, header the 128-byte text header (written as given, at most 127
// bytes). Load: 0 or the first error; the stock is unchanged on failure.
TOOLFORM_API int qxlSaveStock(QXLstock* stock, const wchar_t* path, const char* header, long format);
TOOLFORM_API int qxlLoadStock(QXLstock* stock, const wchar_t* path, wchar_t outlineOnly);
// The name of the program mode that wrote a stock file (header bytes 32-63).
TOOLFORM_API long qxlGetModuleNameStock(const std::wstring& path, std::wstring& name);

// Touch and collision queries. Milling touches: 1 and the distance from the start to the first
// contact along the move, 0 without contact (the distance untouched), or a negative error.
TOOLFORM_API long qxlMillTouchStock(QXLstock* stock, tagToolList* tool, qxpos start, qxpos end,
                                    const tagSLm4x4s* posture, double* distance);
TOOLFORM_API long qxlMillTouchFacets(tagfacets* facets, tagToolList* tool, qxpos start, qxpos end,
                                     const tagSLm4x4s* place, const tagSLm4x4s* posture, double* distance);
// A mesh placed by `place` moving from start to end against the dexel model (selector non-zero, or no
// profile mesh) or the profile mesh: positive on a collision, 0 none, negative on error.
TOOLFORM_API long qxlLinColStockXFacets(QXLstock* stock, tagfacets* facets, qxpos start, qxpos end,
                                        const tagSLm4x4s* place, long selector, double tolerance);
// How far a mesh (placed by its posture at `base`) travels along `direction` (normalised in place)
// before it meets the stock placed at `stockPos` with the extra posture; the stock's placement is
// restored. 1 and the distance, 0, or a negative error.
TOOLFORM_API long qxlFacetTouchStock(QXLstock* stock, SLfacet* mesh, const qxpos* stockPos,
                                     const tagSLm4x4s* stockPosture, const qxpos* base,
                                     const tagSLm4x4s* meshPosture, qxpos* direction, double* distance);
