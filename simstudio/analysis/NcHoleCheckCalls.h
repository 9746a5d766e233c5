// The hole check's kernel calls wired to nckernel's exports and its hole comparison object.
#pragma once

#include "simstudio/analysis/HoleCheckCalls.h"

class NcHoleCheckCalls : public HoleCheckCalls {
public:
    void Init(int rebuild) override;
    std::vector<HoleCheckDirection> HoleDirections() override;
    long SetCurrentHoleDir(long direction, long hole) override;
    long Exec(const std::vector<long>& layers) override;
    bool GetResult(std::vector<HoleCheckResult>& out) override;
    void SetCurrentResult(long row) override;
    bool GetCurrentProcessParam(std::vector<long>& tools) override;
    void SetCurrentProcess(long index) override;
    long GetErrorCount() override;
    double SetTolerance(double tolerance) override;
    double GetTolerance() override;
    void SetShowHole(int on) override;
    long InitHoleState(long value) override;
    long TermHoleReport() override;
    void SetDxfShown(bool on) override;
    void SetDxfCurrentLayer(long layer) override;
    std::vector<HoleCheckLayer> DxfLayers() override;
    long DxfCircleCenterCount(long layer) override;
};
