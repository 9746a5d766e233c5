// Building a whole stock from a shape file. Everything is built into new objects first: a build that
// fails leaves the stock as it was.
#include "cutsolid/slbass.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "toolform/cutting/StockWait.h"
#include "toolform/toolstock.h"

namespace {

// The parts of a stock under construction; whatever is not handed over is freed.
struct Parts {
    SLbass* bass = nullptr;
    tagRvls* rvl = nullptr;
    tagfacets* facets = nullptr;
    ~Parts() {
        slDestroyBass(bass);
        slDestroyRvl(rvl);
        slDestroyFacets(facets);
    }
};

// A new dexel model with the grid settings of the stock's present one.
SLbass* NewModel(const QXLstock* stock) {
    SLbass* b = slCreateBass();
    if (b != nullptr && stock->bass != nullptr) {
        tagBassItems items{};
        if (slGetBassAllItems(stock->bass, &items) == 0) slSetBassAllItems(b, &items);
    }
    return b;
}

// The profile mesh with its trees; 0 or the conversion's error.
long BuildMesh(Parts& p) {
    p.facets = slCreateFacets(0);
    if (p.facets == nullptr) return -1006;
    const long r = slCnvRvlToFacets(p.facets, p.rvl, 0);
    if (r != 0) return r < 0 ? r : -1;
    return slBuildAABBTreeModelFacets(p.facets);
}

void Install(QXLstock* stock, Parts& p) {
    // The subtraction pipeline is started by the first queued cut.
    cutting::WaitStock(stock);
    slDestroyBass(stock->bass);
    slDestroyFacets(stock->rvlFacets);
    slDestroyRvl(stock->rvl);
    stock->bass = p.bass;
    stock->rvl = p.rvl;
    stock->rvlFacets = p.facets;
    stock->rvlFacetsCurrent = p.facets != nullptr ? 1 : 0;
    p.bass = nullptr;
    p.rvl = nullptr;
    p.facets = nullptr;
}

// Profile read from a file of the given kind, with its mesh.
int ReadProfile(Parts& p, const wchar_t* path, long kind, long attribute) {
    p.rvl = slCreateRvl();
    if (p.rvl == nullptr) return -1006;
    const long r = slBuildRvl(p.rvl, kind, 0, 0, 0, path, attribute);
    if (r != 0) return static_cast<int>(r);
    return static_cast<int>(BuildMesh(p));
}

} // namespace

int qxlBuildStockDxf(QXLstock* stock, const wchar_t* path, long attribute, qxpos origin, long divisions) {
    if (stock == nullptr || path == nullptr) return -1001;
    // The step is 360 / divisions in whole degrees: past 360 divisions it is 0, which sets no step at
    // all and would turn the profile in its own steps unasked.
    if (divisions < 1 || divisions > 360) return -1001;
    Parts p;
    p.bass = NewModel(stock);
    if (p.bass == nullptr) return -1006;
    int r = ReadProfile(p, path, RVL_BUILD_DXF, attribute);
    if (r != 0) return r;
    const double noted = slGetRvlStepAngle(p.rvl);
    slSetRvlStepAngle(p.rvl, static_cast<double>(360 / divisions));
    r = slBuildBassRvlCore(p.bass, p.rvl, static_cast<int>(attribute), origin);
    if (noted > 0) slSetRvlStepAngle(p.rvl, noted);
    if (r != 0) return r;
    Install(stock, p);
    return 0;
}

int qxlBuildStockRvl(QXLstock* stock, const wchar_t* path, long attribute, qxpos origin, long divisions) {
    if (stock == nullptr || path == nullptr) return -1001;
    if (divisions < 1) return -1001;
    Parts p;
    p.bass = NewModel(stock);
    if (p.bass == nullptr) return -1006;
    int r = ReadProfile(p, path, RVL_BUILD_PROFILE_FILE, attribute);
    if (r != 0) return r;
    r = slBuildBassRvl(p.bass, path, static_cast<int>(attribute), origin, static_cast<int>(divisions));
    if (r != 0) return r;
    Install(stock, p);
    return 0;
}

int qxlBuildStockStl(QXLstock* stock, const wchar_t* path, long attribute, qxpos origin, wchar_t profile) {
    if (stock == nullptr || path == nullptr) return -1001;
    Parts p;
    p.bass = NewModel(stock);
    if (p.bass == nullptr) return -1006;
    int r = slBuildBassStl(p.bass, path, static_cast<int>(attribute), origin);
    if (r != 0) return r;
    if (profile != 0) {
        // The model stands; a profile that cannot be read leaves the stock without one.
        r = ReadProfile(p, path, RVL_BUILD_STL, attribute);
        if (r != 0) {
            p.rvl = slDestroyRvl(p.rvl);
            p.facets = slDestroyFacets(p.facets);
        }
    }
    Install(stock, p);
    return r;
}

int qxlBuildStockSweep(QXLstock* stock, const wchar_t* path, long attribute, qxpos origin) {
    if (stock == nullptr || path == nullptr) return -1001;
    Parts p;
    p.bass = NewModel(stock);
    if (p.bass == nullptr) return -1006;
    const int r = slBuildBassSweep(p.bass, path, static_cast<int>(attribute), origin);
    if (r != 0) return r;
    Install(stock, p);
    return 0;
}
