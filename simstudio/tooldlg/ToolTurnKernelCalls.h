// The turning tool dialog's and the holder dialog's kernel calls wired to nckernel's exports.
#pragma once

#include "simstudio/tooldlg/ToolHolderModel.h"
#include "simstudio/tooldlg/ToolTurnModel.h"

// Holds no data of its own, so one object can serve several users; whatever state the calls build
// up lies in the kernel and is shared between all instances. The override marks let the compiler
// catch a signature that drifts from ToolTurnCalls, which would otherwise leave the dialog on the
// base's version.
class ToolTurnKernelCalls : public ToolTurnCalls {
public:
    long guiSetPreviewToolParam(unsigned long flags, tagGUIPackParams* pack, double* points) override;
    long guiSetPreviewBite() override;
    long guiCheckBiteParams() override;
    long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack, double* points) override;
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack, double* points) override;
    long guiAddToolLibList(long kind, long id, tagGUIPackParams* pack, double* points, long count) override;
    long guiGetToolLibList(long kind, long id, tagGUIPackParams* pack, double* points) override;
    double guiGetToolSettingCoordRotY(long channel) override;
    long guiGetToolSettingCoordNose(long channel, long nose) override;
    long guiGetToolSettingCoordNoseInv(long channel, long nose) override;
    void guiGetToolSettingCoordPos(long channel, qxpos* point) override;
    void guiGetToolSettingCoordPosInv(long channel, qxpos* point) override;
    long guiGetMcLatheOnOff() override;
    ToolTurnSwitches CommandSwitches() override;
    // The holder side reaches the drawing import through an object of this class too, so a change
    // to these calls affects both dialogs.
    long guiBeginGetPosDXF(long maxElements) override;
    long guiReadDxfFile(const wchar_t* path) override;
    long guiGetMaxLayerCnt() override;
    long guiGetLayerName(long index, wchar_t* name) override;
    long guiLoadDxfPosForTool(long kind, long layer) override;
    long guiGetDxfPos(double* values, long count, long* index, long kind) override;
    long guiEndGetPosDXF() override;
};

// Stateless like the class above. The add call hands the kernel's result back to the dialog, while
// the shape call returns nothing, so the dialog learns of no failure from it.
class ToolHolderDialogKernelCalls : public ToolHolderDialogCalls {
public:
    long guiAddHolderlist(long channel, long id) override;
    void guiInitHolderShape(long channel, long id) override;
};
