// Tool file reader: tool, offset, lathe-offset, holder and attribute lines into a magazine.
#include "toolform/qxltoollib.h"
#include "toolform/toollib/ToolFileText.h"
#include "toolform/toolstock.h"

#include "common/QxFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using toollib::ReadDouble;
using toollib::ReadLong;

namespace {

// Reads a tool file line by line into a magazine and then links each T tool with its holder in a
// station. Reader::Line splits a line and offers it to the mill reader, then the turning reader,
// then the magazine's own callback. Each parsed tool is filled in a local object, checked and
// copied to the end of the tool list by AddTool, which also detects duplicates. Lines starting
// with '<' change the tool added last, so their position in the file matters. A failed line does
// not stop the reading; many failures are noted in the magazine's error list.
constexpr long kNotMine = -1001;

// Text too long for the field is cut, and the result is terminated in either case. The capacity
// counts the terminator and must be at least 1.
void CopyText(wchar_t* dest, size_t capacity, const wchar_t* text) {
    const size_t n = std::min(std::wcslen(text), capacity - 1);
    std::wmemcpy(dest, text, n);
    dest[n] = 0;
}

// The colour number of a line as the stored colour-map entry. A tool without a colour is written
// with -136, and the kernel's tool writes also store the numbers 120 to 135: both read back as they
// were saved instead of being folded onto another cut colour.
int32_t CutColor(int32_t c) {
    if (c == -136) return 0;
    if (c >= 120 && c <= 135) return c + 136;
    return static_cast<int32_t>(std::llabs(static_cast<long long>(c)) % 120 + 136);
}

bool IsCapital(wchar_t c) {
    return c >= L'A' && c <= L'Z';
}

bool NearZero(double v) {
    return std::fabs(v) <= 1e-10;
}

bool NameFits(const tagToolList& t, const wchar_t* name) {
    return std::wcslen(name) < sizeof t.name / sizeof t.name[0];
}

// The cast to uint32_t keeps a negative number from spreading its sign bits over the kind in the
// upper half. T5 and H5 therefore get different keys.
uint64_t Key(wchar_t kind, int32_t number) {
    return (static_cast<uint64_t>(kind) << 32) | static_cast<uint32_t>(number);
}

// Holds the state that outlives a single line: the tool that attributes go to, the end of the list
// and the sets of names and numbers in use. The magazine is borrowed and must outlive the reader.
class Reader {
public:
    // Tools already in the magazine are registered first, so an appended file is checked against
    // them for duplicates and its tools follow them.
    Reader(tagToolMagazine* magazine, bool append) : m_mag(magazine), m_append(append), m_holders(magazine) {
        for (tagToolList* t = magazine->tools; t; t = t->next) {
            Remember(t);
            m_tail = t;
        }
    }

    void Line(std::wstring& text, bool refused);

private:
    // Number -2 marks a tool known by name and -1 one without a number. The latter is not
    // recorded, so any number of them can coexist.
    void Remember(const tagToolList* t) {
        if (t->number == -2)
            m_named.insert(std::wstring(1, t->kind) + t->name);
        else if (t->number != -1)
            m_numbered.insert(Key(t->kind, t->number));
    }
    bool AddError(int32_t number, int32_t code);
    // Records the number and passes the code on; if the error entry cannot be allocated, the
    // result is -1006 instead.
    long Fail(int32_t number, int32_t code) { return AddError(number, code) ? code : -1006; }
    long AddTool(tagToolList& parsed);
    void TakeComment(tagToolList& t) const;

    long MillLine();
    long TurnLine();
    long OffsetLine();
    long LatheOffsetLine();
    long HolderLine();
    void AttributeLine();
    void FaceMillAttribute(tagToolList& t, long word);

    tagToolMagazine* m_mag;
    bool m_append;
    toollib::HolderIndex m_holders;
    // Target of the '<' lines that follow; null while the last tool line was refused, so its
    // attributes do not land on an earlier tool.
    tagToolList* m_current = nullptr;
    tagToolList* m_tail = nullptr;
    std::unordered_set<uint64_t> m_numbered;
    std::unordered_set<std::wstring> m_named;
    // One item buffer serves all lines. Its texts are valid until the next line is split, so
    // whatever a tool keeps must be copied out.
    std::unique_ptr<tagSLitem[]> m_items{new tagSLitem[SL_ITEM_COUNT]};
    int m_count = 0;
    wchar_t m_comment[SL_COMMENT_LENGTH] = {};
};

// New entries go to the front, so the list runs from the latest failure to the first.
bool Reader::AddError(int32_t number, int32_t code) {
    auto* e = new (std::nothrow) ID_List{number, m_mag->errorTools, code};
    if (!e) return false;
    m_mag->errorTools = e;
    return true;
}

// The first tool with a given kind and name or number wins, and later ones return -1153. A
// repeated number is also put in the error list under a code for its kind; a repeated name is not.
long Reader::AddTool(tagToolList& parsed) {
    if (parsed.number == -2) {
        if (m_named.count(std::wstring(1, parsed.kind) + parsed.name)) return -1153;
    } else if (parsed.number != -1 && m_numbered.count(Key(parsed.kind, parsed.number))) {
        const int32_t code = parsed.kind == L'D'   ? -1164
                             : parsed.kind == L'H' ? -1163
                             : parsed.kind == L'P' ? -1165
                                                   : -1161;
        if (!AddError(parsed.number, code)) return -1006;
        return -1153;
    }
    tagToolList* tool = qxlMallocNewToolList();
    if (!tool) return -1123;
    tool->Copy(parsed);
    // The new tool is to be the last one, so its link is cleared after the copy whatever Copy did
    // with it.
    tool->next = nullptr;
    if (m_tail)
        m_tail->next = tool;
    else
        m_mag->tools = tool;
    m_tail = tool;
    Remember(tool);
    m_current = tool;
    return 0;
}

void Reader::TakeComment(tagToolList& t) const {
    const wchar_t* text = m_comment[0] == L'#' ? m_comment + 1 : m_comment;
    CopyText(t.comment, 64, text);
}

void Reader::Line(std::wstring& text, bool refused) {
    if (!refused) {
        m_count = toollib::SplitLine(text, m_items.get(), m_comment);
        if (m_count == 0) return;
        // A count of 0 has already left as an empty line; a negative count, or an item that is not
        // finite, refuses the whole line.
        refused = m_count < 0 || !toollib::ItemsFinite(m_items.get(), m_count);
    }
    if (refused) {
        // Nothing of a line that cannot be read whole is used; the list shows that lines failed.
        m_current = nullptr;
        // Number -1 has no printable tool, so CheckErrorTool leaves it out of its text but still
        // returns a failure.
        AddError(-1, -1001);
        return;
    }
    if (m_items[0][0] == L'<') {
        AttributeLine();
        return;
    }
    m_current = nullptr;
    if (MillLine() == 0) return;
    // MillLine can add a tool and still return -1151 for its holder number. Clearing the target
    // here means the attribute lines after such a line are not applied.
    m_current = nullptr;
    if (TurnLine() == 0) return;
    // The callback gets each split line that neither reader accepted, including those they
    // recognised but refused.
    if (m_mag->lineProc) m_mag->lineProc(m_count, m_items.get(), m_comment);
}

// Returns 0 for a line that was used or may be ignored, such as a bare T. An unknown type word
// gives kNotMine without an error entry, which leaves the line to TurnLine.
long Reader::MillLine() {
    const wchar_t* head = m_items[0];
    if (head[0] == L'/') return HolderLine();
    if (head[0] == L'D' || head[0] == L'H') return OffsetLine();
    if (head[0] != L'T') return kNotMine;
    if (head[1] == 0) return 0;
    if (m_count == 1) return kNotMine;
    const long row = toollib::FindWord(qxl_tooldeflang, m_items[1]);
    if (row < 0) return kNotMine;

    tagToolList t;
    t.kind = L'T';
    t.type = qxl_tooldeflang[row].code;
    if (head[1] == L'$') {
        // A name cut to fit would come back as another tool's, or match one and be dropped.
        if (!NameFits(t, head)) return Fail(-2, -1152);
        t.number = -2;
        CopyText(t.name, 128, head);
    } else {
        const int32_t n = ReadLong(head + 1);
        // The sign is dropped, so T-5 means tool 5, and the marks -1 and -2 cannot arise from a
        // number in the file. INT32_MIN has no absolute value in 32 bits and becomes INT32_MAX.
        t.number = n == INT32_MIN ? INT32_MAX : std::abs(n);
    }

    // Modifiers may stand in any item from 2 on; the other items are the positional values.
    std::vector<int> pos;
    long holderResult = 0;
    for (int i = 2; i < m_count; ++i) {
        const wchar_t* it = m_items[i];
        const wchar_t c = it[0];
        // Separates a modifier such as C2.5 from an item that merely starts with the same letter;
        // the latter stays positional.
        const bool numberFollows =
            (it[1] >= L'0' && it[1] <= L'9') || it[1] == L'-' || it[1] == L'+' || it[1] == L'.';
        if ((c == L'B' || c == L'b') && it[1] == 0) {
            t.bmark = 1;
        } else if ((c == L'H' || c == L'h') && it[1] == 0) {
            t.hmark = 1;
        } else if ((c == L'C' || c == L'c') && numberFollows) {
            t.cvalue = ReadDouble(it + 1);
        } else if ((c == L'V' || c == L'v') && numberFollows) {
            t.vvalue = std::max(0.0, ReadDouble(it + 1));
        } else if ((c == L'W' || c == L'w') && numberFollows) {
            // Stricter than its neighbours: F must be followed by a digit, so F-1 or F.5 is kept
            // as a positional item.
            t.wvalue = std::max(0.0, ReadDouble(it + 1));
        } else if ((c == L'F' || c == L'f') && it[1] >= L'0' && it[1] <= L'9') {
            t.fvalue = std::max(0.0, ReadDouble(it + 1));
        } else if (c == L'/' && numberFollows) {
            const int32_t id = ReadLong(it + 1);
            if (id < 0 || id > 100000000) {
                // A holder number out of range does not lose the tool: it is added with holder 0,
                // and the line reports -1151 at the end.
                t.holderid = 0;
                holderResult = -1151;
            } else {
                t.holderid = id;
            }
        } else {
            pos.push_back(i);
        }
    }
    const int npos = static_cast<int>(pos.size());
    auto has = [&](int k) { return k < npos; };
    auto get = [&](int k) { return k < npos ? ReadDouble(m_items[pos[k]]) : 0.0; };
    auto getLong = [&](int k) { return k < npos ? ReadLong(m_items[pos[k]]) : 0; };
    // Items 0 and 1 count as positional: at least the first value must be there.
    if (npos < 1) return Fail(t.number, -1152);

    int32_t c = 0;
    if (t.type == kToolFaceMill) {
        const long tip = toollib::FindWord(qxl_facemilltip_deflang, m_items[pos[0]]);
        if (tip < 0) return -1001;
        t.tiptype = qxl_facemilltip_deflang[tip].code;
        // The tip values are stored before FacemillTipTypeToLine is called, so that it finds them.
        // Shank and further data come from later attribute lines.
        t.tipparams.assign(1, get(1));
        if (t.tiptype == 11) t.tipparams.push_back(get(2));
        t.length = 170;
        t.edgelength = 10;
        t.FacemillTipTypeToLine();
        CopyText(t.comment, 64, m_comment);
    } else if (t.type == kToolUserDef) {
        // A negative edge length is stored as its size before the profile is packed and checked: the
        // dimensions within the edge and the check are those of the saved line when it is read again.
        t.edgelength = std::fabs(slRoundNum(get(0), -5));
        c = getLong(1);
        // Leaves out the edge length and the colour and keeps the profile within the 96 entries
        // that one tool can hold.
        if (npos - 2 > 95) return Fail(t.number, -1001);
        std::vector<udefps> entries;
        bool started = false, dropR = false;
        double x = 0;
        bool haveX = false;
        // Plain numbers pair up as x and z, while items with a capital letter are stored at once.
        // Points at the origin before the profile starts are dropped together with an R behind
        // them, and a later point on the axis ends it. So 0 0 R1 5 0 5 20 0 20 is stored as 5, 0,
        // 5, 20.
        for (int k = 2; k < npos; ++k) {
            const wchar_t* it = m_items[pos[k]];
            if (IsCapital(it[0])) {
                if (!(dropR && it[0] == L'R'))
                    entries.push_back({static_cast<int32_t>(it[0]), static_cast<float>(ReadDouble(it + 1))});
                dropR = false;
                continue;
            }
            dropR = false;
            const double v = ReadDouble(it);
            if (!haveX) {
                x = v;
                haveX = true;
                continue;
            }
            haveX = false;
            if (!started && NearZero(x) && NearZero(v)) {
                dropR = true;
                continue;
            }
            if (started && NearZero(x)) break;
            started = true;
            entries.push_back({0, static_cast<float>(x)});
            entries.push_back({0, static_cast<float>(v)});
        }
        // An x without its z is kept as a single entry, so the profile check can refuse the line
        // instead of the value vanishing.
        if (haveX) entries.push_back({0, static_cast<float>(x)});
        qxlPackUdefPrm(&t, entries.data(), static_cast<long>(entries.size()));
    } else {
        double D = get(0);
        // Missing or unusable sizes get defaults in sequence: D becomes 10, a missing L 170, an L
        // of 0 or less becomes D, a missing E equals L and an E of 0 or less a tenth of L. With D
        // and L given as 0 and no E, all three are 10. A taper keeps its zero diameter, which its
        // ball may replace.
        if (D <= 0 && t.type != kToolTapered) D = 10;
        double L = has(1) ? get(1) : 170;
        if (L <= 0) L = D;
        double E = L;
        if (has(2) && t.type != kToolChamfer) E = get(2);
        if (E <= 0) E = L * 0.1;
        double R = 0, Q = 0, A = 0, T = 0;
        // Index of the colour among the positional values. It follows the last dimension, so each
        // type with extra values moves it on.
        int ci = 3;
        switch (t.type) {
        case kToolBullnose:
            R = get(3), ci = 4;
            break;
        case kToolTapered:
            R = get(3), A = get(4), T = get(5), ci = 6;
            // The ball gives the tip diameter before the shank is derived from it.
            if (R >= 0) D = std::max(D, qxlGetTaperBallDia(A, R));
            break;
        case kToolStepTaper:
            if (npos < 7) return Fail(t.number, -1152);
            A = get(3), T = get(4), R = get(5), Q = get(6), ci = 7;
            break;
        case kToolTslot:
        case kToolTslot2:
        case kToolBackBore:
            if (!has(3)) return Fail(t.number, -1152);
            R = std::fabs(get(3));
            // A kToolTslot2 tool without a fifth value takes Q = D, which meets the rule that R
            // may not exceed Q whenever R fits within D.
            Q = has(4) ? std::fabs(get(4)) : (t.type == kToolTslot2 ? D : 0);
            ci = 5;
            break;
        case kToolChamfer:
            A = get(2), Q = get(3), ci = 4;
            // A chamfer line has no edge length; it is worked out from the full point angle and
            // the width D - Q. An A of 30 gives a point angle of 120 degrees.
            E = qxlGetDrillEdgeLen((90 - A) * 2, D - Q, L);
            break;
        default:
            break;
        }
        if (E > L) return Fail(t.number, -1152);
        c = getLong(ci);
        t.diameter = D, t.length = L, t.edgelength = E;
        t.subvalue1 = R, t.subvalue2 = Q, t.angle = A, t.sublength = T;
    }
    if (t.type != kToolFaceMill) {
        TakeComment(t);
        // Must precede the check, which refuses a tool whose shank diameter is still zero. Face
        // mills bypass both steps.
        t.shankdia =
            qxlGetShankDia(t.type, t.diameter, t.sublength, t.angle, t.subvalue2, t.subvalue1, t.subvalue1);
        if (qxlChkMillParams(&t) != 0) return Fail(t.number, -1152);
        // The taper check lets a diameter a hair below zero through; taking the absolute value
        // removes that sign.
        t.diameter = std::fabs(t.diameter);
        t.length = std::fabs(t.length);
        t.cutcolor = CutColor(c);
    }
    if (const long r = AddTool(t); r != 0) return r;
    return holderResult;
}

// Turning tools carry their type word in item 4, after the setting angle, colour and hand, so a T
// line needs at least five items.
long Reader::TurnLine() {
    const wchar_t* head = m_items[0];
    if (head[0] == L'P' || head[0] == L'L') return LatheOffsetLine();
    if (head[0] != L'T' || m_count < 5) return kNotMine;
    const long row = toollib::FindWord(qxl_bitedeflang, m_items[4]);
    tagToolList t;
    t.kind = L'T';
    if (head[1] == L'$') {
        if (row >= 0 && !NameFits(t, head)) return Fail(-2, -1001);
        t.number = -2;
        CopyText(t.name, 128, head);
    } else {
        t.number = ReadLong(head + 1);
        // Unlike on a mill line, a negative number is refused rather than stripped of its sign.
        if (t.number < 0) return Fail(t.number, -1001);
    }
    if (row < 0) return kNotMine;
    t.type = t.bitetype = qxl_bitedeflang[row].code;
    t.setangle = ReadDouble(m_items[1]);
    const int32_t c = ReadLong(m_items[2]);
    if (t.type == 80011) {
        const int items = m_count - 5;
        if (items >= 96) return Fail(t.number, -1001);
        std::vector<udefps> entries;
        for (int i = 5; i < m_count; ++i) {
            const wchar_t* it = m_items[i];
            if (IsCapital(it[0]))
                entries.push_back({static_cast<int32_t>(it[0]), static_cast<float>(ReadDouble(it + 1))});
            else
                entries.push_back({0, static_cast<float>(ReadDouble(it))});
        }
        if (entries.size() >= 5 && entries[2].code == L'L')
            std::rotate(entries.begin() + 2, entries.begin() + 3, entries.begin() + 5);
        t.hand = 3;
        t.letter2 = 0;
        qxlPackUdefPrm(&t, entries.data(), static_cast<long>(entries.size()));
    } else {
        const long hand = toollib::FindWord(qxl_lrcdeflang, m_items[3]);
        t.hand = hand >= 0 ? qxl_lrcdeflang[hand].code : 0;
        const bool drill = t.type == 80008 || t.type == 80009 || t.type == 80010;
        // These two types ignore the hand on the line. With hand 3 the check asks only for the
        // first three values to be positive, which allows the zeros written further down.
        if (t.type == 80008 || t.type == 80009) t.hand = 3;
        const int32_t tip = m_count > 5 ? ReadLong(m_items[5]) : 0;
        t.bitedigit = tip >= 0 && tip <= 9 ? tip : 0;
        int i = 6;
        // Holder values fill the cells from 0 until an item starts with a capital letter, the tip
        // letter. The values after it go to the cells from 48 on, and each block takes at most 48.
        for (; i < m_count && !IsCapital(m_items[i][0]); ++i) {
            if (t.count1 >= 48) return Fail(t.number, -1001);
            t.cells[t.count1++].value = ReadDouble(m_items[i]);
        }
        if (i < m_count) {
            const wchar_t letter = m_items[i][0];
            if (std::wcschr(L"LQRSTU", letter))
                t.letter2 = letter;
            else if (!drill)
                return Fail(t.number, -1001);
            for (++i; i < m_count; ++i) {
                if (t.count2 >= 48) return Fail(t.number, -1001);
                t.cells[48 + t.count2++].value = ReadDouble(m_items[i]);
            }
        }
        if (t.type == 80008) {
            // The larger of the two values becomes the first one, and the cells it was merged from
            // are cleared: 10 in cell 0 and 12 in cell 4 leave 12 and 0.
            t.cells[0].value = std::max(t.cells[0].value, t.cells[4].value);
            t.cells[4].value = t.cells[5].value = t.cells[6].value = 0;
        } else if (t.type == 80009) {
            t.cells[0].value = std::max(t.cells[0].value, t.cells[3].value);
            t.cells[3].value = t.cells[4].value = t.cells[5].value = 0;
        }
    }
    TakeComment(t);
    if (qxlChkBiteParams(&t) != 0) return Fail(t.number, -1001);
    t.cutcolor = CutColor(c);
    return AddTool(t);
}

// Offsets share the tool list and are told apart by their kind, D or H. A letter alone is ignored,
// and a repeated number is reported by AddTool.
long Reader::OffsetLine() {
    const wchar_t* head = m_items[0];
    if (head[1] == 0) return 0;
    if (m_count != 2) return -1152;
    tagToolList t;
    t.kind = head[0];
    t.number = ReadLong(head + 1);
    (t.kind == L'D' ? t.doffset : t.hoffset) = ReadDouble(m_items[1]);
    return AddTool(t);
}

long Reader::LatheOffsetLine() {
    if (m_count != 10) return -1001;
    tagToolList t;
    // Lines headed P and L are both stored as kind P, so P5 and L5 count as duplicates.
    t.kind = L'P';
    t.number = ReadLong(m_items[0] + 1);
    if (t.number < 0) return -1001;
    t.pnumber = ReadLong(m_items[1]);
    for (int i = 0; i < 8; ++i)
        t.pvalues[i] = static_cast<float>(ReadDouble(m_items[2 + i]));
    return AddTool(t);
}

long Reader::HolderLine() {
    if (m_count == 1) return 0;
    const long r = toollib::ReadHolderLine(m_mag, m_holders, m_append, m_items.get(), m_count, m_comment);
    // Only the duplicate-holder code is added here to the error list, where CheckErrorTool prints
    // it with a slash.
    if (r == -1162 && !AddError(ReadLong(m_items[0] + 1), -1162)) return -1006;
    return r;
}

// The caller guarantees at least three items, so item 2 exists; numbers beyond the end read as 0.
// After a change to tip or shank data the matching line is derived again, otherwise it would still
// describe the old values.
void Reader::FaceMillAttribute(tagToolList& t, long row) {
    const int32_t word = qxl_tfaexattr_deflang[row].code;
    auto v = [&](int i) { return i < m_count ? ReadDouble(m_items[i]) : 0.0; };
    switch (word) {
    case 2:
        t.cutcolor = CutColor(ReadLong(m_items[2]));
        break;
    case 3: {
        const int32_t id = ReadLong(m_items[2]);
        // An id out of range leaves the present holder in place, whereas the tool line itself
        // would fall back to 0.
        if (id >= 0 && id <= 100000000) t.holderid = id;
        break;
    }
    case 4:
        CopyText(t.comment, 64, m_items[2]);
        break;
    case 8:
        t.shankposz = v(2);
        t.FacemillShankTypeToLine();
        break;
    case 9:
        t.tipposx = v(2);
        t.FacemillTipTypeToLine();
        break;
    case 12:
        t.rampingangle = v(2);
        t.checkramping = 1;
        break;
    case 13:
        // The shank forms are taken whole or not at all: type 5 needs two numbers and type 6 four,
        // the same counts that qxlCheckFacemillParams requires.
        if (m_count >= 4) {
            t.shanktype = 5;
            t.shankparams = {v(2), v(3)};
            t.FacemillShankTypeToLine();
        }
        break;
    case 14:
        if (m_count >= 6) {
            t.shanktype = 6;
            t.shankparams = {v(2), v(3), v(4), v(5)};
            t.FacemillShankTypeToLine();
        }
        break;
    default:
        break;
    }
}

// Without a current tool the line is dropped silently. The general word table is searched first,
// and the face-mill table only for words missing from it.
void Reader::AttributeLine() {
    if (!m_current || m_count < 2) return;
    tagToolList& t = *m_current;
    const int n = m_count;
    auto v = [&](int i) { return i < n ? ReadDouble(m_items[i]) : 0.0; };
    auto l = [&](int i) { return i < n ? ReadLong(m_items[i]) : 0; };
    const long row = toollib::FindWord(qxl_tfadeflang, m_items[1]);
    if (row < 0) {
        const long ex = toollib::FindWord(qxl_tfaexattr_deflang, m_items[1]);
        if (t.type == kToolFaceMill && ex >= 0 && n >= 3) FaceMillAttribute(t, ex);
        return;
    }
    switch (qxl_tfadeflang[row].code) {
    case 0: // CUT_CONDITION: c1-c3, m1-m7 in cutcond; i1-i3; s1, s2
        t.cutcond[0] = v(2), t.cutcond[1] = v(3), t.cutcond[2] = v(4);
        // In the short form one value feeds two neighbouring slots, so item 5 sets both 3 and 4.
        // The long form then overwrites slots 3 to 9 from items 13 to 19, as far as these are
        // present.
        t.cutcond[3] = t.cutcond[4] = v(5);
        t.cutcond[5] = t.cutcond[6] = v(6);
        t.cutcond[7] = t.cutcond[8] = v(7);
        t.cutcond[9] = 0;
        if (n >= 9) {
            for (int i = 0; i < 3; ++i)
                t.cutcondint[i] = l(8 + i);
            t.cutcondflag = static_cast<int16_t>(l(11));
            t.cutcondshort = static_cast<int16_t>(l(12));
            for (int i = 0; i < 7; ++i)
                if (13 + i < n) t.cutcond[3 + i] = v(13 + i);
        }
        break;
    case 1:
        if (t.type == kToolTap && n == 7) {
            t.subvalue1 = v(2), t.subvalue2 = v(3), t.subvalue3 = v(4), t.angle = v(5), t.sublength = v(6);
        } else if (t.type == kToolBore && n == 3) {
            t.subvalue1 = static_cast<float>(v(2));
        }
        break;
    case 2:
        if (n == 8) {
            // File order and storage order differ: items 2 to 7 go to slots 0, 5, 3, 1, 4 and 2.
            const int order[6] = {0, 5, 3, 1, 4, 2};
            for (int i = 0; i < 6; ++i)
                t.optparams[order[i]] = static_cast<float>(v(2 + i));
        }
        break;
    case 3:
        if (n >= 3) {
            const int32_t idx = l(2);
            // Stored one higher than in the file, with INT32_MAX held back from overflowing; the
            // second number is clamped to what 16 bits can hold.
            t.idxno = idx == INT32_MAX ? INT32_MAX : idx + 1;
            t.idxsub = static_cast<int16_t>(std::clamp<int32_t>(l(3), INT16_MIN, INT16_MAX));
            for (int i = 0; i < 4; ++i)
                t.idxvalues[i] = v(4 + i);
        }
        break;
    case 4:
        if (n >= 4) {
            t.bush = 1;
            t.bushvalues[0] = v(2), t.bushvalues[1] = v(3);
        }
        break;
    case 5:
        if (n >= 5) {
            t.usecutterxyz = 1;
            for (int i = 0; i < 3; ++i)
                t.cutterxyz[i] = v(2 + i);
        }
        break;
    case 7:
        if (n >= 3 && t.type > 89999) t.setangle = v(2);
        break;
    case 8:
        if (n >= 14) {
            for (int i = 0; i < 9; ++i)
                t.cutvolume[i] = v(2 + i);
            t.cutvolumeint[0] = l(11), t.cutvolumeint[1] = l(12);
            t.cutvolumeshort = static_cast<int16_t>(l(13));
        }
        break;
    case 9:
        if (n >= 3) t.cutdepthq = v(2);
        break;
    case 10: // the orientation only matters on a mill-turn machine; elsewhere the word is accepted
        if (n >= 3 && qxlGetMcLatheOnOff() != 0) t.initori = v(2);
        break;
    case 11:
        t.samehole = 1;
        break;
    default:
        break; // SHANK_STL is accepted and ignored
    }
}

} // namespace

// Returns 0 even if single lines failed; those show in the magazine's error list. Without `append`
// the tools, holders and errors are replaced, and the holder list begins with a plain holder of
// the given diameter and length.
long qxlBuildToolMagazine(tagToolMagazine* magazine, const wchar_t* path, double holderDiameter,
                          double holderLength, bool append) {
    if (!magazine || !path) return -1001;
    // The file is opened before anything is cleared: a failed open leaves the magazine as it was.
    CQxFile file;
    if (!file.OpenForRead(path)) return -1005;
    if (!append) {
        // Allocated before anything is freed, so running out of memory here leaves the old
        // contents whole.
        tagHolderList* first = qxlMallocNewHolderList();
        if (!first) return -1123;
        magazine->errorTools = qxlFreeErrorTool(magazine->errorTools);
        magazine->tools = qxlFreeToolList(magazine->tools);
        magazine->holders = qxlFreeHolderList(magazine->holders);
        first->type = kHolderStd;
        first->params[0] = holderDiameter;
        first->params[1] = holderLength;
        first->paramCount = 2;
        first->length = holderLength;
        magazine->holders = first;
    }
    // Stations point at tools and holders, so they are dropped before the lists change and built
    // afresh below, for appended files too.
    qxlAllDeleteToolStation(magazine);

    {
        // Created only after the lists are cleared, because its constructor takes over the tools
        // and the tail it finds in them.
        Reader reader(magazine, append);
        toollib::LineReader lines(file);
        std::wstring line;
        bool refused = false;
        while (lines.Next(line, refused))
            reader.Line(line, refused);
    }
    // Covers tools kept from before an append as well, so every tool starts unused and without a
    // built shape.
    for (tagToolList* t = magazine->tools; t; t = t->next) {
        t->used = 0;
        t->DeleteShape();
    }
    CopyText(magazine->path, 260, path);
    file.Close();
    qxlVerifyCombineHolder(magazine, -1, true);

    std::unordered_map<int32_t, tagHolderList*> byId;
    // If two holders share an id, emplace keeps the first in the list.
    for (tagHolderList* h = magazine->holders; h; h = h->next)
        byId.emplace(h->id, h);
    for (tagToolList* t = magazine->tools; t; t = t->next) {
        if (t->kind != L'T') continue;
        auto* s = new (std::nothrow) tagToolStation{};
        if (!s) return -1123;
        s->number = t->number;
        s->tool = t;
        const auto it = byId.find(t->holderid);
        // A tool whose holder id is unknown still gets a station, with a null holder that users of
        // the list must expect.
        s->holder = it == byId.end() ? nullptr : it->second;
        // Each station is put in front, so the station list runs in the reverse order of the
        // tools.
        s->next = magazine->stations;
        magazine->stations = s;
    }
    return 0;
}
