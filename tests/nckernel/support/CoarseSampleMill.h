#pragma once

// The sample mill for runs whose stock no test measures on a pitch: the work the machine read
// creates is built on the coarsest grid instead of the default one. Each build at the default
// fineness costs seconds under the sanitizers, and every machine read and every reset builds it.

#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"

#include "SampleMillKernel.h"
#include "../workactions/WorkTestSupport.h"

#include <string>

namespace samplemill {

// samplemill::SetUp with the machine read's work stocks left to one build on the coarsest grid.
inline long SetUpCoarse(int32_t productMode,
                        const std::wstring& machineFile = SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch") {
    long loaded = 0;
    {
        const WorkStockBuildsDeferred deferred;
        loaded = SetUp(productMode, machineFile);
    }
    if (FindWorkJigItem(kKindWork, 0) != nullptr) CoarseWork(0);
    BuildDeferredWorkStocks();
    return loaded;
}

// samplemill::TearDown without the works, which its machine unload would otherwise build again.
inline void TearDownWithoutWorks() {
    for (int s = 0; s < kWudCount; ++s)
        FreeWorkJigList(s);
    TearDown();
}

} // namespace samplemill
