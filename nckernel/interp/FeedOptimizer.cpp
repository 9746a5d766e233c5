#include "nckernel/interp/FeedOptimizer.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/OptimizationWindow.h"
#include "nckernel/workactions/CuttingLoad.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegToRad = 0.017453292519943295;

GuiOptimSettings& Opt() {
    return GetGuiOptimSettings();
}

double Step(double value, double step) {
    if (!(step > 1e-10)) return value;
    return std::trunc((value + step / 2.0) / step) * step;
}

bool CompensationAllows() {
    return Opt().feedRestriction == 0 || RadiusCompMode() == 1441;
}

double SmallestFeed(const std::vector<FeedRecord>& feeds) {
    double m = feeds.front().feed;
    for (const FeedRecord& f : feeds)
        m = std::min(m, f.feed);
    return m;
}

// The slope value of a move: a feed in feed mode 1 (-1 for a level move), else a factor.
double SlopeValue(const OptimizedMoveRecord& r) {
    const double* t = GetOptimizationState().slopeTable;
    const int b = std::clamp(static_cast<int>(std::trunc(r.slope)), -90, 90);
    if (Opt().fs == 1) return b > 0 ? t[b] : b < 0 ? t[90 - b] : -1.0;
    return b > 0 ? t[b] : b < 0 ? t[90 - b] : 1.0;
}

// Corner records for slot 0 and slot 1 when they meet at a corner.
void DetectCorner(OptimizedMoveRecord& s0, OptimizedMoveRecord& s1) {
    const GuiOptimSettings& o = Opt();
    if (!o.c || s1.kind != kOptMoveFeed || s1.moveType != kOptMoveLine || !(s0.xyLength > 0.0) || !(s1.xyLength > 0.0))
        return;
    double a0 = SafeAtan2(-s0.d[1], -s0.d[0]);
    double a1 = SafeAtan2(s1.d[1], s1.d[0]);
    if (a0 < 0.0) a0 += kTwoPi;
    if (a1 < 0.0) a1 += kTwoPi;
    double h = std::fmod(a1 - a0, kTwoPi);
    if (h < 0.0) h += kTwoPi;
    if (h > kTwoPi / 2.0) h = kTwoPi - h;
    if (h > o.cornerAngle * kDegToRad) return;
    FeedRecord before;
    const double q = o.slowBefore / s0.xyLength;
    before.fraction = q > 1.0 ? 1.0 : 1.0 - q;
    s0.beforeCorner = before;
    s0.cornerAngle = std::min(static_cast<int32_t>(std::lround(h / kDegToRad)), GetOptimizationState().cornerMaxIndex);
    FeedRecord after;
    after.fraction = std::min(1.0, o.slowAfter / s1.xyLength);
    s1.afterCorner = after;
    s1.cornerAngle = s0.cornerAngle;
}

// Approach records (when some exist): the start of the move runs at the approach feeds.
void ApplyApproach(OptimizedMoveRecord& r) {
    const GuiOptimSettings& o = Opt();
    if (!o.approach || r.approach != 1 || r.approachRecords.size() < 2 || r.feeds.empty()) return;
    FeedRecord& first = r.approachRecords[0];
    FeedRecord& second = r.approachRecords[1];
    size_t upTo = 0;
    double f = r.feeds.front().feed;
    while (upTo < r.feeds.size()) {
        f = std::min(f, r.feeds[upTo].feed);
        if (r.feeds[upTo].fraction > second.fraction) break;
        ++upTo;
    }
    if (o.fs == 1)
        second.feed = o.approachFeed;
    else if (o.fs == 2)
        second.feed = o.approachOverride * r.baseFeed * 0.01;
    else
        second.feed = f * o.approachOverride * 0.01;
    first.feed = o.airCut || o.fs == 1 ? o.airSpeed : GetOptimizationState().effectiveMaxFeed;
    r.feeds.erase(r.feeds.begin(), r.feeds.begin() + static_cast<long>(upTo));
    r.feeds.insert(r.feeds.begin(), r.approachRecords.begin(), r.approachRecords.begin() + 2);
    r.approachRecords.clear();
}

// One piece of the move with its feed: coordinates and feed word replaced or added.
void WritePiece(OptimizedMoveRecord& r, double end, double feed) {
    r.pieceEnd = end;
    r.feed = feed;
    RewriteBlockText(r, kRuleReplaceAdd, kRuleReplaceAdd, kRuleReplaceAdd, kRuleReplaceAdd);
    GetOptimizationState().lastWrittenFeed = feed;
    r.pieceStart = r.pieceEnd;
}

// A line cut into pieces where its feed changes. limit: the feed rule applied to each record's feed
// (none for load-derived feeds).
template <class Limit>
void WritePieces(OptimizedMoveRecord& r, double step, Limit limit) {
    OptimizationState& st = GetOptimizationState();
    const double air = Opt().airSpeed;
    SetLastPieceFlag(false);
    bool written = false, seenNext = false;
    const size_t n = r.feeds.size();
    for (size_t i = 0; i < n; ++i) {
        const FeedRecord& e = r.feeds[i];
        if (e.fraction == 0.0) continue;
        if (i == 0 && e.fraction == 1.0) written = true;
        const bool last = i + 1 == n;
        double g = limit(e.feed);
        double h = -1.0;
        if (!last) {
            h = limit(r.feeds[i + 1].feed);
            seenNext = true;
        } else {
            SetLastPieceFlag(true);
        }
        if (g == h) continue;
        const double lw = st.lastWrittenFeed;
        if ((std::fabs(lw - g) >= step - 1e-10 && std::fabs(h - g) >= step - 1e-10) || !written) {
            WritePiece(r, e.fraction, g);
            written = true;
        } else if (std::fabs(lw - g) >= 1e-10 && last && !seenNext) {
            WritePiece(r, e.fraction, g);
            written = true;
        } else if (i == 0 || last || h == air) {
            r.pieceEnd = e.fraction;
            RewriteBlockText(r, kRuleReplaceAdd, kRuleReplaceAdd, kRuleReplaceAdd, kRuleRemoveFeed);
            r.pieceStart = r.pieceEnd;
            written = true;
        }
    }
    SetLastPieceFlag(false);
}

// An arc gets one feed: written when it differs from the last written one by a step, else the feed
// word is dropped.
void WriteArcFeed(OptimizedMoveRecord& r, double g, double step) {
    OptimizationState& st = GetOptimizationState();
    if (std::fabs(st.lastWrittenFeed - g) > step - 1e-10) {
        r.feed = g;
        RewriteBlockText(r, kRuleKeep, kRuleKeep, kRuleKeep, kRuleReplaceAdd);
        st.lastWrittenFeed = g;
    } else {
        RewriteBlockText(r, kRuleKeep, kRuleKeep, kRuleKeep, kRuleRemoveFeed);
    }
}

} // namespace

double CornerFeed(const OptimizedMoveRecord& r, double a) {
    const OptimizationState& st = GetOptimizationState();
    const double entry = st.cornerTable[std::clamp(r.cornerAngle, 0, 179)];
    if (Opt().fs == 1) return Step(entry, Opt().feedPitch);
    if (Opt().fs == 2) return r.baseFeed * entry;
    return a * entry;
}

void InsertAfterCornerRecord(OptimizedMoveRecord& r) {
    if (!r.afterCorner) return;
    FeedRecord a = *r.afterCorner;
    r.afterCorner.reset();
    if (r.feeds.empty()) return;
    const double t = a.fraction;
    double smallest = r.feeds.front().feed;
    bool cut = false;
    size_t stop = 0;
    for (; stop < r.feeds.size(); ++stop) {
        smallest = std::min(smallest, r.feeds[stop].feed);
        cut = cut || r.feeds[stop].kind == kFeedRecordCutting;
        if (r.feeds[stop].fraction >= t) break;
    }
    if (cut) smallest = CornerFeed(r, smallest);
    if (t >= 1.0) {
        r.feeds.front().feed = smallest;
        return;
    }
    a.feed = smallest;
    if (stop >= r.feeds.size()) return; // no record reaches t: nothing to split
    r.feeds.erase(r.feeds.begin(), r.feeds.begin() + static_cast<long>(stop));
    r.feeds.insert(r.feeds.begin(), a);
}

void InsertBeforeCornerRecord(OptimizedMoveRecord& r) {
    if (!r.beforeCorner) return;
    FeedRecord b = *r.beforeCorner;
    r.beforeCorner.reset();
    const double s = b.fraction;
    size_t node = 0;
    while (node < r.feeds.size() && r.feeds[node].fraction < s)
        ++node;
    if (node >= r.feeds.size()) return;
    double smallest = r.feeds[node].feed;
    bool cut = false;
    for (size_t i = node; i < r.feeds.size(); ++i) {
        smallest = std::min(smallest, r.feeds[i].feed);
        cut = cut || r.feeds[i].kind == kFeedRecordCutting;
    }
    if (cut) smallest = CornerFeed(r, smallest);
    if (s >= 1.0) {
        r.feeds[node].feed = smallest;
        return;
    }
    b.feed = smallest;
    b.fraction = 1.0;
    b.kind = cut ? kFeedRecordCutting : r.feeds[node].kind;
    r.feeds[node].fraction = s;
    r.feeds.erase(r.feeds.begin() + static_cast<long>(node) + 1, r.feeds.end());
    r.feeds.push_back(b);
}

void OptimizeFeedMove() {
    OptimizationWindow& w = GetOptimizationWindow();
    OptimizedMoveRecord& r = w.slots[0];
    const GuiOptimSettings& o = Opt();
    const OptimizationState& st = GetOptimizationState();
    if (!(o.f && (st.toolOptimisable || o.fs != 0) && CompensationAllows()) || r.feeds.empty()) {
        // A move without feed records has no feed to work from: its lines stay as they are.
        WriteMoveLinesUnchanged(r);
        return;
    }
    const double c = SlopeValue(r);
    if (o.fs == 1 && o.a && c != -1.0)
        for (FeedRecord& f : r.feeds)
            if (f.kind == kFeedRecordCutting) f.feed = c;
    const double step = o.feedPitch;
    if (r.moveType == kOptMoveArc) {
        if (o.fs == 1 || o.fs == 2) {
            RewriteBlockText(r, kRuleKeep, kRuleKeep, kRuleKeep, kRuleRemoveFeed);
            return;
        }
        double g = r.feeds.front().feed;
        if (r.cutting == 1.0) {
            g = SmallestFeed(r.feeds);
            if (o.m) g *= o.materialOverride;
            g = Step(g, step);
            g = std::max(std::min(g, st.effectiveMaxFeed), o.minFeed);
        }
        WriteArcFeed(r, g, step);
        return;
    }
    if (r.afterCorner && r.cutting == 1.0) InsertAfterCornerRecord(r);
    if (w.count >= 2) DetectCorner(r, w.slots[1]);
    if (r.beforeCorner && r.cutting == 1.0) InsertBeforeCornerRecord(r);
    ApplyApproach(r);
    const bool cutting = r.cutting == 1.0;
    WritePieces(r, step, [&](double f) { return cutting ? LimitOptimizedFeed(f, c) : f; });
}

namespace {

// The smoothing walk's cap for record g, or a negative value for none.
double LookAheadCap(const FeedRecord& g, const OptimizationToolParams& tool) {
    if (g.trend == 1 && tool.riseMode == 1) return tool.capFeed;
    if (g.trend == 2 && tool.changeMode == 1) return tool.capFeed;
    if (g.trend == 2 && tool.changeMode == 2) return g.feed;
    return -1.0;
}

void SmoothLoadFeeds(OptimizedMoveRecord& r, OptimizationWindow& w, const OptimizationToolParams& tool) {
    const double width = tool.smoothingDistance;
    const double len = r.length;
    OptimizedMoveRecord* next = w.count >= 2 && w.slots[1].kind == kOptMoveFeed && !w.slots[1].feeds.empty()
                                    ? &w.slots[1]
                                    : nullptr;
    const double len1 = next ? next->length : 0.0;
    bool reached = false;
    for (size_t i = 0; i < r.feeds.size(); ++i) {
        FeedRecord& e = r.feeds[i];
        // Look ahead: no record runs faster than a cap met within the smoothing distance.
        bool stopped = false;
        for (size_t j = i; j < r.feeds.size(); ++j) {
            const double cap = LookAheadCap(r.feeds[j], tool);
            if (cap >= 0.0 && e.feed > cap) e.feed = cap;
            if ((r.feeds[j].fraction - e.fraction) * len >= width - 1e-10) {
                stopped = reached = true;
                break;
            }
        }
        if (!stopped && !reached && next)
            for (const FeedRecord& g : next->feeds) {
                const double cap = LookAheadCap(g, tool);
                if (cap >= 0.0 && e.feed > cap) e.feed = cap;
                if (len + len1 * g.fraction >= width - 1e-10) break;
            }
        // Hold down after a drop of the load.
        if (i == 0 || e.trend != 3) continue;
        const FeedRecord& p = r.feeds[i - 1];
        const double cap = tool.changeMode == 1 ? tool.capFeed : tool.changeMode == 2 ? p.feed : -1.0;
        if (cap < 0.0) continue;
        const double pFraction = p.fraction;
        reached = false;
        stopped = false;
        for (size_t j = i; j < r.feeds.size(); ++j) {
            FeedRecord& g = r.feeds[j];
            g.feed = std::min(g.feed, cap);
            if ((g.fraction - pFraction) * len >= width - 1e-10) {
                stopped = reached = true;
                break;
            }
        }
        if (!stopped && next)
            for (FeedRecord& g : next->feeds) {
                g.feed = std::min(g.feed, cap);
                if (len + len1 * g.fraction >= width - 1e-10) break;
            }
    }
}

} // namespace

void OptimizeLoadFeedMove() {
    OptimizationWindow& w = GetOptimizationWindow();
    OptimizedMoveRecord& r = w.slots[0];
    const GuiOptimSettings& o = Opt();
    const OptimizationState& st = GetOptimizationState();
    const OptimizationToolParams& tool = st.tool;
    if (!(GetCuttingLoadTotals().feedOptimisation && CompensationAllows() && tool.mounted && tool.loadOptimise) ||
        r.feeds.empty()) {
        WriteMoveLinesUnchanged(r);
        return;
    }
    double step = o.feedPitch;
    if (r.feedPerRevolution & 1) step = tool.stepPerRevolution > 1e-10 ? tool.stepPerRevolution : o.pitchPerRev;
    if (r.moveType == kOptMoveArc) {
        const double d = r.cutting == 1.0 ? SmallestFeed(r.feeds) : r.feeds.front().feed;
        WriteArcFeed(r, d, step);
        return;
    }
    if (st.perStepRecording == 1 && (tool.riseMode != 0 || tool.changeMode != 0) && (r.feedPerRevolution & 1))
        SmoothLoadFeeds(r, w, tool);
    WritePieces(r, step, [](double f) { return f; });
}
