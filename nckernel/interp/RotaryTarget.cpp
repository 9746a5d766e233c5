#include "nckernel/interp/RotaryTarget.h"

#include "nckernel/coords/ChannelState.h"
#include "machmodel/machmodel.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RapidAxisPlan.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/RotaryAxes.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"

#include <cmath>
#include <cwchar>
#include <iterator>
#include <optional>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr long kNoAxisOrigin = 0x10001cb;
constexpr long kNoAngleOrigin = 0x20001cb;

// The kernel's own stroke side: with a machine model loaded, the axis's machine angle where the model
// last put it, the stroke of the current channel's record of the axis (from the machine definition,
// else from the model) and the model's least increment.
bool KernelRotaryStroke(int slot, RotaryStroke& stroke) {
    if (!MachineModelLoaded()) return false;
    stroke = RotaryStroke{};
    const KernelMachineModel& model = GetKernelMachineModel();
    if (slot >= 0 && slot < kNcAxisCount) {
        const int k = MachineModelAxisOf(slot);
        if (k >= 0 && k < kVmAxes) stroke.machineAngle = model.target[k];
        const AxisStrokeRecord& r = GetChannelAxisLimits(CurrentChannel()).limits.strokes[slot];
        if (r.set != 0) {
            stroke.limited = true;
            stroke.lower = r.minimum;
            stroke.upper = r.maximum;
        }
    }
    double least = 0.0;
    if (vmlGetDecimalVM(model.slot, &least) == 0 && least > 0.0) stroke.tolerance = least;
    return true;
}

std::optional<RotaryAxisDefinition> g_definitions[kNcAxisCount];
RotaryAngleSolver g_solver = SolveSingleAxisAngles;
RotaryStrokeSource g_stroke = KernelRotaryStroke;

double Dot(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Brings an angle once into [0, 360] and once into [-180, 180].
double Once0To360(double a) {
    return a < 0.0 ? a + 360.0 : a > 360.0 ? a - 360.0 : a;
}
double OnceAbout0(double a) {
    return a < -180.0 ? a + 360.0 : a > 180.0 ? a - 360.0 : a;
}

void PostTargetMessage(long origin, const wchar_t* appended) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    if (appended) SetMessageWordText(GetMessageWordText() + appended);
    PostNcMessage(-2088, 0, origin, 0);
}

} // namespace

RotaryAxisDefinition GetRotaryAxisDefinition(int slot) {
    RotaryAxisDefinition d;
    if (slot < 0 || slot >= kNcAxisCount) return d;
    if (g_definitions[slot]) return *g_definitions[slot];
    const NcAxisRecord& a = GetNcMachineAxes().axes[slot];
    int about = a.letter == L'A' ? 0 : a.letter == L'B' ? 1 : 2;
    if (a.direction >= 6 && a.direction <= 11) about = (a.direction - 6) / 2;
    d.axis[0] = d.axis[1] = d.axis[2] = 0.0;
    d.axis[about] = a.direction % 2 == 1 ? -1.0 : 1.0;
    return d;
}

void SetRotaryAxisDefinition(int slot, const RotaryAxisDefinition* definition) {
    if (slot < 0 || slot >= kNcAxisCount) return;
    if (definition)
        g_definitions[slot] = *definition;
    else
        g_definitions[slot].reset();
}

CRotateAngleCalculator::CRotateAngleCalculator(const RotaryAxisDefinition* first,
                                               const RotaryAxisDefinition* second) {
    axes.push_back(first);
    if (second) axes.push_back(second);
}

void SetRotaryAngleSolver(RotaryAngleSolver solver) {
    g_solver = solver ? solver : SolveSingleAxisAngles;
}

void SetRotaryStrokeSource(RotaryStrokeSource source) {
    g_stroke = source ? source : KernelRotaryStroke;
}

bool QueryRotaryStroke(int slot, RotaryStroke& stroke) {
    return g_stroke != nullptr && g_stroke(slot, stroke);
}

// Turning r about the unit axis u reaches d only when both make the same angle with u; the angle is
// then the one between their parts normal to u.
int SolveSingleAxisAngles(CRotateAngleCalculator& calculator, const double direction[3]) {
    if (calculator.axes.size() != 1 || !calculator.axes[0]) return 0;
    double u[3], d[3];
    const double ul = std::sqrt(Dot(calculator.axes[0]->axis, calculator.axes[0]->axis));
    const double dl = std::sqrt(Dot(direction, direction));
    if (!(ul > 1e-12) || !(dl > 1e-12) || !std::isfinite(dl)) return 0;
    for (int i = 0; i < 3; ++i)
        u[i] = calculator.axes[0]->axis[i] / ul, d[i] = direction[i] / dl;
    const double* r = calculator.reference;
    const double ur = Dot(u, r), ud = Dot(u, d);
    if (std::fabs(ur - ud) > 1e-9) return 0;
    double rp[3], dp[3];
    for (int i = 0; i < 3; ++i)
        rp[i] = r[i] - ur * u[i], dp[i] = d[i] - ud * u[i];
    double angle = 0.0;
    if (Dot(rp, rp) > 1e-18) {
        const double cross[3] = {rp[1] * dp[2] - rp[2] * dp[1], rp[2] * dp[0] - rp[0] * dp[2],
                                 rp[0] * dp[1] - rp[1] * dp[0]};
        angle = std::atan2(Dot(u, cross), Dot(rp, dp));
    }
    calculator.angles.assign(4, 0.0);
    calculator.angles[0] = angle;
    calculator.angles[1] = angle;
    return 1;
}

void InitRotaryTarget(RotaryTarget& target, int slot, int word, double angle1, double angle2) {
    target.slot = slot;
    const double unit = word < 0 ? -kPi / 180.0 : kPi / 180.0;
    const int axis = std::abs(word) == 33 ? 0 : std::abs(word) == 34 ? 1 : 2;
    const CoordinateState& s = GetCoordinateState();
    target.programmed = s.RotaryProgramPosition[axis];
    // The relative angles are travels from where the axis stands, so the shorter way and the
    // choice between candidates follow the axis, not its zero.
    target.origin = s.RotaryAxisAngle[axis];
    // The channel's direction sign of the axis reverses the angle as it does for plain axes.
    const double factor = RotaryAxisSign(CurrentChannel(), axis);
    target.target1 = Once0To360(angle1 / unit * factor);
    target.target2 = Once0To360(angle2 / unit * factor);
    target.relative1 = OnceAbout0(target.target1 - target.origin);
    target.relative2 = OnceAbout0(target.target2 - target.origin);
    RotaryStroke stroke;
    if (g_stroke && g_stroke(slot, stroke)) {
        target.strokeChecked = true;
        target.machineAngle = stroke.machineAngle;
        const bool limited = stroke.limited && slot >= 0 && slot < kNcAxisCount;
        target.lower = limited ? stroke.lower : -1.7976931348623157e308;
        target.upper = limited ? stroke.upper : 1.7976931348623157e308;
    }
}

double ComputeRotaryTarget(int word, double x, double y, double z) {
    const int w = std::abs(word);
    if (w < 33 || w > 35) return 0.0;
    const int slot = GetNcMachineAxes().letterMap[3 + (w - 33)];
    if (slot < 0 || slot >= kNcAxisCount) {
        PostTargetMessage(kNoAxisOrigin, nullptr);
        return 0.0;
    }
    const RotaryAxisDefinition definition = GetRotaryAxisDefinition(slot);
    CRotateAngleCalculator calculator(&definition);
    const double direction[3] = {x, y, z};
    if (!g_solver(calculator, direction)) {
        // %f of a component near the double range prints over 300 digits; room for three of them.
        wchar_t text[1024];
        if (std::swprintf(text, std::size(text), L" [Target : (%f, %f, %f)]", x, y, z) < 0) text[0] = L'\0';
        PostTargetMessage(kNoAngleOrigin, text);
        return 0.0;
    }
    RotaryTarget target;
    InitRotaryTarget(target, slot, word, calculator.angles[0], calculator.angles[0]);
    RotaryStroke stroke;
    const double t = g_stroke && g_stroke(slot, stroke) ? stroke.tolerance : 1e-10;
    const double unadjusted = target.relative1 + target.machineAngle;
    double a = unadjusted;
    // Whole turns bring the target into the stroke where that is possible.
    for (int n = 0; a <= target.lower - t && n < 1000000; ++n)
        a += 360.0;
    for (int n = 0; a >= target.upper + t && n < 1000000; ++n)
        a -= 360.0;
    if (a <= target.lower - t) a = unadjusted;
    return a - target.machineAngle;
}
