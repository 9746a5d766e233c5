// Multi-axis transform blocks: rotary positions turned into the stock-relative and tool matrices of a
// machine with the spindle tilting about B and the table turning about C.
#include <cmath>
#include <initializer_list>
#include <cstdlib>
#include <new>

#include "cutsolid/slgeometry.h"
#include "toolform/qxltmf.h"

namespace {

// Keeps the matrices of a rotary-axis block up to date. A table maps a type code to a routine;
// qxlSetMltxType stores that routine in the block and runs its op 0, and later ops work out travel
// or take new angles. qxlMltx_spnBtblC fills single rotations and shifts into bank1 and bank2, and
// the Rebuild helpers multiply them into bank1[0], bank1[8] and bank2[0], the last of which
// qxlGetStockRelPos applies. The setters for centres and positions only store values, so no matrix
// changes until an op runs.
constexpr double kDeg = 0.017453292519943295;

tagSLm4x4s Identity() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

tagSLm4x4s Rot(long (*make)(tagSLm4x4s*, double), double radians) {
    tagSLm4x4s m;
    make(&m, radians);
    return m;
}

tagSLm4x4s Trans(qxpos v, bool negate) {
    tagSLm4x4s m;
    if (negate)
        slM4x4pTransi(&m, v.x, v.y, v.z);
    else
        slM4x4pTransn(&m, v.x, v.y, v.z);
    return m;
}

// Multiplies from left to right, each further matrix as the second argument of slM4x4Concate; an
// empty list gives the identity.
tagSLm4x4s Chain(std::initializer_list<tagSLm4x4s> ms) {
    tagSLm4x4s r = Identity();
    bool first = true;
    for (const tagSLm4x4s& m : ms) {
        r = first ? m : slM4x4Concate(r, m);
        first = false;
    }
    return r;
}

// fmod keeps a huge angle from looping; a value that is not a number stays one.
double Wrap360(double v) {
    double r = std::fmod(v, 360.0);
    if (r < 0) r += 360.0;
    // A tiny negative rest such as -1e-20 plus 360 rounds to exactly 360, which this turns into 0.
    if (r >= 360.0) r -= 360.0;
    return r;
}

// Returns the signed travel in degrees from pos to *target and, in modes 0, 1, 2 and 4, wraps
// *target into one turn. A null or non-finite input or an unknown mode gives 0 and leaves *target
// alone. A negative sign flips the travel, not the target.
double AxisTravel(int32_t mode, int32_t dir, double sign, double pos, double* target) {
    if (target == nullptr || !std::isfinite(*target) || !std::isfinite(pos)) return 0;
    const double t = *target;
    double travel = 0;
    switch (mode) {
    case 0:
    case 4: {
        // The shorter way round: from 10 to 350 g is 340, so the travel is -20; exactly half a
        // turn stays +180.
        const double g = Wrap360(t - pos);
        travel = g > 180 ? g - 360 : g;
        *target = Wrap360(t);
        break;
    }
    case 1: {
        // The sign of the target is the direction and its size the angle: from 45, a target of -90
        // means 90 reached backwards, 45 - 360 = -315.
        const double g = std::fabs(t);
        double h = g - pos;
        if (t >= 0 && pos > g) h += 360;
        if (t < 0 && pos < g) h -= 360;
        travel = h;
        *target = Wrap360(g);
        break;
    }
    case 2: {
        const double g = Wrap360(t);
        // Here dir picks the direction: from 350 to 10 this branch travels +20 and the other -340.
        // Equal angles give 0 in both.
        if (dir != 0 && dir != 411)
            travel = pos <= g ? g - pos : g - pos + 360;
        else
            travel = pos < g ? g - pos - 360 : g - pos;
        *target = g;
        break;
    }
    case 3:
        travel = t - pos;
        break;
    default:
        return 0;
    }
    return sign < 0 ? -travel : travel;
}

void RebuildStock(tagMltx* m) {
    // The centre is the copy latched by op 0, so a new one from qxlSetRotCenter has no effect
    // before op 0 runs again.
    const qxpos pc = m->c_center_used;
    m->bank2[11] = Trans(m->table_offset, false);
    m->bank2[12] = Trans(pc, true);
    m->bank2[13] = Trans(pc, false);
    m->bank2[7] = m->bank2[13];
    m->bank2[2] = Chain({m->bank2[11], m->bank2[17], m->bank2[12]});
    m->bank2[0] = Chain({m->bank2[2], m->bank2[16], m->bank2[13]});
    if (m->use_setup != 0) m->bank2[0] = slM4x4Concate(m->bank2[0], m->bank2[1]);
}

tagSLm4x4s AltChain(const tagMltx* m) {
    tagSLm4x4s r = Chain({m->bank1[10], m->bank1[11], m->bank1[12]});
    return m->use_setup != 0 ? slM4x4Concate(m->bank1[9], r) : r;
}

void RebuildTool(tagMltx* m) {
    // Op 1 reads this copy and so sees the B tilt without the C rotation or the setup angles.
    m->bank1[6] = m->bank1[4];
    if (m->alt_chain != 0) {
        m->bank1[0] = AltChain(m);
        return;
    }
    m->bank1[0] = slM4x4Concate(m->bank1[4], m->bank1[5]);
    if (m->use_setup != 0) m->bank1[0] = slM4x4Concate(m->bank1[0], m->bank2[1]);
}

void RebuildReverse(tagMltx* m) {
    if (m->alt_chain != 0) {
        m->bank1[8] = AltChain(m);
        return;
    }
    // The factors stand in the opposite order to those in RebuildTool, and the setup matrix goes
    // in front instead of behind.
    m->bank1[8] = slM4x4Concate(m->bank1[12], m->bank1[11]);
    if (m->use_setup != 0) m->bank1[8] = slM4x4Concate(m->bank1[9], m->bank1[8]);
}

bool Differs(const double* v, double current) {
    return v != nullptr && (!(*v == current));
}

qxpos ZeroRoutine(tagMltx*, long, double*, double*, double*, qxpos*) {
    return {0, 0, 0};
}

struct TableEntry {
    long code;
    MltxRoutine routine;
};

const TableEntry kMachineTypes[22] = {
    {0, qxlMltx_ingersoll}, {1, qxlMltx_spn_A},     {2, qxlMltx_spn_B},     {3, qxlMltx_spnAtblB},
    {4, qxlMltx_spnAtblC},  {5, qxlMltx_spnBtblA},  {6, qxlMltx_spn_AonB},  {7, qxlMltx_spn_AonC},
    {8, qxlMltx_spn_BonA},  {9, qxlMltx_spn_BonC},  {10, qxlMltx_tbl_A},    {11, qxlMltx_tbl_B},
    {12, qxlMltx_tbl_C},    {13, qxlMltx_tbl_ABC},  {14, qxlMltx_tbl_AonB}, {15, qxlMltx_tbl_AonC},
    {16, qxlMltx_tbl_BonA}, {17, qxlMltx_tbl_BonC}, {18, qxlMltx_tbl_ConA}, {19, qxlMltx_spnBtblC},
    {20, qxlMltx_tbl_ConB}, {3, qxlMltx_tbl_ABC},
};

} // namespace

#define QXL_ZERO_MLTX(name)                                                                                  \
    qxpos name(tagMltx* m, long op, double* a, double* b, double* c, qxpos* p) {                             \
        return ZeroRoutine(m, op, a, b, c, p);                                                               \
    }
QXL_ZERO_MLTX_NAMES(QXL_ZERO_MLTX)
#undef QXL_ZERO_MLTX

qxpos qxlMltx_spnBtblC(tagMltx* m, long op, double* a, double* b, double* c, qxpos* /*unused*/) {
    const qxpos zero{0, 0, 0};
    if (m == nullptr) return zero;
    switch (op) {
    case 0: {
        m->reserved_flag = 0;
        m->c_center_used = m->rot_center[2];
        m->bank1[4] = m->bank2[15] = m->bank1[11] = Identity();
        const double* s = m->setup_angle;
        m->bank2[1] = Chain(
            {Rot(slM4x4pRotY, s[1] * kDeg), Rot(slM4x4pRotX, s[0] * kDeg), Rot(slM4x4pRotZ, s[2] * kDeg)});
        RebuildTool(m);
        m->bank1[9] = Chain(
            {Rot(slM4x4pRotX, -s[0] * kDeg), Rot(slM4x4pRotY, -s[1] * kDeg), Rot(slM4x4pRotZ, -s[2] * kDeg)});
        RebuildReverse(m);
        RebuildStock(m);
        return zero;
    }
    case 1: {
        double sum = 0;
        for (const double* v : {a, b, c})
            if (v != nullptr) sum += *v;
        return slMultiM4x4({0, 0, sum}, &m->bank1[6]);
    }
    case 2: {
        // May rewrite *b and *c to the wrapped target, but leaves rot_pos as it is.
        const double db = AxisTravel(m->axis_mode[1], m->axis_dir[1], m->axis_sign[1], m->rot_pos[1], b);
        const double dc = AxisTravel(m->axis_mode[2], m->axis_dir[2], m->axis_sign[2], m->rot_pos[2], c);
        return {0, db, dc};
    }
    case 3:
        // Angles are compared with rot_pos, which this op does not update. qxlSetRotPos belongs
        // after it: called first with the same angles, it would make them look unchanged and the
        // old matrices would stay.
        if (Differs(b, m->rot_pos[1])) {
            m->bank1[4] = m->bank2[15] = Rot(slM4x4pRotY, -*b * kDeg);
            m->bank1[11] = Rot(slM4x4pRotY, *b * kDeg);
        }
        if (Differs(c, m->rot_pos[2])) {
            // The angle is converted from degrees, while c_zero_offset is added as it stands and
            // so is in radians.
            m->bank1[5] = m->bank2[16] = Rot(slM4x4pRotZ, *c * kDeg + m->c_zero_offset);
            m->bank1[12] = Rot(slM4x4pRotZ, m->c_zero_offset - *c * kDeg);
        }
        RebuildStock(m);
        RebuildTool(m);
        RebuildReverse(m);
        return zero;
    case 4:
        RebuildStock(m);
        return zero;
    default:
        return zero;
    }
}

tagMltx* qxlCreateMltx() {
    auto* m = static_cast<tagMltx*>(std::calloc(1, sizeof(tagMltx)));
    if (m == nullptr) return nullptr;
    m->transform = kMachineTypes[0].routine;
    for (int i = 0; i < 3; ++i)
        m->axis_dir[i] = 1;
    m->transform(m, 0, nullptr, nullptr, nullptr, nullptr);
    for (double& v : m->rot_pos)
        v = 0;
    for (tagSLm4x4s& b : m->bank1)
        b = Identity();
    for (tagSLm4x4s& b : m->bank2)
        b = Identity();
    // calloc left the points and the fields behind the second bank zero.
    m->transform(m, 0, nullptr, nullptr, nullptr, nullptr);
    return m;
}

// Returns null so that the caller can clear its pointer in the same statement.
tagMltx* qxlDestroyMltx(tagMltx* block) {
    std::free(block);
    return nullptr;
}

// Both errors are found before anything is written, so a refused call leaves the block as it was.
// A null array keeps the settings it would replace.
long qxlSetMltxType(tagMltx* block, long code, const long* axisDir, const long* axisMode,
                    const double* axisSign) {
    if (block == nullptr) return -1220;
    const TableEntry* entry = nullptr;
    // The first match wins: code 3 is listed twice and resolves to qxlMltx_spnAtblB.
    for (const TableEntry& e : kMachineTypes)
        if (e.code == code) {
            entry = &e;
            break;
        }
    if (entry == nullptr) return -1221;
    block->transform = entry->routine;
    for (int i = 0; i < 3; ++i) {
        if (axisDir != nullptr) block->axis_dir[i] = static_cast<int32_t>(axisDir[i]);
        if (axisMode != nullptr) block->axis_mode[i] = static_cast<int32_t>(axisMode[i]);
        if (axisSign != nullptr) block->axis_sign[i] = axisSign[i];
    }
    block->type = static_cast<int32_t>(code);
    block->transform(block, 0, nullptr, nullptr, nullptr, nullptr);
    return block->type;
}

long qxlSetRotCenter(tagMltx* block, wchar_t axis, qxpos point) {
    if (block == nullptr) return -1220;
    switch (axis) {
    case L'A':
    case L'a':
        block->rot_center[0] = point;
        break;
    case L'B':
    case L'b':
        block->rot_center[1] = point;
        break;
    case L'C':
    case L'c':
        block->rot_center[2] = point;
        break;
    default:
        break;
    }
    return 0;
}

long qxlSetRotPos(tagMltx* block, double a, double b, double c) {
    if (block == nullptr) return -1220;
    block->rot_pos[0] = a;
    block->rot_pos[1] = b;
    block->rot_pos[2] = c;
    return 0;
}

// Uses bank2[0] as last rebuilt; without a block the point comes back unchanged.
qxpos qxlGetStockRelPos(const tagMltx* block, qxpos point) {
    if (block == nullptr) return point;
    return slMultiM4x4(point, &block->bank2[0]);
}
