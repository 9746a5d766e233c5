/*
 * Keeps camera records in a fixed array of heap slots and moves them between three forms: the live
 * view, the record and a line of colon-separated text. Saving copies a view's angles, centre and x
 * and y ranges into a slot, and applying writes them back, rebuilds the rotation matrices and then
 * sets the boxes or fits the scene. Parsing and formatting use the same field order, so the two
 * must change together. One further function turns a view from a direction vector without using
 * the slots.
 */
#include "nckernel/views/Postures.h"

#include "common/QxFormat.h"
#include "cutsolid/slutil.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewCamera.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <new>
#include <numbers>

namespace {

// The array owns its records; a null entry is an empty slot. Slots 0-99 are the named postures and
// 100-105 the last views.
PostureRecord* g_postures[kPostureSlots] = {};
int32_t g_lastViewCounter = 0;

constexpr int kTextFields = 12;

bool ValidPostureIndex(long index) {
    return index >= 0 && index < kPostureSlots;
}

// Reading stops at the first character that is not part of the number, and an item without a
// number gives 0.
long ParseLongItem(const wchar_t* item) {
    return std::wcstol(item, nullptr, 10);
}

} // namespace

PostureRecord* GetPostureRecord(int index) {
    return ValidPostureIndex(index) ? g_postures[index] : nullptr;
}

void DeletePostureRecord(int index) {
    if (!ValidPostureIndex(index)) return;
    delete g_postures[index];
    // Clearing the entry makes the slot read as empty. A pointer fetched earlier through
    // GetPostureRecord is dangling from here on.
    g_postures[index] = nullptr;
}

void SetPostureName(PostureRecord& record, const wchar_t* name) {
    // Zeroing the whole array gives the terminator that wcsncpy omits for a long name. It also
    // means that the name passed in must not point into this record's own name.
    std::wmemset(record.name, 0, kPostureNameChars);
    if (name != nullptr) std::wcsncpy(record.name, name, kPostureNameChars - 1);
}

bool ViewPostureExists(int record) {
    return GetPostureRecord(record) != nullptr;
}

int32_t& LastViewCounter() {
    return g_lastViewCounter;
}

long StorePstInfo(long index, const wchar_t* name, const wchar_t* text) {
    if (name == nullptr || text == nullptr || !ValidPostureIndex(index)) return -1;
    // The item buffer is allocated before the slot is touched, so running out of memory here
    // leaves the slot as it was.
    std::unique_ptr<tagSLitem[]> items(new (std::nothrow) tagSLitem[SL_ITEM_COUNT]);
    if (!items) return -1;
    PostureRecord*& slot = g_postures[index];
    if (slot == nullptr) {
        slot = new (std::nothrow) PostureRecord;
        if (slot == nullptr) return -1;
    }
    PostureRecord& r = *slot;
    SetPostureName(r, name);
    const int count = slGetItem3(text, items.get(), L":");
    // Text fields 1 to 10 in order; field 0 is the rotation order and field 11 the number.
    // FormatPostureText writes the same sequence.
    double* reals[10] = {&r.angle[0],  &r.angle[1],  &r.angle[2],  &r.boxMin[0], &r.boxMin[1],
                         &r.boxMax[0], &r.boxMax[1], &r.centre[0], &r.centre[1], &r.centre[2]};
    // Only the fields present are assigned: "50:0:-90" sets the order to 50, X to 0 and Y to -90,
    // while the remaining values stay as they were, or zero in a new record.
    for (int field = 0; field < count && field < kTextFields; ++field) {
        const wchar_t* item = items[field];
        if (field == 0)
            r.rotationOrder = static_cast<int32_t>(ParseLongItem(item));
        else if (field <= 10)
            *reals[field - 1] = slAtod(item);
        else
            r.flags = static_cast<uint32_t>(ParseLongItem(item)) | kPostureFromText;
    }
    return 0;
}

long SaveViewInfo(QxViewCtx* view, long index, const wchar_t* name, uint32_t flags) {
    if (view == nullptr || !ValidPostureIndex(index)) return -1;
    PostureRecord*& slot = g_postures[index];
    if (slot == nullptr) slot = new (std::nothrow) PostureRecord;
    if (slot == nullptr) return -1;
    PostureRecord& r = *slot;
    // Clearing a reused record drops its old name and ranges, unlike StorePstInfo, which updates
    // in place.
    r = PostureRecord{};
    r.flags = flags;
    r.rotationOrder = view->rotationOrder;
    for (int axis = 0; axis < 3; ++axis) {
        r.angle[axis] = view->angle[axis];
        r.centre[axis] = view->rotateCentre[axis];
    }
    // The view's box holds the three minima at 0-2 and the three maxima at 3-5; the z entries 2
    // and 5 are not kept.
    r.boxMin[0] = view->currentBox[0];
    r.boxMin[1] = view->currentBox[1];
    r.boxMax[0] = view->currentBox[3];
    r.boxMax[1] = view->currentBox[4];
    if (name != nullptr && name[0] != L'\0') {
        SetPostureName(r, name);
    } else {
        wchar_t generated[kPostureNameChars] = {};
        FormatWideString(generated, kPostureNameChars, L"UserView_%ld", index);
        SetPostureName(r, generated);
    }
    return 0;
}

long ApplyViewPosture(QxViewCtx* view, long index) {
    const PostureRecord* r = GetPostureRecord(static_cast<int>(index));
    if (view == nullptr || r == nullptr) return -1;
    constexpr double kDegree = std::numbers::pi / 180.0;
    // Slot 0 becomes posture 14, slot 100 posture 114 and slot 105 posture 119.
    view->posture = static_cast<int32_t>(14 + index);
    view->rotationOrder = r->rotationOrder;
    for (int axis = 0; axis < 3; ++axis)
        view->angle[axis] = r->angle[axis];
    // The angles are stored in degrees but the matrices are built from radians. All three have to
    // be set before UpdateViewRotation combines them.
    SetRotationX(view->rotX, r->angle[0] * kDegree);
    SetRotationY(view->rotY, r->angle[1] * kDegree);
    SetRotationZ(view->rotZ, r->angle[2] * kDegree);
    UpdateViewRotation(view);
    // A text may end before the ranges (they stay zero), or hold ranges turned round: such a box
    // would refuse every frame or mirror the picture, so the turned view is fitted to the scene.
    const auto usable = [](double lo, double hi) { return hi - lo > 1e-10 && std::isfinite(hi - lo); };
    // Both ranges must be usable: x from 0 to 100 with y from 5 to 5 still goes to the fit. A NaN
    // range fails the comparison, an infinite one the finite test.
    if (!usable(r->boxMin[0], r->boxMax[0]) || !usable(r->boxMin[1], r->boxMax[1])) {
        for (int axis = 0; axis < 3; ++axis)
            view->rotateCentre[axis] = r->centre[axis];
        return FitViewToScene(view);
    }
    // Both boxes get the same x and y ranges, and their z entries are left alone. The box size
    // below must agree with them.
    for (double* box : {view->currentBox, view->homeBox}) {
        box[0] = r->boxMin[0];
        box[1] = r->boxMin[1];
        box[3] = r->boxMax[0];
        box[4] = r->boxMax[1];
    }
    view->boxSize[0] = r->boxMax[0] - r->boxMin[0];
    view->boxSize[1] = r->boxMax[1] - r->boxMin[1];
    for (int axis = 0; axis < 3; ++axis)
        view->rotateCentre[axis] = r->centre[axis];
    ZoomView(view, 1.0);
    return 0;
}

void SetViewNormalToPlane(QxViewCtx* view, const double direction[3]) {
    if (view == nullptr || direction == nullptr) return;
    constexpr double kPi = std::numbers::pi;
    constexpr double kToDegree = 180.0 / kPi;
    constexpr double kTiny = 1e-10;
    const NcMachineSettings& m = GetNcMachineSettings();
    const bool turned = m.lathe != 0 && m.machinePlane != 10 && m.machinePlane != 18;
    view->posture = turned ? 8 : 3;
    // Run before the angles are written, since it sets up the new posture's own camera, of which
    // the Y turn is kept. The rotation order is read only afterwards.
    BuildViewProjection(view);
    // The lathe posture has its axes in another order, so the components are taken in rotation:
    // (1, 2, 3) gives b 3, y 1, x 2 when turned, otherwise b 1, y 2, x 3.
    double b = turned ? direction[2] : direction[0];
    double y = turned ? direction[0] : direction[1];
    double x = turned ? direction[1] : direction[2];
    // Rounding noise around zero would let atan2 return an arbitrary angle, so tiny components
    // become exactly zero.
    for (double* v : {&b, &y, &x})
        if (std::fabs(*v) < kTiny) *v = 0.0;
    if (view->rotationOrder == 50) {
        double d = std::fabs(x) >= kTiny ? SafeAtan2(x, y) + kPi / 2 : (y < kTiny ? 0.0 : kPi / 2);
        double e = std::atan2(std::sqrt(x * x + y * y), b);
        d -= kPi / 2;
        e -= kPi;
        view->angle[1] = -90.0;
        view->angle[2] = -d * kToDegree;
        view->angle[0] = -e * kToDegree;
    } else {
        const double e = std::fabs(b) >= kTiny ? std::atan2(b, y) + kPi / 2 : (y < kTiny ? 0.0 : kPi);
        // The tilt of x against the other two components. Direction (0, 0, 1) in posture 3 gives
        // atan2(1, 0), 90 degrees, stored as -90 about X.
        const double d = std::atan2(x, std::sqrt(y * y + b * b));
        view->angle[2] = -e * kToDegree;
        view->angle[0] = -d * kToDegree;
    }
    // The matrices follow the stored angles, as every posture builds them; the Y turn stays the posture's.
    SetRotationX(view->rotX, view->angle[0] / kToDegree);
    SetRotationZ(view->rotZ, view->angle[2] / kToDegree);
    view->resetPending[1] = 1;
    UpdateViewRotation(view);
}

std::wstring FormatPostureText(const PostureRecord& r) {
    wchar_t text[256] = {};
    // Three decimals are kept, so 12.34567 comes back from the text as 12.346. The name is not
    // part of the line. Masking the flags removes the from-text bit: 0x40000005 is written as 5,
    // and StorePstInfo sets the bit again.
    FormatWideString(text, 256, L"%ld:%.3lf:%.3lf:%.3lf:%.3lf:%.3lf:%.3lf:%.3lf:%.3lf:%.3lf:%.3lf:%ld",
                     static_cast<long>(r.rotationOrder), r.angle[0], r.angle[1], r.angle[2], r.boxMin[0],
                     r.boxMin[1], r.boxMax[0], r.boxMax[1], r.centre[0], r.centre[1], r.centre[2],
                     static_cast<long>(r.flags & kPostureNumberMask));
    return text;
}
