#include "nckernel/views/HoleReport.h"

#include "common/QxFile.h"
#include "common/QxFormat.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/MessageTexts.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/motion/CycleHelpers.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/nctext/NcMessageDefs.h"
#include "nckernel/nctext/NcMessageFormat.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/reports/ReportText.h"
#include "nckernel/views/ToolDxfPositions.h"
#include "nckernel/workactions/WorkJigExtents.h"
#include "toolform/qxlholelist.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

namespace {

HoleReportState g_report;
constexpr long kHoleGridSize = 16;

HoleColumn g_columns[kHoleColumnCount] = {
    {720, 30, 1},  {9201, 50, 1}, {9202, 70, 1}, {9203, 70, 1},  {9204, 70, 1},  {9205, 45, 1},
    {9206, 45, 1}, {9207, 45, 1}, {9208, 40, 1}, {721, 60, 1},   {722, 120, 1},  {9211, 130, 1},
    {9212, 50, 1}, {9213, 50, 1}, {9218, 75, 1}, {9219, 75, 1},  {9220, 200, 1},
};

// Check flags and their messages, in the order the notes list them.
constexpr struct {
    unsigned long flag;
    long message;
} kNoteOrder[] = {{0x20, -5044},    {0x40, -5140},    {0x1, -5043},     {0x10, -5040},    {0x1000, -5041},
                  {0x2000, -5042},  {0x4000, -5050},  {0x8000, -5051},  {0x10000, -5052}, {0x20000, -5053}};
// The order in which a recorded hole posts them.
constexpr unsigned long kPostOrder[] = {0x1, 0x10, 0x20, 0x40, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000, 0x20000};

long MessageOfFlag(unsigned long flag) {
    for (const auto& n : kNoteOrder)
        if (n.flag == flag) return n.message;
    return 0;
}

// A label text used as the format of one value, in the 511 characters of a detail buffer. The texts
// come from the host's table: a conversion that does not take the value leaves the text as it is.
std::wstring LabelText(long id, const NcMessageArg& value) {
    const std::wstring format = LoadResString(id);
    std::wstring text = FormatNcMessage(format.c_str(), &value, 1);
    if (text.size() > 511) text.resize(511);
    return text;
}

void SetCell(const wchar_t* text) {
    std::wcsncpy(g_report.cell, text, kHoleCellChars - 1);
    g_report.cell[kHoleCellChars - 1] = 0;
}

template <class... Args> void FormatCell(const wchar_t* format, Args... args) {
    if (FormatWideString(g_report.cell, kHoleCellChars, format, args...) < 0) g_report.cell[0] = 0;
}

// "%04ld" / "%02ld" with the leading zeros shown as blanks.
void NumberCell(const wchar_t* format, long number) {
    FormatCell(format, number);
    for (wchar_t* c = g_report.cell; c[0] == L'0' && c[1] != 0; ++c)
        *c = L' ';
}

bool Selected(tagHole* h, long kind, const tagHole* reference) {
    switch (kind) {
    case 0:
        return true;
    case 1:
        return qxlCompareDirHole(h, reference) == 0;
    case 2:
        return qxlCompareProcessHole(h, reference) == 0;
    case 3:
        return h->messageCount > 0;
    default:
        return false;
    }
}

std::vector<tagHole*> Selection(long kind, tagHole* reference) {
    std::vector<tagHole*> out;
    ForEachHole(g_report.list, [&](tagHole* h) {
        if (Selected(h, kind, reference)) out.push_back(h);
    });
    // The report lists the holes in the order they were first drilled: the walk goes by grid cell
    // and, within a cell, newest first, and the display numbers only repeat the walk.
    std::stable_sort(out.begin(), out.end(), [](const tagHole* a, const tagHole* b) { return a->serial < b->serial; });
    return out;
}

// The inverse of the current channel's plane matrix, or false for the plain XY table, where holes keep
// their own frame. An XY table turned over (-10) has a plane matrix of its own.
bool PlaneInverse(double n[16]) {
    if (MachinePlane() == 10) return false;
    InvertMatrix4(n, CurrentChannelState().angleMatrix);
    return true;
}

std::wstring FileNameOf(const std::wstring& path) {
    const size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

// The tool's drawing outline, built when missing: ring j gives radius x(j) and height z(j).
const tagToolShape* ToolOutline(tagToolList* tool) {
    if (!tool) return nullptr;
    if (!tool->shape) {
        tagToolMagazine* magazine = ToolChannelMagazine(CurrentToolChannel());
        qxlBuildToolShape(tool, magazine ? magazine->holders : nullptr, 1, 0.0, 36);
    }
    return tool->shape;
}

double ProcessDepth(tagHoleProcess* p) {
    return qxlGetPointHole(g_report.list, g_report.cursorHole, p->end).z;
}

void HoleCells(int row) {
    tagHole* h = g_report.cursorHole;
    if (row == 0) {
        NumberCell(L"%04ld", g_report.cursorHoleNumber);
        return;
    }
    if (!h) {
        SetCell(L" ");
        return;
    }
    switch (row) {
    case 1: {
        const WorkCoordEntry* table = WorkCoordinateTable();
        const long w = h->workIndex;
        SetCell(w >= 0 && w < kWorkCoordCount && table[w].name[0] ? table[w].name : L" ");
        return;
    }
    case 2:
    case 3:
    case 4: {
        qxpos p{0, 0, 0};
        GetHoleDisplayPosition(h, &p);
        FormatCell(L"%10.3lf", row == 2 ? p.x : row == 3 ? p.y : p.z);
        return;
    }
    case 5:
    case 6:
    case 7: {
        const qxpos d = GetHoleDisplayDirection(h);
        FormatCell(L"%5.2lf", row == 5 ? d.x : row == 6 ? d.y : d.z);
        return;
    }
    default:
        BuildHoleNotesText();
        return;
    }
}

void ProcessCells(int row) {
    tagHoleProcess* p = g_report.cursorProcess;
    if (row == 8) {
        NumberCell(L"%02ld", g_report.cursorProcessNumber);
        return;
    }
    if (row == 14 || row == 15) {
        if (!p || !g_report.cursorHole) {
            SetCell(L" ");
            return;
        }
        const double depth = ProcessDepth(p);
        if (row == 14) {
            FormatCell(L"%10.3lf", depth);
            return;
        }
        const int point = p->tool && p->tool->type == kToolDrill ? 3 : p->tool && p->tool->type == kToolTap ? 2 : -1;
        const tagToolShape* outline = point >= 0 ? ToolOutline(p->tool) : nullptr;
        if (!outline || outline->ringcount <= point) {
            SetCell(L"");
            return;
        }
        FormatCell(L"%10.3lf", depth + outline->ringz[point]);
        return;
    }
    if (!p || (row == 10 && !p->tool)) {
        SetCell(L" ");
        return;
    }
    switch (row) {
    case 9:
        FormatCell(L"T%ld", p->tool ? static_cast<long>(p->tool->number) : 0L);
        return;
    case 10: {
        // The kind's display text; a kind the lists do not name shows as an empty text.
        const std::wstring kind = ToolKindText(EffectiveToolKind(*p->tool)).value_or(L"");
        FormatCell(L"%s(%s)", kind.c_str(), p->tool->name);
        return;
    }
    case 11:
        FormatCell(L"%s /Z%.3lf /R%.3lf", p->text, static_cast<double>(p->depthB), static_cast<double>(p->depthA));
        return;
    case 12:
        FormatCell(L"%.1lf", static_cast<double>(p->quantity[1]));
        return;
    default:
        FormatCell(L"%.1lf", static_cast<double>(p->quantity[0]));
        return;
    }
}

constexpr size_t kCsvLineChars = 255;

// A data cell's text: control characters blanked (the notes carry line breaks), cut to 255
// characters, leading blanks gone unless it is only blanks.
std::wstring CsvCellText(const wchar_t* text) {
    std::wstring cell = CleanReportText(std::wstring(text, std::min<size_t>(std::wcslen(text), 255)));
    const size_t first = cell.find_first_not_of(L' ');
    if (first != std::wstring::npos) cell.erase(0, first);
    return cell;
}

// One line of the hole-check CSV: every value a field followed by a comma, the line cut at 255
// characters. Values holding a comma or a quote are quoted (tool and work names, file names, notes);
// a quoted field that the cut reaches keeps its closing quote, so no quote runs on into later lines.
class CsvLine {
public:
    void Add(const std::wstring& value) {
        if (m_full) return;
        const std::wstring field = CsvField(value) + L",";
        if (m_text.size() + field.size() <= kCsvLineChars) {
            m_text += field;
            return;
        }
        m_full = true;
        const size_t room = kCsvLineChars - m_text.size();
        if (field.front() != L'"') {
            m_text += field.substr(0, room);
            return;
        }
        if (room < 2) return;
        std::wstring quoted = L"\"";
        for (wchar_t c : CleanReportText(value)) {
            const size_t size = c == L'"' ? 2 : 1;
            if (quoted.size() + size + 1 > room) break;
            if (c == L'"') quoted += L'"';
            quoted += c;
        }
        m_text += quoted + L"\"";
    }
    const std::wstring& Text() const { return m_text; }

private:
    std::wstring m_text;
    bool m_full = false;
};

void WriteLine(CQxFile& file, std::wstring line) {
    if (line.size() > kCsvLineChars) line.resize(kCsvLineChars);
    file.WriteString(FormatLine(line).c_str());
}

} // namespace

std::vector<tagHole*> SelectHoles(long kind, tagHole* reference) {
    return Selection(kind, reference);
}

bool IsHoleSelected(tagHole* hole, long kind, const tagHole* reference) {
    return hole && Selected(hole, kind, reference);
}

HoleRecording& GetHoleRecording() {
    static HoleRecording recording;
    return recording;
}

HoleReportState& GetHoleReportState() {
    return g_report;
}

void ResetKernelHoleList() {
    if (!g_report.list) g_report.list = qxlCreateHoleList(kHoleGridSize);
    if (!g_report.list) return;
    qxlResetHoleList(g_report.list);
    double lo[3] = {-1000, -1000, -1000}, hi[3] = {1000, 1000, 1000};
    GetSceneExtent(lo, hi);
    qxpos minimum{}, maximum{};
    double* mn[3] = {&minimum.x, &minimum.y, &minimum.z};
    double* mx[3] = {&maximum.x, &maximum.y, &maximum.z};
    for (int i = 0; i < 3; ++i) {
        *mn[i] = lo[i] - 0.2 * std::fabs(lo[i]);
        *mx[i] = hi[i] + 0.2 * std::fabs(hi[i]);
    }
    qxlBuildHoleList(g_report.list, minimum, maximum);
    // The holes the report pointed at are gone.
    const long mode = g_report.coordMode;
    tagHoleList* list = g_report.list;
    g_report = HoleReportState{};
    g_report.list = list;
    g_report.coordMode = mode;
}

void FreeKernelHoleList() {
    const long mode = g_report.coordMode;
    qxlFreeHoleList(g_report.list);
    g_report = HoleReportState{};
    g_report.coordMode = mode;
}

tagHoleList* GetKernelHoleList() {
    return g_report.list;
}

long GetHoleListEntry(long index, long kind, tagHole* reference, tagHole** out) {
    if (!g_report.list) return -1;
    if (index < 0 || !out) return 0;
    const std::vector<tagHole*> holes = Selection(kind, reference);
    if (static_cast<size_t>(index) < holes.size()) *out = holes[static_cast<size_t>(index)];
    return 0;
}

long GetPickedHoleIndex(long* index, long kind) {
    if (!g_report.list) return -1;
    const std::vector<tagHole*> holes = Selection(kind, g_report.reportHole);
    const auto at = std::find(holes.begin(), holes.end(), g_report.pickedHole);
    if (at != holes.end() && g_report.pickedHole && index) *index = static_cast<long>(at - holes.begin());
    return 0;
}

long GetHoleDisplayPosition(tagHole* hole, qxpos* out) {
    if (!hole || !out) return -1;
    const long mode = g_report.coordMode;
    if (mode < 0 || mode > 2) return -1;
    if (mode == 1) {
        *out = hole->programmed;
        return 0;
    }
    // The recorded position is the hole's first point.
    qxpos p = hole->first;
    double n[16];
    if (PlaneInverse(n))
        p = {n[0] * p.x + n[1] * p.y + n[2] * p.z + n[3], n[4] * p.x + n[5] * p.y + n[6] * p.z + n[7],
             n[8] * p.x + n[9] * p.y + n[10] * p.z + n[11]};
    if (mode == 0) {
        const WorkCoordEntry* table = WorkCoordinateTable();
        const long w = hole->workIndex;
        const double* offset = w >= 0 && w < kWorkCoordCount ? table[w].offset : nullptr;
        const qxpos origin = guiGetSettingOrigin();
        p.x -= (offset ? offset[0] : 0.0) + origin.x;
        p.y -= (offset ? offset[1] : 0.0) + origin.y;
        p.z -= (offset ? offset[2] : 0.0) + origin.z;
    }
    *out = p;
    return 0;
}

qxpos GetHoleDisplayDirection(tagHole* hole) {
    const qxpos d = qxlGetDirectionHole(hole);
    double n[16];
    if (!PlaneInverse(n)) return d;
    return {n[0] * d.x + n[1] * d.y + n[2] * d.z, n[4] * d.x + n[5] * d.y + n[6] * d.z,
            n[8] * d.x + n[9] * d.y + n[10] * d.z};
}

void guiSetCoord(long mode) {
    g_report.coordMode = mode;
}

long guiGetCoord() {
    return g_report.coordMode;
}

HoleColumn* GetHoleColumns() {
    return g_columns;
}

void FormatHoleColumn(int row) {
    g_report.cell[0] = 0;
    if (row < 0 || row >= kHoleColumnCount) return;
    if (row <= 7 || row == 16)
        HoleCells(row);
    else
        ProcessCells(row);
}

long BuildHoleNotesText() {
    std::wstring notes;
    auto append = [&](const std::wstring& piece) {
        if (!notes.empty()) notes += L"/";
        notes += piece;
    };
    tagHole* h = g_report.cursorHole;
    if (h) {
        for (const auto& n : kNoteOrder) {
            if (!(h->flags & n.flag)) continue;
            const wchar_t* text = FindMessageTextByNumber(n.message);
            if (text) append(text);
        }
        for (int i = 0; i < 2; ++i) {
            if (h->check[i] == 0.0f) continue;
            append(L"\r\n" + LabelText(i == 0 ? 9216 : 9217, static_cast<double>(h->check[i])));
        }
    }
    SetCell(notes.empty() ? (h ? L"" : L" ") : notes.c_str());
    return 1;
}

std::wstring FormatLine(const std::wstring& text) {
    const long length = FormatWidePortableLength(L"%s\n", text.c_str());
    if (length < 0) return {};
    std::wstring out(static_cast<size_t>(length) + 1, L'\0');
    if (FormatWidePortable(out.data(), out.size(), L"%s\n", text.c_str()) < 0) return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

long WriteHoleCheckCsv(const wchar_t* path, long kind, tagHole* reference) {
    if (!g_report.list) {
        SetMessageOrigin(0x1000148);
        return -9999;
    }
    CQxFile file;
    const long opened = CQxFile::OpenMode(file, path, 1);
    if (opened < 0) return opened;
    CsvLine title;
    title.Add(LoadResString(9510));
    WriteLine(file, title.Text());
    WriteLine(file, L"");
    CsvLine names;
    for (long id : {702L, 703L, 704L, 9511L})
        names.Add(LoadResString(id));
    WriteLine(file, names.Text());
    CsvLine files;
    // The current NC program, the magazines' tool files, the machine definition.
    files.Add(FileNameOf(GetKernelPath(5, 0)));
    std::wstring magazines;
    for (int c = 0; c < kToolChannelCount; ++c) {
        const tagToolMagazine* m = ToolChannelMagazine(c);
        if (!m) continue;
        if (!magazines.empty()) magazines += L"/";
        magazines += FileNameOf(m->path);
    }
    if (!magazines.empty()) files.Add(magazines);
    files.Add(FileNameOf(GetKernelPath(2, 0)));
    if (g_report.coordMode >= 0 && g_report.coordMode <= 2) files.Add(LoadResString(9512 + g_report.coordMode));
    WriteLine(file, files.Text());
    WriteLine(file, L"");
    CsvLine header;
    for (const HoleColumn& c : g_columns)
        if (c.enabled) header.Add(LoadResString(c.titleId));
    WriteLine(file, header.Text());
    const std::vector<tagHole*> holes = Selection(kind, reference);
    for (size_t j = 0; j < holes.size(); ++j) {
        long i = 0;
        for (tagHoleProcess* p = holes[j]->process; p; p = p->next, ++i) {
            CsvLine line;
            g_report.cursorHole = holes[j];
            g_report.cursorHoleNumber = static_cast<long>(j) + 1;
            for (int row = 0; row <= 7; ++row)
                if (g_columns[row].enabled) FormatHoleColumn(row), line.Add(CsvCellText(g_report.cell));
            g_report.cursorProcess = p;
            g_report.cursorProcessNumber = i + 1;
            for (int row = 8; row < kHoleColumnCount; ++row)
                if (g_columns[row].enabled) FormatHoleColumn(row), line.Add(CsvCellText(g_report.cell));
            WriteLine(file, line.Text());
        }
    }
    // The text goes to the target only at the close: a target that cannot take it is the open error.
    return file.Close() ? 0 : -5;
}

void RecordCycleHole(const qxpos& start, const qxpos& end, const tagSLm4x4s& frame) {
    if (!g_report.list) return;
    const MotionReplayState& replay = GetMotionReplayState();
    const NcTextBuffer& text = GetNcTextBuffer();
    // The step is named by the cycle's command (its letter and number, as the cycle status shows it).
    tagHole* hole = nullptr;
    // The cycle's values go with the step, for the report's replay of the cycle: peck depth, return
    // amount, short-retract pecking, return to the initial level, and the initial level's height.
    const DrillCycleState& cycle = GetDrillCycleState();
    // The R and Z levels are the cycle's own, along its drilling axis: the move's world z says nothing
    // of them for a hole drilled along X or Y or in a tilted plane, and a peck starts below R.
    const double rLevel = cycle.rLevel, zLevel = cycle.bottomLevel;
    const bool toInitial = cycle.returnMode == kDrillReturnInitial || cycle.status.returnToInitial == 1;
    const long flags = qxlAddHoleList(
        g_report.list, start, end, ActiveToolCurrentChannel(), frame, static_cast<long>(WorkIndex()),
        replay.spindleSpeed, replay.feed, GetCycleStatusState().CycleName,
        rLevel, zLevel, text.currentBlockPos - 1, 0, &hole, cycle.status.q, cycle.status.returnAmount,
        cycle.status.highSpeed, toInitial ? 1 : 0, std::fabs(cycle.initialLevel - cycle.rLevel), 0, 0);
    if (!hole) return;
    for (int i = 0; i < 3; ++i)
        (&hole->programmed.x)[i] = ProgramPosition()[i];
    if (flags <= 0) return;
    for (unsigned long flag : kPostOrder)
        if (static_cast<unsigned long>(flags) & flag) PostHoleCheckMessage(MessageOfFlag(flag), hole);
}

void PostHoleCheckMessage(long number, tagHole* hole) {
    const NcMessageDef* def = FindMessageDef(0, number);
    if (!def) {
        SetSimErrorDetected(true);
        return;
    }
    // The definition's current setting: 2 an alarm (the block fails), 1 a warning, 0 switched off.
    const int attribute = def->Setting();
    if (!(attribute & 3)) return;
    const std::wstring detail = LabelText(9039, static_cast<long>(GetNcInterpreterState().selectedTool));
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    const long serial = PostNcMessage(number, 0, 235, 128, detail.c_str());
    if (attribute & 2) SetSimErrorDetected(true);
    const NcMessageNode* posted = serial > 0 ? FindMessageBySerial(serial) : nullptr;
    if (hole && posted && hole->messageCount < kHoleMessageMax) {
        tagHoleMessage& m = hole->messages[hole->messageCount++];
        m.number = number;
        m.kind = posted->msg.kind;
    }
}
