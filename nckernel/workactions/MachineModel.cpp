#include "nckernel/workactions/MachineModel.h"

#include "cutsolid/slbass.h"

#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/machinedef/IndexHeads.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/VmMotionHistory.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

KernelMachineModel g_model;

constexpr int kModelPathKind = 7;
constexpr int kMachinePathKind = 2;
constexpr long kOriginPlace = 392;

constexpr long Origin(long place, long index) {
    return (index << 24) | place;
}

void ClearAxisTables() {
    KernelMachineModel& m = g_model;
    std::fill(std::begin(m.values), std::end(m.values), 0.0);
    std::fill(std::begin(m.specValues), std::end(m.specValues), 0.0);
    std::fill(std::begin(m.target), std::end(m.target), 0.0);
    std::fill(std::begin(m.targetSpec), std::end(m.targetSpec), 0.0);
    std::fill(std::begin(m.start), std::end(m.start), 0.0);
    std::fill(std::begin(m.startSpec), std::end(m.startSpec), 0.0);
    std::fill(std::begin(m.previousTarget), std::end(m.previousTarget), 0.0);
    std::fill(std::begin(m.moved), std::end(m.moved), int16_t{0});
    std::fill(std::begin(m.overStroke), std::end(m.overStroke), int16_t{0});
    std::fill(std::begin(m.toolVector), std::end(m.toolVector), 0.0);
    m.jogStarted = false;
}

// The machine-type remaps of the direction codes for orientations 11 (ZX) and 13 (YZ): the pairs
// (from, to) applied to every axis.
constexpr int32_t kZxRemap[][2] = {{3, 6}, {4, 5}, {5, 3}, {6, 4}, {9, 12}, {10, 11}, {11, 9}, {12, 10}};
constexpr int32_t kYzRemap[][2] = {{5, 2}, {6, 1}, {1, 5}, {2, 6}, {11, 8}, {12, 7}, {7, 11}, {8, 12}};

template <size_t N> int32_t Remap(int32_t code, const int32_t (&pairs)[N][2]) {
    for (const auto& p : pairs)
        if (p[0] == code) return p[1];
    return code;
}

std::unique_ptr<tagExtInterfaces> g_extInterfaces;

// Which of X (0), Y (1), Z (2) an axis of the kinds 110/137, 111/146, 112/148 stands for; -1 others.
int XyzRole(int32_t code) {
    switch (code) {
    case 110: case 137: return 0;
    case 111: case 146: return 1;
    case 112: case 148: return 2;
    default: return -1;
    }
}

bool DiameterAxis(int32_t code) {
    return code == 137 || code == 146 || code == 148;
}

// The offset the selected work coordinate system gives an axis: X, Y or Z (halved for a diameter
// axis), U, V or W for an added axis of that letter, else 0.
double WorkOffsetOf(const NcAxisRecord& axis, const WorkCoordEntry& row) {
    const int role = XyzRole(axis.code);
    if (role >= 0) return DiameterAxis(axis.code) ? row.offset[role] / 2 : row.offset[role];
    if (axis.added != 0 && axis.letter >= L'U' && axis.letter <= L'W')
        return row.offset[6 + (axis.letter - L'U')];
    return 0.0;
}

// The common entry the controller adds to every selection (the external offset), or null: asked as
// a work selection asks it, the selection itself left as it was.
const WorkCoordEntry* CommonWorkEntry() {
    const double selected = WorkIndex();
    NotifyWorkCoordinateChange(nullptr, nullptr);
    const double common = WorkIndex();
    WorkIndex() = selected;
    if (!std::isfinite(common) || common < 0 || common >= kWorkCoordCount) return nullptr;
    return &WorkCoordinateTable()[static_cast<int>(common)];
}

// Each machine axis's value at the start of a run: the selected work offset with the common one,
// less its base value (halved for a diameter axis) as the moves take it, so that the first move
// that leaves the axis where it is does not jump it; every axis but an added axis with its own
// position element also gets the machine origin shift of its X, Y or Z role.
void SetInitialAxisValues() {
    const NcMachineAxes& machine = GetNcMachineAxes();
    const double index = WorkIndex();
    const WorkCoordEntry* row = std::isfinite(index) && index >= 0 && index < kWorkCoordCount
                                    ? &WorkCoordinateTable()[static_cast<int>(index)]
                                    : nullptr;
    const WorkCoordEntry* common = row != nullptr ? CommonWorkEntry() : nullptr;
    const double* shift = GetCoordinateState().MachineOriginShift;
    for (int k = 0; k < kNcAxisCount; ++k) {
        const NcAxisRecord& axis = machine.axes[k];
        if (axis.letter == 0) continue;
        double d = row != nullptr ? WorkOffsetOf(axis, *row) : 0.0;
        if (common != nullptr && common != row) d += WorkOffsetOf(axis, *common);
        double value = d - MachineModelAxisBase(axis);
        const bool ownElement = axis.added != 0 && axis.binding == NcAxisBinding::Added;
        if (const int role = XyzRole(axis.code); !ownElement && role >= 0) value += shift[role];
        g_model.values[MachineModelAxisOf(k)] = value;
    }
}

// Where a mounted tool's tip lies from the programmed point depends on whether a model carries it:
// a load or unload recomputes it for the mounted tools.
// The published tip offset is the current tool channel's: that one goes last.
void UpdateMountedToolTipOffsets() {
    const int current = CurrentToolChannel();
    const long channels = CountToolChannels();
    for (int channel = 0; channel < channels; ++channel)
        if (channel != current) UpdateToolTipOffset(channel);
    UpdateToolTipOffset(current);
}

} // namespace

int MachineModelRotaryRole(int32_t code) {
    switch (code) {
    case 116: case 125: case 131: return 0;
    case 117: case 126: case 132: return 1;
    case 118: case 127: case 133: return 2;
    default: return -1;
    }
}

double MachineModelAxisBase(const NcAxisRecord& axis) {
    return DiameterAxis(axis.code) ? axis.origin / 2 : axis.origin;
}

int MachineModelAxisOf(int machineAxis) {
    if (machineAxis < 0 || machineAxis >= kNcAxisCount) return 0;
    const int32_t model = GetNcMachineAxes().axes[machineAxis].machineModelAxis;
    return model >= 0 && model < kVmAxes ? model : machineAxis;
}

long BuildExtInterfaces() {
    if (!GetRunControlState().machineReady) return -1;
    g_extInterfaces.reset();
    auto record = std::make_unique<tagExtInterfaces>();
    const NcMachineAxes& machine = GetNcMachineAxes();
    const int plane = MachinePlane();
    record->machineType = plane == -10 ? -1 : plane == 10 ? 1 : plane == 11 ? 2 : plane == 13 ? 3 : 0;
    for (int k = 0; k < kNcAxisCount && k < VM_AXIS_COUNT; ++k) {
        const NcAxisRecord& a = machine.axes[k];
        tagExtAxisEntry& e = record->axes[k];
        // The axis's letter is its name; the model's direction codes count from 1 for +X.
        if (a.letter != 0) e.name[0] = a.letter;
        int32_t code = a.letter != 0 ? a.direction + 1 : a.direction;
        if (plane == 11) code = Remap(code, kZxRemap);
        if (plane == 13) code = Remap(code, kYzRemap);
        e.kind = code;
    }
    const int channel = CurrentChannel();
    const ChannelKinematics& kinematics = GetChannelKinematics(channel);
    for (int r = 0; r < 3; ++r) {
        record->signs[r] = kinematics.parameters[3 + r] < 0 ? 1 : 0;
        record->axisNumbers[r] = -1;
    }
    const NcChannelTable& channels = GetNcChannelTable();
    const NcChannelRecord& c = channels.records[std::clamp(channel, 0, kNcChannelCount - 1)];
    for (int i = 0; i < kNcChannelAxes && c.secondAxes[i] >= 0; ++i) {
        for (int32_t entry : {c.firstAxes[i], c.secondAxes[i]}) {
            if (entry < 1 || entry > kNcAxisCount) continue;
            if (const int role = MachineModelRotaryRole(machine.axes[entry - 1].code); role >= 0)
                record->axisNumbers[role] = entry - 1;
        }
    }
    g_extInterfaces = std::move(record);
    return vmlSetExtIF(g_extInterfaces.get());
}

const tagExtInterfaces* GetExtInterfaces() {
    return g_extInterfaces.get();
}

std::wstring MachineFileWithExtension(const wchar_t* extension) {
    std::wstring path = GetKernelPath(kMachinePathKind, 0);
    const size_t slash = path.find_last_of(L"\\/");
    const size_t dot = path.find_last_of(L'.');
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) path.erase(dot);
    return path + L"." + extension;
}

KernelMachineModel& GetKernelMachineModel() {
    return g_model;
}

bool MachineModelLoaded() {
    return g_model.slot >= 0;
}

long LoadMachineModel(const wchar_t* path) {
    std::wstring file = path != nullptr ? path : L"";
    const bool derived = file.empty();
    if (derived) {
        if (!GetRunControlState().machineReady || GetKernelPath(kMachinePathKind, 0).empty()) {
            SetMessageOrigin(Origin(kOriginPlace, 1));
            return -1004;
        }
        file = MachineFileWithExtension(L"msf");
    }
    UnloadMachineModel();
    SetKernelPath(kModelPathKind, 0, file, kPathStore | kPathSlot | kPathDeriveFolder | kPathFolderSlot);
    const long slot = vmlLoadVM(file.c_str(), -1, 0);
    if (slot < 0) {
        long result = slot;
        if (const tagVmErrList* e = vmlGetLoadErr(); e != nullptr) {
            wchar_t place[VM_PATH_LENGTH + 32] = {};
            if (FormatVmErrorPlace(e, place, VM_PATH_LENGTH + 32) == 1) SetMessageWordText(place);
            if (e->code != 0) result = e->code;
        }
        SetMessageOrigin(Origin(kOriginPlace, 2));
        SetKernelPath(kModelPathKind, 0, L"", kPathSlot);
        g_model.slot = -1;
        return result;
    }
    g_model.slot = static_cast<int32_t>(slot);
    g_model.component = 0;
    g_model.pickedComp = 0;
    UpdateMountedToolTipOffsets();
    InitMachineModelPosture();
    return slot;
}

long UnloadMachineModel() {
    if (!MachineModelLoaded()) return 0;
    if (CVmMotionHistory* h = GetVmMotionHistory(g_model.slot); h != nullptr) {
        h->Clear();
        h->current = CVmMotion{};
    }
    const long result = vmlUnloadVM(g_model.slot);
    g_model.debugStock = slDestroyBass(g_model.debugStock);
    g_model.slot = -1;
    g_model.component = -1;
    for (int i = 0; i < kVmAxes; ++i) {
        g_model.axisNames[i].clear();
        g_model.axisNamed[i] = false;
        g_model.axisNameView[i] = nullptr;
        g_model.axisDir[i] = 0;
    }
    std::fill(std::begin(g_model.specAxisDir), std::end(g_model.specAxisDir), 0);
    ClearAxisTables();
    SetKernelPath(kModelPathKind, 0, L"", kPathSlot);
    UpdateMountedToolTipOffsets();
    return result;
}

void ResetVmAxisElements() {
    ClearAxisTables();
    SetInitialAxisValues();
    std::copy(std::begin(g_model.values), std::end(g_model.values), g_model.target);
    std::copy(std::begin(g_model.specValues), std::end(g_model.specValues), g_model.targetSpec);
}

namespace {

// Each turret of the model stands at the station its channel is at: the turret's station axis (its
// number + 2) takes that station's angle back and the station's tools are the active ones, as the T
// word that indexed it left them. A model loaded after the turret indexed would otherwise show and
// check its first station. A channel at no station leaves the turret at its home, the first station.
void ApplyTurretStations() {
    for (int channel = 0; channel < kToolChannelCount; ++channel) {
        long type = 0;
        if (vmlGetSetSpecType(g_model.slot, VM_SETSPEC_TOOL, channel, &type) != 0 || type <= 0 ||
            (type & VM_ROTSTATION_FLAG) == 0)
            continue;
        const ToolChannelRecord* rec = GetToolChannel(channel);
        const long station = rec != nullptr ? rec->current.number - 1 : -1;
        double d = 0.0;
        if (station >= 0 && vmlGetSetSpecDiff(g_model.slot, VM_SETSPEC_TOOL, channel, station, &d) == 0) {
            SetHeadAxisSlot(channel + 2, -d);
            vmlSetActiveSetSpec(g_model.slot, VM_SETSPEC_TOOL, channel, station);
        } else if (station < 0) {
            vmlSetActiveSetSpec(g_model.slot, VM_SETSPEC_TOOL, channel, 0);
        }
    }
}

// The index head's C and B (spec axes 0 and 1, which its attachment's parts turn on) stand where the
// head commands left them: a model loaded while the head is turned shows it turned.
void ApplyHeadAngles() {
    const IndexHeadState& head = GetIndexHeadState();
    for (int slot = 0; slot < 2; ++slot)
        g_model.specValues[slot] = g_model.targetSpec[slot] = head.slots[slot].current;
}

} // namespace

long InitMachineModelPosture() {
    if (!MachineModelLoaded()) return 0;
    ResetVmAxisElements();
    ApplyHeadAngles();
    ApplyTurretStations();
    vmlInitShowStatus(g_model.slot);
    vmlInitErrorStatus(g_model.slot);
    MoveMachineModelAxes();
    vmlTouchStock(g_model.slot);
    if (CVmMotionHistory* h = GetVmMotionHistory(g_model.slot); h != nullptr) {
        h->Clear();
        std::copy(std::begin(g_model.values), std::end(g_model.values), h->restart.axes);
        std::copy(std::begin(g_model.specValues), std::end(g_model.specValues), h->restart.specAxes);
    }
    ReadMachineModelAxisNames();
    return 0;
}

long MoveMachineModelAxes() {
    if (!MachineModelLoaded()) return -1;
    const long result = vmlTranslate(g_model.slot, g_model.values, g_model.specValues, 0);
    CheckSpecComponentCollisions();
    return result;
}

void CheckSpecComponentCollisions() {
    // The kernel's stroke check of the model values, against each checked axis's limits. An axis is
    // beyond from the least increment on: a value that reaches the limit through rounding is on it,
    // one written a least increment past is past although binary 300.001 - 300 falls short, and a
    // least increment of 0 still leaves an axis on its limit inside. The marks stay until the block's
    // status reset: a segment that comes back inside the stroke does not undo the one before it.
    if (!MachineModelLoaded() || AxisLimitCheck() == 0) return;
    const double least = std::max(GetNcMachineSettings().leastIncrement - 1e-9, 1e-9);
    for (int axis = 0; axis < kVmAxes; ++axis) {
        tagVmAxisElms e{};
        if (vmlGetAxisProperty(g_model.slot, axis, &e) != 0 || e.limitCheck == 0) continue;
        const double v = g_model.values[axis];
        if (e.lower - v < least && v - e.upper < least) continue;
        g_model.overStroke[axis] = 1;
        // The parts the axis carries show the over-travel.
        long id = 0;
        for (long k = 0; vmlGetAxisComponet(g_model.slot, axis, k, &id, nullptr) == 1; ++k)
            vmlSetErrComp(g_model.slot, id, 0x04);
    }
}

long ReadMachineModelAxisValues() {
    if (!MachineModelLoaded()) return -1;
    double values[kVmAxes];
    std::copy(std::begin(g_model.values), std::end(g_model.values), values);
    const long result = vmlGetAllAxisValue(g_model.slot, values);
    if (result == 0) std::copy(std::begin(values), std::end(values), g_model.values);
    return result;
}

long ReadMachineModelAxisNames() {
    if (!MachineModelLoaded()) return -1;
    for (int axis = 0; axis < kVmAxes; ++axis) {
        tagVmAxisElms e{};
        // An axis the model does not define has no name.
        const bool named =
            vmlGetAxisProperty(g_model.slot, axis, &e) == 0 && e.name != nullptr && e.name[0] != 0;
        g_model.axisNamed[axis] = named;
        g_model.axisNames[axis] = named ? e.name : L"";
        g_model.axisNameView[axis] = named ? g_model.axisNames[axis].c_str() : nullptr;
    }
    return 0;
}

long RememberMachineModelAxisStart() {
    if (!MachineModelLoaded()) return -1;
    if (g_model.jogStarted) return 0;
    g_model.jogStarted = true;
    std::copy(std::begin(g_model.values), std::end(g_model.values), g_model.start);
    std::copy(std::begin(g_model.specValues), std::end(g_model.specValues), g_model.startSpec);
    return 0;
}
