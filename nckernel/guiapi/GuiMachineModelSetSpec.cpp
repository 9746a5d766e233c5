/*
 * Reads, edits and re-attaches the model's set-specs, the groups of points where works and tools
 * are mounted. Editing is bracketed: guiInitSetSpecInfo detaches what is mounted and clears the
 * records, guiSetSpecInfo writes them one by one, and guiTermSetSpecInfo rebuilds the component
 * tree and mounts tools and works again. FromModel and guiSetSpecInfo translate between the
 * library's record and the host's, and must stay mirror images. The debug calls attach trial
 * shapes to set-spec points, sharing the debug stock pointer in the kernel's model record.
 */
#include "nckernel/GuiMachineModel.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "machmodel/machmodel.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/kinematics/Orientation.h"
#include "nckernel/workactions/MachineModel.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace {

constexpr int kWorkGroups = 4;
constexpr int kToolGroups = 12;
// A set-spec's type word has three parts: the top four bits say work or tool, the four below them
// carry the station axis, and the low 16 bits are the group number.
constexpr int32_t kKindMask = 0xF0000000;
constexpr int32_t kTurretAxis = 0x2000000;
constexpr int32_t kOwnAxis = 0x1000000;
// Covers the whole axis field, so it matches the turret axis and the own axis alike.
constexpr int32_t kStationBits = 0xF000000;
constexpr double kDegree = 0.017453292519943295;

long Slot() {
    return GetKernelMachineModel().slot;
}

// Any value other than 1 or 0 gives 0, which guiGetSetSpecCompID refuses.
int32_t KindWord(long isWork) {
    return isWork == 1 ? VM_SETSPEC_WORK : isWork == 0 ? VM_SETSPEC_TOOL : 0;
}

// The model's record of one group as the host sees it.
void FromModel(const tagSetSpecInterfaces& m, int32_t index, tagGUIVmSetSpecInfo& out) {
    out = tagGUIVmSetSpecInfo{};
    out.groupIndex = index;
    out.ownerComp = m.componentId;
    for (int i = 0; i < VM_MAX_SET_POINTS; ++i) {
        out.pointPos[i] = m.points[i].position;
        out.pointDir[i] = qxpos{m.points[i].angles[0], m.points[i].angles[1], m.points[i].angles[2]};
        out.pointAngle[i] = m.points[i].stationAngle;
        out.pointUsed[i] = m.present[i];
    }
    out.pointCount = m.count;
    out.basePoint = m.baseSetPoint;
    const uint32_t kind = static_cast<uint32_t>(m.kind);
    // Compared unsigned because the mask includes the sign bit.
    out.isWork = (kind & kKindMask) == static_cast<uint32_t>(VM_SETSPEC_WORK) ? 1 : 0;
    out.groupNo = static_cast<int32_t>(kind & 0xFFFF);
    // A tool word with 0x2000003 in its lower bits becomes isWork 0, axisMode 1 and groupNo 3. The
    // turret bit is tested first, so it wins if both axis bits are set.
    out.axisMode = (kind & kTurretAxis) ? 1 : (kind & kOwnAxis) ? 2 : 0;
    out.axisDirCode = m.stationDirection;
    out.axisValues = qxpos{m.stationTilt[0], m.stationTilt[1], m.stationTilt[2]};
    out.axisCompPos = m.stationCentre;
}

// The debug component's record: its name from the pack's kind flag, group and point, rotated by the
// pack's angles and placed at its position.
tagSpecCompInterfaces DebugRecord(const tagGUIPackParams& pack, uint32_t id, const tagSLm4x4s* rotation) {
    // The record only borrows the rotation through a pointer, so the caller's matrix must outlive
    // the attach call. Flag 1, group 2 and point 3 give the name "SpecComp_1_2_3".
    tagSpecCompInterfaces r{};
    r.setSpecKind = pack.lValue[8] != 0 ? VM_SETSPEC_WORK : VM_SETSPEC_TOOL;
    r.setSpecNumber = pack.lValue[9];
    r.setPoint = pack.lValue[10];
    r.specId = id;
    const std::wstring name = L"SpecComp_" + std::to_wstring(pack.lValue[8]) + L"_" +
                              std::to_wstring(pack.lValue[9]) + L"_" + std::to_wstring(pack.lValue[10]);
    std::wcsncpy(r.name, name.c_str(), VM_NAME_LENGTH - 1);
    r.orientation = rotation;
    r.offset = qxpos{pack.dValueEx[0], pack.dValueEx[1], pack.dValueEx[2]};
    r.collisionCheck = 1;
    r.show = 1;
    r.specAxis = -1;
    for (float* c : {r.colour, r.colour2})
        for (int i = 0; i < 4; ++i)
            c[i] = 1.0f;
    return r;
}

} // namespace

long guiGetVmCompSetSpecCnt(long id) {
    return vmlGetCompSetSpec(Slot(), id, VM_SETSPEC_WORK | VM_SETSPEC_TOOL);
}

// Searches the model's groups by kind and number and returns -1 when the library runs out of them;
// the host's record is then left untouched. Any isWork other than 1 looks for a tool group.
long guiGetSpecInfo(long isWork, long group, tagGUIVmSetSpecInfo* info) {
    if (info == nullptr || !MachineModelLoaded()) return -1;
    const uint32_t wanted = static_cast<uint32_t>(isWork == 1 ? VM_SETSPEC_WORK : VM_SETSPEC_TOOL);
    tagSetSpecInterfaces m{};
    for (int32_t index = 0;; ++index) {
        const long type = vmlGetSetSpecInfoGroup(Slot(), index, &m);
        if (type < 0) return -1;
        const uint32_t kind = static_cast<uint32_t>(type);
        // The axis bits are masked out of the comparison, so a group is found whatever its axis
        // mode.
        if ((kind & kKindMask) != wanted || static_cast<long>(kind & 0xFFFF) != group) continue;
        FromModel(m, index, *info);
        return 0;
    }
}

long guiSetSpecInfo(const tagGUIVmSetSpecInfo* info) {
    if (info == nullptr || !MachineModelLoaded()) return -1;
    tagSetSpecInterfaces m{};
    m.componentId = info->ownerComp;
    m.count = info->pointCount;
    m.baseSetPoint = info->basePoint;
    m.kind = KindWord(info->isWork) | (info->axisMode == 1 ? kTurretAxis : info->axisMode == 2 ? kOwnAxis : 0) |
             info->groupNo;
    m.stationDirection = info->axisDirCode;
    m.stationTilt[0] = info->axisValues.x;
    m.stationTilt[1] = info->axisValues.y;
    m.stationTilt[2] = info->axisValues.z;
    m.stationCentre = info->axisCompPos;
    for (int i = 0; i < VM_MAX_SET_POINTS; ++i) {
        // Points not marked as used keep the zeroed entry and count as absent in the model.
        if (info->pointUsed[i] != 1) continue;
        m.points[i].position = info->pointPos[i];
        m.points[i].angles[0] = info->pointDir[i].x;
        m.points[i].angles[1] = info->pointDir[i].y;
        m.points[i].angles[2] = info->pointDir[i].z;
        // A turn of 0 about Z, that is, the identity; the point's direction travels in the angles.
        m.points[i].matrix = slM4x4RotIJK(0, 0, 0, 1);
        m.points[i].stationAngle = info->pointAngle[i];
        m.present[i] = 1;
    }
    return vmlSetSetSpecInfo(Slot(), &m);
}

// Recomputes point positions from the base point, the axis and each point's station angle. A
// negative index does all points: with four used points and base point 1, points 0, 2 and 3 are
// computed. An index at or past the point count gives -1.
long guiCalcRotSetSpec(tagGUIVmSetSpecInfo* info, long index) {
    if (info == nullptr || index >= info->pointCount) return -1;
    const double tilt[3] = {info->axisValues.x, info->axisValues.y, info->axisValues.z};
    const auto rotate = [&](int i) -> long {
        // The base point is the reference and is never moved; it and unused points count as
        // success.
        if (i == info->basePoint || i >= VM_MAX_SET_POINTS || info->pointUsed[i] != 1) return 0;
        // Checked before the base point's position is used as an array element below.
        if (info->basePoint < 0 || info->basePoint >= VM_MAX_SET_POINTS) return -1;
        return vmlCalcRotSetSpec(&info->axisCompPos, tilt, &info->pointPos[info->basePoint], info->axisDirCode,
                                 info->pointAngle[i], &info->pointPos[i], nullptr);
    };
    if (index >= 0) return rotate(static_cast<int>(index));
    long result = 0;
    for (int i = 0; i < info->pointCount && i < VM_MAX_SET_POINTS; ++i) {
        result = rotate(i);
        // Stops at the first failure; points handled before it already hold their new positions.
        if (result < 0) break;
    }
    return result;
}

long guiGetSetSpecCompID(long isWork, long group) {
    const int32_t kind = KindWord(isWork);
    if (!MachineModelLoaded() || kind == 0) return -1;
    const long id = vmlGetVmSetSpecCompID(Slot(), kind, group);
    // Looking a component up also selects it, so later calls on the current component act on it.
    if (id > 0) GetKernelMachineModel().component = static_cast<int32_t>(id);
    return id;
}

long guiInitSetSpecInfo() {
    if (!MachineModelLoaded()) return -1;
    // In the other mode nothing is detached here, and guiTermSetSpecInfo attaches nothing either.
    if (OstrelMode() == 0) {
        GetKernelMachineModel().specDetached = 1;
        for (int g = 0; g < kWorkGroups; ++g)
            vmlDettachAllSpecComponet(Slot(), VM_SETSPEC_WORK, g);
        for (int g = 0; g < kToolGroups; ++g)
            vmlDettachAllSpecComponet(Slot(), VM_SETSPEC_TOOL, g);
    }
    // The library ends the loop by answering negative for an index without a record.
    for (long index = 0; vmlClearSetSpecInfo(Slot(), index) >= 0; ++index) {
    }
    return 0;
}

// The tree is rebuilt first because the mounting below attaches to it. Failures of single mounts
// are not reported; with a model loaded the result is 0.
long guiTermSetSpecInfo() {
    if (!MachineModelLoaded()) return -1;
    vmlRebuildVmCompTreeGroup(Slot());
    if (OstrelMode() != 0) return 0;
    for (int channel = 0; channel < CountToolChannels(); ++channel) {
        long type = 0;
        // The channel number serves as the tool group number; a channel without a tool set-spec is
        // passed over.
        if (vmlGetSetSpecType(Slot(), VM_SETSPEC_TOOL, channel, &type) != 0 || type <= 0) continue;
        // A set-spec with a station axis mounts its stations as a whole; otherwise the channel's
        // one current tool is attached.
        if (type & kStationBits) {
            MountTurretStations(channel);
            continue;
        }
        // The turning angles are zeroed before the attach, so the tool goes on unturned.
        if (CCdirOrientation* turning = ToolDirectionOrientation(); turning != nullptr)
            turning->baseAngle = turning->turnAngle = 0.0;
        if (const ToolChannelRecord* record = GetToolChannel(channel); record != nullptr)
            AttachToolToMachineModel(channel, 0, &record->current, false, VM_SETSPEC_TOOL);
    }
    const long works = guiGetWUDCnt();
    for (long i = 0; i < works; ++i)
        guiVmAttachWJ(i);
    return 0;
}

// Mode 1 in lValue[12] attaches a cylinder as stock, any other mode the facets of the pack's STL
// file. The facets are built in either mode, so each way out has to free them.
long guiAttachDebugSpecComp(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    KernelMachineModel& model = GetKernelMachineModel();
    const long mode = pack->lValue[12];
    tagfacets* facets = slBuildFacetsSTL(PackText(pack->szPath[0], 260).c_str(), 0, qxpos{0, 0, 0});
    // Only one debug stock exists at a time; asking for another while it stands succeeds without
    // doing anything.
    if (mode == 1 && model.debugStock != nullptr) {
        slDestroyFacets(facets);
        return 0;
    }
    // The pack gives degrees about X, Y and Z in dValueEx[3] to [5], so 90 becomes about 1.571
    // radians. The matrices are joined in the order Z, Y, X, and another order would give another
    // orientation.
    const tagSLm4x4s rotation =
        slM4x4Concate(slM4x4Concate(slM4x4RotIJK(pack->dValueEx[5] * kDegree, 0, 0, 1),
                                    slM4x4RotIJK(pack->dValueEx[4] * kDegree, 0, 1, 0)),
                      slM4x4RotIJK(pack->dValueEx[3] * kDegree, 1, 0, 0));
    const uint32_t id = static_cast<uint32_t>(pack->lValue[11]);
    tagSpecCompInterfaces record = DebugRecord(*pack, id, &rotation);
    if (mode == 1) {
        SLbass* stock = slCreateBass();
        if (stock == nullptr || slBuildBassCylinder(stock, 100, 100, 100, 0, qxpos{0, 0, 0}) < 0) {
            slDestroyBass(stock);
            slDestroyFacets(facets);
            return -1;
        }
        record.shapeKind = 2;
        record.stock = stock;
    } else {
        record.shapeKind = 1;
        record.facets = facets;
    }
    qxpos point{};
    tagSLm4x4s pointMatrix;
    // The point's position is not used further; the lookup makes sure the point exists, and a
    // negative answer skips the attach.
    long result = vmlGetSetSpecPoint(Slot(), record.setSpecKind, record.setSpecNumber, record.setPoint, &point,
                                     &pointMatrix);
    if (result >= 0) result = vmlAttachSpecComponet(Slot(), &record);
    if (mode == 1) {
        // Kept only once it is attached: a cylinder left over from a failed attach would refuse every
        // later one while nothing shows.
        if (result >= 0)
            model.debugStock = record.stock;
        else
            slDestroyBass(record.stock);
    }
    // The shape shown is the kind just attached, 2 for stock and 1 for facets, matching
    // record.shapeKind.
    if (result >= 0) result = vmlSetShowSpecCompShape(Slot(), id, mode == 1 ? 2 : 1);
    slDestroyFacets(facets);
    return result;
}

// The ids sit elsewhere than in guiAttachDebugSpecComp: lValue[11] is the parent component here
// and lValue[12] the new child's own id, not a mode.
long guiAttachDebugChildSpecComp(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    const qxpos at{pack->dValueEx[0], pack->dValueEx[1], pack->dValueEx[2]};
    tagfacets* facets = slBuildFacetsSTL(PackText(pack->szPath[0], 260).c_str(), 0, at);
    tagSpecCompInterfaces record = DebugRecord(*pack, static_cast<uint32_t>(pack->lValue[12]), nullptr);
    // Leaving the offset in would apply the position twice.
    record.offset = qxpos{0, 0, 0}; // the facets were read in at the position
    record.shapeKind = 1;
    record.facets = facets;
    const long result = vmlAttachChildSpecComponet(Slot(), static_cast<uint32_t>(pack->lValue[11]), &record);
    slDestroyFacets(facets);
    return result;
}

long guiDettachDebugSpecComp(long id) {
    GetKernelMachineModel().specDetached = 1;
    return vmlDettachSpecComponet(Slot(), static_cast<uint32_t>(id));
}

long guiDettachDebugAllSpecComp(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    GetKernelMachineModel().specDetached = 1;
    return vmlDettachAllSpecComponet(Slot(), pack->lValue[8], pack->lValue[9]);
}
