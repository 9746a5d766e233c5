#pragma once

// The machine set-up as the host sees it: the four set-ups (WUD), their works, jigs and chucks read
// and written through the one exchange record, the defaults of a new item, and the master-model and
// work-file lists that projects keep.

#include "cutsolid/sltypes.h"
#include "nckernel/WrkJigInterface.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <string>
#include <vector>

struct tagGUIPackParams;

// Number of set-up slots that exist.
NCKERNEL_API long guiGetWUDCnt();
// Creates an empty set-up unless one exists (slot 0 also gets the default work 0); 0, -1 for a bad
// slot, -100 without memory.
NCKERNEL_API long guiCreateWUD(long slot);
// Counts (lValue[8..10]), kind (lValue[11]) and position (dValueEx[3..5]) of a set-up; 0, or -1 for
// a negative or missing slot.
NCKERNEL_API long guiGetWUDParamsWJ(long slot, tagGUIPackParams* pack);
// Stores kind and position (null keeps it) of an existing set-up; `unload` also unloads its items.
NCKERNEL_API void guiSetWUDParamsWJ(long slot, long kind, const qxpos* position, int16_t unload);
// Up to n items of the slot (every slot for -1) in list order: the number copied, -1 when more exist.
NCKERNEL_API long guiGetWorkParamsWJ(long slot, long n, tagWrkJigInterface* records);
NCKERNEL_API long guiGetJigParamsWJ(long slot, long n, tagWrkJigInterface* records);
NCKERNEL_API long guiGetChuckParamsWJ(long slot, long n, tagWrkJigInterface* records);
// Updates the item with the record's id or appends one; 0, -1 for a bad slot, -100 without memory.
NCKERNEL_API long guiSetWorkParamsWJ(long slot, tagWrkJigInterface* record);
NCKERNEL_API long guiSetJigParamsWJ(long slot, tagWrkJigInterface* record);
NCKERNEL_API long guiSetChuckParamsWJ(long slot, tagWrkJigInterface* record);
// Totals over all set-ups (each pointer may be null); 0.
NCKERNEL_API long guiGetAllItemCntWJ(long* works, long* jigs, long* chucks);
// The defaults of a new item: kind 1 work, 2 jig, other chuck.
NCKERNEL_API void guiGetDefaultParamWJ(long kind, tagWrkJigInterface* record);
// Shape values between the 13-value layout and the compact list (direction non-zero: to the list).
NCKERNEL_API long guiConvShapeParamWJ(long shapeType, double* params, double* list, wchar_t direction);

// Under the kernel state lock: builds every work and jig model and widens the scene box by the four
// set-ups; the build's result.
NCKERNEL_API long guiReBuildWJ();
// Builds the stock of work lValue[9] from the shape lValue[8], dValue[0..12] and szPath[0]; the work
// keeps its record. The build's result (a failed build reloads the work's file); -1 without the work.
NCKERNEL_API long guiConvertToWrk(tagGUIPackParams* pack);
// Every work, jig and chuck of the set-up onto the machine model; each refusal posts -3201 with the
// item's name. The last refusal, or 0 (also for an empty set-up).
NCKERNEL_API long guiVmAttachWJ(long slot);
// The work with the record's id copied into the record: its set-up, -1 when absent.
NCKERNEL_API long guiGetWorkParam(tagWrkJigInterface* record);
// 1 and szText[0] the name of work lValue[8], or 0.
NCKERNEL_API long guiGetWorkName(tagGUIPackParams* pack);
NCKERNEL_API long guiGetEnableWorkCnt();
// Machine model loaded, lathe-diameter mode, and the two values the stock dialog receives.
NCKERNEL_API void guiGetParamsWJ(uint8_t* machineModel, uint8_t* latheDiameter, double* first,
                                 double* second);
// The model memory size projects store; the kernel keeps it only.
NCKERNEL_API int32_t guiGetMdlMemSize();
NCKERNEL_API void guiSetMdlMemSize(int32_t size);
// The cancel flag of a running work or jig build.
NCKERNEL_API void guiProgressCancelWJ(int16_t cancel);
int16_t WorkBuildCancelRequested();
NCKERNEL_API void guiInitProgressWJ(tagGUIPackParams* pack);
// The standard density (fineness) level of the stock model.
NCKERNEL_API long guiGetDensityStdNo();

// Centre of the box min-max (program coordinates) with the stock turned by the angles: its top face
// for top 1, else its bottom face; program coordinates.
NCKERNEL_API qxpos guiCalcCenterPosWJ(const qxpos* min, const qxpos* max, const double* angles, long top);
// The same for the box of a work, measured on its unturned stock.
NCKERNEL_API qxpos guiCalcCenterDiffWork(long id, long top);
// The box of a work moved by the offset (program coordinates); 0.
NCKERNEL_API long guiGetMinMaxWork(long id, double* min, double* max, const qxpos* offset);
// Two faces parallel within 0.1 degree: 1 and `result` the normal of face 1 scaled by the signed
// distance of point 2 from face 1; else 0.
NCKERNEL_API long guiGetFaceToFaceDist(const qxpos* point1, const qxpos* normal1, const qxpos* point2,
                                       const qxpos* normal2, qxpos* result);
// A BOX or CYLINDER (lValue[8]) around the program's tool path: sizes in dValue, position in
// dValueEx[0..2]; -1 when the path has no extent.
NCKERNEL_API long guiAutoCalcWorkSize(tagGUIPackParams* pack);

// A point through the inverse of the current channel's work coordinates (unless the machine has
// none).
qxpos MachineToProgramDirections(const qxpos& machine);
// The fineness level and the box (program coordinates) of a stock or work file; -1 for an empty path
// or an unreadable file (message -1990).
NCKERNEL_API long guiLoadModelInfo(const wchar_t* path, tagGUIPackParams* pack);
// On a lathe with dexel stocks: 0 when the file holds a revolved stock, else -1 (message -1706).
NCKERNEL_API long guiCheckRvlStock(const wchar_t* path);

// The master-model switch and list and the work-file switch with the work paths they keep.
NCKERNEL_API void guiGetMasterModel(wchar_t& useMaster, std::vector<std::wstring>& masters, wchar_t& useWorks,
                                    std::vector<std::wstring>& works);
NCKERNEL_API void guiSetMasterModel(wchar_t useMaster, wchar_t useWorks,
                                    const std::vector<std::wstring>& masters);

// The sample definitions of the machine's work-jig file (the machine file with the extension "cwj").
// Init: 0 also without a sample file; another load error posts -1960 and is returned.
NCKERNEL_API long guiInitSampleWJ();
NCKERNEL_API void guiTermSampleWJ();
// The walk starts at the first stock (kind 1), jig (2) or chuck (any other kind).
NCKERNEL_API void guiResetSampleWJ(long kind);
// The next entry of the shape type (-1 any): its ID and name in texts 0 and 1; 1, or 0 at the end.
NCKERNEL_API long guiGetNextSampleWJ(long shapeType, tagGUIPackParams* pack);
// The entry with the ID: its shape type and its file path or its 13 interface values; 1, 0 when
// there is none.
NCKERNEL_API long guiGetSampleWJ(long kind, const wchar_t* name, long length, tagGUIPackParams* pack);

// The tools the program uses are checked against the stocks' grid at the next reset (-3006 a tool
// narrower than the grid allows, -3007 an edge too short for it).
NCKERNEL_API void guiSetMinToolDia();
