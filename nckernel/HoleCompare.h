#pragma once

// The check of drilled holes against a drawing: the holes of one hole direction are paired with the
// circle centres of chosen DXF layers that lie on their axes within a tolerance; holes without a
// centre and centres without a hole are the errors. The kernel keeps one instance
// (guiGetHoleCompareInstance); the hole-check dialog, the settings and the view drawing share it.

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"
#include "toolform/qxlholelist.h"

#include <memory>
#include <vector>

struct tagGUIPackParams;
struct QxViewCtx;

class NCKERNEL_API CQxHolePos {
public:
    virtual ~CQxHolePos() = default;
    virtual void Clear() { positions.clear(); }

    std::vector<qxpos> positions;
};

// The circle centres of one comparison, in the order they were collected.
class NCKERNEL_API CQxDxfHolePos : public CQxHolePos {};

// One row of a comparison.
struct qxHoleCompResult {
    long direction = -1; // index of the compared hole direction
    long hole = -1;      // the hole among the holes of that direction, in walk order; -1 for a lone centre
    long dxf = -1;       // the matched or lone circle centre; -1 for a hole without one
    bool match = false;
    qxpos position{}; // the centre when there is one, else the hole's position
    long number = 0;  // the hole's running number; lone centres follow the largest one
};

class NCKERNEL_API CQxHoleCompare {
public:
    CQxHoleCompare() = default;
    CQxHoleCompare(const CQxHoleCompare& other);
    CQxHoleCompare& operator=(const CQxHoleCompare& other);
    virtual ~CQxHoleCompare();

    // Drops the rows and centres; with rebuild, takes the directions of the kernel's hole list (kept
    // when there is none). The current indices and the error count stay.
    void Init(int rebuild);
    // Keeps a tolerance above 1e-10; the tolerance in force.
    double SetTolerance(double tolerance);
    double GetTolerance() const { return m_tolerance; }
    void SetCurrentProcess(long index) { m_currentProcess = index; }
    // Errors of the last comparison, -1 before the first.
    long GetErrorCount() const { return m_errorCount; }
    // Makes the direction current and marks its holes for the views (state 1, the given hole 3): -1
    // for an invalid direction, else 0.
    long SetCurrentHoleDir(long direction, long hole);
    // The directions' vectors in the pack's second double area (counted by lValue[6]) and the hole
    // count of each direction that has holes in the int slots (counted by lValue[0]); the number of
    // directions.
    long GetHoleDirParam(tagGUIPackParams& pack);
    // Compares the current direction's holes with the circle centres of the layers: 0, or -1 for an
    // invalid direction, no hole list or a direction without holes.
    long Exec(const std::vector<long>& layers);
    // The rows in number order; false (and an empty vector) without rows or current direction.
    bool GetResult(std::vector<qxHoleCompResult>& out) const;
    // Makes the row current and marks its hole; an invalid row clears the current row.
    void SetCurrentResult(long row);
    // The current row's mark, green for a match, red for an error, in the view's frame being drawn.
    void DrawComparePos(QxViewCtx* view);
    // The current process of the current row's hole, or null.
    tagHoleProcess* GetCurrentProcess();
    // The tool numbers of the current row's hole's processes in order; false without such a hole.
    bool GetCurrentProcessParam(std::vector<long>& tools);

private:
    void BuildComparePos(const std::vector<long>& layers);
    bool ValidDirection() const;
    const qxHoleCompResult* CurrentRow() const;

    std::vector<tagHoleDir> m_holeDirs;
    std::vector<qxHoleCompResult> m_results;
    std::unique_ptr<CQxDxfHolePos> m_dxfPositions;
    long m_currentDir = -1;
    long m_currentResult = -1;
    long m_currentProcess = -1;
    double m_tolerance = 0.01;
    long m_errorCount = -1;
};
