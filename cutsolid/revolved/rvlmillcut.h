// Carrying milling cuts of the dexel stock into a revolved profile: the stock swept round the turning
// axis into an occupancy grid over axial position and radius, the outline traced on it, and the profile
// stretches that left the outline replaced by the traced outline.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "cutsolid/slrevolved.h"

struct SLbass;

namespace cutsolid::revolved {

// One segment of a traced outline in profile coordinates (z along the axis, x the radius).
struct MillCutSegment {
    double z0, x0, z1, x1;
    uint8_t color;
};
using MillCutPolyline = std::vector<MillCutSegment>;

class CGrid2DBTR {
public:
    static constexpr uint8_t kMaterial = 1;
    static constexpr uint8_t kOutline = 2;
    static constexpr uint8_t kNearProfile = 4;
    static constexpr uint8_t kSearched = 8;
    static constexpr uint8_t kChained = 16;

    // Cells of pitch `pitch` covering zLow .. zHigh along the axis and 0 .. rMax in radius.
    CGrid2DBTR(double zLow, double zHigh, double rMax, double pitch);

    // Fills the cells from the stock's boards, swept round its body Z axis; 0 or a job's error.
    long InputBass(const SLbass* stock, double zMin, double zMax);
    // Moore-neighbour trace of the outer outline from the cell of (z, x); 0 when it closed, else -1.
    int TraceOutline(double z, double x);
    // Replaces the profile stretches that left the traced outline; 0 or -1.
    int ApplyProfile(tagRvls* rvl);
    // Outline cells away from the profile from (column, row) on, as a polyline; true when not empty.
    bool TraceSpan(int column, int row, MillCutPolyline& out);
    // Nearest outline cell, along outline cells near the profile, that is not near it; -1 when none.
    int FindDeparture(int cell);

    // Calls f(column, row) for the edge-connected cells from the cell of (z0, r0) to that of (z1, r1);
    // cells may lie outside the grid.
    template <class F> void Walk(double z0, double r0, double z1, double r1, F&& f) const;
    // Marks the cells a radial segment crosses in the given grids.
    void Fill(double z0, double r0, double z1, double r1, uint8_t colour, uint8_t* cells,
              uint8_t* colours) const;

    bool In(int c, int r) const { return c >= 0 && c < cols && r >= 0 && r < rows; }
    int Index(int c, int r) const { return c + r * cols; }

    int32_t cols = 0, rows = 0, size = 0;
    double pitch = 0, originZ = 0, originR = 0;
    std::vector<uint8_t> cells, colors;
    bool traced = false;

private:
    struct Run {
        int count, dir;
    };
    void BuildChain(int c0, int r0, const std::vector<Run>& runs, uint8_t colour, MillCutPolyline& out) const;
};

// Direction table of the neighbour walks: clockwise with Z to the right and the radius up.
inline constexpr int kDirColumn[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
inline constexpr int kDirRow[8] = {1, 1, 1, 0, -1, -1, -1, 0};

// Replaces the profile from element S to element E by the polyline P; the element that carries the rest
// of a split element when S = E, else null. Profile elements given back to the pool are appended to
// `released` when it is set.
tagRvlForms* ReplaceRvlSpan(tagRvlForms* S, tagRvlForms* E, const MillCutPolyline& P, double tol,
                            std::vector<tagRvlForms*>* released = nullptr);
// A line element from the pool, (z0, x0) to (z1, x1).
tagRvlForms* NewRvlLine(double z0, double x0, double z1, double x1, uint8_t color);

template <class F> void CGrid2DBTR::Walk(double z0, double r0, double z1, double r1, F&& f) const {
    auto index = [&](double v, double origin) { return static_cast<int>(std::trunc((v - origin) / pitch)); };
    const int cz0 = index(z0, originZ), cr0 = index(r0, originR);
    const int cz1 = index(z1, originZ), cr1 = index(r1, originR);
    f(cz0, cr0);
    const double dz = z1 - z0, dr = r1 - r0;
    if (std::fabs(dz) < 1e-10 && std::fabs(dr) < 1e-10) return;
    const bool zMajor = std::fabs(dz) > std::fabs(dr);
    // Major axis a, minor axis b.
    const double a0 = zMajor ? z0 : r0, b0 = zMajor ? r0 : z0;
    const double da = zMajor ? dz : dr, db = zMajor ? dr : dz;
    const double oa = zMajor ? originZ : originR, ob = zMajor ? originR : originZ;
    int i = zMajor ? cz0 : cr0, j = zMajor ? cr0 : cz0;
    const int iEnd = zMajor ? cz1 : cr1, jEnd = zMajor ? cr1 : cz1;
    const int step = da > 0 ? 1 : -1;
    const double slope = db / da;
    auto yield = [&](int major, int minor) {
        if (zMajor)
            f(major, minor);
        else
            f(minor, major);
    };
    while (i != iEnd) {
        const double border = oa + (step > 0 ? i + 1 : i) * pitch;
        const int jb = static_cast<int>(std::trunc((b0 + (border - a0) * slope - ob) / pitch));
        if (jb != j) {
            j = jb;
            yield(i, j);
        }
        i += step;
        yield(i, j);
    }
    if (jEnd != j) yield(iEnd, jEnd);
}

} // namespace cutsolid::revolved
