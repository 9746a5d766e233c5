#pragma once

// The set-up's work for runs that look at the moves only, or cut a stock of their own: without a
// form, so that loading the machine builds, saves and reads back no stock for it.

#include "../workactions/WorkTestSupport.h"

inline void WorkWithoutStock(long id) {
    tagWrkJigInterface record;
    record.id = static_cast<int32_t>(id);
    if (const tagWrkJigItem* item = FindWorkJigItem(kKindWork, record.id); item != nullptr)
        CopyWorkJigItemToInterface(kKindWork, item, &record);
    else
        SetDefaultWorkInterface(&record);
    record.form = 0;
    SetWorkItem(0, &record);
}
