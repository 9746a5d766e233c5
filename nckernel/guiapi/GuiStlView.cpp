// The STL view's model: its own STL reader (ASCII and binary, two passes: count, then fill one block),
// the placement matrices, and the writer of the placed model with the optional division in two.
#include "nckernel/GuiStlView.h"
#include "nckernel/guiapi/StlViewPreview.h"

#include "cadbridge/cadbridge.h"
#include "common/QxFile.h"
#include "common/QxFormat.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slutil.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/guiapi/GuiFilesInternal.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/views/ViewDraw.h"
#include "platform/FileSystem.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kProgressMessage = 1527;
constexpr int kCountPass = 0x001;
constexpr int kFillPass = 0x100;
constexpr uint16_t kReadBinary = 0x0001;
constexpr uint16_t kWriteBinary = 0x0010;
constexpr int kFieldInverseStl = 17, kFieldIeeeStl = 19, kFieldAsciiStl = 20, kFieldBinaryStl = 21;
constexpr double kPi = 3.14159265358979323846;

using Vec = std::array<double, 3>;

struct STLViewModel {
    int32_t count = 0;
    qxpos min{0, 0, 0}, max{0, 0, 0};
    std::vector<float> facets; // count x (A, B, C, N), 12 floats each
};

struct STLViewState {
    std::unique_ptr<STLViewModel> model;
    double t[3] = {}, r[3] = {};
    double R[16] = {}, M[16] = {}, display[16] = {};
    uint16_t format = 0;
    int divisionAxis = -1;
    double divisionPosition = 0;
    std::wstring out1, out2, workingCopy;
    bool writing = false;
    std::FILE* o1 = nullptr;
    std::FILE* o2 = nullptr;
    // The siblings the open outputs are written to; each replaces its target once the read ends well.
    std::wstring partial1, partial2;
    int32_t c1 = 0, c2 = 0;
    int32_t progressTotal = 0;
    // Per read.
    int32_t counted = 0;
    bool firstVertex = true;
};

STLViewState g_stl;

constexpr long Origin(long place, long index) {
    return (index << 24) | place;
}

long Fail(long code, long index, const std::wstring& word) {
    SetMessageWordText(word);
    PostNcMessage(code, 0, Origin(283, index), 0);
    return -1;
}

void Identity(double m[16]) {
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0 : 0.0;
}

void Multiply(const double a[16], const double b[16], double out[16]) {
    double t[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            t[4 * i + j] = 0;
            for (int k = 0; k < 4; ++k)
                t[4 * i + j] += a[4 * i + k] * b[4 * k + j];
        }
    std::copy_n(t, 16, out);
}

// Column-vector rotations about a fixed axis (0 X, 1 Y, 2 Z), angle in degrees.
void Rotation(int axis, double degrees, double m[16]) {
    Identity(m);
    const double c = std::cos(degrees * kPi / 180.0), s = std::sin(degrees * kPi / 180.0);
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    m[4 * u + u] = c, m[4 * u + v] = -s;
    m[4 * v + u] = s, m[4 * v + v] = c;
}

// R = Rz Ry Rx, T the translation, M = R T; the display matrix is M column by column.
void BuildSTLViewMatrices() {
    double rx[16], ry[16], rz[16], t[16];
    Rotation(0, g_stl.r[0], rx);
    Rotation(1, g_stl.r[1], ry);
    Rotation(2, g_stl.r[2], rz);
    Multiply(rz, ry, g_stl.R);
    Multiply(g_stl.R, rx, g_stl.R);
    Identity(t);
    t[3] = g_stl.t[0], t[7] = g_stl.t[1], t[11] = g_stl.t[2];
    Multiply(g_stl.R, t, g_stl.M);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            g_stl.display[4 * j + i] = g_stl.M[4 * i + j];
}

Vec Place(const double m[16], const Vec& p, bool translate) {
    Vec out;
    for (int i = 0; i < 3; ++i)
        out[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + (translate ? m[4 * i + 3] : 0.0);
    return out;
}

Vec Unit(const Vec& n) {
    const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    return l < 1e-10 ? n : Vec{n[0] / l, n[1] / l, n[2] / l};
}

void ResetSTLViewState(bool deleteCopy) {
    g_stl.format = 0;
    std::fill(std::begin(g_stl.t), std::end(g_stl.t), 0.0);
    std::fill(std::begin(g_stl.r), std::end(g_stl.r), 0.0);
    Identity(g_stl.R);
    Identity(g_stl.M);
    Identity(g_stl.display);
    if (deleteCopy && !g_stl.workingCopy.empty()) {
        platform::RemoveFile(g_stl.workingCopy);
        g_stl.workingCopy.clear();
    }
}

// ---- output ----

void PutFloat(std::FILE* f, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    const unsigned char b[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    std::fwrite(b, 1, 4, f);
}

// Text lines end in CR LF, as the format's text mode writes them.
void PutLine(std::FILE* f, const char* text) {
    std::fputs(text, f);
    std::fputs("\r\n", f);
}

void WriteSTLViewFacet(std::FILE* f, Vec n, Vec a, Vec b, Vec c) {
    // Tiny negatives print as positive zeros.
    for (Vec* v : {&n, &a, &b, &c})
        for (double& x : *v)
            if (x > -1e-10 && x < 0) x = -x;
    if (g_stl.format & kWriteBinary) {
        for (const Vec* v : {&n, &a, &b, &c})
            for (double x : *v)
                PutFloat(f, static_cast<float>(x));
        const unsigned char attribute[2] = {0, 0};
        std::fwrite(attribute, 1, 2, f);
        return;
    }
    char line[160];
    std::snprintf(line, sizeof line, "  FACET NORMAL %f %f %f ", n[0], n[1], n[2]);
    PutLine(f, line);
    PutLine(f, "    OUTER LOOP ");
    for (const Vec* v : {&a, &b, &c}) {
        std::snprintf(line, sizeof line, "      VERTEX   %f %f %f ", (*v)[0], (*v)[1], (*v)[2]);
        PutLine(f, line);
    }
    PutLine(f, "    ENDLOOP ");
    PutLine(f, "  ENDFACET ");
}

// Written beside the target and renamed over it at the end: a read that stops on an error or a
// cancel leaves an earlier file of that name as it was.
std::wstring PartialName(const std::wstring& target) {
    return target + L".~part";
}

std::FILE* OpenOutput(std::wstring& path, const std::wstring& fallback, std::wstring& partial) {
    if (path.empty()) path = fallback;
    std::FILE* f = std::fopen(platform::NativePath(PartialName(path)).c_str(), "wb");
    if (f == nullptr) return nullptr;
    partial = PartialName(path);
    if (g_stl.format & kWriteBinary) {
        const unsigned char zeros[84] = {};
        std::fwrite(zeros, 1, 84, f);
    } else {
        std::fputs("SOLID\r\n", f);
    }
    return f;
}

// Closes both outputs; false when a write or the close failed.
bool CloseOutputs() {
    bool ok = true;
    for (std::FILE** f : {&g_stl.o1, &g_stl.o2})
        if (*f != nullptr) {
            ok = std::ferror(*f) == 0 && ok;
            ok = std::fclose(*f) == 0 && ok;
            *f = nullptr;
        }
    return ok;
}

// Moves each written sibling onto its target when keep is set, else removes it. A target that cannot
// be replaced is reported as an output that could not be opened.
void SettleOutputs(bool keep) {
    const std::pair<std::wstring*, const std::wstring*> outputs[] = {{&g_stl.partial1, &g_stl.out1},
                                                                    {&g_stl.partial2, &g_stl.out2}};
    for (const auto& [partial, target] : outputs) {
        if (partial->empty()) continue;
        if (keep) {
            std::error_code ec;
            std::filesystem::rename(platform::NativePath(*partial), platform::NativePath(*target), ec);
            if (ec) {
                SetMessageWordText(*target);
                SetMessageOrigin(0x0100015F);
                platform::RemoveFile(*partial);
            }
        } else {
            platform::RemoveFile(*partial);
        }
        partial->clear();
    }
}

long OpenSTLViewOutput() {
    g_stl.c1 = g_stl.c2 = 0;
    const size_t cut = g_stl.workingCopy.find_last_of(L"\\/");
    const std::wstring folder = cut == std::wstring::npos ? L"" : g_stl.workingCopy.substr(0, cut + 1);
    const bool divided = g_stl.divisionAxis >= 0;
    if (divided && g_stl.out1.empty()) {
        g_stl.out1 = folder + L"stlout-1.stl";
        g_stl.out2 = folder + L"stlout-2.stl";
    }
    g_stl.o1 = OpenOutput(g_stl.out1, folder + L"stlout.stl", g_stl.partial1);
    if (g_stl.o1 != nullptr && divided)
        g_stl.o2 = OpenOutput(g_stl.out2, folder + L"stlout-2.stl", g_stl.partial2);
    if (g_stl.o1 == nullptr || (divided && g_stl.o2 == nullptr)) {
        const std::wstring failed = g_stl.o1 == nullptr ? g_stl.out1 : g_stl.out2;
        CloseOutputs();
        SettleOutputs(false);
        g_stl.writing = false;
        SetMessageWordText(failed);
        SetMessageOrigin(0x0100015F);
        return -5;
    }
    return 0;
}

void FinishOutput(std::FILE* f, int32_t count) {
    if (f == nullptr) return;
    if (g_stl.format & kWriteBinary) {
        unsigned char header[84] = {};
        const char* text = "Binary STL file written by MILVOX/MILVOX Kiv";
        std::memcpy(header, text, std::strlen(text));
        for (int i = 0; i < 4; ++i)
            header[80 + i] = static_cast<unsigned char>(static_cast<uint32_t>(count) >> (8 * i));
        std::fseek(f, 0, SEEK_SET);
        std::fwrite(header, 1, 84, f);
    } else {
        PutLine(f, "ENDSOLID ");
    }
}

// Where the edge p -> q meets the plane of the division axis; false when it does not.
bool EdgeHit(const Vec& p, const Vec& q, Vec& hit) {
    const int k = g_stl.divisionAxis;
    const double d = g_stl.divisionPosition;
    if (p[k] == q[k] || d < std::min(p[k], q[k]) || d > std::max(p[k], q[k])) return false;
    const double s = (d - p[k]) / (q[k] - p[k]);
    for (int i = 0; i < 3; ++i)
        hit[i] = p[i] + (q[i] - p[i]) * s;
    return true;
}

void WriteSide(bool low, const Vec& n, const Vec& a, const Vec& b, const Vec& c) {
    WriteSTLViewFacet(low ? g_stl.o1 : g_stl.o2, n, a, b, c);
    ++(low ? g_stl.c1 : g_stl.c2);
}

void SplitSTLViewFacet(const Vec& n, const Vec& a, const Vec& b, const Vec& c) {
    const int k = g_stl.divisionAxis;
    const double d = g_stl.divisionPosition;
    const auto low = [k, d](const Vec& v) { return v[k] <= d; };
    Vec ab, bc, ca;
    const bool hitAB = EdgeHit(a, b, ab), hitBC = EdgeHit(b, c, bc), hitCA = EdgeHit(c, a, ca);
    const int hits = hitAB + hitBC + hitCA;
    if (hits < 2) {
        WriteSide(low(a), n, a, b, c);
        return;
    }
    if (hits == 3) {
        // A vertex on the plane while the opposite edge crosses it: the facet goes whole to the side
        // of its centre, so that the two files together still hold every facet.
        const Vec centre{(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
        WriteSide(low(centre), n, a, b, c);
        return;
    }
    if (!hitAB) { // lone vertex C
        WriteSide(low(c), n, c, ca, bc);
        WriteSide(!low(c), n, a, b, bc);
        WriteSide(!low(c), n, bc, ca, a);
    } else if (!hitBC) { // lone vertex A
        WriteSide(low(a), n, a, ab, ca);
        WriteSide(!low(a), n, b, c, ca);
        WriteSide(!low(a), n, ca, ab, b);
    } else { // lone vertex B
        WriteSide(low(b), n, b, bc, ab);
        WriteSide(!low(b), n, c, a, ab);
        WriteSide(!low(b), n, ab, bc, c);
    }
}

// ---- reading ----

struct ReadPass {
    int mode = 0;
    int32_t units = 0;
    int32_t step = 1;
};

// Progress of the filling pass; false when the host cancelled the read.
bool Progress(ReadPass& pass) {
    ++pass.units;
    if (!(pass.mode & kFillPass)) return true;
    if (pass.units != 1 && pass.units % pass.step != 0) return true;
    const int32_t total = std::max(g_stl.progressTotal, 1);
    PostKernelNotification(kProgressMessage, static_cast<uintptr_t>(int64_t{pass.units} * 100 / total), 0);
    if (WorkBuildCancelRequested() != 0) {
        guiProgressCancelWJ(0);
        return false;
    }
    return true;
}

// A raised work-build failure ends the read like a cancel.
bool WorkBuildFailed() {
    return BuildFailureFlag() != 0;
}

void Widen(const Vec& p) {
    STLViewModel& m = *g_stl.model;
    if (g_stl.firstVertex) {
        m.min = m.max = qxpos{p[0], p[1], p[2]};
        g_stl.firstVertex = false;
        return;
    }
    m.min = qxpos{std::min(m.min.x, p[0]), std::min(m.min.y, p[1]), std::min(m.min.z, p[2])};
    m.max = qxpos{std::max(m.max.x, p[0]), std::max(m.max.y, p[1]), std::max(m.max.z, p[2])};
}

Vec TakeVertex(const ReadPass& pass, Vec p) {
    if (g_stl.writing) p = Place(g_stl.M, p, true);
    if (pass.mode & kCountPass) Widen(p);
    return p;
}

void StoreFacet(const ReadPass& pass, const Vec& n, const Vec& a, const Vec& b, const Vec& c) {
    if (!(pass.mode & kFillPass)) return;
    STLViewModel& m = *g_stl.model;
    if (g_stl.counted >= m.count) return;
    float* f = &m.facets[static_cast<size_t>(g_stl.counted) * 12];
    for (const Vec* v : {&a, &b, &c, &n})
        for (double x : *v)
            *f++ = static_cast<float>(x);
}

void EndFacet(const Vec& n, const Vec& a, const Vec& b, const Vec& c) {
    if (g_stl.writing) {
        if (g_stl.divisionAxis >= 0)
            SplitSTLViewFacet(n, a, b, c);
        else
            WriteSide(true, n, a, b, c);
    }
    ++g_stl.counted;
}

bool ProbeBinary(const std::wstring& path, bool& binary) {
    const KernelParamFields& f = GetParamFields();
    if (f.flags[kFieldBinaryStl]) {
        binary = true;
        return true;
    }
    if (f.flags[kFieldAsciiStl]) {
        binary = false;
        return true;
    }
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    if (!in) return false;
    unsigned char buffer[162] = {};
    in.read(reinterpret_cast<char*>(buffer), 160);
    for (int i = 0; i < 160; ++i)
        if (buffer[i] == '\t') buffer[i] = ' ';
    buffer[160] = buffer[161] = '\n';
    int end = 0;
    while (end < 160 && buffer[end] != '\n' && buffer[end] > 3)
        ++end;
    int second = end + 1;
    if (second < 160 && buffer[second] == ' ')
        while (second < 160 && buffer[second] == ' ')
            ++second;
    const auto starts = [&buffer](int at, const char* word) {
        return at + std::strlen(word) <= 162 && std::memcmp(buffer + at, word, std::strlen(word)) == 0;
    };
    const bool solid = starts(0, "solid") || starts(0, "SOLID") || starts(0, " solid") || starts(0, " SOLID");
    const bool facet = second <= 160 && (starts(second, "facet") || starts(second, "FACET"));
    binary = !(solid && facet);
    return true;
}

int Keyword(const wchar_t* word) {
    static const struct {
        const wchar_t* lower;
        const wchar_t* upper;
        int code;
    } kWords[] = {{L"end", L"END", 9000},         {L"solid", L"SOLID", 1000},     {L"endsolid", L"ENDSOLID", 1009},
                  {L"facet", L"FACET", 2000},     {L"normal", L"NORMAL", 2001},   {L"endfacet", L"ENDFACET", 2009},
                  {L"outer", L"OUTER", 3000},     {L"loop", L"LOOP", 3001},       {L"endloop", L"ENDLOOP", 3009},
                  {L"vertex", L"VERTEX", 5000}};
    for (const auto& w : kWords)
        if (std::wcscmp(word, w.lower) == 0 || std::wcscmp(word, w.upper) == 0) return w.code;
    return 0;
}

long ReadAscii(ReadPass& pass) {
    CQxFile file;
    if (!file.OpenForRead(g_stl.workingCopy.c_str())) {
        SetMessageWordText(g_stl.workingCopy);
        SetMessageOrigin(0x0100015F);
        return -5;
    }
    std::unique_ptr<tagSLitem[]> items(new tagSLitem[SL_ITEM_COUNT]);
    const bool inverse = GetParamFields().flags[kFieldInverseStl] != 0;
    Vec normal{0, 0, 1};
    Vec slots[4] = {};
    int vertices = 0;
    std::wstring line;
    while (file.ReadLine(line)) {
        if (!Progress(pass)) return -1;
        if (WorkBuildFailed()) return -1;
        wchar_t buffer[256];
        const size_t n = std::min<size_t>(line.size(), 255);
        std::copy_n(line.c_str(), n, buffer);
        buffer[n] = 0;
        const int words = slGetItem(buffer, items.get(), L'#');
        if (words <= 0) continue;
        int code = Keyword(items[0]);
        if (code == 9000) {
            const int second = words >= 2 ? Keyword(items[1]) : 0;
            code = second == 1000 ? 1009 : second == 2000 ? 2009 : second == 3001 ? 3009 : 0;
            if (code == 0) return Fail(-1807, 2, line);
        }
        switch (code) {
        case 1000:
        case 1009:
            break;
        case 2000:
            if (words < 5) return Fail(-1800, 3, line);
            if (Keyword(items[1]) != 2001) return Fail(-1800, 4, line);
            normal = Vec{ParseDouble(items[2]), ParseDouble(items[3]), ParseDouble(items[4])};
            if (inverse) normal[2] = -normal[2];
            normal = Unit(normal);
            if (g_stl.writing) normal = Place(g_stl.R, normal, false);
            break;
        case 3000:
            if (words < 2) return Fail(-1801, 5, line);
            if (Keyword(items[1]) != 3001) return Fail(-1801, 6, line);
            vertices = 0;
            break;
        case 5000:
            if (words < 4) return Fail(-1802, 7, line);
            if (vertices >= 4) return Fail(-1803, 8, line);
            slots[vertices++] = TakeVertex(pass, Vec{ParseDouble(items[1]), ParseDouble(items[2]), ParseDouble(items[3])});
            break;
        case 3009:
            StoreFacet(pass, normal, slots[0], slots[1], slots[2]);
            break;
        case 2009:
            EndFacet(normal, slots[0], slots[1], slots[2]);
            normal = Vec{0, 0, 1};
            break;
        default:
            return Fail(-1807, 9, line);
        }
    }
    return 0;
}

float GetFloat(const unsigned char* b, bool reversed) {
    uint32_t bits = reversed ? (uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3])
                             : (uint32_t{b[3]} << 24 | uint32_t{b[2]} << 16 | uint32_t{b[1]} << 8 | b[0]);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

long ReadBinary(ReadPass& pass) {
    std::ifstream in(platform::NativePath(g_stl.workingCopy), std::ios::binary);
    if (!in) return Fail(-3, 10, g_stl.workingCopy);
    char header[84];
    if (!in.read(header, 80)) return Fail(-7, 11, g_stl.workingCopy);
    if (!in.read(header + 80, 4)) return Fail(-7, 12, g_stl.workingCopy);
    const bool reversed = GetParamFields().flags[kFieldIeeeStl] != 0;
    unsigned char record[50];
    for (;;) {
        if (WorkBuildFailed()) return -1;
        Vec groups[4];
        int read = 0;
        for (; read < 4; ++read) {
            if (!in.read(reinterpret_cast<char*>(record), 12)) break;
            if (!Progress(pass)) return -1;
            for (int i = 0; i < 3; ++i)
                groups[read][i] = GetFloat(record + 4 * i, reversed);
            if (read > 0 && std::isnan(groups[read][0])) return Fail(-1804, 13, g_stl.workingCopy);
        }
        if (read < 4) return 0; // a short read ends the file: a partial record is dropped
        in.read(reinterpret_cast<char*>(record), 2);
        Vec n = groups[0];
        if (g_stl.writing) n = Place(g_stl.R, n, false);
        n = Unit(n);
        const Vec a = TakeVertex(pass, groups[1]), b = TakeVertex(pass, groups[2]), c = TakeVertex(pass, groups[3]);
        StoreFacet(pass, n, a, b, c);
        EndFacet(n, a, b, c);
        if (!in) return 0;
    }
}

int ReadSTLViewFile(int mode) {
    bool binary = false;
    if (!ProbeBinary(g_stl.workingCopy, binary)) return static_cast<int>(Fail(-3, 1, g_stl.workingCopy));
    g_stl.format = static_cast<uint16_t>(binary ? (g_stl.format | kReadBinary) : (g_stl.format & ~kReadBinary));
    ReadPass pass;
    pass.mode = mode;
    pass.step = std::max(g_stl.progressTotal / 20, 1);
    g_stl.counted = 0;
    g_stl.firstVertex = true;
    if (g_stl.writing) {
        if (const long r = OpenSTLViewOutput(); r != 0) return static_cast<int>(r);
    }
    const long r = binary ? ReadBinary(pass) : ReadAscii(pass);
    if (mode & kCountPass) g_stl.progressTotal = pass.units;
    if (g_stl.writing) {
        if (r == 0) {
            FinishOutput(g_stl.o1, g_stl.c1);
            FinishOutput(g_stl.o2, g_stl.c2);
        }
        const bool written = CloseOutputs();
        if (r == 0 && !written) {
            SetMessageWordText(g_stl.out1);
            SetMessageOrigin(0x0100015F);
        }
        SettleOutputs(r == 0 && written);
    }
    return static_cast<int>(r);
}

std::wstring WorkingCopyName(const std::wstring& source) {
    std::wstring folder = GetNcKernelSettings().appDataFolder;
    if (folder.empty()) platform::GetTempFolder(folder);
    if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
    const std::filesystem::path p(platform::NativePath(source));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return folder + platform::WideFromNative(p.stem().string() + stamp + p.extension().string());
}

int LoadSTLViewModel(const wchar_t* path) {
    if (path != nullptr) {
        ResetSTLViewState(true);
        const std::wstring copy = WorkingCopyName(path);
        if (std::filesystem::exists(platform::NativePath(path)) && !platform::CopyFileReplace(path, copy, false))
            return static_cast<int>(Fail(-3, 1, copy));
        g_stl.workingCopy = copy;
    }
    g_stl.model = std::make_unique<STLViewModel>();
    int r = ReadSTLViewFile(kCountPass);
    if (r != 0) return r;
    g_stl.writing = false;
    STLViewModel& m = *g_stl.model;
    m.count = g_stl.counted;
    try {
        m.facets.assign(static_cast<size_t>(m.count) * 12, 0.0f);
    } catch (const std::bad_alloc&) {
        return static_cast<int>(Fail(-100, 15, g_stl.workingCopy));
    }
    const qxpos min = m.min, max = m.max;
    r = ReadSTLViewFile(kFillPass);
    m.min = min, m.max = max; // the extents are the counting pass's
    return r;
}

} // namespace

long guiLoadSTLView(const wchar_t* path) {
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    double a = 0, b = 0;
    std::wstring text;
    guiGetOCCSTEPParam(a, b, text);
    wchar_t stl[260] = {};
    {
        OCCExecute converter(a, b);
        if (converter.Perform(path, stl, 1) == -1) return -1;
    }
    return LoadSTLViewModel(stl);
}

long guiSaveSTLView(int16_t scale, const wchar_t* path1, const wchar_t* path2) {
    if (path1 == nullptr) return -1;
    // A path cut to its slot would name another file: it is refused as an output that cannot be opened.
    for (const wchar_t* path : {path1, path2})
        if (path != nullptr && !FitsPathSlot(path)) {
            SetMessageWordText(path);
            SetMessageOrigin(0x0100015F);
            return 0;
        }
    g_stl.out1 = path1;
    g_stl.out2 = path2 != nullptr ? std::wstring(path2) : std::wstring();
    BuildSTLViewMatrices();
    if (g_stl.model == nullptr) PostNcMessage(-3, 0, Origin(232, 0), 0);
    double kept[16];
    std::copy_n(g_stl.M, 16, kept);
    if (scale != 0) {
        double s[16];
        Identity(s);
        s[0] = s[5] = s[10] = 10.0;
        Multiply(s, g_stl.M, g_stl.M);
    }
    g_stl.writing = true;
    LoadSTLViewModel(nullptr);
    g_stl.writing = false;
    std::copy_n(kept, 16, g_stl.M);
    return 0;
}

long guiSetTransParamSTLView(const double* tx, const double* ty, const double* tz, const double* rx, const double* ry,
                             const double* rz) {
    const double* given[6] = {tx, ty, tz, rx, ry, rz};
    for (int i = 0; i < 3; ++i) {
        if (given[i] != nullptr) g_stl.t[i] = *given[i];
        if (given[3 + i] != nullptr) g_stl.r[i] = *given[3 + i];
    }
    BuildSTLViewMatrices();
    return 0;
}

long guiGetInfoSTLView(long* count, qxpos* max, qxpos* min) {
    if (g_stl.model == nullptr) return -1;
    if (count != nullptr) *count = g_stl.model->count;
    if (max != nullptr) *max = g_stl.model->max;
    if (min != nullptr) *min = g_stl.model->min;
    return 0;
}

long guiSetDivOutParamSTLView(double position, long axis) {
    if (axis < -1 || axis > 2) return -1;
    g_stl.divisionPosition = position;
    g_stl.divisionAxis = static_cast<int>(axis);
    return 0;
}

void gui_reset_showSTL() {
    ResetSTLViewState(false);
    LoadSTLViewModel(nullptr);
}

int16_t guiGetFormatSTLView() {
    return static_cast<int16_t>(g_stl.format);
}

void guiSetFormatSTLView(int16_t format) {
    g_stl.format = static_cast<uint16_t>((format & 1) ? (g_stl.format | kWriteBinary) : (g_stl.format & ~kWriteBinary));
}

void DrawSTLViewModel() {
    const STLViewModel* m = g_stl.model.get();
    if (m == nullptr) return;
    SetSolidRenderState(nullptr);
    slSetColor(3);
    glPushMatrix();
    glMultMatrixd(g_stl.display);
    for (int32_t i = 0; i < m->count; ++i) {
        const float* f = &m->facets[static_cast<size_t>(i) * 12];
        glBegin(GL_POLYGON);
        glNormal3f(f[9], f[10], f[11]);
        glVertex3f(f[0], f[1], f[2]);
        glVertex3f(f[3], f[4], f[5]);
        glVertex3f(f[6], f[7], f[8]);
        glEnd();
    }
    glPopMatrix();
    SetLineRenderState();
}

long FitPreviewToSTLModel(QxViewCtx* view) {
    const STLViewModel* m = g_stl.model.get();
    const double box[6] = {m ? m->min.x : -100, m ? m->min.y : -100, m ? m->min.z : -100,
                           m ? m->max.x : 100,  m ? m->max.y : 100,  m ? m->max.z : 100};
    if (view == nullptr) return 0;
    // The model's box serves this fit only; other views keep the scene's.
    ViewFitBoxScope fit(box);
    FitViewToScene(view);
    return 0;
}

void BeginSTLViewPreview() {
    g_stl.workingCopy.clear();
    ResetSTLViewState(false);
}

void EndSTLViewPreview() {
    g_stl.model.reset();
    ResetSTLViewState(true);
}
