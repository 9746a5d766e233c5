// Parameter packs of library tools and holders: flat dimension arrays and their derived values.
#include "toolform/qxltoollib.h"
#include "toolform/toollib/ToolPacks.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace toollib {

namespace {
// Allocates, fills and frees the parameter arrays of tool and holder packs, and recomputes the
// values that follow from them. The set functions check a type code, size the array through the
// shared template and copy the caller's doubles in. The update functions go by the type stored in
// the pack: a tool's results go back into its own array, a holder's into its diameter and length.
// A pack owns its arrays, so a change of size replaces them and the free functions release them
// with the pack.
template <class Pack> long Resize(Pack* pack, long count) {
    if (!pack || count <= 0) return -1001;
    // The same size clears the array in place, so pointers to it stay valid; another size frees
    // it.
    if (count == pack->paramCount && pack->params) {
        std::fill(pack->params, pack->params + count, 0.0);
        return 0;
    }
    delete[] pack->params;
    pack->params = new (std::nothrow) double[static_cast<size_t>(count)]();
    if (!pack->params) {
        pack->paramCount = 0;
        return -1006;
    }
    pack->paramCount = static_cast<int32_t>(count);
    return 0;
}
} // namespace

long ResizeToolParams(tagToolData* pack, long count) {
    return Resize(pack, count);
}

long ResizeHolderParams(tagHolderData* pack, long count) {
    return Resize(pack, count);
}

tagToolData* NewToolData() {
    auto* pack = new (std::nothrow) tagToolData{};
    return pack;
}

void FreeToolData(tagToolData* pack) {
    if (!pack) return;
    delete[] pack->udefPoints;
    delete[] pack->params;
    delete pack;
}

tagHolderData* NewHolderData() {
    return new (std::nothrow) tagHolderData{};
}

void FreeHolderData(tagHolderData* pack) {
    if (!pack) return;
    delete[] pack->params;
    delete pack;
}

} // namespace toollib

long qxlCreateToolUdefPoints(tagToolData* pack, long count) {
    // No cap here: the library reader sizes the profile by its line, and callers that copy it into
    // a tool record stop at the record's own limit.
    if (!pack || count <= 0) return -1001;
    // The new array is made before the old one is freed, so a failed allocation leaves the old
    // profile in place.
    auto* points = new (std::nothrow) tagToolUdefPoint[static_cast<size_t>(count)]();
    if (!points) return -1001;
    delete[] pack->udefPoints;
    pack->udefPoints = points;
    pack->udefCount = static_cast<int32_t>(count);
    return 0;
}

// The type is only checked, not stored. The source must not lie in the pack's own array, which the
// resize clears or frees before the copy.
long qxlSetToolParam(tagToolData* pack, long type, const double* source, long count) {
    if (!pack || !source) return -1001;
    const bool accepted = (type >= kToolFlat && type <= kToolDrill) || type == kToolUserDef ||
                          type == kToolBallTaper || type == kToolFlatTaper || type == kToolBackBore;
    if (!accepted) return -1001;
    if (const long r = toollib::ResizeToolParams(pack, count); r != 0) return r;
    std::copy(source, source + count, pack->params);
    return 0;
}

long qxlSetHolderParam(tagHolderData* pack, long type, const double* source, long count) {
    if (!pack || !source) return -1001;
    if (type < kHolderStd || type > kHolderUser) return -1001;
    if (const long r = toollib::ResizeHolderParams(pack, count); r != 0) return r;
    std::copy(source, source + count, pack->params);
    return 0;
}

long qxlUpdateToolData(tagToolData* pack) {
    if (!pack) return -1001;
    double* p = pack->params;
    const int n = pack->params ? pack->paramCount : 0;
    switch (pack->type) {
    case kToolDrill:
        if (n < 11) return -1001;
        p[2] = qxlGetDrillEdgeLen(p[10], p[0], p[1]);
        return 0;
    // Entries from 4 on are read as triples whose first two values are x and z. With E = 10 and
    // points (3,0), (3,10), (8,10), (8,40) the results are p[0] = 16, p[1] = 40 and p[3] = 6: the
    // point (3,10) still counts as below because z rose to reach it, while (8,10) does not.
    case kToolUserDef: {
        if (n < 4) return -1001;
        const double E = p[2];
        double maxX = 0, maxZ = 0, maxBelow = 0, lastZ = -1;
        for (int i = 4; i + 1 < n; i += 3) {
            const double x = p[i], z = p[i + 1];
            maxX = std::max(maxX, x);
            maxZ = std::max(maxZ, z);
            const bool below = E > z || (std::fabs(E - z) < 0.00001 && z - lastZ > 0.00001);
            if (below) maxBelow = std::max(maxBelow, x);
            lastZ = z;
        }
        p[0] = 2 * maxX, p[1] = maxZ, p[3] = 2 * maxBelow;
        return 0;
    }
    case kToolBallTaper:
        if (n < 7) return -1001;
        p[0] = qxlGetTaperBallDia(p[6], p[4]);
        return 0;
    // These types have nothing to derive and succeed; an unknown type is an error.
    case kToolFlat:
    case kToolBall:
    case kToolBullnose:
    case kToolTapered:
    case kToolStepTaper:
    case kToolTslot:
    case kToolTslot2:
    case kToolTap:
    case kToolBore:
    case kToolFlatTaper:
    case kToolBackBore:
        return 0;
    default:
        return -1001;
    }
}

long qxlUpdateHolderData(tagHolderData* pack) {
    if (!pack) return -1001;
    const double* p = pack->params;
    const int n = pack->params ? pack->paramCount : 0;
    // The values stand as the library file and the magazine import place them: a taper's top
    // diameter at 4, a two-step holder's (D1, L1, D3, L2, D2); the sizes are those a load derives.
    switch (pack->type) {
    // Fewer than five values leave diameter and length unchanged, and the call still returns 0.
    case kHolderStd:
        if (n >= 5) pack->diameter = p[0], pack->length = p[1];
        break;
    case kHolderTaper:
        if (n >= 5) pack->diameter = std::max(p[0], p[4]), pack->length = p[1];
        break;
    case kHolderStep:
        if (n >= 5) pack->diameter = std::max(p[0], p[2]), pack->length = p[3] + p[1];
        break;
    case kHolderTstep:
        if (n >= 5) pack->diameter = std::max({p[0], p[4], p[2]}), pack->length = p[1] + p[3];
        break;
    case kHolderUser:
        if (n < 2) {
            pack->diameter = pack->length = 0;
            break;
        }
        pack->diameter = p[0], pack->length = p[1];
        // Triples again: 20, 10, 0, 50, 40, 0 gives diameter 50 and length 40.
        for (int i = 0; i + 1 < n; i += 3)
            pack->diameter = std::max(pack->diameter, p[i]), pack->length = std::max(pack->length, p[i + 1]);
        break;
    default:
        break;
    }
    return 0;
}
