// The "BASS_IOH_" stock-model file section, written and read field by field (little-endian).
#include "cutsolid/slbass.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/basscheck.h"
#include "platform/FileSystem.h"
#include "cutsolid/stock/bassoptim.h"

namespace {

constexpr size_t kMagicSize = 18;
constexpr size_t kHeaderSize = 932;
constexpr size_t kOldHeaderSize = 12680;
constexpr size_t kBlockRecords = 1000;

class Writer {
public:
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            buf.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i)
            buf.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void F64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        U64(bits);
    }
    void Pos(const qxpos& p) {
        F64(p.x);
        F64(p.y);
        F64(p.z);
    }
    void Mat(const tagSLm4x4s& m) {
        for (const auto& row : m.m)
            for (double v : row)
                F64(v);
    }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        buf.insert(buf.end(), b, b + n);
    }
    std::vector<unsigned char> buf;
};

class Reader {
public:
    Reader(const unsigned char* p, size_t n) : p_(p), n_(n) {}
    void Seek(size_t at) { at_ = at; }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return v;
    }
    uint64_t U64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<uint64_t>(Byte()) << (8 * i);
        return v;
    }
    double F64() {
        const uint64_t bits = U64();
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    qxpos Pos() {
        qxpos p;
        p.x = F64();
        p.y = F64();
        p.z = F64();
        return p;
    }
    tagSLm4x4s Mat() {
        tagSLm4x4s m;
        for (auto& row : m.m)
            for (double& v : row)
                v = F64();
        return m;
    }
    void Bytes(void* out, size_t n) {
        auto* b = static_cast<unsigned char*>(out);
        for (size_t i = 0; i < n; ++i)
            b[i] = Byte();
    }

private:
    unsigned char Byte() { return at_ < n_ ? p_[at_++] : 0; }
    const unsigned char* p_;
    size_t n_;
    size_t at_ = 0;
};

void WriteHeader(Writer& w, const SLbass& s) {
    w.Bytes(s.szTag, 12);
    w.F64(s.dItem0);
    w.F64(s.dFactor);
    w.F64(s.dTileSize);
    w.F64(s.dSubSize);
    w.Pos(s.BassOriginInBody);
    w.Pos(s.MinInBody);
    w.Pos(s.MaxInBody);
    w.Mat(s.mMc);
    w.Mat(s.mMcInv);
    w.Mat(s.mPostureInv);
    w.Mat(s.mPosture);
    w.Mat(s.mRot);
    w.F64(s.dRotA);
    w.F64(s.dRotB);
    w.F64(s.dRotC);
    w.Pos(s.BodyOriginInWorld);
    w.Pos(s.BassOriginInWorld);
    w.Pos(s.FormMin);
    w.Pos(s.FormMax);
    w.F64(s.dFormFactor);
    w.Pos(s.FormOrigin);
    w.Pos(s.FormShift);
}

// Fields from dItem0 through BassOriginInWorld, in record order.
void ReadBody(Reader& r, SLbass& s) {
    s.dItem0 = r.F64();
    s.dFactor = r.F64();
    s.dTileSize = r.F64();
    s.dSubSize = r.F64();
    s.BassOriginInBody = r.Pos();
    s.MinInBody = r.Pos();
    s.MaxInBody = r.Pos();
    s.mMc = r.Mat();
    s.mMcInv = r.Mat();
    s.mPostureInv = r.Mat();
    s.mPosture = r.Mat();
    s.mRot = r.Mat();
    s.dRotA = r.F64();
    s.dRotB = r.F64();
    s.dRotC = r.F64();
    s.BodyOriginInWorld = r.Pos();
    s.BassOriginInWorld = r.Pos();
}

bool Finite(const qxpos& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The fields the reader forms the grid from or copies into the stock.
bool HeaderFinite(const SLbass& s) {
    for (const qxpos* p : {&s.BassOriginInBody, &s.MinInBody, &s.MaxInBody, &s.BodyOriginInWorld, &s.FormMin,
                           &s.FormMax, &s.FormOrigin})
        if (!Finite(*p)) return false;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!std::isfinite(s.mRot.m[i][j])) return false;
    return true;
}

size_t RecordSize(long version) {
    return version == 0 ? 24 : version == 1 ? 16 : 20;
}

uint8_t PackColours(const BassBar& b) {
    const uint8_t l = b.colL < 12 ? b.colL : 0;
    const uint8_t u = b.colU < 12 ? b.colU : 0;
    return static_cast<uint8_t>(l | (u << 4));
}

// One record laid out in place and appended at once: a standard stock is saved at every machine
// read and reset, and appending its millions of bytes field by field was most of the save.
void PutRecord(Writer& w, long version, uint32_t flag, const BassBar& b) {
    unsigned char rec[20];
    const auto put32 = [&rec](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            rec[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put32(0, flag);
    std::memcpy(rec + 4, b.nrmU, 3);
    std::memcpy(rec + 7, b.nrmL, 3);
    size_t at = 10;
    if (version == 1) {
        rec[at++] = PackColours(b);
        rec[at++] = b.aux;
    } else {
        const unsigned char tail[6] = {b.colL, b.colU, b.aux, b.spare, b.attrL, b.attrU};
        std::memcpy(rec + at, tail, 6);
        at += 6;
    }
    put32(at, b.bz);
    w.Bytes(rec, at + 4);
}

// Decodes one record; returns the "more records follow" flag.
bool GetRecord(const unsigned char* p, long version, BassBar& b, bool& allZero) {
    Reader r(p, RecordSize(version));
    b = BassBar{};
    bool more;
    if (version == 0) {
        more = r.U64() != 0;
        r.Bytes(b.nrmU, 3);
        r.Bytes(b.nrmL, 3);
        uint8_t c[2];
        r.Bytes(c, 2);
        b.colL = c[0] & 0x0F;
        b.colU = c[0] >> 4;
        b.aux = c[1];
        b.bz = r.U32();
    } else if (version == 1) {
        more = (r.U32() & 1u) != 0;
        r.Bytes(b.nrmU, 3);
        r.Bytes(b.nrmL, 3);
        uint8_t c[2];
        r.Bytes(c, 2);
        b.colL = c[0] & 0x0F;
        b.colU = c[0] >> 4;
        b.aux = c[1];
        b.bz = r.U32();
    } else {
        more = (r.U32() & 1u) != 0;
        r.Bytes(b.nrmU, 3);
        r.Bytes(b.nrmL, 3);
        unsigned char tail[6];
        r.Bytes(tail, 6);
        b.colL = tail[0], b.colU = tail[1], b.aux = tail[2], b.spare = tail[3], b.attrL = tail[4],
        b.attrU = tail[5];
        b.bz = r.U32();
    }
    const size_t start = version == 0 ? 8 : 4;
    allZero = std::all_of(p + start, p + RecordSize(version), [](unsigned char c) { return c == 0; });
    return more;
}

// Hands the grid, boards, items and placement read into `from` to `to`, whose own grid is released; the
// tag and the tile budget stay those of `to`, its extension's other state (workers, pipeline) is kept.
void AdoptGrid(SLbass& to, SLbass& from) {
    BassReleaseGrid(&to);
    SLbassExt& t = *to.pExt;
    SLbassExt& f = *from.pExt;
    std::swap(t.pTileChain, f.pTileChain);
    std::swap(t.pBoards, f.pBoards);
    std::swap(t.pTileState, f.pTileState);
    t.nTileCntX = f.nTileCntX;
    t.nTileCntY = f.nTileCntY;
    t.nTileCnt = f.nTileCnt;
    t.dInvTileSize = f.dInvTileSize;
    t.dZScale = f.dZScale;
    t.dZStep = f.dZStep;
    t.nChainHead = f.nChainHead;
    t.nChainLen = f.nChainLen;
    t.nChgMinX = f.nChgMinX;
    SLbassExt* const ext = to.pExt;
    char tag[sizeof to.szTag];
    std::memcpy(tag, to.szTag, sizeof tag);
    const double item0 = to.dItem0;
    to = from;
    to.pExt = ext;
    std::memcpy(to.szTag, tag, sizeof tag);
    to.dItem0 = item0;
}

} // namespace

long slWriteFileBass(const wchar_t* path, const SLbass* bass, long mode, long version) {
    if (!bass || !bass->pExt) return -1;
    // Only the two current record versions can be written; anything else is refused
    // before the file is touched, so an existing file is never truncated for nothing.
    if ((version != 1 && version != 2) || (mode != 0 && mode != 1)) return -8;
    if (!path) return -5;
    // Appending adds to a file the caller is writing; a section of its own is written beside the
    // target and replaces it only when complete, so a failed write keeps the former file.
    const std::string native = platform::NativePath(path);
    platform::UniqueFd appended(mode == 0 ? ::open(native.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC) : -1);
    platform::ReplacingFile replacing;
    const int out = mode == 0 ? appended.get() : replacing.Open(path) ? replacing.get() : -1;
    if (out < 0) return -7;

    Writer head;
    char magic[kMagicSize] = {};
    std::snprintf(magic, sizeof magic, "BASS_IOH_%08lx", static_cast<unsigned long>(version));
    head.Bytes(magic, kMagicSize);
    WriteHeader(head, *bass);
    if (!platform::WriteAll(out, head.buf.data(), head.buf.size())) return -8;

    const SLbassExt* e = bass->pExt;
    const size_t recSize = RecordSize(version);
    Writer block;
    block.buf.reserve(kBlockRecords * recSize);
    size_t inBlock = 0;
    auto put = [&](uint32_t flag, const BassBar& b) -> bool {
        PutRecord(block, version, flag, b);
        if (++inBlock == kBlockRecords) {
            if (!platform::WriteAll(out, block.buf.data(), block.buf.size())) return false;
            block.buf.clear();
            inBlock = 0;
        }
        return true;
    };
    // A cleared stock keeps its grid without boards: its tiles are written empty, so that the
    // section still holds a record for every tile the header's grid has.
    const BassBarList none;
    for (int32_t t = 1; t <= e->nTileCnt; ++t) {
        // A tile's X board then its Y board, every record but the tile's last flagged "more".
        const BassBarList& xb = e->pBoards ? e->pBoards->xBoards[t] : none;
        const BassBarList& yb = e->pBoards ? e->pBoards->yBoards[t] : none;
        const size_t count = xb.size() + yb.size();
        if (count == 0) {
            if (!put(0, BassBar{})) return -8;
            continue;
        }
        size_t i = 0;
        for (const BassBarList* board : {&xb, &yb})
            for (const BassBar& b : *board)
                if (!put(++i < count ? 1u : 0u, b)) return -8;
    }
    if (!platform::WriteAll(out, block.buf.data(), block.buf.size())) return -8;
    if (mode == 1 && !replacing.Commit()) return -8;
    return 0;
}

int slReadFileBass(const wchar_t* path, int offset, int* endOffset, SLbass* target, int /*unused*/,
                   wchar_t headerOnly) {
    if (!target || !target->pExt) return -1;
    if (!path) return -5;
    platform::UniqueFd fd(::open(platform::NativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return -7;
    if (::lseek(fd.get(), offset, SEEK_SET) < 0) return -9;

    unsigned char magic[kMagicSize];
    if (platform::ReadUpTo(fd.get(), magic, kMagicSize) != static_cast<ssize_t>(kMagicSize) ||
        std::memcmp(magic, "BASS_IOH_", 9) != 0)
        return -9;
    char digits[10] = {};
    std::memcpy(digits, magic + 9, 9);
    char* end = nullptr;
    unsigned long parsed = std::strtoul(digits, &end, 16);
    if (end == digits || *end != '\0') parsed = 0;
    const long version = static_cast<long>(parsed & 0xFFFF);
    if (version != 0 && version != 1 && version != 2) return -9;

    SLbass file{};
    std::vector<unsigned char> head(version == 0 ? kOldHeaderSize : kHeaderSize);
    if (platform::ReadUpTo(fd.get(), head.data(), head.size()) != static_cast<ssize_t>(head.size()))
        return -9;
    Reader r(head.data(), head.size());
    r.Bytes(file.szTag, 12);
    if (version == 0) {
        file.szTag[11] = 0; // a zero-terminated tag of at most 11 characters
        r.Seek(16);
        ReadBody(r, file);
        r.Seek(936);
        file.FormMin = r.Pos();
        file.FormMax = r.Pos();
        file.dFormFactor = r.F64();
        r.Seek(12600);
        file.FormOrigin = r.Pos();
        file.FormShift = r.Pos();
    } else {
        ReadBody(r, file);
        file.FormMin = r.Pos();
        file.FormMax = r.Pos();
        file.dFormFactor = r.F64();
        file.FormOrigin = r.Pos();
        file.FormShift = r.Pos();
    }
    if (std::memcmp(file.szTag, "BASS", 4) != 0) return -13;
    if (std::memcmp(file.szTag + 4, target->szTag + 4, 8) > 0) return -11;
    // A corner, extent or placement that is not a number is a damaged header: forming on it would
    // give a grid without a usable height scale (a stock whose volume is not a number).
    if (!HeaderFinite(file)) return -9;

    // The section is read into a stock of its own: a damaged or cut-off section leaves the caller's
    // grid, material and factor as they were, and only a whole one replaces them.
    const std::unique_ptr<SLbass, SLbass* (*)(SLbass*)> fresh(slCreateBass(), slDestroyBass);
    if (!fresh) return -6;
    SLbass* const bass = fresh.get();
    std::memcpy(bass->szTag, target->szTag, sizeof bass->szTag);
    bass->dItem0 = target->dItem0;
    bass->dFactor = std::clamp(file.dFormFactor, 0.1, 10.0);
    if (std::isnan(file.dFormFactor)) bass->dFactor = 1.0;
    // Every tile takes at least one record: a grid with more tiles than the rest of the file holds
    // records is a damaged header, refused before the grid's boards are allocated.
    struct stat st {};
    const off_t here = ::lseek(fd.get(), 0, SEEK_CUR);
    if (::fstat(fd.get(), &st) != 0 || here < 0) return -9;
    const double records = static_cast<double>(st.st_size - here) / static_cast<double>(RecordSize(version));
    auto fits = [records](double dx, double dy, double pitch) {
        auto fewest = [pitch](double d) { return d > 0.0 ? std::trunc(d / pitch) + 1.0 : 1.0; };
        return !(pitch > 0.0) || fewest(dx) * fewest(dy) <= records;
    };
    // Restore the grid the stock was made on (its pitch and corner are in the file);
    // re-deriving it from the forming rule would misplace every tile of a stock that
    // was laid on another stock's grid. The forming rule remains the fallback.
    int rc = -514;
    const qxpos ext{file.FormMax.x - file.FormOrigin.x, file.FormMax.y - file.FormOrigin.y,
                    file.FormMax.z - file.FormOrigin.z};
    if (file.dTileSize > 0.0 && std::isfinite(file.dTileSize)) {
        if (!fits(ext.x, ext.y, file.dTileSize)) return -9;
        BassReleaseGrid(bass);
        rc = BassSetupGrid(bass, ext.x, ext.y, ext.z, file.dTileSize, file.FormMin, file.FormMax,
                           file.FormOrigin);
    }
    if (rc != 0) {
        const double dx = file.FormMax.x - file.FormMin.x, dy = file.FormMax.y - file.FormMin.y;
        if (!fits(dx, dy, BassFormPitch(bass, dx, dy))) return -9;
        if (slFormBass(bass, &file.FormMin, &file.FormMax) != 0) return -6;
    }
    if (!bass->pExt->pBoards) return -6;
    bass->BassOriginInBody = file.BassOriginInBody;
    bass->MinInBody = file.MinInBody;
    bass->MaxInBody = file.MaxInBody;
    bass->BodyOriginInWorld = file.BodyOriginInWorld;
    bass->BassOriginInWorld = {file.BassOriginInBody.x + file.BodyOriginInWorld.x,
                               file.BassOriginInBody.y + file.BodyOriginInWorld.y,
                               file.BassOriginInBody.z + file.BodyOriginInWorld.z};
    bass->mRot = file.mRot;
    if (headerOnly) {
        AdoptGrid(*target, *bass);
        return 0;
    }

    SLbassExt* e = bass->pExt;
    const size_t recSize = RecordSize(version);
    std::vector<unsigned char> block(kBlockRecords * recSize);
    size_t have = 0, at = 0;
    off_t blockAt = ::lseek(fd.get(), 0, SEEK_CUR);
    bool ended = false;
    auto next = [&](BassBar& b, bool& allZero, bool& more) -> int {
        if (at == have) {
            if (ended) return 1;
            blockAt = ::lseek(fd.get(), 0, SEEK_CUR);
            const ssize_t n = platform::ReadUpTo(fd.get(), block.data(), block.size());
            if (n < 0 || blockAt < 0) return -1;
            const size_t whole = static_cast<size_t>(n) / recSize, part = static_cast<size_t>(n) % recSize;
            if (whole == 0) {
                // A partial record where one is needed means the section was cut off.
                if (part != 0) return 2;
                ended = true;
                return 1;
            }
            // The section may be followed by other data: the bytes past the last whole record
            // are read again with the next block.
            if (part != 0 && ::lseek(fd.get(), -static_cast<off_t>(part), SEEK_CUR) < 0) return -1;
            have = whole;
            at = 0;
        }
        more = GetRecord(block.data() + at * recSize, version, b, allZero);
        ++at;
        return 0;
    };
    std::vector<BassBar> tile;
    for (int32_t t = 1; t <= e->nTileCnt; ++t) {
        tile.clear();
        BassBar b;
        bool allZero = false, more = false;
        int rcr = next(b, allZero, more);
        if (rcr < 0) return -9;
        if (rcr > 0) return -9; // truncated: tiles are missing
        if (more || !allZero) {
            tile.push_back(b);
            while (more) {
                rcr = next(b, allZero, more);
                if (rcr != 0) return -9;
                tile.push_back(b);
            }
        }
        // Every cut and build leaves well-formed lists behind; any other list comes from a damaged
        // file and would give wrong volumes and failing cuts later.
        if (BassCheckBoardList(tile) != 0) return -9;
        if (std::any_of(tile.begin(), tile.end(), [](const BassBar& x) { return BarRawWidth(x) > kBassMarkedFull; }))
            return -9;
        const auto split = std::partition_point(
            tile.begin(), tile.end(), [](const BassBar& x) { return (x.aux & BassAux::XBoard) != 0; });
        e->pBoards->xBoards[t].assign(tile.begin(), split);
        e->pBoards->yBoards[t].assign(split, tile.end());
    }
    // The section ends after its last record, wherever the last block read stopped.
    if (endOffset) *endOffset = static_cast<int>(blockAt + static_cast<off_t>(at * recSize));
    for (int32_t t = 1; t <= e->nTileCnt; ++t)
        slOptimModelBass(bass, t);
    AdoptGrid(*target, *bass);
    return 0;
}
