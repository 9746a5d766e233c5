#pragma once

// The machine set-up as the host sees it: the four set-ups (WUD), their works, jigs and chucks read
// and written through the one exchange record, the defaults of a new item, and the master-model and
// work-file lists that projects keep.

#include "cutsolid/sltypes.h"
#include "nckernel/WrkJigInterface.h"
#include "nckernel/nckernel_export.h"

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

// The master-model switch and list and the work-file switch with the work paths they keep.
NCKERNEL_API void guiGetMasterModel(wchar_t& useMaster, std::vector<std::wstring>& masters, wchar_t& useWorks,
                                    std::vector<std::wstring>& works);
NCKERNEL_API void guiSetMasterModel(wchar_t useMaster, wchar_t useWorks,
                                    const std::vector<std::wstring>& masters);
