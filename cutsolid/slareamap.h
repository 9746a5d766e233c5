// A regular 3-D grid of cells over an axis-aligned box: the cell of a point, the cells a segment passes
// through with its entry and exit points, and GL drawing of cells and of the grid's outer surface.
#pragma once

#include <vector>

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

class CUTSOLID_API CSlAreaMap {
public:
    CSlAreaMap();
    CSlAreaMap& operator=(const CSlAreaMap& other);

    void Initialize();
    // Cell counts along x, y, z; counts that are not positive are kept. Effective at the next BuildArea.
    void SetAreaCnt(long nx, long ny, long nz);
    void BuildArea(qxpos& min, qxpos& max);
    long GetAreaCount();
    void GetMinMax(qxpos& min, qxpos& max);
    // Index of the cell holding p (points on an inner boundary belong to the lower cell), -1 outside.
    long GetIndex(qxpos& p);
    void GetIndexSegment(qxpos p0, qxpos p1, std::vector<long>& cells);
    // 2 with the entry and exit points when the segment passes through the cell, else 0.
    long GetCrossPosSegment(long index, qxpos p0, qxpos p1, qxpos* enter, qxpos* leave);
    // Faces of one cell (index >= 0) or of every cell (index < 0) as GL quads with outward normals.
    void Draw(long index);
    void DrawContours();

    qxpos m_min;
    qxpos m_max;
    long m_count;
    long m_nx, m_ny, m_nz;
    double m_dx, m_dy, m_dz;
    double m_tolerance;

private:
    long GetIndex(long ix, long iy, long iz);
    int GetXYZ(long index, long& ix, long& iy, long& iz);
    void GetXYZ(qxpos& p, long& ix, long& iy, long& iz);
    long GetAreaMinMax(long index, qxpos& min, qxpos& max);
    int SegmentXArea(long index, qxpos p0, qxpos p1, qxpos* enter, qxpos* leave);
    void DrawBox(qxpos& min, qxpos& max, long faces);
};
