// The keyword readers of the machine file.
#include "machmodel/model/vmreader.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <new>
#include <string>

#include "toolform/qxltoollib.h"

namespace {

// A number that is infinite or none ("nan", "inf") would be placed into components, axes and limits
// where every later comparison fails: a stroke limit that never trips, boxes that never meet. The line
// that holds one is refused (see the read loop).
double num(VmReader& r, int i) {
    const double v = vmWtof(r.it[i]);
    if (!std::isfinite(v)) r.notFinite = true;
    return v;
}
// A stroke limit may be infinite (no limit on that side), never no number.
double bound(VmReader& r, int i) {
    const double v = vmWtof(r.it[i]);
    if (std::isnan(v)) r.notFinite = true;
    return v;
}
long integer(const VmReader& r, int i) {
    return vmWtol(r.it[i]);
}
bool yes(const wchar_t* word) {
    return std::wcscmp(word, L"YES") == 0;
}

bool isAbsolutePath(const wchar_t* p) {
    const bool drive = std::iswalpha(p[0]) && p[1] == L':' && (p[2] == L'\\' || p[2] == L'/');
    const bool unc = (p[0] == L'\\' && p[1] == L'\\') || (p[0] == L'/' && p[1] == L'/');
    // A leading '/' is a root on this platform.
    return drive || unc || p[0] == L'/';
}

// A relative path is combined with the machine file's folder. A combined path longer than a component
// keeps is refused: cut short, it would name another file.
long storePath(VmReader& r, wchar_t* dest, const wchar_t* path) {
    if (isAbsolutePath(path)) {
        vmCopyName(dest, path, VM_PATH_LENGTH);
        return 0;
    }
    std::wstring combined(std::wcslen(r.model->folder) + std::wcslen(path) + 2, L'\0');
    if (qxlGetCombinePath(combined.data(), static_cast<long>(combined.size()), r.model->folder, path) != 0) {
        vmCopyName(dest, path, VM_PATH_LENGTH);
        return 0;
    }
    if (std::wcslen(combined.c_str()) >= static_cast<size_t>(VM_PATH_LENGTH)) return vmReadFatal(r, -23004);
    vmCopyName(dest, combined.c_str(), VM_PATH_LENGTH);
    return 0;
}

// The three values of a point-like line: 4+ items set them, 2 or 3 warn, 1 does nothing.
long readTriple(VmReader& r, double out[3]) {
    if (r.n >= 4) {
        for (int i = 0; i < 3; ++i)
            out[i] = num(r, i + 1);
        return 0;
    }
    if (r.n >= 2) vmReadWarn(r, -23503);
    return 0;
}

long readPoint(VmReader& r, qxpos& p) {
    double v[3] = {p.x, p.y, p.z};
    readTriple(r, v);
    p = {v[0], v[1], v[2]};
    return 0;
}

long readTexture(VmReader& r, int32_t* number, int32_t* second) {
    const long n = r.n >= 2 ? integer(r, 1) : 0;
    if (n < 1 || n > 4) return -23004; // no last-load record for texture numbers
    *number = static_cast<int32_t>(n);
    if (r.n == 3) *second = static_cast<int32_t>(integer(r, 2));
    return 0;
}

void compName(VmReader& r, tagVmComponents* c) {
    wchar_t name[VM_NAME_LENGTH];
    std::swprintf(name, VM_NAME_LENGTH, L"Component%d", r.finished);
    vmCopyName(c->name, name, VM_NAME_LENGTH);
}

VmSetPoint* ensureSetPoint(tagVmComponents* c, int index) {
    if (!c->setPoints[index]) c->setPoints[index] = vmNewSetPoint();
    return c->setPoints[index];
}

bool allocSetPoints(tagVmComponents* c, int count) {
    c->setPoints = new (std::nothrow) VmSetPoint* [count] {};
    if (!c->setPoints) return false;
    c->setPointCount = count;
    return true;
}

long readPrimType(VmReader& r, tagVmComponents* c) {
    c->primType = VM_PRIM_NONE;
    if (r.n < 2) return 0;
    bool found = false;
    const long type = vmWordToCode(kVmPrimWords, r.it[1], &found);
    if (r.format == VM_FORMAT_MSF) {
        if (r.n != 2 || !found) return 0;
        c->primType = static_cast<int32_t>(type);
        if (type == VM_PRIM_Y_CYLINDER) {
            c->primType = VM_PRIM_CYLINDER;
            c->offsetAngles.x = 90;
        } else if (type == VM_PRIM_X_CYLINDER) {
            c->primType = VM_PRIM_CYLINDER;
            c->offsetAngles.y = -90;
        }
        return 0;
    }
    if (!found || type == VM_PRIM_NONE || type == VM_PRIM_Y_CYLINDER || type == VM_PRIM_X_CYLINDER)
        return vmReadFatal(r, -23004);
    if (const VmPrimArgs* args = vmFindPrimArgs(type)) {
        const int needed = 2 + args->count - (type == VM_PRIM_PYRAMIDEX ? 1 : 0);
        if (r.n < needed) return vmReadWarn(r, -23503);
        c->primType = static_cast<int32_t>(type);
        c->extents[0] = 0;
        for (int k = 0; k < args->count && 2 + k < r.n; ++k) {
            const int s = args->sizes[k];
            const double v = num(r, 2 + k);
            c->size[s] = v;
            if (s == 0) c->extents[0] = v;
            if (s == 1) c->extents[1] = v;
            if (s == 4 || s == 5 || s == 12) c->extents[2] = v;
        }
        return 0;
    }
    // Shape files.
    if (r.n < 3) return vmReadWarn(r, -23503);
    c->primType = static_cast<int32_t>(type);
    if (long res = storePath(r, c->shapePath, r.it[2])) return res;
    if (type == VM_PRIM_STEP) {
        c->size[1] = r.n >= 4 ? num(r, 3) : 0;
        c->size[2] = r.n >= 5 ? num(r, 4) : 0;
    }
    return 0;
}

long readSetPoint(VmReader& r, tagVmComponents* c) {
    if (r.n < 2) return vmReadFatal(r, -23001);
    bool found = false;
    const uint32_t kind = static_cast<uint32_t>(vmWordToCode(kVmSetSpecWords, r.it[1], &found));
    if (!found) return vmReadFatal(r, -23004);
    const long number = r.n >= 3 ? integer(r, 2) : 0;
    const qxpos point = r.n >= 6 ? qxpos{num(r, 3), num(r, 4), num(r, 5)} : qxpos{0, 0, 0};
    const long station = r.n >= 7 ? integer(r, 6) : 0;
    const uint32_t conflict = kind == static_cast<uint32_t>(VM_SETSPEC_TOOL)   ? 0xd0000000u
                              : kind == static_cast<uint32_t>(VM_SETSPEC_WORK) ? 0xe0000000u
                                                                               : 0xb0000000u;
    if (c->setSpecKind & conflict) return vmReadFatal(r, -23011);
    int index = 0;
    if (c->setSpecKind & VM_STATION_BITS) {
        if (kind == static_cast<uint32_t>(VM_SETSPEC_WORK)) return vmReadFatal(r, -23004);
        if (station < 0 || station >= c->setPointCount) return vmReadFatal(r, -23004);
        r.stationAxis = static_cast<int>(number + 2);
        index = static_cast<int>(station);
    } else {
        if (c->setPointCount > 0) return vmReadFatal(r, -23004);
        if (!allocSetPoints(c, 1)) return -100;
    }
    c->setSpecKind |= kind;
    VmSetPoint* sp = ensureSetPoint(c, index);
    if (!sp) return -100;
    c->setSpecKind |= static_cast<uint32_t>(number) & 0xFFFFu;
    sp->position = point;
    vmCalcSetPointMatrix(sp);
    if (kind == static_cast<uint32_t>(VM_SETSPEC_SUB))
        c->activeSetPoint = -1;
    else
        c->baseSetPoint = index;
    ++r.setPointLines;
    return 0;
}

long readStation(VmReader& r, tagVmComponents* c) {
    if (r.n < 3) return vmReadFatal(r, -23001);
    const long index = integer(r, 1);
    if (!(c->setSpecKind & VM_STATION_BITS) || c->setPointCount <= 0 || index < 0 ||
        index >= c->setPointCount)
        return vmReadFatal(r, -23004);
    VmSetPoint* sp = ensureSetPoint(c, static_cast<int>(index));
    if (!sp) return -100;
    sp->stationAngle = num(r, 2);
    if (c->setSpecKind & VM_ROTSTATION_BIT) {
        const VmSetPoint* base = c->baseSetPoint >= 0 && c->baseSetPoint < c->setPointCount
                                     ? c->setPoints[c->baseSetPoint]
                                     : nullptr;
        const qxpos from = base ? base->position : qxpos{0, 0, 0};
        vmCalcRotStation(&c->stationCentre, c->stationTilt, &from, c->stationDir, sp->stationAngle,
                         &sp->position, &sp->matrix);
    }
    return 0;
}

long readRotStation(VmReader& r, tagVmComponents* c) {
    if (r.n < 5) return vmReadFatal(r, -23001);
    if (c->setPointCount > 0 || (c->setSpecKind & (VM_SETSPEC_WORK | 0x01000000u)))
        return vmReadFatal(r, -23004);
    if (!allocSetPoints(c, VM_MAX_SET_POINTS)) return -100;
    bool found = false;
    const long dir = vmWordToCode(kVmMoveDirWords, r.it[4], &found);
    if (!found || dir < 7 || dir > 12) return vmReadFatal(r, -23004);
    c->stationCentre = {num(r, 1), num(r, 2), num(r, 3)};
    c->stationDir = static_cast<int32_t>(dir);
    for (int i = 0; i < 3; ++i)
        c->stationTilt[i] = r.n > 5 + i ? num(r, 5 + i) : 0;
    c->setSpecKind |= VM_ROTSTATION_BIT;
    return 0;
}

// MSFX rotary station at the end of its component: its spec axis turns the component.
void stationToAxis(VmReader& r, VmCompNode* node) {
    tagVmComponents* c = node->comp;
    if (!(c->setSpecKind & VM_STATION_BITS) || !(c->setSpecKind & (VM_SETSPEC_TOOL | VM_SETSPEC_WORK)))
        return;
    if (r.stationAxis < 0 || r.stationAxis >= VM_SPEC_AXIS_COUNT) return;
    VmAxis* a = &r.model->specAxes[r.stationAxis];
    vmClearAxis(a);
    a->direction = c->stationDir;
    for (int i = 0; i < 3; ++i)
        a->tilt[i] = c->stationTilt[i];
    vmAddAxisComp(a, node->id, &c->stationCentre);
}

long readCompEnd(VmReader& r) {
    if (!r.inComp) return vmReadFatal(r, -23002);
    VmCompNode* node = r.node;
    const bool complete = r.idSeen && r.parentSeen;
    r.inComp = false;
    r.lastNode = node;
    r.node = nullptr;
    if (!complete) return vmReadFatal(r, -23005);
    if (node->comp->name[0] == 0) compName(r, node->comp);
    if (r.format == VM_FORMAT_MSF) {
        r.node = node;
        vmSlotsToAxes(r);
        r.node = nullptr;
    } else {
        stationToAxis(r, node);
    }
    ++r.finished;
    r.setPointLines = 0;
    r.stationAxis = 0;
    return 0;
}

long readColchk(VmReader& r) {
    int32_t ids[32];
    int count = 0;
    for (int i = 1; i < r.n; ++i) {
        const wchar_t* item = r.it[i];
        if (*item >= L'0' && *item <= L'9') {
            const long id = vmWtol(item);
            bool seen = false;
            for (int k = 0; k < count; ++k)
                seen = seen || ids[k] == id;
            // IDs above 99 are kept until the load has renumbered them (then the rest are dropped).
            if (id >= 1 && !seen && count < 32) ids[count++] = static_cast<int32_t>(id);
            continue;
        }
        bool found = false;
        const uint32_t kind = static_cast<uint32_t>(vmWordToCode(kVmSpecKindWords, item, &found));
        if (!found) continue;
        const long number = i + 1 < r.n ? vmWtol(r.it[i + 1]) : 0;
        ++i;
        bool valid = false;
        tagVmSameGrpCol*& record = vmSameGroupRecord(r.model, kind, number, valid);
        if (!valid || record) continue;
        record = new (std::nothrow) tagVmSameGrpCol{};
        if (!record) return -100;
        for (int k = 0; k < count; ++k)
            record->ids[k] = ids[k];
        record->count = count;
    }
    return 0;
}

long readTouch(VmReader& r) {
    if (r.n >= 5) return 0;
    tagVmMchStructures* m = r.model;
    m->touchNode = r.inComp ? r.node : r.lastNode;
    // A line without a direction word, the bare keyword too, leaves the touch without a direction.
    m->touchKind = -1;
    bool found = false;
    const long kind = r.n < 2 ? -1 : vmWordToCode(kVmTouchWords, r.it[1], &found);
    if (!found) return 0;
    m->touchKind = static_cast<int32_t>(kind);
    m->touchValues[0] = m->touchValues[1] = m->touchValues[2] = -1;
    for (int i = 2; i < r.n; ++i)
        m->touchValues[i - 2] = static_cast<int32_t>(integer(r, i));
    return 0;
}

long axisStart(VmReader& r, bool spec) {
    if (r.inAxis) return vmReadFatal(r, -23003);
    if (r.n < 2) return vmReadFatal(r, -23001);
    const long n = integer(r, 1);
    const long index = spec ? n - 100 : n - 1;
    const long limit = spec ? VM_SPEC_AXIS_COUNT : VM_AXIS_COUNT;
    if (index < 0 || index >= limit) return vmReadFatal(r, -23007);
    r.inAxis = true;
    r.axisLine = r.line;
    r.axisText = r.text;
    r.specBlock = spec;
    r.axisIndex = static_cast<int>(index);
    r.axisName[0] = 0;
    r.axisDir = -1;
    r.tilt[0] = r.tilt[1] = r.tilt[2] = 0;
    r.limit = 0;
    r.lower = r.upper = 0;
    r.pendingCount = 0;
    return 0;
}

long axisEnd(VmReader& r) {
    if (!r.inAxis) return vmReadFatal(r, -23003);
    if (r.axisDir < 0) return vmReadFatal(r, -23009);
    VmAxis* a = r.specBlock ? &r.model->specAxes[r.axisIndex] : &r.model->axes[r.axisIndex];
    if (a->direction) return vmReadFatal(r, -23008);
    vmClearAxis(a);
    a->direction = r.axisDir;
    for (int i = 0; i < 3; ++i)
        a->tilt[i] = r.tilt[i];
    a->lower = r.lower;
    a->upper = r.upper;
    a->limitCheck = vmLimitsApart(r.model, r.lower, r.upper) ? r.limit : 0;
    vmCopyName(a->name, r.axisName, VM_NAME_LENGTH);
    for (int i = 0; i < r.pendingCount; ++i)
        if (long res = vmAddAxisComp(a, r.pendingIds[i], &r.pendingCentres[i])) return res;
    r.inAxis = false;
    return 0;
}

long readAxisLine(VmReader& r, long code) {
    if (!r.inAxis) return vmReadWarn(r, -23502);
    switch (code) {
    case 3108:
        vmCopyName(r.axisName, r.n >= 2 ? r.it[1] : L"", VM_NAME_LENGTH);
        return 0;
    case 3102: {
        bool found = false;
        const long dir = r.n >= 2 ? vmWordToCode(kVmMoveDirWords, r.it[1], &found) : 0;
        if (!found) return vmReadFatal(r, -23004);
        r.axisDir = static_cast<int>(dir);
        for (int i = 0; i < 3; ++i)
            r.tilt[i] = r.n >= 5 ? num(r, 2 + i) : 0;
        return 0;
    }
    case 3104:
        if (r.n >= 2) r.limit = std::wcscmp(r.it[1], L"ON") == 0 ? 1 : 0;
        if (r.n >= 4) {
            r.lower = bound(r, 2);
            r.upper = bound(r, 3);
        } else if (r.n == 3 && r.limit) {
            vmReadWarn(r, -23503);
        }
        return 0;
    default: // AXIS_COMP
        if (r.n < 2 || r.pendingCount >= 100) return 0;
        r.pendingIds[r.pendingCount] = static_cast<int32_t>(integer(r, 1));
        r.pendingCentres[r.pendingCount] = r.n >= 5 ? qxpos{num(r, 2), num(r, 3), num(r, 4)} : qxpos{0, 0, 0};
        ++r.pendingCount;
        return 0;
    }
}

long readLegacyComp(VmReader& r, long code, tagVmComponents* c);

// Keywords that need a component being read.
long readCompLine(VmReader& r, long code) {
    if (!r.inComp) return vmReadWarn(r, -23501);
    VmCompNode* node = r.node;
    tagVmComponents* c = node->comp;
    switch (code) {
    case 1003:
        if (r.n < 2) return vmReadWarn(r, -23503);
        node->id = static_cast<int32_t>(integer(r, 1));
        r.idSeen = true;
        return 0;
    case 1006:
        if (r.n < 2) return vmReadWarn(r, -23503);
        node->parentId = std::wcscmp(r.it[1], L"ROOT") == 0 ? 0 : static_cast<int32_t>(integer(r, 1));
        r.parentSeen = true;
        return 0;
    case 1004:
        if (r.n >= 2)
            vmCopyName(c->name, r.it[1], VM_NAME_LENGTH);
        else
            compName(r, c);
        return 0;
    case 1005:
        return readPrimType(r, c);
    case 1010:
        return readPoint(r, c->offset);
    case 1011:
        return readPoint(r, c->offsetAngles);
    case 1035:
        return readPoint(r, c->ctrlPoint);
    case 1012: {
        double v[3] = {c->colour[0], c->colour[1], c->colour[2]};
        readTriple(r, v);
        for (int i = 0; i < 3; ++i)
            c->colour[i] = static_cast<float>(v[i]);
        return 0;
    }
    case 1013:
        if (r.n >= 2) c->colCheck = yes(r.it[1]) ? 1 : 0;
        return 0;
    case 1015:
        if (r.n >= 2) c->transparent = yes(r.it[1]) ? 1 : 0;
        return 0;
    case 1014:
        if (r.n >= 2) c->show = static_cast<int16_t>(c->showState = yes(r.it[1]) ? 1 : 0);
        return 0;
    case 1033:
        if (r.n == 2) c->specKind = static_cast<uint32_t>(vmWordToCode(kVmSpecKindWords, r.it[1], nullptr));
        return 0;
    case 1200:
        // A further line adds its IDs: written over the first ones, the partners they named would be
        // tested (and reported) again.
        for (int i = 1; i < r.n && c->excludedCount < VM_MAX_EXCLUDED; ++i)
            c->excluded[c->excludedCount++] = static_cast<int32_t>(integer(r, i));
        return 0;
    case 1301:
        return readTexture(r, &c->textureNo, &c->textureMode);
    case 1120:
        return readSetPoint(r, c);
    case 1121:
        return readStation(r, c);
    case 1122:
        return readRotStation(r, c);
    default:
        return readLegacyComp(r, code, c);
    }
}

} // namespace

long vmReadKeyword(VmReader& r, long code) {
    tagVmMchStructures* m = r.model;
    switch (code) {
    case 1000:
        vmCopyName(m->name, r.n >= 2 ? r.it[1] : L"", VM_MACHINE_NAME_LENGTH);
        return 0;
    case 1047:
        // A value that is not a finite number keeps the margins as they are.
        if (r.n >= 2 && std::isfinite(vmWtof(r.it[1]))) {
            const double v = vmWtof(r.it[1]);
            m->options.minMargin = v < 0.1 ? 0.1 : v;
            if (!(m->options.margin > 2 * m->options.minMargin)) m->options.margin = 2 * m->options.minMargin;
        }
        return 0;
    case 1048:
        if (r.n >= 2) vmSetTransparency(&m->options, integer(r, 1));
        return 0;
    case 10000:
        if (r.n < 2) return vmReadFatal(r, -23001);
        m->version = static_cast<float>(num(r, 1));
        return 0;
    case 1250:
        if (r.n >= 4) {
            const qxpos angles{num(r, 1), num(r, 2), num(r, 3)};
            vmSetMachineFrame(m, &angles);
        } else if (r.n >= 2) {
            vmReadWarn(r, -23503);
        }
        return 0;
    case 1300: {
        const long n = r.n >= 2 ? integer(r, 1) : 0;
        if (n < 1 || n > 4) return -23004;
        vmCopyName(m->textureFiles[n - 1], r.n >= 3 ? r.it[2] : L"", VM_PATH_LENGTH);
        return 0;
    }
    case 1302:
        return readTexture(r, &m->workTexture[0], &m->workTexture[1]);
    case 1303:
        return readTexture(r, &m->chuckTexture[0], &m->chuckTexture[1]);
    case 1304:
        return readTexture(r, &m->jawTexture[0], &m->jawTexture[1]);
    case 1043:
        return readTouch(r);
    case 1016:
        return readColchk(r);
    case 1123:
    case 1044:
    case 1045:
        return 0;
    case 1046:
        if (r.n >= 2) m->options.margin = num(r, 1);
        return 0;
    case 1042:
    case 1052:
    case 1100:
        return vmReadFatal(r, -23010);
    case 1001: {
        if (r.inComp) return vmReadFatal(r, -23002);
        VmCompNode* node = vmNewCompNode(m);
        if (!node) return -100;
        r.node = node;
        r.inComp = true;
        r.compLine = r.line;
        r.compText = r.text;
        r.idSeen = r.parentSeen = false;
        r.setPointLines = 0;
        r.stationAxis = 0;
        return 0;
    }
    case 1002:
        return readCompEnd(r);
    case 3101:
        return axisStart(r, false);
    case 3111:
        return axisStart(r, true);
    case 3107:
    case 3112:
        return axisEnd(r);
    case 3102:
    case 3104:
    case 3106:
    case 3108:
        return readAxisLine(r, code);
    default:
        return readCompLine(r, code);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Keywords of legacy (MSF) files

void vmResetSlot(VmAxisSlot& slot) {
    slot = VmAxisSlot{};
    slot.kind = -1;
}

namespace {

long readLegacyPoint(VmReader& r, long code, tagVmComponents* c) {
    const bool work = code == 1037;
    if (r.n < 4 && !(work && r.n == 2)) return vmReadFatal(r, -23001);
    if (c->setPointCount <= 0 && !allocSetPoints(c, 1)) return -100;
    delete c->setPoints[0];
    c->setPoints[0] = vmNewSetPoint();
    if (!c->setPoints[0]) return -100;
    c->baseSetPoint = 0;
    if (code == 1036) c->setSpecKind = VM_SETSPEC_TOOL;
    if (work) c->setSpecKind = VM_SETSPEC_WORK;
    VmSetPoint* sp = c->setPoints[0];
    if (r.n >= 4) {
        sp->position = {num(r, 1), num(r, 2), num(r, 3)};
        for (int i = 0; i < 3; ++i)
            sp->angles[i] = r.n >= 7 ? num(r, 4 + i) : 0;
        vmCalcSetPointMatrix(sp);
    }
    if (code == 1061) c->chuckPointKind = 100, c->chuckFlag = 1;
    if (code == 1062) c->chuckPointKind = 101, c->chuckFlag = 0;
    return 0;
}

long readAxisSlot(VmReader& r, long code) {
    const bool mpx = code < 2100;
    const long base = mpx ? 2018 : 2118;
    const long offset = code - base;
    VmAxisSlot& s = r.slots[offset / 5];
    switch (offset % 5) {
    case 0: // the axis itself
        if (r.n < 2) return vmReadWarn(r, -23503);
        if (!r.ext) return 0;
        if (mpx) {
            const long n = integer(r, 1);
            if (n < 1 || n > 15) return 0;
            s.used = 1;
            s.index = static_cast<int32_t>(n - 1);
            s.kind = r.ext->axes[n - 1].kind;
            return 0;
        }
        for (int i = 0; i < VM_AXIS_COUNT; ++i) {
            if (std::wcscmp(r.ext->axes[i].name, r.it[1]) == 0) {
                s.used = 1;
                s.index = i;
                s.kind = r.ext->axes[i].kind;
                break;
            }
        }
        return 0;
    case 1:
        if (r.n >= 2) s.init = mpx ? integer(r, 1) : num(r, 1);
        return 0;
    case 2:
        if (r.n >= 3) {
            s.lower = mpx ? integer(r, 1) : bound(r, 1);
            s.upper = mpx ? integer(r, 2) : bound(r, 2);
        }
        return 0;
    default:
        if (r.n >= 4)
            s.centre = mpx ? qxpos{double(integer(r, 1)), double(integer(r, 2)), double(integer(r, 3))}
                           : qxpos{num(r, 1), num(r, 2), num(r, 3)};
        return 0;
    }
}

long readLegacyComp(VmReader& r, long code, tagVmComponents* c) {
    switch (code) {
    case 1007:
        if (r.n == 4) {
            c->extents[0] = c->size[0] = num(r, 1);
            c->extents[1] = c->size[1] = num(r, 2);
            c->extents[2] = c->size[4] = num(r, 3);
        } else if (r.n == 3) {
            c->extents[0] = 0;
            c->extents[1] = c->size[1] = num(r, 1);
            c->extents[2] = c->size[5] = num(r, 2);
        }
        return 0;
    case 1034:
        return r.n >= 2 ? storePath(r, c->shapePath, r.it[1]) : 0;
    case 1008:
    case 1009: {
        int32_t& index = code == 1008 ? c->ownAssmp : c->parentAssmp;
        index = 0;
        bool found = false;
        const long word = r.n == 2 ? vmWordToCode(kVmAssemblyWords, r.it[1], &found) : 0;
        if (found) index = static_cast<int32_t>(word);
        return 0;
    }
    case 1036:
    case 1037:
    case 1061:
    case 1062:
        return readLegacyPoint(r, code, c);
    default:
        return readAxisSlot(r, code);
    }
}

} // namespace

void vmSlotsToAxes(VmReader& r) {
    for (VmAxisSlot& s : r.slots) {
        if (!s.used || s.index < 0 || s.index >= VM_AXIS_COUNT) {
            vmResetSlot(s);
            continue;
        }
        VmAxis* a = &r.model->axes[s.index];
        if (a->direction) {
            vmClearAxisComps(a);
            vmReadWarn(r, -23506);
        } else {
            vmClearAxis(a);
        }
        a->direction = s.kind;
        a->tilt[0] = a->tilt[1] = a->tilt[2] = 0;
        a->lower = s.lower;
        a->upper = s.upper;
        a->limitCheck = vmLimitsApart(r.model, s.lower, s.upper) ? 1 : 0;
        vmAddAxisComp(a, r.node->id, &s.centre);
        vmResetSlot(s);
    }
}

void vmApplyLegacyFrame(VmReader& r) {
    qxpos angles{0, 0, 0};
    switch (r.ext->machineType) {
    case 2:
        angles = {-90, 0, 0};
        break;
    case 3:
        angles = {0, -90, 0};
        break;
    case -3:
        angles = {0, 90, 0};
        break;
    case -2:
        angles = {90, 0, 0};
        break;
    case -1:
        angles = {180, 0, 0};
        break;
    default:
        break;
    }
    vmSetMachineFrame(r.model, &angles);
    for (int k = 0; k < 3; ++k) {
        const int32_t n = r.ext->axisNumbers[k];
        if (n < 0 || n >= VM_AXIS_COUNT || r.ext->signs[k] != 1) continue;
        VmAxis& a = r.model->axes[n];
        if (a.direction < 7 || a.direction > 12) continue;
        a.direction += (a.direction % 2) ? 1 : -1;
        const double lower = a.lower;
        a.lower = -a.upper;
        a.upper = -lower;
    }
}
