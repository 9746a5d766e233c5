/*
 * Turns mouse drags, key steps, wheel turns and plane choices into changes of a kernel view's
 * angles, boxes and posture. The drag functions for rotation, panning and zoom pass a small camera
 * change to one shared template, which takes the kernel lock in the begin phase and gives it back
 * in the end phase, so a begun drag has to be ended. The key and wheel functions do their whole
 * step under a scoped lock and redraw at once. The rubber band runs over separate calls: begin,
 * draw and end keep its corners in the view, and the area zoom then reads them from there.
 */
#include "nckernel/GuiViewNavigation.h"

#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// A phase that is neither of these two values ends the drag.
constexpr long kBegin = 1, kMove = 0;
constexpr int32_t kDragRubberBand = 1, kDragZoom = 2, kDragPan = 4, kDragRotate = 8;
constexpr double kDegree = std::numbers::pi / 180.0;
// Code 4 is left out because guiSetPlaneQxView changes nothing for it, so a step onto it would
// seem to do nothing.
constexpr int32_t kSwitchSequence[8] = {0, 1, 2, 3, 5, 6, 7, 8};
// A stored posture's code is its number plus 14: posture 0 is code 14 and posture 99 is code 113.
constexpr int kPostures = 100, kFirstStored = 14, kLastStored = 113, kLastPlane = 119;

// A whole-view redraw: counted, and drawn when the view has a GL view to draw into.
void FullRedraw(QxViewCtx* view) {
    ++view->fullRedraws;
    DrawView(view, kDrawFrame);
}

int AbsMachinePlane() {
    // The sign is dropped, so -11 and 11 choose the same planes.
    return std::abs(GetNcMachineSettings().workTablePlane);
}

void RebuildRotation(QxViewCtx* view, int axis) {
    const double r = view->angle[axis] * kDegree;
    if (axis == 0) SetRotationX(view->rotX, r);
    if (axis == 1) SetRotationY(view->rotY, r);
    if (axis == 2) SetRotationZ(view->rotZ, r);
}

void Normalise(QxViewCtx* view, int axis) {
    // Angle and matrix change together here; a new angle without the rebuild would leave the old
    // rotation matrix in use.
    view->angle[axis] = NormaliseViewAngle(view->angle[axis]);
    RebuildRotation(view, axis);
}

// Shifts the x and y ranges of the current and home boxes.
void ShiftBoxes(QxViewCtx* view, double dx, double dy) {
    // A box holds its low x, y, z in 0 to 2 and its high ones in 3 to 5. Adding the same amount to
    // both ends moves it without changing its size.
    for (double* box : {view->currentBox, view->homeBox}) {
        box[0] += dx;
        box[3] += dx;
        box[1] += dy;
        box[4] += dy;
    }
}

// The search leaves k itself out, so -1 starts it at posture 0; in the same way
// LastPostureBefore(100) starts at 99. Both give -1 when no posture is found.
int FirstPostureAfter(int k) {
    for (int i = k + 1; i < kPostures; ++i)
        if (ViewPostureExists(i)) return i;
    return -1;
}

int LastPostureBefore(int k) {
    for (int i = k - 1; i >= 0; --i)
        if (ViewPostureExists(i)) return i;
    return -1;
}

// The drag phases every mouse export shares; `move` changes the camera. The move's result.
template <class Move>
long Drag(long index, long phase, int32_t mode, Move move) {
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return -1;
    if (phase == kBegin) {
        // Held past the return: the scene must not change until the drag ends.
        GetKernelStateLock().Lock();
        MouseOperationMode() = mode;
        BuildStockDragMeshes(view);
        FullRedraw(view);
        return 0;
    }
    if (phase == kMove) {
        // A move that returns anything but 0 skips the redraw, but the drag goes on and the lock
        // stays held.
        const long r = move(view);
        if (r == 0) FullRedraw(view);
        return r;
    }
    // Only rotation has work to do at the end. For each order listed, the two angles normalised
    // are the ones its moves change.
    if (mode == kDragRotate) {
        // The angles come to rest within a turn.
        if (view->rotationOrder == 48 || view->rotationOrder == 50) {
            Normalise(view, 2);
            Normalise(view, 0);
        } else if (view->rotationOrder == 49) {
            Normalise(view, 1);
            Normalise(view, 2);
        }
        view->moved = 1;
        UpdateViewRotation(view);
    }
    MouseOperationMode() = 0;
    FullRedraw(view);
    GetKernelStateLock().Unlock(false);
    return 0;
}

} // namespace

// Gives the plane code for position 0 to 5 in a list that depends on the machine; positions 4 and
// 5 repeat 0 and 1. Position 2 is code 1 without a lathe, 2 on a lathe with machine plane 10 or
// 18, and 5 on other lathes.
long guiGetDefaultPlaneQxView(long index) {
    static constexpr long kPlain[6] = {0, 3, 1, 2, 0, 3};
    static constexpr long kLatheXY[6] = {1, 3, 2, 0, 1, 3};
    static constexpr long kLathe[6] = {7, 8, 5, 6, 7, 8};
    if (index < 0 || index > 5) return -1;
    const NcMachineSettings& s = GetNcMachineSettings();
    if (s.lathe == 0) return kPlain[index]; // diameter (1) and radius (2) lathes alike
    const int display = s.machinePlane;
    return (display == 10 || display == 18) ? kLatheXY[index] : kLathe[index];
}

long guiGetLatheMchPlane() {
    return GetNcMachineSettings().machinePlane == 17 ? 7 : 1;
}

// Machine planes 11 and 13 exchange codes in pairs: 11 swaps 0 with 1 and 6 with 7, while 13 swaps
// 0 with 2 and 5 with 6. A request for 0 on plane 11 therefore sets posture 1. The redraw follows
// even when the code is refused with -1.
long guiSetPlaneQxView(long index, long r) {
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    const int m = AbsMachinePlane();
    long result = 0;
    int p = -1;
    switch (r) {
    case 0:
        p = m == 11 ? 1 : m == 13 ? 2 : 0;
        break;
    case 1:
        p = m == 11 ? 0 : 1;
        break;
    case 2:
        p = m == 13 ? 0 : 2;
        break;
    case 3:
    case 8:
    case 9:
        p = static_cast<int>(r);
        break;
    case 5:
        p = m == 13 ? 6 : 5;
        break;
    case 6:
        p = m == 11 ? 7 : m == 13 ? 5 : 6;
        break;
    case 7:
        p = m == 11 ? 6 : 7;
        break;
    case 4:
    case 10:
    case 11:
    case 12:
    case 13:
        break; // no change
    default:
        if (r >= kFirstStored && r <= kLastPlane && ViewPostureExists(static_cast<int>(r) - kFirstStored)) {
            // The posture field keeps the full code, not the posture number: stored posture 3 is
            // kept as 17. Here the reset's result is returned, while for the built-in planes below
            // it is dropped.
            view->posture = static_cast<int32_t>(r);
            result = ResetViewTransform(view);
        } else {
            result = -1;
        }
        break;
    }
    if (p >= 0) {
        view->posture = p;
        ResetViewTransform(view);
    }
    FullRedraw(view);
    return result;
}

// Steps round a ring made of the eight plain codes, then the stored postures that exist in rising
// order, then 0 again. The position is kept in switchCode and not read back from the posture,
// because guiSetPlaneQxView may exchange the code for another one.
long guiSwitchQxView(long index, int16_t backwards) {
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return -1;
    const int c = view->switchCode;
    const bool forward = backwards == 0;
    int next;
    if (c < 0) {
        next = forward ? 0 : 8;
    } else if (c > kLastStored) {
        return -1;
    } else if (c >= kFirstStored) {
        // With only postures 2 and 5 stored, forward from code 16 gives 19, and forward from 19
        // gives 0. Backwards from 16 no earlier posture is found, so the step goes to plain code
        // 8.
        const int k = c - kFirstStored;
        const int found = forward ? FirstPostureAfter(k) : LastPostureBefore(k);
        next = found >= 0 ? kFirstStored + found : (forward ? 0 : 8);
    } else {
        // Position 8, one past the end, stands for a code that is not in the sequence, such as 4
        // or 9. Forward it goes on to the stored postures, backwards to the last plain code.
        int position = 8;
        for (int i = 0; i < 8; ++i)
            if (kSwitchSequence[i] == c) position = i;
        if (forward) {
            if (position + 1 < 8) {
                next = kSwitchSequence[position + 1];
            } else {
                const int found = FirstPostureAfter(-1);
                next = found >= 0 ? kFirstStored + found : 0;
            }
        } else if (position >= 1 && position <= 8) {
            next = kSwitchSequence[position - 1];
        } else {
            const int found = LastPostureBefore(kPostures);
            next = found >= 0 ? kFirstStored + found : 8;
        }
    }
    guiSetPlaneQxView(index, next);
    view->switchCode = next;
    return next;
}

long guiRotateQxView(long index, long phase, long dx, long dy) {
    return Drag(index, phase, kDragRotate, [dx, dy](QxViewCtx* view) -> long {
        if (std::labs(dx) < 1 && std::labs(dy) < 1) return -1;
        // A drag across the whole width turns the view by 450 degrees, one down the whole height
        // by 360. In a window 800 pixels wide, 16 pixels give 450 / 800 * 16 = 9 degrees. A window
        // without size gives no turn instead of a division by zero.
        const double a = std::labs(dx) < 1 || view->windowWidth <= 0 ? 0.0 : 450.0 / view->windowWidth * dx;
        const double b = std::labs(dy) < 1 || view->windowHeight <= 0 ? 0.0 : 360.0 / view->windowHeight * dy;
        double* angle = view->angle;
        switch (view->rotationOrder) {
        case 48:
            angle[2] += a;
            angle[0] += b;
            break;
        case 50:
            angle[2] -= b;
            angle[0] += a;
            break;
        case 49:
            angle[1] += a;
            angle[2] += b;
            break;
        case 53:
            angle[0] += b;
            angle[1] += a;
            break;
        default:
            break;
        }
        for (int axis = 0; axis < 3; ++axis)
            RebuildRotation(view, axis);
        UpdateViewRotation(view);
        return 0;
    });
}

// Adds the given degrees directly, without regard to the window size. In each order handled here,
// a takes the part of the vertical drag and b that of the horizontal one. The angles are
// normalised at once, since no end phase follows.
long guiRotateKeyQxView(long index, double a, double b) {
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    double* angle = view->angle;
    switch (view->rotationOrder) {
    case 48:
        angle[2] += b;
        angle[0] += a;
        Normalise(view, 2);
        Normalise(view, 0);
        break;
    case 50:
        angle[2] -= a;
        angle[0] += b;
        Normalise(view, 2);
        Normalise(view, 0);
        break;
    case 49:
        angle[1] += b;
        angle[2] += a;
        Normalise(view, 1);
        Normalise(view, 2);
        break;
    default:
        break; // mode 53 has no key rotation
    }
    view->moved = 1;
    UpdateViewRotation(view);
    FullRedraw(view);
    return 0;
}

long guiScrollQxView(long index, long phase, long dx, long dy) {
    return Drag(index, phase, kDragPan, [dx, dy](QxViewCtx* view) -> long {
        if (std::labs(dx) < 1 && std::labs(dy) < 1) return -1;
        // Both scales are divisors below, so a view without a positive scale is refused.
        if (view->scale[0] <= 0.0 || view->scale[1] <= 0.0) return -1;
        // Pixels divided by the scale give model units. The box moves against the horizontal drag
        // so that the scene goes with the pointer: 40 pixels to the right at scale 8 move it by
        // -5.
        ShiftBoxes(view, -dx / view->scale[0], dy / view->scale[1]);
        ZoomView(view, 1.0);
        return 0;
    });
}

long guiScrollKeyQxView(long index, long stepsX, long stepsY) {
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr || (stepsX == 0 && stepsY == 0)) return -1;
    if (view->scale[0] <= 0.0 || view->scale[1] <= 0.0) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    // One step is a tenth of the window: 2 steps at 800 pixels and scale 8 move the box by -(800 *
    // 2 * 0.1) / 8 = -20. When both counts are given, only the x steps are used.
    if (stepsX != 0)
        ShiftBoxes(view, -(view->windowWidth * stepsX * 0.1) / view->scale[0], 0.0);
    else
        ShiftBoxes(view, 0.0, (view->windowHeight * stepsY * 0.1) / view->scale[1]);
    ZoomView(view, 1.0);
    FullRedraw(view);
    return 0;
}

long guiZoomQxView(long index, long phase, long delta) {
    return Drag(index, phase, kDragZoom, [delta](QxViewCtx* view) -> long {
        if (std::labs(delta) < 1) return -1;
        // A delta of 20 gives the factor 0.8 and -50 gives 1.5. From 70 on the factor stays at
        // 0.3, so a long drag cannot bring it to zero or below.
        ZoomView(view, std::max(0.3, 1.0 - delta * 0.01));
        return 0;
    });
}

long guiZoomKeyQxView(long index, long step) {
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    // Step 10 is the factor 1.0 and step 8 is 0.8; steps of 3 or less, negative ones too, give
    // 0.3. Step 0 is the request to fit the scene.
    if (step != 0)
        ZoomView(view, std::max(0.3, step * 0.1));
    else
        FitViewToScene(view);
    FullRedraw(view);
    return 0;
}

long guiZoomWheelQxView(long index, long x, long y, double factor) {
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr || view->windowWidth <= 0 || view->windowHeight <= 0) return -1;
    // The box becomes (2 - factor) times as wide: from 2 on it would have no width or be turned round.
    if (!std::isfinite(factor) || factor >= 2.0) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    // With w = 800, x = 200, factor 1.5 and a box from 0 to 100 in x, k is -0.5 and the edges move
    // by 12.5 and -37.5. The new box runs from 12.5 to 62.5, and a quarter of the way along it is
    // still 25, as before.
    const double w = view->windowWidth, h = view->windowHeight, k = 1.0 - factor;
    const double* box = view->currentBox;
    const double W = box[3] - box[0], H = box[4] - box[1];
    // Keeps the scene point under the pointer in place.
    const double change[4] = {-x / w * W * k, (w - x) / w * W * k, -(h - y) / h * H * k, y / h * H * k};
    // The pointer box refers to this same array, so all four changes have to be worked out before
    // the first edge is written.
    view->currentBox[0] += change[0];
    view->currentBox[3] += change[1];
    view->currentBox[1] += change[2];
    view->currentBox[4] += change[3];
    ZoomView(view, 1.0);
    view->homeBox[0] += change[0];
    view->homeBox[3] += change[1];
    view->homeBox[1] += change[2];
    view->homeBox[4] += change[3];
    FullRedraw(view);
    return 0;
}

long guiBeginRubberBandQxView(long index, long x, long y) {
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    MouseOperationMode() = kDragRubberBand;
    // Both corners start on the same pixel, so the band is empty. Its y counts from the bottom: y
    // = 100 in a window 600 high is kept as 500.
    view->bandStart[0] = view->bandCorner[0] = static_cast<int32_t>(x);
    view->bandStart[1] = view->bandCorner[1] = view->windowHeight - static_cast<int32_t>(y);
    view->bandOn = 1;
    return 0;
}

long guiDrawRubberBandQxView(long index, long x, long y) {
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return -1;
    if (x == view->bandStart[0] && view->windowHeight - y == view->bandStart[1]) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    return DrawViewRubberBand(view, x, y);
}

long guiEndRubberBandQxView(long index) {
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    // Negative coordinates erase the last rectangle without moving the corner, which
    // guiAreaZoomQxView still needs.
    const long result = DrawViewRubberBand(view, -1, -1);
    view->bandOn = 0;
    FullRedraw(view);
    return result;
}

long guiAreaZoomQxView(long index, long, long) {
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return -1;
    MouseOperationMode() = 0;
    const double xs = std::min(view->bandStart[0], view->bandCorner[0]);
    const double xl = std::max(view->bandStart[0], view->bandCorner[0]);
    const double ys = std::min(view->bandStart[1], view->bandCorner[1]);
    const double yl = std::max(view->bandStart[1], view->bandCorner[1]);
    // The band must be more than 10 pixels in both directions. A click or a thin band returns 0
    // and leaves the boxes as they are.
    if (xl - xs <= 10 || yl - ys <= 10 || view->windowWidth <= 0 || view->windowHeight <= 0) return 0;
    const double w = view->windowWidth, h = view->windowHeight;
    double* box = view->currentBox;
    // The old edges are copied first because the box is overwritten in place. A band from 200 to
    // 400 in an 800 pixel window turns x edges 0 and 100 into 25 and 50.
    const double x0 = box[0], x1 = box[3], y0 = box[1], y1 = box[4];
    box[0] = x0 + xs / w * (x1 - x0);
    box[3] = x0 + xl / w * (x1 - x0);
    box[1] = y0 + ys / h * (y1 - y0);
    box[4] = y0 + yl / h * (y1 - y0);
    for (int i : {0, 1, 3, 4})
        view->homeBox[i] = box[i];
    view->homeBox[2] = box[2];
    view->homeBox[5] = box[5];
    ZoomView(view, 1.0);
    return 0;
}

long guiDbgGetPstInfo(long index, tagGUIPackParams* pack) {
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr || pack == nullptr) return -1;
    // The pack's layout is shared with guiDbgSetPstInfo: entry 0 says that the rotation order in
    // entry 8 is valid, and entry 2 counts the doubles. These are three angles, the box's low x
    // and y, its high x and y, and the rotation centre.
    pack->lValue[0] = 1;
    pack->lValue[8] = view->rotationOrder;
    pack->lValue[2] = 10;
    const double* box = view->currentBox;
    const double values[10] = {view->angle[0], view->angle[1], view->angle[2], box[0], box[1], box[3], box[4],
                               view->rotateCentre[0], view->rotateCentre[1], view->rotateCentre[2]};
    std::copy(values, values + 10, pack->dValue);
    return 0;
}

long guiDbgSetPstInfo(long index, tagGUIPackParams* pack, int16_t fit) {
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr || pack == nullptr) return -1;
    if (pack->lValue[0] > 0) view->rotationOrder = pack->lValue[8];
    if (pack->lValue[2] > 2)
        for (int axis = 0; axis < 3; ++axis)
            view->angle[axis] = pack->dValue[axis];
    for (int axis = 0; axis < 3; ++axis)
        RebuildRotation(view, axis);
    UpdateViewRotation(view);
    view->currentBox[0] = pack->dValue[3];
    view->currentBox[1] = pack->dValue[4];
    view->currentBox[3] = pack->dValue[5];
    view->currentBox[4] = pack->dValue[6];
    // The box was written directly, so its stored size has to be brought into line by hand.
    view->boxSize[0] = view->currentBox[3] - view->currentBox[0];
    view->boxSize[1] = view->currentBox[4] - view->currentBox[1];
    std::copy(pack->dValue + 7, pack->dValue + 10, view->rotateCentre);
    ZoomView(view, 1.0);
    // Step 0 takes the fitting branch there, which also redraws the view.
    if (fit == 1) guiZoomKeyQxView(index, 0);
    return 0;
}
