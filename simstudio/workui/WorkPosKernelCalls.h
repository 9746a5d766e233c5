// The work-position choice's kernel calls wired to nckernel's exports.
#pragma once

#include "simstudio/workui/WorkPosModel.h"

class WorkPosKernelCalls : public WorkPosCalls {
public:
    long WorkCount() override;
    std::vector<WorkPosRow> WorkRecords(long count) override;
    WorkPosPoint CentreDiff(long id, long top) override;
    double ZHeight(double x, double y) override;
};
