#include "nckernel/interp/OptimizationSettings.h"

#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/OptimizationWindow.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/CuttingLoad.h"

#include <algorithm>
#include <cmath>

namespace {

OptimizationState g_optState;

constexpr double kPi = 3.14159265358979323846;

GuiOptimSettings& Opt() {
    return GetGuiOptimSettings();
}

// A length that must not be negative; NaN and infinities are refused as well.
void LengthDefault(double& v, double fallback) {
    if (!(v >= 0.0) || !std::isfinite(v)) v = fallback;
}

// A feed or a step: zero would stop the machine or divide by zero, so only positive finite values
// are kept.
void FeedDefault(double& v, double fallback) {
    if (!(v > 0.0) || !std::isfinite(v)) v = fallback;
}

void PercentDefault(double& v, double fallback) {
    if (!(v >= 0.0 && v <= 100.0)) v = fallback;
}

// Whole part of (value + step/2) / step, times step; the value itself for an unusable step.
double StepFeed(double value, double step) {
    if (!(step > 1e-10)) return value;
    return std::trunc((value + step / 2.0) / step) * step;
}

bool LoadOptimizationOn() {
    return GetCuttingLoadTotals().feedOptimisation;
}

} // namespace

OptimizationState& GetOptimizationState() {
    return g_optState;
}

void BuildSlopeFeedTable() {
    const GuiOptimSettings& o = Opt();
    double* t = g_optState.slopeTable;
    if (o.fs == 1) {
        t[0] = 0.0;
        for (int b = 1; b <= 90; ++b) {
            const int band = b <= 30 ? 0 : b <= 60 ? 1 : 2;
            t[b] = o.zFeed[3 + band];      // rising 30, 60, 90
            t[90 + b] = o.zFeed[2 - band]; // falling 30, 60, 90
        }
        return;
    }
    // Factors in percent, linear between the anchors 0, 30, 60 and 90 degrees.
    const double rising[4] = {100.0, o.zOverride[3], o.zOverride[4], o.zOverride[5]};
    const double falling[4] = {100.0, o.zOverride[2], o.zOverride[1], o.zOverride[0]};
    t[0] = 1.0;
    for (int b = 1; b <= 90; ++b) {
        const int a = (b - 1) / 30; // anchor below (0, 1, 2)
        const int off = b - a * 30;
        t[b] = (rising[a] + (rising[a + 1] - rising[a]) / 30.0 * off) * 0.01;
        t[90 + b] = (falling[a] + (falling[a + 1] - falling[a]) / 30.0 * off) * 0.01;
    }
}

void BuildCornerFeedTable() {
    const GuiOptimSettings& o = Opt();
    double* t = g_optState.cornerTable;
    if (o.cRate) {
        double w[5];
        for (int i = 0; i < 5; ++i)
            w[i] = o.fs == 1 ? o.cornerRangeFeed[i] : o.cornerRangeOverride[i] * 0.01;
        // The ranges are angles of the table: kept within 0-179 and rising.
        int ends[5];
        for (int i = 0; i < 5; ++i) {
            const double r = std::isfinite(o.cornerRange[i]) ? std::clamp(o.cornerRange[i], 0.0, 179.0) : 0.0;
            ends[i] = static_cast<int>(std::lround(r));
            if (i > 0) ends[i] = std::max(ends[i], ends[i - 1]);
        }
        std::fill(t, t + 180, 0.0);
        int from = 0;
        for (int i = 0; i < 4; ++i) {
            const int to = ends[i + 1];
            for (int j = from; j < to; ++j)
                t[j] = w[i] + (w[i + 1] - w[i]) * (j - from) / static_cast<double>(to - from);
            from = to;
        }
        g_optState.cornerMaxIndex = ends[4];
        t[ends[4]] = w[4];
        return;
    }
    const double value = o.fs == 1 ? o.cornerFeed : o.cornerOverride * 0.01;
    std::fill(t, t + 180, value);
    g_optState.cornerMaxIndex = 179;
}

void ValidateOptimizationSettings() {
    GuiOptimSettings& o = Opt();
    LengthDefault(o.toolMargin, 0.0);
    LengthDefault(o.edgeMargin, 0.0);
    LengthDefault(o.retractZ, 0.0);
    FeedDefault(o.maxFeed, 1000.0);
    FeedDefault(o.feedPitch, 1.0);
    if (!(o.minFeed >= 0.0) || !std::isfinite(o.minFeed)) o.minFeed = 10.0;
    LengthDefault(o.minDistance, 100.0);
    for (double& d : o.zOverride)
        PercentDefault(d, 100.0);
    for (double& d : o.cornerRangeOverride)
        PercentDefault(d, 100.0);
    const double slopeFeeds[6] = {100, 300, 600, 700, 600, 300};
    for (int i = 0; i < 6; ++i)
        FeedDefault(o.zFeed[i], slopeFeeds[i]);
    BuildSlopeFeedTable();
    BuildCornerFeedTable();
    if (!(o.cornerAngle >= 0.0 && o.cornerAngle <= 180.0)) o.cornerAngle = 120.0;
    PercentDefault(o.cornerOverride, 50.0);
    FeedDefault(o.cornerFeed, 300.0);
    LengthDefault(o.slowBefore, 2.0);
    LengthDefault(o.slowAfter, 2.0);
    FeedDefault(o.airSpeed, 1000.0);
    LengthDefault(o.approachDistance, 2.0);
    PercentDefault(o.approachOverride, 100.0);
    PercentDefault(o.stockOverride, 100.0);
    if (!(std::fabs(o.materialOverride) >= 0.001) || !std::isfinite(o.materialOverride)) o.materialOverride = 1.0;
}

bool OptimizationSwitchedOn() {
    const GuiOptimSettings& o = Opt();
    return o.f != 0 || o.z != 0 || LoadOptimizationOn();
}

bool IsOptimizationActive() {
    if (!OptimizationSwitchedOn()) return false;
    return !(Opt().noCallMacro != 0 && GetCallDepth() > 0);
}

double LimitOptimizedFeed(double feed, double slopeFactor) {
    const GuiOptimSettings& o = Opt();
    if (o.fs == 1) return feed;
    if (o.a) feed *= slopeFactor;
    if (o.m) feed *= o.materialOverride;
    feed = StepFeed(feed, o.feedPitch);
    feed = std::min(feed, g_optState.effectiveMaxFeed);
    return std::max(feed, o.minFeed);
}

double QuantizeLoadFeed(double feed, double speed, int mode, const OptimizationToolParams& tool) {
    const GuiOptimSettings& o = Opt();
    if (mode != kLoadLimitNone) {
        if (feed > g_optState.effectiveMaxFeed) {
            feed = g_optState.effectiveMaxFeed;
            mode = kLoadLimitCut;
        } else if (feed < o.minFeed) {
            feed = o.minFeed;
            mode = kLoadLimitRaised;
        }
    }
    double toolMax = tool.maxFeed, toolMin = tool.minFeed;
    double step;
    if (GetNcInterpreterState().feedPerRevolution) {
        if (speed > 0.0) feed /= speed;
        step = tool.stepPerRevolution > 0.0 ? tool.stepPerRevolution : o.pitchPerRev;
    } else {
        toolMax *= speed;
        toolMin *= speed;
        step = o.feedPitch;
    }
    if (mode != kLoadLimitNone) {
        if (tool.maxFeed > 1e-10 && feed > toolMax) {
            feed = toolMax;
            mode = kLoadLimitCut;
        }
        if (tool.minFeed > 1e-10 && feed < toolMin) {
            feed = toolMin;
            mode = kLoadLimitRaised;
        }
    }
    if (!(step > 1e-10) || !std::isfinite(step)) return feed;
    // A quotient a rounding below a whole number counts as that number: 0.12 / 0.01 is 12 steps.
    const double q = feed / step;
    const double whole = std::trunc(q + 1e-9);
    if (mode == kLoadLimitRaised) return q - whole > 1e-10 ? (whole + 1.0) * step : feed;
    double n = mode == kLoadLimitCut ? whole : std::trunc((feed + step / 2.0) / step);
    if (n == 0.0) n = 1.0;
    return n * step;
}

void ResetRemovalRateStatistics() {
    g_optState.rateMin = g_optState.rateMax = -1.0;
    g_optState.speedAtMin = g_optState.speedAtMax = g_optState.largestSpeed = 0.0;
}

void NoteRemovalRate(double rate, double speed) {
    OptimizationState& s = g_optState;
    if (s.rateMin < 0.0 || rate < s.rateMin) {
        s.rateMin = rate;
        s.speedAtMin = speed;
    }
    if (s.rateMax < 0.0 || rate > s.rateMax) {
        s.rateMax = rate;
        s.speedAtMax = speed;
    }
    s.largestSpeed = std::max(s.largestSpeed, speed);
}

namespace {

// The tool's target rates are usable and there is a tool to record for. A tool without an upper
// target has none: its moves keep their feeds.
bool ToolRecords(const OptimizationToolParams& tool) {
    return tool.mounted && tool.upperRate > 0.0 && tool.lowerRate >= 0.0 && tool.lowerRate <= tool.upperRate;
}

// The air feed: the tool's air feed, else its largest feed, per revolution at the speed; else the
// effective largest feed.
double AirFeed(const OptimizationToolParams& tool, double speed) {
    if (tool.airFeed > 0.0) return tool.airFeed * speed;
    if (tool.maxFeed > 0.0) return tool.maxFeed * speed;
    return g_optState.effectiveMaxFeed;
}

} // namespace

void AppendLoadFeedRecord(double rate, double fraction, double startX, double endX) {
    OptimizationState& s = g_optState;
    const OptimizationToolParams& tool = s.tool;
    if (!ToolRecords(tool)) return;
    OptimizationSpindle& sp = s.spindle;
    double speed = sp.speed;
    double feed = sp.feed;
    if (sp.constantSurface) {
        const double lo = std::min(startX, endX);
        const double radius = lo + 0.7 * std::fabs(endX - startX);
        speed = sp.cuttingSpeed * 1000.0 / (std::max(1e-10, std::fabs(radius)) * 2.0 * kPi);
        if (sp.speedClamp > 0.0)
            speed = std::min(speed, sp.speedClamp);
        else if (sp.upperLimit > 0.0)
            speed = std::min(speed, sp.upperLimit);
        else if (!(speed > 0.0))
            speed = 1e-10;
        if (sp.lowerLimit > 0.0 && sp.lowerLimit >= speed) speed = sp.lowerLimit;
        feed = speed * sp.feedPerRev;
        sp.feed = feed;
    }
    FeedRecord r;
    int mode = kLoadLimitNormal;
    if (rate < 1e-10) {
        r.kind = kFeedRecordAir;
        feed = AirFeed(tool, speed);
        mode = kLoadLimitNone;
    } else {
        r.kind = kFeedRecordCutting;
        if (rate > tool.upperRate) {
            feed = feed * tool.upperRate / rate;
            mode = kLoadLimitCut;
        } else if (rate < tool.lowerRate) {
            feed = feed * tool.lowerRate / rate;
        }
        const double tolerance = tool.rateTolerance * tool.upperRate;
        if (s.previousRate < 1e-10)
            r.trend = 1;
        else if (rate - s.previousRate > tolerance)
            r.trend = 2;
        else if (rate - s.previousRate < -tolerance)
            r.trend = 3;
    }
    r.feed = QuantizeLoadFeed(feed, speed, mode, tool);
    r.fraction = fraction;
    s.previousRate = rate;
    CurrentOptimizedMove().feeds.push_back(r);
}

void AppendMoveLoadSummary() {
    OptimizationState& s = g_optState;
    const OptimizationToolParams& tool = s.tool;
    if (!ToolRecords(tool)) return;
    const OptimizationSpindle& sp = s.spindle;
    double speed = sp.constantSurface ? s.largestSpeed : sp.speed;
    // The feed a rate was met at: from its speed in constant-surface-speed mode, else the current feed.
    const auto basis = [&](double at) { return sp.constantSurface ? at * sp.feedPerRev : sp.feed; };
    FeedRecord r;
    int mode = kLoadLimitNormal;
    double feed;
    if (s.rateMin < 1e-10 && s.rateMax < 1e-10) {
        r.kind = kFeedRecordAir;
        feed = AirFeed(tool, speed);
        mode = kLoadLimitNone;
    } else if ((s.rateMin >= tool.lowerRate && s.rateMax <= tool.upperRate) || s.rateMin == 0.0) {
        feed = sp.constantSurface ? speed * sp.feedPerRev : sp.feed;
    } else if (s.rateMax > tool.upperRate) {
        feed = tool.upperRate / s.rateMax * basis(s.speedAtMax);
        mode = kLoadLimitCut;
        speed = s.speedAtMax;
    } else {
        feed = tool.lowerRate / s.rateMin * basis(s.speedAtMin);
        const double maxBasis = basis(s.speedAtMax);
        const double rateAtMax = maxBasis > 1e-10 ? feed * s.rateMax / maxBasis : 0.0;
        if (rateAtMax > tool.upperRate) {
            feed *= tool.upperRate / rateAtMax;
            mode = kLoadLimitCut;
            speed = s.speedAtMax;
        }
    }
    r.feed = QuantizeLoadFeed(feed, speed, mode, tool);
    r.fraction = 1.0;
    CurrentOptimizedMove().feeds.push_back(r);
}

void RecordLoadStep(double volume, double seconds, double startX, double endX) {
    if (!(seconds > 0.0) || !std::isfinite(volume)) return;
    OptimizationState& s = g_optState;
    const double rate = volume / seconds * 60.0; // per minute, as the feeds
    if (s.perStepRecording == 1)
        AppendLoadFeedRecord(rate, s.stepFraction, startX, endX);
    else
        NoteRemovalRate(rate, s.spindle.speed);
}

void OnOptimizationToolChange(const OptimizationToolParams& tool) {
    OptimizationState& s = g_optState;
    const GuiOptimSettings& o = Opt();
    s.tool = tool;
    s.lastWrittenFeed = kNoWrittenFeed;
    s.effectiveMaxFeed =
        tool.ownMaxFeed > 0.0 && tool.ownMaxFeed < o.maxFeed && o.fs == 0 ? tool.ownMaxFeed : o.maxFeed;
    s.toolOptimisable = tool.mounted && tool.optimise != 0;
}
