#include "nckernel/workactions/SavePreparation.h"

#include "cutsolid/slbass.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "nckernel/workactions/WorkSave.h"

#include <vector>

long SavePreparation() {
    if (!IsDexelEdition()) return 0;
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    // Queued cuts land before any stock is rebuilt underneath them.
    slBassThreadPoolWait();
    // Ids first: a build may relink the chains it walks. A work cut since its stock was built is
    // marked changed by the collection of asynchronous cuts, but rebuilding it from its file would
    // throw the machining away.
    std::vector<int32_t> pending;
    for (int s = 0; s < kWudCount; ++s)
        if (const tagWUD* wud = GetWorkJigList(s); wud != nullptr)
            for (const tagWrkJigItem* work = wud->works; work != nullptr; work = work->next)
                if ((work->flags & kItemChanged) != 0 && !IsWorkStockModified(work->id))
                    pending.push_back(work->id);
    // A failed build reports through the message list; the save goes on with what the work holds.
    for (const int32_t id : pending)
        BuildWorkModels(id, 1);
    // The project records the fineness each stock has now (a batch may have refined it).
    return StoreWorkFinenessFromStocks();
}
