#include "nckernel/kinematics/RotateAxis.h"

#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

std::unique_ptr<CRotateAxis> g_axes[kNcAxisCount];
bool g_slantAxesPresent = false;

tagSLm4x4s* Rows(tagSLm4x4s* out, const double (&r)[3][3]) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out->m[i][j] = i < 3 && j < 3 ? r[i][j] : (i == j ? 1.0 : 0.0);
    return out;
}

// The unit direction of a letter code; false for a code that is no rotary axis.
bool LetterDirection(int32_t letter, double (&d)[3]) {
    d[0] = d[1] = d[2] = 0.0;
    if (letter < 33 || letter > 35) return false;
    d[letter - 33] = 1.0;
    return true;
}

double RotateAxisTolerance() {
    return GetDebugSettings().values[1];
}

} // namespace

CRotateAxis::CRotateAxis(int32_t letterCode) : letter(letterCode) {
    if (LetterDirection(letter, direction)) tolerance = RotateAxisTolerance();
}

bool CRotateAxis::ResetDirection() {
    if (!LetterDirection(letter, direction)) return false;
    tolerance = RotateAxisTolerance();
    return true;
}

tagSLm4x4s* CRotateAxisA::Matrix(tagSLm4x4s* out, double angle) const {
    const double c = std::cos(angle), s = std::sin(angle);
    return Rows(out, {{1, 0, 0}, {0, c, s}, {0, -s, c}});
}

tagSLm4x4s* CRotateAxisB::Matrix(tagSLm4x4s* out, double angle) const {
    const double c = std::cos(angle), s = std::sin(angle);
    return Rows(out, {{c, 0, -s}, {0, 1, 0}, {s, 0, c}});
}

tagSLm4x4s* CRotateAxisC::Matrix(tagSLm4x4s* out, double angle) const {
    const double c = std::cos(angle), s = std::sin(angle);
    return Rows(out, {{c, s, 0}, {-s, c, 0}, {0, 0, 1}});
}

tagSLm4x4s* CRotateSlantAxis::Matrix(tagSLm4x4s* out, double angle) const {
    double m[kMatrix4Size];
    AxisAngleRotationMatrix(m, angle, direction[0], direction[1], direction[2]);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out->m[i][j] = m[4 * i + j];
    return out;
}

bool CRotateSlantAxis::ResetDirection() {
    // S = M3 M2 M1 (M1 about X first), each in the row form of the plain axes; the direction is
    // turned by S's 3x3 part.
    const double a = slantAngles[0] * kDegree, b = slantAngles[1] * kDegree, g = slantAngles[2] * kDegree;
    const double m1[3][3] = {{1, 0, 0}, {0, std::cos(a), std::sin(a)}, {0, -std::sin(a), std::cos(a)}};
    const double m2[3][3] = {{std::cos(b), 0, -std::sin(b)}, {0, 1, 0}, {std::sin(b), 0, std::cos(b)}};
    const double m3[3][3] = {{std::cos(g), std::sin(g), 0}, {-std::sin(g), std::cos(g), 0}, {0, 0, 1}};
    double m32[3][3] = {}, s[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                m32[i][j] += m3[i][k] * m2[k][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                s[i][j] += m32[i][k] * m1[k][j];
    const double d[3] = {direction[0], direction[1], direction[2]};
    for (int i = 0; i < 3; ++i)
        direction[i] = s[i][0] * d[0] + s[i][1] * d[1] + s[i][2] * d[2];
    return true;
}

void BuildRotaryAxes() {
    FreeRotaryAxes();
    double answer[3] = {};
    bool capable = false;
    if (KinematicRoutine routine = GetKinematicRoutine(0))
        capable = routine(answer, 52, nullptr, nullptr, nullptr, nullptr) != nullptr && answer[0] >= 1e-10;
    const NcMachineSettings& s = GetNcMachineSettings();
    bool declared = false;
    for (const auto& entry : s.rotateAxisAngles)
        declared = declared || entry.given;
    if (declared && !capable) {
        SetMessageWordText(L"ROTATE_AXIS_ANGLE in current MULTIAXIS");
        PostNcMessage(-1020, 0, 461, 0);
    }
    const NcMachineAxes& m = GetNcMachineAxes();
    for (int i = 0; i < kNcAxisCount; ++i) {
        const NcAxisRecord& axis = m.axes[i];
        if (axis.letter == 0 || axis.added != 0 || axis.baseAxis < 33 || axis.baseAxis > 35) continue;
        const auto& entry = s.rotateAxisAngles[i];
        if (entry.given && capable) {
            auto slant = std::make_unique<CRotateSlantAxis>(entry.baseAxis);
            for (int k = 0; k < 3; ++k)
                slant->slantAngles[k] = entry.angles[k];
            slant->slanted = 1;
            slant->ResetDirection();
            g_slantAxesPresent = true;
            g_axes[i] = std::move(slant);
        } else if (axis.baseAxis == 33) {
            g_axes[i] = std::make_unique<CRotateAxisA>();
        } else if (axis.baseAxis == 34) {
            g_axes[i] = std::make_unique<CRotateAxisB>();
        } else {
            g_axes[i] = std::make_unique<CRotateAxisC>();
        }
    }
}

CRotateAxis* RotaryAxisObject(int axis) {
    return axis >= 0 && axis < kNcAxisCount ? g_axes[axis].get() : nullptr;
}

CRotateAxis* RotaryAxisObjectOf(int32_t letterCode) {
    const NcMachineAxes& m = GetNcMachineAxes();
    for (int i = 0; i < kNcAxisCount; ++i)
        if (g_axes[i] != nullptr && m.axes[i].baseAxis == letterCode) return g_axes[i].get();
    return nullptr;
}

bool SlantAxesPresent() {
    return g_slantAxesPresent;
}

void FreeRotaryAxes() {
    for (auto& a : g_axes)
        a.reset();
    g_slantAxesPresent = false;
}

namespace {

CRotateAxisTable g_axisTable;

double DirectionTolerance() {
    const double t = GetDebugSettings().values[2];
    return t > 0.0 ? t : 1e-6;
}

bool SameComponent(int axis, const double* reference, const double* target) {
    return std::fabs(reference[axis] - target[axis]) < DirectionTolerance();
}

// atan2(w.b, w.a) - atan2(v.b, v.a) in the plane normal to the axis; 0 when v lies on the axis.
bool TurnInPlane(double* out, const double* v, const double* w, int a, int b) {
    if (std::fabs(v[b]) < 1e-7 && std::fabs(v[a]) < 1e-7)
        *out = 0.0;
    else
        *out = std::atan2(w[b], w[a]) - std::atan2(v[b], v[a]);
    return true;
}

// The tilt of a slanted axis that gives the tool the component its A or B partner keeps (x for A, y
// for B): turned by t about d, (0, 0, 1) has it at the target's for t = asin e + phase, the other
// root being pi - asin e + phase (e divided by r). The phase is the angle of the point (d.y, k) for A
// and minus that of (d.x, k) for B: asin(k / r) only while the axis leans toward +Y (A) or +X (B), so
// an axis tilted past a right angle takes it from the other quadrant. False when e leaves [-1, 1] by
// more than the tolerance or the radius is 0.
bool SlantTilt(double* out, double e, double phase, double r, double tolerance) {
    if (r == 0.0) return false;
    e /= r;
    if (std::fabs(e) - 1.0 > tolerance) return false;
    *out = std::asin(std::clamp(e, -1.0, 1.0)) + phase;
    return true;
}

// The phase of SlantTilt for the partner: it depends on the axis alone. False for a C (or no) partner.
bool SlantTiltPhase(const double* d, int32_t partner, double& phase) {
    if (partner == 33) {
        phase = std::atan2(d[2] * d[0], d[1]);
    } else if (partner == 34) {
        phase = -std::atan2(d[2] * d[1], d[0]);
    } else {
        return false;
    }
    return true;
}

} // namespace

CRotateAxisTable& GetRotateAxisTable() {
    return g_axisTable;
}

bool CRotateAxis::SecondSolution(double* out, double angle, const CRotateAxis* partner) const {
    *out = 0.0;
    if (partner == nullptr) return false;
    if (partner->letter == 33 || partner->letter == 34)
        *out = 3.14159265358979323846 - angle;
    else if (partner->letter == 35)
        *out = -angle;
    return true;
}

bool CRotateAxis::SameHeight(const double*, const double*) const {
    return false;
}
bool CRotateAxis::TiltForPartnerA(double*, const double*) const {
    return false;
}
bool CRotateAxis::TiltForPartnerB(double*, const double*) const {
    return false;
}
bool CRotateAxis::TiltForPartnerC(double*, const double*) const {
    return false;
}
bool CRotateAxis::TurnAngle(double*, const double*, const double*) const {
    return false;
}

double* CRotateAxis::RotateVector(double* out, double angle, const double v[3]) const {
    tagSLm4x4s m;
    Matrix(&m, -angle);
    const double x = v[0], y = v[1], z = v[2];
    for (int i = 0; i < 3; ++i)
        out[i] = m.m[i][0] * x + m.m[i][1] * y + m.m[i][2] * z;
    return out;
}

bool CRotateAxisA::SameHeight(const double reference[3], const double target[3]) const {
    return SameComponent(0, reference, target);
}
bool CRotateAxisA::TiltForPartnerB(double* out, const double t[3]) const {
    *out = std::atan2(-t[1], std::sqrt(t[0] * t[0] + t[2] * t[2]));
    return true;
}
bool CRotateAxisA::TiltForPartnerC(double* out, const double t[3]) const {
    *out = std::atan2(std::sqrt(t[0] * t[0] + t[1] * t[1]), t[2]);
    return true;
}
bool CRotateAxisA::TurnAngle(double* out, const double from[3], const double to[3]) const {
    return TurnInPlane(out, from, to, 1, 2);
}

bool CRotateAxisB::SameHeight(const double reference[3], const double target[3]) const {
    return SameComponent(1, reference, target);
}
bool CRotateAxisB::TiltForPartnerA(double* out, const double t[3]) const {
    *out = std::atan2(t[0], std::sqrt(t[1] * t[1] + t[2] * t[2]));
    return true;
}
bool CRotateAxisB::TiltForPartnerC(double* out, const double t[3]) const {
    *out = std::atan2(std::sqrt(t[0] * t[0] + t[1] * t[1]), t[2]);
    return true;
}
bool CRotateAxisB::TurnAngle(double* out, const double from[3], const double to[3]) const {
    return TurnInPlane(out, from, to, 2, 0);
}

bool CRotateAxisC::SameHeight(const double reference[3], const double target[3]) const {
    return SameComponent(2, reference, target);
}
bool CRotateAxisC::TurnAngle(double* out, const double from[3], const double to[3]) const {
    return TurnInPlane(out, from, to, 0, 1);
}

bool CRotateSlantAxis::SecondSolution(double* out, double angle, const CRotateAxis* partner) const {
    // Beside an A or B partner the other root of the tilt is the other arcsine, pi - asin e + phase
    // (pi - angle for an untilted axis, as on the plain axes); beside C the tilt may lean either way.
    double phase = 0.0;
    if (partner != nullptr && SlantTiltPhase(direction, partner->letter, phase))
        *out = 3.14159265358979323846 - angle + 2.0 * phase;
    else
        *out = -angle;
    return true;
}

bool CRotateSlantAxis::TiltForPartnerA(double* out, const double t[3]) const {
    const double* d = direction;
    const double k = d[2] * d[0];
    double phase = 0.0;
    SlantTiltPhase(d, 33, phase);
    return SlantTilt(out, t[0] - k, phase, std::sqrt(d[1] * d[1] + k * k), tolerance);
}

bool CRotateSlantAxis::TiltForPartnerB(double* out, const double t[3]) const {
    const double* d = direction;
    const double k = d[2] * d[1];
    double phase = 0.0;
    SlantTiltPhase(d, 34, phase);
    return SlantTilt(out, k - t[1], phase, std::sqrt(d[0] * d[0] + k * k), tolerance);
}

bool CRotateSlantAxis::TiltForPartnerC(double* out, const double t[3]) const {
    const double k = direction[2] * direction[2];
    if (1.0 - k == 0.0) return false;
    const double e = (t[2] - k) / (1.0 - k);
    if (std::fabs(e) - 1.0 > tolerance) return false;
    *out = -std::acos(std::clamp(e, -1.0, 1.0));
    return true;
}
