// Forming the stock's tile grid, its placement in the world, and its posture.
#include "cutsolid/stock/bassext.h"

#include <cmath>
#include <new>

#include "cutsolid/slgeometry.h"

namespace {

// Written out because the standard headers do not guarantee a pi constant.
constexpr double kPi = 3.14159265358979323846;

tagSLm4x4s Identity() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

// Arguments run row by row. Only the upper 3x3 is replaced, so the fourth row and column stay
// those of the reset matrix.
tagSLm4x4s Rows3(double a00, double a01, double a02, double a10, double a11, double a12, double a20,
                 double a21, double a22) {
    tagSLm4x4s m = Identity();
    m.m[0][0] = a00, m.m[0][1] = a01, m.m[0][2] = a02;
    m.m[1][0] = a10, m.m[1][1] = a11, m.m[1][2] = a12;
    m.m[2][0] = a20, m.m[2][1] = a21, m.m[2][2] = a22;
    return m;
}

tagSLm4x4s RotXRows(double a) {
    return Rows3(1, 0, 0, 0, std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a));
}
tagSLm4x4s RotZRows(double a) {
    return Rows3(std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1);
}

// Clears rounding residue, so an axis that should lie in a coordinate plane does so exactly before
// its angles are taken.
double ZeroSmall(double v) {
    return std::fabs(v) <= 1e-10 ? 0.0 : v;
}

qxpos Add(const qxpos& a, const qxpos& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
qxpos Sub(const qxpos& a, const qxpos& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Tile pitch the items give for a plan range.
double PitchFor(double dx, double dy, double item0, double factor) {
    // The added 1.0 keeps the pitch above zero for a range of no area. With dx 31249, dy 1, item0
    // 1 and factor 1, the quotient is 31250 / 31250 and the pitch is 1; factor 2 halves it, giving
    // about four times as many tiles. A negative result yields 0, which slFormBass rejects.
    const double a = dx * dy + 1.0;
    if (a < 0.0) return 0.0;
    return std::sqrt(a / (item0 * 1000000.0 * 0.03125)) / factor;
}

// 2^20 tiles of 1024 steps make 2^30, which still fits a signed 32-bit coordinate.
constexpr int32_t kBassMaxTilesPerSide = 1 << 20;

// Counts the tiles that cover the extent plus one more at the far end. Extent 9 with pitch 3 gives
// 3 + 1 = 4; extent 10 leaves a remainder of 1 and gives 5. A remainder below 1e-10 counts as
// rounding noise. The quotient must already be known to fit 32 bits.
int32_t TileCount(double extent, double pitch) {
    const double whole = std::trunc(extent / pitch);
    int32_t n = static_cast<int32_t>(whole) + 1;
    if (std::fabs(extent - whole * pitch) >= 1e-10) ++n;
    return n;
}

} // namespace

double BassPitchForRange(const qxpos& min, const qxpos& max, double item0, double factor) {
    return PitchFor(max.x - min.x, max.y - min.y, item0, factor);
}

// Builds the grid shared by slFormBass and slSpecFormBass and resets placement and posture.
// Returns 0, -514 for unusable dimensions, or -6 when the grid is too large or memory runs out.
// The size checks come before the first change to the stock, but a later allocation failure leaves
// the new dimensions already stored.
int BassSetupGrid(SLbass* bass, double ex, double ey, double ez, double pitch, const qxpos& min,
                  const qxpos& max, const qxpos& origin) {
    // The negated comparisons also reject NaN, which a plain "pitch >= ex" would let through.
    if (!(pitch < ex) || !(pitch < ey) || !(ez > 0.0)) return -514;
    // Extents read from a file can be any size: refuse a grid whose tile counts overflow before
    // they are counted.
    if (!(ex / pitch < 0x3FFFFFFF) || !(ey / pitch < 0x3FFFFFFF)) return -6;
    const int32_t nx = TileCount(ex, pitch);
    const int32_t ny = TileCount(ey, pitch);
    // The rasteriser places points in 1/1024 of a tile in 32 bits: a side of more tiles than that
    // reaches cannot be cut or built.
    if (nx > kBassMaxTilesPerSide || ny > kBassMaxTilesPerSide) return -6;
    SLbassExt* e = bass->pExt;
    // Two sides of up to 2^20 tiles can multiply to 2^40, so the product is taken in 64 bits and
    // checked before it is narrowed.
    const int64_t count = static_cast<int64_t>(nx) * ny;
    if (count > 0x3FFFFFFF) return -6;
    delete e->pTileChain;
    e->pTileChain = new (std::nothrow) std::vector<int32_t>();
    if (!e->pTileChain) return -6;
    try {
        // Tile numbers start at 1, so one extra entry lets them index directly.
        e->pTileChain->assign(static_cast<size_t>(count) + 1, 0);
    } catch (const std::bad_alloc&) {
        return -6;
    }
    bass->dTileSize = pitch;
    bass->dSubSize = pitch / 1024.0;
    bass->MinInBody = min;
    bass->MaxInBody = max;
    bass->BassOriginInBody = origin;
    bass->BassOriginInWorld = origin;
    bass->BodyOriginInWorld = {0, 0, 0};
    bass->FormOrigin = origin;
    bass->FormShift = {0, 0, 0};
    bass->mMc = bass->mMcInv = bass->mPosture = bass->mPostureInv = bass->mRot = Identity();
    bass->dRotA = bass->dRotB = bass->dRotC = 0.0;
    e->nTileCntX = nx;
    e->nTileCntY = ny;
    e->nTileCnt = static_cast<int32_t>(count);
    e->dInvTileSize = 1.0 / pitch;
    // Heights are stored as whole levels from 0 to 2097151 across ez. slMinMaxBass turns a level
    // back into a height by multiplying by dZStep and adding the origin's z, so the top level
    // lands on ez.
    e->dZScale = 2097151.0 / ez;
    e->dZStep = 1.0 / e->dZScale;
    e->nChainHead = -1;
    e->nChainLen = 0;
    // A negative minimum marks the changed window as empty.
    e->nChgMinX = -1;
    bass->FormMin = min;
    bass->FormMax = max;
    bass->dFormFactor = bass->dFactor;
    BassDestroyTileState(e->pTileState);
    // The sum is formed in 64 bits; the limits above keep it below 2^31, so the cast loses
    // nothing.
    e->pTileState = BassCreateTileState(static_cast<int32_t>((static_cast<int64_t>(ny) + 1) * nx + 2));
    if (!e->pTileState) return -6;
    delete e->pBoards;
    e->pBoards = new (std::nothrow) BassBoards();
    if (!e->pBoards) return -6;
    try {
        e->pBoards->xBoards.resize(static_cast<size_t>(count) + 1);
        e->pBoards->yBoards.resize(static_cast<size_t>(count) + 1);
    } catch (const std::bad_alloc&) {
        // Dropping both boards together leaves a null pointer, which readers test for, instead of
        // one sized board and one short one.
        delete e->pBoards;
        e->pBoards = nullptr;
        return -6;
    }
    return 0;
}

double BassFormPitch(const SLbass* bass, double dx, double dy) {
    return PitchFor(dx, dy, bass->dItem0, bass->dFactor);
}

int slFormBass(SLbass* bass, qxpos* min, qxpos* max) {
    if (!bass || !bass->pExt || !min || !max) return -501;
    BassReleaseGrid(bass);
    // A factor this small means no grid: the call succeeds after the release without forming one.
    if (bass->dFactor < 0.1) return 0;
    const double dx = max->x - min->x;
    const double dy = max->y - min->y;
    const double pitch = BassFormPitch(bass, dx, dy);
    if (!(pitch > 0.0)) return -514;
    // Centre the grid so that the middle of the range falls on a tile boundary.
    const double hx = dx * 0.5;
    const double hy = dy * 0.5;
    qxpos origin;
    // The origin lies below min by more than zero and at most one pitch. With min 0, dx 10 and
    // pitch 3, half the range is 5, the remainder is 2 and the origin is -1; the middle at 5 is
    // then exactly two tiles from it.
    origin.x = min->x - (pitch - (hx - std::trunc(hx / pitch) * pitch));
    origin.y = min->y - (pitch - (hy - std::trunc(hy / pitch) * pitch));
    origin.z = min->z;
    return BassSetupGrid(bass, max->x - origin.x, max->y - origin.y, max->z - origin.z, pitch, *min, *max,
                         origin);
}

// Takes pitch and origin from the caller instead of deriving them. The origin also serves as the
// lower corner of the stock's box.
int slSpecFormBass(SLbass* bass, qxpos* p1, qxpos* max, qxpos* origin, double* tileSize) {
    if (!bass || !bass->pExt || !p1 || !max || !origin || !tileSize || !(*tileSize > 0.0)) return -501;
    BassReleaseGrid(bass);
    return BassSetupGrid(bass, max->x - origin->x, max->y - origin->y, max->z - origin->z, *tileSize, *origin,
                         *max, *origin);
}

// Both world origins must move together: BassOriginInWorld stays equal to BodyOriginInWorld plus
// BassOriginInBody.
int slTransBass(SLbass* bass, qxpos v) {
    if (!bass) return -502;
    bass->BodyOriginInWorld = Add(bass->BodyOriginInWorld, v);
    bass->BassOriginInWorld = Add(bass->BassOriginInWorld, v);
    return 0;
}

int slPositionBass(SLbass* bass, qxpos p) {
    if (!bass) return -502;
    bass->BodyOriginInWorld = p;
    bass->BassOriginInWorld = Add(bass->BassOriginInBody, p);
    return 0;
}

// Moves the body's reference point by a while the stock stays put in the world. If a.x is 2, a
// body origin at 0 goes to 2 and a minimum of 0 becomes -2, which is still 0 in world coordinates.
// BodyOriginInWorld must be updated first, since the next line subtracts it.
int slSetAncPointBass(SLbass* bass, qxpos a) {
    if (!bass) return -502;
    bass->BodyOriginInWorld = Add(bass->BodyOriginInWorld, a);
    bass->BassOriginInBody = Sub(bass->BassOriginInWorld, bass->BodyOriginInWorld);
    bass->MinInBody = Sub(bass->MinInBody, a);
    bass->MaxInBody = Sub(bass->MaxInBody, a);
    return 0;
}

qxpos slGetBassOriginInBody(SLbass* bass) {
    return bass ? bass->BassOriginInBody : qxpos{0, 0, 0};
}
qxpos slGetBodyOriginInWorld(SLbass* bass) {
    return bass ? bass->BodyOriginInWorld : qxpos{0, 0, 0};
}
qxpos slGetBassOriginInWorld(SLbass* bass) {
    return bass ? bass->BassOriginInWorld : qxpos{0, 0, 0};
}

// Accumulates a turn in mRot only. The posture follows when slSetBassPosture runs, and mMc when
// slSetBassMc runs after that.
int slRotateBass(SLbass* bass, double ax, double ay, double az, double angleDeg) {
    if (!bass) return -502;
    const double t = angleDeg * kPi / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    tagSLm4x4s r = Identity();
    // Axes are matched exactly, so another direction, or a unit axis with rounding error, leaves r
    // as the identity.
    if (ax == 1 && ay == 0 && az == 0)
        r = Rows3(1, 0, 0, 0, c, s, 0, -s, c);
    else if (ax == 0 && ay == 1 && az == 0)
        r = Rows3(c, 0, s, 0, 1, 0, -s, 0, c);
    else if (ax == 0 && ay == 0 && az == 1)
        r = Rows3(c, s, 0, -s, c, 0, 0, 0, 1);
    bass->mRot = slM4x4Concate(bass->mRot, r);
    for (auto& row : bass->mRot.m)
        for (double& v : row)
            if (std::fabs(v) < 1e-10) v = 0.0;
    return 0;
}

// Splits mRot into three angles and rebuilds the posture from them. The image of the z axis fixes
// alpha and beta; the image of the x axis then fixes gamma, the remaining turn about z.
int slSetBassPosture(SLbass* bass) {
    if (!bass) return -502;
    qxpos xi = slMultiM4x4({1, 0, 0}, &bass->mRot);
    qxpos zi = slMultiM4x4({0, 0, 1}, &bass->mRot);
    for (double* v : {&xi.x, &xi.y, &xi.z, &zi.x, &zi.y, &zi.z})
        *v = ZeroSmall(*v);
    const double alpha = std::atan2(-zi.y, zi.z);
    // The square root is never negative, so beta stays within -90 to 90 degrees and alpha carries
    // the rest.
    const double beta = std::atan2(zi.x, std::sqrt(zi.z * zi.z + zi.y * zi.y));
    const tagSLm4x4s rx = RotXRows(alpha);
    const tagSLm4x4s ry =
        Rows3(std::cos(beta), 0, -std::sin(beta), 0, 1, 0, std::sin(beta), 0, std::cos(beta));
    const tagSLm4x4s q = slM4x4Concate(ry, rx);
    const qxpos xp = slMultiM4x4({1, 0, 0}, &q);
    const double lens = std::sqrt(xp.x * xp.x + xp.y * xp.y + xp.z * xp.z) *
                        std::sqrt(xi.x * xi.x + xi.y * xi.y + xi.z * xi.z);
    double cosg = lens > 0.0 ? (xp.x * xi.x + xp.y * xi.y + xp.z * xi.z) / lens : 1.0;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    cosg = std::fmax(-1.0, std::fmin(1.0, cosg));
    double gamma = std::acos(cosg);
    if (gamma != 0.0) {
        const qxpos cr{xp.y * xi.z - xp.z * xi.y, xp.z * xi.x - xp.x * xi.z, xp.x * xi.y - xp.y * xi.x};
        // acos gives only the size of the angle. The cross product lies along the z image, so a
        // component of opposite sign means the turn goes the other way.
        if (cr.x * zi.x < 0 || cr.y * zi.y < 0 || cr.z * zi.z < 0) gamma = -gamma;
    }
    bass->dRotA = -alpha * 180.0 / kPi;
    bass->dRotB = -beta * 180.0 / kPi;
    bass->dRotC = -gamma * 180.0 / kPi;
    bass->mPosture = slM4x4Concate(slM4x4Concate(RotZRows(gamma), ry), rx);
    bass->mPostureInv = slM4x4Inverse(bass->mPosture);
    return 0;
}

// Rotates about the body origin: move it to zero, apply the posture, move it back. It reads both
// as they stand, so call it again after either changes.
int slSetBassMc(SLbass* bass) {
    if (!bass) return -502;
    const qxpos o = bass->BodyOriginInWorld;
    tagSLm4x4s to = Identity(), from = Identity();
    slM4x4pTransn(&to, o.x, o.y, o.z);
    slM4x4pTransn(&from, -o.x, -o.y, -o.z);
    bass->mMc = slM4x4Concate(slM4x4Concate(from, bass->mPosture), to);
    bass->mMcInv = slM4x4Inverse(bass->mMc);
    return 0;
}

// Box of the bar ends in body coordinates, without the posture. With no bars, both corners are set
// to zero and -502 is returned.
int slMinMaxBass(qxpos* min, qxpos* max, const SLbass* bass) {
    if (!min || !max || !bass || !bass->pExt) return -1;
    const SLbassExt* e = bass->pExt;
    bool any = false;
    qxpos lo{0, 0, 0}, hi{0, 0, 0};
    auto take = [&](const qxpos& p) {
        if (!any) {
            lo = hi = p;
            any = true;
            return;
        }
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    };
    if (e->pBoards) {
        const double d = bass->dTileSize;
        for (int32_t r = 0; r < e->nTileCntY; ++r) {
            for (int32_t c = 0; c < e->nTileCntX; ++c) {
                const int32_t t = BassTileNo(*e, c, r);
                const double x0 = bass->BassOriginInBody.x + c * d;
                const double y0 = bass->BassOriginInBody.y + r * d;
                for (int board = 0; board < 2; ++board) {
                    const BassBarList& list = board == 0 ? e->pBoards->xBoards[t] : e->pBoards->yBoards[t];
                    for (const BassBar& b : list) {
                        const int32_t raw = BarRawWidth(b);
                        const double w = raw >= kBassFullWidth ? d : raw * bass->dSubSize;
                        const bool fromMinus = (b.aux & BassAux::Ms) || raw == kBassFullWidth;
                        // A width counts 1/1024 tile steps from the edge the bar is attached to.
                        // With d 2 and raw 256, w is 0.5, so the end lies at 0.5 from the minus
                        // edge or at 1.5 when attached to the plus edge.
                        const double along = fromMinus ? w : d - w;
                        const double z = bass->BassOriginInBody.z + BarLevel(b) * e->dZStep;
                        take(board == 0 ? qxpos{x0 + along, y0, z} : qxpos{x0, y0 + along, z});
                    }
                }
            }
        }
    }
    *min = lo;
    *max = hi;
    return any ? 0 : -502;
}

// Only shifts the box by the body origin; the posture is not applied.
int slMinMaxBassInWorld(qxpos* min, qxpos* max, const SLbass* bass) {
    if (slMinMaxBass(min, max, bass) != 0) return -1;
    *min = Add(*min, bass->BodyOriginInWorld);
    *max = Add(*max, bass->BodyOriginInWorld);
    return 0;
}
