#include "nckernel/guiapi/ToolChannelMount.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/kinematics/Orientation.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <cwchar>
#include <string>

namespace {

constexpr long kToolSections = 36;
constexpr double kDegree = 0.017453292519943295;
constexpr int32_t kTurningBaseAxis = 103;
constexpr int32_t kNoSpecAxis = -1;
// The kind-word bits of a station, whose SetSpec number + 2 is the SpecAxis that turns it.
constexpr int32_t kStationBits = 0x0F000000;
// Where a missing attachment list of a turret station is reported.
constexpr int32_t kTurretOrigin = 432 | 5 << 24;

long ModelSlot() {
    return GetKernelMachineModel().slot;
}

bool SecondSpindle(long kind) {
    return (kind & kSecondSpindleKind) != 0;
}

void Detach(int32_t id) {
    if (id < 0) return;
    MachineModelChanged() = 1;
    vmlDettachSpecComponet(ModelSlot(), static_cast<uint32_t>(id));
}

// The axis code a turning base (or a turning attachment's first part) turns as. Its spec axis, 3, is
// also the station axis of turret 1 (and of sub-spindle station 1): a station the machine file
// defines keeps its axis, and the turning parts ride on the station unturned. Taken over, turret 1
// would stop indexing and its T word turn one tool about its own seat instead.
int32_t TurningBaseAxis() {
    const long number = kTurningBaseAxis - 100 - 2;
    for (const int32_t kind : {VM_SETSPEC_TOOL, VM_SETSPEC_SUB}) {
        long type = 0;
        if (vmlGetSetSpecType(ModelSlot(), kind, number, &type) == 0 && (type & kStationBits) != 0)
            return kNoSpecAxis;
    }
    return kTurningBaseAxis;
}

void SetColour(float* rgba, long index) {
    slGetColor(static_cast<int>(index), rgba);
}

void SetWhite(float* rgba) {
    for (int i = 0; i < 4; ++i)
        rgba[i] = 1.0f;
}

// The record of one of the station's components, shown and transparent from the display flags.
tagSpecCompInterfaces ComponentRecord(int channel, long point, long kind, int specKind, int showBit,
                                      const std::wstring& name) {
    const uint16_t display = GetGuiSimSettings().toolShow;
    tagSpecCompInterfaces r{};
    r.shapeKind = 1;
    r.setSpecKind = static_cast<int32_t>(kind);
    r.setSpecNumber = channel;
    r.setPoint = static_cast<int32_t>(point);
    r.specId = static_cast<uint32_t>(ToolSpecCompId(channel, point, specKind, 0, SecondSpindle(kind)));
    std::wcsncpy(r.name, name.c_str(), VM_NAME_LENGTH - 1);
    r.collisionCheck = 1;
    r.show = (display >> showBit) & 1;
    r.transparent = (display >> 5) & 1;
    r.specAxis = -1;
    return r;
}

// Hangs a component on its parent: the mount's set point when there is no parent (0), else below the
// parent component.
long Hang(uint32_t parent, const tagSpecCompInterfaces& record) {
    return parent == 0 ? vmlAttachSpecComponet(ModelSlot(), &record)
                       : vmlAttachChildSpecComponet(ModelSlot(), parent, &record);
}

constexpr int32_t kTurningAttachment = 0x10000000;

// What the attachment parts leave for the holder: the part it hangs from (0: the mount), the offset
// still to go from there to the tool seat, the seat's turn and whether the parts turn as the turning
// station axis.
struct AttachedParts {
    uint32_t parent = 0;
    qxpos remaining{};
    tagSLm4x4s seat{};
    bool attachment = false;
    bool turningAxis = false;
};

// The station's attachment parts onto the model in the order 2, 0, 1, each below the one before it:
// a milling attachment always, a turning one in the Kiv edition. The short form only sums their
// offsets (the parts stay where they are).
AttachedParts AttachAttachmentParts(int channel, long point, const ToolStationRecord& station, long kind,
                                    bool shortForm) {
    AttachedParts out;
    slM4x4pReset(&out.seat);
    const tagAttachList* entry = station.attachment;
    const tagAttachment* a = entry != nullptr ? entry->attachment : nullptr;
    if (a == nullptr || a->placement == nullptr || a->definition == nullptr) return out;
    const bool turning = (a->definition->kind & kTurningAttachment) != 0;
    if (turning && (GetNcKernelSettings().productMode & 0x10) == 0) return out;
    out.attachment = true;
    out.seat = turning ? AttachmentTurnSeat(a) : AttachmentMillSeat(a);
    const uint16_t display = GetGuiSimSettings().toolShow;
    qxpos sum{0, 0, 0};
    bool first = true;
    for (const int part : {2, 0, 1}) {
        if (a->parts[part] == nullptr) continue;
        const qxpos& offset = a->placement->partOrigins[part];
        sum.x += offset.x, sum.y += offset.y, sum.z += offset.z;
        if (shortForm) continue;
        tagSLm4x4s rotation = a->placement->partRotations[part];
        // The first part takes the turning station's present angle.
        if (first && turning)
            if (const CCdirOrientation* o = ToolDirectionOrientation(); o != nullptr)
                rotation = slM4x4Concate(rotation, slM4x4RotIJK(o->baseAngle * kDegree, 0, 0, 1));
        first = false;
        tagSpecCompInterfaces r{};
        r.shapeKind = 1;
        r.facets = a->parts[part];
        r.setSpecKind = static_cast<int32_t>(kind);
        r.setSpecNumber = channel;
        r.setPoint = static_cast<int32_t>(point);
        r.specId = static_cast<uint32_t>(ToolSpecCompId(channel, point, kSpecAttachmentPart, part, SecondSpindle(kind)));
        const std::wstring name = L"ATTACHMENT-" + std::to_wstring(entry->number) + L"-" + std::to_wstring(part + 1);
        std::wcsncpy(r.name, name.c_str(), VM_NAME_LENGTH - 1);
        SetColour(r.colour, 2);
        SetColour(r.colour2, 2);
        r.show = (display >> 2) & 1;
        r.transparent = (display >> 5) & 1;
        r.collisionCheck = 1;
        r.offset = offset;
        r.orientation = &rotation;
        r.specAxis = part == 0 ? (turning ? TurningBaseAxis() : 100) : part == 1 ? 101 : kNoSpecAxis;
        r.specAxisDirection = part == 0 ? 11 : part == 1 ? 9 : 0;
        if (part == 0 && turning) out.turningAxis = true;
        MachineModelChanged() = 1;
        // A part the model refuses is left off; the tool still goes on.
        if (Hang(out.parent, r) >= 0) out.parent = r.specId;
    }
    const qxpos total = AttachmentBasePoint(a);
    out.remaining = qxpos{total.x - sum.x, total.y - sum.y, total.z - sum.z};
    return out;
}

// The mill tool and its holder hung on the channel's tool set point (or below the attachment): the
// holder sits the tool's tip vector above the point, the tool below the holder.
long AttachMillTool(int channel, long point, const ToolStationRecord& station, long kind, bool shortForm) {
    tagToolList* tool = station.tool;
    tagToolMagazine* magazine = ToolChannelMagazine(channel);
    tagHolderList* holders = magazine != nullptr ? magazine->holders : nullptr;
    tagSpecCompInterfaces toolRecord =
        ComponentRecord(channel, point, kind, kSpecTool, 0, L"TOOL-" + std::to_wstring(tool->number));
    tagSpecCompInterfaces holderRecord =
        ComponentRecord(channel, point, kind, kSpecHolder, 1, L"HOLDER-" + std::to_wstring(tool->holderid));
    qxpos tip{0, 0, 0};
    if (qxlBuildToolShape(tool, holders, 1, 0.0, kToolSections) == 0 && tool->shape != nullptr) {
        const tagToolShape* solid = tool->shape;
        toolRecord.facets = solid->toolfacet;
        toolRecord.part1 = solid->edgefacet;
        toolRecord.part2 = solid->shankfacet;
        holderRecord.facets = solid->holderfacet;
        const GuiSimSettings& settings = GetGuiSimSettings();
        const bool override = settings.toolColorType != 0;
        SetColour(toolRecord.colour, override ? settings.toolColorShank : tool->cutcolor);
        SetColour(toolRecord.colour2, override ? settings.toolColorEdge : 0);
        SetColour(holderRecord.colour, override ? settings.toolColorHolder : 2);
        // The station's holder carries the tool: its length is part of the reach (the tool's own
        // holder length belongs to turning tools).
        const double holder = station.holder != nullptr ? station.holder->length : 0.0;
        tip = tool->usecutterxyz != 0 ? qxpos{tool->cutterxyz[0], tool->cutterxyz[1], tool->cutterxyz[2]}
                                      : qxpos{0, 0, tool->length + holder};
    } else {
        SetWhite(toolRecord.colour);
        SetWhite(toolRecord.colour2);
        SetWhite(holderRecord.colour);
    }
    const AttachedParts parts = AttachAttachmentParts(channel, point, station, kind, shortForm);
    const ToolSettingFrame& frame = GetToolChannel(channel)->frame;
    if (parts.attachment) {
        tip = slMultiM3x3(tip, &parts.seat);
        holderRecord.orientation = &parts.seat;
    } else if (frame.enabled) {
        tip = slMultiM3x3(tip, &frame.matrix);
        holderRecord.orientation = &frame.matrix;
    }
    holderRecord.offset =
        qxpos{parts.remaining.x - tip.x, parts.remaining.y - tip.y, parts.remaining.z - tip.z};
    MachineModelChanged() = 1;
    if (Hang(parts.parent, holderRecord) < 0) return -1;
    if (vmlAttachChildSpecComponet(ModelSlot(), holderRecord.specId, &toolRecord) < 0) return -1;
    return 0;
}

// A turning tool on a hidden base that turns as axis code 103: the holder hangs the tool's tip
// vector back from the base, turned as the channel's tool orientation turns it, the tool on the holder.
long AttachTurnTool(int channel, long point, const ToolStationRecord& station, long kind, bool shortForm) {
    tagToolList* tool = station.tool;
    tagSpecCompInterfaces toolRecord =
        ComponentRecord(channel, point, kind, kSpecTool, 0, L"TOOL-" + std::to_wstring(tool->number));
    tagSpecCompInterfaces holderRecord =
        ComponentRecord(channel, point, kind, kSpecHolder, 1, L"HOLDER-" + std::to_wstring(tool->number));
    const GuiSimSettings& settings = GetGuiSimSettings();
    const bool override = settings.toolColorType != 0;
    const long edge = override ? settings.toolColorEdge : 0;
    SetColour(toolRecord.colour, override ? settings.toolColorShank : tool->cutcolor);
    SetColour(toolRecord.colour2, edge);
    SetColour(holderRecord.colour, edge);
    tagSLm4x4s rotation = RowMatrixOf(CurrentChannelState().headOrientation);
    qxpos tip{0, 0, 0};
    if (BuildStationTool(channel, tool) == 0 && tool->biteshape != nullptr) {
        const tagBiteShape* solid = tool->biteshape;
        toolRecord.facets = solid->insertFacets;
        holderRecord.facets = solid->holderFacets;
        tip = solid->tipOffset;
    }
    if (tool->usecutterxyz != 0)
        tip = qxpos{tool->cutterxyz[0], tool->cutterxyz[1], tool->cutterxyz[2]};
    else
        tip = slMultiM3x3(tip, &rotation);

    const AttachedParts parts = AttachAttachmentParts(channel, point, station, kind, shortForm);
    const ToolChannelRecord& rec = *GetToolChannel(channel);
    const qxpos origin{rec.toolOffsetOrigin[0], rec.toolOffsetOrigin[1], rec.toolOffsetOrigin[2]};
    qxpos shift{0, 0, 0}; // a setting offset is measured from the turret's tool-offset origin
    if (parts.attachment || rec.frame.enabled) {
        const tagSLm4x4s& turn = parts.attachment ? parts.seat : rec.frame.matrix;
        rotation = slM4x4Concate(rotation, turn);
        tip = slMultiM3x3(tip, &turn);
        if (tool->usecutterxyz != 0) {
            const tagSLm4x4s back = slM4x4Inverse(rec.frame.matrix);
            shift = rec.frame.enabled ? slMultiM3x3(origin, &back) : origin;
        }
    } else if (tool->usecutterxyz != 0) {
        shift = origin;
    }
    tip = qxpos{tip.x - shift.x, tip.y - shift.y, tip.z - shift.z};
    uint32_t parent = parts.parent;
    MachineModelChanged() = 1;
    // A turning attachment turns as the station axis itself: no hidden base under it.
    if (!parts.turningAxis) {
        tagSpecCompInterfaces base = ComponentRecord(channel, point, kind, kSpecTurningBase, 0, L"");
        base.show = 0;
        base.collisionCheck = 0;
        base.transparent = 0;
        base.specAxis = TurningBaseAxis();
        base.specAxisDirection = 11;
        if (Hang(parent, base) < 0) return -1;
        parent = base.specId;
    }
    holderRecord.offset = qxpos{-tip.x, -tip.y, -tip.z};
    holderRecord.orientation = &rotation;
    if (vmlAttachChildSpecComponet(ModelSlot(), parent, &holderRecord) < 0) return -1;
    if (vmlAttachChildSpecComponet(ModelSlot(), holderRecord.specId, &toolRecord) < 0) return -1;
    return 0;
}

} // namespace

int32_t ToolSpecCompId(int channel, long point, int kind, int part, bool secondSpindle) {
    if (channel < 0 || channel >= kToolChannelCount || point < 0 || point > 4095 || part < 0 || part > 2)
        return -1;
    if (kind != kSpecTool && kind != kSpecHolder && kind != kSpecAttachmentPart && kind != kSpecTurningBase)
        return -1;
    return static_cast<int32_t>(kind) << 24 | (secondSpindle ? 1 : 0) << 20 | part << 16 | channel << 12 |
           static_cast<int32_t>(point);
}

bool IsMachineModelLoaded() {
    return MachineModelLoaded();
}

long AttachToolToMachineModel(int channel, long point, const ToolStationRecord* station, bool shortForm,
                              long kind) {
    if (station == nullptr) return -1;
    if (!IsMachineModelLoaded()) return 0;
    // The components' ids hold a tool channel and a point of its set-spec: the machine-model action
    // names both from program words, which may name none.
    if (ToolSpecCompId(channel, point, kSpecTool, 0, false) < 0) return -1;
    DetachToolSpecComps(channel, point, shortForm, kind);
    if (station->tool != nullptr && qxlIsMillTool(station->tool))
        return AttachMillTool(channel, point, *station, kind, shortForm);
    if (station->tool != nullptr && qxlIsTurnTool(station->tool))
        return AttachTurnTool(channel, point, *station, kind, shortForm);
    // A station without a tool (or with one of no kind the model carries) still carries its
    // attachment, which is shown and checked as it stands on the machine.
    AttachAttachmentParts(channel, point, *station, kind, shortForm);
    return station->tool == nullptr ? 0 : -1;
}

long DetachToolSpecComps(int channel, long point, bool shortForm, long kind) {
    if (!IsMachineModelLoaded()) return 0;
    const bool second = SecondSpindle(kind);
    for (const int specKind : {kSpecTool, kSpecHolder, kSpecTurningBase})
        Detach(ToolSpecCompId(channel, point, specKind, 0, second));
    // Part 1 hangs below part 0 and goes with it.
    if (!shortForm)
        for (const int part : {2, 0})
            Detach(ToolSpecCompId(channel, point, kSpecAttachmentPart, part, second));
    return 0;
}

long DetachChannelToolComponents(int channel) {
    if (!IsMachineModelLoaded()) return 0;
    long type = 0;
    // A turret with its own axis keeps its stations' components mounted.
    if (vmlGetSetSpecType(ModelSlot(), VM_SETSPEC_TOOL, channel, &type) != 0 || type <= 0 ||
        (type & VM_ROTSTATION_FLAG) != 0)
        return 0;
    MachineModelChanged() = 1;
    return vmlDettachAllSpecComponet(ModelSlot(), VM_SETSPEC_TOOL, channel);
}

long MountTurretStations(int channel) {
    if (!IsMachineModelLoaded()) return 0;
    long type = 0;
    if (vmlGetSetSpecType(ModelSlot(), VM_SETSPEC_TOOL, channel, &type) != 0 || type <= 0 ||
        (type & VM_ROTSTATION_FLAG) == 0)
        return 0;
    tagToolMagazine* magazine = ToolChannelMagazine(channel);
    if (magazine == nullptr) return 0;
    MachineModelChanged() = 1;
    vmlDettachAllSpecComponet(ModelSlot(), VM_SETSPEC_TOOL, channel);
    long result = 0;
    for (tagToolStation* s = magazine->stations; s != nullptr; s = s->next) {
        // Every station carries its attachment's parts, so their solids are built here and not only
        // for the station made current; a tool naming a list the channel lacks is reported.
        const long named = s->tool != nullptr ? s->tool->idxno : 0;
        if (s->attachment != nullptr) {
            if (s->attachment->attachment != nullptr) qxlBuildAttachment(s->attachment->attachment);
        } else if (named > 0) {
            SetMessageWordText(std::to_wstring(named - 1).c_str());
            PostNcMessage(-1153, -1106, kTurretOrigin, 1);
            result = -1;
        }
        // Each station is mounted in its home turn, not in the angle the last station was left at.
        if (CCdirOrientation* o = ToolDirectionOrientation(); o != nullptr) o->baseAngle = o->turnAngle = 0.0;
        ToolStationRecord record;
        record.number = s->number;
        record.tool = s->tool;
        record.holder = s->holder;
        record.attachment = s->attachment;
        const long point = static_cast<long>(s->number) - 1;
        const bool mounted =
            point >= 0 && AttachToolToMachineModel(channel, point, &record, false, VM_SETSPEC_TOOL) == 0;
        SetToolStationMounted(channel, s->number, mounted ? s->number : 0);
    }
    // The station the channel is at is the active one (the first before any T word indexed the
    // turret): mounting again after a change of the tool list keeps checking the station in use.
    const long current = GetToolChannel(channel)->current.number - 1;
    if (current <= 0 || vmlSetActiveSetSpec(ModelSlot(), VM_SETSPEC_TOOL, channel, current) != 0)
        vmlSetActiveSetSpec(ModelSlot(), VM_SETSPEC_TOOL, channel, 0);
    return result;
}

long RefreshToolSpecCompColours(int channel) {
    if (!IsMachineModelLoaded()) return 0;
    const tagToolMagazine* magazine = ToolChannelMagazine(channel);
    if (magazine == nullptr) return 0;
    const GuiSimSettings& settings = GetGuiSimSettings();
    const bool override = settings.toolColorType != 0;
    for (const tagToolStation* s = magazine->stations; s != nullptr; s = s->next) {
        if (s->mounted <= 0) continue;
        const long point = s->mounted - 1;
        long tool = 0, edge = 0, holder = 0;
        if (s->tool != nullptr) {
            const bool mill = qxlIsMillTool(s->tool);
            tool = override ? settings.toolColorShank : s->tool->cutcolor;
            edge = override ? settings.toolColorEdge : 0;
            holder = override ? (mill ? settings.toolColorHolder : settings.toolColorEdge) : (mill ? 2 : 0);
            float main[4], second[4];
            SetColour(main, tool);
            SetColour(second, edge);
            const uint32_t id = static_cast<uint32_t>(ToolSpecCompId(channel, point, kSpecTool, 0, false));
            vmlSetSpecCompColor(ModelSlot(), id, 0, main);
            vmlSetSpecCompColor(ModelSlot(), id, 1, second);
        }
        if (s->holder != nullptr) {
            float main[4];
            SetColour(main, holder);
            vmlSetSpecCompColor(ModelSlot(),
                                static_cast<uint32_t>(ToolSpecCompId(channel, point, kSpecHolder, 0, false)),
                                0, main);
        }
    }
    return 0;
}

long MarkToolSpecCompErrors(int channel, long flags) {
    if (!IsMachineModelLoaded()) return 0;
    const ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr || rec->current.mounted <= 0) return -1;
    const long point = rec->current.mounted - 1;
    const auto mark = [&](int specKind, int part) {
        const int32_t id = ToolSpecCompId(channel, point, specKind, part, false);
        if (id >= 0) vmlSetErrSpecComp(ModelSlot(), static_cast<uint32_t>(id), 2);
    };
    if (flags & 1) mark(kSpecTool, 0);
    if (flags & 2) mark(kSpecHolder, 0);
    if (flags & 4)
        for (int part = 0; part < 3; ++part)
            mark(kSpecAttachmentPart, part);
    return 0;
}

long RefreshToolSpecCompDisplay() {
    if (!IsMachineModelLoaded()) return 0;
    const uint16_t display = GetGuiSimSettings().toolShow;
    const int16_t transparent = (display >> 5) & 1;
    const auto set = [&](int channel, long point, int specKind, int part, int showBit) {
        const int32_t id = ToolSpecCompId(channel, point, specKind, part, false);
        if (id < 0) return;
        vmlSetSpecCompPropUC(ModelSlot(), static_cast<uint32_t>(id), (display >> showBit) & 1, 23);
        vmlSetSpecCompPropUC(ModelSlot(), static_cast<uint32_t>(id), transparent, 21);
    };
    for (int channel = 0; channel < CountToolChannels(); ++channel) {
        const tagToolMagazine* magazine = ToolChannelMagazine(channel);
        for (const tagToolStation* s = magazine->stations; s != nullptr; s = s->next) {
            if (s->mounted <= 0) continue;
            const long point = s->mounted - 1;
            set(channel, point, kSpecTool, 0, 0);
            set(channel, point, kSpecHolder, 0, 1);
            for (int part = 0; part < 3; ++part)
                set(channel, point, kSpecAttachmentPart, part, 2);
        }
    }
    return 0;
}
