// Board scan conversion: one pass of the rasteriser over the X boards (scan lines
// along the lower edges of tile rows, walking x) or the Y boards (the same with x
// and y exchanged). Integer tile walk over the trace of each scan line, heights and
// normals interpolated linearly along the trace.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/bassshader.h"
#include "cutsolid/stock/shadebuffer.h"

namespace {

// Vertex in pass coordinates: a along the walk, b across the scan lines.
struct PV {
    int32_t a, b, z;
};
struct DP {
    double a, b, z;
};

// Tile of a sub-step position (1,024 to a tile), rounding down or up.
int32_t FloorTile(int32_t v) {
    return v >> 10;
}

int32_t CeilTile(int32_t v) {
    return (v >> 10) + ((v & 1023) != 0 ? 1 : 0);
}

// v + 0.5 truncated toward zero, the grid's rounding of trace points: the conversion itself
// truncates as std::trunc does, for every value within the grid's range.
int32_t RoundHalfUp(double v) {
    return static_cast<int32_t>(v + 0.5);
}

// A normal component in 1/127 steps, truncated toward zero and clamped to +-127.
int8_t Pack(double c) {
    const double v = c * 127.0;
    if (v >= 127.0) return 127;
    if (v <= -127.0) return -127;
    return static_cast<int8_t>(static_cast<int32_t>(v));
}

struct PackedNormal {
    int8_t v[3];
};

PackedNormal PackNormal(const qxpos& n) {
    return {{Pack(n.x), Pack(n.y), Pack(n.z)}};
}

// A crossing lands on a tile boundary only when it lies exactly on it.
int32_t RoundPlan(double v) {
    int32_t r = RoundHalfUp(v);
    if ((r & 1023) == 0 && v != r) r += v > r ? 1 : -1;
    return r;
}

PV RoundTracePoint(const DP& p) {
    return {RoundPlan(p.a), RoundPlan(p.b), RoundHalfUp(p.z)};
}

qxpos Lerp(const qxpos& na, const qxpos& nb, double t) {
    return {na.x - (na.x - nb.x) * t, na.y - (na.y - nb.y) * t, na.z - (na.z - nb.z) * t};
}

qxpos InterpolateNormal(const PV& pa, const PV& pb, double a, double b, const qxpos& na, const qxpos& nb) {
    double t = 0.0;
    if (pa.a != pb.a)
        t = (pa.a - a) / (double(pa.a) - pb.a);
    else if (pa.b != pb.b)
        t = (pa.b - b) / (double(pa.b) - pb.b);
    return Lerp(na, nb, t);
}

int32_t HeightOnTrace(const DP& pa, const DP& pb, double a, double b) {
    double h;
    if (std::fabs(pa.z - pb.z) < 1e-10) {
        h = pa.z;
    } else {
        const double t = pa.b == pb.b ? (pa.a - a) / (pa.a - pb.a) : (pa.b - b) / (pa.b - pb.b);
        h = pa.z - t * (pa.z - pb.z);
    }
    return RoundHalfUp(h);
}

struct Crossing {
    DP p;    // exact
    PV r;    // rounded
    qxpos n; // normal interpolated on its edge
};

// A span end; its normals are packed where it is made (both alike; a single-tile span may
// give its upper one another end's).
struct End {
    int32_t z;
    int32_t w;
    PackedNormal nL;
    PackedNormal nU;
    uint8_t aux;
};

End MakeEnd(int32_t z, int32_t w, const qxpos& n, uint8_t aux) {
    const PackedNormal p = PackNormal(n);
    return End{z, w, p, p, aux};
}

class PassScanner {
public:
    PassScanner(const BassShader& sh, SLbass* stock, ShadeBuffer& buf, bool xPass)
        : sh_(sh), stock_(stock), buf_(buf), xPass_(xPass) {
        tileA0_ = xPass ? sh.nTileX0 : sh.nTileY0;
        tileA1_ = xPass ? sh.nTileX1 : sh.nTileY1;
        subA0_ = xPass ? sh.nSubX0 : sh.nSubY0;
        subA1_ = xPass ? sh.nSubX1 : sh.nSubY1;
        subB0_ = xPass ? sh.nSubY0 : sh.nSubX0;
        subB1_ = xPass ? sh.nSubY1 : sh.nSubX1;
    }

    void Run() {
        facing_ = buf_.facing;
        side_ = buf_.side;
        if (facing_ == ShadeFacing::Wall && side_ == ShadeSide::None) return;
        buf_.board = xPass_ ? BassAux::XBoard : 0;
        T_ = static_cast<uint8_t>(buf_.curved | buf_.board | FacingBit(facing_) |
                                  (side_ == ShadeSide::Ms ? BassAux::Ms : 0));
        int order[3] = {0, 1, 2};
        auto bOf = [&](int i) { return xPass_ ? buf_.iv[i].y : buf_.iv[i].x; };
        // Stable insertion sort of the three (a library stable sort takes a heap buffer).
        for (int i = 1; i < 3; ++i)
            for (int j = i; j > 0 && bOf(order[j]) < bOf(order[j - 1]); --j)
                std::swap(order[j], order[j - 1]);
        for (int i = 0; i < 3; ++i) {
            const ShadeIVertex& v = buf_.iv[order[i]];
            V_[i] = xPass_ ? PV{v.x, v.y, v.z} : PV{v.y, v.x, v.z};
            D_[i] = {double(V_[i].a), double(V_[i].b), double(V_[i].z)};
            N_[i] = buf_.nv[order[i]];
        }
        if (V_[0].b > subB1_ || V_[2].b < subB0_) return;
        int32_t s = V_[0].b < subB0_ ? subB0_ : CeilTile(V_[0].b) * 1024;
        const bool flat = V_[0].z == V_[1].z && V_[1].z == V_[2].z;
        int32_t kLo = INT32_MIN, kHi = INT32_MAX;
        WantedLines(s, kLo, kHi);
        while (s < V_[2].b && s < subB1_) {
            bool restart = false;
            // A sloped trace, or a level one of a flat facet, never changes how later lines
            // are scanned, so a line without wanted tiles can be passed over: those outside
            // [kLo, kHi] at once.
            const bool settled = facing_ != ShadeFacing::Wall && (side_ != ShadeSide::None || flat);
            if (settled) {
                const int32_t k = FloorTile(s);
                if (k > kHi) break;
                if (k < kLo) {
                    s = kLo * 1024;
                    continue;
                }
            }
            if (settled && !LineWanted(s))
                ;
            else if (facing_ == ShadeFacing::Wall)
                restart = ScanWall(s);
            else if (side_ == ShadeSide::None)
                restart = ScanLevel(s);
            else
                ScanSloped(s);
            if (!restart) s += 1024;
        }
    }

private:
    static uint8_t FacingBit(ShadeFacing f) {
        return f == ShadeFacing::Down ? BassAux::Up : f == ShadeFacing::Up ? BassAux::Low : 0;
    }

    Crossing Cross(int i, int j, int32_t s) const {
        const DP& va = D_[i];
        const DP& vb = D_[j];
        const double t = (va.b - s) / (va.b - vb.b);
        Crossing c;
        c.p = {va.a - (va.a - vb.a) * t, double(s), va.z - (va.z - vb.z) * t};
        c.r = RoundTracePoint(c.p);
        c.n = InterpolateNormal(V_[i], V_[j], c.r.a, c.r.b, N_[i], N_[j]);
        return c;
    }

    // The scan-line tiles [kLo, kHi] whose lines LineWanted can pass, from line s on: those with
    // a wanted tile in the triangle's whole extent along the walk, widened by LineWanted's own
    // margin and one more tile for the rounding of the crossings between the vertices. Left
    // unbounded without a mask.
    void WantedLines(int32_t s, int32_t& kLo, int32_t& kHi) const {
        const BassShadeMask* m = sh_.pMask;
        const int32_t k0 = FloorTile(s), k1 = FloorTile(std::min(V_[2].b, subB1_));
        // Over a few lines the search costs more than the lines' own checks.
        if (!m || k1 - k0 < 8) return;
        const int32_t aMin = std::min({V_[0].a, V_[1].a, V_[2].a}), aMax = std::max({V_[0].a, V_[1].a, V_[2].a});
        const int32_t a0 = aMin / 1024 - 4, a1 = aMax / 1024 + 4;
        // Window-relative: the walk runs along the columns on the X pass, along the rows on the Y pass.
        const int32_t width = sh_.nTileX1 - sh_.nTileX0, height = sh_.nTileY1 - sh_.nTileY0;
        const int32_t lines0 = xPass_ ? sh_.nTileY0 : sh_.nTileX0, lines = xPass_ ? height : width;
        const int32_t walk0 = xPass_ ? sh_.nTileX0 : sh_.nTileY0;
        auto any = [&](int32_t l0, int32_t l1) { // window lines [l0, l1)
            return xPass_ ? m->AnyIn(width, height, a0 - walk0, a1 + 1 - walk0, l0, l1)
                          : m->AnyIn(width, height, l0, l1, a0 - walk0, a1 + 1 - walk0);
        };
        int32_t lo = std::max(k0 - lines0, 0), hi = std::min(k1 - lines0, lines - 1);
        if (lo > hi || !any(lo, hi + 1)) {
            kLo = INT32_MAX, kHi = INT32_MIN; // no line is wanted
            return;
        }
        // The first and last lines with a wanted tile, by halving on the box counts.
        int32_t l = lo, r = hi;
        while (l < r) {
            const int32_t mid = l + (r - l) / 2;
            if (any(lo, mid + 1))
                r = mid;
            else
                l = mid + 1;
        }
        kLo = l + lines0;
        l = lo, r = hi;
        while (l < r) {
            const int32_t mid = l + (r - l + 1) / 2;
            if (any(mid, hi + 1))
                l = mid;
            else
                r = mid - 1;
        }
        kHi = l + lines0;
    }

    // Whether the trace on scan line s can reach a wanted tile: the tiles around the
    // edge crossings' positions along the line.
    bool LineWanted(int32_t s) const {
        if (!sh_.pMask) return true;
        const int32_t k = FloorTile(s);
        const int i = s < V_[1].b ? 0 : 1, j = s < V_[1].b ? 1 : 2;
        auto along = [&](int p, int q) {
            const DP& va = D_[p];
            const DP& vb = D_[q];
            if (va.b == vb.b) return va.a;
            return va.a - (va.a - vb.a) * ((va.b - s) / (va.b - vb.b));
        };
        // Crossings lie between the vertices, so within the int range; a margin of three
        // tiles covers the truncation and the rounding of the trace's ends.
        const double a0 = along(i, j), a1 = along(0, 2);
        const int32_t c0 = static_cast<int32_t>(a0 < a1 ? a0 : a1) / 1024 - 3;
        const int32_t c1 = static_cast<int32_t>(a0 < a1 ? a1 : a0) / 1024 + 3;
        return xPass_ ? sh_.AnyWanted(c0, c1, k, k) : sh_.AnyWanted(k, k, c0, c1);
    }

    bool Wanted(int32_t walked, int32_t scanTile) const {
        return xPass_ ? sh_.Wanted(walked, scanTile) : sh_.Wanted(scanTile, walked);
    }

    bool InRange(int32_t walked, int32_t scanTile) const {
        return xPass_ ? sh_.InTileRange(walked, scanTile) : sh_.InTileRange(scanTile, walked);
    }

    // Appends one span end, its record written in place.
    tagNrm8x2s& PutEnd(int32_t walked, int32_t scanTile, int32_t z, int32_t w) {
        const int32_t i = buf_.count++;
        buf_.column[i] = xPass_ ? walked : scanTile;
        buf_.row[i] = xPass_ ? scanTile : walked;
        buf_.z[i] = z;
        buf_.w[i] = w;
        tagNrm8x2s& r = buf_.rec[i];
        r = tagNrm8x2s{};
        return r;
    }

    void PutEnd(int32_t walked, int32_t scanTile, const End& e) {
        tagNrm8x2s& r = PutEnd(walked, scanTile, e.z, e.w);
        std::memcpy(r.nrmU, e.nU.v, 3);
        std::memcpy(r.nrmL, e.nL.v, 3);
        r.colL = r.colU = buf_.colour;
        r.aux = e.aux;
    }

    void PutSpan(int32_t walked, int32_t scanTile, const End& lo, const End& hi) {
        if (!Wanted(walked, scanTile)) return;
        PutEnd(walked, scanTile, lo);
        PutEnd(walked, scanTile, hi);
        if (buf_.count >= BassShader::kBatch) sh_.FlushSpans(stock_, buf_);
    }

    // Span of a horizontal trace: its lower end, then a placeholder for the upper one.
    void PutPlaceholderSpan(int32_t walked, int32_t scanTile, const End& lo) {
        if (!Wanted(walked, scanTile)) return;
        PutEnd(walked, scanTile, lo);
        PutEnd(walked, scanTile, 0, 0).aux = static_cast<uint8_t>(buf_.board | 2);
        if (buf_.count >= BassShader::kBatch) sh_.FlushSpans(stock_, buf_);
    }

    int32_t Width(int32_t x, int32_t L) const { return side_ == ShadeSide::Ms ? x - L : L + 1024 - x; }

    // One span of a sloped trace inside tile (c, k): ends given left to right.
    void SlopedSpan(int32_t c, int32_t k, End left, End right, bool singleTile) {
        const bool ps = side_ == ShadeSide::Ps;
        End& wide = ps ? left : right;
        End& other = ps ? right : left;
        wide.aux = static_cast<uint8_t>(T_ | BassAux::Up | BassAux::Low);
        other.aux = other.w == 0 ? T_ : static_cast<uint8_t>(T_ & ~FacingBit(facing_));
        if (left.w == 1024 && right.w == 1024) left.w = right.w = kBassMarkedFull;
        const bool down = facing_ == ShadeFacing::Down;
        const bool rightFirst = (ps && down) || (!ps && !down);
        if (singleTile && ps && down) left.nU = right.nL; // the upper end A turns to B's normal above
        if (!InRange(c, k)) return;
        if (rightFirst)
            PutSpan(c, k, right, left);
        else
            PutSpan(c, k, left, right);
    }

    void ScanSloped(int32_t s) {
        if (s < V_[1].b && s == V_[0].b) return;
        Crossing A = s < V_[1].b ? Cross(0, 1, s) : Cross(1, 2, s);
        Crossing B = Cross(0, 2, s);
        if (A.r.a == B.r.a && A.r.b == B.r.b && A.r.z < B.r.z) std::swap(A, B);
        if (A.p.a > B.p.a) std::swap(A, B);
        if ((A.r.a < subA0_ && B.r.a < subA0_) || (A.r.a > subA1_ && B.r.a > subA1_)) return;
        int32_t c = FloorTile(A.r.a);
        if (A.r.a == B.r.a && (A.r.a & 1023) == 0) c -= 1;
        if (c >= tileA1_) return;
        int32_t L = c * 1024;
        const int32_t k = FloorTile(s);
        const bool ps = side_ == ShadeSide::Ps;
        auto endAt = [&](const Crossing& p, int32_t Lt) { return MakeEnd(p.r.z, Width(p.r.a, Lt), p.n, 0); };
        auto edgeEnd = [&](int32_t xe, bool atLeft) {
            const qxpos n = InterpolateNormal(A.r, B.r, xe, s, A.n, B.n);
            const int32_t w = ps ? (atLeft ? 1024 : 0) : (atLeft ? 0 : 1024);
            return MakeEnd(HeightOnTrace(A.p, B.p, xe, s), w, n, 0);
        };
        if (B.r.a <= L + 1024 && B.r.a - A.r.a < 1024) {
            SlopedSpan(c, k, endAt(A, L), endAt(B, L), true);
            return;
        }
        if (c < tileA0_) {
            c = tileA0_;
            L = c * 1024;
        } else {
            SlopedSpan(c, k, endAt(A, L), edgeEnd(L + 1024, false), false);
            ++c;
            L += 1024;
        }
        while (B.r.a - L > 1024 && c < tileA1_) {
            if (Wanted(c, k)) SlopedSpan(c, k, edgeEnd(L, true), edgeEnd(L + 1024, false), false);
            ++c;
            L += 1024;
        }
        if (L < B.r.a && c < tileA1_) SlopedSpan(c, k, edgeEnd(L, true), endAt(B, L), false);
    }

    bool ScanWall(int32_t s) {
        Crossing A = s < V_[1].b ? Cross(0, 1, s) : Cross(0, 2, s);
        Crossing B = s < V_[1].b ? Cross(0, 2, s) : Cross(1, 2, s);
        if (A.r.z == B.r.z) return false;
        if (A.r.z > B.r.z) std::swap(A, B);
        if (A.r.a != B.r.a) {
            // The rounded trace is slanted here: from this line on the facet is sloped.
            const bool aRight = A.r.a > B.r.a;
            if (side_ == ShadeSide::Ps)
                facing_ = aRight ? ShadeFacing::Down : ShadeFacing::Up;
            else
                facing_ = aRight ? ShadeFacing::Up : ShadeFacing::Down;
            T_ = static_cast<uint8_t>(T_ | FacingBit(facing_));
            return true;
        }
        const int32_t x = A.r.a;
        int32_t c;
        if (side_ == ShadeSide::Ps) {
            if (x < 0) return false;
            c = FloorTile(x);
        } else {
            if ((A.r.a < subA0_ && B.r.a < subA0_) || (A.r.a > subA1_ && B.r.a > subA1_)) return false;
            c = CeilTile(x) - 1;
        }
        const int32_t L = c * 1024;
        const int32_t k = FloorTile(s);
        int32_t w = Width(x, L);
        if (!InRange(c, k)) return false;
        int32_t tile = c;
        if (w == 1024) {
            // The wall lies on a tile boundary.
            if (sh_.nMode <= 1) {
                w = kBassMarkedFull;
            } else {
                tile = side_ == ShadeSide::Ps ? c - 1 : c + 1;
                w = 0;
                if (tile < tileA0_ || tile >= tileA1_) return false;
            }
        }
        const auto aux =
            static_cast<uint8_t>(buf_.curved | buf_.board | (side_ == ShadeSide::Ms ? BassAux::Ms : 0));
        PutSpan(tile, k, MakeEnd(A.r.z, w, A.n, aux), MakeEnd(B.r.z, w, B.n, aux));
        return false;
    }

    bool ScanLevel(int32_t s) {
        if (s < V_[1].b && s == V_[0].b) return false;
        Crossing A = s < V_[1].b ? Cross(0, 1, s) : Cross(0, 2, s);
        Crossing B = s < V_[1].b ? Cross(0, 2, s) : Cross(1, 2, s);
        if (A.r.a > B.r.a) std::swap(A, B);
        if (A.r.z != B.r.z) {
            const bool up = facing_ == ShadeFacing::Up;
            const bool ps = (A.r.z < B.r.z && up) || (A.r.z > B.r.z && !up);
            side_ = ps ? ShadeSide::Ps : ShadeSide::Ms;
            if (!ps) T_ = static_cast<uint8_t>(T_ | BassAux::Ms);
            return true;
        }
        int32_t c = FloorTile(A.r.a);
        int32_t L = c * 1024;
        const int32_t k = FloorTile(s);
        if (c >= tileA1_) return false;
        const int32_t z = A.r.z;
        if (A.r.a > L && B.r.a < L + 1024) {
            if (InRange(c, k))
                PutSpan(c, k, MakeEnd(z, L + 1024 - A.r.a, A.n, static_cast<uint8_t>(T_ | 1)),
                        MakeEnd(z, B.r.a - L, B.n, static_cast<uint8_t>(T_ | BassAux::Ms | 1)));
            return false;
        }
        if (A.r.a > L) {
            if (InRange(c, k)) PutPlaceholderSpan(c, k, MakeEnd(z, L + 1024 - A.r.a, A.n, T_));
            ++c;
            L += 1024;
        }
        if (c < tileA0_) {
            c = tileA0_;
            L = c * 1024;
        }
        while (B.r.a - L > 1024 && c < tileA1_) {
            if (Wanted(c, k)) {
                const qxpos n = InterpolateNormal(A.r, B.r, L, s, A.n, B.n);
                PutPlaceholderSpan(c, k, MakeEnd(HeightOnTrace(A.p, B.p, L, s), 1024, n, T_));
            }
            ++c;
            L += 1024;
        }
        if (L < B.r.a && c < tileA1_)
            PutPlaceholderSpan(c, k, MakeEnd(z, B.r.a - L, B.n, static_cast<uint8_t>(T_ | BassAux::Ms)));
        return false;
    }

    const BassShader& sh_;
    SLbass* stock_;
    ShadeBuffer& buf_;
    bool xPass_;
    int32_t tileA0_, tileA1_, subA0_, subA1_, subB0_, subB1_;
    PV V_[3];
    DP D_[3];
    qxpos N_[3];
    ShadeFacing facing_ = ShadeFacing::Wall;
    ShadeSide side_ = ShadeSide::None;
    uint8_t T_ = 0;
};

} // namespace

void BassShader::ShadeXBoards(SLbass* stock, ShadeBuffer& buf) const {
    PassScanner(*this, stock, buf, true).Run();
}

void BassShader::ShadeYBoards(SLbass* stock, ShadeBuffer& buf) const {
    PassScanner(*this, stock, buf, false).Run();
}
