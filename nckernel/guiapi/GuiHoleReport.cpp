// The hole report's exports over the kernel's hole list: selections, hole and process data, the
// column switches, the report rows, and the current process's drilling cycle.

#include "nckernel/GuiHoles.h"
#include "nckernel/guiapi/HoleReportRows.h"

#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/MessageTexts.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/HoleCycle.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/HoleViews.h"
#include "toolform/qxlholelist.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <cstring>
#include <vector>

namespace {

// Place of the next report row: an index into the selected holes and a process index within that
// hole, both from 0.
struct ReportCursor {
    long hole = 0;
    long process = 0;
};
// Shared by all callers, so two reports cannot be read out in alternation.
ReportCursor g_cursor;

// Gives null for a missing hole, a negative index or one past the last process; HoleReportRow
// relies on the last to notice the end of a hole.
tagHoleProcess* NthProcess(tagHole* hole, long n) {
    if (!hole || n < 0) return nullptr;
    tagHoleProcess* p = hole->process;
    for (long i = 0; p && i < n; ++i)
        p = p->next;
    return p;
}

long ProcessCount(const tagHole* hole) {
    long n = 0;
    for (const tagHoleProcess* p = hole->process; p; p = p->next)
        ++n;
    return n;
}

// Carries a float unchanged through an integer slot by copying its bits, so 1.0f becomes
// 1065353216. The reader has to copy the bits back; a plain conversion would give a wrong number.
long FloatBits(float value) {
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Key positions of the cycle into the outputs by the step marks.
void DetailPositions(int16_t second, qxpos* a, qxpos* b, qxpos* c, const int16_t bits[3], size_t minSteps) {
    CHoleCycleMove* cycle = KernelHoleCycle();
    if (!cycle) return;
    // Outputs are zeroed before the step count is checked, so a cycle that is too short gives
    // zeros. Without any cycle they are left untouched.
    for (qxpos* out : {a, b, c})
        if (out) *out = {0, 0, 0};
    if (cycle->steps.size() < minSteps) return;
    for (const HoleCycleStep& step : cycle->steps) {
        // A step serves one output, with the marks tested in the order a, b, c. When several steps
        // carry the same mark, the last one wins.
        qxpos* out = step.marks & bits[0] ? a : step.marks & bits[1] ? b : step.marks & bits[2] ? c : nullptr;
        if (!out) continue;
        *out = second == 1 ? step.diagram : step.position;
    }
}

} // namespace

namespace {

// The picked hole goes with its pick flags: the picked-hole line needs both.
void ForgetPickedHole(HoleReportState& s) {
    s.pickedHole = nullptr;
    s.pickedOnce = s.pickedTwice = 0;
}

} // namespace

void guiInitHoleReport() {
    HoleReportState& s = GetHoleReportState();
    s.reportHole = nullptr;
    ForgetPickedHole(s);
    if (KernelHoleCycle()) ResetHoleReportState();
    // A failed allocation leaves a null cycle, which the cycle functions below test for before
    // use.
    KernelHoleCycle() = new (std::nothrow) CHoleCycleMove;
    if (s.list) qxlSetIndexHoleList(s.list);
}

// Goes further than guiInitHoleReport by also clearing the current process and the shown hole, and
// creates no new cycle.
long guiTermHoleReport() {
    HoleReportState& s = GetHoleReportState();
    s.reportHole = nullptr;
    ForgetPickedHole(s);
    ResetHoleReportState();
    s.currentProcess = nullptr;
    s.shownHole = nullptr;
    return 0;
}

long guiGetHoleCount(long kind, long* count) {
    HoleReportState& s = GetHoleReportState();
    if (!s.list) return -1;
    if (count) *count = static_cast<long>(SelectHoles(kind, s.reportHole).size());
    return 0;
}

// The index counts from 0 over the holes that match the kind. A flag other than 1, or an index
// past the end, changes nothing and still returns 0.
long guiSetHoleState(long n, long kind, int16_t flag) {
    HoleReportState& s = GetHoleReportState();
    if (!s.list) return -1;
    if (n < 0) return 0;
    long i = 0;
    tagHole* found = nullptr;
    ForEachHole(s.list, [&](tagHole* h) {
        // The walk is not stopped early, so once a hole is found the remaining ones are skipped
        // here.
        if (found || !IsHoleSelected(h, kind, s.reportHole)) return;
        if (i++ == n) found = h;
    });
    if (found && flag == 1) found->state |= 1;
    return 0;
}

// Resets the state of the selected holes to 1 and marks the n-th with 3, overwriting the whole
// state where guiSetHoleState adds one bit. If no hole has index n, the report hole stays as it
// was.
long guiSetCurHole(long n, long kind) {
    HoleReportState& s = GetHoleReportState();
    if (!s.list) {
        s.shownHole = s.reportHole;
        return -1;
    }
    // Counted before the loop, because the selection also depends on the report hole, which the
    // loop may change.
    const long count = static_cast<long>(SelectHoles(kind, s.reportHole).size());
    long result = 0;
    for (long j = 0; j < count; ++j) {
        tagHole* h = nullptr;
        result = GetHoleListEntry(j, kind, s.reportHole, &h);
        if (!h) continue;
        h->state = 1;
        if (j == n) {
            h->state = 3;
            s.reportHole = h;
        }
    }
    s.shownHole = s.reportHole;
    return result;
}

long guiGetCurHoleIndex(long* index, long kind) {
    return GetPickedHoleIndex(index, kind);
}

long guiCheckHoleReport() {
    const HoleReportState& s = GetHoleReportState();
    return GetGuiSimSettings().holeCheck && s.list && s.list->modified ? 1 : 0;
}

long guiGetHoleData(long n, long kind, tagGUIPackParams* pack) {
    HoleReportState& s = GetHoleReportState();
    tagHole* h = nullptr;
    const long rc = GetHoleListEntry(n, kind, s.reportHole, &h);
    // Without a pack the call still tells through its result whether the entry could be fetched.
    if (rc != 0 || !h || !pack) return rc;
    pack->lValue[8] = h->workIndex;
    qxpos p{0, 0, 0};
    if (GetHoleDisplayPosition(h, &p) == 0) {
        pack->dValue[0] = p.x;
        pack->dValue[1] = p.y;
        pack->dValue[2] = p.z;
    }
    const qxpos d = GetHoleDisplayDirection(h);
    pack->dValue[3] = d.x;
    pack->dValue[4] = d.y;
    pack->dValue[5] = d.z;
    pack->lValue[9] = static_cast<int32_t>(h->flags);
    // The count is limited to kHoleMessageMax so that the loop stays inside the message array.
    const long messages = std::min<long>(h->messageCount, kHoleMessageMax);
    pack->lValue[3] = messages;
    for (long i = 0; i < messages; ++i) {
        const wchar_t* text = FindMessageTextByNumber(h->messages[i].number);
        // An unknown message number gives an empty text instead of being skipped, so text i stays
        // paired with the kind in slot 10 + i.
        SetPackTextAt(*pack, static_cast<int>(i), text ? text : L"");
        pack->lValue[10 + i] = h->messages[i].kind;
    }
    return 0;
}

// Without a report hole the result is still 0 and the count keeps the caller's value.
long guiGetHoleProcessCount(long* count) {
    if (!count) return -1;
    const tagHole* h = GetHoleReportState().reportHole;
    if (h) *count = ProcessCount(h);
    return 0;
}

long guiGetHoleProcessData(long n, tagGUIPackParams* pack) {
    tagHole* h = GetHoleReportState().reportHole;
    if (!h) return -1;
    const tagHoleProcess* p = NthProcess(h, n);
    // A missing process is not an error: the result is 0 and the pack is left unchanged, so
    // callers should take the count first.
    if (!p || !pack) return 0;
    const tagToolList* tool = p->tool;
    // Without a linked tool, the number kept in the process stands in, with type 0 and an empty
    // name.
    pack->lValue[8] = tool ? static_cast<int32_t>(tool->number) : p->toolNumber;
    pack->lValue[9] = tool ? static_cast<int32_t>(tool->type) : 0;
    SetPackTextAt(*pack, 0, tool ? tool->name : L"");
    SetPackTextAt(*pack, 1, p->text);
    // The two depths travel as float bits in integer slots.
    pack->lValue[40] = FloatBits(p->depthB);
    pack->lValue[41] = FloatBits(p->depthA);
    pack->dValue[0] = p->quantity[1];
    pack->dValue[1] = p->quantity[0];
    return 0;
}

long guiSetCurProcess(long n, int16_t flag) {
    SelectHoleProcess(NthProcess(GetHoleReportState().reportHole, n), flag);
    return 0;
}

const wchar_t* HoleProcessBlockText(const tagHoleProcess* process, long* id) {
    if (id) *id = -1;
    if (!process) return nullptr;
    const NcTextBuffer& text = GetNcTextBuffer();
    // The process keeps the block's position minus one.
    const int64_t block = process->textPosition + 1;
    // A stored position of 0 means block 1, and -1 means block 0, which is refused. The id stays
    // -1 on refusal, so id and text are valid together.
    if (block < 1 || block >= text.textEnd || block >= text.Capacity()) return nullptr;
    if (id) *id = process->kind;
    return text.Data() + block;
}

const wchar_t* guiGetHoleObj(long* id) {
    return HoleProcessBlockText(GetHoleReportState().currentProcess, id);
}

long guiGetHoleReportItem(tagGUIPackParams* pack) {
    if (!pack) return 0;
    // These three slots count the values, texts and flags written and serve as write positions in
    // the loop, so they must start at 0.
    pack->lValue[0] = pack->lValue[3] = pack->lValue[5] = 0;
    const HoleColumn* columns = GetHoleColumns();
    long place = 0;
    for (int k = 0; k < kHoleColumnCount; ++k) {
        SetPackTextAt(*pack, pack->lValue[3]++, LoadResString(columns[k].titleId));
        pack->bFlag[pack->lValue[5]++] = 1;
        // Enabled columns are numbered without gaps and disabled ones get -1: on, off, on gives 0,
        // -1, 1.
        pack->lValue[8 + pack->lValue[0]++] = columns[k].enabled ? place++ : -1;
    }
    return 0;
}

// Reads the slots as guiGetHoleReportItem fills them, but uses just the sign: a value of 0 or more
// turns the column on, and its place number is not stored.
long guiSetHoleReportItem(tagGUIPackParams* pack) {
    if (!pack) return 0;
    HoleColumn* columns = GetHoleColumns();
    // The hole number stays as it is.
    for (int k = 1; k < kHoleColumnCount; ++k)
        columns[k].enabled = pack->lValue[8 + k] >= 0 ? 1 : 0;
    return 0;
}

// A row stands for one process, so a hole without processes adds none.
long HoleReportRowCount(const tagGUIPackParams& pack) {
    const HoleReportState& s = GetHoleReportState();
    if (!s.list) return 0;
    long rows = 0;
    for (const tagHole* h : SelectHoles(pack.lValue[9], s.reportHole))
        rows += ProcessCount(h);
    return rows;
}

long HoleReportHeader(tagGUIPackParams& pack) {
    const HoleColumn* columns = GetHoleColumns();
    for (int k = 0; k < kHoleColumnCount; ++k) {
        if (!columns[k].enabled) continue;
        // Titles and widths are appended at the pack's own counters, which the caller must set
        // beforehand. The test stops before a 33rd text or a value slot beyond 71.
        if (pack.lValue[3] < 0 || pack.lValue[3] >= 32 || pack.lValue[0] < 0 || 8 + pack.lValue[0] >= 72) break;
        SetPackTextAt(pack, pack.lValue[3]++, LoadResString(columns[k].titleId));
        pack.lValue[8 + pack.lValue[0]++] = columns[k].width;
    }
    return 0;
}

// Delivers one row per call and returns 1, or 0 when no row is left. Slot 10 at 0 or more starts
// from the top, a negative value continues. The selection is built again at each call, so it must
// stay the same during a report.
long HoleReportRow(tagGUIPackParams& pack) {
    HoleReportState& s = GetHoleReportState();
    if (!s.list) return 0;
    if (pack.lValue[10] >= 0) g_cursor = ReportCursor{};
    const std::vector<tagHole*> holes = SelectHoles(pack.lValue[9], s.reportHole);
    long h = g_cursor.hole, p = g_cursor.process;
    if (h < 0 || h >= static_cast<long>(holes.size())) return 0;
    tagHoleProcess* process = NthProcess(holes[static_cast<size_t>(h)], p);
    // The process index has run past this hole, so the next hole starts at its first process. With
    // two processes in the first hole, the third row is hole 1, process 0.
    if (!process) {
        ++h;
        p = 0;
        if (h >= static_cast<long>(holes.size())) return 0;
        process = NthProcess(holes[static_cast<size_t>(h)], 0);
        if (!process) return 0;
    }
    tagHole* hole = holes[static_cast<size_t>(h)];
    const HoleColumn* columns = GetHoleColumns();
    pack.lValue[3] = 0;
    // FormatHoleColumn gets just the column number, so the row must be placed in the state before
    // the loop. The numbers count from 1, the cursor from 0.
    s.cursorHole = hole;
    s.cursorHoleNumber = h + 1;
    s.cursorProcess = process;
    s.cursorProcessNumber = p + 1;
    for (int k = 0; k < kHoleColumnCount; ++k) {
        if (!columns[k].enabled) continue;
        FormatHoleColumn(k);
        // Cells are at most 255 characters.
        SetPackTextAt(pack, pack.lValue[3]++, std::wstring(s.cell).substr(0, 255));
        if (pack.lValue[3] >= 32) break;
    }
    pack.bFlag[0] = hole->messageCount > 0 ? 1 : 0;
    // Points one past the row just written; whether that process exists is decided by the next
    // call.
    g_cursor = {h, p + 1};
    return 1;
}

void guiHoleCycleInit() {
    CHoleCycleMove* cycle = KernelHoleCycle();
    if (!cycle) return;
    cycle->current = 0;
    cycle->MoveToStep(0, false);
}

void guiHoleCyclePre() {
    CHoleCycleMove* cycle = KernelHoleCycle();
    if (cycle && cycle->current > 0) cycle->MoveToStep(cycle->current - 1, true);
}

void guiHoleCycleNext() {
    CHoleCycleMove* cycle = KernelHoleCycle();
    if (cycle && cycle->current + 1 < static_cast<long>(cycle->steps.size()))
        cycle->MoveToStep(cycle->current + 1, true);
}

// Plays the remaining steps one after another instead of jumping to the last. The loop relies on
// MoveToStep advancing the current step and ends early when it reports failure.
void guiHoleCycleEnd() {
    CHoleCycleMove* cycle = KernelHoleCycle();
    if (!cycle) return;
    while (cycle->current + 1 < static_cast<long>(cycle->steps.size()))
        if (!cycle->MoveToStep(cycle->current + 1, true)) break;
}

long guiHoleIsIntermittent() {
    const CHoleCycleMove* cycle = KernelHoleCycle();
    // The small threshold keeps a rounding remainder near zero from counting as a set value.
    return cycle && cycle->q > 1e-10 ? 1 : 0;
}

// Needs at least four steps in the cycle, otherwise the points are zero. A second value of 1 asks
// for diagram coordinates, any other for the step positions.
void guiGetHoleDetailPos(int16_t second, qxpos* a, qxpos* b, qxpos* c) {
    static constexpr int16_t kBits[3] = {kCycleInitial, kCycleRPoint, kCycleBottom};
    DetailPositions(second, a, b, c, kBits, 4);
}

// Same lookup with the peck marks, for which the cycle must have at least five steps.
void guiGetHoleDetailOption(int16_t second, qxpos* a, qxpos* b, qxpos* c) {
    static constexpr int16_t kBits[3] = {kCycleFirstPeck, kCycleFirstRetract, kCycleSecondPeck};
    DetailPositions(second, a, b, c, kBits, 5);
}

long guiEnableHoleDetail() {
    return CncEnablesHoleDetail() ? 1 : 0;
}
