// Component shapes: primitives and shape files turned into facet sets, the shape store, and anchoring by
// assembly points.
#include "machmodel/model/vmmodel.h"

#include <cwchar>
#include <filesystem>
#include <string>

#include "cadbridge/cadbridge.h"
#include "common/QxFile.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slcrp.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slutil.h"
#include "platform/FileSystem.h"

namespace {

constexpr qxpos kOrigin{0, 0, 0};

// Returns a set that the caller owns, or null. A null with failure still 0 means a builder refused
// the sizes or the type is not listed, and vmBuildCompShape then reports -21101. A non-zero
// failure carries the code of the box shift. The slots of size are shared unevenly: the box takes
// 0, 1 and 4, while the round and prismatic shapes take theirs from 1 upwards.
tagfacets* buildPrimitive(const tagVmComponents* c, long& failure) {
    const double* s = c->size;
    // Counts come from the file: one that no long holds (or NaN) becomes -1, which the builders refuse.
    auto n = [&](int i) { return s[i] > -1e18 && s[i] < 1e18 ? static_cast<long>(s[i]) : -1L; };
    failure = 0;
    switch (c->primType) {
    case VM_PRIM_BOX: {
        tagfacets* set = slBoxFacets(s[0], s[1], s[4]);
        if (!set) return nullptr;
        // The box is shifted by half its sizes so that its centre lies on the origin, which the
        // signs in vmGetAssemblyPoint count on. Sizes 100, 60 and 40 give a shift of -50, -30,
        // -20.
        if (long r = slTransFacets(set, {-s[0] / 2, -s[1] / 2, -s[4] / 2})) {
            slDestroyFacets(set);
            failure = r;
            return nullptr;
        }
        return set;
    }
    case VM_PRIM_CYLINDER:
        return slCylinderFacets(s[1], s[5]);
    case VM_PRIM_CYLINDEREX:
        return slCylinderExFacets(s[1], s[2], s[5], n(10), s[11]);
    case VM_PRIM_CONE:
        return slConeFacets(s[1], s[2], s[5]);
    case VM_PRIM_CONEEX:
        return slConeExFacets(s[1], s[2], s[3], s[5], n(10), s[11]);
    case VM_PRIM_PRISM:
        return slPrismFacets(s[1], s[5], n(8), s[9]);
    case VM_PRIM_PRISMEX:
        return slPrismExFacets(s[1], s[2], s[5], n(8), s[9], n(10), s[11]);
    case VM_PRIM_PYRAMID:
        return slPyramidFacets(s[1], s[2], s[5], n(8), s[9]);
    case VM_PRIM_PYRAMIDEX:
        return slPyramidExFacets(s[1], s[2], s[3], s[5], n(8), s[9], n(10), s[11]);
    case VM_PRIM_FILLET:
        return slFilletFacets(s[1], s[12]);
    case VM_PRIM_FILLETEX:
        return slFilletExFacets(s[1], s[12], s[2], n(10), s[11]);
    default:
        return nullptr;
    }
}

// Must list the same types as the switch in buildPrimitive. A type missing here falls through
// vmBuildCompShape with result 0 and no shape built; one listed only here ends as -21101.
bool isPrimitive(long type) {
    switch (type) {
    case VM_PRIM_BOX:
    case VM_PRIM_CYLINDER:
    case VM_PRIM_CYLINDEREX:
    case VM_PRIM_CONE:
    case VM_PRIM_CONEEX:
    case VM_PRIM_PRISM:
    case VM_PRIM_PRISMEX:
    case VM_PRIM_PYRAMID:
    case VM_PRIM_PYRAMIDEX:
    case VM_PRIM_FILLET:
    case VM_PRIM_FILLETEX:
        return true;
    default:
        return false;
    }
}

// STEP has no case of its own in vmBuildCompShape and is taken by the default branch, so a type
// added here without a case there would go to readStep.
bool isShapeFile(long type) {
    return type == VM_PRIM_STL || type == VM_PRIM_RVL || type == VM_PRIM_DXF || type == VM_PRIM_SWP ||
           type == VM_PRIM_STEP;
}

// The profile object is just a stage on the way to facets and is destroyed on success and failure
// alike once it has been created. The facet set passes to the caller.
tagfacets* readRevolved(const wchar_t* path, long kind) {
    tagRvls* rvl = slCreateRvl();
    if (!rvl) return nullptr;
    tagfacets* set = nullptr;
    if (slBuildRvl(rvl, kind, 1.0, 1.0, 1.0, path, 0) == 0) {
        set = slCreateFacets(0);
        if (set && slCnvRvlToFacets(set, rvl, 0.0) != 0) set = slDestroyFacets(set);
    }
    slDestroyRvl(rvl);
    return set;
}

// The converter writes a facet file and puts its path into output, which is then read like an STL.
// For this type size[1] and size[2] are converter arguments, not dimensions of a primitive.
tagfacets* readStep(const tagVmComponents* c) {
    OCCExecute converter(c->size[1], c->size[2]);
    wchar_t output[VM_PATH_LENGTH] = {};
    if (converter.Perform(c->shapePath, output, 1) != 0) return nullptr;
    return slBuildFacetsSTL(output, 0, kOrigin);
}

} // namespace

// Reads an STL shape through its enciphered companion, which is written first when it is missing or stale.
tagfacets* vmReadCompStl(const wchar_t* path, qxpos origin) {
    wchar_t given[VM_PATH_LENGTH];
    vmCopyName(given, path, VM_PATH_LENGTH);
    wchar_t chosen[VM_PATH_LENGTH] = {};
    // The result steers the rest: a negative value ends the read, 1 means the chosen file must be
    // encoded first and its crp companion read instead, and other values leave the chosen file as
    // it is.
    const long selected = slSelectFileFormat(given, chosen);
    if (selected < 0) return nullptr;
    if (selected == 1) {
        if (slEncodeFile(chosen) != 0) return nullptr;
        wchar_t companion[VM_PATH_LENGTH] = {};
        if (slChangeFileExtent(chosen, companion, L"crp") != 0) return nullptr;
        vmCopyName(chosen, companion, VM_PATH_LENGTH);
    }
    std::wstring temporary;
    if (CQxFile::MakeTempFileName(L"stl", temporary)) {
        std::error_code ec;
        // On this path the error code overload keeps a failed removal from throwing, so the caller
        // still gets null for the failed decoding.
        if (slDecodeFile(chosen, temporary.c_str(), 1) != 0) {
            std::filesystem::remove(platform::NativePath(temporary), ec);
            return nullptr;
        }
        tagfacets* set = slBuildFacetsSTL(temporary.c_str(), 0, origin);
        std::filesystem::remove(platform::NativePath(temporary)); // a failure is raised, as for any removal
        return set;
    }
    // Reached only when no temporary name could be made, so nothing can be decoded. The chosen
    // file is then the enciphered one, and a plain stl of the same name must exist beside it.
    if (selected == 0) {
        wchar_t plain[VM_PATH_LENGTH] = {};
        if (slChangeFileExtent(chosen, plain, L"stl") != 0 || !CQxFile::Exists(plain)) return nullptr;
        return slBuildFacetsSTL(plain, 0, origin);
    }
    return slBuildFacetsSTL(path, 0, origin);
}

// Builds the new set completely before touching the store, so an error return leaves the former
// facets in place. A type that is neither a primitive nor a shape file returns 0 and changes
// nothing.
long vmBuildCompShape(tagVmComponents* c) {
    if (!c) return -200;
    const long type = c->primType;
    tagfacets* set = nullptr;
    // Clears the extents and boxes but not c->shape. Components made by attach have this type and
    // hold facets that came from a record.
    if (type == VM_PRIM_NONE) {
        c->extents[0] = c->extents[1] = c->extents[2] = 0;
        c->localBox = {};
        c->boxCentre = {};
        return 0;
    }
    if (isPrimitive(type)) {
        long failure = 0;
        set = buildPrimitive(c, failure);
        if (failure) return failure;
        if (!set) return -21101;
    } else if (isShapeFile(type)) {
        if (c->shapePath[0] == 0) return -5;
        switch (type) {
        case VM_PRIM_STL:
            set = vmReadCompStl(c->shapePath, kOrigin);
            break;
        case VM_PRIM_RVL:
            set = readRevolved(c->shapePath, RVL_BUILD_PROFILE_FILE);
            break;
        case VM_PRIM_DXF:
            set = readRevolved(c->shapePath, RVL_BUILD_DXF);
            break;
        case VM_PRIM_SWP:
            set = slBuildFacetsSweep(c->shapePath, 0, kOrigin);
            break;
        default:
            set = readStep(c);
            break;
        }
        if (!set) return -21101;
        // The extents are taken before the offset matrix is applied, so they measure the shape in
        // its own frame. A part 100 long in X keeps 100 here even if the matrix turns it towards
        // Y.
        c->extents[0] = set->max.x - set->min.x;
        c->extents[1] = set->max.y - set->min.y;
        c->extents[2] = set->max.z - set->min.z;
    } else {
        return 0;
    }
    // The order matters: the bounds and the collision tree describe the vertices as they stand, so
    // both must follow the transformation.
    slMultiM4x4Facets(set, &c->offsetAngleMatrix);
    slSetMinMaxFacets(set);
    if (long r = slBuildAABBTreeModelFacets(set)) {
        slDestroyFacets(set);
        c->localBox = {};
        c->boxCentre = {};
        return r;
    }
    c->colShapeKind = 1;
    // From here the store owns the set and frees the one it held before. vmCalcColBox comes after,
    // as it works from the component with its new shape.
    vmSetShapeFacets(c->shape, set);
    vmCalcColBox(c);
    return 0;
}

// Gives the point in the component's frame, turned by the matrix when there is one. Types other
// than box and cylinder, and indices out of range, yield the origin passed through that matrix.
qxpos vmGetAssemblyPoint(long type, long index, const double* e, const tagSLm4x4s* matrix) {
    qxpos p{0, 0, 0};
    const double hx = e[0] / 2, hy = e[1] / 2, hz = e[2] / 2;
    if (type == VM_PRIM_BOX && index >= 0 && index <= 26) {
        // Signs of X, Y, Z per index: front -Y, back +Y, left -X, right +X, bottom -Z, top +Z.
        static const signed char kSigns[27][3] = {
            {0, 0, 0},   {0, 0, -1},  {0, 0, 1},  {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
            {-1, -1, 0}, {1, -1, 0},  {1, 1, 0},  {-1, 1, 0},   {-1, -1, 1}, {1, -1, 1}, {1, 1, 1},
            {-1, 1, 1},  {0, -1, -1}, {1, 0, -1}, {0, 1, -1},   {-1, 0, -1}, {0, -1, 1}, {1, 0, 1},
            {0, 1, 1},   {-1, 0, 1},  {0, -1, 0}, {1, 0, 0},    {0, 1, 0},   {-1, 0, 0}};
        // Indices 3 to 6 are the bottom corners, 7 to 10 the middles of the upright edges, 11 to
        // 14 the top corners, 15 to 22 the middles of the bottom and top edges, and 23 to 26 the
        // side faces. With extents 100, 60, 40, index 5 gives (50, 30, -20).
        p = {kSigns[index][0] * hx, kSigns[index][1] * hy, kSigns[index][2] * hz};
    } else if (type == VM_PRIM_CYLINDER && index >= 0 && index <= 2) {
        // Unlike the box, a cylinder stands on Z 0. With a height of 80, index 0 is the middle at
        // 40, 1 the base at 0 and 2 the top at 80.
        const double z[3] = {hz, 0, e[2]};
        p = {0, 0, z[index]};
    }
    return matrix ? vmPoint(p, *matrix) : p;
}

// Moves the component so that its own point meets the parent's point. An offset Z of 10, a parent
// point at 20 and an own point at -20 give 10 + 20 + 20 = 50. Both shapes must be built first,
// since the points come from their extents.
long vmAnchorComp(tagVmComponents* c, tagVmComponents* parent) {
    if (!c || !parent) return -21004;
    qxpos own{0, 0, 0}, onParent{0, 0, 0};
    if (c->ownAssmp >= 0) {
        own = vmGetAssemblyPoint(c->primType, c->ownAssmp, c->extents, &c->offsetAngleMatrix);
        // A used index is set to -1 because its effect is now part of the offset; otherwise a
        // second call would add the same shift again.
        c->ownAssmp = -1;
        c->assemblyVec = own;
    }
    if (c->parentAssmp >= 0) {
        onParent =
            vmGetAssemblyPoint(parent->primType, c->parentAssmp, parent->extents, &parent->offsetAngleMatrix);
        c->parentAssmp = -1;
    }
    c->offset = vmSub(vmAdd(c->offset, onParent), own);
    vmInitialPlacement(parent, c);
    return 0;
}

// Takes ownership of the facets and drops the other shapes. Stock, revolved and brep pointers are
// cleared without being freed because the store merely borrows them. Callers that want those must
// set them after this call.
long vmSetShapeFacets(tagVmCompShape* store, tagfacets* facets) {
    if (!store) return -200;
    if (store->facets && store->facets != facets) slDestroyFacets(store->facets);
    store->facets = facets;
    store->stock = nullptr;
    store->rvl = nullptr;
    store->rvlFacets = nullptr;
    store->brep = nullptr;
    return 0;
}

long vmGetShapeKind(const tagVmCompShape* store) {
    if (!store) return -200;
    const int present = (store->facets != nullptr) + (store->stock != nullptr) + (store->rvl != nullptr) +
                        (store->brep != nullptr);
    // A store with several shapes has no single kind, so it gets an error instead of the first
    // match. The facets of the revolved shape do not count.
    if (present > 1) return -21005;
    if (store->facets) return 1;
    if (store->stock) return 2;
    if (store->rvl) return 3;
    if (store->brep) return 4;
    return 0;
}

// Frees just the three facet sets the store owns; borrowed pointers are left to whoever supplied
// them.
void vmFreeShapeStore(tagVmCompShape* store) {
    if (!store) return;
    slDestroyFacets(store->facets);
    slDestroyFacets(store->part1);
    slDestroyFacets(store->part2);
    delete store;
}

// ---------------------------------------------------------------------------------------------------------
// Exports

long vmlUpdateCompShape(long slot, long id) {
    // The unsigned casts let one comparison reject negative values too: -1 becomes a huge number.
    if (static_cast<unsigned long>(slot) > 3 || static_cast<unsigned long>(id) > 99) return -200;
    tagVmMchStructures* model;
    if (long r = vmCheckSlot(slot, model)) return r;
    if (id == 0) return 0;
    VmCompNode* node = vmFindComp(model->list, id);
    if (!node) return -22003;
    tagVmComponents* parent = node->parent ? node->parent->comp : model->list->comp;
    // Build before anchoring, since anchoring reads extents that the build may change.
    if (long r = vmBuildCompShape(node->comp)) return r;
    if (long r = vmAnchorComp(node->comp, parent)) return r;
    vmReplaceByAxes(model); // anchoring put the component at its initial placement
    if (long r = vmSetColShapeKind(node->comp, 0)) return r;
    return vmPlaceColBox(model, node->comp);
}

// A null type is a call without effect that returns 0. Null sizes set the sizes to 0. The new
// values are stored before the build, so they remain in the component when the build fails.
long vmlSetCompShapeProperty(long slot, long id, const long* type, const double* sizes, const wchar_t* path) {
    tagVmMchStructures* model;
    if (long r = vmCheckSlot(slot, model)) return r;
    VmCompNode* node = vmFindComp(model->list, id);
    if (!node) return -22003;
    tagVmComponents* c = node->comp;
    if (!c) return -21004;
    if (!type) return 0;
    c->primType = static_cast<int32_t>(*type);
    for (int i = 0; i < VM_SIZE_VALUES; ++i)
        c->size[i] = sizes ? sizes[i] : 0.0;
    vmCopyName(c->shapePath, path, VM_PATH_LENGTH);
    if (long r = vmBuildCompShape(c)) return r;
    // The root has no parent to anchor to: its shape is rebuilt and nothing moves.
    if (node->parent) {
        if (long r = vmAnchorComp(c, node->parent->comp)) return r;
        vmReplaceByAxes(model); // anchoring put the component at its initial placement
    }
    if (long r = vmSetColShapeKind(c, 0)) return r;
    vmPlaceColBox(model, c);
    // Components attached at run time have IDs from 1000 upwards, and changing their shape does
    // not mark the model as modified.
    if (id >= 0 && id <= 99) model->modified = 1;
    return 0;
}

// ID 0 returns 0 with the outputs untouched. Otherwise sizes must have room for VM_SIZE_VALUES
// numbers and path for VM_PATH_LENGTH characters.
long vmlGetCompShapeProperty(long slot, long id, long* type, double* sizes, wchar_t* path) {
    if (!type || !sizes || !path || static_cast<unsigned long>(slot) > 3 ||
        static_cast<unsigned long>(id) > 99)
        return -200;
    tagVmMchStructures* model;
    if (long r = vmCheckSlot(slot, model)) return r;
    if (id == 0) return 0;
    VmCompNode* node = vmFindComp(model->list, id);
    if (!node || !node->comp) return -22003;
    *type = node->comp->primType;
    for (int i = 0; i < VM_SIZE_VALUES; ++i)
        sizes[i] = node->comp->size[i];
    vmCopyName(path, node->comp->shapePath, VM_PATH_LENGTH);
    return 0;
}
