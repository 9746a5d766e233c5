// Part meshes of attachments: STL and STEP part files (STEP converted by cadbridge) and the
// primitive heads and blocks.
#include "toolform/qxltoollib.h"

#include "cadbridge/cadbridge.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slprimitives.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Builds the meshes for the three part slots of an attachment and measures their extents. For each
// slot the old mesh is destroyed, a part file goes through the converter, and the new mesh comes
// from the resulting STL file or, for slot 0 of the primitive kinds, from shapes sized by the
// definition's values. One part builder serves both this path and the call that takes a loose
// block of values. A slot may end up without a mesh, so the helpers and the extent loop accept
// null.
constexpr double kDeg = 0.017453292519943295;
constexpr double kHalfPi = 1.5707963267948966;

tagSLm4x4s RotY(double radians) {
    tagSLm4x4s m;
    slM4x4pRotY(&m, radians);
    return m;
}
tagSLm4x4s RotX(double radians) {
    tagSLm4x4s m;
    slM4x4pRotX(&m, radians);
    return m;
}
tagSLm4x4s RotZ(double radians) {
    tagSLm4x4s m;
    slM4x4pRotZ(&m, radians);
    return m;
}
tagSLm4x4s Tn(double x, double y, double z) {
    tagSLm4x4s m;
    slM4x4pTransn(&m, x, y, z);
    return m;
}
tagSLm4x4s Ti(double x, double y, double z) {
    tagSLm4x4s m;
    slM4x4pTransi(&m, x, y, z);
    return m;
}

tagfacets* Transformed(tagfacets* set, const tagSLm4x4s& m) {
    if (set) slMultiM4x4Facets(set, &m);
    return set;
}

tagfacets* Moved(tagfacets* set, double z) {
    if (set) slTransFacets(set, qxpos{0, 0, z});
    return set;
}

// Takes over the part and destroys it whether or not there is a body to join, so the caller must
// not use it afterwards. A null part leaves the body as it is.
void Merge(tagfacets*& body, tagfacets* part) {
    if (!part) return;
    if (body) slCombineFacets(&body, part);
    slDestroyFacets(part);
}

tagfacets* AngleHead(const double* p) {
    // The split of 24 applies to the primitives built up to the reset below; a return added in
    // between would skip that reset.
    slSetPrimitiveCircleSplit(24);
    tagfacets* body =
        Transformed(slCylinderFacets(p[4], p[0] + p[6]), slM4x4Concate(RotY(kHalfPi), Tn(p[0], 0, -p[2])));
    const double h = std::fabs(p[2]);
    // A body that reaches within half of p[4] of the full depth becomes one cylinder. With p[2] =
    // 100 and p[4] = 40 the limit is 80: p[5] = 85 gives a single cylinder of 100, while p[5] = 60
    // gives a body of 60 and below it a neck of 40 with a quarter of p[3].
    if (p[5] >= h - 0.5 * p[4]) {
        Merge(body, Moved(slCylinderFacets(p[3], h), -p[2]));
    } else {
        Merge(body, Moved(slCylinderFacets(p[3], p[5]), -p[5]));
        Merge(body, Moved(slCylinderFacets(0.25 * p[3], h - p[5]), -h));
    }
    slResetPrimitiveCircleSplit();
    return body;
}

tagfacets* TiltedHead(const double* p) {
    slSetPrimitiveCircleSplit(24);
    tagfacets* body = Moved(slCylinderFacets(p[0], p[2]), -p[2]);
    // The sphere part sits at z = -p[2], where the arm starts, and its angle range switches sides
    // at 90 degrees: p[4] = 60 gives 150 to 180, p[4] = 120 gives 0 to 30.
    const bool low = p[4] <= 90;
    tagfacets* zone = Transformed(slSpherePartFacets(0.5 * p[0], low ? p[4] + 90 : 0, low ? 180 : p[4] - 90),
                                  slM4x4Concate(RotX(kHalfPi), Tn(0, 0, -p[2])));
    tagfacets* arm =
        Transformed(slCylinderFacets(p[1], p[3]), slM4x4Concate(RotY(-(p[4] + 90) * kDeg), Tn(0, 0, -p[2])));
    Merge(body, arm);
    Merge(body, zone);
    slResetPrimitiveCircleSplit();
    return body;
}

bool UsesFiles(int32_t kind) {
    switch (kind) {
    case kAttachStl:
    case kAttachStep:
    case kAttachStdStl:
    case kAttachStdStep:
        return true;
    default:
        return (kind & 0x20000000) != 0;
    }
}

// The mesh of one part; `file` is the STL file that holds the part (for file parts).
tagfacets* BuildPart(const tagAttachDef& def, int part, const wchar_t* file) {
    const double* p = def.values;
    tagfacets* mesh = nullptr;
    // The second test keeps the not-defined kind from counting as universal, whatever bits its
    // code carries.
    const bool universal = (def.kind & 0x20000000) != 0 && def.kind != kAttachNotDefined;
    // Slot 2 comes from a file for every kind, slot 1 only for universal kinds. A file slot with
    // an empty path yields null and does not fall back to a primitive.
    if (part == 2 || (part == 0 && UsesFiles(def.kind)) || (part == 1 && universal)) {
        if (file && *file) mesh = slBuildFacetsSTL(file, 2, qxpos{0, 0, 0});
    } else if (part == 0) {
        switch (def.kind) {
        case kAttachStdType1:
            mesh = AngleHead(p);
            break;
        case kAttachStdType2:
            mesh = TiltedHead(p);
            break;
        case kAttachStdBox: {
            // The order matters: the shift by half the width, half the depth and the height comes
            // first, so p[6] and p[7] turn the box about that pivot, and the offset p[3] to p[5]
            // comes last, so it is not turned itself.
            const tagSLm4x4s m = slM4x4Concate(
                slM4x4Concate(slM4x4Concate(Ti(0.5 * p[0], 0.5 * p[1], p[2]), RotY(p[6] * kDeg)),
                              RotZ(p[7] * kDeg)),
                Tn(p[3], p[4], p[5]));
            mesh = Transformed(slBoxFacets(p[0], p[1], p[2]), m);
            break;
        }
        case kAttachStdCyl: {
            const tagSLm4x4s m = slM4x4Concate(
                slM4x4Concate(slM4x4Concate(Ti(0, 0, p[1]), RotY(p[5] * kDeg)), RotZ(p[6] * kDeg)),
                Tn(p[2], p[3], p[4]));
            mesh = Transformed(slCylinderFacets(p[0], p[1]), m);
            break;
        }
        default:
            break;
        }
    }
    if (mesh) slBuildAABBTreeModelFacets(mesh);
    return mesh;
}

} // namespace

long qxlBuildAttachmentFacet(tagAttachment* attachment) {
    if (!attachment || !attachment->definition) return -1001;
    attachment->state = 2;
    tagAttachDef& def = *attachment->definition;
    for (int i = 0; i < 3; ++i) {
        attachment->parts[i] = slDestroyFacets(attachment->parts[i]);
        const wchar_t* file = def.partFiles[i];
        wchar_t stl[260] = {};
        bool converted = false;
        // An empty path skips the conversion but still reaches the part builder, because the
        // primitive kinds need no file.
        if (*file) {
            // The fixed part (index 2) is always an STL file; its converter gets the first part's angle and
            // the first spare value.
            OCCExecute converter(i < 2 ? def.linearDeflection[i] : def.angularDeflection[0],
                                 i < 2 ? def.angularDeflection[i] : def.spare[0]);
            // A part that cannot be converted keeps its path and gets no mesh.
            if (converter.Perform(file, stl, 1) != 0) continue;
            // Only a path that differs from the input is a temporary file. Without this test the
            // removal below would delete the STL file that the definition itself names.
            converted = std::wcscmp(stl, file) != 0;
        }
        attachment->parts[i] = BuildPart(def, i, stl);
        // The converted STL was only needed for the mesh; the definition keeps the STEP path.
        if (converted) platform::RemoveFile(stl);
    }
    return 0;
}

// The placement is computed only once the mesh step has succeeded; the first nonzero status is
// returned.
long qxlBuildAttachment(tagAttachment* attachment) {
    const long r = qxlBuildAttachmentFacet(attachment);
    return r != 0 ? r : qxlBuildAttachmentParam(attachment);
}

// The file goes to the STL reader as it stands, without the conversion used for attachments, so it
// has to be an STL file. Null values are accepted when the count is 0.
tagfacets* qxlGetAttachmentFacets(long kind, const double* values, long count, long part,
                                  const wchar_t* file) {
    // The value block holds 58 doubles: a longer count is refused rather than read past it.
    if (count < 0 || count > 58 || (count > 0 && !values) || part < 0 || part > 2) return nullptr;
    tagAttachDef def;
    std::memset(static_cast<void*>(&def), 0, sizeof def);
    def.kind = static_cast<int32_t>(kind);
    double block[58] = {};
    // Goes through a zeroed block so that a short count leaves the rest at 0: with count = 8,
    // values[8] to values[10] and all the deflections are 0. The split is 11 + 2 + 2 + 43 = 58.
    std::copy(values, values + count, block);
    std::copy(block, block + 11, def.values);
    std::copy(block + 11, block + 13, def.linearDeflection);
    std::copy(block + 13, block + 15, def.angularDeflection);
    std::copy(block + 15, block + 58, def.spare);
    if (file) {
        const size_t n = std::min<size_t>(std::wcslen(file), 259);
        std::wmemcpy(def.partFiles[part], file, n);
    }
    return BuildPart(def, static_cast<int>(part), def.partFiles[part]);
}

// Widens the given box and does not reset it, so the caller has to set its start values. Each
// attachment is rebuilt on the way: mesh pointers taken earlier become stale and a rotation set
// before is cleared.
void qxlGetAttlistMinMax(tagAttachList* first, tagMinMax3* box) {
    if (!box) return;
    for (tagAttachList* e = first; e; e = e->next) {
        if (!e->attachment) continue;
        if (qxlBuildAttachmentFacet(e->attachment) != 0 || qxlBuildAttachmentParam(e->attachment) != 0)
            continue;
        for (const tagfacets* part : e->attachment->parts) {
            qxpos lo{}, hi{};
            if (!part || slGetMinMaxFacets(&lo, &hi, part) != 0) continue;
            box->xmin = std::min(box->xmin, lo.x), box->ymin = std::min(box->ymin, lo.y);
            box->zmin = std::min(box->zmin, lo.z), box->xmax = std::max(box->xmax, hi.x);
            box->ymax = std::max(box->ymax, hi.y), box->zmax = std::max(box->zmax, hi.z);
        }
    }
}
