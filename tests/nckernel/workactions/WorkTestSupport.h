#pragma once

// Test works on the coarsest grid of the stock model: the checks scale their tolerances with the
// pitch, and a finer grid only makes the sanitised runs slower.

#include "nckernel/workactions/WorkJigItems.h"

// Work `id` of set-up 0 (created with the defaults when missing) gets the coarsest fineness level, so
// that the next load through the batch exports builds its stock on that grid.
inline void CoarseWork(long id) {
    tagWrkJigInterface record;
    record.id = static_cast<int32_t>(id);
    if (const tagWrkJigItem* item = FindWorkJigItem(kKindWork, record.id); item != nullptr)
        CopyWorkJigItemToInterface(kKindWork, item, &record);
    else
        SetDefaultWorkInterface(&record);
    record.fineness = 1;
    SetWorkItem(0, &record);
}
