// File of a turning-centre stock: 128-byte text header, size table, stock record, the main revolved form
// and, when present, the B-rep; little-endian images written field by field. The reader also takes the
// older layout with an 80-byte stock record and single-precision boxes in the B-rep records.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "cutsolid/slbrep.h"
#include "common/QxCharConverter.h"
#include "cutsolid/slrevolved.h"
#include "platform/FileSystem.h"
#include "toolform/qxltcstock.h"

namespace {

// Turns a stock record into a byte image and back. Saving composes the whole image in an Out
// buffer and touches the disk only when each part has succeeded. Loading reads the whole file,
// lets Parse fill a Loaded holder through an In cursor, and moves the result into the stock only
// if the checks pass. The Put functions and their readers mirror each other byte by byte, so a
// change to one needs the same change in the other and in the size table.
constexpr int32_t kSizes[7] = {360, 24, 224, 208, 128, 80, 32};
// Record sizes in the order stock record, revolved head, revolved element, B-rep head, facet,
// edge, vertex. A box of six floats takes 24 bytes less than one of doubles: hence facets of 104
// against 128, edges of 56 against 80, and a B-rep head with two boxes of 160 against 208.
constexpr int32_t kOldSizes[7] = {80, 24, 224, 160, 104, 56, 32};

// The header this program reads back: four columns of 32 characters, padded with spaces.
std::string StandardHeader() {
    std::string h;
    for (const char* column : {"MILVOX_FILE_HEADER", "TURNvorl", "-", "WORK_FILE1"}) {
        h += column;
        // Pads to the next multiple of 32: 18 characters grow to 32, then 40 to 64 and 65 to 96.
        // The last column starts at 96 and is left unpadded, since the save fills the rest with
        // NULs.
        if (h.size() < 96) h.resize((h.size() + 31) / 32 * 32, ' ');
    }
    return h;
}

class Out {
public:
    std::vector<unsigned char> bytes;
    // Writes exactly sizeof(T) bytes in the byte order of the host, so the declared type of a
    // field is part of the file layout: widening a member shifts everything behind it.
    template <class T> void Put(T v) {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }
    void Pos(const qxpos& p) { Put(p.x), Put(p.y), Put(p.z); }
    void Box(const tagMinMax3& b) {
        Put(b.xmin), Put(b.ymin), Put(b.zmin), Put(b.xmax), Put(b.ymax), Put(b.zmax);
    }
    void Zero(size_t n) { bytes.insert(bytes.end(), n, 0); }
    void Raw(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
};

class In {
public:
    In(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}
    size_t Left() const { return m_size - m_at; }
    bool Has(size_t n) const { return Left() >= n; }
    // Does not check the length: the caller must have asked Has or Left first, for this block or
    // for a larger one that contains it.
    const unsigned char* Take(size_t n) {
        const unsigned char* p = m_data + m_at;
        m_at += n;
        return p;
    }
    void Seek(size_t at) { m_at = at; }

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Copies instead of casting the pointer, because a field may lie at an address that does not suit
// its type.
template <class T> T Get(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}
qxpos GetPos(const unsigned char* p) {
    return {Get<double>(p), Get<double>(p + 8), Get<double>(p + 16)};
}
bool Finite(const qxpos& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
// A box of six doubles, minimum corner then maximum corner.
tagMinMax3 GetBox(const unsigned char* p) {
    return {Get<double>(p),      Get<double>(p + 8),  Get<double>(p + 16),
            Get<double>(p + 24), Get<double>(p + 32), Get<double>(p + 40)};
}
// A box of six floats, x min, x max, y min, y max, z min, z max.
tagMinMax3 GetFloatBox(const unsigned char* p) {
    return {Get<float>(p),     Get<float>(p + 8),  Get<float>(p + 16),
            Get<float>(p + 4), Get<float>(p + 12), Get<float>(p + 20)};
}

// The model path is UTF-8 in memory and code page 932 in the file. Empty when it cannot be written there
// (a character the code page lacks, or too long).
bool PathToFile(const char* utf8, std::string& out) {
    CQxCharConverter fromUtf8(65001), toCp932(932);
    // Reads at most 259 bytes, so a path that fills its array without a closing NUL is not
    // overrun.
    const std::wstring wide = fromUtf8.ToWide(std::string(utf8, strnlen(utf8, 259)));
    out = toCp932.FromWide(wide);
    // Converting back shows whether a character was lost or replaced on the way. The return value
    // alone tells success, as out is filled in either case. The limit of 259 bytes leaves room for
    // the NUL in the 260-byte field.
    return toCp932.ToWide(out) == wide && out.size() <= 259;
}

bool PathFromFile(const unsigned char* bytes, char* utf8) {
    CQxCharConverter fromCp932(932), toUtf8(65001);
    const std::string raw(reinterpret_cast<const char*>(bytes),
                          strnlen(reinterpret_cast<const char*>(bytes), 259));
    const std::string text = toUtf8.FromWide(fromCp932.ToWide(raw));
    // The text can grow here: a half-width katakana takes one byte in code page 932 and three in
    // UTF-8, so 87 of them become 261 bytes and are refused.
    if (text.size() > 259) return false;
    std::memset(utf8, 0, 260);
    std::memcpy(utf8, text.data(), text.size());
    return true;
}

// Writes 360 bytes; the zero runs hold each field at the offset Parse reads, for example
// eccentricity at 16, the switches at 24 and 40, the setting position at 48 and the path at 96.
// path932 must have passed PathToFile, or the copy into path could overrun.
void PutStock(Out& o, const QXLtcstock& s, const std::string& path932) {
    o.Zero(16);
    o.Put(s.eccentricity);
    o.Put(s.enable_kind1), o.Zero(7);
    o.Zero(8);
    o.Put(s.enable_kind2), o.Zero(7);
    o.Pos(s.setting_pos);
    o.Put(s.model_comp), o.Zero(4);
    o.Put(s.model_tol_1), o.Put(s.model_tol_2);
    char path[260] = {};
    std::memcpy(path, path932.data(), path932.size());
    o.Raw(path, sizeof path);
    o.Zero(4);
}

// Writes 224 bytes: the four points end at 104, attr starts at 112, the six aux values at 120,
// kind at 176, center at 184 and radius at 208. GetElement reads the same offsets.
void PutElement(Out& o, const tagRvlForms& e) {
    o.Zero(8);
    o.Pos(e.start), o.Pos(e.end), o.Pos(e.startNormal), o.Pos(e.endNormal);
    o.Put(e.color), o.Put(e.state), o.Zero(4);
    o.Put(e.attr);
    for (double v : e.aux.value)
        o.Put(v);
    o.Zero(8);
    o.Put(e.kind), o.Zero(4);
    o.Pos(e.center);
    o.Put(e.radius);
    o.Zero(8);
}

// Fills the element even when it returns false, and leaves next null for the caller to link. The
// mark and id are not in the file and start at 0.
bool GetElement(const unsigned char* r, tagRvlForms& e) {
    e.next = nullptr;
    e.start = GetPos(r + 8);
    e.end = GetPos(r + 32);
    e.startNormal = GetPos(r + 56);
    e.endNormal = GetPos(r + 80);
    e.color = Get<int16_t>(r + 104);
    e.state = Get<int16_t>(r + 106);
    e.attr = Get<int64_t>(r + 112);
    for (int k = 0; k < 6; ++k)
        e.aux.value[k] = Get<double>(r + 120 + 8 * k);
    e.auxRef = nullptr;
    e.kind = Get<int32_t>(r + 176);
    e.center = GetPos(r + 184);
    e.radius = Get<double>(r + 208);
    e.mark = 0;
    e.id = 0;
    return Finite(e.start) && Finite(e.end) && Finite(e.center) && std::isfinite(e.radius);
}

long PutBrep(Out& o, const tagBreps& b) {
    if (b.ftbl == nullptr || b.wtbl == nullptr || b.vtbl == nullptr) return -1001;
    // A count above its table size would make the loops below read past the table or write an
    // image the reader refuses.
    if (b.fcnt > b.fsize || b.wcnt > b.wsize || b.vcnt > b.vsize || b.fcnt < 0 || b.wcnt < 0 || b.vcnt < 0)
        return -1001;
    o.Put(b.color), o.Zero(28);
    o.Put(b.fcnt), o.Put(b.wcnt), o.Put(b.vcnt), o.Put(b.fsize), o.Put(b.wsize), o.Put(b.vsize);
    o.Box(b.minmax);
    o.Put(b.sav_color), o.Zero(28);
    o.Put(b.sav_fcnt), o.Put(b.sav_wcnt), o.Put(b.sav_vcnt), o.Put(b.sav_fsize), o.Put(b.sav_wsize),
        o.Put(b.sav_vsize);
    o.Box(b.sav_minmax);
    // The whole capacity is written, not just the counted part, because the reader works out the
    // length from the size fields. Facets beyond the count go out as 128 zero bytes; spare edges
    // and vertices go out as they are in memory.
    for (int32_t i = 0; i < b.fsize; ++i) {
        if (i >= b.fcnt) {
            o.Zero(128);
            continue;
        }
        const tagBrepFacets& f = b.ftbl[i];
        for (int k = 0; k < 3; ++k) {
            o.Put(f.vnrm[k].x), o.Put(f.vnrm[k].y), o.Put(f.vnrm[k].z);
            // Each normal takes four one-byte values, 12 bytes for three corners. Only the first
            // one's w is kept; the others are written as 0.
            o.Put(static_cast<signed char>(k == 0 ? f.vnrm[0].w : 0));
        }
        for (int32_t v : f.vrtx)
            o.Put(v);
        for (int32_t w : f.wel)
            o.Put(w);
        o.Zero(4);
        o.Put(f.fattr), o.Put(f.stat), o.Put(f.mark), o.Zero(4);
        o.Box(f.minmax);
        o.Pos(f.nrm);
    }
    for (int32_t i = 0; i < b.wsize; ++i) {
        const tagBrepWels& w = b.wtbl[i];
        for (int32_t v : w.vrtx)
            o.Put(v);
        for (int32_t v : w.wel)
            o.Put(v);
        for (int32_t v : w.facet)
            o.Put(v);
        // These six bytes are where the reader finds attr and stat, which therefore load as 0 from
        // a file written here. The vertices below do the same.
        o.Zero(6);
        o.Put(w.mark);
        o.Box(w.minmax);
    }
    for (int32_t i = 0; i < b.vsize; ++i) {
        const tagBrepVrtxs& v = b.vtbl[i];
        o.Pos(v.pos);
        o.Zero(6);
        o.Put(v.mark);
    }
    return 0;
}

// Writes beside the target and renames over it, so that a failed save keeps the old file.
long WriteFileReplacing(const wchar_t* path, const std::vector<unsigned char>& bytes) {
    platform::ReplacingFile file;
    if (!file.Open(path)) return -1007;
    if (!platform::WriteAll(file.get(), bytes.data(), bytes.size())) return -1008;
    return file.Commit() ? 0 : -1008;
}

// One column of the header: up to its first space or NUL, at most 31 characters.
std::string Column(const unsigned char* header, int k) {
    std::string s;
    for (int i = 0; i < 31; ++i) {
        const char c = static_cast<char>(header[32 * k + i]);
        if (c == 0 || c == ' ') break;
        s += c;
    }
    return s;
}

// Owns the forms while a file is parsed, so that an early return frees whatever was built so far.
// qxlLoadTCStock must null the pointers it takes over.
struct Loaded {
    QXLtcstock record{};
    tagRvls* main = nullptr;
    tagRvls* last = nullptr;
    tagBreps* brep = nullptr;
    ~Loaded() {
        if (main != nullptr) slDestroyRvl(main);
        if (last != nullptr) slDestroyRvl(last);
        if (brep != nullptr) slDestroyBrep(brep);
    }
};

template <class T> T* Table(int32_t size) {
    // At least one entry is allocated, so null means out of memory and not an empty table. The
    // zero fill covers members that the file does not hold.
    return static_cast<T*>(std::calloc(size > 0 ? static_cast<size_t>(size) : 1, sizeof(T)));
}

// The caller must have checked that the B-rep head is there. On failure b may be partly filled,
// and it stays with the caller, who destroys it.
long ReadBrep(In& in, bool old, tagBreps& b) {
    const unsigned char* h = in.Take(old ? 160 : 208);
    b.color = Get<int32_t>(h);
    int32_t* counts[6] = {&b.fcnt, &b.wcnt, &b.vcnt, &b.fsize, &b.wsize, &b.vsize};
    for (int k = 0; k < 6; ++k)
        *counts[k] = Get<int32_t>(h + 32 + 4 * k);
    int32_t* sav[6] = {&b.sav_fcnt, &b.sav_wcnt, &b.sav_vcnt, &b.sav_fsize, &b.sav_wsize, &b.sav_vsize};
    for (int k = 0; k < 6; ++k)
        *sav[k] = Get<int32_t>(h + (old ? 112 : 136) + 4 * k);
    b.minmax = old ? GetFloatBox(h + 56) : GetBox(h + 56);
    b.sav_color = Get<int32_t>(h + (old ? 80 : 104));
    b.sav_minmax = old ? GetFloatBox(h + 136) : GetBox(h + 160);
    // The counts are checked against what the file holds before anything is allocated.
    if (b.fsize < 0 || b.wsize < 0 || b.vsize < 0 || b.fcnt < 0 || b.wcnt < 0 || b.vcnt < 0 ||
        b.fcnt > b.fsize || b.wcnt > b.wsize || b.vcnt > b.vsize)
        return -1009;
    const size_t fr = old ? 104 : 128, wr = old ? 56 : 80;
    // Summed in 64 bits: a damaged count near 2^31 times 128 is about 2^38 and would wrap in 32
    // bits, letting the check pass.
    const uint64_t need = static_cast<uint64_t>(b.fsize) * fr + static_cast<uint64_t>(b.wsize) * wr +
                          static_cast<uint64_t>(b.vsize) * 32;
    if (need > in.Left()) return -1009;
    b.ftbl = Table<tagBrepFacets>(b.fsize);
    b.wtbl = Table<tagBrepWels>(b.wsize);
    b.vtbl = Table<tagBrepVrtxs>(b.vsize);
    if (b.ftbl == nullptr || b.wtbl == nullptr || b.vtbl == nullptr) return -1006;
    for (int32_t i = 0; i < b.fsize; ++i) {
        const unsigned char* r = in.Take(fr);
        tagBrepFacets& f = b.ftbl[i];
        std::memcpy(f.vnrm, r, 12);
        for (int k = 0; k < 3; ++k) {
            f.vrtx[k] = Get<int32_t>(r + 12 + 4 * k);
            f.wel[k] = Get<int32_t>(r + 24 + 4 * k);
        }
        f.fattr = Get<int64_t>(r + 40);
        f.stat = Get<int16_t>(r + 48);
        f.mark = Get<uint16_t>(r + 50);
        // The float box follows mark directly at 52, while the box of doubles starts at 56 after
        // four padding bytes.
        f.minmax = old ? GetFloatBox(r + 52) : GetBox(r + 56);
        f.nrm = GetPos(r + (old ? 80 : 104));
    }
    for (int32_t i = 0; i < b.wsize; ++i) {
        const unsigned char* r = in.Take(wr);
        tagBrepWels& w = b.wtbl[i];
        for (int k = 0; k < 2; ++k) {
            w.vrtx[k] = Get<int32_t>(r + 4 * k);
            w.wel[k] = Get<int32_t>(r + 8 + 4 * k);
            w.facet[k] = Get<int32_t>(r + 16 + 4 * k);
        }
        w.attr = Get<int32_t>(r + 24);
        w.stat = Get<int16_t>(r + 28);
        w.mark = Get<uint16_t>(r + 30);
        w.minmax = old ? GetFloatBox(r + 32) : GetBox(r + 32);
    }
    for (int32_t i = 0; i < b.vsize; ++i) {
        const unsigned char* r = in.Take(32);
        tagBrepVrtxs& v = b.vtbl[i];
        v.pos = GetPos(r);
        // Only counted vertices must be finite; spare ones are saved as they lie in memory and may
        // hold anything.
        if (i < b.vcnt && !Finite(v.pos)) return -1009;
        v.attr = Get<int32_t>(r + 24);
        v.stat = Get<int16_t>(r + 28);
        v.mark = Get<uint16_t>(r + 30);
    }
    // Every reference must stay inside its table (or be -1): the B-rep algorithms index them unchecked.
    // The corners of the facets below the count are read whatever the facet's in-use bit (volume,
    // centre of gravity, STL output walk every counted facet), so they must name counted vertices.
    auto inTable = [](int32_t index, int32_t size) { return index >= -1 && index < size; };
    // Runs after all three tables are read, since the references cross between them.
    for (int32_t i = 0; i < b.fsize; ++i)
        for (int k = 0; k < 3; ++k) {
            const int32_t v = b.ftbl[i].vrtx[k];
            // With 8 counted vertices in a table of 10, a counted facet may name corners 0 to 7,
            // while a spare facet may also name 8, 9 or -1.
            if (i < b.fcnt ? v < 0 || v >= b.vcnt : !inTable(v, b.vsize)) return -1009;
            if (!inTable(b.ftbl[i].wel[k], b.wsize)) return -1009;
        }
    for (int32_t i = 0; i < b.wsize; ++i)
        for (int k = 0; k < 2; ++k)
            if (!inTable(b.wtbl[i].vrtx[k], b.vsize) || !inTable(b.wtbl[i].wel[k], b.wsize) ||
                !inTable(b.wtbl[i].facet[k], b.fsize))
                return -1009;
    // No save area is kept for a loaded solid.
    b.sav_ftbl = nullptr, b.sav_wtbl = nullptr, b.sav_vtbl = nullptr;
    b.sav_fcnt = b.sav_wcnt = b.sav_vcnt = b.sav_fsize = b.sav_wsize = b.sav_vsize = 0;
    return 0;
}

// Accepts three beginnings: a header tagged WORK_FILE1 for the current layout, one tagged
// WORK_FILE for the older layout, and no header at all, where the older layout starts at byte 0.
// On failure out holds a partial result that its destructor frees.
long Parse(const std::vector<unsigned char>& bytes, Loaded& out) {
    In in(bytes.data(), bytes.size());
    bool old = true;
    {
        // A short header read is no error by itself: the columns are taken from what was read.
        unsigned char h[128] = {};
        const size_t got = std::min<size_t>(sizeof h, bytes.size());
        if (got > 0) std::memcpy(h, bytes.data(), got);
        if (Column(h, 0) == "MILVOX_FILE_HEADER") {
            const std::string edition = Column(h, 1);
            if (edition == "TIRSOvorl" || edition == "SOLIDvorl") return -2001;
            if (edition != "TURNvorl") return -2000;
            const std::string tag = Column(h, 3);
            if (tag == "WORK_FILE1")
                old = false;
            else if (tag != "WORK_FILE")
                return -13;
            // Only a recognised header is skipped; without one the cursor stays at 0, where the
            // size table is then expected.
            in.Seek(got);
        }
    }
    if (!in.Has(28)) return -1009;
    const unsigned char* sizes = in.Take(28);
    // The size table must match the layout chosen from the header, so the fixed offsets below are
    // used only on records of the expected length.
    for (int k = 0; k < 7; ++k)
        if (Get<int32_t>(sizes + 4 * k) != (old ? kOldSizes : kSizes)[k]) return -2000;
    const size_t recordSize = old ? 80 : 360;
    // One check covers the stock record, the 24-byte revolved head and the 4-byte element count,
    // which are then taken without further tests: 388 bytes in the current layout.
    if (!in.Has(recordSize + 24 + 4)) return -1009;
    const unsigned char* r = in.Take(recordSize);
    QXLtcstock& s = out.record;
    std::memset(&s, 0, sizeof s);
    s.eccentricity = Get<double>(r + 16);
    s.enable_kind1 = r[24];
    s.enable_kind2 = r[40];
    s.setting_pos = GetPos(r + 48);
    s.model_comp = Get<int32_t>(r + 72);
    // The older record ends before these fields, so the tolerances and the model path stay zero
    // from the memset.
    if (!old) {
        s.model_tol_1 = Get<double>(r + 80);
        s.model_tol_2 = Get<double>(r + 88);
        if (!PathFromFile(r + 96, s.model_path)) return -1009;
    }
    if (!std::isfinite(s.eccentricity) || !Finite(s.setting_pos) || !std::isfinite(s.model_tol_1) ||
        !std::isfinite(s.model_tol_2))
        return -1009;
    out.main = slCreateRvl();
    out.last = slCreateRvl();
    if (out.main == nullptr || out.last == nullptr) return -1006;
    const unsigned char* head = in.Take(24);
    out.main->color = Get<int32_t>(head);
    out.main->stepCount = Get<int32_t>(head + 4);
    out.main->subGrid = Get<double>(head + 8);
    // Steps finer than a revolved-solid file may hold come only from a damaged file: its display and
    // mesh would not end.
    if (!std::isfinite(out.main->subGrid) || out.main->stepCount > kMaxRvlSteps) return -1009;
    const int32_t count = Get<int32_t>(in.Take(4));
    // The negative test comes first, because the cast would turn a negative count into a huge one.
    // The product is 64-bit and cannot overflow for a 32-bit count.
    if (count < 0 || static_cast<uint64_t>(count) * 224 > in.Left()) return -1009;
    tagRvlForms* tail = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        tagRvlForms* e = slGetRvlFormHeap();
        if (e == nullptr) return -1006;
        // The verdict is kept until the element is linked to the list, so that a refused element
        // is released with out.main instead of leaking.
        const bool ok = GetElement(in.Take(224), *e);
        (tail != nullptr ? tail->next : out.main->forms) = e;
        tail = e;
        if (!ok) return -1009;
    }
    // The file holds only the main profile; the last one starts as its copy, so cuts are measured
    // from the loaded state.
    if (const long rc = slCopyRvl(out.last, out.main); rc != 0) return rc;
    // Nothing but the remaining bytes tells whether a B-rep follows: a file that ends here is a
    // complete stock without one.
    if (in.Left() == 0) return 0;
    if (!in.Has(old ? 160 : 208)) return -1009;
    out.brep = slCreateBrep();
    if (out.brep == nullptr) return -1006;
    return ReadBrep(in, old, *out.brep);
}

} // namespace

long qxlSaveTCStock(const QXLtcstock* stock, const wchar_t* path, const char* header) {
    if (stock == nullptr) return -1;
    if (path == nullptr) return -1007;
    // A stock needs a main profile with at least one element to be saved; a B-rep alone is not
    // enough.
    if (stock->rvl_main == nullptr || stock->rvl_main->forms == nullptr) return -1001;
    try {
        Out o;
        // Without a header text the file would be read as the older layout and refused: the standard one
        // is written instead.
        const std::string standard = StandardHeader();
        const char* text = header != nullptr ? header : standard.c_str();
        char h[128] = {};
        // Copies at most 127 characters, so the header always ends in a NUL. A caller's text is
        // not checked and needs the columns that Parse looks for.
        std::strncpy(h, text, 127);
        o.Raw(h, sizeof h);
        for (int32_t v : kSizes)
            o.Put(v);
        std::string path932;
        if (!PathToFile(stock->model_path, path932)) return -1001;
        PutStock(o, *stock, path932);
        const tagRvls& r = *stock->rvl_main;
        o.Put(r.color), o.Put(r.stepCount), o.Put(r.subGrid), o.Zero(8);
        // Stored as four bytes and must equal the number of elements the loop writes. A stock with
        // one element and no B-rep gives 128 + 28 + 360 + 24 + 4 + 224 = 768 bytes.
        o.Put(static_cast<int32_t>(slCountRvlForm(&r)));
        for (const tagRvlForms* f = r.forms; f != nullptr; f = f->next)
            PutElement(o, *f);
        if (stock->brep != nullptr)
            if (const long rc = PutBrep(o, *stock->brep); rc != 0) return rc;
        return WriteFileReplacing(path, o.bytes);
    } catch (const std::bad_alloc&) {
        return -1001;
    }
}

long qxlLoadTCStock(QXLtcstock* stock, const wchar_t* path) {
    if (stock == nullptr) return -1001;
    if (path == nullptr) return -1;
    // Without blocking: a pipe named as the file would hang the open (it is refused as no plain file).
    const int fd = ::open(platform::NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    platform::UniqueFd file(fd);
    struct stat st {};
    // Asks the open descriptor and not the path, so the check and the size belong to the very file
    // that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1009;
    try {
        std::vector<unsigned char> bytes(static_cast<size_t>(st.st_size));
        if (platform::ReadUpTo(fd, bytes.data(), bytes.size()) != static_cast<long long>(bytes.size()))
            return -1009;
        Loaded loaded;
        if (const long rc = Parse(bytes, loaded); rc != 0) return rc;
        // Only a complete load replaces what the stock held.
        qxlResetTCStock(stock);
        // The copied record has null form pointers, so the three forms must be set after this line
        // and the old ones released before it.
        std::memcpy(stock, &loaded.record, sizeof *stock);
        stock->rvl_main = loaded.main;
        stock->rvl_last = loaded.last;
        stock->brep = loaded.brep;
        // Hands ownership to the stock: without these resets the destructor of loaded would free
        // forms the stock now uses.
        loaded.main = loaded.last = nullptr;
        loaded.brep = nullptr;
        // A mark of 1.0 saved in the file would make qxlTCStockForMill look for new cuts although
        // both profiles are equal after loading.
        qxlRefreshUpdeteRvlForm(stock);
        return 0;
    } catch (const std::bad_alloc&) {
        return -1006;
    }
}
