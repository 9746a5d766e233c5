// Turning-centre stock: the stock of a mill-turn machine held as a revolved solid for turning and a
// B-rep for milling. The kernel creates, resets and destroys it and reads the record's fields directly,
// so their order is an interface.
#pragma once

#include <cstdint>

#include "cutsolid/sltypes.h"
#include "toolform/toolform_export.h"

struct tagRvls;
struct tagBreps;

struct QXLtcstock {
    tagRvls* rvl_last;
    tagRvls* rvl_main;
    double eccentricity;
    uint8_t enable_kind1;
    tagBreps* brep;
    uint8_t enable_kind2;
    qxpos setting_pos;
    int32_t model_comp;
    double model_tol_1;
    double model_tol_2;
    char model_path[260];
};

TOOLFORM_API QXLtcstock* qxlCreateTCStock();
TOOLFORM_API QXLtcstock* qxlDestroyTCStock(QXLtcstock* stock);
TOOLFORM_API long qxlResetTCStock(QXLtcstock* stock);
// Builders: on failure the stock keeps what it held before.
TOOLFORM_API long qxlBuildTCStockCylinder(QXLtcstock* stock, double diameter1, double diameter2,
                                          double length, long attribute, long unused, qxpos position);
TOOLFORM_API long qxlBuildTCStockRvl(QXLtcstock* stock, const wchar_t* path, long attribute, qxpos position);
TOOLFORM_API long qxlBuildTCStockSTL(QXLtcstock* stock, const wchar_t* path, long attribute, qxpos origin);
TOOLFORM_API long qxlEnableTCStock(QXLtcstock* stock, long kind);
TOOLFORM_API long qxlDisableTCStock(QXLtcstock* stock, long kind);
TOOLFORM_API void qxlSetEccentricity(QXLtcstock* stock, double e);
TOOLFORM_API double qxlGetEccentricity(const QXLtcstock* stock);
TOOLFORM_API void qxlSetSettingPos(QXLtcstock* stock, qxpos p);
TOOLFORM_API qxpos qxlGetSettingPos(const QXLtcstock* stock);
// Bit 0: revolved form present, bit 1: B-rep present; -1001 for a null stock.
TOOLFORM_API long qxlGetTCStockStatus(const QXLtcstock* stock);
// Clears the update marks of both revolved forms.
TOOLFORM_API void qxlRefreshUpdeteRvlForm(QXLtcstock* stock);
TOOLFORM_API void qxlTCStockForMillTol(long n);
TOOLFORM_API long qxlGetTCStockForMillTol();

// Conversions. Milling: the first call builds the B-rep from the profile; later calls subtract the region
// of every marked turning cut from it (-1 when a region cannot be closed or subtracted, the regions before
// it kept). Turning: both profiles taken anew from the B-rep (the profile that encloses it about the
// turning axis, off by the eccentricity), unmarked; on failure the stock keeps its profiles. The third runs
// the milling conversion and, only when it succeeded, makes the last profile a copy of the main one and
// clears the marks; else its error.
TOOLFORM_API long qxlTCStockForMill(QXLtcstock* stock, double distance);
TOOLFORM_API long qxlTCStockForTurn(QXLtcstock* stock, double eccentricity);
TOOLFORM_API long qxlTCStockOfBrepFromRVL(QXLtcstock* stock, double distance);

// File of a turning-centre stock.
TOOLFORM_API long qxlSaveTCStock(const QXLtcstock* stock, const wchar_t* path, const char* header);
TOOLFORM_API long qxlLoadTCStock(QXLtcstock* stock, const wchar_t* path);

// Index of the update mark in an element's auxiliary record: 1.0 changed since the last
// synchronisation, 0.0 up to date.
inline constexpr int kTCStockUpdateMark = 5;
