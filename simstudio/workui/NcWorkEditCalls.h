// The work edit's kernel calls wired to nckernel's exports.
#pragma once

#include "simstudio/workui/WorkEditCalls.h"

class NcWorkEditCalls : public WorkEditCalls {
public:
    long guiInitWorkEdit(tagGUIPackParams* pack) override;
    long guiWorkEdit(int16_t type, long item, long value, const WorkEditPoint& point,
                     const WorkEditPoint& angles) override;
    long guiResetWorkEdit(long item, int16_t restore) override;
    long guiSaveTmpWrkWorkEdit(long item) override;
    void guiDeleteTmpWrkWorkEdit() override;
    bool guiIsValidWorkEditScrap(long item) override;
    long guiSaveWorkEdit(long item, const wchar_t* path) override;
    long guiTermWorkEdit() override;
    void guiShowAxisWorkEdit(const WorkEditPoint* point) override;
    long guiPropertyWorkEdit(tagGUIPackParams* pack) override;
    long guiCalcCenterPosWorkEdit(tagGUIPackParams* pack) override;
    long guiGetAllItemCntWJ() override;
    std::vector<WorkItemEntry> guiGetWorkParamsWJ(long count) override;
    long guiGetPathName(tagGUIPackParams* pack) override;
    wchar_t guiCheckStdWrk(const wchar_t* path) override;
    void guiGetColor(tagGUIPackParams* pack) override;
    long guiTermPreview(long view, long kind) override;
    long guiFileSaveWrk(long id, long mode, const wchar_t* path) override;
    long guiFileSaveWrkForBatch(long id, long mode, const wchar_t* path) override;
};
