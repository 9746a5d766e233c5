// Axes, the machine frame and placement: axis values become component positions, and every component's
// world matrix is composed from its parent's.
#include "machmodel/model/vmmodel.h"

#include <cmath>
#include <cwchar>
#include <new>

#include "cutsolid/sloverlay.h"

namespace {

// Turns axis values into component placement in two stages. A move stores targets in the VmAxis
// entries and rewrites the local position or rotation of the components bound to them; a walk over
// the components then follows, and vmPlaceComp composes a world matrix from the parent's. Both
// stages share the VmAxis state: value is the target, lastPlaced the value of the last completed
// move, and frame the cached axis directions, which must be rebuilt when a tilt or the machine
// angles change. Entries must be bound to component nodes before a move can reach them. The
// exported functions check their arguments and the slot, then work on the same state.
constexpr double kMoveEpsilon = 1e-4;

// Directions 1 to 6 are linear and 7 to 12 rotary, in pairs for X, Y and Z with the plus direction
// first; 0 marks an axis that is not in use.
bool isRotary(long direction) {
    return direction >= 7 && direction <= 12;
}

// Places linear axis components. The coordinate along the axis is set from the base position, so
// repeated moves do not add up, while the other two come from curPos and keep what other axes have
// put there. With an identity frame, direction 4, base y 10 and value 3 give y 7.
void shiftAxisComps(VmAxis* axis, int mode) {
    const double v = mode == 1 ? axis->value : axis->lastPlaced;
    for (VmAxisComp* e = axis->comps; e; e = e->next) {
        if (!e->node || !e->node->comp) continue;
        tagVmComponents* c = e->node->comp;
        // Both positions are taken into the axis frame, where the move changes a single
        // coordinate; frameInv brings the result back below.
        const qxpos o = vmVector(c->basePos, axis->frame);
        qxpos p = vmVector(c->curPos, axis->frame);
        switch (axis->direction) {
        case 1:
            p.x = o.x + v;
            break;
        case 2:
            p.x = o.x - v;
            break;
        case 3:
            p.y = o.y + v;
            break;
        case 4:
            p.y = o.y - v;
            break;
        case 5:
            p.z = o.z + v;
            break;
        case 6:
            p.z = o.z - v;
            break;
        default:
            break;
        }
        c->movedFlags |= 0x01;
        c->placedMarker[0] = 1;
        c->curPos = vmVector(p, axis->frameInv);
    }
}

void rotateAxisComps(VmAxis* axis, int mode) {
    const double v = mode == 1 ? axis->value : axis->lastPlaced;
    const int d = axis->direction;
    // Integer division picks the axis and the remainder the sign: direction 10 gives (10 - 7) / 2
    // = 1, so Y, and remainder 1, so the value is subtracted from the base angle.
    const int about = (d - 7) / 2; // 0 X, 1 Y, 2 Z
    const bool plus = (d - 7) % 2 == 0;
    for (VmAxisComp* e = axis->comps; e; e = e->next) {
        if (!e->node || !e->node->comp) continue;
        tagVmComponents* c = e->node->comp;
        const double base = about == 0 ? c->baseAngles.x : (about == 1 ? c->baseAngles.y : c->baseAngles.z);
        const double angle = plus ? base + v : base - v;
        (about == 0 ? c->curAngles.x : (about == 1 ? c->curAngles.y : c->curAngles.z)) = angle;
        const tagSLm4x4s r = about == 0 ? vmRotX(-angle) : (about == 1 ? vmRotY(-angle) : vmRotZ(-angle));
        // Rebuilt from baseRot rather than from the previous axisRot, so rounding does not pile up
        // over many moves. The turn itself is made in the axis frame, between frame and frameInv.
        c->axisRot = vmMul(vmMul(vmMul(axis->frame, r), axis->frameInv), c->baseRot);
        const qxpos minus{-e->centre.x, -e->centre.y, -e->centre.z};
        // Moving the centre to the origin, turning and moving back keeps the centre fixed. The
        // matrix therefore also carries a shift, which vmPlaceComp adds to the world position.
        c->centredAxisRot = vmMul(vmMul(vmTranslation(minus), c->axisRot), vmTranslation(e->centre));
        c->movedFlags |= 0x02;
        c->placedMarker[0] = c->placedMarker[1] = 1;
    }
}

// Returns a negative code at once if an axis fails, otherwise the result of the walk. An
// over-travel does not stop the loop; it is recorded in the model, and the remaining axes are
// still placed.
long moveAxes(tagVmMchStructures* model) {
    for (VmAxis* axes : {model->axes, model->specAxes}) {
        const int count = axes == model->axes ? VM_AXIS_COUNT : VM_SPEC_AXIS_COUNT;
        for (int i = 0; i < count; ++i) {
            VmAxis& a = axes[i];
            if (!a.direction || !a.moved || !a.comps) continue;
            const long r = vmMoveAxisComps(&a, 1, model);
            if (r == 1) model->strokeExceeded = 1;
            if (r < 0) return r;
        }
    }
    // The loops above change local placement and leave the world matrices alone, so the walk has
    // to come after the last axis.
    return vmWalkComponents(3, model, nullptr);
}

// Stores the targets and returns whether an axis has to move. Bit 0 of flags makes the values
// increments on the current value; otherwise they are absolute. A null array leaves its set of
// axes untouched.
bool setTargets(VmAxis* axes, int count, const double* values, long flags) {
    bool any = false;
    for (int i = 0; i < count && values; ++i) {
        VmAxis& a = axes[i];
        if (!a.direction) continue;
        if (flags & 0x01) {
            a.step = values[i];
            a.value += a.step;
        } else {
            a.value = values[i];
            // Measured from the last placement, not the last request, so tiny absolute steps are
            // not lost: from 10, a target of 10.00005 is not placed, but a following 10.00015
            // gives a step of 0.00015 and is.
            a.step = a.value - a.lastPlaced;
        }
        a.moved = std::fabs(a.step) > kMoveEpsilon ? 1 : 0;
        any = any || a.moved;
    }
    return any;
}

// A value that is no number, or an increment that leaves one, would be placed into every component the
// axis moves and, the placement being incremental, stay there through every later move.
bool finiteTargets(const VmAxis* axes, int count, const double* values, long flags) {
    for (int i = 0; i < count && values; ++i) {
        if (!axes[i].direction) continue;
        // An increment is checked through its sum, because two finite numbers can still overflow
        // to infinity.
        if (!std::isfinite(flags & 0x01 ? axes[i].value + values[i] : values[i])) return false;
    }
    return true;
}

} // namespace

long vmClearAxis(VmAxis* axis) {
    if (!axis) return -200;
    // The entries must go before the axis is overwritten, or the list pointer would be lost and
    // its memory leaked.
    vmClearAxisComps(axis);
    *axis = VmAxis{};
    axis->frame = axis->frameInv = vmIdentity();
    return 0;
}

void vmClearAxisComps(VmAxis* axis) {
    for (VmAxisComp* e = axis->comps; e;) {
        // The link has to be read before the entry holding it is deleted.
        VmAxisComp* next = e->next;
        delete e;
        e = next;
    }
    axis->comps = nullptr;
}

// Working on the link instead of the entry makes the head of the list no special case. An unknown
// id changes nothing, and a removed component keeps the position it was last given.
void vmRemoveAxisComp(VmAxis* axis, long id) {
    for (VmAxisComp** link = &axis->comps; *link; link = &(*link)->next) {
        if ((*link)->id == id) {
            VmAxisComp* gone = *link;
            *link = gone->next;
            delete gone;
            return;
        }
    }
}

// Keeps ids unique in the list: a known id just gets the new centre, or keeps its old one if
// centre is null. A new entry goes to the end and has no effect on placement until vmBindAxisComps
// gives it its node. Returns -100 when memory runs out.
long vmAddAxisComp(VmAxis* axis, long id, const qxpos* centre) {
    VmAxisComp** link = &axis->comps;
    for (; *link; link = &(*link)->next) {
        if ((*link)->id == id) {
            if (centre) (*link)->centre = *centre;
            return 0;
        }
    }
    auto* entry = new (std::nothrow) VmAxisComp{};
    if (!entry) return -100;
    entry->id = static_cast<int32_t>(id);
    if (centre) entry->centre = *centre;
    *link = entry;
    return 0;
}

// Caches the axis directions from the inverse machine frame and the tilt angles. It must run again
// after a change to either, and machineInv must be up to date by then.
long vmCalcAxisFrame(tagVmMchStructures* model, VmAxis* axis) {
    if (!model || !axis) return -1;
    const tagSLm4x4s tilt =
        vmMul3(vmMul3(vmRotZ(axis->tilt[2]), vmRotY(axis->tilt[1])), vmRotX(axis->tilt[0]));
    axis->frame = vmMul3(model->machineInv, tilt);
    axis->frameInv = vmInverse(axis->frame);
    return 0;
}

// Connects the entries to their component nodes by id and refreshes the values derived from
// direction and tilt. Entries whose id is not in model->list are deleted, so the component list
// must be complete before this is called.
long vmBindAxisComps(tagVmMchStructures* model, VmAxis* axis) {
    if (!model || !axis) return -1;
    for (VmAxisComp** link = &axis->comps; *link;) {
        VmCompNode* node = vmFindComp(model->list, (*link)->id);
        if (!node) {
            VmAxisComp* gone = *link;
            *link = gone->next;
            delete gone;
            // The link already points at the following entry here; advancing it as well would skip
            // one.
            continue;
        }
        (*link)->node = node;
        link = &(*link)->next;
    }
    axis->rotary = isRotary(axis->direction) ? 1 : 0;
    return vmCalcAxisFrame(model, axis);
}

long vmlCalcMchAxisMc(const qxpos* angles, tagSLm4x4s* matrix) {
    if (!angles || !matrix) return -200;
    *matrix = vmMul(vmMul(vmRotX(angles->x), vmRotY(angles->y)), vmRotZ(angles->z));
    return 0;
}

// Stores the angles, rebuilds the machine matrix and its inverse, and then the frames of the main
// axes, which are computed from that inverse. Components are not placed again here.
long vmSetMachineFrame(tagVmMchStructures* model, const qxpos* angles) {
    if (!model || !angles) return -1;
    model->machineAngles = *angles;
    if (long r = vmlCalcMchAxisMc(angles, &model->machine)) return r;
    model->machineInv = vmInverse(model->machine);
    for (VmAxis& a : model->axes)
        vmCalcAxisFrame(model, &a);
    return model->triads[1] ? slSetMatrixGLAxis(model->triads[1], &model->machine) : 0;
}

long vmSetMachineAngles(tagVmMchStructures* model, const qxpos* angles) {
    if (!model || !angles) return -1;
    const long r = vmSetMachineFrame(model, angles);
    // The SPAXIS axes' frames hold the machine frame as well: left as they were, an SPAXIS axis or a
    // station would go on moving along the old directions, unlike the same model opened again.
    for (VmAxis* axes : {model->axes, model->specAxes}) {
        const int count = axes == model->axes ? VM_AXIS_COUNT : VM_SPEC_AXIS_COUNT;
        for (int i = 0; i < count; ++i)
            vmBindAxisComps(model, &axes[i]);
    }
    return r;
}

void vmCalcOffsetAngleMatrix(tagVmComponents* c) {
    c->offsetAngleMatrix =
        vmMul(vmMul(vmRotX(c->offsetAngles.x), vmRotY(c->offsetAngles.y)), vmRotZ(c->offsetAngles.z));
}

double vmStrokeExcess(const tagVmMchStructures* model) {
    // A least increment of 0 still leaves a value on its limit inside.
    return std::fmax(model->leastIncrement - 1e-9, 1e-9);
}

// True if the limits lie at least one least increment apart, with the same 1e-9 allowance for
// rounding. With an increment of 0.001, limits 0 and 0.001 pass and two equal limits do not.
bool vmLimitsApart(const tagVmMchStructures* model, double lower, double upper) {
    return upper - lower >= model->leastIncrement - 1e-9;
}

// Mode 1 places the components at the axis value and then checks the stroke; another mode places
// them at lastPlaced without a check, and model may then be null. Returns 1 when an over-travel is
// first reported, otherwise 0. With upper limit 100 and the hold on, a target of 105 is placed at
// 100 and returns 1; a later 110 is held at 100 again but returns 0.
long vmMoveAxisComps(VmAxis* axis, int mode, tagVmMchStructures* model) {
    if (!axis->comps || axis->direction == 0) return 0;
    if (isRotary(axis->direction))
        rotateAxisComps(axis, mode);
    else
        shiftAxisComps(axis, mode);
    if (mode != 1 || !model || model->options.strokeCheck != 1 || !axis->limitCheck) return 0;
    const double e = vmStrokeExcess(model);
    const bool over = axis->value - axis->upper >= e;
    const bool under = axis->lower - axis->value >= e;
    if (!over && !under) return 0;
    // An over-travel already reported is not reported again, but the hold at the limit stays: the
    // collision check sweeps a move only to the limit, and the machine would go on past it unchecked.
    const bool hold = vmGeneralSetting() & 0x02;
    if (axis->strokeExceeded && !hold) return 0;
    if (hold) {
        // Held at the limit: the components stand there too, not at the value asked for (the
        // position getters, drawing and whatever follows the tool read them before the next move).
        axis->value = over ? axis->upper : axis->lower;
        if (isRotary(axis->direction))
            rotateAxisComps(axis, 1);
        else
            shiftAxisComps(axis, 1);
    }
    if (axis->strokeExceeded) return 0;
    axis->strokeExceeded = 1;
    for (VmAxisComp* entry = axis->comps; entry; entry = entry->next)
        if (entry->node && entry->node->comp) entry->node->comp->status |= 0x04;
    return 1;
}

// Puts the components back to the last completed placement, for instance after their local
// positions were reset. Targets not yet placed are ignored, and mode 0 leaves the stroke flags as
// they are.
long vmReplaceByAxes(tagVmMchStructures* model) {
    for (VmAxis* axes : {model->axes, model->specAxes}) {
        const int count = axes == model->axes ? VM_AXIS_COUNT : VM_SPEC_AXIS_COUNT;
        for (int i = 0; i < count; ++i)
            vmMoveAxisComps(&axes[i], 0, nullptr);
    }
    return vmWalkComponents(3, model, nullptr);
}

// The parent must have been placed first, as its accumulated rotation, world position and angles
// are read here. The component's own machine matrix, if it has one, goes into orientation and
// position but not into accRot, so it is not passed on to the children.
long vmPlaceComp(tagVmComponents* p, tagVmComponents* c) {
    const tagSLm4x4s* q = c->machine;
    c->accRot = vmMul(c->axisRot, p->accRot);
    c->accCentredRot = vmMul(c->centredAxisRot, p->accCentredRot);
    if (q) {
        c->orientation = vmMul(*q, c->accRot);
        c->placedOffset = vmPoint(c->curPos, *q);
    } else {
        c->orientation = c->accRot;
        c->placedOffset = c->curPos;
    }
    c->placedOffset = vmPoint(c->placedOffset, p->accRot);
    const tagSLm4x4s turn =
        q ? vmMul(vmMul(*q, c->centredAxisRot), p->accRot) : vmMul(c->centredAxisRot, p->accRot);
    // The last term is the shift caused by turning about a centre off the origin. With parent
    // position (100,0,0), no parent rotation or machine matrix, curPos (10,0,0) and a half turn
    // about Z around centre (5,0,0), the origin moves to (10,0,0) and the component to (120,0,0).
    c->worldPos = vmAdd(vmAdd(p->worldPos, c->placedOffset), vmPoint({0, 0, 0}, turn));
    c->accAngles = vmAdd(p->accAngles, c->curAngles);
    c->worldMatrix = vmMul(c->orientation, vmTranslation(c->worldPos));
    return 0;
}

// The frame part of anchoring. The world position is composed as vmPlaceComp composes it, so that the
// first axis move does not shift a component anchored by assembly points.
void vmInitialPlacement(tagVmComponents* p, tagVmComponents* c) {
    c->basePos = c->curPos = c->placedOffset = c->offset;
    c->curAngles = c->baseAngles;
    c->restPos = vmAdd(p->restPos, c->basePos);
    c->accBaseAngles = c->accAngles = vmAdd(p->accBaseAngles, c->baseAngles);
    c->axisRot = c->baseRot;
    // vmPlaceComp overwrites accAngles with a sum based on the parent's current angles; the sum of
    // base angles is the one to keep at rest. It also reads centredAxisRot, which is not set here
    // and must already be valid.
    const qxpos keep = c->accAngles;
    vmPlaceComp(p, c);
    c->accAngles = keep;
    c->initPlaced = 1;
    c->initOrientation = c->orientation;
}

// Returns 0 if nothing has to move, 1 if the model's stroke flag is set, and a negative code on
// failure. The stroke flag is not cleared here, so later moves go on returning 1 until it is reset
// elsewhere.
long vmTranslateModel(tagVmMchStructures* model, const double* values, const double* specValues, long flags) {
    // Both arrays are checked before anything is stored, so a rejected call leaves the model
    // exactly as it was.
    if (!finiteTargets(model->axes, VM_AXIS_COUNT, values, flags) ||
        !finiteTargets(model->specAxes, VM_SPEC_AXIS_COUNT, specValues, flags))
        return -200;
    model->moved = 0;
    model->collisionFound = 0;
    const bool a = setTargets(model->axes, VM_AXIS_COUNT, values, flags);
    const bool b = setTargets(model->specAxes, VM_SPEC_AXIS_COUNT, specValues, flags);
    if (!a && !b) return 0;
    model->moved = 1;
    const long result = moveAxes(model);
    // On failure lastPlaced stays at the previous completed move, so the next absolute target is
    // still measured from there.
    if (result < 0) return result;
    // Taken over after the move, because a hold at a limit may have changed value: lastPlaced must
    // be where the components stand, not what was asked for.
    for (VmAxis* axes : {model->axes, model->specAxes}) {
        const int count = axes == model->axes ? VM_AXIS_COUNT : VM_SPEC_AXIS_COUNT;
        for (int i = 0; i < count; ++i)
            if (axes[i].direction && axes[i].moved) axes[i].lastPlaced = axes[i].value;
    }
    return model->strokeExceeded == 1 ? 1 : result;
}

// ---------------------------------------------------------------------------------------------------------
// Exports

long vmlTranslate(long slot, const double* values, const double* specValues, long flags) {
    tagVmMchStructures* model;
    if (!values && !specValues) return -200;
    if (long r = vmCheckSlot(slot, model)) return r;
    return vmTranslateModel(model, values, specValues, flags);
}

static long axisOf(long slot, long axis, int count, bool spec, VmAxis*& out, tagVmMchStructures*& model) {
    // The unsigned comparison also rejects negative numbers, which become very large.
    if (static_cast<unsigned long>(axis) >= static_cast<unsigned long>(count)) return -200;
    if (long r = vmCheckSlot(slot, model)) return r;
    out = spec ? &model->specAxes[axis] : &model->axes[axis];
    return 0;
}

long vmlGetAxisCount(long slot) {
    tagVmMchStructures* model;
    if (long r = vmCheckSlot(slot, model)) return r;
    long n = 0;
    for (const VmAxis& a : model->axes)
        n += a.direction >= 1 && a.direction <= 12;
    return n;
}

long vmlGetAxisProperty(long slot, long axis, tagVmAxisElms* out) {
    VmAxis* a;
    tagVmMchStructures* model;
    if (!out) return -200;
    if (long r = axisOf(slot, axis, VM_AXIS_COUNT, false, a, model)) return r;
    out->direction = a->direction;
    for (int i = 0; i < 3; ++i)
        out->tilt[i] = a->tilt[i];
    out->lower = a->lower;
    out->upper = a->upper;
    out->limitCheck = a->limitCheck;
    out->name = a->name;
    return 0;
}

// The code selects the property: 300 direction, 301 limit check, 302 upper limit, 303 lower limit,
// 304 to 306 the tilt about X, Y and Z, 307 the name. A null text is accepted for the name alone.
long vmlSetAxisProperty(long slot, long axis, const wchar_t* text, long code) {
    VmAxis* a;
    tagVmMchStructures* model;
    if (long r = axisOf(slot, axis, VM_AXIS_COUNT, false, a, model)) return r;
    if (code < 300 || code > 307) return -200;
    if (!text && code != 307) return -200;
    // A limit may be infinite (no limit on that side), as a machine file may give it, but never no
    // number; a tilt angle must be finite. Either would leave a model that can no longer be saved.
    const double value = code >= 302 && code <= 306 ? vmWtof(text) : 0.0;
    if (std::isnan(value) || (code >= 304 && !std::isfinite(value))) return -200;
    switch (code) {
    case 300: {
        const long d = vmWtol(text);
        // A number outside 0 to 12 leaves the direction unchanged, and the call still returns 0.
        if (d >= 0 && d <= 12) a->direction = static_cast<int32_t>(d);
        break;
    }
    case 301:
        // The first character alone decides, so "01" switches the check off just as "0" does.
        a->limitCheck = text[0] == L'0' ? 0 : 1;
        break;
    case 302:
        a->upper = value;
        break;
    case 303:
        a->lower = value;
        break;
    case 304:
    case 305:
    case 306:
        a->tilt[code - 304] = value;
        // The frame caches the tilt, so without this the axis would keep moving along its old
        // direction.
        vmCalcAxisFrame(model, a);
        break;
    default:
        vmCopyName(a->name, text, VM_NAME_LENGTH);
        break;
    }
    model->modified = 1;
    return 0;
}

// Lets a caller list the components by counting k up from 0: 1 means an entry was found, 0 that k
// is past the end.
long vmlGetAxisComponet(long slot, long axis, long k, long* id, qxpos* centre) {
    VmAxis* a;
    tagVmMchStructures* model;
    if (long r = axisOf(slot, axis, VM_AXIS_COUNT, false, a, model)) return r;
    VmAxisComp* e = a->comps;
    for (long i = 0; e && i < k; ++i)
        e = e->next;
    // A negative k skips the loop and would otherwise return the first entry.
    if (!e || k < 0) return 0;
    if (id) *id = e->id;
    if (centre) *centre = e->centre;
    return 1;
}

long vmlSetAxisComponet(long slot, long axis, long id, const qxpos* centre) {
    VmAxis* a;
    tagVmMchStructures* model;
    if (long r = axisOf(slot, axis, VM_AXIS_COUNT, false, a, model)) return r;
    if (long r = vmAddAxisComp(a, id, centre)) return r;
    model->modified = 1;
    // Binding makes the new entry take part in the next move. An id that belongs to no component
    // of the model is dropped again here, and the call still returns 0.
    vmBindAxisComps(model, a);
    return 0;
}

long vmlDeleteAxisComponet(long slot, long axis, long id) {
    VmAxis* a;
    tagVmMchStructures* model;
    if (long r = axisOf(slot, axis, VM_AXIS_COUNT, false, a, model)) return r;
    vmRemoveAxisComp(a, id);
    model->modified = 1;
    return 0;
}

static long getValue(long slot, long axis, bool spec, double* value) {
    VmAxis* a;
    tagVmMchStructures* model;
    if (!value) return -200;
    if (long r = axisOf(slot, axis, spec ? VM_SPEC_AXIS_COUNT : VM_AXIS_COUNT, spec, a, model)) return r;
    // An axis that is not in use has no value to report, so it gets its own code, apart from the
    // one for a bad argument.
    if (a->direction == 0) return -22001;
    *value = a->value;
    return 0;
}

long vmlGetAxisValue(long slot, long axis, double* value) {
    return getValue(slot, axis, false, value);
}
long vmlGetSpecAxisValue(long slot, long axis, double* value) {
    return getValue(slot, axis, true, value);
}

// Entries of axes not in use are not written and keep what the caller had in them; getAllDirs,
// which fills its whole array, tells which ones these are.
static long getAllValues(long slot, bool spec, double* values) {
    tagVmMchStructures* model;
    if (!values) return -200;
    if (long r = vmCheckSlot(slot, model)) return r;
    const VmAxis* axes = spec ? model->specAxes : model->axes;
    const int count = spec ? VM_SPEC_AXIS_COUNT : VM_AXIS_COUNT;
    for (int i = 0; i < count; ++i)
        if (axes[i].direction) values[i] = axes[i].value;
    return 0;
}

long vmlGetAllAxisValue(long slot, double* values) {
    return getAllValues(slot, false, values);
}
long vmlGetAllSpecAxisValue(long slot, double* values) {
    return getAllValues(slot, true, values);
}

static long getDir(long slot, long axis, bool spec, long* direction) {
    VmAxis* a;
    tagVmMchStructures* model;
    if (!direction) return -200;
    if (long r = axisOf(slot, axis, spec ? VM_SPEC_AXIS_COUNT : VM_AXIS_COUNT, spec, a, model)) return r;
    *direction = a->direction;
    return 0;
}

long vmlGetAxisDir(long slot, long axis, long* direction) {
    return getDir(slot, axis, false, direction);
}
long vmlGetSpecAxisDir(long slot, long axis, long* direction) {
    return getDir(slot, axis, true, direction);
}

static long getAllDirs(long slot, bool spec, long* directions) {
    tagVmMchStructures* model;
    if (!directions) return -200;
    if (long r = vmCheckSlot(slot, model)) return r;
    const VmAxis* axes = spec ? model->specAxes : model->axes;
    const int count = spec ? VM_SPEC_AXIS_COUNT : VM_AXIS_COUNT;
    for (int i = 0; i < count; ++i)
        directions[i] = axes[i].direction;
    return 0;
}

long vmlGetAllAxisDir(long slot, long* directions) {
    return getAllDirs(slot, false, directions);
}
long vmlGetAllSpecAxisDir(long slot, long* directions) {
    return getAllDirs(slot, true, directions);
}

// The type is 1 for rotary, 0 for linear and -1 for an axis not in use; the return value reports
// just the success of the call.
long vmlGetAxisMoveType(long slot, long axis, long* type) {
    VmAxis* a;
    tagVmMchStructures* model;
    if (!type) return -200;
    if (long r = axisOf(slot, axis, VM_AXIS_COUNT, false, a, model)) return r;
    *type = isRotary(a->direction) ? 1 : (a->direction >= 1 && a->direction <= 6 ? 0 : -1);
    return 0;
}

// Returns 1 for rows 0 to 12 and 0 outside them, so a caller can read the table until 0 comes
// back. Null outputs are skipped; word needs room for 256 characters.
long vmlGetMoveDirDefLang(long row, long* code, wchar_t* word, int16_t* rotary) {
    if (row < 0 || row > 12) return 0;
    const VmWord& w = kVmMoveDirWords[row];
    if (code) *code = w.code;
    if (word) vmCopyName(word, w.word, 256);
    if (rotary) *rotary = isRotary(w.code) ? 1 : 0;
    return 1;
}

long vmlSetMchAxisAngle(long slot, const qxpos* angles) {
    tagVmMchStructures* model;
    if (!angles) return -200;
    if (long r = vmCheckSlot(slot, model)) return r;
    // An infinite angle or one that is no number would spread through the machine matrix and its
    // inverse into the axis frames.
    if (!std::isfinite(angles->x) || !std::isfinite(angles->y) || !std::isfinite(angles->z)) return -200;
    const long r = vmSetMachineAngles(model, angles);
    if (r == 0) model->modified = 1;
    return r;
}

long vmlGetMchAxisAngle(long slot, qxpos* angles) {
    tagVmMchStructures* model;
    if (!angles) return -200;
    if (long r = vmCheckSlot(slot, model)) return r;
    *angles = model->machineAngles;
    return 0;
}

// Sets a display option; unlike the property setters, it does not mark the model as modified.
long vmlSetShowAxisNo(long slot, long axis) {
    tagVmMchStructures* model;
    if (static_cast<unsigned long>(axis) >= VM_AXIS_COUNT) return -200;
    if (long r = vmCheckSlot(slot, model)) return r;
    model->options.shownAxis = static_cast<int32_t>(axis);
    return 0;
}

// The caller's buffer must hold VM_PATH_LENGTH characters, since no size is passed in.
long vmlGetMsfFilePath(long slot, wchar_t* path) {
    tagVmMchStructures* model;
    if (!path) return -200;
    if (long r = vmCheckSlot(slot, model)) return r;
    vmCopyName(path, model->path, VM_PATH_LENGTH);
    return 0;
}
