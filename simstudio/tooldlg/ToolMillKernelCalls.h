// The milling tool dialog's and the holder page's kernel calls wired to nckernel's exports.
#pragma once

#include "simstudio/tooldlg/ToolHolderParam.h"
#include "simstudio/tooldlg/ToolMillCalls.h"

// Adds no data members, so an instance costs nothing to create, and two instances act on the same
// kernel state. ToolMillModel reaches the kernel through the base interface, which lets another
// implementation take this one's place.
class ToolMillKernelCalls : public ToolMillCalls {
public:
    long guiSetNextToolItem(long channel, long mode, long number, const wchar_t* name) override;
    long guiExistToollist(long channel, long kind, long number, const wchar_t* name) override;
    long guiAddToollist(long channel, long kind, long number, const wchar_t* name) override;
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override;
    long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override;
    void guiGetOptimParams(tagGUIPackParams* pack) override;
    long guiGetToolLibList(long kind, long id, tagGUIPackParams* pack) override;
    long guiAddToolLibList(long kind, long id, tagGUIPackParams* pack) override;
    long guiGetToolLibListEmptyID(long kind) override;
    long guiInitPreviewToolData() override;
    long guiSetPreviewToolParam(unsigned long flags, tagGUIPackParams* pack) override;
    long guiSetPreviewTool() override;
    long guiCheckMillParams() override;
    long guiSetMinMaxPreview(long view, long mode, long kind, int16_t keep) override;
    long guiTermPreview(long view, long kind) override;
    // Copies the preset list into the caller's array on success, so the caller never holds the
    // kernel's own pointer.
    long guiGetToolDefineParams(long index, int16_t* defined, ToolPresetValues* values) override;
    double guiUpdateDrillParam(long id, double diameter, double pointAngle, double pointLength,
                               double length) override;
    long guiExistHolderlist(long channel, long id) override;
    long guiSetNextHolderItem(long channel, long mode, long id) override;
    // Has no points parameter, in contrast to the holder class below; the tool dialog takes only
    // numbers such as the holder's length from the pack.
    long guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack) override;
    void guiSetMinToolDia() override;
    void guiAddStation(long channel, tagGUIPackParams* pack) override;
    int guiGetTimeSetting() override;
    std::wstring TimeText(double minutes, const std::wstring& format) override;
};

// The holder page's counterpart. Some methods share their names with the tool class but carry the
// outline points as well, and the library store also takes their count. The point buffers remain
// the caller's property.
class ToolHolderKernelCalls : public ToolHolderCalls {
public:
    long guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack, double* points) override;
    long guiSetCurHolderlistData(long channel, unsigned long flags, tagGUIPackParams* pack, double* points) override;
    long guiGetToolLibList(long kind, long id, tagGUIPackParams* pack, double* points) override;
    long guiAddToolLibList(long kind, long id, tagGUIPackParams* pack, double* points, long count) override;
    long guiSetPreviewHolderParam(long channel, unsigned long flags, tagGUIPackParams* pack, double* points) override;
    long guiSetPreviewHolder() override;
    long guiCheckHolderParams() override;
    ToolHolderCombCalls* CombineCalls() override;
    OutlineDxfCalls* DxfCalls() override;
};
