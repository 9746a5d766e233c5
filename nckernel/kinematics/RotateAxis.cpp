#include "nckernel/kinematics/RotateAxis.h"

#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/nctext/NcMessageList.h"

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
