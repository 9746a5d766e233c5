#include "nckernel/motion/NurbsMove.h"

#include "nckernel/coords/BSplineBasis.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/Planes.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/workactions/WorkJigItems.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

int32_t g_order = 0;
NurbsSequence g_sequence;

constexpr long kNurbsSite = 236;
// A span is never cut into more chords than this, however small the chord step.
constexpr double kMaxSpanSegments = 100000.0;

// The curve point at parameter x: false when no non-empty knot interval holds it or the weighted
// basis sums to 0.
bool NurbsPoint(const NurbsSpanInput& s, double x, double out[3]) {
    double basis[6] = {};
    const int k = s.order;
    if (BSplineBasis(k, k, s.knots, 2 * k, x, k, basis) == 0) return false;
    double sum = 0.0, p[3] = {};
    for (int i = 0; i < k; ++i) {
        const double nw = basis[i] * s.weights[i];
        sum += nw;
        for (int c = 0; c < 3; ++c)
            p[c] += nw * s.points[i][c];
    }
    if (sum == 0.0 || !std::isfinite(sum)) return false;
    for (int c = 0; c < 3; ++c)
        out[c] = p[c] / sum;
    return true;
}

// "G6.2": the letter and the number with up to four decimals, trailing zeros dropped.
void WriteNurbsStatus(const NcAddressGroup* group, const NcCommandDef* def, double fallback) {
    const bool own = def != nullptr && def->value != kNcNotGiven && std::isfinite(def->value) && std::fabs(def->value) < 1e9;
    const double number = own ? def->value : fallback;
    wchar_t digits[32];
    std::swprintf(digits, 32, L"%.4f", number);
    wchar_t* end = digits + std::wcslen(digits);
    while (end > digits && end[-1] == L'0')
        *--end = 0;
    if (end > digits && end[-1] == L'.') *--end = 0;
    const wchar_t letter = group != nullptr && group->letter ? group->letter : L'G';
    std::swprintf(GetMotionStatusTexts().motion, kStatusTextLength, L"%lc%ls", static_cast<wint_t>(letter), digits);
    NoteStatusItemChanged(kStatusMoveMode);
}

} // namespace

int32_t& NurbsOrder() {
    return g_order;
}

NurbsSequence& GetNurbsSequence() {
    return g_sequence;
}

void FreeNurbsLists() {
    g_sequence.points.clear();
    g_sequence.points.shrink_to_fit();
    g_sequence.knots.clear();
    g_sequence.knots.shrink_to_fit();
}

void ResetNurbsSequence() {
    g_order = 0;
    FreeNurbsLists();
}

void EmitNurbsPoint(int flag, double x, double y, double z) {
    if (flag != 1) return;
    const double p[3] = {x, y, z};
    PutMotionRecord(403, p, 3, GetPathClassSettings().feed);
}

int EvaluateNurbsSpan(const NurbsSpanInput& s) {
    NurbsSpanResult& r = g_sequence.result;
    const int k = s.order;
    const double a = s.knots[k - 1], b = s.knots[k];
    const double length = b - a;
    r.boxValid = 0;
    for (int i = 0; i <= 4; ++i) {
        double p[3];
        if (!NurbsPoint(s, std::min(b, a + i * length / 4.0), p)) continue;
        for (int c = 0; c < 3; ++c) {
            r.boxMin[c] = r.boxValid ? std::min(r.boxMin[c], p[c]) : p[c];
            r.boxMax[c] = r.boxValid ? std::max(r.boxMax[c], p[c]) : p[c];
        }
        r.boxValid = 1;
    }
    r.diagonal = r.boxValid ? std::sqrt((r.boxMax[0] - r.boxMin[0]) * (r.boxMax[0] - r.boxMin[0]) +
                                        (r.boxMax[1] - r.boxMin[1]) * (r.boxMax[1] - r.boxMin[1]) +
                                        (r.boxMax[2] - r.boxMin[2]) * (r.boxMax[2] - r.boxMin[2]))
                            : 0.0;
    const double count = s.chordStep > 0.0 ? r.diagonal / s.chordStep : 0.0;
    r.segments = std::isfinite(count) ? static_cast<int32_t>(std::clamp(std::trunc(count), 4.0, kMaxSpanSegments)) : 4;
    r.emitted = 0;
    for (int i = 0; i <= r.segments; ++i) {
        const double x = i == 0 ? a : std::min(b, a + i * length / r.segments);
        double p[3];
        if (!NurbsPoint(s, x, p)) continue;
        EmitNurbsPoint(1, p[0], p[1], p[2]);
        std::copy(p, p + 3, r.lastPoint);
        r.emitted = 1;
    }
    return 0;
}

int OnCmd_NURBS_MOVE(NcAddressGroup* group, NcCommandDef* def) {
    if (GetCoordinateState().conversionMode != 0) ApplyPlaneConversionToWords(0);
    if (RunMode() == 1204) return -1;
    NurbsSequence& q = g_sequence;
    if (g_order == 0) {
        q.knotLetter = HasMotionWord(L'K') ? L'K' : HasMotionWord(L'Q') ? L'Q' : L'K';
        const double* p = ProgramPosition();
        std::copy(p, p + 3, q.running);
        q.runningWeight = 1.0;
    }
    const bool point = HasMotionWord(L'X') || HasMotionWord(L'Y') || HasMotionWord(L'Z');
    const NcWordSlot* knot = MotionWord(q.knotLetter);
    if (!point && knot == nullptr) return -1;
    GetMoveState().CurrentMotionCode = 5060;
    if (RunMode() == 1203) return -1;
    for (wchar_t letter : {L'X', L'Y', L'Z', L'R', L'P', q.knotLetter})
        if (const NcWordSlot* w = MotionWord(letter); w != nullptr && IsBadWord(w)) {
            PostBlockMessage(-2015, kNurbsSite, 1);
            return -1;
        }
    if (g_order == 0) {
        WriteNurbsStatus(group, def, q.knotLetter == L'K' ? 6.2 : 132.0);
        const NcWordSlot* p = MotionWord(L'P');
        const double order = p != nullptr ? std::trunc(p->value) : 0.0;
        g_order = order >= 2.0 && order <= 5.0 ? static_cast<int32_t>(order) : 4;
        FreeNurbsLists();
        // The smallest resolution of the loaded stock items; 0.2 without any.
        const double thickness = GetMinWorkItemThickness();
        q.span.chordStep = 10.0 * (thickness > 0.0 ? thickness : 0.2);
    }
    if (point) {
        const bool incremental = GetCoordinateState().IncrementalMode == 1;
        NurbsControlPoint c;
        double* target[3] = {&c.x, &c.y, &c.z};
        const wchar_t axes[3] = {L'X', L'Y', L'Z'};
        for (int i = 0; i < 3; ++i) {
            const NcWordSlot* w = MotionWord(axes[i]);
            *target[i] = w == nullptr ? q.running[i] : incremental ? q.running[i] + w->value : w->value;
        }
        const NcWordSlot* weight = MotionWord(L'R');
        c.weight = weight != nullptr ? weight->value : q.runningWeight;
        q.points.push_back(c);
        q.running[0] = c.x;
        q.running[1] = c.y;
        q.running[2] = c.z;
        q.runningWeight = c.weight;
        SetProgramPosition(c.x, c.y, c.z);
    }
    if (knot == nullptr) {
        g_order = 0;
        PostBlockMessage(-2043, kNurbsSite, 0);
        return -1;
    }
    q.knots.push_back(knot->value);
    const size_t k = static_cast<size_t>(g_order);
    if (q.knots.size() >= 2 * k && q.points.size() >= k) {
        NurbsSpanInput& s = q.span;
        s.order = s.order2 = g_order;
        for (size_t i = 0; i < k; ++i) {
            s.points[i][0] = q.points[i].x;
            s.points[i][1] = q.points[i].y;
            s.points[i][2] = q.points[i].z;
            s.weights[i] = q.points[i].weight;
        }
        std::copy(q.knots.begin(), q.knots.begin() + static_cast<std::ptrdiff_t>(2 * k), s.knots);
        EvaluateNurbsSpan(s);
        q.points.erase(q.points.begin());
        q.knots.erase(q.knots.begin());
        if (q.points.size() == k - 1) g_order = 0;
    }
    GetBlockStepState().motionPresent = 1;
    return 0;
}
