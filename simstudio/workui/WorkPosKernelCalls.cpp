/*
 * Translates the position choice's calls into nckernel's exports and copies the results into the
 * model's own types, so the model needs no kernel structures.
 */
#include "simstudio/workui/WorkPosKernelCalls.h"

#include "simstudio/workui/SetWrkJigPage.h"

#include "cutsolid/sltypes.h"
#include "nckernel/GuiInactive.h"
#include "nckernel/GuiWorkSetup.h"

long WorkPosKernelCalls::WorkCount() {
    long works = 0;
    ::guiGetAllItemCntWJ(&works, nullptr, nullptr);
    return works;
}

std::vector<WorkPosRow> WorkPosKernelCalls::WorkRecords(long count) {
    if (count <= 0) return {};
    std::vector<tagWrkJigInterface> records(static_cast<std::size_t>(count));
    const long n = ::guiGetWorkParamsWJ(-1, count, records.data());
    std::vector<WorkPosRow> rows;
    // Bounded by both numbers: the kernel may report fewer records than asked for, and a larger
    // result must not run past the buffer. A negative result gives no rows.
    for (long i = 0; i < n && i < count; ++i) {
        const tagWrkJigInterface& r = records[static_cast<std::size_t>(i)];
        WorkPosRow row;
        row.zero = {r.pos[0], r.pos[1], r.pos[2]};
        row.id = r.id;
        row.name = WjRecordText(r.name, kWorkNameLen);
        rows.push_back(row);
    }
    return rows;
}

WorkPosPoint WorkPosKernelCalls::CentreDiff(long id, long top) {
    const qxpos d = ::guiCalcCenterDiffWork(id, top);
    return {d.x, d.y, d.z};
}

double WorkPosKernelCalls::ZHeight(double x, double y) {
    // The point goes in with X and Y, and its z comes back as the height.
    qxpos point{x, y, 0};
    ::guiGetZheight(&point);
    return point.z;
}
