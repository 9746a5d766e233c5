// The kernel's side of the hole check: its one hole comparison object, the hole display and the DXF
// layers the comparison may take. The program wires it to nckernel (NcHoleCheckCalls); tests fake it.
// The default bodies behave like a kernel without holes and without a drawing.
#pragma once

#include <string>
#include <vector>

struct HoleCheckDirection {
    double i = 0, j = 0, k = 0;
    long holes = 0;
};

// One row of a comparison as the kernel gives it.
struct HoleCheckResult {
    long direction = -1;
    long hole = -1; // program hole within the direction; -1 for a centre without hole
    long dxf = -1;  // circle centre; -1 for a hole without centre
    bool match = false;
    double x = 0, y = 0, z = 0;
    long number = 0;
};

// What the layer page reads of one DXF layer record.
struct HoleCheckLayer {
    std::wstring name;
    bool shown = false;
};

class HoleCheckCalls {
public:
    virtual ~HoleCheckCalls() = default;

    // The comparison object (CQxHoleCompare).
    virtual void Init(int /*rebuild*/) {}
    virtual std::vector<HoleCheckDirection> HoleDirections() { return {}; }
    virtual long SetCurrentHoleDir(long /*direction*/, long /*hole*/) { return -1; }
    virtual long Exec(const std::vector<long>& /*layers*/) { return -1; }
    virtual bool GetResult(std::vector<HoleCheckResult>& out) {
        out.clear();
        return false;
    }
    virtual void SetCurrentResult(long /*row*/) {}
    virtual bool GetCurrentProcessParam(std::vector<long>& tools) {
        tools.clear();
        return false;
    }
    virtual void SetCurrentProcess(long /*index*/) {}
    virtual long GetErrorCount() { return -1; }
    virtual double SetTolerance(double /*tolerance*/) { return 0.01; }
    virtual double GetTolerance() { return 0.01; }

    // The hole display and the drawing.
    virtual void SetShowHole(int /*on*/) {}
    virtual long InitHoleState(long /*value*/) { return -1; }
    virtual long TermHoleReport() { return 0; }
    virtual void SetDxfShown(bool /*on*/) {}
    virtual void SetDxfCurrentLayer(long /*layer*/) {}
    virtual std::vector<HoleCheckLayer> DxfLayers() { return {}; }
    virtual long DxfCircleCenterCount(long /*layer*/) { return 0; }
};
