// Cuts the sample program's contour into a dexel block stock and checks the removed volume.
//
// There is no NC interpreter yet: this reads only the absolute G00/G01 X/Y/Z words of the
// program (modal, as the sample writes them) and steps a flat end mill along each move.
#include "cutting.h"

#include "common/QxCharConverter.h"
#include "common/QxFile.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/NcDataWordParser.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

void Print(const std::wstring& text) {
    static CQxCharConverter utf8(65001);
    std::fputs(utf8.FromWide(text + L"\n").c_str(), stdout);
}

std::wstring Number(double v, int decimals = 3) {
    wchar_t buf[64];
    std::swprintf(buf, 64, L"%.*f", decimals, v);
    return buf;
}

// The tool positions of the program's linear moves, in program coordinates.
std::vector<qxpos> ReadMoves(const std::wstring& path) {
    std::vector<qxpos> points;
    CQxFile in(932);
    if (!in.OpenForRead(path.c_str())) return points;
    qxpos at{0, 0, 50};
    bool linear = false;
    std::wstring line, word;
    while (in.ReadLine(line)) {
        CNcDataWordParser parser;
        parser.SetTarget(line.c_str(), static_cast<long>(line.size()));
        bool moved = false;
        const long count = parser.GetCount();
        for (long n = 0; n + 1 < count; ++n) {
            if (!parser.IsCharWord(n) || !parser.IsNumberWord(n + 1)) continue;
            parser.GetWord(n, word);
            std::wstring value;
            parser.GetWord(n + 1, value);
            const double v = std::wcstod(value.c_str(), nullptr);
            if (word == L"G") {
                if (v == 0 || v == 1) linear = true;
                if (v != 0 && v != 1 && v != 90 && v != 54 && v != 17 && v != 40 && v != 49 && v != 80 &&
                    v != 43)
                    linear = false;
            } else if (word == L"X") {
                at.x = v, moved = true;
            } else if (word == L"Y") {
                at.y = v, moved = true;
            } else if (word == L"Z") {
                at.z = v, moved = true;
            }
        }
        if (moved && linear) points.push_back(at);
    }
    return points;
}

// Board lines at origin + k * pitch that fall on 0 .. length.
long LinesOn(double origin, double pitch, double length) {
    return static_cast<long>(std::floor((length - origin) / pitch) - std::ceil(-origin / pitch)) + 1;
}

// Why the built block does not measure its nominal volume. The X boards sample the block on lines
// across Y, the Y boards on lines across X, one tile pitch apart; each line stands for a strip one
// pitch wide, so each family measures the block as (lines on it) * pitch long in its direction, and
// the volume is the mean of the two. Widths on a line are exact to 1/1024 of a tile.
void ExplainBuiltVolume(const SLbass* stock, double sx, double sy, double sz, double built) {
    const double d = stock->dTileSize;
    const long acrossX = LinesOn(stock->BassOriginInBody.x, d, sx);
    const long acrossY = LinesOn(stock->BassOriginInBody.y, d, sy);
    const double spanX = acrossX * d, spanY = acrossY * d;
    const double sampled = (spanY * sx + spanX * sy) / 2.0 * sz;
    Print(L"   why: the boards sample the block on lines " + Number(d, 4) +
          L" mm apart (the tile pitch), each standing for a strip that wide:");
    Print(L"   " + std::to_wstring(acrossX) + L" lines on the " + Number(sx, 0) + L" mm side stand for " +
          Number(spanX, 4) + L" mm, " + std::to_wstring(acrossY) + L" on the " + Number(sy, 0) +
          L" mm side for " + Number(spanY, 4) + L" mm,");
    Print(L"   so the block measures " + Number(sampled, 1) + L" mm3 (" + Number(sampled - sx * sy * sz, 1) +
          L" from the tile pitch); widths rounded to 1/1024 of a tile add " + Number(built - sampled, 2) +
          L" mm3");
}

} // namespace

bool CutSampleProgram(const std::wstring& program, const StockBlock& block,
                      const std::wstring& outputFolder) {
    Print(L"== Cutting: " + program);
    const std::vector<qxpos> path = ReadMoves(program);
    if (path.size() < 2) {
        Print(L"   no moves read");
        return false;
    }
    Print(L"   " + std::to_wstring(path.size()) + L" tool positions from G00/G01 blocks");

    // The job's block, placed by its lower corner; the sample's block holds the whole swept contour.
    const qxpos origin{block.x0, block.y0, block.z0};
    const double sx = block.x1 - block.x0, sy = block.y1 - block.y0, sz = block.z1 - block.z0;
    SLbass* stock = slCreateBass();
    if (!stock || slDbgBuildBassBox(stock, sx, sy, sz, 1, origin) != 0) {
        Print(L"   building the stock failed");
        slDestroyBass(stock);
        return false;
    }
    const double before = slVolumeBass(stock);
    Print(L"   stock of the job, " + Number(sx, 0) + L" x " + Number(sy, 0) + L" x " + Number(sz, 0) +
          L" from (" + Number(block.x0, 0) + L", " + Number(block.y0, 0) + L", " + Number(block.z0, 0) +
          L"): built volume " + Number(before, 1) + L" mm3, nominal " + Number(sx * sy * sz, 1) + L" mm3");
    ExplainBuiltVolume(stock, sx, sy, sz, before);

    // T01: flat end mill, diameter 10, 40 long, tip at the tool position.
    const double radius = 5.0;
    tagfacets* tool = slCylinderFacets(2 * radius, 40);
    if (!tool) {
        Print(L"   building the tool failed");
        slDestroyBass(stock);
        return false;
    }
    slInitSubtSizeBass(stock);
    const auto start = std::chrono::steady_clock::now();
    const double step = 0.25;
    long placements = 0;
    int status = 0;
    for (size_t i = 1; i < path.size() && status >= 0; ++i) {
        const qxpos a = path[i - 1], b = path[i];
        const double length =
            std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
        const long steps = std::max(1L, static_cast<long>(std::ceil(length / step)));
        for (long s = 1; s <= steps && status >= 0; ++s) {
            const double t = static_cast<double>(s) / steps;
            tagSLm4x4s place;
            slM4x4pTransn(&place, a.x + (b.x - a.x) * t - origin.x, a.y + (b.y - a.y) * t - origin.y,
                          a.z + (b.z - a.z) * t - origin.z);
            const int rc = slSubtBass(stock, tool, &place);
            if (rc < 0) status = rc;
            ++placements;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    slDestroyFacets(tool);
    if (status < 0) {
        Print(L"   cutting failed with status " + std::to_wstring(status));
        slDestroyBass(stock);
        return false;
    }
    const double after = slVolumeBass(stock);
    double cut = 0;
    slGetBassCutVolume(stock, &cut);
    // A disc of radius 5 swept around the 50 x 30 rectangle, 2 deep: rounded outer
    // rectangle minus the inner one.
    const double expected = 2.0 * ((50 * 30 + 2 * (50 + 30) * radius + kPi * radius * radius) -
                                   (50 - 2 * radius) * (30 - 2 * radius));
    const double removed = before - after;
    Print(L"   " + std::to_wstring(placements) + L" tool placements in " + Number(seconds, 2) + L" s");
    Print(L"   removed " + Number(removed, 1) + L" mm3, counted cut volume " + Number(cut, 1) +
          L" mm3, swept volume of the contour " + Number(expected, 1) + L" mm3");

    const std::wstring file = outputFolder + L"/O1000-stock.bas";
    bool ok = std::fabs(removed - expected) < 0.02 * expected;
    if (slWriteFileBass(file.c_str(), stock, 1, 2) < 0) {
        Print(L"   writing " + file + L" failed");
        ok = false;
    } else {
        SLbass* back = slCreateBass();
        int end = 0;
        const int rc = slReadFileBass(file.c_str(), 0, &end, back, 944, 0);
        const double reread = rc >= 0 ? slVolumeBass(back) : -1;
        Print(L"   stock model written to " + file + L"; read back: volume " + Number(reread, 1) + L" mm3");
        ok = ok && rc >= 0 && std::fabs(reread - after) < 1e-6 * after;
        slDestroyBass(back);
    }
    slDestroyBass(stock);
    Print(ok ? L"   cut as expected" : L"   the cut DIFFERS from the expected volume");
    return ok;
}
