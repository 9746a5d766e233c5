// B-rep files: the dump file (a binary image of the three tables with a head record), STL output of the
// facets and a VRML 1.0 indexed face set.
#include "cutsolid/slbrep.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cutsolid/brep/brepinternal.h"
#include "cutsolid/slfacets.h"
#include "platform/FileSystem.h"

using namespace cutsolid::brep;

namespace {

constexpr int32_t kHeadSize = 208, kFacetSize = 128, kWelSize = 80, kVrtxSize = 32;
constexpr size_t kTitleUnits = 16;
constexpr size_t kPreamble = 48;

// The records are written as they lie in memory; the file layout depends on it.
static_assert(sizeof(tagBrepFacets) == kFacetSize && offsetof(tagBrepFacets, fattr) == 40 &&
              offsetof(tagBrepFacets, minmax) == 56 && offsetof(tagBrepFacets, nrm) == 104);
static_assert(sizeof(tagBrepWels) == kWelSize && offsetof(tagBrepWels, minmax) == 32);
static_assert(sizeof(tagBrepVrtxs) == kVrtxSize && offsetof(tagBrepVrtxs, attr) == 24);

template <class T> void Put(unsigned char* at, const T& v) {
    std::memcpy(at, &v, sizeof v);
}
template <class T> T Get(const unsigned char* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void PutBox(unsigned char* at, const tagMinMax3& box) {
    const double v[6] = {box.xmin, box.ymin, box.zmin, box.xmax, box.ymax, box.zmax};
    std::memcpy(at, v, sizeof v);
}
tagMinMax3 GetBox(const unsigned char* at) {
    double v[6];
    std::memcpy(v, at, sizeof v);
    return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

// The head record with the table addresses and padding zeroed (they mean nothing in a file).
void PutHead(unsigned char* h, const tagBreps& b) {
    Put(h + 0, b.color);
    const int32_t counts[6] = {b.fcnt, b.wcnt, b.vcnt, b.fsize, b.wsize, b.vsize};
    std::memcpy(h + 32, counts, sizeof counts);
    PutBox(h + 56, b.minmax);
    Put(h + 104, b.sav_color);
    const int32_t saved[6] = {b.sav_fcnt, b.sav_wcnt, b.sav_vcnt, b.sav_fsize, b.sav_wsize, b.sav_vsize};
    std::memcpy(h + 136, saved, sizeof saved);
    PutBox(h + 160, b.sav_minmax);
}

// Title code units: UTF-16 of the wide text, cut to 16; padded with zeros after its end.
void PutTitle(unsigned char* at, const wchar_t* title) {
    uint16_t units[kTitleUnits];
    size_t n = 0;
    if (!title) {
        for (auto& u : units)
            u = u' ';
        n = kTitleUnits;
    } else {
        for (const wchar_t* c = title; n < kTitleUnits; ++c) {
            const uint32_t v = static_cast<uint32_t>(*c);
            if (v >= 0x10000 && v <= 0x10FFFF) {
                if (n + 2 > kTitleUnits) break;
                units[n++] = static_cast<uint16_t>(0xD800 + ((v - 0x10000) >> 10));
                units[n++] = static_cast<uint16_t>(0xDC00 + ((v - 0x10000) & 0x3FF));
            } else {
                units[n++] = static_cast<uint16_t>(v);
            }
            if (v == 0) break;
        }
    }
    for (size_t i = n; i < kTitleUnits; ++i)
        units[i] = 0;
    std::memcpy(at, units, sizeof units);
}

// Writes `count` records of a table through a bounded buffer, each record's padding cleared by `clean`.
template <class T, class Clean>
bool WriteTable(int fd, const T* table, int64_t count, Clean clean) {
    constexpr int64_t kBlock = 512;
    std::vector<unsigned char> buf(static_cast<size_t>(kBlock) * sizeof(T));
    for (int64_t at = 0; at < count; at += kBlock) {
        const int64_t n = count - at < kBlock ? count - at : kBlock;
        std::memcpy(buf.data(), static_cast<const void*>(table + at), static_cast<size_t>(n) * sizeof(T));
        for (int64_t i = 0; i < n; ++i)
            clean(buf.data() + static_cast<size_t>(i) * sizeof(T));
        if (!platform::WriteAll(fd, buf.data(), static_cast<size_t>(n) * sizeof(T))) return false;
    }
    return true;
}

bool ReadExactly(int fd, void* data, size_t size) {
    auto* p = static_cast<unsigned char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(fd, p, size);
        if (got <= 0) return false;
        p += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// Every index of every record below the counts lies inside the counts: the measures, writers and
// smoothing read all of them whatever their in-use bit, so a record out of use is no exception.
bool IndicesInRange(const tagBreps& b) {
    auto in = [](int32_t v, int32_t n) { return v >= 0 && v < n; };
    for (int32_t k = 0; k < b.fcnt; ++k) {
        const tagBrepFacets& f = b.ftbl[k];
        for (int i = 0; i < 3; ++i)
            if (!in(f.vrtx[i], b.vcnt) || !in(f.wel[i], b.wcnt)) return false;
    }
    for (int32_t k = 0; k < b.wcnt; ++k) {
        const tagBrepWels& w = b.wtbl[k];
        for (int i = 0; i < 2; ++i)
            if (!in(w.vrtx[i], b.vcnt) || !in(w.wel[i], b.wcnt) || !in(w.facet[i], b.fcnt)) return false;
    }
    return true;
}

template <class T> bool ReadTable(int fd, T*& table, int32_t size) {
    table = AllocTable<T>(size);
    if (!table) return false;
    return size == 0 || ReadExactly(fd, static_cast<void*>(table), static_cast<size_t>(size) * sizeof(T));
}

// Six decimals whatever the locale, as "%lf".
void AppendFixed(std::string& line, double v) {
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    line.append(buf, res.ptr);
}

void AppendTriple(std::string& out, double x, double y, double z) {
    out += "               ";
    for (double v : {x, y, z}) {
        AppendFixed(out, static_cast<double>(static_cast<float>(v)));
        out += ' ';
    }
    out += '\n';
}

void AppendIndices(std::string& out, const char* indent, long a, long b, long c) {
    out += indent;
    out += std::to_string(a) + ", " + std::to_string(b) + ", " + std::to_string(c) + ", -1,\n";
}

} // namespace

namespace {

long OutputBrep(const wchar_t* path, const tagBreps* brep, const wchar_t* title) {
    platform::ReplacingFile file;
    if (!file.Open(path)) return -7;
    unsigned char head[kPreamble + kHeadSize] = {};
    PutTitle(head, title);
    const int32_t sizes[4] = {kHeadSize, kFacetSize, kWelSize, kVrtxSize};
    std::memcpy(head + 32, sizes, sizeof sizes);
    PutHead(head + kPreamble, *brep);
    const int fd = file.get();
    const bool ok =
        platform::WriteAll(fd, head, sizeof head) &&
        WriteTable(fd, brep->ftbl, brep->fsize,
                   [](unsigned char* r) {
                       std::memset(r + 36, 0, 4);
                       std::memset(r + 52, 0, 4);
                   }) &&
        WriteTable(fd, brep->wtbl, brep->wsize, [](unsigned char*) {}) &&
        WriteTable(fd, brep->vtbl, brep->vsize, [](unsigned char*) {});
    if (!ok) return -8;
    return file.Commit() ? 0 : -8;
}

} // namespace

long slOutputBrep(const wchar_t* path, const tagBreps* brep, const wchar_t* title) {
    if (!path || !brep) return -1;
    // The file's name and the write buffer are allocated; a failure is not thrown out of this C-style
    // entry point, and the former file stays.
    try {
        return OutputBrep(path, brep, title);
    } catch (const std::bad_alloc&) {
        return -6;
    }
}

long slInputBrep(const wchar_t* path, tagBreps* brep, wchar_t* title) {
    if (!path || !brep) return -1;
    std::string native;
    try {
        native = platform::NativePath(path);
    } catch (const std::bad_alloc&) {
        return -6; // not thrown out of this C-style entry point
    }
    // Non-blocking so that a pipe named as the file cannot hang the open; only regular files are read.
    platform::UniqueFd fd(::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return -5;
    unsigned char text[kTitleUnits * 2];
    if (!ReadExactly(fd.get(), text, sizeof text)) return -9;
    if (title)
        for (size_t i = 0; i < kTitleUnits; ++i)
            title[i] = static_cast<wchar_t>(Get<uint16_t>(text + 2 * i));
    for (int32_t want : {kHeadSize, kFacetSize, kWelSize, kVrtxSize}) {
        unsigned char size[4];
        if (!ReadExactly(fd.get(), size, 4)) return -9;
        if (Get<int32_t>(size) != want) return -10;
    }
    slResetBrep(brep);
    unsigned char h[kHeadSize];
    if (!ReadExactly(fd.get(), h, sizeof h)) return -9;
    const int32_t fcnt = Get<int32_t>(h + 32), wcnt = Get<int32_t>(h + 36), vcnt = Get<int32_t>(h + 40);
    const int32_t fsize = Get<int32_t>(h + 44), wsize = Get<int32_t>(h + 48), vsize = Get<int32_t>(h + 52);
    // Counts beyond their tables, or tables beyond the file, are refused before anything is allocated.
    if (fcnt < 0 || wcnt < 0 || vcnt < 0 || fsize < fcnt || wsize < wcnt || vsize < vcnt) return -201;
    const int64_t need = static_cast<int64_t>(kPreamble + kHeadSize) + int64_t{fsize} * kFacetSize +
                         int64_t{wsize} * kWelSize + int64_t{vsize} * kVrtxSize;
    if (static_cast<int64_t>(st.st_size) < need) return -9;
    if (!ReadTable(fd.get(), brep->ftbl, fsize) || !ReadTable(fd.get(), brep->wtbl, wsize) ||
        !ReadTable(fd.get(), brep->vtbl, vsize)) {
        const bool memory = !brep->ftbl || !brep->wtbl || !brep->vtbl;
        slResetBrep(brep);
        return memory ? -6 : -9;
    }
    brep->fcnt = fcnt;
    brep->wcnt = wcnt;
    brep->vcnt = vcnt;
    brep->fsize = fsize;
    brep->wsize = wsize;
    brep->vsize = vsize;
    brep->minmax = GetBox(h + 56);
    if (!IndicesInRange(*brep)) {
        slResetBrep(brep);
        return -202;
    }
    return 0;
}

long slOutputStlBrep(const wchar_t* path, long type, const tagBreps* brep) {
    if (!path || !brep) return -1;
    slSetWriteTypeSTL(static_cast<wchar_t>(type));
    if (type == 0) slSetFacetCntSTL(brep->fcnt);
    const int opened = slOpenFileSTL(path);
    if (opened != 0) {
        slCloseFileSTL();
        return opened;
    }
    long rc = 0;
    for (int32_t k = 0; k < brep->fcnt && rc == 0; ++k) {
        const tagBrepFacets& f = brep->ftbl[k];
        qxpos n = brGETnormal_of_facet(brep, &f, 0);
        const double l = std::sqrt(Dot(n, n));
        // A degenerate facet gets no direction rather than a normal that is not a number.
        n = l > 0 ? qxpos{n.x / l, n.y / l, n.z / l} : qxpos{0, 0, 0};
        rc = slWriteTriangleSTL(n, brep->vtbl[f.vrtx[0]].pos, brep->vtbl[f.vrtx[1]].pos, brep->vtbl[f.vrtx[2]].pos);
    }
    const int closed = slCloseFileSTL();
    return rc != 0 ? rc : closed;
}

namespace {

long OutputVRMLBrep(const wchar_t* path, const tagBreps* brep) {
    std::string out = "#VRML V1.0 ascii\nSeparator {\n"
                      "    Material { diffuseColor 0.997055 0.725272 0.928663 }\n"
                      "    NormalBinding { value PER_VERTEX_INDEXED }\n"
                      "    Coordinate3 {\n        point [\n";
    for (int32_t i = 0; i < brep->vcnt; ++i) {
        const qxpos& p = brep->vtbl[i].pos;
        AppendTriple(out, p.x, p.y, p.z);
    }
    out += "              ]\n    }\n    Normal {\n        vector [\n";
    for (int32_t k = 0; k < brep->fcnt; ++k)
        for (const tagNrm8s& n : brep->ftbl[k].vnrm)
            AppendTriple(out, n.x / 127.0, n.y / 127.0, n.z / 127.0);
    out += "               ]\n    }\n    IndexedFaceSet {\n        coordIndex [\n";
    for (int32_t k = 0; k < brep->fcnt; ++k) {
        const tagBrepFacets& f = brep->ftbl[k];
        AppendIndices(out, "                   ", f.vrtx[0], f.vrtx[1], f.vrtx[2]);
    }
    out += "                   ]\n        normalIndex [\n";
    for (long k = 0; k < brep->fcnt; ++k)
        AppendIndices(out, "                    ", 3 * k, 3 * k + 1, 3 * k + 2);
    out += "                    ]\n    }\n}\n";
    platform::ReplacingFile file;
    if (!file.Open(path)) return -7;
    return platform::WriteAll(file.get(), out.data(), out.size()) && file.Commit() ? 0 : -8;
}

} // namespace

long slOutputVRMLBrep(const wchar_t* path, long, const tagBreps* brep) {
    if (!path || !brep) return -1;
    // The text is built in memory; a failure is not thrown out of this C-style entry point, and the
    // former file stays.
    try {
        return OutputVRMLBrep(path, brep);
    } catch (const std::bad_alloc&) {
        return -6;
    }
}
