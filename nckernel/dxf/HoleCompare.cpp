/*
 * Compares the kernel's holes of one direction with the circle centres of chosen drawing layers
 * and keeps one row per hole and one per centre left over. Init gathers the directions,
 * SetCurrentHoleDir selects one, Exec builds the rows, and SetCurrentResult picks the row that the
 * drawing and process queries use. Rows refer to a hole by its position in the walk of its
 * direction, not by pointer, so a changed hole list makes older rows point at other holes until
 * Exec runs again.
 */
#include "nckernel/HoleCompare.h"

#include "cutsolid/sloverlay.h"
#include "cutsolid/slview.h"
#include "nckernel/GuiHoles.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/dxf/DxfDisplay.h"
#include "nckernel/dxf/HoleDirectionWalk.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/KernelView.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The bound is exclusive: a tolerance has to be larger than this to be accepted.
constexpr double kSmallestTolerance = 1e-10;
constexpr int kCompareMarkKind = 0x20000003; // a 10-pixel circle with two opposite quarters filled
constexpr int kPackVectorSlots = static_cast<int>(sizeof(tagGUIPackParams::dValueEx) / sizeof(double)) / 3;
// Eight lValue entries are held back from the slots; both counters of GetHoleDirParam, lValue[0]
// and lValue[6], are among them.
constexpr int kPackIntSlots = static_cast<int>(sizeof(tagGUIPackParams::lValue) / sizeof(int32_t)) - 8;

// Within the bound by which one layer's circle centres count once.
bool SameCentre(const qxpos& a, const qxpos& b) {
    return std::fabs(a.x - b.x) < 1e-10 && std::fabs(a.y - b.y) < 1e-10 && std::fabs(a.z - b.z) < 1e-10;
}

// The keys are compared exactly, without a tolerance, so a direction must be looked up with keys
// taken from the hole list itself.
bool SameKeys(const tagHoleDir& a, const tagHoleDir& b) {
    return a.tilt == b.tilt && a.azimuth == b.azimuth;
}

// The first hole of the first non-empty cell of a fixed group with the direction's keys, else the
// first free hole with them.
tagHole* RepresentativeHole(tagHoleList* list, const tagHoleDir& dir) {
    if (!list) return nullptr;
    for (int g = 0; g < kHoleFreeGroup; ++g) {
        const tagHoleGroup& group = list->groups[g];
        if (!SameKeys(group.dir, dir)) continue;
        for (long b = 0; b < group.count; ++b)
            if (group.buckets[b]) return group.buckets[b];
    }
    // The free group is a single chain in its first bucket. Its holes share no group direction, so
    // each one is tested by its own.
    for (tagHole* h = list->groups[kHoleFreeGroup].buckets[0]; h; h = h->next)
        if (SameKeys(h->freeDir->dir, dir)) return h;
    return nullptr;
}

// The holes that share the representative's direction, in walk order.
std::vector<tagHole*> HolesLike(tagHoleList* list, const tagHole* representative) {
    std::vector<tagHole*> holes;
    ForEachHole(list, [&](tagHole* h) {
        if (qxlCompareDirHole(h, representative) == 0) holes.push_back(h);
    });
    return holes;
}

} // namespace

long FindHoleInDirection(long index, const tagHoleDir& dir, long* count, tagHole** hole) {
    tagHoleList* list = GetKernelHoleList();
    if (!list) return -1;
    long seen = 0;
    tagHole* found = nullptr;
    // The walk goes on after a hit, since the visitor cannot stop it; the test of found keeps the
    // first hit.
    ForEachHole(list, [&](tagHole* h) {
        const tagHoleDir& own = h->group == kHoleFreeGroup ? h->freeDir->dir : list->groups[h->group].dir;
        if (!SameKeys(own, dir)) return;
        // An index of -1 equals no running number, so such a call finds nothing and only counts
        // the holes.
        if (seen++ == index && !found) found = h;
    });
    if (found) {
        if (hole) *hole = found;
        return 0;
    }
    if (index == -1 && count) *count = seen;
    return -1;
}

// The positions are held by a unique pointer, so they are copied as a new object. A source without
// positions gives a copy without them.
CQxHoleCompare::CQxHoleCompare(const CQxHoleCompare& other)
    : m_holeDirs(other.m_holeDirs), m_results(other.m_results),
      m_dxfPositions(other.m_dxfPositions ? std::make_unique<CQxDxfHolePos>(*other.m_dxfPositions) : nullptr),
      m_currentDir(other.m_currentDir), m_currentResult(other.m_currentResult),
      m_currentProcess(other.m_currentProcess), m_tolerance(other.m_tolerance), m_errorCount(other.m_errorCount) {}

CQxHoleCompare& CQxHoleCompare::operator=(const CQxHoleCompare& other) {
    if (this == &other) return *this;
    // The copy is finished before any member is replaced, so an allocation failure leaves this
    // object as it was.
    CQxHoleCompare copy(other);
    m_holeDirs = std::move(copy.m_holeDirs);
    m_results = std::move(copy.m_results);
    m_dxfPositions = std::move(copy.m_dxfPositions);
    m_currentDir = copy.m_currentDir;
    m_currentResult = copy.m_currentResult;
    m_currentProcess = copy.m_currentProcess;
    m_tolerance = copy.m_tolerance;
    m_errorCount = copy.m_errorCount;
    return *this;
}

CQxHoleCompare::~CQxHoleCompare() = default;

bool CQxHoleCompare::ValidDirection() const {
    return m_currentDir >= 0 && static_cast<size_t>(m_currentDir) < m_holeDirs.size();
}

// The current row while it still exists: Init and Exec drop rows without touching the index.
const qxHoleCompResult* CQxHoleCompare::CurrentRow() const {
    if (m_currentResult < 0 || static_cast<size_t>(m_currentResult) >= m_results.size()) return nullptr;
    return &m_results[static_cast<size_t>(m_currentResult)];
}

// The directions survive a call with rebuild 0, and also a rebuild while no hole list exists. The
// current direction index is not adjusted here, which is why ValidDirection checks it at each use.
void CQxHoleCompare::Init(int rebuild) {
    m_results.clear();
    m_dxfPositions.reset();
    if (rebuild == 0) return;
    tagHoleList* list = GetKernelHoleList();
    if (list) qxlBuildHoleDirArray(m_holeDirs, list);
}

double CQxHoleCompare::SetTolerance(double tolerance) {
    // Zero, negative and NaN values fail the comparison and keep the old tolerance, so a call with
    // 0 simply reads the current one.
    if (tolerance > kSmallestTolerance) m_tolerance = tolerance;
    return m_tolerance;
}

long CQxHoleCompare::SetCurrentHoleDir(long direction, long hole) {
    if (direction < 0 || static_cast<size_t>(direction) >= m_holeDirs.size()) return -1;
    m_currentDir = direction;
    guiInitHoleState(0);
    tagHoleList* list = GetKernelHoleList();
    const tagHole* representative = RepresentativeHole(list, m_holeDirs[static_cast<size_t>(direction)]);
    if (!representative) return 0;
    const std::vector<tagHole*> holes = HolesLike(list, representative);
    // The chosen hole gets state 3 and the others of its direction get 1: with four holes and hole
    // 2 chosen, the states are 1, 1, 3, 1. A hole of -1 marks them all with 1.
    for (size_t i = 0; i < holes.size(); ++i)
        holes[i]->state = static_cast<long>(i) == hole ? 3 : 1;
    return 0;
}

long CQxHoleCompare::GetHoleDirParam(tagGUIPackParams& pack) {
    pack.lValue[0] = 0;
    pack.lValue[6] = 0;
    tagHoleList* list = GetKernelHoleList();
    for (const tagHoleDir& dir : m_holeDirs) {
        // The pack holds 16 vectors and 64 int slots; further directions are not listed.
        if (pack.lValue[6] < kPackVectorSlots) {
            double* v = &pack.dValueEx[3 * pack.lValue[6]++];
            v[0] = dir.direction.x, v[1] = dir.direction.y, v[2] = dir.direction.z;
        }
        const tagHole* representative = RepresentativeHole(list, dir);
        if (!representative || pack.lValue[0] >= kPackIntSlots) continue;
        PackIntSlot(pack, pack.lValue[0]++) = static_cast<int32_t>(HolesLike(list, representative).size());
    }
    // The total is returned even when the pack could not take it all: with 20 directions it lists
    // 16 vectors and returns 20.
    return static_cast<long>(m_holeDirs.size());
}

void CQxHoleCompare::BuildComparePos(const std::vector<long>& layers) {
    // The object is created even when no layer yields a centre, because Exec dereferences it
    // straight after this call.
    m_dxfPositions = std::make_unique<CQxDxfHolePos>();
    std::vector<qxpos>& positions = m_dxfPositions->positions;
    for (long layer : layers) {
        // Values beyond the range of int are skipped so that the cast below cannot turn them into
        // another layer's index.
        if (layer < 0 || layer > INT_MAX) continue;
        std::vector<qxpos> centres;
        if (GetDxfCircleCenters(static_cast<int>(layer), centres) <= 0) continue;
        // A centre that another chosen layer (or the same layer chosen again) already gave is the same
        // hole of the drawing: a hole matches only the first copy, so a second would be reported as a
        // centre without a hole.
        for (const qxpos& c : centres)
            if (std::none_of(positions.begin(), positions.end(),
                             [&](const qxpos& p) { return SameCentre(p, c); }))
                positions.push_back(c);
    }
}

long CQxHoleCompare::Exec(const std::vector<long>& layers) {
    m_results.clear();
    m_dxfPositions.reset();
    // The old rows are already gone here, so a failed run does not leave the results of an earlier
    // one behind.
    if (!ValidDirection()) return -1;
    m_currentResult = -1;
    m_errorCount = 0;
    BuildComparePos(layers);
    const std::vector<qxpos>& centres = m_dxfPositions->positions;
    std::vector<bool> used(centres.size(), false);

    tagHoleList* list = GetKernelHoleList();
    const tagHole* representative = RepresentativeHole(list, m_holeDirs[static_cast<size_t>(m_currentDir)]);
    if (!representative) return -1;
    const std::vector<tagHole*> holes = HolesLike(list, representative);
    long largest = 0;
    for (size_t i = 0; i < holes.size(); ++i) {
        tagHole* h = holes[i];
        qxHoleCompResult row;
        row.direction = m_currentDir;
        row.hole = static_cast<long>(i);
        row.position = h->first;
        row.number = h->index;
        // The first centre on the hole's axis; one centre may serve several holes.
        for (size_t k = 0; k < centres.size(); ++k) {
            // Zero means the centre fits the hole within the tolerance. The order of the centres
            // decides: if two fit, the lower index wins and the other stays unused unless another
            // hole takes it.
            if (qxlCompareHolePos(list, h, centres[k], &m_tolerance) != 0) continue;
            row.dxf = static_cast<long>(k);
            row.position = centres[k];
            used[k] = true;
            break;
        }
        // A row starts with a negative dxf index, so an index of 0 or more proves that the loop
        // found a centre.
        row.match = row.dxf >= 0;
        if (!row.match) ++m_errorCount;
        largest = std::max(largest, row.number);
        m_results.push_back(row);
    }
    // Unused centres are numbered after the largest hole number, so they sort behind the holes.
    // Holes 1, 2 and 5 with two unused centres give these the numbers 6 and 7, and each adds one
    // to the error count.
    long next = largest + 1;
    for (size_t k = 0; k < centres.size(); ++k) {
        if (used[k]) continue;
        qxHoleCompResult row;
        row.direction = m_currentDir;
        row.dxf = static_cast<long>(k);
        row.position = centres[k];
        row.number = next++;
        ++m_errorCount;
        m_results.push_back(row);
    }
    // Stable, so that holes the list has not numbered yet keep their walk order.
    std::stable_sort(m_results.begin(), m_results.end(),
                     [](const qxHoleCompResult& a, const qxHoleCompResult& b) { return a.number < b.number; });
    return 0;
}

bool CQxHoleCompare::GetResult(std::vector<qxHoleCompResult>& out) const {
    out.clear();
    if (m_results.empty() || !ValidDirection()) return false;
    out = m_results;
    return true;
}

void CQxHoleCompare::SetCurrentResult(long row) {
    if (!m_results.empty() && ValidDirection() && row >= 0 && static_cast<size_t>(row) < m_results.size()) {
        m_currentResult = row;
        // Selecting a row also updates the hole states. A row made from an unused centre never had
        // its hole set, so it singles out no hole.
        SetCurrentHoleDir(m_currentDir, m_results[static_cast<size_t>(row)].hole);
        return;
    }
    m_currentResult = -1;
    SetCurrentHoleDir(m_currentDir, -1);
}

void CQxHoleCompare::DrawComparePos(QxViewCtx* view) {
    const qxHoleCompResult* row = CurrentRow();
    if (!row || !view || !view->slView) return;
    // A position that projects beyond any integer pixel (a hostile drawing's centre) has no mark.
    const qxpos w = slGetGLScreenPoint3f(row->position);
    constexpr double kPixelLimit = 1e9;
    // The negated comparison also catches NaN, which would pass a plain test for being too large.
    // It must come before the conversion to integer pixels below.
    if (!(std::fabs(w.x) < kPixelLimit) || !(std::fabs(w.y) < kPixelLimit)) return;
    // Green marks a match and red a hole or centre without a partner.
    float colour[3] = {row->match ? 0.0f : 1.0f, row->match ? 1.0f : 0.0f, 0.0f};
    tagSLintpos point = slGetScreenPoint2i(row->position);
    slDrawMarkGL(view->slView, &point, 0.0, kCompareMarkKind, colour);
}

tagHoleProcess* CQxHoleCompare::GetCurrentProcess() {
    const qxHoleCompResult* row = CurrentRow();
    if (!row || m_currentProcess < 0 || !ValidDirection()) return nullptr;
    tagHole* hole = nullptr;
    if (FindHoleInDirection(row->hole, m_holeDirs[static_cast<size_t>(m_currentDir)], nullptr, &hole) != 0)
        return nullptr;
    // The process number counts links in the hole's chain from 0. A number past the end runs into
    // the null link and returns null.
    tagHoleProcess* p = hole->process;
    for (long i = 0; p && i < m_currentProcess; ++i)
        p = p->next;
    return p;
}

bool CQxHoleCompare::GetCurrentProcessParam(std::vector<long>& tools) {
    tools.clear();
    const qxHoleCompResult* row = CurrentRow();
    if (!row || row->hole < 0 || !ValidDirection()) return false;
    tagHole* hole = nullptr;
    if (FindHoleInDirection(row->hole, m_holeDirs[static_cast<size_t>(m_currentDir)], nullptr, &hole) != 0)
        return false;
    // The number of the assigned tool takes precedence over the one stored in the process. A hole
    // without processes still returns true, with an empty list.
    for (const tagHoleProcess* p = hole->process; p; p = p->next)
        tools.push_back(p->tool ? static_cast<long>(p->tool->number) : p->toolNumber);
    return true;
}
