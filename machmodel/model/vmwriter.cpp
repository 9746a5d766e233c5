// The machine file writer: a model as an MSFX file that reads back into the same model.
#include "machmodel/model/vmmodel.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>

#include "common/QxFile.h"
#include "common/QxFormat.h"
#include "cutsolid/slcrp.h"
#include "cutsolid/slutil.h"
#include "platform/FileSystem.h"
#include "toolform/qxltoollib.h"

namespace {

// One write at a time: the output and the options of the write in progress.
struct Writer {
    CQxFile* file = nullptr;
    tagVmMchStructures* model = nullptr;
    long format = 0;
    long options = 0;
    wchar_t path[VM_PATH_LENGTH] = {};
    // A line the reader would not take back as written: a value that is no number (or infinite where
    // only a limit may be), or a line longer than the 255 characters the reader keeps of each line.
    bool unreadable = false;
};
Writer g_writer;

constexpr const wchar_t* kTabs = L"\t\t\t";

// `cutIsHarmless`: the line holds a text that only names something (the machine name, a texture
// file); read back cut short, nothing of the model's geometry is lost.
void writeLine(const std::wstring& line, bool cutIsHarmless = false) {
    if (!g_writer.file || line.empty()) return;
    const size_t length = line.back() == L'\n' ? line.size() - 1 : line.size();
    if (length > 255 && !cutIsHarmless) g_writer.unreadable = true;
    g_writer.file->WriteString(line.c_str());
}

bool startsColumnOne(const wchar_t* keyword) {
    static const wchar_t* const kTop[] = {L"VM_MACHINENAME", L"COMP_START",       L"COMP_END",
                                          L"COLCHK_SPECID",  L"VM_COL_MINMARGIN", L"MCHAXIS_ANGLE",
                                          L"AXIS_START",     L"AXIS_END",         L"MSFVER",
                                          L"SPAXIS_START",   L"SPAXIS_END"};
    for (const wchar_t* k : kTop)
        if (std::wcscmp(k, keyword) == 0) return true;
    return false;
}

// keyword, three tabs, the arguments, line feed; COMP_START and COMP_END alone.
void keywordLine(const wchar_t* keyword, const std::wstring& args) {
    std::wstring line = startsColumnOne(keyword) ? L"" : L"   ";
    line += keyword;
    const bool bare = std::wcscmp(keyword, L"COMP_START") == 0 || std::wcscmp(keyword, L"COMP_END") == 0;
    if (!bare) line += kTabs + args;
    line += L"\n";
    writeLine(line,
              std::wcscmp(keyword, L"VM_MACHINENAME") == 0 || std::wcscmp(keyword, L"TEXTUREFILE") == 0);
}

std::wstring real(double v) {
    if (!std::isfinite(v)) g_writer.unreadable = true;
    return FormatWindowsWideText(g_writer.model->numberFormat, v);
}

// A stroke limit may be infinite (no limit on that side), as the reader takes it.
std::wstring bound(double v) {
    if (std::isnan(v)) g_writer.unreadable = true;
    return FormatWindowsWideText(g_writer.model->numberFormat, v);
}

std::wstring reals(const double* v, int n) {
    std::wstring s;
    for (int i = 0; i < n; ++i)
        s += (i ? L" " : L"") + real(v[i]);
    return s;
}

std::wstring point(qxpos p) {
    const double v[3] = {p.x, p.y, p.z};
    return reals(v, 3);
}

std::wstring integer(long v) {
    return FormatWindowsWideText(L"%ld", v);
}

bool reaches(const double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (std::fabs(v[i]) >= g_writer.model->leastIncrement) return true;
    return false;
}

bool reaches(qxpos p) {
    const double v[3] = {p.x, p.y, p.z};
    return reaches(v, 3);
}

std::wstring quoted(const wchar_t* text) {
    wchar_t buffer[VM_PATH_LENGTH + 4] = {};
    if (slMakePathForWrite(buffer, VM_PATH_LENGTH + 4, text) != 0) return L"\"" + std::wstring(text) + L"\"";
    return buffer;
}

bool sameContent(const std::wstring& a, const std::wstring& b) {
    std::ifstream x(platform::NativePath(a), std::ios::binary), y(platform::NativePath(b), std::ios::binary);
    if (!x || !y) return false;
    return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

// The copy of a shape file in the machine file's folder. The copy never overwrites, so a file of the
// same name there is taken only when it holds the same shape (an earlier save's copy, another
// component's, or the file itself); otherwise the copy gets a numbered name of its own ("part_1.stl"),
// or the component would point at another component's shape.
std::wstring copyBeside(const wchar_t* used, const wchar_t* targetFolder, const wchar_t* name) {
    const std::wstring file = name;
    const size_t dot = file.find_last_of(L'.');
    const std::wstring stem = dot == std::wstring::npos || dot == 0 ? file : file.substr(0, dot);
    const std::wstring extension = stem.size() == file.size() ? L"" : file.substr(dot);
    for (int k = 0; k < 1000; ++k) {
        const std::wstring candidate = k == 0 ? file : stem + L"_" + std::to_wstring(k) + extension;
        wchar_t combined[VM_PATH_LENGTH] = {};
        qxlGetCombinePath(combined, VM_PATH_LENGTH, targetFolder, candidate.c_str());
        // A name cut short by the path limit would be some other file's.
        if (std::wcslen(combined) + 1 >= VM_PATH_LENGTH) break;
        if (platform::PathExists(combined)) {
            if (sameContent(used, combined)) return combined;
            continue;
        }
        // A failed copy does not stop the write; the name is still one that no other shape holds.
        qxlCopyFile(used, targetFolder, candidate.c_str());
        return combined;
    }
    // No name of its own is left: the component keeps pointing at its own file, uncopied.
    return used;
}

std::wstring shapePath(const tagVmComponents* c) {
    std::wstring path = c->shapePath;
    if (g_writer.options & 0x01) {
        wchar_t given[VM_PATH_LENGTH], used[VM_PATH_LENGTH] = {};
        vmCopyName(given, c->shapePath, VM_PATH_LENGTH);
        if (slSelectFileFormat(given, used) < 0) vmCopyName(used, given, VM_PATH_LENGTH);
        wchar_t folder[VM_PATH_LENGTH] = {}, name[VM_PATH_LENGTH] = {};
        wchar_t targetFolder[VM_PATH_LENGTH] = {}, targetName[VM_PATH_LENGTH] = {};
        slGetFileName(used, folder, VM_PATH_LENGTH, name, VM_PATH_LENGTH);
        slGetFileName(g_writer.path, targetFolder, VM_PATH_LENGTH, targetName, VM_PATH_LENGTH);
        path = copyBeside(used, targetFolder, name);
    }
    if (g_writer.options & 0x02) {
        wchar_t relative[VM_PATH_LENGTH] = {};
        if (qxlGetRelativePath(relative, VM_PATH_LENGTH, g_writer.path, path.c_str()) == 0) path = relative;
    }
    // Written in quotes, a quote mark in the path would end it: read back, it names another file.
    if (path.find(L'"') != std::wstring::npos) g_writer.unreadable = true;
    return quoted(path.c_str());
}

void writeShape(const tagVmComponents* c) {
    const wchar_t* word = vmCodeToWord(kVmPrimWords, c->primType);
    if (!word || c->primType == VM_PRIM_NONE) return;
    std::wstring args = word;
    if (const VmPrimArgs* a = vmFindPrimArgs(c->primType)) {
        for (int k = 0; k < a->count; ++k)
            args += L" " + real(c->size[a->sizes[k]]);
    } else if (c->primType == VM_PRIM_STL || c->primType == VM_PRIM_RVL || c->primType == VM_PRIM_DXF ||
               c->primType == VM_PRIM_SWP || c->primType == VM_PRIM_STEP) {
        args += L" " + shapePath(c);
        const double step[2] = {c->size[1], c->size[2]};
        if (c->primType == VM_PRIM_STEP && reaches(step, 2)) args += L" " + reals(step, 2);
    } else {
        return;
    }
    keywordLine(L"COMP_PRIMTYPE", args);
}

void writeSetPoints(const tagVmComponents* c) {
    const uint32_t k = c->setSpecKind;
    const long number = k & 0xFFFF;
    const int a = c->baseSetPoint;
    auto pt = [&](int i) { return c->setPoints[i] ? c->setPoints[i]->position : qxpos{0, 0, 0}; };
    const wchar_t* kindWord = (k & VM_SETSPEC_TOOL) ? L"TOOL" : L"SUB";
    if (k & VM_SETSPEC_WORK) {
        keywordLine(L"COMP_SETPOINT", L"WORK " + integer(number) + L" " + point(pt(0)));
    } else if (k & (VM_SETSPEC_TOOL | VM_SETSPEC_SUB)) {
        const std::wstring head = std::wstring(kindWord) + L" " + integer(number) + L" " + point(pt(a));
        // Every station flag makes the component a station that turns its set points about the station
        // axis; the file knows only the rotary station's form, so each is written in it. A station
        // without a turning direction has no such form (its set points all lie at the base): only the
        // base set point is written. Written otherwise, the file would not open again.
        const bool turns = c->stationDir >= 7 && c->stationDir <= 12;
        if (!(k & VM_STATION_BITS) || !turns) {
            keywordLine(L"COMP_SETPOINT", head);
        } else {
            std::wstring rot = point(c->stationCentre) + L" " + vmCodeToWord(kVmMoveDirWords, c->stationDir);
            if (reaches(c->stationTilt, 3)) rot += L" " + reals(c->stationTilt, 3);
            keywordLine(L"COMP_ROTSTATION", rot);
            keywordLine(L"COMP_SETPOINT", head + L" " + integer(a));
            // From the first: beside a later base set point the first is a station like any other.
            for (int i = 0; i < c->setPointCount; ++i)
                if (i != a && c->setPoints[i])
                    keywordLine(L"COMP_STATION", integer(i) + L" " + real(c->setPoints[i]->stationAngle));
        }
    }
}

// A texture number and its second value, when it names one of the four texture files.
void writeTexture(const wchar_t* keyword, int32_t number, int32_t second) {
    if (number >= 1 && number <= 4) keywordLine(keyword, integer(number) + L" " + integer(second));
}

void writeTextures(tagVmMchStructures* m) {
    for (int i = 0; i < 4; ++i)
        if (m->textureFiles[i][0])
            keywordLine(L"TEXTUREFILE", integer(i + 1) + L" " + quoted(m->textureFiles[i]));
    writeTexture(L"WORK_TEXTURE", m->workTexture[0], m->workTexture[1]);
    writeTexture(L"CHUCK_TEXTURE", m->chuckTexture[0], m->chuckTexture[1]);
    writeTexture(L"JAW_TEXTURE", m->jawTexture[0], m->jawTexture[1]);
}

void writeAxis(const VmAxis& a, const wchar_t* start, const wchar_t* end, long number) {
    writeLine(L"#\n");
    keywordLine(start, integer(number));
    if (a.name[0]) keywordLine(L"AXIS_NAME", quoted(a.name));
    // The name is written quoted: a quote mark in it would end the name when read back.
    if (std::wcschr(a.name, L'"')) g_writer.unreadable = true;
    std::wstring move = vmCodeToWord(kVmMoveDirWords, a.direction);
    if (reaches(a.tilt, 3)) move += L" " + reals(a.tilt, 3);
    keywordLine(L"AXIS_MOVE", move);
    for (const VmAxisComp* e = a.comps; e; e = e->next) {
        std::wstring comp = integer(e->id);
        // The reader takes a centre for every axis; a linear axis that has one keeps it.
        if (reaches(e->centre)) comp += L" " + point(e->centre);
        keywordLine(L"AXIS_COMP", comp);
    }
    const double limits[2] = {a.lower, a.upper};
    if (reaches(limits, 2))
        keywordLine(L"AXIS_LIMIT", std::wstring(a.limitCheck == 1 ? L"ON " : L"OFF ") + bound(a.lower) +
                                       L" " + bound(a.upper));
    keywordLine(end, L"");
}

// A spec axis that a rotary station or a spec component makes again when it is read or added; written
// as well, it would be defined twice.
bool derivedSpecAxis(tagVmMchStructures* m, const VmAxis& a) {
    for (const VmAxisComp* e = a.comps; e; e = e->next) {
        if (e->id < 1 || e->id > 99) return true;
        const VmCompNode* n = vmFindComp(m->list, e->id);
        const uint32_t k = n && n->comp ? n->comp->setSpecKind : 0;
        if ((k & VM_STATION_BITS) && (k & (VM_SETSPEC_TOOL | VM_SETSPEC_WORK))) return true;
    }
    return false;
}

void writeAxes(tagVmMchStructures* m) {
    for (int i = 0; i < VM_AXIS_COUNT; ++i) {
        const VmAxis& a = m->axes[i];
        if (a.direction < 1 || a.direction > 12) continue;
        writeAxis(a, L"AXIS_START", L"AXIS_END", i + 1);
    }
    // The axes of the file's own SPAXIS blocks, which nothing else would make again.
    for (int i = 0; i < VM_SPEC_AXIS_COUNT; ++i) {
        const VmAxis& a = m->specAxes[i];
        if (a.direction < 1 || a.direction > 12 || derivedSpecAxis(m, a)) continue;
        writeAxis(a, L"SPAXIS_START", L"SPAXIS_END", i + 100);
    }
}

void writeSameGroups(tagVmMchStructures* m) {
    struct Pick {
        uint32_t kind;
        const wchar_t* word;
        int number;
    };
    auto write = [&](uint32_t kind, const wchar_t* word, int number) {
        bool valid = false;
        const tagVmSameGrpCol* record = vmSameGroupRecord(m, kind, number, valid);
        if (!valid || !record || record->count <= 0) return;
        std::wstring ids;
        for (int i = 0; i < record->count && i < 32; ++i)
            if (record->ids[i] > 0 && vmFindComp(m->list, record->ids[i]))
                ids += integer(record->ids[i]) + L" ";
        if (!ids.empty()) keywordLine(L"COLCHK_SPECID", ids + word + L" " + integer(number));
    };
    for (int n = 0; n < 4; ++n) {
        write(VM_SPEC_WORK, L"WORK", n);
        write(VM_SPEC_FIXTURE, L"FIXTURE", n);
    }
    for (int n = 0; n < 12; ++n) {
        write(VM_SPEC_TOOL, L"TOOL", n);
        write(VM_SPEC_HOLDER, L"HOLDER", n);
        write(VM_SPEC_ATT, L"ATT", n);
    }
}

} // namespace

long vmWriteCompBlock(tagVmMchStructures* m, VmCompNode* node) {
    const tagVmComponents* c = node->comp;
    if (c->specId != 0 || node->id >= 1000) return 0;
    writeLine(L"#\n");
    keywordLine(L"COMP_START", L"");
    keywordLine(L"COMP_ID", integer(node->id));
    keywordLine(L"PARENT_ID", integer(node->parentId));
    // A name with a blank or a '#' is quoted: unquoted it would read back as its first word.
    const bool quote = std::wcspbrk(c->name, L" \t#\x3000") != nullptr;
    // Read back, a quote mark ends a quoted name, and a leading one is taken as its quotes.
    if (std::wcschr(c->name, L'"') && (quote || c->name[0] == L'"')) g_writer.unreadable = true;
    keywordLine(L"COMP_NAME", quote ? L"\"" + std::wstring(c->name) + L"\"" : std::wstring(c->name));
    if (c->specKind & ~0x1fffffu)
        if (const wchar_t* w =
                vmCodeToWord(kVmSpecKindWords, static_cast<int32_t>(c->specKind & 0xFFE00000u)))
            keywordLine(L"COMP_TYPE", w);
    writeShape(c);
    if (reaches(c->offset)) keywordLine(L"COMP_OFFSET", point(c->offset));
    if (reaches(c->offsetAngles)) keywordLine(L"COMP_OFFSET_ANGLE", point(c->offsetAngles));
    if (c->setPoints) writeSetPoints(c);
    // Read back for any component: one without set points would lose its control point otherwise.
    if (reaches(c->ctrlPoint)) keywordLine(L"COMP_CTRLPOINT", point(c->ctrlPoint));
    const double colour[3] = {c->colour[0], c->colour[1], c->colour[2]};
    keywordLine(L"COMP_COLOR", reals(colour, 3));
    keywordLine(L"COLLISION_CHECK", c->colCheck == 1 ? L"YES " : L"NO ");
    keywordLine(L"COMP_SHOW", c->show == 1 ? L"YES " : L"NO ");
    keywordLine(L"COMP_TRANSPARENT", c->transparent == 1 ? L"YES " : L"NO ");
    writeTexture(L"COMP_TEXTURE", c->textureNo, c->textureMode);
    if (m->touchNode == node)
        if (const wchar_t* w = vmCodeToWord(kVmTouchWords, m->touchKind)) {
            // The companions follow the word, up to the first -1; the reader takes two of them.
            std::wstring args = w;
            for (int i = 0; i < 2 && m->touchValues[i] != -1; ++i)
                args += L" " + integer(m->touchValues[i]);
            keywordLine(L"VM_TOUCH_STOCK", args);
        }
    if (c->excludedCount > 0) {
        std::wstring ids;
        for (int i = 0; i < c->excludedCount && i < VM_MAX_EXCLUDED; ++i)
            ids += integer(c->excluded[i]) + L" ";
        keywordLine(L"COMP_NOT_COLLISION_ID", ids);
    }
    keywordLine(L"COMP_END", L"");
    return 0;
}

long vmlSaveVM(long slot, const wchar_t* path, long format, long options) {
    tagVmMchStructures* m;
    // A longer path would be cut, and the model written under another file's name.
    if (!path || std::wcslen(path) >= VM_PATH_LENGTH) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    if (!m->list || !m->list->child) return -200;
    Writer w;
    vmCopyName(w.path, path, VM_PATH_LENGTH);
    w.model = m;
    w.format = format;
    w.options = options;
    CQxFile file;
    if (!file.Open(w.path, CQxFile::ModeWrite | CQxFile::ModeTruncate)) return -5;
    w.file = &file;
    wchar_t date[64] = {};
    if (slGetDate(date, 64) != 0) {
        file.Discard();
        return -1;
    }
    g_writer = w;
    if (format == VM_FORMAT_MSFX) keywordLine(L"MSFVER", FormatWindowsWideText(L"%ld.%ld", 2L, 0L));
    writeLine(L"# ---------------------------------------------------------\n");
    writeLine(L"# FILE : MSFX file for VirtualMachine\n");
    writeLine(FormatWindowsWideText(L"# DATE : %s\n", date));
    writeLine(L"# ---------------------------------------------------------\n");
    if (m->name[0]) keywordLine(L"VM_MACHINENAME", quoted(m->name));
    if (m->options.transparency != 50) keywordLine(L"VM_TRANSPARENCY", integer(m->options.transparency));
    const double angles[3] = {m->machineAngles.x, m->machineAngles.y, m->machineAngles.z};
    if (reaches(angles, 3)) keywordLine(L"MCHAXIS_ANGLE", reals(angles, 3));
    if (m->options.minMargin < 0.1 + 1e-10) m->options.minMargin = 0.1;
    if (std::fabs(m->options.minMargin - 0.5) > 1e-10)
        keywordLine(L"VM_COL_MINMARGIN", real(m->options.minMargin));
    writeTextures(m);
    writeSameGroups(m);
    vmWalkComponents(5, m, m->list->child);
    writeAxes(m);
    const bool unreadable = g_writer.unreadable;
    g_writer = Writer{};
    // Read back, such a line would be refused or cut (a shape path cut short loses the shape): the
    // file stays as it was rather than become one that no longer opens, or opens as another model.
    if (unreadable) {
        file.Discard();
        return -1;
    }
    if (!file.Close()) return -5;
    m->modified = 0;
    return 0;
}
