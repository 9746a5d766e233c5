#include "nckernel/views/PickDetail.h"

#include "cutsolid/slbassanalysis.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickedElements.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/qxlholelist.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <new>

namespace {

qxpos Rounded(const double p[3]) {
    return {RoundPickValue(p[0]), RoundPickValue(p[1]), RoundPickValue(p[2])};
}

double Distance2(const double a[3], const double b[3]) {
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

uint32_t PickMode() {
    return GetKernelPickState().attributes & 0x3FF0000u;
}

bool Compatible(const PickRecord& a, const PickRecord& b) {
    if (a.kind == 0 || b.kind == 0 || (a.kind & kPickHole) || (b.kind & kPickHole)) return false;
    return ((a.kind & kPickMachine) != 0) == ((b.kind & kPickMachine) != 0);
}

void FreeCandidates() {
    KernelPickState& s = GetKernelPickState();
    while (s.candidates) {
        PickRecord* next = s.candidates->next;
        delete s.candidates;
        s.candidates = next;
    }
}

PickRecord* Unlink(PickRecord* chosen) {
    KernelPickState& s = GetKernelPickState();
    for (PickRecord** link = &s.candidates; *link; link = &(*link)->next)
        if (*link == chosen) {
            *link = chosen->next;
            chosen->next = nullptr;
            return chosen;
        }
    return chosen;
}

// The pick of a hole: the hole becomes the report's picked hole, the positions of the last two kept.
void PickHole(const PickRecord& r) {
    HoleReportState& report = GetHoleReportState();
    tagHole* hole = qxlGetIndexHoleList(report.list, r.holeIndex);
    if (!hole) return;
    report.pickedPositions[0] = report.pickedPositions[1];
    report.pickedPositions[1] = hole->first;
    if (report.pickedOnce) report.pickedTwice = 1;
    report.pickedOnce = 1;
    report.pickedHole = hole;
}

// Adds the record to the pick list under the mode's rules.
void AddByMode(PickRecord* r) {
    KernelPickState& s = GetKernelPickState();
    const uint32_t mode = PickMode();
    if (mode & (kPickModeSingle | kPickModeMeasure | 0x200000u | 0x800000u | kPickModeHoles)) {
        if (s.count > 0) FreePickList();
    } else if (mode & kPickModeTwoPoints) {
        if (s.count == 1 && !Compatible(*s.records, *r)) FreePickList();
    } else if (mode & kPickModeMultiple) {
        if (s.count > 0 && !Compatible(*s.records, *r)) FreePickList();
    }
    AppendPickRecord(r);
}

void PostPickedPoint(const PickRecord& r) {
    qxpos w;
    ConvertPickPointToWork(&w, r.point);
    w = {RoundPickValue(w.x), RoundPickValue(w.y), RoundPickValue(w.z)};
    const long serial = PostNcMessage(9151, 0, 344, 0x25, w.x, w.y, w.z);
    if (serial > 0) {
        const double at[3] = {r.point.x, r.point.y, r.point.z};
        SetMessagePosition(serial, at, (r.kind & kPickMachine) ? 32 : -33);
    }
    const KernelPickState& s = GetKernelPickState();
    if ((PickMode() & kPickModeTwoPoints) && s.count == 2) {
        qxpos a, b;
        ConvertPickPointToWork(&a, s.records->point);
        ConvertPickPointToWork(&b, s.records->next->point);
        const double d[3] = {RoundPickValue(a.x - b.x), RoundPickValue(a.y - b.y), RoundPickValue(a.z - b.z)};
        PostNcMessage(9152, 0, 344, 0x25, d[0], d[1], d[2]);
        PostNcMessage(9153, 0, 344, 0x25, RoundPickValue(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])));
    }
}

// The name of the work or jig item behind a pick.
void NameItem(PickRecord& r) {
    for (int slot = 0; slot < 4; ++slot) {
        const tagWUD* wud = GetWorkJigList(slot);
        if (!wud) continue;
        for (const tagWrkJigItem* list : {wud->works, wud->jigs, wud->chucks})
            for (const tagWrkJigItem* item = list; item; item = item->next)
                if (item->id == r.objectIndex) {
                    std::wcsncpy(r.text, item->name, 255);
                    return;
                }
    }
}

// The detail of a picked tool-path segment from the channel after a replay to its move.
std::unique_ptr<PickDetail> ChannelDetail() {
    auto d = std::unique_ptr<PickDetail>(new (std::nothrow) PickDetail);
    if (!d) return d;
    const MotionReplayState& replay = GetMotionReplayState();
    d->HasData = 1;
    d->ToolNumber = GetActiveToolState().ActiveToolNumber;
    d->Value1 = replay.feed;
    d->Value2 = replay.spindleSpeed;
    std::copy_n(CurrentChannelState().headOrientation, 16, d->ToolMatrix);
    const tagToolList* tool = ActiveToolCurrentChannel();
    d->IsTurning = tool && qxlIsTurnTool(tool) ? 1 : 0;
    return d;
}

// The edition word decides whether stock picks are counted (no bit outside the dexel editions and the
// two base bits) and numbered for the search of the move that cut them (the dexel editions).
bool CountsStockPicks() {
    return (GetNcKernelSettings().productMode & ~0x33u) == 0;
}

bool SearchesCutFeatures() {
    return (GetNcKernelSettings().productMode & 0x30u) != 0;
}

// Numbers the pick the stock of the record's slot has just appended to its pick recorder.
void NumberStockPick(const PickRecord& r, int32_t number) {
    QXLstock* stock = GetStockSlot(r.objectIndex);
    if (stock != nullptr && stock->bass != nullptr) slSetFeaturePickNumberBass(stock->bass, number);
}

// Switches every dexel stock's pick recorder and the cutting hook's search mode on or off.
void SetStockFeatureSearch(bool on) {
    GetStockCutOptions().cutFeatureSearch = on;
    for (long slot = 0; slot < kStockSlotCount; ++slot)
        if (QXLstock* stock = GetStockSlot(slot); stock != nullptr && stock->bass != nullptr)
            slSetFeatureTargetBass(stock->bass, on ? BassFeatureTargetPick : BassFeatureTargetNone);
}

const wchar_t* TextAt(int64_t position) {
    const std::vector<wchar_t>& text = GetNcTextBuffer().text;
    if (position < 0 || text.empty() || position + 1 >= static_cast<int64_t>(text.size())) return nullptr;
    return text.data() + position + 1;
}

} // namespace

double RoundPickValue(double value) {
    // Scaling up and dividing back keeps whole values exact (x * 1e-5 would not).
    return std::fabs(value) < 1e-10 ? 0.0 : std::round(value * 1e5) / 1e5;
}

PickOverlayColours& GetPickOverlayColours() {
    static PickOverlayColours colours;
    return colours;
}

PickRecord* CreatePickRecord(int32_t kind, int32_t value) {
    PickRecord* r = new (std::nothrow) PickRecord;
    if (!r) return nullptr;
    PickedElementRecord& scene = GetPickedElementRecord();
    r->rawPoint = Rounded(scene.hit);
    const uint32_t options = GetKernelPickState().attributes & 0xFFu;
    if (kind & 0x2A) {
        if (options & kPickSnapEnd) {
            const bool start = Distance2(scene.hit, scene.start) <= Distance2(scene.hit, scene.end);
            std::copy_n(start ? scene.start : scene.end, 3, scene.hit);
            scene.segmentIndex = start ? 0 : (scene.entryPoints > 0 ? scene.entryPoints - 1 : 0);
        } else if (options & kPickSnapPoint) {
            std::copy_n(scene.snap, 3, scene.hit);
        }
    }
    r->point = Rounded(scene.hit);
    r->normal = {scene.normal[0], scene.normal[1], scene.normal[2]};
    r->kind = kind;
    r->value = value;
    r->blockText = scene.textPosition;
    r->lineNumber = scene.lineNumber;
    r->depth = scene.depth;
    KernelPickState& s = GetKernelPickState();
    r->next = s.candidates;
    s.candidates = r;
    return r;
}

long AcceptPickCandidate(bool hover) {
    KernelPickState& s = GetKernelPickState();
    // The nearest candidate below the far plane; the newest wins a tie.
    PickRecord* chosen = nullptr;
    for (PickRecord* c = s.candidates; c; c = c->next)
        if (c->depth < 1.0 && (!chosen || c->depth < chosen->depth)) chosen = c;
    long result = 0;
    if (!chosen || hover) {
        // The previous hover's highlight goes with it; a hover hit takes its place, highlighted.
        ToggleHoverHighlight(s.hover);
        delete s.hover;
        s.hover = chosen ? Unlink(chosen) : nullptr;
        ToggleHoverHighlight(s.hover);
    } else if ((chosen->kind & kPickHole) && PickMode() != kPickModeHoles) {
        PickHole(*chosen);
        result = 1;
    } else {
        PickRecord* r = Unlink(chosen);
        AddByMode(r);
        PostPickedPoint(*r);
        if (r->kind & 0x18C) NameItem(*r);
        if (r->kind & 0x104) {
            if (CountsStockPicks()) {
                if (SearchesCutFeatures()) NumberStockPick(*r, s.featureCounter + 1);
                ++s.featureCounter;
            }
        } else if ((r->kind & kPickMachine) && MachineModelLoaded())
            GetKernelMachineModel().pickedComp = r->objectIndex;
        result = 1;
    }
    FreeCandidates();
    return result;
}

void PrePickReset() {
    const KernelPickState& s = GetKernelPickState();
    const uint32_t mode = PickMode();
    if ((mode & (kPickModeSingle | 0x800000u)) && s.count > 0) FreePickList();
    if ((mode & kPickModeTwoPoints) && s.count >= 2) FreePickList();
}

PickRecord* FindPickRecordByKind(int32_t index, int32_t mask) {
    const KernelPickState& s = GetKernelPickState();
    if (index < 0 || index >= s.count) return nullptr;
    for (PickRecord* r = s.records; r; r = r->next)
        if ((r->kind & mask) && index-- == 0) return r;
    return nullptr;
}

PickRecord* FreePickRecord(PickRecord* record) {
    delete record;
    return nullptr;
}

void ConvertPickPointToWork(qxpos* out, const qxpos& p) {
    if (!out) return;
    // Only the plain XY table needs no conversion; an XY table turned over (-10) does.
    if (MachinePlane() == 10) {
        *out = p;
        return;
    }
    const double* m = CurrentChannelState().programTransformInverse;
    *out = {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

long BuildPickDetail() {
    KernelPickState& s = GetKernelPickState();
    s.detailPosition = {};
    // The replays move the simulation: no run until the next reset.
    GetRunControlState().detailOnDisplay = 1;
    long scan = 0;
    bool found = false;
    // Stock points: the cutting replay stops where the picked points were cut.
    bool stockPending = false;
    for (PickRecord* r = s.records; r; r = r->next)
        stockPending = stockPending || ((r->kind & 0x104) && !r->detail);
    if (stockPending) {
        // The stocks record which move reaches their picks while the replay cuts again.
        const bool search = SearchesCutFeatures();
        if (search) SetStockFeatureSearch(true);
        scan = ScanMotionFile(3, nullptr, nullptr);
        if (search) SetStockFeatureSearch(false);
        if (scan > 0) {
            if (GetActiveToolState().ActiveToolNumber >= 0) {
                for (PickRecord* r = s.records; r; r = r->next)
                    if ((r->kind & 0x104) && r->detail && r->detail->HasData && r->detail->ToolNumber > 0) {
                        r->blockText = r->detail->TextOffset;
                        r->lineNumber = r->detail->DetailLine;
                        found = true;
                    }
            } else if (PickRecord* first = FindPickRecordByKind(0, 0x104)) {
                first->blockText = -1;
                first->lineNumber = -1;
            }
        }
    }
    // Tool-path segments: a replay to the move of the segment's block that ends at its end point.
    PickedElementRecord& scene = GetPickedElementRecord();
    double savedEnd[3];
    std::copy_n(scene.end, 3, savedEnd);
    for (PickRecord* r = s.records; r; r = r->next) {
        if (!(r->kind & kPickToolPath) || r->detail) continue;
        scene.end[0] = r->segmentEnd.x, scene.end[1] = r->segmentEnd.y, scene.end[2] = r->segmentEnd.z;
        mof_records head;
        scan = ScanMotionFile(1, TextAt(r->blockText), &head);
        if (scan > 0 && GetActiveToolState().ActiveToolNumber >= 0) {
            r->detail = ChannelDetail();
            s.detailPosition = r->point;
            found = true;
        }
    }
    std::copy_n(savedEnd, 3, scene.end);
    if (!found) return scan;
    // The tool of the picked move goes onto the machine model.
    const int32_t model = GetKernelMachineModel().slot;
    long type = -1;
    if (model >= 0) vmlGetSetSpecType(model, VM_SETSPEC_TOOL, CurrentToolChannel(), &type);
    if (type <= 0 || (type & 0x0F000000)) return type;
    const int channel = CurrentToolChannel();
    const ToolChannelRecord* tools = GetToolChannel(channel);
    if (!tools) return -1;
    const long attached = AttachToolToMachineModel(channel, 0, &tools->current, false, VM_SETSPEC_TOOL);
    if (attached < 0) return attached;
    SetToolStationMounted(channel, tools->current.number, 1);
    return 0;
}
