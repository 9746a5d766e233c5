#pragma once

// Test works on the coarsest grid of the stock model: the checks scale their tolerances with the
// pitch, and a finer grid only makes the sanitised runs slower.

#include "cutsolid/slbass.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "nckernel/workactions/WorkJigItems.h"

#include <array>
#include <cstdint>
#include <vector>

// Work `id` of set-up 0 (created with the defaults when missing), changed by `edit` and set again.
template <class Edit>
inline void ChangeWork(long id, Edit edit) {
    tagWrkJigInterface record;
    record.id = static_cast<int32_t>(id);
    if (const tagWrkJigItem* item = FindWorkJigItem(kKindWork, record.id); item != nullptr)
        CopyWorkJigItemToInterface(kKindWork, item, &record);
    else
        SetDefaultWorkInterface(&record);
    edit(record);
    SetWorkItem(0, &record);
}

// The coarsest fineness level, so that the next load through the batch exports builds the work's stock
// on that grid.
inline void CoarseWork(long id) {
    ChangeWork(id, [](tagWrkJigInterface& record) { record.fineness = 1; });
}

// What `run` takes from the stock of slot 0 and the centre of that, in the frame the stock was placed
// in (the queued cuts waited for before and after).
struct StockCut {
    double removed = 0;
    std::array<double, 3> centre{};
};
template <class Run>
inline StockCut MeasureStockCut(SLbass* bass, Run run) {
    slBassThreadPoolWait();
    const double v0 = slVolumeBass(bass);
    const qxpos g0 = slGravityBass(bass);
    run();
    slBassThreadPoolWait();
    const double v1 = slVolumeBass(bass);
    const qxpos g1 = slGravityBass(bass);
    StockCut cut;
    cut.removed = v0 - v1;
    if (cut.removed > 1e-6) {
        const qxpos o = bass->BodyOriginInWorld;
        cut.centre = {(v0 * g0.x - v1 * g1.x) / cut.removed + o.x,
                      (v0 * g0.y - v1 * g1.y) / cut.removed + o.y,
                      (v0 * g0.z - v1 * g1.z) / cut.removed + o.z};
    }
    return cut;
}

// How many messages of `code` the list holds.
// The messages of a code still held, in the order posted.
inline std::vector<const NcMessageNode*> MessagesOfCode(int32_t code) {
    std::vector<const NcMessageNode*> found;
    const NcMessageNode* last = GetLastPostedMessage();
    for (int32_t serial = 1; last != nullptr && serial <= last->serial; ++serial)
        if (const NcMessageNode* m = FindMessageBySerial(serial); m != nullptr && m->msg.code == code)
            found.push_back(m);
    return found;
}

inline long CountMessages(int32_t code) {
    return static_cast<long>(MessagesOfCode(code).size());
}

// Runs the program loaded last from the program origin, the stock cut starting there, and waits for
// the queued cuts.
inline void RunLoadedProgramFromOrigin() {
    ResetInterpreterRun();
    for (int i = 0; i < 3; ++i)
        MachinePosition()[i] = ProgramPosition()[i] = 0;
    SetStockCutStart(qxpos{0, 0, 0});
    contexec();
    slBassThreadPoolWait();
}

// Codes of the alarms (messages of kind 2 and up) the run posted, in order.
inline std::vector<int32_t> PostedAlarmCodes() {
    std::vector<int32_t> out;
    const NcMessageNode* last = GetLastPostedMessage();
    for (int32_t serial = 1; last != nullptr && serial <= last->serial; ++serial)
        if (const NcMessageNode* m = FindMessageBySerial(serial); m != nullptr && m->msg.kind >= 2)
            out.push_back(m->msg.code);
    return out;
}
