// Component records: allocation with defaults, release, the collision shape kind and the boxes.
#include "machmodel/model/vmmodel.h"

#include <cmath>
#include <new>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"

void vmInitCompRecord(tagVmComponents* comp) {
    const tagSLm4x4s one = vmIdentity();
    for (tagSLm4x4s* m :
         {&comp->baseRot, &comp->axisRot, &comp->orientation, &comp->initOrientation, &comp->centredAxisRot,
          &comp->accCentredRot, &comp->worldMatrix, &comp->accRot, &comp->offsetAngleMatrix})
        *m = one;
    comp->machine = comp->machineInv = nullptr;
    comp->name[0] = 0;
    comp->primType = VM_PRIM_BOX;
    for (int i = 0; i < 3; ++i)
        comp->extents[i] = 100.0;
    comp->size[0] = comp->size[1] = comp->size[4] = 100.0;
    for (int i = 0; i < 3; ++i)
        comp->colour[i] = comp->colour2[i] = 0.8f;
    comp->colour[3] = comp->colour2[3] = 0.0f;
    comp->place = vmPlaceComp;
    comp->drawKind = 1;
    comp->status = 0;
    comp->movedFlags = 0;
    comp->transparent = 0;
    comp->colCheck = 0;
    comp->show = 1;
    comp->showState = 1;
    comp->colShapeKind = 1;
    comp->ownAssmp = comp->parentAssmp = -1;
}

tagVmComponents* vmNewCompRecord() {
    auto* comp = new (std::nothrow) tagVmComponents{};
    if (!comp) return nullptr;
    comp->shape = new (std::nothrow) tagVmCompShape{};
    if (!comp->shape) {
        delete comp;
        return nullptr;
    }
    vmInitCompRecord(comp);
    return comp;
}

void vmFreeCompRecord(tagVmComponents* comp) {
    if (!comp) return;
    vmFreeShapeStore(comp->shape);
    if (comp->setPoints) {
        for (int i = 0; i < comp->setPointCount; ++i)
            delete comp->setPoints[i];
        delete[] comp->setPoints;
    }
    delete comp;
}

long vmSetColShapeKind(tagVmComponents* comp, long kind) {
    if (!comp) return -21004;
    if (kind >= 1 && kind <= 4) {
        comp->colShapeKind = static_cast<int32_t>(kind);
    } else if (kind != 0) {
        const long found = vmGetShapeKind(comp->shape);
        if (found >= 0) comp->colShapeKind = static_cast<int32_t>(found);
    }
    return vmCalcColBox(comp);
}

static void boxFromFacets(tagVmComponents* comp, const tagfacets* set) {
    if (!set) return;
    comp->localBox = {set->min.x, set->min.y, set->min.z, set->max.x, set->max.y, set->max.z};
}

long vmCalcColBox(tagVmComponents* comp) {
    if (!comp) return -21004;
    tagVmCompShape* s = comp->shape;
    switch (comp->colShapeKind) {
    case 1:
        if (s) boxFromFacets(comp, s->facets);
        break;
    case 2:
        if (s && s->stock) {
            qxpos lo, hi;
            slMinMaxBass(&lo, &hi, s->stock);
            tagMinMax3 box{lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
            slRotate3DMinMaxD(&box, &s->stock->mRot);
            comp->localBox = box;
        }
        break;
    case 3:
        if (s) boxFromFacets(comp, s->rvlFacets);
        break;
    default:
        break;
    }
    const tagMinMax3& b = comp->localBox;
    comp->boxCentre = {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2, (b.zmin + b.zmax) / 2};
    return 0;
}

long vmPlaceColBox(tagVmMchStructures* model, tagVmComponents* comp) {
    if (!model || !comp) return -200;
    const tagMinMax3& l = comp->localBox;
    const qxpos r = comp->restPos;
    comp->worldBox = {l.xmin + r.x, l.ymin + r.y, l.zmin + r.z, l.xmax + r.x, l.ymax + r.y, l.zmax + r.z};
    const tagMinMax3& w = comp->worldBox;
    qxpos& lo = model->worldMin;
    qxpos& hi = model->worldMax;
    lo = {std::fmin(lo.x, w.xmin), std::fmin(lo.y, w.ymin), std::fmin(lo.z, w.zmin)};
    hi = {std::fmax(hi.x, w.xmax), std::fmax(hi.y, w.ymax), std::fmax(hi.z, w.zmax)};
    model->worldCentre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    const qxpos d = vmSub(hi, model->worldCentre);
    model->worldRadius = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 0;
}

static long setColShape(long slot, bool spec, long id, long kind) {
    if (id == 0) return -200;
    tagVmMchStructures* model;
    if (long r = vmCheckSlot(slot, model)) return r;
    VmCompNode* node =
        spec ? vmFindSpecComp(model->list, static_cast<uint32_t>(id)) : vmFindComp(model->list, id);
    if (!node) return -22003;
    vmSetColShapeKind(node->comp, kind);
    vmPlaceColBox(model, node->comp);
    return 0;
}

long vmlSetColCheckCompShape(long slot, long id, long kind) {
    return setColShape(slot, false, id, kind);
}

long vmlSetColCheckSpecCompShape(long slot, long specId, long kind) {
    return setColShape(slot, true, specId, kind);
}
