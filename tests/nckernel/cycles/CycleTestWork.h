#pragma once

// The set-up's work for runs that look at the moves only, or cut a stock of their own: without a
// form, so that loading the machine builds, saves and reads back no stock for it.

#include "../workactions/WorkTestSupport.h"

inline void WorkWithoutStock(long id) {
    ChangeWork(id, [](tagWrkJigInterface& record) { record.form = 0; });
}
