// Sampling of the stock surface for the model comparison: walls every few Z levels, caps at their
// two ends; each sample is measured against the target by growing spheres and classified inside or
// outside by the model stock's boards.
#include "cutsolid/stockanalysis/compareworker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cutsolid/collision/sphere_query.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slstockcollision.h"
#include "cutsolid/stock/bassext.h"

namespace {

constexpr double kEps = 1e-10;
constexpr int32_t kMs = 8;

double PositionOf(int32_t width, int32_t side) {
    const int32_t w = std::min(width, kBassFullWidth);
    return side == kMs ? w : kBassFullWidth - w;
}

} // namespace

CBassTilePicker::CBassTilePicker(const SLbass* stock, int32_t c0, int32_t r0, int32_t c1, int32_t r1)
    : stock_(stock), column_(c0), row_(r0), firstColumn_(c0), lastColumn_(c1), lastRow_(r1) {}

int32_t CBassTilePicker::Next(int32_t* column, int32_t* row) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (row_ > lastRow_ || column_ > lastColumn_) return 0;
    if (column) *column = column_;
    if (row) *row = row_;
    const int32_t tile = column_ + row_ * stock_->pExt->nTileCntX + 1;
    if (++column_ > lastColumn_) {
        column_ = firstColumn_;
        ++row_;
    }
    return tile;
}

void CBassBoardCursor::Init(const SLbass* model, int32_t column, int32_t row) {
    model_ = model;
    const SLbassExt* e = model ? model->pExt : nullptr;
    tile_ = (e && e->pBoards && column >= 0 && row >= 0 && column < e->nTileCntX && row < e->nTileCntY)
                ? column + row * e->nTileCntX + 1
                : 0;
    SelectBoard(0);
}

void CBassBoardCursor::SelectBoard(int board) {
    board_ = board;
    valid_ = false;
    list_ = nullptr;
    if (tile_ == 0) return;
    const BassBoards& b = *model_->pExt->pBoards;
    list_ = board == 0 ? &b.xBoards[tile_] : &b.yBoards[tile_];
    next_ = 0;
    NextSegment();
}

bool CBassBoardCursor::NextSegment() {
    valid_ = false;
    if (!list_) return false;
    const BassBarList& l = *list_;
    while (next_ < l.size() && !((l[next_].aux & BassAux::Up) && next_ + 1 < l.size()))
        ++next_;
    if (next_ >= l.size()) return false;
    lower_ = next_;
    ++next_;
    const BassBar& lo = l[lower_];
    const BassBar& up = l[lower_ + 1];
    lowerLevel_ = BarLevel(lo);
    upperLevel_ = BarLevel(up);
    const int32_t wl = BarRawWidth(lo), wu = BarRawWidth(up);
    full_ = wl == kBassFullWidth && wu == kBassFullWidth;
    if (full_) {
        lowerPos_ = upperPos_ = kBassFullWidth;
        ps_ = false;
    } else {
        const int32_t side = ((wl >= kBassFullWidth ? up.aux : lo.aux) & BassAux::Ms) ? kMs : 0;
        ps_ = side != kMs;
        lowerPos_ = PositionOf(wl, side);
        upperPos_ = PositionOf(wu, side);
    }
    valid_ = true;
    return true;
}

bool CBassBoardCursor::IsInside(double z, double e, int board) {
    if (board != board_) SelectBoard(board);
    if (!valid_) return false;
    const int32_t level = static_cast<int32_t>(std::trunc(z * model_->pExt->dZScale + 0.5));
    if (level < lowerLevel_) return false;
    while (upperLevel_ < level)
        if (!NextSegment()) return false;
    if (level < lowerLevel_ || level > upperLevel_) return false;
    if (full_) return true;
    const double g =
        upperLevel_ == lowerLevel_
            ? lowerPos_
            : lowerPos_ + (level - lowerLevel_) * (upperPos_ - lowerPos_) / (upperLevel_ - lowerLevel_);
    if (g < 0) return false;
    if (std::fabs(e - g) < kEps) return true;
    return ps_ ? g < e : e < g;
}

bool IsInsideFacetsSixRays(const tagfacets* target, const qxpos& p) {
    if (!target) return false;
    const qxpos& lo = target->min;
    const qxpos& hi = target->max;
    if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y || p.z < lo.z || p.z > hi.z) return false;
    const qxpos dirs[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const double reach[6] = {hi.z - p.z, p.z - lo.z, hi.x - p.x, p.x - lo.x, hi.y - p.y, p.y - lo.y};
    int in = 0, out = 0;
    for (int k = 0; k < 6; ++k) {
        const double l = reach[k] + 10.0;
        const qxpos end{p.x + dirs[k].x * l, p.y + dirs[k].y * l, p.z + dirs[k].z * l};
        qxpos n{0, 0, 0};
        if (slCollisionSegXFacetsEx(target, &p, &end, nullptr, nullptr, &n) != 1) return false;
        const double along = n.x * dirs[k].x + n.y * dirs[k].y + n.z * dirs[k].z;
        if (along > kEps)
            ++in;
        else if (along < -kEps)
            ++out;
    }
    if (in >= 4) return true;
    if (out >= 4) return false;
    return slIsInsideFacetsSphereProjection(target, p);
}

void CBassModelCompWorker::THRESHOLDS::Add(int kind, double x) {
    if (!(x > kEps)) return;
    auto it = all.begin();
    bool duplicate = false;
    for (; it != all.end(); ++it) {
        if (std::fabs(*it - x) <= kEps) {
            duplicate = true;
            break;
        }
        if (*it > x) break;
    }
    if (!duplicate) all.insert(it, x);
    double& lo = kind == 1 ? minGouge : minUncut;
    double& hi = kind == 1 ? maxGouge : maxUncut;
    if (lo < kEps || lo > x) lo = x;
    if (x > hi) hi = x;
    flags |= kind == 1 ? 1 : 2;
}

void CBassModelCompWorker::Setup(int32_t task, CBassModelCompInfo* result, CBassTilePicker* picker,
                                 SLbass* stock, const tagfacets* target, const SLbass* model,
                                 const std::vector<double>& gouge, const std::vector<double>& uncut,
                                 int32_t lowLevel, int32_t highLevel) {
    task_ = task;
    result_ = result;
    picker_ = picker;
    stock_ = stock;
    target_ = target;
    model_ = model;
    lowLevel_ = lowLevel;
    highLevel_ = highLevel;
    thresholds_.gouge.insert(thresholds_.gouge.end(), gouge.begin(), gouge.end());
    thresholds_.uncut.insert(thresholds_.uncut.end(), uncut.begin(), uncut.end());
    for (double v : gouge)
        thresholds_.Add(1, v);
    for (double v : uncut)
        thresholds_.Add(2, v);
}

int32_t CBassModelCompWorker::Code(int32_t d, int32_t c) const {
    if (d > 0) return d <= 8 ? (1 << (d - 1)) & 0xFF : 0;
    if (c > 0) return c <= 4 ? (16 << (c - 1)) & 0xFF : 0;
    return 0;
}

bool CBassModelCompWorker::NextSegment() {
    const BassBoards& boards = *stock_->pExt->pBoards;
    for (;;) {
        const BassBarList& l = *list_;
        while (next_ < l.size() && !((l[next_].aux & BassAux::Up) && next_ + 1 < l.size()))
            ++next_;
        if (next_ >= l.size()) {
            if (!yPending_) return false;
            yPending_ = false;
            list_ = const_cast<BassBarList*>(&boards.yBoards[tile_]);
            next_ = 0;
            continue;
        }
        lower_ = next_;
        next_ = lower_ + 1;
        lowerLevel_ = BarLevel(l[lower_]);
        upperLevel_ = BarLevel(l[lower_ + 1]);
        if (lowerLevel_ >= highLevel_ || upperLevel_ <= lowLevel_) continue;
        break;
    }
    const BassBarList& l = *list_;
    const BassBar& lo = l[lower_];
    const BassBar& up = l[lower_ + 1];
    const int32_t wl = BarRawWidth(lo), wu = BarRawWidth(up);
    int32_t lowerSide, upperSide;
    full_ = wl == kBassFullWidth && wu == kBassFullWidth;
    if (full_) {
        lowerSide = (lo.aux & BassAux::Step) ? side_ : kMs;
        upperSide = ((up.aux & BassAux::Step) && lower_ + 2 < l.size())
                        ? ((l[lower_ + 2].aux & BassAux::Ms) ? kMs : 0)
                        : kMs;
        lowerPos_ = lowerSide == kMs ? kBassFullWidth : 0;
        upperPos_ = upperSide == kMs ? kBassFullWidth : 0;
    } else if (wl >= kBassFullWidth && wu >= kBassFullWidth) {
        // A full tile that a wall on its edge only touches is marked and keeps the side bit it had;
        // the wall's normal tells which edge: facing plus, the material lies on the minus side of it.
        const int8_t across = (lo.aux & BassAux::XBoard) ? lo.nrmU[0] : lo.nrmU[1];
        const int32_t bits = (up.aux & BassAux::Ms) ? kMs : 0;
        lowerSide = upperSide = across > 0 ? kMs : (across < 0 ? 0 : bits);
        lowerPos_ = PositionOf(wl, lowerSide);
        upperPos_ = PositionOf(wu, upperSide);
    } else {
        lowerSide = upperSide = ((wl >= kBassFullWidth ? up.aux : lo.aux) & BassAux::Ms) ? kMs : 0;
        lowerPos_ = PositionOf(wl, lowerSide);
        upperPos_ = PositionOf(wu, upperSide);
    }
    // Bottom cap end.
    bottomCapEnd_ = -1;
    if (!(lo.aux & BassAux::Low) && wl != 0) {
        if (!(lo.aux & BassAux::Step) || lower_ == 0) {
            bottomCapEnd_ = lowerSide == kMs ? 0 : kBassFullWidth;
        } else {
            const int32_t wp = BarRawWidth(l[lower_ - 1]);
            if (wl <= wp)
                bottomCapEnd_ = -1;
            else if (wp <= kBassFullWidth)
                bottomCapEnd_ = lowerSide == kMs ? wp : kBassFullWidth - wp;
            else
                bottomCapEnd_ = lowerSide == kMs ? kBassFullWidth : 0;
        }
    }
    // Top cap end.
    topCapEnd_ = -1;
    if (!(up.aux & BassAux::Up) && wu != 0) {
        int32_t u = 0;
        bool exists = true;
        if (up.aux & BassAux::Step) {
            u = lower_ + 2 < l.size() ? BarRawWidth(l[lower_ + 2]) : 0;
            exists = wu > u;
            u = std::min(u, kBassFullWidth);
        }
        if (exists) topCapEnd_ = upperSide == kMs ? u : kBassFullWidth - u;
    }
    side_ = upperSide;
    prevGouge_ = prevUncut_ = 0;
    return true;
}

void CBassModelCompWorker::Sample(int32_t z, Kind kind, bool first, bool bottom) {
    BassBarList& l = *list_;
    const size_t upper = next_; // the upper element of the segment (moves up with insertions)
    const SLbassExt& ext = *stock_->pExt;
    double e;
    if (z <= lowerLevel_)
        e = lowerPos_;
    else if (z >= upperLevel_)
        e = upperPos_;
    else
        e = lowerPos_ +
            static_cast<double>(z - lowerLevel_) * (upperPos_ - lowerPos_) / (upperLevel_ - lowerLevel_);
    const bool xBoard = (l[lower_].aux & BassAux::XBoard) != 0;
    const double h = z * ext.dZStep;
    qxpos g = xBoard ? qxpos{originX_ + e * widthUnit_, originY_, h}
                     : qxpos{originX_, originY_ + e * widthUnit_, h};
    const qxpos& o = stock_->BassOriginInWorld;
    const qxpos world = slMultiM4x4(qxpos{g.x + o.x, g.y + o.y, g.z + o.z}, &stock_->mMc);

    auto inside = [&]() {
        // The model's grid may hold fewer tiles per row than the stock's: its marks are looked up
        // by its own number of this column and row.
        const tagBitmem* bad = model_->pExt ? model_->pExt->pBadTiles : nullptr;
        const int32_t t = cursor_.Tile();
        if (bad && bad->data && t > 0 && t / 8 < bad->bytes && (bad->data[t / 8] >> (t % 8)) & 1)
            return IsInsideFacetsSixRays(target_, g);
        return cursor_.IsInside(h, e, xBoard ? 0 : 1);
    };
    // 0 none, 1 gouge, 2 uncut.
    int deviation = 0;
    double t = 0;
    bool hit = false;
    {
        // The first threshold sphere that touches the target, smallest first.
        int32_t i = 0;
        double dist = 0;
        if (slCollisionSpheresXFacets(const_cast<tagfacets*>(target_), &g, thresholds_.all.data(),
                                      static_cast<int32_t>(thresholds_.all.size()), nullptr, &i, &dist) > 0) {
            const double r = thresholds_.all[static_cast<size_t>(i)];
            t = r - dist < tolerance_ ? r : dist;
            hit = true;
        }
    }
    if (hit) {
        if (t > thresholds_.all.front() - tolerance_) {
            const bool in = inside();
            if (in && (thresholds_.flags & 1) && t - thresholds_.minGouge > -kEps)
                deviation = 1;
            else if (!in && (thresholds_.flags & 2) && t - thresholds_.minUncut > -kEps)
                deviation = 2;
        }
    } else {
        const bool in = inside();
        if (in && (thresholds_.flags & 1)) {
            deviation = 1;
            t = thresholds_.maxGouge;
        } else if (!in && (thresholds_.flags & 2)) {
            deviation = 2;
            t = thresholds_.maxUncut;
        }
    }
    int32_t d = 0, c = 0;
    if (deviation == 1)
        for (double v : thresholds_.gouge) {
            if (!(t >= v - kEps)) break;
            ++d;
        }
    if (deviation == 2)
        for (double v : thresholds_.uncut) {
            if (!(t >= v - kEps)) break;
            ++c;
        }
    const int32_t code = Code(d, c);

    if (kind == Kind::Cap) {
        if (deviation) result_->AppendElm(task_, tile_, deviation == 1 ? t : -t, world, world);
        uint8_t& attr = bottom ? l[lower_].attrL : l[upper].attrU;
        attr = first ? static_cast<uint8_t>(code) : static_cast<uint8_t>(attr | code);
        return;
    }

    const int32_t prevCode = Code(prevGouge_, prevUncut_);
    const bool changed = d != prevGouge_ || c != prevUncut_;
    if (z == lowerLevel_) {
        BassBar& lo = l[lower_];
        lo.attrU = static_cast<uint8_t>(code);
        if (!(lo.aux & BassAux::Low) && BarRawWidth(lo) == 0) lo.attrL = static_cast<uint8_t>(code);
    } else if (z == upperLevel_) {
        BassBar& up = l[upper];
        up.attrL = static_cast<uint8_t>(prevCode);
        if (!(up.aux & BassAux::Up) && BarRawWidth(up) == 0) up.attrU = static_cast<uint8_t>(prevCode);
    } else if (changed || z == highLevel_) {
        // A vertex on the existing wall where the level changes, so the display can colour by level.
        const BassBar b = l[upper - 1];
        const BassBar& top = l[upper];
        BassBar n = b;
        // The wall's side is the segment's: a full-width foot below carries no side of its own.
        const bool ms = side_ == kMs;
        const int32_t te = static_cast<int32_t>(std::trunc(e));
        int32_t k = ms ? te : kBassFullWidth - te;
        if (k == 0) k = 1;
        n.bz = BarCode(k, z);
        n.aux = static_cast<uint8_t>((b.aux & 0xFB & ~BassAux::Ms) | (ms ? BassAux::Ms : 0) | 0x30);
        for (int i = 0; i < 3; ++i) {
            const int64_t v = b.nrmU[i] + static_cast<int64_t>(z - lowerLevel_) * (top.nrmL[i] - b.nrmU[i]) /
                                              (upperLevel_ - lowerLevel_);
            n.nrmU[i] = n.nrmL[i] = static_cast<int8_t>(v);
        }
        n.colL = n.colU = b.colU;
        n.attrL = static_cast<uint8_t>(prevCode);
        n.attrU = static_cast<uint8_t>(z == highLevel_ ? 0 : code);
        l.insert(l.begin() + static_cast<std::ptrdiff_t>(upper), n);
        ++next_;
    }
    if (changed || z == highLevel_ || z == upperLevel_) {
        if (prevGouge_ > 0)
            result_->AppendElm(task_, tile_, thresholds_.gouge[prevGouge_ - 1], prevPos_, world);
        if (prevUncut_ > 0)
            result_->AppendElm(task_, tile_, -thresholds_.uncut[prevUncut_ - 1], prevPos_, world);
        prevPos_ = world;
    }
    prevGouge_ = d;
    prevUncut_ = c;
}

long CBassModelCompWorker::Run() {
    if (!stock_ || !target_ || !model_ || !slGetNrm8ToDoubleTbl() || !stock_->pExt || !stock_->pExt->pBoards)
        return -1;
    const SLbassExt& ext = *stock_->pExt;
    tolerance_ = std::max(stock_->dSubSize, ext.dZStep);
    widthUnit_ = stock_->dTileSize / 1024.0;
    const double smallest =
        thresholds_.all.empty() ? std::numeric_limits<double>::max() : thresholds_.all.front();
    int32_t f = static_cast<int32_t>(std::trunc(std::min(smallest, 0.1 * stock_->dTileSize) * ext.dZScale));
    if (f < 1) f = 1;
    if (thresholds_.all.empty()) return 0;
    int32_t column = 0, row = 0;
    while ((tile_ = picker_->Next(&column, &row)) != 0) {
        column_ = column;
        row_ = row;
        originX_ = column * stock_->dTileSize;
        originY_ = row * stock_->dTileSize;
        list_ = const_cast<BassBarList*>(&ext.pBoards->xBoards[tile_]);
        next_ = 0;
        yPending_ = true;
        side_ = kMs;
        cursor_.Init(model_, column, row);
        while (NextSegment()) {
            const int32_t s0 = std::max(lowerLevel_, lowLevel_), s1 = std::min(upperLevel_, highLevel_);
            if (lowerLevel_ >= lowLevel_ && bottomCapEnd_ >= 0) {
                Sample(s0, Kind::Cap, true, true);
                const double keep = lowerPos_;
                lowerPos_ = bottomCapEnd_;
                Sample(s0, Kind::Cap, false, true);
                lowerPos_ = keep;
            }
            if (!full_) {
                for (int32_t z = s0; z < s1; z += f)
                    Sample(z, Kind::Wall, true, false);
                Sample(s1, Kind::Wall, true, false);
            }
            if (upperLevel_ <= highLevel_ && topCapEnd_ >= 0) {
                Sample(s1, Kind::Cap, true, false);
                const double keep = upperPos_;
                upperPos_ = topCapEnd_;
                Sample(s1, Kind::Cap, false, false);
                upperPos_ = keep;
            }
        }
    }
    return 0;
}
