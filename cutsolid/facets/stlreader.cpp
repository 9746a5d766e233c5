// STL reader: format detection, ASCII and binary decoding, one triangle at a time to a caller's function.
#include "cutsolid/slfacets.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <cwctype>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/QxFile.h"
#include "cutsolid/facets/facetinternal.h"
#include "cutsolid/geometry/processstate.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slutil.h"
#include "platform/FileSystem.h"

using namespace cutsolid::facets;

namespace {

enum StlFormat { kDetect = 0, kAscii = 1, kBinary = 2 };

// Reader state: options for the next read and the results of the last one. Per thread, so reads on
// different threads do not meet.
struct StlReaderState {
    int format = kDetect;
    bool inverse = false;
    int facetCount = 0;
    qxpos min{0, 0, 0};
    qxpos max{0, 0, 0};
};
thread_local StlReaderState tReader;

// Per-read working state.
struct StlRead {
    SLstlTriangleProc perTriangle = nullptr;
    qxpos normal{0, 0, 1};
    qxpos vtx[4]{};
    int next = 0;
    bool inverse = false;
};

// An infinite coordinate is refused as a NaN is: the boxes, spheres and grids made from it would be
// meaningless (a float overflow in a binary file, or a number too large in a text file, gives one).
bool NotFinite(const qxpos& p) {
    return !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z);
}

long Deliver(StlRead& r, const qxpos& a, const qxpos& b, const qxpos& c) {
    if (r.perTriangle != nullptr) return r.perTriangle(r.normal, a, b, c);
    slCompMinMaxPoint(a);
    slCompMinMaxPoint(b);
    slCompMinMaxPoint(c);
    return 0;
}

// Emits the loop of r.next vertices: a three-vertex loop is one triangle, a four-vertex loop two.
long EmitLoop(StlRead& r) {
    const int n = r.next;
    r.next = 0; // a loop is delivered once, whatever closing lines follow
    if (n == 3) {
        if (IsDegenerate(r.vtx[0], r.vtx[1], r.vtx[2])) return 0;
        if (NotFinite(r.normal) || NotFinite(r.vtx[0]) || NotFinite(r.vtx[1]) || NotFinite(r.vtx[2]))
            return -14;
        return Deliver(r, r.vtx[0], r.vtx[1], r.vtx[2]);
    }
    if (n == 4) {
        // Each half is tested on its own: a loop closed on its first vertex, or one whose second vertex
        // lies on its first edge, is one triangle; judged by the first half only it would give a
        // sliver or leave a hole.
        const bool firstFlat = IsDegenerate(r.vtx[0], r.vtx[1], r.vtx[2]);
        const bool secondFlat = IsDegenerate(r.vtx[0], r.vtx[2], r.vtx[3]);
        if (firstFlat && secondFlat) return 0;
        if (NotFinite(r.normal) || NotFinite(r.vtx[0]) || NotFinite(r.vtx[1]) || NotFinite(r.vtx[2]) ||
            NotFinite(r.vtx[3]))
            return -14;
        if (!firstFlat) {
            const long first = Deliver(r, r.vtx[0], r.vtx[1], r.vtx[2]);
            if (first != 0) return first;
        }
        return secondFlat ? 0 : Deliver(r, r.vtx[0], r.vtx[2], r.vtx[3]);
    }
    return 0;
}

qxpos NormaliseFacetNormal(qxpos n, bool inverse) {
    if (inverse) n.z = -n.z;
    double len = Length(n);
    if (len < 1e-10) len = 1.0;
    n = Scale(n, 1.0 / len);
    if (std::fabs(n.z) < 1e-10) n.z = 0.0;
    return n;
}

// Detection: ASCII when the file starts with "solid" (or " solid", either case) and the first word after
// the first line end is "facet" (either case); everything else is binary. -1 when the file cannot be
// opened.
long DetectAscii(const wchar_t* path, bool& ascii) {
    std::FILE* f = std::fopen(platform::NativePath(path).c_str(), "rb");
    if (f == nullptr) return -1;
    unsigned char buf[168] = {};
    std::fread(buf, 1, 160, f);
    std::fclose(f);
    buf[160] = '\n';
    buf[161] = '\n';
    int pos = 0;
    while (buf[pos] != '\n' && buf[pos] != 0x01 && buf[pos] != 0)
        ++pos;
    ++pos;
    while (pos < 160 && (buf[pos] == ' ' || buf[pos] == '\t'))
        ++pos;
    const bool solid = std::memcmp(buf, "solid", 5) == 0 || std::memcmp(buf, "SOLID", 5) == 0 ||
                       std::memcmp(buf, " solid", 6) == 0 || std::memcmp(buf, " SOLID", 6) == 0;
    const bool facet = std::memcmp(buf + pos, "facet", 5) == 0 || std::memcmp(buf + pos, "FACET", 5) == 0;
    ascii = solid && facet;
    return 0;
}

enum AsciiCode {
    kEnd = 9000,
    kSolid = 1000,
    kEndSolid = 1009,
    kFacet = 2000,
    kNormal = 2001,
    kEndFacet = 2009,
    kOuter = 3000,
    kLoop = 3001,
    kEndLoop = 3009,
    kVertex = 5000,
};

const tagSLdeflang kStlWords[] = {
    {L"end", kEnd, nullptr, 0},
    {L"END", kEnd, nullptr, 0},
    {L"solid", kSolid, nullptr, 0},
    {L"SOLID", kSolid, nullptr, 0},
    {L"endsolid", kEndSolid, nullptr, 0},
    {L"ENDSOLID", kEndSolid, nullptr, 0},
    {L"facet", kFacet, nullptr, 0},
    {L"FACET", kFacet, nullptr, 0},
    {L"normal", kNormal, nullptr, 0},
    {L"NORMAL", kNormal, nullptr, 0},
    {L"endfacet", kEndFacet, nullptr, 0},
    {L"ENDFACET", kEndFacet, nullptr, 0},
    {L"outer", kOuter, nullptr, 0},
    {L"OUTER", kOuter, nullptr, 0},
    {L"loop", kLoop, nullptr, 0},
    {L"LOOP", kLoop, nullptr, 0},
    {L"endloop", kEndLoop, nullptr, 0},
    {L"ENDLOOP", kEndLoop, nullptr, 0},
    {L"vertex", kVertex, nullptr, 0},
    {L"VERTEX", kVertex, nullptr, 0},
    {nullptr, 0, nullptr, 0},
};

long WordCode(const wchar_t* word) {
    const long row = slWhichWord(kStlWords, word);
    return row < 0 ? -1 : kStlWords[row].code;
}

// A coordinate item must be a number from its first character to its last: slAtod reads anything
// else as 0, and a number with a tail (a decimal comma, a unit, a second point) as far as it goes,
// both silently wrong coordinates.
bool IsNumberItem(const wchar_t* s) {
    return IsNumberText(s);
}

bool StartsWithWord(const wchar_t*& s, const wchar_t* word) {
    const wchar_t* p = s;
    for (; *word != 0; ++word, ++p)
        if (std::towlower(static_cast<wint_t>(*p)) != static_cast<wint_t>(*word)) return false;
    s = p;
    return true;
}

// "nan" in any case and with a sign, or with the "(...)" tail some printf versions add, and "inf" or
// "infinity", are how a writer prints a coordinate that is not a finite number: it reads as one, so
// the read answers -14 as a binary file with the same facet does.
bool IsNotANumberItem(const wchar_t* s) {
    if (*s == L'+' || *s == L'-') ++s;
    if (StartsWithWord(s, L"nan")) return *s == 0 || *s == L'(';
    if (StartsWithWord(s, L"inf")) return *s == 0 || (StartsWithWord(s, L"inity") && *s == 0);
    return false;
}

bool ReadTriple(tagSLNcitem* items, int first, qxpos& out) {
    double v[3];
    for (int k = 0; k < 3; ++k) {
        const wchar_t* item = items[first + k];
        if (IsNotANumberItem(item))
            v[k] = std::numeric_limits<double>::quiet_NaN();
        else if (IsNumberItem(item))
            v[k] = slAtod(item);
        else
            return false;
    }
    out = qxpos{v[0], v[1], v[2]};
    return true;
}

// A line the reader cannot take ends the read with this code, so no caller keeps a half-read mesh.
constexpr long kMalformed = -1;

long ReadAscii(const wchar_t* path, StlRead& r) {
    CQxFile file(932);
    if (!file.Open(path, CQxFile::ModeRead)) return -5;
    std::wstring text;
    std::vector<wchar_t> line(256);
    // Freed on every way out, the unwinding of a failed allocation included.
    const std::unique_ptr<tagSLNcitem[]> items(new tagSLNcitem[SL_ITEM_COUNT]);
    bool inFacet = false;
    bool inLoop = false;
    long result = 0;
    while (result == 0 && file.ReadLine(text)) {
        // Lines are taken up to 255 characters. A cut through a word (a number too long for the
        // line, as "%lf" writes a huge coordinate) would read a wrong value: such a line is refused,
        // unless the cut falls within a comment.
        const size_t n = text.size() < 255 ? text.size() : 255;
        std::wmemcpy(line.data(), text.data(), n);
        line[n] = 0;
        if (text.size() > 255 && !std::iswspace(static_cast<wint_t>(text[254])) &&
            !std::iswspace(static_cast<wint_t>(text[255])) && std::wmemchr(line.data(), L'#', n) == nullptr) {
            result = kMalformed;
            break;
        }
        const long count = slNcGetItem(line.data(), items.get(), L'#');
        if (count < 0) {
            result = kMalformed;
            break;
        }
        if (count == 0) continue;
        switch (WordCode(items[0])) {
        case kSolid:
        case kEndSolid:
            break;
        case kFacet:
            if (count < 5 || WordCode(items[1]) != kNormal || !ReadTriple(items.get(), 2, r.normal)) {
                result = kMalformed;
                break;
            }
            r.normal = NormaliseFacetNormal(r.normal, r.inverse);
            inFacet = true;
            break;
        case kEndFacet:
            r.normal = qxpos{0, 0, 1};
            ++tReader.facetCount;
            inFacet = false;
            break;
        case kOuter:
            if (count < 2 || WordCode(items[1]) != kLoop) {
                result = kMalformed;
                break;
            }
            r.next = 0;
            inLoop = true;
            break;
        case kVertex:
            if (count < 4 || r.next >= 4 || !ReadTriple(items.get(), 1, r.vtx[r.next])) {
                result = kMalformed;
                break;
            }
            ++r.next;
            break;
        case kEndLoop:
            result = EmitLoop(r);
            inLoop = false;
            break;
        case kEnd:
            switch (count < 2 ? -1 : WordCode(items[1])) {
            case kSolid:
                break;
            case kFacet:
                r.normal = qxpos{0, 0, 1};
                ++tReader.facetCount;
                inFacet = false;
                break;
            case kLoop:
                // Answers as "endloop" does: a not-a-number or a stop from the function must end
                // this read too.
                result = EmitLoop(r);
                inLoop = false;
                break;
            default:
                result = kMalformed;
                break;
            }
            break;
        default:
            result = kMalformed;
            break;
        }
        if (result != 0) break;
        if (SLprogressFunc progress = cutsolid::ProcessProgressFunction()) progress(100, 100);
        if (int* abortFlag = cutsolid::ProcessAbortFlag(); abortFlag != nullptr && *abortFlag != 0) {
            inFacet = inLoop = false;
            break;
        }
    }
    file.Close();
    // A file that ends inside a facet was cut short.
    if (result == 0 && (inFacet || inLoop)) result = kMalformed;
    return result;
}

// Buffered little-endian reader over a binary file.
class ByteReader {
public:
    explicit ByteReader(std::FILE* f) : m_file(f), m_buf(1 << 20) {}
    // Copies up to n bytes; returns how many were available.
    size_t Read(unsigned char* out, size_t n) {
        size_t got = 0;
        while (got < n) {
            if (m_pos == m_len) {
                m_len = std::fread(m_buf.data(), 1, m_buf.size(), m_file);
                m_pos = 0;
                if (m_len == 0) break;
            }
            const size_t take = std::min(n - got, m_len - m_pos);
            std::memcpy(out + got, m_buf.data() + m_pos, take);
            m_pos += take;
            got += take;
        }
        return got;
    }

private:
    std::FILE* m_file;
    std::vector<unsigned char> m_buf;
    size_t m_pos = 0;
    size_t m_len = 0;
};

float FloatLE(const unsigned char* b) {
    const uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                       (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

qxpos TripleLE(const unsigned char* b) {
    return qxpos{FloatLE(b), FloatLE(b + 4), FloatLE(b + 8)};
}

long ReadBinary(const wchar_t* path, StlRead& r) {
    std::FILE* f = std::fopen(platform::NativePath(path).c_str(), "rb");
    if (f == nullptr) return -5;
    ByteReader in(f);
    unsigned char head[84];
    if (in.Read(head, 84) != 84) {
        std::fclose(f);
        return -1;
    }
    const uint32_t promised = static_cast<uint32_t>(head[80]) | (static_cast<uint32_t>(head[81]) << 8) |
                              (static_cast<uint32_t>(head[82]) << 16) |
                              (static_cast<uint32_t>(head[83]) << 24);
    uint32_t records = 0;
    long result = 0;
    unsigned char rec[50];
    for (;;) {
        const size_t got = in.Read(rec, 50);
        if (got == 0) break;
        if (got < 48) {
            result = -1; // a record cut short: the file is truncated
            break;
        }
        r.normal = NormaliseFacetNormal(TripleLE(rec), r.inverse);
        r.vtx[0] = TripleLE(rec + 12);
        r.vtx[1] = TripleLE(rec + 24);
        r.vtx[2] = TripleLE(rec + 36);
        r.next = 3;
        ++tReader.facetCount;
        ++records;
        result = EmitLoop(r);
        if (result != 0) break;
        if (got < 50) {
            result = -1;
            break;
        }
    }
    std::fclose(f);
    // More records than the header promises are read; fewer mean the file was cut short.
    if (result == 0 && records < promised) result = -1;
    return result;
}

} // namespace

void cutsolid::facets::ClearStlReadOptions() {
    tReader.format = kDetect;
    tReader.inverse = false;
}

namespace {

long ReadStl(const wchar_t* path, SLstlTriangleProc perTriangle) {
    // The options apply to this read only, also when it is refused: a forced format or inversion left
    // over would misread the next, unrelated file.
    const int format = tReader.format;
    const bool inverse = tReader.inverse;
    ClearStlReadOptions();
    if (path == nullptr || *path == 0) return -5;
    long result;
    // The path checks and the detection allocate too: a failure there is answered like one of the read.
    try {
        // A pipe or device as a model (its path may come from a machine or tool file) would block or
        // read without end: it opens as no file. A folder opens on Linux and would read as an empty
        // binary file; it is no file either.
        if (platform::IsSpecialFile(path) || platform::IsDirectory(path)) return -5;
        StlRead r;
        r.perTriangle = perTriangle;
        r.inverse = inverse;
        tReader.facetCount = 0;
        if (perTriangle == nullptr)
            slInitMinMaxPoint(); // without a function the read gathers the box in the point accumulator
        bool ascii = format == kAscii;
        if (format == kDetect && DetectAscii(path, ascii) != 0) return -5;
        result = ascii ? ReadAscii(path, r) : ReadBinary(path, r);
    } catch (const std::bad_alloc&) {
        result = -6;
    }
    if (perTriangle == nullptr) {
        tReader.min = slGetMinPoint();
        tReader.max = slGetMaxPoint();
    }
    return result;
}

thread_local int tCounted = 0;

long CountTriangle(qxpos, qxpos, qxpos, qxpos) {
    ++tCounted;
    return 0;
}

long CheckTriangle(qxpos n, qxpos a, qxpos b, qxpos c) {
    return NotFinite(n) || NotFinite(a) || NotFinite(b) || NotFinite(c) ? -14 : 0;
}

} // namespace

long slReadSTL(const wchar_t* path, SLstlTriangleProc perTriangle) {
    return ReadStl(path, perTriangle);
}

long slCheckSTL(const wchar_t* path) {
    return ReadStl(path, CheckTriangle);
}

int slCountSTL(const wchar_t* path) {
    tCounted = 0;
    const long rc = ReadStl(path, CountTriangle);
    return rc != 0 ? static_cast<int>(rc) : tCounted;
}

int slGetFacetNumSTL() {
    return tReader.facetCount;
}

qxpos slGetMinPointSTL() {
    return tReader.min;
}

qxpos slGetMaxPointSTL() {
    return tReader.max;
}

void slChangeSTLformat(wchar_t ascii) {
    tReader.format = ascii != 0 ? kAscii : kBinary;
}

void slChangeSTLinverse() {
    tReader.inverse = true;
}
