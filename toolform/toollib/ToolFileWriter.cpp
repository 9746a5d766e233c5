// Tool file writer. The whole text is formatted first and written through CQxFile, so a failed
// write leaves the former file as it was.
#include "toolform/qxltoollib.h"
#include "common/QxFormat.h"
#include "toolform/toollib/ToolFileText.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

using toollib::WriteLibraryText;

namespace {

constexpr double kDeg = 0.017453292519943295;

const wchar_t* Word(const tagToolDefLang* table, long code) {
    const long row = FindDefLangCode(table, code);
    return row < 0 ? nullptr : table[row].word;
}

// A name that would split into several items or start a comment is quoted, else only its first
// word would come back; a name holding a quote cannot be quoted and stays as it is.
bool NeedsQuotes(const wchar_t* name) {
    return !std::wcschr(name, L'"') && std::wcspbrk(name, L" \t#\u3000") != nullptr;
}

// The value a "%.4lf" column reads back as.
double AsWrittenWithFourDecimals(double value) {
    std::wstring text;
    WriteLibraryText(text, L"%.4lf", value);
    return ParseDouble(text.c_str());
}

void WriteHead(std::wstring& out, const tagToolList& t) {
    if (t.number == -2) {
        const wchar_t* prefix = t.name[0] == L'T' ? L"" : L"T";
        WriteLibraryText(out, NeedsQuotes(t.name) ? L"\"%s%s\"  " : L"%s%s  ", prefix, t.name);
    } else
        WriteLibraryText(out, L"%c%ld  ", t.kind, static_cast<long>(t.number));
}

// The reader takes the text after the '#' and drops one more leading '#' (a face mill's tool line
// keeps it): a comment that starts with '#' gets a second one, or the next read loses its own.
void WriteComment(std::wstring& out, const tagToolList& t, const wchar_t* blank) {
    const bool doubled = t.comment[0] == L'#' && t.type != kToolFaceMill;
    WriteLibraryText(out, doubled ? L"%s##%s\n" : L"%s#%s\n", blank, t.comment);
}

// Unpacked profile entries of a copy: unpacking normalises, and the magazine must stay as it is.
std::vector<udefps> ProfileOf(const tagToolList& t) {
    tagToolList copy;
    copy.Copy(t);
    std::vector<udefps> entries(96, udefps{-1, 0});
    const long count = qxlUnPackUdefPrm(&copy, entries.data());
    entries.resize(static_cast<size_t>(std::clamp(copy.count1, 0, 48) + std::clamp(copy.count2, 0, 48)));
    (void)count;
    return entries;
}

// The profile cut at the height `top`, or lengthened to it.
std::vector<udefps> CutProfile(const std::vector<udefps>& in, double top) {
    std::vector<udefps> out;
    double px = 0, pz = 0;
    bool havePoint = false;
    for (size_t i = 0; i < in.size();) {
        if (i + 1 < in.size() && in[i].code == 0 && in[i + 1].code == 0) {
            double x = in[i].value, z = in[i + 1].value;
            if (z >= top - 1e-10) {
                if (havePoint && std::fabs(x - px) > 1e-10 && std::fabs(z - pz) > 1e-10)
                    x = px + (x - px) * (top - pz) / (z - pz);
                out.push_back({0, static_cast<float>(x)});
                out.push_back({0, static_cast<float>(top)});
                return out;
            }
            out.push_back(in[i]);
            out.push_back(in[i + 1]);
            px = x, pz = z, havePoint = true;
            i += 2;
        } else {
            out.push_back(in[i]);
            ++i;
        }
    }
    if (havePoint) {
        out.push_back({0, static_cast<float>(px)});
        out.push_back({0, static_cast<float>(top)});
    }
    return out;
}

// Height of the last point of a profile, walked as the check walks it; NaN without points.
double TopHeight(const std::vector<udefps>& entries) {
    double top = std::nan("");
    for (size_t i = 0; i + 1 < entries.size();) {
        if (entries[i].code == 0 && entries[i + 1].code == 0) {
            top = entries[i + 1].value;
            i += 2;
            if (i < entries.size() && entries[i].code == 'R') ++i;
        } else {
            ++i;
        }
    }
    return top;
}

void WriteEntries(std::wstring& out, const std::vector<udefps>& entries) {
    for (const udefps& e : entries) {
        if (e.code == -1) break;
        if (e.code != 0)
            WriteLibraryText(out, L"%c%.4lf ", static_cast<wchar_t>(e.code), static_cast<double>(e.value));
        else
            WriteLibraryText(out, L"%.4lf ", static_cast<double>(e.value));
    }
}

void WriteAttributes(std::wstring& out, const tagToolList& t) {
    auto head = [&](const wchar_t* word) { WriteLibraryText(out, L"%c    %s ", L'<', word); };
    // Any value the reader takes keeps the line, so none is lost by a save.
    bool cut = t.cutcondflag != 0 || t.cutcondshort != 0;
    for (int32_t i : t.cutcondint)
        cut = cut || i != 0;
    for (double v : t.cutcond)
        cut = cut || std::fabs(v) > 1e-10;
    if (cut) {
        head(L"CUT_CONDITION");
        WriteLibraryText(out, L"%.4lf %.4lf %.4lf 0.0 0.0 0.0 ", t.cutcond[0], t.cutcond[1], t.cutcond[2]);
        // All three integers, negative ones too: stopping at a negative one would shift the values behind it.
        for (int32_t i : t.cutcondint)
            WriteLibraryText(out, L" %ld", static_cast<long>(i));
        WriteLibraryText(out, L" %ld %ld", static_cast<long>(t.cutcondflag),
                         static_cast<long>(t.cutcondshort));
        for (int i = 3; i < 10; ++i)
            WriteLibraryText(out, L" %.4lf", t.cutcond[i]);
        out += L"\n";
    }
    // Read back for every tool type, so written for every one that has it.
    if (t.cutdepthq != 0) {
        head(L"CUTDEPTHQ");
        WriteLibraryText(out, L" %.4lf\n", t.cutdepthq);
    }
    if (t.type == kToolTap && (t.subvalue1 != 0 || t.subvalue2 != 0 || t.subvalue3 != 0 || t.angle != 0 ||
                               t.sublength != 0)) {
        head(L"HOLE_CONDITION");
        WriteLibraryText(out, L"%.4lf %.4lf %.4lf %.4lf %.4lf\n", t.subvalue1, t.subvalue2, t.subvalue3,
                         t.angle, t.sublength);
    } else if (t.type == kToolBore && t.subvalue1 != 0) {
        head(L"HOLE_CONDITION");
        WriteLibraryText(out, L"%.4lf \n", t.subvalue1);
    }
    bool opt = (t.type == kToolFlat || t.type == kToolBall || t.type == kToolBullnose) &&
               (t.vvalue != 0 || t.wvalue != 0);
    for (float v : t.optparams)
        opt = opt || v != 0;
    if (opt) {
        head(L"OPT_PARAMETER");
        const float* o = t.optparams;
        WriteLibraryText(out, L"%.4lf %.4lf %.4lf %.4lf %.4lf %.4lf\n", double(o[0]), double(o[5]),
                         double(o[3]), double(o[1]), double(o[4]), double(o[2]));
    }
    bool volume = t.cutvolumeint[0] != 0 || t.cutvolumeint[1] != 0 || t.cutvolumeshort != 0;
    for (double v : t.cutvolume)
        volume = volume || v != 0;
    if (volume) {
        head(L"CUT_VOLUME");
        const double* v = t.cutvolume;
        WriteLibraryText(out, L"%.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %ld %ld %ld\n", v[0],
                         v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], static_cast<long>(t.cutvolumeint[0]),
                         static_cast<long>(t.cutvolumeint[1]), static_cast<long>(t.cutvolumeshort));
    }
    if (t.idxno > 0) {
        head(L"WITH_IDX_NO");
        WriteLibraryText(out, L"%ld", static_cast<long>(t.idxno) - 1);
        const double* v = t.idxvalues;
        // Without a mode the values are still read, so they are written whenever one is set.
        if (t.idxsub != 0 || v[0] != 0 || v[1] != 0 || v[2] != 0 || v[3] != 0)
            WriteLibraryText(out, L" %ld %.4lf %.4lf %.4lf %.4lf", static_cast<long>(t.idxsub), v[0], v[1],
                             v[2], v[3]);
        out += L"\n";
    }
    if (t.bush) {
        head(L"BUSH");
        WriteLibraryText(out, L"%.4lf %.4lf\n", t.bushvalues[0], t.bushvalues[1]);
    }
    if (t.usecutterxyz) {
        head(L"CUTTER_XYZ");
        WriteLibraryText(out, L"%.4lf %.4lf %.4lf\n", t.cutterxyz[0], t.cutterxyz[1], t.cutterxyz[2]);
    }
    if (t.type > 89999 && t.setangle != 0) {
        head(L"SETANGLE");
        WriteLibraryText(out, L"%.4lf\n", t.setangle);
    }
    if (t.type >= 80000 && t.type <= 89999 && qxlGetMcLatheOnOff() != 0) {
        head(L"INIT_TOOL_ORI");
        WriteLibraryText(out, L"%.4lf\n", t.initori);
    }
    if (t.samehole) {
        head(L"SAMEHOLE");
        out += L"\n";
    }
}

// `shankType` and `shank`: the shank as written, the stored one or one resized to the working length.
void WriteFaceMillAttributes(std::wstring& out, const tagToolList& t, int32_t shankType,
                             const std::vector<double>& shank) {
    auto head = [&](const wchar_t* word) { WriteLibraryText(out, L"%c    %s ", L'<', word); };
    if (t.cutcolor != 0) {
        head(L"CUTCOLOR");
        WriteLibraryText(out, L"%d\n", static_cast<int>(t.cutcolor - 136));
    }
    if (t.holderid > 0) {
        head(L"HOLDER");
        WriteLibraryText(out, L"%d\n", static_cast<int>(t.holderid));
    }
    // A quote cannot stand inside the quoted value; the tool line's comment carries such a text whole.
    if (t.comment[0] && !std::wcschr(t.comment, L'"')) {
        head(L"COMMENT");
        WriteLibraryText(out, L"\"%s\"\n", t.comment);
    }
    if (t.shanktype == 4) {
        head(L"USERDEFEXSHANK");
        for (const udefps& e : t.shankline) {
            if (e.code == -1) break;
            if (e.code != 0)
                WriteLibraryText(out, L" %c%.4lf", static_cast<wchar_t>(e.code), double(e.value));
            else
                WriteLibraryText(out, L" %.4lf", double(e.value));
        }
        out += L"\n";
    } else if (shankType == 5 || shankType == 6) {
        head(shankType == 5 ? L"FACEMILLSHANKTYPE_1" : L"FACEMILLSHANKTYPE_2");
        for (double v : shank)
            WriteLibraryText(out, L" %.4lf", v);
        out += L"\n";
    }
    if (std::fabs(t.shankposz) > 1e-10) {
        head(L"FACEMILLSHANK_POSZ");
        WriteLibraryText(out, L"%.4lf\n", t.shankposz);
    }
    if (std::fabs(t.tipposx) > 1e-10) {
        head(L"FACEMILLTIP_POSX");
        WriteLibraryText(out, L"%.4lf\n", t.tipposx);
    }
    if (t.checkramping) {
        head(L"FACEMILL_RAMPINGANGLE");
        WriteLibraryText(out, L"%.4lf\n", t.rampingangle);
    }
}

// Whether the reader accepts the tool with the adjusted length `L`, as it checks a line it reads;
// a length shorter than the edge, the taper or the profile would lose the tool on the next read.
bool LengthFits(const tagToolList& t, int32_t type, double D, double L, double E, double R, double A,
                double T, double Q) {
    if (type == kToolFaceMill) return true; // its shank is resized to the length instead
    tagToolList probe;
    probe.type = type;
    if (type == kToolUserDef) {
        const std::vector<udefps> entries = CutProfile(ProfileOf(t), L);
        qxlPackUdefPrm(&probe, entries.data(), static_cast<long>(entries.size()));
        probe.edgelength = E;
    } else {
        probe.diameter = D, probe.length = L, probe.edgelength = E;
        probe.subvalue1 = R, probe.subvalue2 = Q, probe.angle = A, probe.sublength = T;
        if (type == kToolChamfer) probe.edgelength = qxlGetDrillEdgeLen((90 - A) * 2, D - Q, L);
    }
    probe.shankdia = qxlGetShankDia(probe.type, probe.diameter, probe.sublength, probe.angle, probe.subvalue2,
                                    probe.subvalue1, probe.subvalue1);
    return qxlChkMillParams(&probe) == 0;
}

void WriteMillTool(std::wstring& out, const tagToolList& t, bool adjusted, double margin) {
    int32_t type = t.type;
    double D = t.diameter, L = t.length, E = t.edgelength, R = t.subvalue1, A = t.angle, T = t.sublength;
    const double Q = t.subvalue2;
    // The taper variants are written as TAPERED; the magazine keeps its own records.
    if (type == kToolBallTaper) {
        type = kToolTapered;
        // Without a ball radius (a ball taper read from a tool file has none) the radius gives no
        // diameter: the tool's own is kept, else the line would be refused when the file is read.
        tagToolList probe;
        probe.subvalue1 = R;
        if (qxlGetTaperMillType(&probe) != kToolFlatTaper) D = 2 * std::tan((90 - (A + 90) * 0.5) * kDeg) * R;
    } else if (type == kToolFlatTaper) {
        type = kToolTapered;
        R = 0;
    }
    const bool cut = adjusted && t.used && LengthFits(t, type, D, margin + t.requiredLength, E, R, A, T, Q);
    if (cut) L = margin + t.requiredLength;
    const long c = static_cast<long>(t.cutcolor) - 136;
    WriteHead(out, t);
    WriteLibraryText(out, L"%s  ", Word(qxl_tooldeflang, type));
    switch (type) {
    case kToolBullnose:
        WriteLibraryText(out, L"%.4lf %.4lf %.4lf %.4lf %ld", D, L, E, R, c);
        break;
    case kToolTapered: {
        tagToolList probe;
        probe.diameter = D, probe.subvalue1 = R, probe.angle = A;
        // Diameter 0 lets the reader take the ball's diameter through the taper; without a taper angle
        // the reader has nothing to rebuild the shank from and refuses the line, so D itself is written.
        // The adjusted file always carries the diameter as stored.
        const bool byBall = !adjusted && qxlGetTaperMillType(&probe) == kToolBallTaper && std::fabs(A) > 1e-10;
        WriteLibraryText(out, L"%.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %ld", byBall ? 0.0 : D, L, E, R, A, T, c);
        break;
    }
    case kToolStepTaper:
        WriteLibraryText(out, L"%.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %ld", D, L, E, A, T, R, Q, c);
        break;
    case kToolTslot:
    case kToolTslot2:
    case kToolBackBore:
        WriteLibraryText(out, L"%.4lf %.4lf %.4lf %.4lf %.4lf %ld", D, L, E, R, Q, c);
        break;
    case kToolDrill:
        // The edge keeps six decimals, the length four: an edge within the length must not come back
        // beyond the length as written, or the reader refuses the line.
        WriteLibraryText(out, L"%.4lf %.4lf %lf %ld", D, L, std::min(E, AsWrittenWithFourDecimals(L)), c);
        break;
    case kToolChamfer:
        WriteLibraryText(out, L"%.4lf %.4lf %.4lf %.4lf %ld", D, L, A, Q, c);
        break;
    case kToolUserDef: {
        std::vector<udefps> entries = ProfileOf(t);
        if (cut) entries = CutProfile(entries, L);
        // A profile that reaches the edge length within the reader's tolerance must still reach it
        // after both are rounded to the written decimals: the edge is written as the top point is.
        double edge = E;
        if (const double top = TopHeight(entries); std::fabs(E - top) <= 0.00001) edge = top;
        WriteLibraryText(out, L"%.4lf %ld ", edge, c);
        WriteEntries(out, entries);
        break;
    }
    case kToolFaceMill: {
        const wchar_t* tip = Word(qxl_facemilltip_deflang, t.tiptype);
        const double v0 = t.tipparams.size() > 0 ? t.tipparams[0] : 0,
                     v1 = t.tipparams.size() > 1 ? t.tipparams[1] : 0;
        if (tip && t.tiptype == 11)
            WriteLibraryText(out, L"%s %.4lf %.4lf", tip, v0, v1);
        else if (tip)
            WriteLibraryText(out, L"%s %.4lf", tip, v0);
        break;
    }
    default:
        WriteLibraryText(out, L"%.4lf %.4lf %.4lf %ld", D, L, E, c);
        break;
    }
    if (t.bmark) out += L" B";
    if (t.hmark) out += L" H";
    if (t.cvalue != 0) WriteLibraryText(out, L" C%.4lf", t.cvalue);
    if (t.vvalue != 0) WriteLibraryText(out, L" V%.4lf", t.vvalue);
    if (t.wvalue != 0) WriteLibraryText(out, L" W%.4lf", t.wvalue);
    // A whole value as it always was; decimals are kept, the reader takes them.
    if (t.fvalue != 0)
        WriteLibraryText(out, t.fvalue == std::trunc(t.fvalue) ? L" F%.0lf" : L" F%.4lf", t.fvalue);
    if (t.holderid != 0) WriteLibraryText(out, L" /%ld", static_cast<long>(t.holderid));
    WriteComment(out, t, L" ");
    if (type == kToolFaceMill) {
        int32_t shankType = t.shanktype;
        std::vector<double> shank = t.shankparams;
        if (cut) {
            // Resizing reads the record only; a copy keeps the magazine's tool untouched.
            tagToolList resized;
            resized.shanktype = t.shanktype;
            resized.shankparams = t.shankparams;
            resized.shankposz = t.shankposz;
            std::vector<double> values;
            const long rc = resized.GetResizeShankParam(values, L);
            if (rc > 0) shankType = static_cast<int32_t>(rc), shank = std::move(values);
        }
        WriteFaceMillAttributes(out, t, shankType, shank);
    }
    WriteAttributes(out, t);
}

void WriteBite(std::wstring& out, const tagToolList& t) {
    WriteHead(out, t);
    // A whole angle as it always was; decimals are kept, the reader takes them.
    WriteLibraryText(out, t.setangle == std::trunc(t.setangle) ? L"%.0lf " : L"%.4lf ", t.setangle);
    WriteLibraryText(out, L"%ld ", static_cast<long>(t.cutcolor) - 136);
    if (t.type == 80011 || t.type == 80111) {
        // Both user-defined codes are written in the profile layout that the reader reads back.
        WriteLibraryText(out, L"-1 %s ", L"USERDEFBITE");
        // The reader moves a third entry marked L behind the next two. Stored third and fifth entries
        // both marked L come from that move: the fifth is written third, so the read puts it back.
        std::vector<udefps> entries = ProfileOf(t);
        if (entries.size() >= 5 && entries[2].code == L'L' && entries[4].code == L'L')
            std::rotate(entries.begin() + 2, entries.begin() + 4, entries.begin() + 5);
        WriteEntries(out, entries);
    } else {
        const wchar_t* hand = t.hand == 3 ? nullptr : Word(qxl_lrcdeflang, t.hand);
        if (hand)
            WriteLibraryText(out, L"%s ", hand);
        else
            out += L"0 ";
        WriteLibraryText(out, L"%s ", Word(qxl_bitedeflang, t.type));
        WriteLibraryText(out, L"%ld ", static_cast<long>(t.bitedigit));
        for (int i = 0; i < std::clamp(t.count1, 0, 48); ++i)
            WriteLibraryText(out, L"%.4lf ", t.cells[i].value);
        // The drills' tip group too: the reader keeps it, the check reads it, and a drill written
        // without it could be refused when the file is read again.
        if (t.letter2) {
            WriteLibraryText(out, L"%c ", static_cast<wchar_t>(t.letter2));
            for (int i = 0; i < std::clamp(t.count2, 0, 48); ++i)
                WriteLibraryText(out, L"%.4lf ", t.cells[48 + i].value);
        }
    }
    WriteComment(out, t, L"");
    WriteAttributes(out, t);
}

void WriteTool(std::wstring& out, const tagToolList& t, bool adjusted, double margin) {
    switch (t.kind) {
    case L'T':
        if (t.number == -1) {
            WriteLibraryText(out, L"%c\n", t.kind);
        } else if (t.number >= 0 || t.number == -2) {
            if (FindDefLangCode(qxl_tooldeflang, t.type) >= 0)
                WriteMillTool(out, t, adjusted, margin);
            else if (FindDefLangCode(qxl_bitedeflang, t.type) >= 0)
                WriteBite(out, t);
        }
        break;
    case L'D':
    case L'H':
        // Number -1 comes only from a line such as "D-1 5": a bare letter would be skipped on the
        // next read and the value lost, so the number is written like any other.
        WriteLibraryText(out, L"%c%ld  %.4lf\n", t.kind, static_cast<long>(t.number),
                         t.kind == L'D' ? t.doffset : t.hoffset);
        break;
    case L'P':
        if (t.number == -1) {
            WriteLibraryText(out, L"%c\n", t.kind);
        } else {
            WriteLibraryText(out, L"%c%ld  %ld ", t.kind, static_cast<long>(t.number),
                             static_cast<long>(t.pnumber));
            for (int i = 0; i < 7; ++i)
                WriteLibraryText(out, L"%.4lf ", double(t.pvalues[i]));
            WriteLibraryText(out, L"%.4lf\n", double(t.pvalues[7]));
        }
        break;
    default:
        break;
    }
}

void WriteHolder(std::wstring& out, const tagHolderList& h, bool named) {
    if (named)
        WriteLibraryText(out, NeedsQuotes(h.name) ? L"\"%s\"" : L"%s", h.name);
    else
        WriteLibraryText(out, L"/%ld", static_cast<long>(h.id));
    const wchar_t* word = Word(qxl_holderdeflang, h.type);
    WriteLibraryText(out, L" %s", word ? word : L"UNKNOWNHOLDER");
    // Named or numbered, a combined holder is read back from its part IDs.
    if (h.type == kHolderCombine && h.combine) {
        for (const auto& part : h.combine->parts)
            WriteLibraryText(out, L" %ld", static_cast<long>(part.id));
    } else {
        for (int i = 0; i < std::min(h.paramCount, 82); ++i) {
            WriteLibraryText(out, L" %.4lf", h.params[i]);
            if (i % 2 == 1 && std::fabs(h.radii[i / 2]) > 1e-10)
                WriteLibraryText(out, L" R%.4lf", h.radii[i / 2]);
        }
    }
    if (h.comment[0]) WriteLibraryText(out, h.comment[0] == L'#' ? L" ##%s" : L" #%s", h.comment);
    out += L"\n";
}

} // namespace

long qxlRestoreToolMagazine(tagToolMagazine* magazine, const wchar_t* path, int16_t adjusted, double margin) {
    if (!magazine || !path || !*path) return -1001;
    // Lathe offsets outside 1..512 can be read but never written: refuse before touching the file.
    for (const tagToolList* t = magazine->tools; t; t = t->next)
        if (t->kind == L'P' && t->number != -1 && (t->number < 1 || t->number > 512)) return -1001;

    std::wstring out;
    for (const tagToolList* t = magazine->tools; t; t = t->next)
        WriteTool(out, *t, adjusted != 0, margin);
    // A user holder needs no values to be read back; the others cannot be read without them.
    for (const tagHolderList* h = magazine->holders; h; h = h->next)
        if (h->paramCount != 0 || h->type == kHolderUser) WriteHolder(out, *h, false);
    for (const tagHolderList* h = magazine->masterHolders; h; h = h->next)
        if (h->paramCount != 0 || h->type == kHolderUser) WriteHolder(out, *h, true);
    if (magazine->saveProc) {
        std::vector<wchar_t> buffer(1024);
        for (long index = 0; index >= 0;) {
            std::fill(buffer.begin(), buffer.end(), 0);
            index = magazine->saveProc(buffer.data(), 1024, index);
            buffer[1023] = 0;
            out += buffer.data();
        }
    }

    return toollib::WriteTextFile(path, out);
}
