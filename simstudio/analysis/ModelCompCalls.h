// The kernel's exports that the model comparison dialogs call, as one interface: the program wires it
// to nckernel (NcModelCompCalls), tests record the calls. The default bodies behave like a kernel that
// is not there.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <string>
#include <vector>

struct ModelCompPoint {
    double x = 0;
    double y = 0;
    double z = 0;
    bool operator==(const ModelCompPoint&) const = default;
};

// What a work item choice shows of one work item.
struct ModelCompWorkItem {
    long id = 0;
    std::wstring name;
};

class ModelCompCalls {
public:
    virtual ~ModelCompCalls() = default;
    virtual void guiGetModelComp(tagGUIPackParams* /*pack*/) {}
    virtual long guiSetDesignModelComp(tagGUIPackParams* /*pack*/) { return -1; }
    virtual void guiSetTolModelComp(tagGUIPackParams* /*pack*/) {}
    virtual void guiGetMinTolModelComp(double* /*tolerance*/) {}
    virtual void guiSetTargetIDModelComp(long /*target*/) {}
    virtual void guiSetAreaModelComp(bool /*on*/, long /*divisions*/, const ModelCompPoint& /*min*/,
                                     const ModelCompPoint& /*max*/) {}
    virtual void guiSetShowElmModelComp(long /*flags*/) {}
    virtual long guiGetModelCompMinMax(ModelCompPoint* /*min*/, ModelCompPoint* /*max*/) { return -1; }
    virtual long guiGetRubberBandAreaModelComp(long /*view*/, ModelCompPoint* /*min*/, ModelCompPoint* /*max*/) {
        return -1;
    }
    // 1 with the highest gouge and uncut bands reached, 0 while the kernel holds no result.
    virtual long guiGetResultModelComp(long* /*gouge*/, long* /*uncut*/) { return 0; }
    virtual void guiTermModelComp() {}
    // The number of work items over all set-ups, and their records in list order.
    virtual long guiGetAllItemCntWJ() { return 0; }
    virtual std::vector<ModelCompWorkItem> guiGetWorkParamsWJ(long /*count*/) { return {}; }

    // The SOLID and TURN editions' dialog.
    virtual long guiLoadModelInfo(const wchar_t* /*path*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual void guiInitProgressWJ(tagGUIPackParams* /*pack*/) {}
    virtual long guiFileSaveWrk(long /*id*/, long /*mode*/, const wchar_t* /*path*/) { return -1; }
    virtual long guiFileSaveWrkForBatch(long /*id*/, long /*mode*/, const wchar_t* /*path*/) { return -1; }
    virtual long guiFileOpenWrk(long /*id*/, const wchar_t* /*path*/) { return -1; }
};
