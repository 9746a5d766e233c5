// The kernel's exports that the stock editing and stock erase dialogs call, as one interface: the
// program wires it to nckernel (NcWorkEditCalls), tests record the calls. The default bodies behave
// like a kernel that is not there: every call fails.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <cstdint>
#include <string>
#include <vector>

// A point or three angles as the work edit passes them.
struct WorkEditPoint {
    double x = 0;
    double y = 0;
    double z = 0;
    bool operator==(const WorkEditPoint&) const = default;
};

// What the item choice shows of one work item.
struct WorkItemEntry {
    long id = 0;
    std::wstring name;
};

class WorkEditCalls {
public:
    virtual ~WorkEditCalls() = default;

    virtual long guiInitWorkEdit(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiWorkEdit(int16_t /*type*/, long /*item*/, long /*value*/, const WorkEditPoint& /*point*/,
                             const WorkEditPoint& /*angles*/) {
        return -1;
    }
    virtual long guiResetWorkEdit(long /*item*/, int16_t /*restore*/) { return -1; }
    virtual long guiSaveTmpWrkWorkEdit(long /*item*/) { return -1; }
    virtual void guiDeleteTmpWrkWorkEdit() {}
    virtual bool guiIsValidWorkEditScrap(long /*item*/) { return false; }
    virtual long guiSaveWorkEdit(long /*item*/, const wchar_t* /*path*/) { return -1; }
    virtual long guiTermWorkEdit() { return -1; }
    // Null removes the marker.
    virtual void guiShowAxisWorkEdit(const WorkEditPoint* /*point*/) {}
    virtual long guiPropertyWorkEdit(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiCalcCenterPosWorkEdit(tagGUIPackParams* /*pack*/) { return -1; }

    // The number of work items over all set-ups.
    virtual long guiGetAllItemCntWJ() { return 0; }
    // Up to `count` work items of every set-up, in list order.
    virtual std::vector<WorkItemEntry> guiGetWorkParamsWJ(long /*count*/) { return {}; }

    virtual long guiGetPathName(tagGUIPackParams* /*pack*/) { return -1; }
    virtual wchar_t guiCheckStdWrk(const wchar_t* /*path*/) { return 0; }
    // crColor[i] = palette colour i for the first lValue[7] entries.
    virtual void guiGetColor(tagGUIPackParams* /*pack*/) {}
    virtual long guiTermPreview(long /*view*/, long /*kind*/) { return -1; }
    virtual long guiFileSaveWrk(long /*id*/, long /*mode*/, const wchar_t* /*path*/) { return -1; }
    virtual long guiFileSaveWrkForBatch(long /*id*/, long /*mode*/, const wchar_t* /*path*/) { return -1; }
};
