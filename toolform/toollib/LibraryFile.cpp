// Tool, holder and attachment libraries and their file.
#include "toolform/qxltoollib.h"
#include "toolform/toollib/AttachLines.h"
#include "toolform/toollib/ToolFileText.h"
#include "toolform/toollib/ToolPacks.h"

#include "common/QxFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <vector>

using toollib::ReadDouble;
using toollib::ReadLong;
using toollib::WriteLibraryText;

namespace {

constexpr int kMaxEntries = 9999;
// Radians per degree: the angles in the files are in degrees, while tan and cos take radians.
constexpr double kDeg = 0.017453292519943295;

// Frees what the entry holds but leaves the entry linked with its number, which is how a load
// keeps the place of a line it couldn't read. The pointers are cleared because deleting the entry
// later runs this again.
void FreeRecord(tagLibList* e) {
    toollib::FreeToolData(e->tool);
    toollib::FreeHolderData(e->holder);
    delete e->attachment;
    e->tool = nullptr, e->holder = nullptr, e->attachment = nullptr;
}

// Drops one leading '#' and cuts the text to 63 characters, so name must have room for 64 with the
// terminator. "#5 drill" becomes "5 drill".
void TakeName(wchar_t* name, const wchar_t* comment) {
    const wchar_t* text = comment[0] == L'#' ? comment + 1 : comment;
    const size_t n = std::min<size_t>(std::wcslen(text), 63);
    std::wmemcpy(name, text, n);
    name[n] = 0;
}

// Tells a lettered item from a numeric one. Plain A to Z only, so the result doesn't depend on the
// locale.
bool IsCapital(wchar_t c) {
    return c >= L'A' && c <= L'Z';
}

// Profile points "X<x>Z<z>" with optional "R<r>" items into triples from `first` on.
void ReadPoints(double* p, int count, int first, tagSLitem* items, int n, int from) {
    // Index where the next triple starts. The last point's third slot is therefore next - 1, which
    // is where an R item goes. With first = 4, "X1Z2" fills slots 4 and 5, clears 6 and moves next
    // to 7; a following "R3" then sets slot 6.
    int next = first;
    for (int i = from; i < n; ++i) {
        const wchar_t* it = items[i];
        if (it[0] == L'X' && next + 1 < count) {
            const wchar_t* z = std::wcschr(it, L'Z');
            p[next] = ReadDouble(it + 1);
            // An X item without a Z part is still a point, with Z taken as 0.
            p[next + 1] = z ? ReadDouble(z + 1) : 0;
            if (next + 2 < count) p[next + 2] = 0;
            next += 3;
        } else if (it[0] == L'R' && next > first && next - 1 < count) {
            // An R item ahead of the first point has no triple to belong to and is skipped by the
            // test on next.
            p[next - 1] = ReadDouble(it + 1);
        }
    }
}

// Reads a milling line: items[1] is the type word and the values start at items[2]. Values missing
// at the end read as 0. A word outside the milling table gives -1001, after which ReadLibToolLine
// tries the line as a turning tool.
long ReadMillTool(tagToolData* t, tagSLitem* items, int n, const wchar_t* comment) {
    const long row = toollib::FindWord(qxl_tooldeflang, items[1]);
    if (row < 0) return -1001;
    t->type = qxl_tooldeflang[row].code;
    TakeName(t->name, comment);
    // The general mill code is stored as a flat mill, so a later save writes the flat mill's word.
    if (t->type == kToolMill) t->type = kToolFlat;
    auto item = [&](int i) { return i < n ? ReadDouble(items[i]) : 0.0; };
    if (t->type == kToolUserDef) {
        // Room for four leading slots and one triple per item. The type word and heading have no
        // points, so the outline can't outgrow it.
        if (const long r = toollib::ResizeToolParams(t, 4 + 3 * n); r != 0) return r;
        t->params[2] = item(2);
        ReadPoints(t->params, t->paramCount, 4, items, n, 3);
        return qxlUpdateToolData(t);
    }
    // Eleven slots, because the highest index used below is the drill's p[10].
    if (toollib::ResizeToolParams(t, 11) != 0) return -1006;
    double* p = t->params;
    if (t->type == kToolDrill) {
        p[0] = n > 2 ? item(2) : 0;
        // Sizes that are missing, zero or negative get usable defaults: a drill line with "0 0"
        // ends with 10 in both p[0] and p[1].
        if (p[0] <= 0) p[0] = 10;
        p[1] = n > 3 ? item(3) : 0;
        if (p[1] <= 0) p[1] = p[0];
        if (n > 4) p[10] = item(4);
        return qxlUpdateToolData(t);
    }
    if (t->type == kToolBallTaper) {
        // This type's line starts with p[1], not p[0], and skips the defaults below. The index
        // order must match the one WriteTool uses for it.
        p[1] = item(2), p[2] = item(3), p[4] = item(4), p[6] = item(5), p[7] = item(6);
        return qxlUpdateToolData(t);
    }
    p[0] = item(2);
    // A taper is left out here because its diameter may still come from the ball, in the next
    // step.
    if (p[0] <= 0 && t->type != kToolTapered) p[0] = 10;
    // A taper's ball gives its diameter before a missing length takes the diameter, as the saved
    // line (which carries that diameter) reads back; from the diameter as read the length was 0.
    if (t->type == kToolTapered && item(5) >= 0) p[0] = std::max(p[0], qxlGetTaperBallDia(item(6), item(5)));
    p[1] = item(3);
    // Order matters: the length falls back on the diameter, then p[2] on the length. The values
    // "12 0 0" give 12, 12 and 1.2, while a lone "12" gives 12, 12 and 12, as an absent p[2] takes
    // the whole length.
    if (p[1] <= 0) p[1] = p[0];
    p[2] = n > 4 ? item(4) : p[1];
    if (p[2] <= 0) p[2] = 0.1 * p[1];
    // Collects geometry that doesn't fit together. It marks the tool through unknownType but
    // doesn't reject the line.
    bool flag = false;
    switch (t->type) {
    case kToolBullnose:
        p[4] = item(5), p[5] = item(6);
        // The corner value counts by its size, whatever its sign: for p[0] = 10 a p[4] of 5 passes
        // and 6 is flagged, since 12 > 10.
        flag = 2 * std::fabs(p[4]) > p[0];
        break;
    case kToolTapered:
        p[4] = item(5), p[6] = item(6), p[7] = item(7);
        flag = p[6] <= -90 || p[6] >= 90 || p[7] > p[1] || p[7] < 0;
        if (p[4] >= 0) {
            // The tangent's angle comes to 45 - p[6] / 2 degrees. With p[6] = 30 and p[4] = 3, h
            // is tan(30) * 3 = 1.732, so p[0] is raised to at least 3.464 below.
            const double h = std::tan((90 - (p[6] + 90) * 0.5) * kDeg) * p[4];
            const double l = std::cos(p[6] * kDeg);
            if (p[6] < 0) {
                // With a negative angle p[7] has to exceed p[2], and half of p[0] has to exceed
                // tan(-p[6]) * p[7]. At -45 degrees and p[7] = 5, a p[0] of 12 passes and 8 is
                // flagged.
                if (p[2] >= p[7])
                    flag = true;
                else if (0.5 * p[0] <= std::tan(-p[6] * kDeg) * p[7])
                    flag = true;
            }
            // For the same 30 degrees and p[4] = 3, l * h is 0.866 * 1.732 = 1.5, so a p[7] below
            // 1.5 is flagged.
            if (p[6] != 0 && l * h > p[7]) flag = true;
            if (p[0] < 2 * h) p[0] = 2 * h;
        } else if (p[7] < 0 || p[7] < std::cos(p[6] * kDeg) * std::fabs(p[4])) {
            // With a negative p[4], p[7] must reach cos(p[6]) times its size: for 60 degrees and
            // p[4] = -4 that is 2.
            flag = true;
        }
        break;
    case kToolStepTaper:
        // This type needs seven values, items 2 to 8. A shorter line keeps its first three and is
        // flagged.
        if (n > 8) {
            p[6] = item(5), p[7] = item(6), p[8] = item(7), p[9] = item(8);
            // Both angles, p[6] and p[8], must lie from 0 up to but not including 90 degrees (pi /
            // 2 in radians); p[7] and p[9] must lie between 0 and p[1].
            flag = p[6] < 0 || p[6] * kDeg >= 1.5707963267948966 || p[7] > p[1] || p[7] < 0 || p[8] < 0 ||
                   p[8] * kDeg >= 1.5707963267948966 || p[1] < p[9] || p[9] < 0;
        } else {
            flag = true;
        }
        break;
    case kToolTslot:
    case kToolBackBore:
        // The line holds p[5] before p[4], as WriteTool puts them. With p[0] = 20 and p[5] = 8,
        // p[4] may be at most 6, and p[2] must be at least twice p[4].
        p[5] = item(5), p[4] = std::fabs(item(6));
        flag = p[5] > p[0] || p[2] < 2 * p[4] || 2 * p[4] > p[0] - p[5];
        break;
    case kToolTslot2:
        p[5] = item(5), p[3] = std::fabs(item(6));
        flag = p[5] > p[0] || p[5] > p[3];
        break;
    case kToolFlatTaper:
        p[6] = item(5), p[7] = item(6);
        flag = p[6] <= -90 || p[6] >= 90 || p[7] > p[1] || p[7] < 0;
        break;
    default:
        break;
    }
    // The tool stays in the library with its values; the mark tells users of the record that they
    // don't fit its type.
    if (flag) t->unknownType = 1;
    // Face mills and chamfer tools have nothing to derive, and the update step refuses their types:
    // its refusal must not drop an entry the library itself wrote.
    if (t->type == kToolFaceMill || t->type == kToolChamfer) return 0;
    return qxlUpdateToolData(t);
}

// Reads a turning line: items[1] is the hand word, items[2] the type word, items[3] an integer,
// then the values and an optional lettered tip group. It needs a newly made record, because the
// value counts are continued from what the record holds.
long ReadTurnTool(tagToolData* t, tagSLitem* items, int n, const wchar_t* comment) {
    const long row = toollib::FindWord(qxl_bitedeflang, items[2]);
    if (row < 0) return -1001;
    t->type = qxl_bitedeflang[row].code;
    TakeName(t->name, comment);
    if (t->type == 80011) {
        t->orientation = 3;
        t->tipLetter = 0;
        // Items from index 3 on give at most two entries each, hence 2 * (n - 3). Five items make
        // room for four entries. A profile with no items is accepted as it is.
        const long count = 2L * n - 6;
        if (count <= 0) return 0;
        if (qxlCreateToolUdefPoints(t, count) != 0) return -1001;
        // Marks the entries as unused first, since a lettered item fills one entry where an X item
        // fills two. WriteTool trims the marks left at the end.
        for (long i = 0; i < count; ++i)
            t->udefPoints[i] = {L'N', 0};
        long k = 0;
        for (int i = 3; i < n && k < count; ++i) {
            const wchar_t* it = items[i];
            if (it[0] == L'X') {
                const wchar_t* z = std::wcschr(it, L'Z');
                t->udefPoints[k++] = {0, ReadDouble(it + 1)};
                // A point takes two neighbouring entries of kind 0, X then Z; WriteTool relies on
                // that pairing to join them again.
                if (k < count) t->udefPoints[k++] = {0, z ? ReadDouble(z + 1) : 0};
            } else if (IsCapital(it[0])) {
                t->udefPoints[k++] = {static_cast<int16_t>(it[0]), ReadDouble(it + 1)};
            }
        }
        return 0;
    }
    // A word that isn't in the hand table leaves the orientation unchanged and isn't an error.
    if (const long hand = toollib::FindWord(qxl_lrcdeflang, items[1]); hand >= 0)
        t->orientation = qxl_lrcdeflang[hand].code;
    if (t->type == 80008 || t->type == 80009) t->orientation = 3;
    t->biteInteger = ReadLong(items[3]);
    int i = 4;
    // Plain values end at the first lettered item, or at 48, the limit used for the arrays here
    // and in WriteTool.
    for (; i < n && !IsCapital(items[i][0]) && t->biteCount < 48; ++i)
        t->biteValues[t->biteCount++] = ReadDouble(items[i]);
    // The first value may not be smaller than a later one, the fifth here and the fourth for
    // 80009: 0 with a fifth value of 12 becomes 12.
    if (t->type == 80008) t->biteValues[0] = std::max(t->biteValues[0], t->biteValues[4]);
    if (t->type == 80009) t->biteValues[0] = std::max(t->biteValues[0], t->biteValues[3]);
    if (i < n && IsCapital(items[i][0])) {
        const wchar_t letter = items[i][0];
        // Six letters are kept as the tip letter. Another letter marks the tool as unknown, except
        // for types 80008 to 80010, which let it pass.
        if (std::wcschr(L"LQRSTU", letter))
            t->tipLetter = letter;
        else if (t->type != 80008 && t->type != 80009 && t->type != 80010)
            t->unknownType = 1;
        for (++i; i < n && t->tipCount < 48; ++i)
            t->tipValues[t->tipCount++] = ReadDouble(items[i]);
    }
    return 0;
}

// Splits the line, takes out the B mark, then tries the milling table and after it the turning
// table. A line with no items returns 0 and leaves the record as it was made.
long ReadLibToolLine(tagToolData* t, std::wstring& line) {
    tagSLitem* items = toollib::ScratchItems();
    wchar_t comment[SL_COMMENT_LENGTH];
    int n = slGetItem2(line.data(), items, L'#', comment);
    if (n == 0) return 0;
    if (n < 0 || !toollib::ItemsFinite(items, n)) return -1001;
    // The B item stands behind the values; it is taken out so the values keep their places.
    for (int i = 2; i < n; ++i) {
        if (std::wcscmp(items[i], L"B") != 0) continue;
        t->flagB = 1;
        // Moves the later items down one slot, so six items ending in B become five. Stepping i
        // back checks the item that moved into this place too.
        for (int k = i; k + 1 < n; ++k)
            std::wcscpy(items[k], items[k + 1]);
        --n, --i;
    }
    if (n < 2) return -1001;
    if (ReadMillTool(t, items, n, comment) == 0) return 0;
    // A known milling word means the line was a milling tool with bad values, so it must not be
    // tried as a turning tool.
    if (toollib::FindWord(qxl_tooldeflang, items[1]) >= 0) return -1001;
    // The turning reader looks up its type word in items[2], so three items are the least it can
    // take.
    if (n < 3) {
        t->unknownType = 1;
        return -1001;
    }
    const long r = ReadTurnTool(t, items, n, comment);
    if (r != 0) t->unknownType = 1;
    return r;
}

long ReadLibHolderLine(tagHolderData* h, std::wstring& line) {
    tagSLitem* items = toollib::ScratchItems();
    wchar_t comment[SL_COMMENT_LENGTH];
    const int n = slGetItem2(line.data(), items, L'#', comment);
    if (n < 2 || !toollib::ItemsFinite(items, n)) return -1001;
    const long row = toollib::FindWord(qxl_holderdeflang, items[1]);
    if (row < 0) return -1001;
    h->type = qxl_holderdeflang[row].code;
    TakeName(h->name, comment);
    auto item = [&](int i) { return i < n ? ReadDouble(items[i]) : 0.0; };
    // Where each value of the line goes in params, one row per type from kHolderStd to
    // kHolderTstep, with -1 ending a row. For the last type, the values 1 2 3 4 5 land in p[0],
    // p[1], p[4], p[2] and p[3]. WriteHolder must keep the same order.
    const int order[4][5] = {{0, 1, -1}, {0, 1, 4, -1}, {0, 1, 2, 3, -1}, {0, 1, 4, 2, 3}};
    // Least item counts, including the heading and the type word: a standard holder's two values
    // make four.
    const int needed[4] = {4, 5, 6, 7};
    if (h->type >= kHolderStd && h->type <= kHolderTstep) {
        // The four type codes must be consecutive and in the order of the table rows.
        const int k = h->type - kHolderStd;
        // Too few values isn't an error: the holder keeps its type and name and has no value
        // array.
        if (n < needed[k]) return 0;
        if (toollib::ResizeHolderParams(h, 5) != 0) return -1006;
        double* p = h->params;
        for (int i = 0; i < 5 && order[k][i] >= 0; ++i)
            p[order[k][i]] = item(2 + i);
        // The overall size is derived: the widest diameter, and the sum of the section lengths. A
        // step holder with 40, 30, 60 and 20 gets diameter 60 and length 50.
        switch (h->type) {
        case kHolderStd:
            h->diameter = p[0], h->length = p[1];
            break;
        case kHolderTaper:
            h->diameter = std::max(p[0], p[4]), h->length = p[1];
            break;
        case kHolderStep:
            h->diameter = std::max(p[0], p[2]), h->length = p[1] + p[3];
            break;
        default:
            h->diameter = std::max({p[0], p[4], p[2]}), h->length = p[1] + p[3];
            break;
        }
    } else if (h->type == kHolderUser) {
        // Three slots for each item behind the type word would be 3 * n - 6, so the outline fits.
        if (toollib::ResizeHolderParams(h, 3L * n - 2) != 0) return -1001;
        ReadPoints(h->params, h->paramCount, 0, items, n, 2);
    }
    return 0;
}

// The outline's rows up to its last non-empty one: an empty row between points is part of it, the
// empty rows after the last point (a dialog's whole array, a reader's padding) are not.
void WritePoints(std::wstring& out, const double* p, int count, int first) {
    if (!p) return;
    // Starting one row in means the first point is written even when it is zero.
    int end = first + 3;
    for (int i = first; i + 2 < count; i += 3)
        if (std::fabs(p[i]) >= 1e-10 || std::fabs(p[i + 1]) >= 1e-10 || std::fabs(p[i + 2]) > 1e-10)
            end = i + 3;
    // For rows (0,0), (10,0), (0,0), (10,5), (0,0) four points are written: the zero row in the
    // middle stays and the last one goes.
    for (int i = first; i + 2 < count && i < end; i += 3) {
        WriteLibraryText(out, L" X%.4lfZ%.4lf", p[i], p[i + 1]);
        if (std::fabs(p[i + 2]) > 1e-10) WriteLibraryText(out, L" R%.4lf", p[i + 2]);
    }
}

// Appends one line for the tool, with the values in the order ReadMillTool or ReadTurnTool
// expects. A code without a word gives an empty line and -1001.
long WriteTool(std::wstring& out, const tagToolData& t) {
    const double* p = t.params;
    if (t.type >= 90000) {
        const long row = FindDefLangCode(qxl_tooldeflang, t.type);
        if (row < 0 || !p) {
            out += L"\n";
            return -1001;
        }
        WriteLibraryText(out, L"%c%c %s  ", L'/', L'T', qxl_tooldeflang[row].word);
        // Writes the slots in the order listed; one beyond the array is written as 0, so later
        // values keep their positions on the line.
        auto values = [&](std::initializer_list<int> idx) {
            bool first = true;
            for (int i : idx) {
                WriteLibraryText(out, first ? L"%.4lf" : L" %.4lf", i < t.paramCount ? p[i] : 0.0);
                first = false;
            }
        };
        auto at = [&](int i) { return i < t.paramCount ? p[i] : 0.0; };
        switch (t.type) {
        case kToolBullnose:
            values({0, 1, 2, 4, 5});
            break;
        case kToolTapered:
            values({0, 1, 2, 4, 6, 7});
            break;
        case kToolStepTaper:
            values({0, 1, 2, 6, 7, 8, 9});
            break;
        case kToolTslot:
        case kToolBackBore:
            // Slot 5 goes ahead of slot 4 because ReadMillTool takes them in that order.
            values({0, 1, 2, 5, 4});
            break;
        case kToolTslot2:
            values({0, 1, 2, 5, 3});
            break;
        case kToolDrill:
            WriteLibraryText(out, L"%.4lf %.4lf %lf", at(0), at(1), at(10));
            break;
        case kToolBallTaper:
            values({1, 2, 4, 6, 7});
            break;
        case kToolFlatTaper:
            values({0, 1, 2, 6, 7});
            break;
        case kToolUserDef:
            WriteLibraryText(out, L"%.4lf ", at(2));
            WritePoints(out, p, t.paramCount, 4);
            break;
        default:
            values({0, 1, 2});
            break;
        }
        if (t.flagB == 1) out += L" B";
        // The reader drops the comment's '#' and one more that leads it: a name of its own starting
        // with '#' gets a second one, or the next read loses it.
        if (t.name[0]) WriteLibraryText(out, t.name[0] == L'#' ? L" ##%s" : L" #%s", t.name);
        out += L"\n";
        return 0;
    }
    if (t.type < 80000 || FindDefLangCode(qxl_bitedeflang, t.type) < 0) {
        out += L"\n";
        return -1001;
    }
    WriteLibraryText(out, L"%c%c ", L'/', L'T');
    if (t.type == 80011 || t.type == 80111) {
        // Both user-defined codes in the profile layout the reader reads back.
        WriteLibraryText(out, L"-1 %s ", L"USERDEFBITE");
        // The unused entries end the profile, but an item lettered N reads as such an entry too: only
        // the unused ones behind the last used entry are left out, or a save lost the line from there on.
        int end = t.udefPoints ? t.udefCount : 0;
        while (end > 0 && t.udefPoints[end - 1].kind == L'N' && t.udefPoints[end - 1].value == 0)
            --end;
        for (int i = 0; i < end; ++i) {
            const tagToolUdefPoint& e = t.udefPoints[i];
            // Two neighbouring entries of kind 0 form one point, so {0,5} and {0,2} give
            // "X5.0000Z2.0000"; the second is then skipped.
            if (e.kind == 0 && i + 1 < t.udefCount && t.udefPoints[i + 1].kind == 0) {
                WriteLibraryText(out, L" X%.4lfZ%.4lf", e.value, t.udefPoints[i + 1].value);
                ++i;
            } else if (e.kind != 0) {
                WriteLibraryText(out, L" %c%.4lf", static_cast<wchar_t>(e.kind), e.value);
            }
        }
        // The reader takes a B item on any tool line as the mark; written as for milling tools.
        if (t.flagB == 1) out += L" B";
    } else {
        // Orientation 3 is written as "0" in the hand's place, which keeps the type word in
        // items[2].
        const long hand = t.orientation == 3 ? -1 : FindDefLangCode(qxl_lrcdeflang, t.orientation);
        if (hand >= 0)
            WriteLibraryText(out, L"%s ", qxl_lrcdeflang[hand].word);
        else
            out += L"0 ";
        WriteLibraryText(out, L"%s ", qxl_bitedeflang[FindDefLangCode(qxl_bitedeflang, t.type)].word);
        WriteLibraryText(out, L"%ld ", static_cast<long>(t.biteInteger));
        // The clamp keeps the loop inside the 48 values even if the stored count is out of range.
        for (int i = 0; i < std::clamp(t.biteCount, 0, 48); ++i)
            WriteLibraryText(out, L"%.4lf ", t.biteValues[i]);
        // The drills' tip group too: the reader keeps it, and left out it was lost on the next read.
        if (t.tipLetter) {
            WriteLibraryText(out, L"%c ", static_cast<wchar_t>(t.tipLetter));
            for (int i = 0; i < std::clamp(t.tipCount, 0, 48); ++i)
                WriteLibraryText(out, L"%.4lf ", t.tipValues[i]);
        }
        if (t.flagB == 1) out += L"B ";
    }
    WriteLibraryText(out, t.name[0] == L'#' ? L"##%s" : L"#%s", t.name);
    out += L"\n";
    return 0;
}

// Unlike WriteTool, an unknown type adds nothing to the text, not even an empty line.
long WriteHolder(std::wstring& out, const tagHolderData& h) {
    const long row = FindDefLangCode(qxl_holderdeflang, h.type);
    if (row < 0) return -1001;
    WriteLibraryText(out, L"%c%c %s  ", L'/', L'H', qxl_holderdeflang[row].word);
    const double* p = h.params;
    // Reads p without a null check, so the switch below must reach its value cases only with an
    // array; the 0 it uses otherwise must not be a holder type's code.
    auto at = [&](int i) { return i < h.paramCount ? p[i] : 0.0; };
    // Without a value array (a combined holder, a standard one read from a line with too few values)
    // the line holds the word and the name, which the reader takes back as they were.
    switch (p ? h.type : 0) {
    case kHolderStd:
        WriteLibraryText(out, L"%.4lf %.4lf", at(0), at(1));
        break;
    case kHolderTaper:
        WriteLibraryText(out, L"%.4lf %.4lf %.4lf", at(0), at(1), at(4));
        break;
    case kHolderStep:
        WriteLibraryText(out, L"%.4lf %.4lf %.4lf %.4lf", at(0), at(1), at(2), at(3));
        break;
    case kHolderTstep:
        WriteLibraryText(out, L"%.4lf %.4lf %.4lf %.4lf %.4lf", at(0), at(1), at(4), at(2), at(3));
        break;
    case kHolderUser:
        WritePoints(out, p, h.paramCount, 0);
        break;
    default:
        break;
    }
    if (h.name[0]) WriteLibraryText(out, h.name[0] == L'#' ? L" ##%s" : L" #%s", h.name);
    out += L"\n";
    return 0;
}

} // namespace

// Kind 1 holds tools, 2 holders and 3 attachments; it decides which record NewEntry makes and
// which heading the file uses. Another kind, or no memory, gives null.
tagLibrary* qxlCreateLibrary(long kind) {
    if (kind < 1 || kind > 3) return nullptr;
    auto* library = new (std::nothrow) tagLibrary{};
    if (library) library->kind = static_cast<int32_t>(kind);
    return library;
}

// Returns null so that the caller can clear its pointer in the same statement.
tagLibrary* qxlDestroyLibrary(tagLibrary* library) {
    if (!library) return nullptr;
    qxlAllDeleteLibraryList(library);
    delete library;
    return nullptr;
}

tagLibList* qxlGetLibraryList(tagLibrary* library, long number) {
    if (!library) return nullptr;
    for (tagLibList* e = library->entries; e; e = e->next)
        if (e->number == number) return e;
    return nullptr;
}

namespace {
// Makes an entry with an empty record of the library's kind. It doesn't look for a duplicate
// number: qxlAddLibraryList does that first, and a load counts up from an emptied list.
tagLibList* NewEntry(tagLibrary* library, long number) {
    auto* e = new (std::nothrow) tagLibList{};
    if (!e) return nullptr;
    e->number = static_cast<int32_t>(number);
    bool ok = true;
    switch (library->kind) {
    case 1:
        ok = (e->tool = toollib::NewToolData()) != nullptr;
        break;
    case 2:
        ok = (e->holder = toollib::NewHolderData()) != nullptr;
        break;
    default:
        e->attachment = new (std::nothrow) tagAttachDef;
        ok = e->attachment != nullptr;
        // Plain new may leave the definition's fields unset, so they are zeroed here.
        if (ok) std::memset(static_cast<void*>(e->attachment), 0, sizeof *e->attachment);
        break;
    }
    // The entry is linked in only once its record exists, so a failed allocation leaves the list
    // unchanged.
    if (!ok) {
        delete e;
        return nullptr;
    }
    // New entries go to the front. The load relies on this to find the latest attachment, and the
    // save reverses the list to restore file order.
    e->next = library->entries;
    library->entries = e;
    return e;
}
} // namespace

// A number already in use returns its existing entry, with its record untouched.
tagLibList* qxlAddLibraryList(tagLibrary* library, long number) {
    if (!library) return nullptr;
    if (tagLibList* e = qxlGetLibraryList(library, number)) return e;
    return NewEntry(library, number);
}

long qxlDeleteLibraryList(tagLibrary* library, long number) {
    if (!library) return -1001;
    // link is the pointer that leads to the entry, so the first entry is taken out the same way as
    // a later one.
    for (tagLibList** link = &library->entries; *link; link = &(*link)->next) {
        if ((*link)->number == number) {
            tagLibList* e = *link;
            *link = e->next;
            FreeRecord(e);
            delete e;
            return 0;
        }
    }
    return -1001;
}

long qxlAllDeleteLibraryList(tagLibrary* library) {
    if (!library) return -1001;
    while (library->entries) {
        tagLibList* e = library->entries;
        // The head moves on before the entry is deleted, as its next pointer can't be read
        // afterwards.
        library->entries = e->next;
        FreeRecord(e);
        delete e;
    }
    return 0;
}

long qxlGetLibraryDataCnt(tagLibrary* library) {
    if (!library) return -1001;
    long n = 0;
    // Entries whose record was dropped after a failed line count too.
    for (const tagLibList* e = library->entries; e; e = e->next)
        ++n;
    return n;
}

long qxlLoadLibrary(tagLibrary* library, const wchar_t* path) {
    if (!library || !path || !*path || library->kind < 1 || library->kind > 3) return -1001;
    CQxFile file;
    if (!file.OpenForRead(path)) return -1005;
    // The old entries go only once the file is open, so a path that can't be opened leaves the
    // library as it was.
    qxlAllDeleteLibraryList(library);
    long folderStatus = 0;
    const std::wstring folder = toollib::FolderOf(path, folderStatus);
    const wchar_t* head = library->kind == 1 ? L"/T" : library->kind == 2 ? L"/H" : L"/A";
    std::unique_ptr<tagSLitem[]> items(new tagSLitem[SL_ITEM_COUNT]);
    // The load reports the last line it read, as its callers expect: a library with one bad entry
    // still loads, and the 9999-entry stop is told apart from other failures by its own code.
    long last = 0;
    auto record = [&last](long status) { last = status; };
    int number = 0;
    toollib::LineReader lines(file);
    std::wstring line;
    bool refused = false;
    while (lines.Next(line, refused)) {
        // A line starting with "<" continues the attachment read last, which is at the front of
        // the list. If that one has no record, the line falls through to the heading test and is
        // skipped.
        if (library->kind == 3 && !refused && library->entries && library->entries->attachment) {
            std::wstring text = line;
            const int n = slGetItem(text.data(), items.get(), L'#');
            if (n > 0 && std::wcscmp(items[0], L"<") == 0) {
                if (toollib::ItemsFinite(items.get(), n))
                    record(toollib::ReadAttachExtLine(items.get(), n, library->entries->attachment,
                                                      folder.c_str()));
                else
                    record(-1001);
                continue;
            }
        }
        // Lines without this kind's heading are skipped and don't change the reported status.
        if (line.compare(0, 2, head) != 0) continue;
        if (number == kMaxEntries) {
            record(-1160);
            break;
        }
        // The file stores no numbers: an entry's number is its place among the heading lines. It
        // counts up even when no entry could be made, so later ones keep theirs.
        tagLibList* e = NewEntry(library, ++number);
        if (!e) continue;
        long status = refused ? -1001 : 0;
        if (status == 0) {
            switch (library->kind) {
            case 1:
                status = ReadLibToolLine(e->tool, line);
                break;
            case 2:
                status = ReadLibHolderLine(e->holder, line);
                break;
            default: {
                // Splits a copy, because ReadAttachDefLine still needs the line itself.
                std::wstring text = line;
                const int n = slGetItem(text.data(), items.get(), L'#');
                status = n > 0 && toollib::ItemsFinite(items.get(), n)
                             ? toollib::ReadAttachDefLine(line, e->attachment, folder.c_str())
                             : -1001;
                break;
            }
            }
        }
        // An undefined attachment keeps its number without a definition; the save writes such
        // entries, so reading one back is no failure.
        if (status != 0 || (library->kind == 3 && e->attachment->kind == kAttachNotDefined)) FreeRecord(e);
        record(status);
    }
    // The path is stored even when the last status is a failure, cut to 259 characters plus the
    // terminator.
    const size_t n = std::min<size_t>(std::wcslen(path), 259);
    std::wmemcpy(library->path, path, n);
    library->path[n] = 0;
    return last;
}

long qxlSaveLibrary(tagLibrary* library, const wchar_t* path) {
    if (!library || !path || !*path || library->kind < 1 || library->kind > 3) return -1001;
    std::vector<const tagLibList*> oldestFirst;
    for (const tagLibList* e = library->entries; e; e = e->next)
        oldestFirst.push_back(e);
    // The list runs from newest to oldest, and the order of lines decides the numbers on the next
    // load.
    std::reverse(oldestFirst.begin(), oldestFirst.end());
    long folderStatus = 0;
    const std::wstring folder = toollib::FolderOf(path, folderStatus);
    std::wstring out;
    // Like the load, the status of the last entry: a tool entry without a pack counts, holder and
    // attachment entries count only when they have a record to write.
    long last = 0;
    for (const tagLibList* e : oldestFirst) {
        if (library->kind == 1) {
            last = e->tool ? WriteTool(out, *e->tool) : -1001;
        } else if (library->kind == 2) {
            if (e->holder) last = WriteHolder(out, *e->holder);
        } else if (e->attachment && FindDefLangCode(qxl_attachdeflang, e->attachment->kind) >= 0) {
            WriteLibraryText(out, L"%c%c ", L'/', L'A');
            last = toollib::WriteAttachDef(out, *e->attachment, folder.c_str());
        }
    }
    // The file is written even if an entry failed; a write error then takes precedence over the
    // entry status.
    const long written = toollib::WriteTextFile(path, out);
    return written != 0 ? written : last;
}
