/*
 * Hands the results of a pick pass to the user interface: the elements, the details of the move
 * behind them, the holes made along it, its program text and the hover outline. Exports that walk
 * the pick records hold the kernel state lock, and those that take an element number resolve it
 * through ShownElement. Detail queries fail while a record has no detail, and guiGetPickHole must
 * run before guiGetPickHoleDetail because its replay of the motion file fills the hole list. Most
 * positions are converted from machine to work coordinates on the way out.
 */
#include "nckernel/GuiPick.h"

#include "cutsolid/slsolver.h"
#include "nckernel/coords/PickServices.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/dialects/HolePasses.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/HoleRecord.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/ViewOverlay.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/views/RelativePick.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slview.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Array sizes of the pack that guiGetPickElm checks its counters against; the 48 doubles for
// points hold 16 points.
constexpr int kPackLongs = 72;
constexpr int kPackDoubles = 64;
constexpr int kPackPoints = 48 / 3;
constexpr int kHoleTextChars = 512;

// The n-th element whose kind has a bit in its low 16 bits.
const PickRecord* ShownElement(long n) {
    const KernelPickState& s = GetKernelPickState();
    if (n < 0 || n >= s.count) return nullptr;
    // The kind test comes first, so skipped records do not use up n: with kinds 1, 0, 2, element 1
    // is the third record. If fewer records are shown than s.count, the loop runs out and null is
    // returned.
    for (const PickRecord* r = s.records; r; r = r->next)
        if ((r->kind & 0xFFFF) != 0 && n-- == 0) return r;
    return nullptr;
}

qxpos ToWork(const qxpos& machine) {
    qxpos w{};
    ConvertPickPointToWork(&w, machine);
    return w;
}

// Directions (normals, the tool axis) turn with the work frame but do not move with its origin.
qxpos DirectionToWork(const qxpos& machine) {
    // Subtracting the converted origin removes the shift: in a frame moved by 100 in X, (0,0,1)
    // converts to (100,0,1), and taking off (100,0,0) gives (0,0,1) again.
    const qxpos origin = ToWork(qxpos{0, 0, 0});
    const qxpos w = ToWork(machine);
    return {w.x - origin.x, w.y - origin.y, w.z - origin.z};
}

void PutPoint(double* out, const qxpos& p) {
    out[0] = p.x, out[1] = p.y, out[2] = p.z;
}

// The line of program text after the stored position, up to a line feed or a control mark 1-3.
void CopyHoleText(wchar_t* out, int64_t position) {
    // Cleared first, so a position outside the text yields an empty string.
    out[0] = 0;
    const std::vector<wchar_t>& text = GetNcTextBuffer().text;
    if (position < 0 || position + 1 >= static_cast<int64_t>(text.size())) return;
    int i = 0;
    // Stops after 511 characters to leave room for the terminator; the caller's buffer must hold
    // kHoleTextChars characters.
    for (const wchar_t* c = text.data() + position + 1; i < kHoleTextChars - 1; ++c, ++i) {
        if (*c == 0 || *c == L'\n' || *c == 1 || *c == 2 || *c == 3) break;
        out[i] = *c;
    }
    out[i] = 0;
}

double Dot(const qxpos& a, const qxpos& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Wall radius of a picked arc: where the line through the stock point along the arc axis crosses
// the arc's plane decides whether the tool ran outside or inside the arc.
double WallRadius(const PickDetail& d, const qxpos& axis) {
    // Written as a negation so that a NaN radius also ends here with 0.
    if (!(d.LargestRadius > 1e-10)) return 0.0;
    const double len = std::sqrt(Dot(axis, axis));
    // Without an axis there is no line to cross the plane, and the inside of the arc is assumed.
    if (len <= 0.0) return d.ArcRadius - d.LargestRadius;
    const qxpos n{axis.x / len, axis.y / len, axis.z / len};
    const qxpos& p = d.PickPoint;
    // The line reaches 10000 axis lengths to either side of the point, and the arc's plane has to
    // lie between its ends for the ratio below to hold.
    const qxpos a{p.x - 10000 * axis.x, p.y - 10000 * axis.y, p.z - 10000 * axis.z};
    const qxpos b{p.x + 10000 * axis.x, p.y + 10000 * axis.y, p.z + 10000 * axis.z};
    const qxpos& c = d.CentrePoint;
    const double t0 = std::fabs(Dot(n, qxpos{a.x - c.x, a.y - c.y, a.z - c.z}));
    const double t1 = std::fabs(Dot(n, qxpos{b.x - c.x, b.y - c.y, b.z - c.z}));
    // The distances to the plane give the crossing by proportion. For a unit Z axis and a point 5
    // above the centre, a lies at -9995 and b at 10005, so f is 9995 / 20000 = 0.49975 and the
    // crossing lands at height 0.
    const double f = t0 + t1 > 0.0 ? t0 / (t0 + t1) : 0.0;
    const qxpos x{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
    const qxpos r{x.x - c.x, x.y - c.y, x.z - c.z};
    // With an arc radius of 20 and a largest radius of 5, a crossing 25 from the centre gives 25
    // and one 15 from it gives 15.
    return std::sqrt(Dot(r, r)) > d.ArcRadius ? d.ArcRadius + d.LargestRadius : d.ArcRadius - d.LargestRadius;
}

// The posture the detail carries: a tool-path detail keeps the channel's tool matrix, a stock
// detail the posture of the move that cut the point.
const double* DetailPosture(const PickDetail& d) {
    // One non-zero element is enough to choose ToolMatrix. FrameMatrices is returned even when it
    // is all zero, which is why BuildPickedHole tests the result again.
    for (double v : d.ToolMatrix)
        if (v != 0.0) return d.ToolMatrix;
    return d.FrameMatrices;
}

// The hole record of a picked move: made along the move (its end the first axis point) with the
// tool of the detail. A detail without a posture stands for a tool pointing down Z. The hole's
// direction is the move's.
void BuildPickedHole(PickedHole& hole, const PickDetail& d) {
    const double first[3] = {d.EndPoint.x, d.EndPoint.y, d.EndPoint.z};
    const double second[3] = {d.StartPoint.x, d.StartPoint.y, d.StartPoint.z};
    // Runs from the start to the end of the move: from Z 10 to Z -5 gives (0,0,-15), which as a
    // unit vector is (0,0,-1).
    double f[3] = {first[0] - second[0], first[1] - second[1], first[2] - second[2]};
    gF3unit_vec(&f[0], &f[1], &f[2]);
    std::copy_n(f, 3, hole.featureDirection);
    static const double kUpright[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const double* m = DetailPosture(d);
    if (std::all_of(m, m + 12, [](double v) { return v == 0.0; })) m = kUpright;
    HolePickTool tool;
    // The twelve values are stored row by row, four to a row, so element 7 becomes m[1][3].
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            tool.m[i][j] = m[i * 4 + j];
    tool.toolNumber = d.ToolNumber;
    tool.value1 = d.Value1;
    tool.value2 = d.Value2;
    BuildHoleRecord(hole, first, second, tool);
}

// The replay moved the channel's tool through the file: the channel gets its station, position and
// coordinate block back, and the machine model its tool.
void RestoreChannelAfterHoleScan(int channel, long station, const ChannelState& saved) {
    ClearChannelAttachment(channel, true);
    SelectToolStation(channel, station);
    // Written back after the station is selected, so the saved values win over anything the
    // selection changed in the channel state.
    CurrentChannelState() = saved;
    BuildActiveToolShape(1);
    const int32_t model = GetKernelMachineModel().slot;
    long type = -1;
    // Without a machine model type stays -1, and the check below ends the function with only the
    // channel restored.
    if (model >= 0) vmlGetSetSpecType(model, VM_SETSPEC_TOOL, channel, &type);
    if (type <= 0 || (type & 0x0F000000)) return;
    const ToolChannelRecord* tools = GetToolChannel(channel);
    if (tools == nullptr) return;
    // The station is marked as mounted only when the tool could really be attached.
    if (AttachToolToMachineModel(channel, 0, &tools->current, false, VM_SETSPEC_TOOL) >= 0)
        SetToolStationMounted(channel, tools->current.number, 1);
}

} // namespace

long guiGetPickElm(long n, tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    const PickRecord* r = ShownElement(n);
    if (r == nullptr) return -1;
    // The counters live in the pack, so repeated calls append. From zero, the first call fills
    // lValue[8] and [9], dValue[0] to [3] and points 0 to 4, and leaves the counters at 2, 4 and
    // 5. Three elements fit; a fourth would need points 15 to 19 of 16 and is refused before
    // anything is written.
    const int32_t longs = pack->lValue[0], doubles = pack->lValue[2], points = pack->lValue[6];
    const int32_t slot = pack->lValue[3];
    // Counters that would run past the pack are refused rather than written through.
    if (longs < 0 || 8 + longs + 2 > kPackLongs || doubles < 0 || doubles + 4 > kPackDoubles || points < 0 ||
        points + 5 > kPackPoints || PackTextSlot(*pack, slot) == nullptr)
        return -1;
    pack->lValue[8 + longs] = r->kind;
    pack->lValue[9 + longs] = r->objectIndex;
    pack->lValue[0] = longs + 2;
    const qxpos four[4] = {r->point, r->segmentStart, r->segmentEnd, r->centre};
    for (int i = 0; i < 4; ++i)
        PutPoint(pack->dValueEx + 3 * (points + i), ToWork(four[i]));
    // The normal goes through DirectionToWork, as a shift of the origin would falsify it.
    PutPoint(pack->dValueEx + 3 * (points + 4), DirectionToWork(r->normal));
    pack->lValue[6] = points + 5;
    const double values[4] = {r->length, r->radius, r->startPhase, r->endPhase};
    for (int i = 0; i < 4; ++i)
        pack->dValue[doubles + i] = values[i];
    pack->lValue[2] = doubles + 4;
    // The text slot number is not advanced like the counters, so a caller collecting several
    // elements must set lValue[3] anew each time or the text is overwritten.
    SetPackText(PackTextSlot(*pack, slot), kPackTextChars, r->text);
    return 0;
}

long guiGetLatheDia() {
    // The machine definition's diameter programming, not toolform's mill-turn switch.
    return GetNcMachineSettings().lathe == 1 ? 1 : 0;
}

long guiGetRelativePick(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    const RelativePickReference& ref = GetRelativePickReference();
    pack->lValue[8] = ref.shown;
    pack->lValue[9] = ref.mode;
    for (int i = 0; i < 3; ++i)
        pack->dValue[i] = ref.reference[i];
    return 0;
}

long guiSetRelativePick(const tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    const double none[3] = {0, 0, 0};
    // Takes its values from the places guiGetRelativePick fills, so a pack read there can be
    // handed back unchanged.
    SetRelativeOrigin(1, pack->lValue[8], pack->lValue[9], pack->dValue, none);
    return 0;
}

qxpos guiGetStdPoint() {
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    const double* p = GetNcInterpreterState().standardPoint;
    return {p[0], p[1], p[2]};
}

void guiSetStdPoint(qxpos point) {
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    PutPoint(GetNcInterpreterState().standardPoint, point);
}

qxpos guiGetWork0p(long item) {
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    // Slots are searched in order, and in each the works, then the jigs, then the chucks; the
    // first item with the id wins. An unknown id gives (0,0,0), the same answer as an item at the
    // origin.
    for (int slot = 0; slot < 4; ++slot) {
        const tagWUD* wud = GetWorkJigList(slot);
        if (wud == nullptr) continue;
        for (const tagWrkJigItem* list : {wud->works, wud->jigs, wud->chucks})
            for (const tagWrkJigItem* it = list; it; it = it->next)
                if (it->id == item) {
                    tagWrkJigInterface record;
                    CopyWorkJigItemToInterface(1, it, &record);
                    return {record.pos[0], record.pos[1], record.pos[2]};
                }
    }
    return {0, 0, 0};
}

long guiStdPickGetPick(qxpos* point) {
    if (point == nullptr) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    // The first shown element; its point goes out as recorded, without the conversion to work
    // coordinates that guiGetPickElm makes.
    const PickRecord* r = ShownElement(0);
    if (r == nullptr) return -1;
    *point = r->point;
    return 0;
}

long guiBuildPickDetail() {
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    return BuildPickDetail();
}

double guiGetAngleVec1Vec2(qxpos a, qxpos b) {
    double c = gF3_cosangle_vec1vec2(a.x, a.y, a.z, b.x, b.y, b.z);
    // Rounding can push the cosine of parallel vectors just past 1 or -1, where acos would return
    // NaN.
    c = c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c);
    // The divisor is pi / 180, turning radians into degrees.
    double angle = std::acos(c) / 0.017453292519943295;
    // Near-opposite vectors are rounded to exactly 180, for example 179.99995.
    if (std::fabs(angle - 180.0) < 1e-4) return 180.0;
    if (angle > 180.0) angle -= 180.0 * static_cast<int>(angle / 180.0);
    return angle;
}

long guiGetPickDetail(long n, long* kind, int16_t* flags, long* ints, double* values, qxpos* points) {
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    const PickRecord* r = ShownElement(n);
    if (r == nullptr) return -1;
    // Set before the detail is looked at, so the caller learns the kind even when the call then
    // returns -1 for a record without detail.
    if (kind) *kind = r->kind;
    if (r->detail == nullptr) return -1;
    const PickDetail& d = *r->detail;
    const qxpos& axis = d.ToolAxis;
    // The tool axis is at right angles to the surface normal within 0.001 degrees, as on a wall
    // cut by the side of the tool. Only then is a wall radius worked out below.
    const bool square = std::fabs(guiGetAngleVec1Vec2(axis, d.PickNormal) - 90.0) <= 0.001;
    if (flags) {
        flags[0] = d.IsTurning != 0 ? 1 : 0;
        flags[1] = square ? 1 : 0;
        flags[2] = std::fabs(d.ArcRadius) > 1e-10 ? 1 : 0;
        // An arc counts as a move even when its move vector is zero.
        flags[3] = std::fabs(d.ArcRadius) > 1e-10 || std::fabs(d.MoveVector.x) > 1e-10 ||
                           std::fabs(d.MoveVector.y) > 1e-10 || std::fabs(d.MoveVector.z) > 1e-10
                       ? 1
                       : 0;
        flags[4] = d.NearEnd != 0 ? 1 : 0;
    }
    if (ints) {
        ints[0] = d.ToolNumber;
        ints[1] = d.ContactKind;
        ints[2] = d.SectionNumber;
    }
    if (values) {
        const double F = d.Value1, S = d.Value2;
        // The first value over the second, for example 200 / 1000 = 0.2; a zero divisor gives 0
        // instead of infinity.
        values[0] = std::fabs(S) > 1e-10 ? F / S : 0.0;
        values[1] = F;
        values[2] = S;
        values[3] = d.NoseRadius;
        // The usual estimate of the ridge height left by a round nose, f * f / (8 * r): 0.2 with a
        // nose radius of 0.4 gives 0.04 / 3.2 = 0.0125.
        if (std::fabs(d.NoseRadius) > 1e-10) values[4] = values[0] * values[0] / (8.0 * d.NoseRadius);
        values[5] = d.ArcRadius;
        values[6] = d.Diameter;
        // The record keeps no further tool value.
        values[7] = 0.0;
        // Written only for a wall, as values[4] is only with a nose radius. Otherwise the caller's
        // own numbers stay in both places, so they should be preset.
        if (square) values[8] = WallRadius(d, axis);
        values[9] = d.LargestRadius;
    }
    if (points) {
        const double* m = DetailPosture(d);
        const qxpos down{m[3] - m[2], m[7] - m[6], m[11] - m[10]};
        points[0] = DirectionToWork(down);
        points[1] = ToWork(d.CentrePoint);
        points[2] = ToWork(d.PickPoint);
        points[3] = ToWork(d.EndPoint);
        points[4] = d.NearPoint;
        points[5] = DirectionToWork(d.PickNormal);
        points[6] = ToWork(d.StartPoint);
        points[7] = ToWork(d.EndPoint);
    }
    return 0;
}

long guiGetPickHole(long n, long* count) {
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    const KernelPickState& s = GetKernelPickState();
    // An index out of range returns before count is touched, while a missing element or detail
    // sets it to 0.
    if (n < 0 || n >= s.count) return -1;
    PickRecord* r = const_cast<PickRecord*>(ShownElement(n));
    if (r == nullptr || r->detail == nullptr) {
        if (count) *count = 0;
        return -1;
    }
    PickDetail& d = *r->detail;
    const int channel = CurrentToolChannel();
    const ToolChannelRecord* tools = GetToolChannel(channel);
    const long station = tools != nullptr ? tools->current.number : 0;
    // A copy, taken before the scan because the replay works on the same channel;
    // RestoreChannelAfterHoleScan writes it back.
    const ChannelState saved = CurrentChannelState();
    // The picked move is the hole: its line is the axis, the tool's posture at the move the tool
    // reference. The replay notes every pass made along it.
    PickedHole hole;
    BuildPickedHole(hole, d);
    HolePassPick& pick = GetHolePassPick();
    // The shared pick record points at a local object during the scan, so the pointer has to be
    // cleared before this function returns.
    pick.PickedHoleRecord = &hole;
    pick.PickedHoleAxisLine = gF3line_p1p2(hole.axisPoints[0][0], hole.axisPoints[0][1], hole.axisPoints[0][2],
                                           hole.axisPoints[1][0], hole.axisPoints[1][1], hole.axisPoints[1][2]);
    const long scanned = ScanMotionFile(4, nullptr, nullptr);
    pick.PickedHoleRecord = nullptr;
    // Without a motion file nothing was replayed: the list and the channel stay as they are. A scan
    // replaces the list, so that asking again does not add the holes a second time.
    if (scanned != -103) {
        // hole.passes is copied into the element's detail, where guiGetPickHoleDetail finds the
        // entries after the local record is gone.
        d.Holes.clear();
        for (const HolePass* p = hole.passes; p != nullptr; p = p->next)
            d.Holes.push_back({p->toolNumber, p->value1, p->value2, p->textPosition, p->previousTextPosition});
        d.HoleAngles[0] = hole.angleZ;
        d.HoleAngles[1] = hole.angleX;
        d.HoleAngles[2] = hole.angleY;
        RestoreChannelAfterHoleScan(channel, station, saved);
    }
    // Counted from the detail, not from the scan, so without a motion file the holes of an earlier
    // call are still reported.
    const long holes = static_cast<long>(d.Holes.size());
    if (count) *count = holes;
    return holes >= 1 ? 0 : -1;
}

long guiGetPickHoleDetail(long n, long m, long* tool, double* feed, double* speed, wchar_t* text, wchar_t* second) {
    // Both texts are required, and each buffer must hold 512 characters, the most CopyHoleText
    // fills with its terminator.
    if (text == nullptr || second == nullptr) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    const PickRecord* r = ShownElement(n);
    if (r == nullptr || r->detail == nullptr) return -1;
    const std::vector<PickHoleEntry>& holes = r->detail->Holes;
    if (holes.empty() || m < 0) return -1;
    // Past the end the call returns 0 and leaves the outputs alone, so m should be kept below the
    // count from guiGetPickHole.
    if (m >= static_cast<long>(holes.size())) return 0;
    const PickHoleEntry& h = holes[static_cast<size_t>(m)];
    if (tool) *tool = h.ToolNumber;
    if (feed) *feed = h.Feed;
    if (speed) *speed = h.Speed;
    CopyHoleText(text, h.TextPosition);
    // Position 0 stands for no second text, which becomes an empty string.
    if (h.SecondPosition != 0)
        CopyHoleText(second, h.SecondPosition);
    else
        second[0] = 0;
    return 0;
}

const wchar_t* guiGetPickedObj(long* number) {
    // Preset so that a null return comes with the number -1.
    if (number) *number = -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    const PickRecord* r = ShownElement(0);
    NcTextBuffer& b = GetNcTextBuffer();
    if (r == nullptr || r->blockText < 0 || r->blockText >= b.Capacity()) return nullptr;
    if (number) *number = r->lineNumber;
    // Points into the shared text buffer and is no copy; it must be read before the program text
    // changes.
    return b.Data() + r->blockText;
}

long guiGetPickDebugB(long slot, tagGUIPackParams* pack) {
    if (pack == nullptr || slot < 0 || slot > 7) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    QXLstock* stock = GetStockSlot(slot);
    if (stock == nullptr || stock->bass == nullptr) return -1;
    long x = 0, y = 0, tile = 0;
    slBassDebugPickedTile(stock->bass, x, y, tile);
    pack->lValue[8] = static_cast<int32_t>(x);
    pack->lValue[9] = static_cast<int32_t>(y);
    pack->lValue[10] = static_cast<int32_t>(tile);
    return 0;
}

const double* guiGetPickHoverElmScreenPos(long* count) {
    if (count) *count = 0;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    const KernelPickState& s = GetKernelPickState();
    const PickRecord* h = s.hover;
    QxViewCtx* view = s.hoverView >= 0 ? GetKernelView(s.hoverView) : nullptr;
    // Limited by the stored coordinates as well as the count: a count of 5 with only 12 doubles
    // gives 4 points.
    const size_t points = h != nullptr && h->count > 0 ? std::min(static_cast<size_t>(h->count), h->points.size() / 3) : 0;
    if (points == 0 || view == nullptr || view->slView == nullptr) return nullptr;
    // ProjectToWindow2 depends on the view being current and its projection set, so both come
    // before the loop.
    if (!slMakeCurrentView(view->slView) || SetViewProjection(view, 0x111) != 0) return nullptr;
    // Kept until the next call, as the caller reads it after the export returns.
    static std::vector<double> outline;
    outline.clear();
    for (size_t i = 0; i < points; ++i) {
        const qxpos p{h->points[3 * i], h->points[3 * i + 1], h->points[3 * i + 2]};
        const ViewWindowPoint w = ProjectToWindow2(view, p);
        outline.push_back(w.x);
        outline.push_back(w.y);
    }
    // Counts doubles, two for each point: four outline points give 8.
    if (count) *count = static_cast<long>(outline.size());
    return outline.data();
}
