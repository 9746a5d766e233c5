/*
 * Carries tool data between a channel's linked list of tool entries and the numbered slots of a
 * pack record used by the GUI. A shared cursor picks the entry: guiSetNextToolItem moves it and
 * guiAddToollist puts it on a new or emptied entry. The set and get calls then copy groups of
 * fields, one flag bit per group, and both use the same slots so that a value comes back where it
 * was put. After the writes, a set call with no flags commits the entry, which refreshes the view
 * and applies the offset or builds the missing shape. The preview record goes through the same
 * writer but needs no cursor and has no commit.
 */
#include "nckernel/GuiToolList.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/guiapi/ToolPreviewRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiToolView.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/guiapi/ToolListCursor.h"
#include "nckernel/guiapi/ToolViewUpdate.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/ProcessBreaks.h"
#include "toolform/qxltoollib.h"

namespace {

// Index of the option that switches bit 0x4000000 on. While it is off, both the writer and the
// reader pass over that group without an error.
constexpr int kCutterPositionField = 63;
constexpr uint32_t kEditionKiv = 16;
constexpr uint32_t kEditionVorn = 32;

// Keeps the bit pattern of the float in an integer slot instead of converting the number: 5.0f is
// stored as 1084227584, not as 5. SlotFloat must be used to get it back. Copying the bytes avoids
// the undefined behaviour of a pointer cast.
int32_t FloatSlot(float f) {
    int32_t v;
    std::memcpy(&v, &f, sizeof v);
    return v;
}

float SlotFloat(int32_t v) {
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

tagToolMagazine* Magazine(long channel) {
    return ToolChannelMagazine(static_cast<int>(channel));
}

bool IsSecondListLetter(uint32_t letter, const wchar_t* set) {
    // Zero is ruled out first because wcschr counts the terminator as part of the string, so a
    // zero letter would otherwise match every set.
    return letter != 0 && std::wcschr(set, static_cast<wchar_t>(letter)) != nullptr;
}

// The second list of a turning tool: slot order by its letter.
int SecondListSlots(uint32_t letter, int slots[3]) {
    if (IsSecondListLetter(letter, L"LQ")) {
        // The order decides which cell gets which slot: here cells 48, 49 and 50 pair with dValue
        // 27, 28 and 26. Reader and writer both take the order from this function, so a change
        // here keeps them in step.
        slots[0] = 27, slots[1] = 28, slots[2] = 26;
        return 3;
    }
    if (letter == L'R') {
        slots[0] = 26;
        return 1;
    }
    if (IsSecondListLetter(letter, L"ST")) {
        slots[0] = 28, slots[1] = 26;
        return 2;
    }
    return 0;
}

void WriteNumberName(tagToolList& t, const tagGUIPackParams& p) {
    t.number = p.lValue[9];
    // The number -2 marks an entry that is known by its name. With any other number the name
    // already stored is left as it is.
    if (t.number == -2) TextToWide(t.name, 128, p.szText[0]);
}

void WriteType(tagToolList& t, long type) {
    // Several GUI types share one stored type: 90013 and 90014 are both kept as 90004. ReadGroups
    // recovers the finer type by asking qxlGetTaperMillType.
    if (type == 90013 || type == 90014) type = 90004;
    if (type == 80111) type = 80011;
    t.type = static_cast<int32_t>(type);
    // The type has to be stored before this test, since the test is given the whole entry. For a
    // mill, bitetype keeps its previous value.
    if (!qxlIsMillTool(&t)) t.bitetype = t.type;
}

void WriteColour(tagToolList& t, long colour) {
    // Shifts the 136 GUI colours up by 136, so 5 is stored as 141 and 135 as 271. A colour outside
    // 0 to 135 is stored as 0.
    t.cutcolor = colour >= 0 && colour <= 135 ? static_cast<int32_t>(colour + 136) : 0;
}

// Every colour a write can store (136 to 271) reads back as written.
long ReadColour(const tagToolList& t) {
    return t.cutcolor >= 136 && t.cutcolor <= 271 ? t.cutcolor - 136 : t.cutcolor;
}

bool IsTap(const tagToolList& t) {
    return t.type == 90008;
}

bool IsDrill(const tagToolList& t) {
    return t.type == 90010;
}

// The six optimisation floats are paired with the pack slots in the order 1, 4, 2, 5, 3, 6.
constexpr int kOptimOrder[6] = {0, 3, 1, 4, 2, 5};

// Copies only the groups whose bit is set and leaves the other fields of the entry alone, so an
// entry can be filled over several calls. The order of the blocks matters: the type goes in before
// the shape parameters and before the drill and tap tests, and the face mill conversions come
// last.
void WriteGroups(unsigned long f, tagToolList& t, const tagGUIPackParams& p, const double* points,
                 std::vector<double>* tip, std::vector<double>* shank) {
    const bool cutterOption = GetParamFields().flags[kCutterPositionField] != 0;
    if (f & 0x1) WriteNumberName(t, p);
    if (f & 0x2) WriteType(t, p.lValue[10]);
    if (f & 0x4) TextToWide(t.comment, 64, p.szText[1]);
    if (f & 0x8) WriteColour(t, p.lValue[11]);
    if (f & 0x100) t.holderid = p.lValue[15];
    if (f & 0x200) t.bmark = p.bFlag[0];
    if (f & 0x400) t.idxno = p.lValue[16];
    if (f & 0x80) t.cvalue = p.dValue[16];
    if (f & 0x2000) t.bitedigit = p.lValue[20];
    if (f & 0x8000) t.letter2 = static_cast<uint32_t>(p.lValue[21]);
    if ((f & 0x4000000) && cutterOption) {
        t.usecutterxyz = p.bFlag[6];
        std::copy(p.dValueEx, p.dValueEx + 3, t.cutterxyz);
    }
    if (f & 0x10000) t.hand = p.lValue[22];
    if (f & 0x4000) t.setangle = p.dValue[25];
    if (f & 0x80000000UL) t.initori = p.dValue[52];
    if (f & 0x800000) t.kind = static_cast<wchar_t>(p.bFlag[3]);
    if (f & 0x100000) t.doffset = p.dValue[37];
    if (f & 0x200000) t.hoffset = p.dValue[38];
    if (f & 0x400000) {
        t.pnumber = p.lValue[27];
        std::memcpy(t.pvalues, &p.lValue[49], sizeof t.pvalues);
    }
    if (f & 0x20000) {
        int slots[3];
        // The letter comes from slot 23 of the pack, not from letter2 in the entry. A letter
        // without a slot order gives 0, and then neither count2 nor the cells change.
        const int n = SecondListSlots(static_cast<uint32_t>(p.lValue[23]), slots);
        if (n > 0) {
            t.count2 = n;
            for (int i = 0; i < n; ++i)
                t.cells[48 + i].value = p.dValue[slots[i]];
        }
    }
    if (f & 0x10)
        WriteToolShapeParams(&t, p.lValue[12], p.dValue, points, p.lValue[13], p.lValue[14]);
    if (f & 0x40) {
        std::copy(p.dValue + 40, p.dValue + 49, t.cutcond);
        t.cutcondflag = p.bFlag[5];
        t.cutcond[9] = p.dValue[49];
    }
    if (f & 0x800) {
        std::copy(p.lValue + 17, p.lValue + 20, t.cutcondint);
        t.cutcondshort = p.bFlag[1];
        t.samehole = static_cast<wchar_t>(p.bFlag[8]);
        // The test looks at the type now in the entry. If bit 0x2 is set in the same call, that is
        // the new type; otherwise it is the one stored earlier.
        if (IsDrill(t)) t.cutdepthq = p.dValue[51];
        if (IsTap(t)) {
            t.subvalue1 = p.dValue[17];
            t.subvalue2 = p.dValue[18];
            t.subvalue3 = p.dValue[19];
            t.angle = p.dValue[20];
            t.sublength = p.dValue[21];
        }
    }
    if (f & 0x1000) {
        // These floats travel as bit patterns in integer slots. Slots 43, 44 and 45 go to
        // optparams 0, 3 and 1, and slots 46, 47 and 48 go to 4, 2 and 5.
        for (int i = 0; i < 6; ++i)
            t.optparams[kOptimOrder[i]] = SlotFloat(p.lValue[43 + i]);
        t.fvalue = p.dValue[22];
        t.wvalue = p.dValue[23];
        t.vvalue = p.dValue[24];
    }
    if (f & 0x40000) {
        t.cutvolume[0] = p.dValue[29];
        t.cutvolume[1] = p.dValue[30];
    }
    if (f & 0x80000) {
        std::copy(p.dValue + 31, p.dValue + 37, t.cutvolume + 2);
        // The pack holds a whole percentage and the entry a fraction: 29 becomes 0.29. Dividing by
        // 100.0 keeps the division out of integer arithmetic.
        t.cutvolume[8] = p.lValue[24] / 100.0;
        t.cutvolumeint[0] = p.lValue[25];
        t.cutvolumeint[1] = p.lValue[26];
        t.cutvolumeshort = p.bFlag[2];
    }
    if (f & 0x1000000) t.length = p.dValue[39];
    if ((f & 0x10000000) && shank != nullptr) t.SetFacemillShankParams(p.lValue[28], *shank);
    if (f & 0x20000000) {
        // Without a list the tip parameters are skipped, but the fillet in the next statement is
        // still written.
        if (tip != nullptr) t.SetFacemillTipParams(p.lValue[29], *tip);
        t.tipfillet = p.dValue[53];
    }
    if (f & 0x40000000) {
        t.shankposz = p.dValue[54];
        t.tipposx = p.dValue[55];
        t.tipangle = p.dValue[56];
        t.rampingangle = p.dValue[57];
        t.checkramping = static_cast<wchar_t>(p.bFlag[7]);
    }
    // Run after all the writes above, so that each conversion sees the final values. Bit
    // 0x40000000 triggers both, because its group holds shank and tip values alike.
    if (f & (0x10000000 | 0x40000000)) t.FacemillShankTypeToLine();
    if (f & (0x20000000 | 0x40000000)) t.FacemillTipTypeToLine();
}

// Times of the processes run with this tool, and the optimisation values in effect for it.
void ReadTimes(const tagToolList& t, tagGUIPackParams& p) {
    double first = 0, second = 0, third = 0;
    for (const ProcessBreak* b = GetMachiningProcessList().first; b != nullptr; b = b->next) {
        // Runs are matched by tool number alone. A tool with no matching run ends up with zero in
        // all three sums.
        if (b->toolNumber != t.number) continue;
        first += b->totals[0];
        second += b->totals[1];
        third += b->totals[2];
    }
    // The first time includes the third one. With sums of 5, 2 and 3, slot 40 holds 8, slot 41
    // holds 3 and slot 42 holds 2, each as the bits of a float.
    p.lValue[40] = FloatSlot(static_cast<float>(first + third));
    p.lValue[41] = FloatSlot(static_cast<float>(third));
    p.lValue[42] = FloatSlot(static_cast<float>(second));
    const GuiOptimSettings& o = GetGuiOptimSettings();
    const uint32_t edition = GetNcKernelSettings().productMode;
    const bool optimising = o.t != 0;
    // Zero when optimisation is off, and also when either of the two edition bits is set. The tool
    // margin below depends on optimisation only.
    p.dValue[14] = optimising && (edition & (kEditionKiv | kEditionVorn)) == 0 ? o.edgeMargin + t.reserved5[0] : 0;
    // The tool's own value is the length the run's tool-length optimisation raised it to.
    p.dValue[15] = optimising ? o.toolMargin + t.requiredLength : 0;
}

// Fills the slots of the requested groups and leaves the rest of the pack as the caller had it.
// Some slots are inputs even for a read: lValue[12] is handed to the shape reader and lValue[23]
// selects the second list, so both must be set beforehand. The return value is 0 unless the shape
// group is requested, in which case it is the shape reader's result.
long ReadGroups(unsigned long f, const tagToolList& tc, tagGUIPackParams& p, double* points,
                std::vector<double>* tip, std::vector<double>* shank) {
    tagToolList& t = const_cast<tagToolList&>(tc);
    // The tallies live in the low slots of lValue itself, so whatever the caller left in slots 0,
    // 1, 2, 3 and 5 is lost. Not every group adds to them.
    int32_t* count = p.lValue;
    count[0] = count[1] = count[2] = count[3] = count[5] = 0;
    long result = 0;
    if (f & 0x1) {
        p.lValue[9] = t.number;
        WideToText(p.szText[0], 256, t.name, 128);
        ++count[0], ++count[3];
    }
    if (f & 0x2) {
        long type = t.type;
        // Undoes the folding done by WriteType. A result of 0 means no finer type applies, and
        // 90004 is reported.
        if (type == 90004) {
            const long taper = qxlGetTaperMillType(&t);
            if (taper != 0) type = taper;
        }
        p.lValue[10] = static_cast<int32_t>(type);
        ++count[0];
    }
    if (f & 0x4) {
        WideToText(p.szText[1], 256, t.comment, 64);
        ++count[3];
    }
    if (f & 0x8) p.lValue[11] = static_cast<int32_t>(ReadColour(t));
    if (f & 0x10)
        result = ReadToolShapeParams(&t, p.lValue[12], p.dValue, points, &p.lValue[13], &p.lValue[14]);
    if (f & 0x20) {
        ReadTimes(t, p);
        count[1] += 3, count[2] += 2;
    }
    if (f & 0x40) {
        std::copy(t.cutcond, t.cutcond + 9, p.dValue + 40);
        p.bFlag[5] = t.cutcondflag;
        p.dValue[49] = t.cutcond[9];
    }
    if (f & 0x80) p.dValue[16] = t.cvalue, ++count[2];
    if (f & 0x100) p.lValue[15] = t.holderid, ++count[0];
    if (f & 0x200) p.bFlag[0] = t.bmark, ++count[5];
    if (f & 0x400) p.lValue[16] = t.idxno, ++count[0];
    if (f & 0x800) {
        std::copy(t.cutcondint, t.cutcondint + 3, p.lValue + 17);
        p.bFlag[1] = t.cutcondshort;
        p.bFlag[8] = static_cast<int16_t>(t.samehole);
        count[0] += 3;
        if (IsDrill(t)) p.dValue[51] = t.cutdepthq;
        if (IsTap(t)) {
            p.dValue[17] = t.subvalue1;
            p.dValue[18] = t.subvalue2;
            p.dValue[19] = t.subvalue3;
            p.dValue[20] = t.angle;
            p.dValue[21] = t.sublength;
            count[2] += 5;
        }
    }
    if (f & 0x1000) {
        // Uses the same order table as the writer, so slot 44 is filled from optparams[3], the
        // place it was written to.
        for (int i = 0; i < 6; ++i)
            p.lValue[43 + i] = FloatSlot(t.optparams[kOptimOrder[i]]);
        p.dValue[22] = t.fvalue;
        p.dValue[23] = t.wvalue;
        p.dValue[24] = t.vvalue;
        count[1] += 6, count[2] += 3;
    }
    if (f & 0x2000) p.lValue[20] = t.bitedigit, ++count[0];
    if (f & 0x4000) p.dValue[25] = t.setangle, ++count[2];
    if (f & 0x8000) p.lValue[21] = static_cast<int32_t>(t.letter2), ++count[0];
    if (f & 0x10000) p.lValue[22] = t.hand, ++count[0];
    if (f & 0x20000) {
        int slots[3];
        const int n = SecondListSlots(static_cast<uint32_t>(p.lValue[23]), slots);
        for (int i = 0; i < n; ++i)
            p.dValue[slots[i]] = t.cells[48 + i].value;
    }
    if (f & 0x40000) {
        p.dValue[29] = t.cutvolume[0];
        p.dValue[30] = t.cutvolume[1];
    }
    if (f & 0x80000) {
        std::copy(t.cutvolume + 2, t.cutvolume + 8, p.dValue + 31);
        // Rounded, not cut: a fraction such as 0.29 times 100 lies just below 29.
        p.lValue[24] = static_cast<int32_t>(std::lround(t.cutvolume[8] * 100.0));
        p.lValue[25] = t.cutvolumeint[0];
        p.lValue[26] = t.cutvolumeint[1];
        p.bFlag[2] = t.cutvolumeshort;
    }
    if (f & 0x100000) p.dValue[37] = t.doffset, ++count[2];
    if (f & 0x200000) p.dValue[38] = t.hoffset, ++count[2];
    if (f & 0x400000) {
        p.lValue[27] = t.pnumber;
        std::memcpy(&p.lValue[49], t.pvalues, sizeof t.pvalues);
        ++count[0], count[1] += 8;
    }
    if (f & 0x800000) p.bFlag[3] = static_cast<int16_t>(t.kind), ++count[5];
    if (f & 0x1000000) p.dValue[39] = t.length;
    // This group and the diameter under 0x8000000 can only be read; WriteGroups has no branch for
    // either bit, nor for the times under 0x20.
    if (f & 0x2000000) p.bFlag[4] = qxlIsMillTool(&t) ? 1 : 0;
    if ((f & 0x4000000) && GetParamFields().flags[kCutterPositionField] != 0) {
        p.bFlag[6] = t.usecutterxyz;
        std::copy(t.cutterxyz, t.cutterxyz + 3, p.dValueEx);
        ++count[6];
    }
    if (f & 0x8000000) p.dValue[50] = t.diameter;
    if (f & 0x10000000) {
        p.lValue[28] = t.shanktype;
        if (shank != nullptr) *shank = t.shankparams;
    }
    if (f & 0x20000000) {
        p.lValue[29] = t.tiptype;
        if (tip != nullptr) *tip = t.tipparams;
        p.dValue[53] = t.tipfillet;
    }
    if (f & 0x40000000) {
        p.dValue[54] = t.shankposz;
        p.dValue[55] = t.tipposx;
        p.dValue[56] = t.tipangle;
        p.dValue[57] = t.rampingangle;
        p.bFlag[7] = static_cast<int16_t>(t.checkramping);
    }
    if (f & 0x80000000UL) p.dValue[52] = t.initori, ++count[0];
    return result;
}

// Finishes an edit of the entry under the cursor, which the caller has already checked for null.
// Offset entries are applied to the offset table, while a tool is built only if it is the one now
// active in the channel. Gives -1 only when that build fails.
long CommitToolEntry(long channel) {
    tagToolList* t = CurrentToolEntry();
    UpdateToolViewToolItem(channel);
    ToolChannelRecord* rec = GetToolChannel(static_cast<int>(channel));
    long result = 0;
    if (t->kind == L'D' || t->kind == L'H' || t->kind == L'P') {
        // Only the edited entry: the values a program wrote into the others (G10) stay.
        ApplyOffsetTableEntry(*t);
    } else if (t->kind == L'T' && rec != nullptr && rec->current.tool == t) {
        // Mills and other tools record a finished shape in different places, hence the two tests.
        // An existing shape is kept, so new dimensions need the old shape dropped first, as
        // guiInitCurToollistData does.
        if (qxlIsMillTool(t) ? !t->IsMillShapeBuilt() : t->biteshape == nullptr) {
            if (BuildStationTool(static_cast<int>(channel), t) != 0) {
                // Removes what a failed build may have left, so that the next commit does not take
                // it for a finished shape.
                t->DeleteShape();
                result = -1;
            }
        }
    }
    guiSortViewItem(channel);
    return result;
}

} // namespace

// Any code other than 4, 5 or 6 means a tool, including 3 and unknown values.
wchar_t ToolKindOfCode(long code) {
    switch (code) {
    case 4:
        return L'D';
    case 5:
        return L'H';
    case 6:
        return L'P';
    default:
        return L'T';
    }
}

// Searches by name when one is given and ignores the number; otherwise by number. The first match
// from the head wins, and new entries are put at the head. Returns null for a channel without a
// magazine as well as for no match.
tagToolList* FindToolEntry(int channel, wchar_t kind, long number, const wchar_t* name) {
    tagToolMagazine* mag = ToolChannelMagazine(channel);
    if (mag == nullptr) return nullptr;
    for (tagToolList* t = mag->tools; t != nullptr; t = t->next) {
        if (t->kind != kind) continue;
        // An entry keeps a longer name as its first 127 characters: the name is compared as kept.
        const size_t kept = std::size(t->name) - 1;
        // A name matches only entries whose number is -2, so a numbered tool that also carries
        // that name is not found by it.
        if (name != nullptr ? t->number == -2 && std::wcsncmp(t->name, name, kept) == 0 : t->number == number)
            return t;
    }
    return nullptr;
}

// Moves the cursor: mode 1 to the first entry, mode 2 to the next one, modes 3 to 6 to the entry
// found by kind and by number or name. Other modes leave it in place and just report whether it is
// set.
long guiSetNextToolItem(long channel, long mode, long number, const wchar_t* name) {
    tagToolMagazine* mag = Magazine(channel);
    if (mag == nullptr || mag->tools == nullptr) return -1;
    const int c = static_cast<int>(channel);
    switch (mode) {
    case 1:
        SetCurrentToolEntry(c, mag->tools);
        break;
    case 2:
        // At the end of the list the cursor stays on the last entry. A caller can start with mode
        // 1 and repeat mode 2 until it gets -1.
        if (CurrentToolEntry() == nullptr || CurrentToolEntry()->next == nullptr) return -1;
        SetCurrentToolEntry(c, CurrentToolEntry()->next);
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        SetCurrentToolEntry(c, nullptr);
        // Modes 4, 5 and 6 double as kind codes and 3 falls to the tool kind. A failed search
        // leaves the cursor null, so the call returns -1.
        SetCurrentToolEntry(c, FindToolEntry(c, ToolKindOfCode(mode), number, name));
        break;
    default:
        break;
    }
    return CurrentToolEntry() != nullptr ? 0 : -1;
}

long guiExistToollist(long channel, long kind, long number, const wchar_t* name) {
    // Reversed from the other calls: -1 means the entry exists and 0 means it does not.
    return FindToolEntry(static_cast<int>(channel), ToolKindOfCode(kind), number, name) != nullptr ? -1 : 0;
}

// Leaves the cursor on an entry ready to be filled. An entry that already matches is emptied and
// reused, which avoids a duplicate. The cursor is cleared first, so after a failure no later write
// can land in the entry edited before.
long guiAddToollist(long channel, long kind, long number, const wchar_t* name) {
    const int c = static_cast<int>(channel);
    SetCurrentToolEntry(c, nullptr);
    tagToolMagazine* mag = Magazine(channel);
    if (mag == nullptr) return -1;
    const wchar_t letter = ToolKindOfCode(kind);
    if (tagToolList* t = FindToolEntry(c, letter, number, name)) {
        t->DeleteShape();
        // The parameters are reset through a copy because the identity must survive. Restoring
        // next is essential: without it the entries behind this one would drop out of the list.
        const tagToolListParams keep = *t;
        static_cast<tagToolListParams&>(*t) = tagToolListParams{};
        t->number = keep.number;
        t->kind = keep.kind;
        std::wmemcpy(t->name, keep.name, 128);
        t->next = keep.next;
        SetCurrentToolEntry(c, t);
        return 0;
    }
    tagToolList* t = qxlMallocNewToolList();
    if (t == nullptr) {
        PostNcMessage(letter == L'T' ? -1146 : -1147, 0, 0, 0);
        return -1;
    }
    // The number is stored as given even when there is a name. FindToolEntry will find the entry
    // by that name only if the number passed here is -2.
    t->number = static_cast<int32_t>(number);
    t->kind = letter;
    if (name != nullptr) {
        std::wcsncpy(t->name, name, 127);
        // wcsncpy writes no terminator when the name has 127 characters or more, so it is set by
        // hand.
        t->name[127] = 0;
    }
    t->next = mag->tools;
    mag->tools = t;
    SetCurrentToolEntry(c, t);
    return 0;
}

long guiInitCurToollistData() {
    tagToolList* t = CurrentToolEntry();
    if (t == nullptr) return -1;
    // Drops only the shape; the cursor stays and no field is assigned here. The next commit can
    // then build the shape again from the current values.
    t->DeleteShape();
    return 0;
}

long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack, double* points, std::vector<double>* tip,
                           std::vector<double>* shank) {
    tagToolList* t = CurrentToolEntry();
    if (t == nullptr || pack == nullptr) return -1;
    // No flags means commit, and the channel is then read from slot 8 of the pack. Ordinary writes
    // do not look at that slot.
    if (flags == 0) return CommitToolEntry(pack->lValue[8]);
    WriteGroups(flags, *t, *pack, points, tip, shank);
    return 0;
}

long guiSetPreviewToolParam(unsigned long flags, tagGUIPackParams* pack, double* points, std::vector<double>* tip,
                            std::vector<double>* shank) {
    if (pack == nullptr) return -1;
    // With no flags this writes nothing, unlike guiSetCurToollistData, which would commit.
    WriteGroups(flags, PreviewToolRecord(), *pack, points, tip, shank);
    return 0;
}

long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack, double* points, std::vector<double>* tip,
                           std::vector<double>* shank) {
    tagToolList* t = CurrentToolEntry();
    if (t == nullptr || pack == nullptr) return -1;
    return ReadGroups(flags, *t, *pack, points, tip, shank);
}

long guiGetCurToolIsMill(int16_t* isMill) {
    tagToolList* t = CurrentToolEntry();
    // On failure the caller's variable is left untouched, so the return value must be checked
    // before it is used.
    if (isMill == nullptr || t == nullptr) return -1;
    *isMill = qxlIsMillTool(t) ? 1 : 0;
    return 0;
}

void guiGetOptimParams(tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    static constexpr float kDefaults[6] = {5.0f, 10.0f, 220.0f, 100.0f, 50.0f, 3000.0f};
    // Uses the slots of group 0x1000, so the result can be passed straight to a write with that
    // bit. The writer then applies its own order: the 10 in slot 44 ends up in optparams[3].
    for (int i = 0; i < 6; ++i)
        pack->lValue[43 + i] = FloatSlot(kDefaults[i]);
    pack->dValue[22] = 1000.0;
}

// Looks only in channel 0, and by number. When the entry is missing, value is not written.
bool guiGetLengthOffsetValue(long number, double* value) {
    const tagToolList* t = FindToolEntry(0, L'H', number, nullptr);
    if (t == nullptr || value == nullptr) return false;
    *value = t->hoffset;
    return true;
}

long guiGetMaxOffset() {
    return 10000;
}
