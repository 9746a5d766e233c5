// Turning-centre stock record: creation, builders, switches, eccentricity, setting position and reset.
#include "toolform/qxltcstock.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <cwchar>

#include "cutsolid/slbrep.h"
#include "cutsolid/slrevolved.h"
#include "toolform/legacy/TCStockSectors.h"

namespace tcstock {

void FreeForms(QXLtcstock* s) {
    if (s->brep != nullptr) slDestroyBrep(s->brep);
    if (s->rvl_main != nullptr) slDestroyRvl(s->rvl_main);
    if (s->rvl_last != nullptr) slDestroyRvl(s->rvl_last);
    s->brep = nullptr;
    s->rvl_main = s->rvl_last = nullptr;
}

} // namespace tcstock

namespace {

using tcstock::FreeForms;

std::atomic<long> gMillDivisions{24};

constexpr size_t kPathRoom = 512;

void SetCreated(QXLtcstock* s) {
    std::memset(s, 0, sizeof *s);
    s->enable_kind1 = 1;
    s->enable_kind2 = 1;
}

// Both revolved forms built aside, installed only when complete.
struct Pair {
    tagRvls* main = nullptr;
    tagRvls* last = nullptr;
    ~Pair() {
        if (main != nullptr) slDestroyRvl(main);
        if (last != nullptr) slDestroyRvl(last);
    }
    bool Create() {
        main = slCreateRvl();
        last = slCreateRvl();
        return main != nullptr && last != nullptr;
    }
    long Install(QXLtcstock* s) {
        if (slCopyRvl(last, main) != 0) return -1001;
        FreeForms(s);
        s->rvl_main = main;
        s->rvl_last = last;
        main = last = nullptr;
        return 0;
    }
};

bool PathFits(const wchar_t* path) {
    return std::wcslen(path) < kPathRoom;
}

// Moves every vertex of the B-rep and its boxes by v.
} // namespace

QXLtcstock* qxlCreateTCStock() {
    auto* s = static_cast<QXLtcstock*>(std::malloc(sizeof(QXLtcstock)));
    if (s != nullptr) SetCreated(s);
    return s;
}

QXLtcstock* qxlDestroyTCStock(QXLtcstock* stock) {
    if (stock != nullptr) {
        FreeForms(stock);
        std::free(stock);
    }
    return nullptr;
}

long qxlResetTCStock(QXLtcstock* stock) {
    if (stock == nullptr) return 0;
    FreeForms(stock);
    SetCreated(stock);
    return 0;
}

long qxlBuildTCStockCylinder(QXLtcstock* stock, double d1, double d2, double length, long attribute, long,
                             qxpos) {
    if (stock == nullptr) return -1001;
    // A size that is not a number would build a profile of such points, which no file can hold.
    if (!std::isfinite(d1) || !std::isfinite(d2) || !std::isfinite(length)) return -1001;
    Pair p;
    if (!p.Create()) return -1006;
    if (slBuildRvl(p.main, RVL_BUILD_FRUSTUM, d1, d2, length, nullptr, attribute) != 0) return -1001;
    return p.Install(stock);
}

long qxlBuildTCStockRvl(QXLtcstock* stock, const wchar_t* path, long attribute, qxpos) {
    if (stock == nullptr || path == nullptr) return -1001;
    // A path the original buffer would cut names another file: refused.
    if (!PathFits(path)) return -1001;
    Pair p;
    if (!p.Create()) return -1006;
    if (const long rc = slBuildRvl(p.main, RVL_BUILD_PROFILE_FILE, 0, 0, 0, path, attribute); rc != 0)
        return rc;
    return p.Install(stock);
}

long qxlBuildTCStockSTL(QXLtcstock* stock, const wchar_t* path, long attribute, qxpos origin) {
    if (stock == nullptr || path == nullptr) return -1001;
    if (stock->enable_kind1 == 0 && stock->enable_kind2 == 0) return -1001;
    if (!PathFits(path)) return -1001;
    Pair p;
    if (!p.Create()) return -1006;
    if (stock->enable_kind1 != 0 && stock->enable_kind2 != 0) {
        // Both forms: the B-rep read from the file and the profile that encloses it, installed together.
        tagBreps* brep = slCreateBrep();
        if (brep == nullptr) return -1006;
        long rc = slBuildBrepStl(brep, path, attribute, origin);
        if (rc == 0) rc = slCnvBrepToRvl(p.main, brep, 0);
        if (rc == 0) rc = p.Install(stock);
        if (rc != 0) {
            slDestroyBrep(brep);
            return rc;
        }
        stock->brep = brep;
        stock->eccentricity = 0;
        return 0;
    }
    if (const long rc = slBuildRvl(p.main, RVL_BUILD_STL, 0, 0, 0, path, attribute); rc != 0) return rc;
    return p.Install(stock);
}

long qxlEnableTCStock(QXLtcstock* stock, long kind) {
    if (stock == nullptr) return -1001;
    if (kind == 1)
        stock->enable_kind1 = 1;
    else if (kind == 2)
        stock->enable_kind2 = 1;
    else
        return -1001;
    return 0;
}

long qxlDisableTCStock(QXLtcstock* stock, long kind) {
    if (stock == nullptr) return -1001;
    if (kind == 1)
        stock->enable_kind1 = 0;
    else if (kind == 2)
        stock->enable_kind2 = 0;
    else
        return -1001;
    return 0;
}

void qxlSetEccentricity(QXLtcstock* stock, double e) {
    // Not a number: the axis stays where it was rather than losing both revolved forms to it.
    if (stock == nullptr || !std::isfinite(e) || !(std::abs(e - stock->eccentricity) > 1e-10)) return;
    stock->eccentricity = e;
    // The revolved forms were taken about the old axis: they must be rebuilt.
    if (stock->rvl_main != nullptr) slDestroyRvl(stock->rvl_main);
    if (stock->rvl_last != nullptr) slDestroyRvl(stock->rvl_last);
    stock->rvl_main = stock->rvl_last = nullptr;
}

double qxlGetEccentricity(const QXLtcstock* stock) {
    return stock != nullptr ? stock->eccentricity : 0.0;
}

void qxlSetSettingPos(QXLtcstock* stock, qxpos p) {
    // A position that is not a number would spread over every vertex of the B-rep.
    if (stock == nullptr || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    if (stock->brep != nullptr) {
        const qxpos d{p.x - stock->setting_pos.x, p.y - stock->setting_pos.y, p.z - stock->setting_pos.z};
        if (d.x != 0 || d.y != 0 || d.z != 0) tcstock::MoveBrep(stock->brep, d);
    }
    stock->setting_pos = p;
}

qxpos qxlGetSettingPos(const QXLtcstock* stock) {
    return stock != nullptr ? stock->setting_pos : qxpos{0, 0, 0};
}

long qxlGetTCStockStatus(const QXLtcstock* stock) {
    if (stock == nullptr) return -1001;
    return (stock->rvl_main != nullptr ? 1 : 0) | (stock->brep != nullptr ? 2 : 0);
}

void qxlRefreshUpdeteRvlForm(QXLtcstock* stock) {
    if (stock == nullptr) return;
    for (tagRvls* r : {stock->rvl_main, stock->rvl_last})
        if (r != nullptr)
            for (tagRvlForms* f = r->forms; f != nullptr; f = f->next)
                f->aux.value[kTCStockUpdateMark] = 0.0;
}

void qxlTCStockForMillTol(long n) {
    gMillDivisions.store(n);
}

long qxlGetTCStockForMillTol() {
    return gMillDivisions.load();
}
