// FCT facet files (one loop block per triangle) and the readable debug dumps of meshes and sets.
#include "cutsolid/slfacets.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <new>
#include <string>
#include <vector>

#include "common/QxFile.h"
#include "cutsolid/facets/facetinternal.h"
#include "cutsolid/slutil.h"
#include "platform/FileSystem.h"

using namespace cutsolid::facets;

namespace {

enum FctCode { kNormal = 1, kLoop = 2, kEndLoop = 3, kVertex = 4, kFacetCount = 5 };

const tagSLdeflang kFctWords[] = {
    {L"normal", kNormal, nullptr, 0},
    {L"NORMAL", kNormal, nullptr, 0},
    {L"loop", kLoop, nullptr, 0},
    {L"LOOP", kLoop, nullptr, 0},
    {L"endloop", kEndLoop, nullptr, 0},
    {L"ENDLOOP", kEndLoop, nullptr, 0},
    {L"vertex", kVertex, nullptr, 0},
    {L"VERTEX", kVertex, nullptr, 0},
    {L"facetcnt", kFacetCount, nullptr, 0},
    {L"FACETCNT", kFacetCount, nullptr, 0},
    {nullptr, 0, nullptr, 0},
};

// Reader state of the current triangle.
struct FctReader {
    SLfacet* target = nullptr;
    int vertices = 0;
    int normals = 0;
    qxpos vtx[3]{};
    qxpos nrm[3]{};
    long colour = 0;
    bool open = false; // after "loop", before its "endloop"
};
thread_local FctReader tFct;

// The runtime's integer conversion: leading blanks, optional sign, digits; anything else reads as 0.
long WideToLong(const wchar_t* s) {
    return std::wcstol(s, nullptr, 10);
}

// Handles one line's items; false for a format error.
bool HandleLine(tagSLitem* items, int count) {
    const long row = slWhichWord(kFctWords, items[0]);
    const int code = row < 0 ? -1 : kFctWords[row].code;
    switch (code) {
    case kNormal: {
        if (count < 4 || tFct.normals >= 3) return false;
        // Integers to their last character: the runtime's conversion reads "127x" as 127.
        for (int k = 1; k < count && k <= 4; ++k)
            if (!IsIntegerText(items[k])) return false;
        int8_t b[3];
        for (int k = 0; k < 3; ++k)
            b[k] = static_cast<int8_t>(static_cast<uint8_t>(WideToLong(items[1 + k]) & 0xFF));
        tFct.nrm[tFct.normals++] = qxpos{TableComponent(b[0]), TableComponent(b[1]), TableComponent(b[2])};
        tFct.colour = WideToLong(items[4]);
        return true;
    }
    case kLoop:
        tFct.vertices = tFct.normals = 0;
        tFct.open = true;
        return true;
    case kEndLoop: {
        // A block with fewer than three vertices or normals would reuse an earlier triangle's values.
        if (tFct.vertices != 3 || tFct.normals != 3 || tFct.target == nullptr) return false;
        tagfacetlist* poly = slBeginFacetList3(tFct.target, 3, tFct.colour);
        if (poly == nullptr) return false;
        for (int k = 0; k < 3; ++k) {
            poly->vtx[k] = tFct.vtx[k];
            PackNormal(poly->pack[k], tFct.nrm[k]);
        }
        poly->next = tFct.target->head;
        tFct.target->head = poly;
        tFct.vertices = tFct.normals = 0;
        tFct.open = false;
        return true;
    }
    case kVertex: {
        if (count < 4 || tFct.vertices >= 3) return false;
        // The scanner reads a value with a tail (1,5) only as far as it goes, and a word as 0.
        for (int k = 1; k <= 3; ++k)
            if (!IsNumberText(items[k])) return false;
        const qxpos v{slAtod(items[1]), slAtod(items[2]), slAtod(items[3])};
        // A number too large for a double scans as infinite (or, times a zero, as NaN): no vertex.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
        tFct.vtx[tFct.vertices++] = v;
        return true;
    }
    default: // the set dump's count line and unknown words
        return false;
    }
}

long ReadFacetFCT(const wchar_t* path) {
    tFct.vertices = tFct.normals = 0;
    tFct.open = false;
    CQxFile file(932);
    if (!file.Open(path, CQxFile::ModeRead)) return -5;
    std::wstring text;
    std::vector<wchar_t> line(257);
    std::vector<tagSLitem> items(SL_ITEM_COUNT);
    long result = 0;
    while (file.ReadLine(text)) {
        const size_t n = text.size() < 256 ? text.size() : 256;
        std::wmemcpy(line.data(), text.data(), n);
        line[n] = 0;
        // A cut through a word outside a comment (a number "%lf" wrote past the line) would read a
        // wrong value.
        if (text.size() > 256 && !std::iswspace(static_cast<wint_t>(text[255])) &&
            !std::iswspace(static_cast<wint_t>(text[256])) && std::wmemchr(line.data(), L'#', n) == nullptr) {
            result = -1;
            break;
        }
        const int count = slGetItem(line.data(), items.data(), L'#');
        if (count == 0) continue;
        if (count < 0 || !HandleLine(items.data(), count)) {
            result = -1;
            break;
        }
    }
    file.Close();
    // A file that ends inside a block (or with values no "endloop" took) was cut short: its last
    // triangle is missing, which a 0 would not tell.
    if (result == 0 && (tFct.open || tFct.vertices != 0 || tFct.normals != 0)) result = -1;
    return result;
}

// Locale-free "%lf".
void AppendFixed(std::string& s, double v) {
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    s += ' ';
    s.append(buf, res.ptr);
}

void AppendLong(std::string& s, long v) {
    s += ' ';
    s += std::to_string(v);
}

bool WriteText(std::FILE* f, const std::string& s) {
    return std::fwrite(s.data(), 1, s.size(), f) == s.size();
}

} // namespace

long slBuildFacetFCT(SLfacet* mesh, wchar_t* path, qxpos origin) {
    if (path == nullptr) return -5;
    if (mesh == nullptr) return -626;
    slResetFacet(mesh);
    tFct.target = mesh;
    long rc;
    try {
        rc = ReadFacetFCT(path);
    } catch (const std::bad_alloc&) {
        rc = -6;
    }
    tFct.target = nullptr;
    if (rc != 0) return rc;
    const long moved = slTransFacet(mesh, origin);
    if (moved != 0) return moved;
    return slSetMinMaxFacet(mesh);
}

long slOutputDbgSLfacet(const wchar_t* path, wchar_t enable, const SLfacet* mesh) {
    if (mesh == nullptr || path == nullptr) return -626;
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
        if (p->count > 3) return -628;
    if (enable == 0) return -1;
    std::FILE* f = std::fopen(platform::NativePath(path).c_str(), "w");
    if (f == nullptr) return -7;
    long rc = 0;
    for (const tagfacetlist* p = mesh->head; p != nullptr && rc == 0; p = p->next) {
        std::string s = "loop\n";
        for (int k = 0; k < 3 && k < p->count; ++k) {
            s += "vertex";
            AppendFixed(s, p->vtx[k].x);
            AppendFixed(s, p->vtx[k].y);
            AppendFixed(s, p->vtx[k].z);
            s += '\n';
        }
        for (int k = 0; k < 3 && k < p->count; ++k) {
            s += "normal";
            AppendLong(s, p->pack[k].nx);
            AppendLong(s, p->pack[k].ny);
            AppendLong(s, p->pack[k].nz);
            AppendLong(s, p->pack[0].color);
            s += '\n';
        }
        s += "endloop\n";
        if (!WriteText(f, s)) rc = -8;
    }
    if (std::fclose(f) != 0 && rc == 0) rc = -8;
    return rc;
}

long slOutputDbgSLfacets(const wchar_t* path, wchar_t enable, const tagfacets* set) {
    if (set == nullptr || path == nullptr) return -626;
    if (enable == 0) return -1;
    std::FILE* f = std::fopen(platform::NativePath(path).c_str(), "w");
    if (f == nullptr) return -7;
    std::string head = "facetcnt";
    AppendLong(head, set->triCount);
    head += '\n';
    long rc = WriteText(f, head) ? 0 : -8;
    for (int32_t i = 0; i < set->triCount && rc == 0; ++i) {
        const FacetSlot slot = SlotOf(*set, i);
        const double* v = VertexValues(*set, slot);
        const float* n = NormalValues(*set, slot);
        std::string s = "loop\n";
        for (int k = 0; k < 3; ++k) {
            s += "vertex";
            for (int c = 0; c < 3; ++c)
                AppendFixed(s, v[3 * k + c]);
            s += '\n';
        }
        for (int k = 0; k < 3; ++k) {
            s += "normal";
            for (int c = 0; c < 3; ++c)
                AppendFixed(s, n[3 * k + c]);
            AppendLong(s, static_cast<int8_t>(set->colors[slot.position]));
            s += '\n';
        }
        s += "endloop\n";
        if (!WriteText(f, s)) rc = -8;
    }
    if (std::fclose(f) != 0 && rc == 0) rc = -8;
    return rc;
}
