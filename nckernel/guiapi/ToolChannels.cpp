#include "nckernel/guiapi/ToolChannels.h"

#include "nckernel/GuiFiles.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "common/QxFormat.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/MacroDebugRefresh.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolListCursor.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/StatusItems.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/motion/ToolLife.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/JigInterference.h"
#include "nckernel/workactions/WorkRecorder.h"
#include "toolform/qxltoollib.h"

namespace {

ToolChannelRecord g_channels[kToolChannelCount];
double g_pTables[kPTableCount][kPTableSize] = {};
int16_t g_dSet[kOffsetCount] = {};

constexpr int kToolFilePathKind = 3;

constexpr long Origin(long place, long index) {
    return place | index << 24;
}

// After a read that replaced the table: lines came that no reader took, and the file gave no tool,
// offset, holder or 'U' line (the holder chain is only the reader's default holder 0, whose diameter
// stays 0 until a line for holder 0 is read).
bool NothingReadButRefusedLines(const tagToolMagazine& magazine) {
    const ToolParamLineCounts& counts = GetToolParamLineCounts();
    // Lines the reader could not take whole (NULs, bytes that are no CP932, overlong) never reach the
    // user-line callback; they are in the error list, which a fresh read starts empty.
    const bool refused = counts.refused != 0 || magazine.errorTools != nullptr;
    if (!refused || counts.taken != 0 || magazine.tools != nullptr) return false;
    const tagHolderList* holder = magazine.holders;
    return holder == nullptr || (holder->next == nullptr && holder->id == 0 && holder->diameter == 0.0);
}

void ClearStation(ToolStationRecord& s) {
    s = ToolStationRecord{};
}

void ClearOffsetTables() {
    OffsetTables& t = GetOffsetTables();
    // Wear too: the tables mirror the magazine, which has no wear, so a program's wear writes
    // (G10 L11/L13, G91 adding up) must not outlive a reload into the next run.
    for (ToolOffsetTable* table : {&t.diameter, &t.length}) {
        std::fill(std::begin(table->geometry), std::end(table->geometry), 0.0);
        std::fill(std::begin(table->wear), std::end(table->wear), 0.0);
    }
    std::fill(std::begin(g_dSet), std::end(g_dSet), int16_t{0});
    for (auto& table : g_pTables)
        std::fill(std::begin(table), std::end(table), 0.0);
}

// One magazine entry into the tables. Numbers run from 1 to the limit inclusive: D2000 is the
// last entry of the small table, not a dropped one.
void ApplyOffsetEntry(const tagToolList& t, int limit) {
    if (t.kind == L'D' && t.number >= 1 && t.number <= limit) {
        GetOffsetTables().diameter.geometry[t.number - 1] = t.doffset;
        g_dSet[t.number - 1] = 1;
    } else if (t.kind == L'H' && t.number >= 1 && t.number <= limit) {
        GetOffsetTables().length.geometry[t.number - 1] = t.hoffset;
    } else if (t.kind == L'P' && t.number >= 1 && t.number < kPTableSize) {
        g_pTables[0][t.number] = static_cast<double>(t.pnumber);
        for (int k = 0; k < 8; ++k)
            g_pTables[k + 1][t.number] = t.pvalues[k];
    }
}

int OffsetLimit() {
    return GetStockCutOptions().largeOffsets ? kOffsetCount : 2000;
}

} // namespace

ToolChannelRecord* GetToolChannel(int channel) {
    return channel >= 0 && channel < kToolChannelCount ? &g_channels[channel] : nullptr;
}

tagToolMagazine* ToolChannelMagazine(int channel) {
    ToolChannelRecord* rec = GetToolChannel(channel);
    return rec != nullptr ? rec->magazine : nullptr;
}

int CurrentToolChannel() {
    const NcChannelTable& table = GetNcChannelTable();
    const int current = std::clamp(table.current, 0, kNcChannelCount - 1);
    const int turret = table.records[current].turretIndex;
    return turret >= 0 && turret < kToolChannelCount ? turret : 0;
}

double (&POffsetTables())[kPTableCount][kPTableSize] {
    return g_pTables;
}

int16_t* DOffsetSetFlags() {
    return g_dSet;
}

long CreateToolMagazine(int channel) {
    ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr) return -1;
    ClearChannelAttachment(channel, true);
    // The hole list's steps point at the magazine's tools.
    FreeKernelHoleList();
    ForgetToolTableCursors(channel);
    // A live magazine is destroyed first: its stations and tools would otherwise leak.
    rec->magazine = qxlDestroyToolMagazine(rec->magazine);
    rec->magazine = qxlCreateToolMagazine();
    if (rec->magazine == nullptr) return -1;
    qxlSetUserProcToolMagazine(rec->magazine, ReadToolParamLine, WriteToolParamLine);
    return 0;
}

long CreateCurrentToolMagazine() {
    if (CreateToolMagazine(CurrentToolChannel()) != 0) return 0;
    // The holder arcs are divided as the settings file's temporary settings ask.
    qxlSetDivideToolHolderArc(GetDebugSettings().arcDivisionMode);
    return 1;
}

long DestroyToolMagazines(int first) {
    FreeKernelHoleList();
    for (int c = std::max(first, 0); c < kToolChannelCount; ++c) {
        ClearChannelAttachment(c, true);
        ForgetToolTableCursors(c);
        g_channels[c].magazine = qxlDestroyToolMagazine(g_channels[c].magazine);
    }
    return 1;
}

bool HasToolMagazine(int channel) {
    const ToolChannelRecord* rec = GetToolChannel(channel);
    return rec != nullptr && rec->magazine != nullptr;
}

long ClearAllChannelAttachments() {
    long r = 0;
    for (int c = 0; c < kToolChannelCount; ++c) {
        ClearChannelAttachment(c, true);
        r = qxlAllDeleteAttachList(&g_channels[c].attachments);
    }
    return r;
}

void ClearChannelAttachment(int channel, bool detach) {
    ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr) return;
    ClearStation(rec->current);
    ClearStation(rec->previous);
    // The model must not go on showing (and checking) a station the channel no longer has.
    if (detach) DetachChannelToolComponents(channel);
}

long LoadToolFile(int channel, const wchar_t* path, bool append) {
    ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr || path == nullptr) return -1;
    if (rec->magazine == nullptr && CreateToolMagazine(channel) != 0) return -1;
    if (!append)
        SetKernelPath(kToolFilePathKind, channel, path,
                      kPathStore | kPathSlot | kPathDeriveFolder | kPathFolderSlot);
    ClearToolParamLists();
    ClearChannelAttachment(channel, true);
    FreeKernelHoleList();
    // The reader replaces the entries (or may, when appending, re-read them): no cursor may outlive it.
    ForgetToolTableCursors(channel);
    GetToolParamLineCounts() = {};
    long r = qxlBuildToolMagazine(rec->magazine, path, 40.0, 100.0, append);
    // A file of which no line was understood is no tool file: read as one it would leave an empty
    // table behind a load that says it succeeded.
    if (r == 0 && !append && NothingReadButRefusedLines(*rec->magazine)) r = -1100;
    if (r == -1005 || r == -1100) {
        SetMessageWordText(path);
        SetMessageOrigin(Origin(60, r == -1005 ? 1 : 2));
        if (!append)
            SetKernelPath(kToolFilePathKind, channel, L"", kPathSlot | (r == -1005 ? kPathFolderSlot : 0));
        return r == -1005 ? -3 : -1650;
    }
    const long holders = CheckToolHolders(channel);
    // The tables follow this tool channel's magazine, whatever interpreter channel uses it.
    ReloadOffsetTables(channel);
    ResetToolLifeCounters(rec->magazine);
    LinkStationAttachments(channel);
    return holders != 0 ? -1154 : 0;
}

long CheckToolHolders(int channel) {
    ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr || rec->magazine == nullptr) return 0;
    tagToolMagazine* mag = rec->magazine;
    tagHolderList* fallback = qxlGetHolderList(mag, 0);
    long result = 0;
    for (tagToolList* t = mag->tools; t != nullptr; t = t->next) {
        if (t->kind != L'T' || qxlExistHolder(mag, t->holderid)) continue;
        wchar_t detail[64];
        FormatWide(detail, 64, -1, L"T%d, Holder%d", t->number, t->holderid);
        SetMessageWordText(detail);
        PostNcMessage(-1154, -1, Origin(60, 4), 1);
        t->holderid = 0;
        if (tagToolStation* s = qxlGetToolStation(mag, t->number)) s->holder = fallback;
        result = -1;
    }
    return result;
}

void LinkStationAttachments(int channel) {
    ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr || rec->magazine == nullptr) return;
    for (tagToolStation* s = rec->magazine->stations; s != nullptr; s = s->next) {
        s->attachment = nullptr;
        if (s->tool != nullptr && s->tool->idxno > 0)
            s->attachment = qxlGetAttachList(&rec->attachments, s->tool->idxno - 1);
    }
}

long ReloadOffsetTables(int channel) {
    ClearOffsetTables();
    const ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr || rec->magazine == nullptr) return 0;
    const int limit = OffsetLimit();
    for (const tagToolList* t = rec->magazine->tools; t != nullptr; t = t->next)
        ApplyOffsetEntry(*t, limit);
    return 0;
}

void ApplyOffsetTableEntry(const tagToolList& entry) {
    ApplyOffsetEntry(entry, OffsetLimit());
}

void RefreshOffsetTables() {
    ReloadOffsetTables(CurrentToolChannel());
}

long SaveToolFile(int channel, const wchar_t* path) {
    ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr || rec->magazine == nullptr) return -9998;
    // Each used tool is written as long as the run found it must be, plus the tool margin while the
    // tool optimisation is on.
    const GuiOptimSettings& o = GetGuiOptimSettings();
    const long r = qxlRestoreToolMagazine(rec->magazine, path, 1, o.t != 0 ? o.toolMargin : 0.0);
    if (r >= 0) return r;
    wchar_t detail[64];
    FormatWide(detail, 64, -1, L"API Err : %ld", r);
    SetMessageWordText(detail);
    SetMessageOrigin(Origin(60, 3));
    return -9998;
}

long CountToolChannels() {
    long n = 0;
    while (n < kToolChannelCount && g_channels[n].magazine != nullptr)
        ++n;
    return n;
}

long BuildChannelToolShape(int channel, tagToolList* tool) {
    ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr || tool == nullptr) return -1;
    return qxlBuildToolShape(tool, rec->magazine != nullptr ? rec->magazine->holders : nullptr, 1, 0.0, 36);
}

long BuildStationTool(int channel, tagToolList* tool) {
    if (qxlIsMillTool(tool)) {
        if (tool->IsMillShapeBuilt()) return 0;
        const long r = BuildChannelToolShape(channel, tool);
        if (r != 0) tool->DeleteShape();
        return r;
    }
    if (qxlIsTurnTool(tool) && tool->biteshape == nullptr) {
        tool->biteshape = qxlCreateBiteShape();
        const long r = qxlBuildBiteShape(tool->biteshape, 0, 0, tool);
        if (r != 0) tool->biteshape = qxlDestroyBiteShape(tool->biteshape);
        return r;
    }
    return 0;
}

namespace {

bool IsTurningAttachment(const tagAttachList* list) {
    return list != nullptr && list->attachment != nullptr && list->attachment->definition != nullptr &&
           (list->attachment->definition->kind & 0x10000000) != 0;
}

long ChangeStation(int channel, long station) {
    ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr) return -1;
    ToolStationRecord& cur = rec->current;
    if (station == 0) {
        rec->previous = cur;
        cur.number = 0;
        cur.tool = nullptr;
        cur.holder = nullptr;
        cur.mounted = 0;
        if (cur.attachmentBuilt == 1) {
            cur.attachment = nullptr;
            cur.attachmentBuilt = 0;
        }
        return 0;
    }
    tagToolStation* s = qxlGetToolStation(rec->magazine, station);
    if (s == nullptr) {
        ClearStation(cur);
        return 0;
    }
    cur.number = s->number;
    cur.mounted = s->mounted;
    cur.tool = s->tool;
    cur.holder = s->holder;
    if (cur.attachmentBuilt == 1) {
        cur.attachment = nullptr;
        cur.attachmentBuilt = 0;
    }
    long result = 0;
    if (s->attachment != nullptr &&
        (!IsTurningAttachment(s->attachment) || (GetNcKernelSettings().productMode & 0x10))) {
        result = qxlBuildAttachment(s->attachment->attachment);
        cur.attachment = s->attachment;
        cur.attachmentBuilt = 1;
    }
    if (cur.tool != nullptr) {
        const bool turning = IsTurningAttachment(cur.attachment);
        if (cur.attachment != nullptr &&
            (qxlIsMillTool(cur.tool) ? turning : qxlIsTurnTool(cur.tool) && !turning)) {
            cur.attachment = nullptr;
            cur.attachmentBuilt = 0;
        }
        const long built = BuildStationTool(channel, cur.tool);
        if (built != 0) result = built;
    }
    return result;
}

long ChangeAttachment(int channel, long listNumber) {
    ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr) return -1;
    ToolStationRecord& cur = rec->current;
    if (listNumber == -1) {
        cur.attachment = nullptr;
        cur.attachmentBuilt = 0;
        cur.mounted = 0;
        cur.tool = nullptr;
        cur.holder = nullptr;
        return 0;
    }
    tagAttachList* list = qxlGetAttachList(&rec->attachments, listNumber);
    if (list == nullptr) {
        cur.attachment = nullptr;
        cur.attachmentBuilt = 0;
        cur.mounted = 0;
        return 0;
    }
    if (cur.attachmentBuilt == 1) {
        cur.attachmentBuilt = 0;
        cur.tool = nullptr;
        cur.holder = nullptr;
    } else if (cur.attachment != nullptr && cur.tool != nullptr) {
        cur.tool = nullptr;
        cur.holder = nullptr;
    }
    const bool turning = IsTurningAttachment(list);
    if (cur.tool != nullptr && (qxlIsTurnTool(cur.tool) ? !turning : turning)) return 0;
    if (!turning || (GetNcKernelSettings().productMode & 0x10)) {
        const long r = qxlBuildAttachment(list->attachment);
        cur.attachment = list;
        cur.mounted = 1;
        return r;
    }
    return 0;
}

} // namespace

// Whatever the station change did, the tool-tip offset follows the station now current.
long SelectToolStation(int channel, long station) {
    const long r = ChangeStation(channel, station);
    UpdateToolTipOffset(channel);
    // A tool change of a running block may call for a snapshot of the works, and the new tool must
    // be large enough for the stocks' grid (the silent pre-run checks nothing). Outside block and
    // continuous execution the finding is reported as a summary. Rescans of the motion file (display
    // rebuilds, picks) replay tool changes that were checked when they ran.
    if (station > 0) TriggerWorkRecordToolChange(static_cast<int32_t>(station));
    const int32_t mode = GetNcRunState().RunMode;
    if (station > 0 && mode != 1205 && IsDexelEdition() && MotionFileBackFlag() == 0)
        if (const ToolChannelRecord* rec = GetToolChannel(channel); rec != nullptr)
            CheckToolSizeAgainstStockGrid(rec->current.tool, mode != 1201 && mode != 1202 ? 1 : 0);
    return r;
}

long SelectAttachment(int channel, long listNumber) {
    const long r = ChangeAttachment(channel, listNumber);
    UpdateToolTipOffset(channel);
    return r;
}

long SetToolStationMounted(int channel, long station, long mounted) {
    ToolChannelRecord* rec = GetToolChannel(channel);
    tagToolStation* s = rec != nullptr ? qxlGetToolStation(rec->magazine, station) : nullptr;
    if (s == nullptr) return -1;
    s->mounted = static_cast<int32_t>(mounted);
    if (rec->current.number == station) rec->current.mounted = static_cast<int32_t>(mounted);
    return 0;
}

tagToolList* ActiveToolCurrentChannel() {
    const ToolChannelRecord* rec = GetToolChannel(CurrentToolChannel());
    return rec != nullptr ? rec->current.tool : nullptr;
}

bool LookupChannelTool(int channel, int toolNumber, ToolDefinitionView& out) {
    const ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr || rec->magazine == nullptr) return false;
    const tagToolList* t = qxlExistToolList(rec->magazine, toolNumber, L'T');
    if (t == nullptr) return false;
    out = ToolDefinitionView{};
    out.typeWord = t->type;
    const double dims[7] = {t->diameter,  t->length,   t->edgelength, t->angle,
                            t->sublength, t->shankdia, t->holderwidth};
    std::copy(std::begin(dims), std::end(dims), out.dimensions);
    out.colour = t->cutcolor;
    out.holder = t->holderid;
    out.cValue = t->cvalue;
    out.setAngle = t->setangle;
    out.hand = t->hand;
    out.initialOrientation = t->initori;
    out.vValue = t->vvalue;
    out.wValue = t->wvalue;
    out.fValue = t->fvalue;
    out.lowestZ = t->lowestZ;
    out.attachment = t->idxno > 0 ? t->idxno : 0;
    out.faceMillUnusable = t->CheckFacemillParams();
    for (int group = 0; group < 2; ++group) {
        out.parameterCounts[group] = std::clamp(group == 0 ? t->count1 : t->count2, 0, 48);
        for (int i = 0; i < 48; ++i)
            std::memcpy(&out.parameters[group][i], &t->cells[48 * group + i], sizeof(double));
    }
    return true;
}

long guiSetManualTool(long, long tool, int16_t setModal) {
    // The change writes motion records and mounts the tool on the model, which the drawing reads.
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    ToolSelectionState& t = GetToolSelectionState();
    const int32_t number = static_cast<int32_t>(std::clamp<long>(tool, INT32_MIN, INT32_MAX));
    t.SelectedToolNumber = number;
    t.TCodeValue = number;
    t.toolWordLetter = L'T';
    t.manualChange = true;
    OnCmd_CHANGE_TOOL(nullptr, nullptr);
    t.manualChange = false;
    // The panel shows the new tool now, not only after the next block.
    UpdateStatusItems();
    // The T-code modal value (#4120 of the Fanuc family) is the T group's last value; the macro
    // debugger may list it.
    if (setModal != 0) {
        if (NcAddressGroup* g = FindAddressGroup(L'T')) g->lastValue = number;
        MdbgRefreshLists(true, true);
    }
    return 0;
}
