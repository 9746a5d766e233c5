// Conversions between the two forms of a turning-centre stock. The milling form is built from the profile
// once and then carries every turning cut made since: each cut's region is subtracted from the B-rep.
// The turning form is taken back from the B-rep after milling: the profile that encloses it.
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "toolform/legacy/TCStockRegions.h"
#include "toolform/legacy/TCStockSectors.h"
#include "toolform/qxltcstock.h"

namespace {

bool HasMarkedElement(const tagRvls* rvl) {
    for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
        if (f->aux.value[kTCStockUpdateMark] == 1.0) return true;
    return false;
}

// The solid of revolution of the profile in the milling division count, placed at the setting position.
long BuildBrepFromProfile(QXLtcstock* stock) {
    tagBreps* brep = slCreateBrep();
    if (brep == nullptr) return -1006;
    const long rc = slCnvRvlToBrep(brep, stock->rvl_main, qxlGetTCStockForMillTol(), stock->setting_pos, nullptr);
    if (rc == 0)
        stock->brep = brep;
    else
        slDestroyBrep(brep);
    return rc;
}

} // namespace

long qxlTCStockForMill(QXLtcstock* stock, double distance) {
    if (stock == nullptr || stock->rvl_main == nullptr) return -1;
    if (stock->brep == nullptr) return BuildBrepFromProfile(stock);
    if (!HasMarkedElement(stock->rvl_main)) return 0;
    if (stock->rvl_last == nullptr) return -1;
    std::vector<tagRvls*> regions;
    long rc = tcstock::BuildCutRegions(*stock->rvl_main, *stock->rvl_last, regions) < 0 ? -1 : 0;
    if (rc == 0) {
        const qxpos p = stock->setting_pos;
        const tcstock::SectorSettings settings{qxlGetTCStockForMillTol(), stock->eccentricity, distance};
        // The regions are taken about the turning axis: the B-rep is moved onto it meanwhile. A failed
        // region leaves the B-rep as the regions before it left it; the marks stay for a later call.
        tcstock::MoveBrep(stock->brep, {-p.x, -p.y, -p.z});
        for (tagRvls* r : regions)
            if (tcstock::SubtractRegion(stock->brep, *r, settings) < 0) {
                rc = -1;
                break;
            }
        tcstock::MoveBrep(stock->brep, p);
    }
    for (tagRvls* r : regions)
        slDestroyRvl(r);
    return rc;
}

long qxlTCStockForTurn(QXLtcstock* stock, double eccentricity) {
    if (stock == nullptr) return -1001;
    if (stock->brep == nullptr) return -1001;
    // An axis that is not a number would give a profile of such points, which no file can hold.
    if (!std::isfinite(eccentricity)) return -1001;
    if (std::fabs(eccentricity - stock->eccentricity) > 1e-10) stock->eccentricity = eccentricity;
    // Both revolved forms are built aside: a failed conversion leaves the stock's own.
    tagRvls* main = slCreateRvl();
    tagRvls* last = slCreateRvl();
    long rc = main != nullptr && last != nullptr ? 0 : -1006;
    if (rc == 0) {
        const qxpos p = stock->setting_pos;
        tcstock::MoveBrep(stock->brep, {-p.x, -p.y, -p.z});
        rc = slCnvBrepToRvl(main, stock->brep, eccentricity);
        tcstock::MoveBrep(stock->brep, p);
    }
    if (rc == 0) rc = slCopyRvl(last, main);
    if (rc == 0) {
        for (tagRvls* r : {main, last})
            for (tagRvlForms* f = r->forms; f != nullptr; f = f->next)
                f->aux.value[kTCStockUpdateMark] = 0.0;
        std::swap(stock->rvl_main, main);
        std::swap(stock->rvl_last, last);
    }
    if (main != nullptr) slDestroyRvl(main);
    if (last != nullptr) slDestroyRvl(last);
    return rc;
}

long qxlTCStockOfBrepFromRVL(QXLtcstock* stock, double d) {
    // A failed conversion keeps the marks and the last profile, so that a later call carries the cuts.
    if (const long rc = qxlTCStockForMill(stock, d); rc != 0) return rc;
    tagRvls* last = slCreateRvl();
    if (last == nullptr || slCopyRvl(last, stock->rvl_main) != 0) {
        if (last != nullptr) slDestroyRvl(last);
        return -1006;
    }
    if (stock->rvl_last != nullptr) slDestroyRvl(stock->rvl_last);
    stock->rvl_last = last;
    qxlRefreshUpdeteRvlForm(stock);
    return 0;
}
