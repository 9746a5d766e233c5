// The tool-list pane's and dialog's kernel calls wired to nckernel's exports.
#pragma once

#include "simstudio/tooldlg/ToolListCalls.h"

// Has no data members, so instances are interchangeable: what sorting, positioning and view calls
// change lies behind the global functions, and two instances act on the same kernel state. The
// override on each method makes the compiler reject a signature that drifts from ToolListCalls.
class NcToolListCalls : public ToolListCalls {
public:
    long guiGetTUDCnt() override;
    long guiSetSortToolList(long list, long mode, std::int16_t letter) override;
    long guiSetSortHolderList(long list, long mode) override;
    // Offers points but not the kernel function's last two pointers, which the implementation sets
    // to null.
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack, double* points) override;
    long guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack, double* points) override;
    void guiSortToollist(long list) override;
    tagToolView* guiTool_CreateView(long list) override;
    tagToolView* guiTool_GetView(long list) override;
    void guiTool_FreeView() override;
    void guiTool_SetViewShowMode(long list, std::uint32_t mask) override;
    void guiTool_SetFlags(tagToolViewItem* item, std::uint32_t flags) override;
    void guiTool_Delete(long list) override;
    void guiTool_Switch(long list, long a, long b) override;
    long guiLoadTolFile(long list, const wchar_t* path, std::int16_t view, bool append) override;
    long guiSaveTolFile(long list, const wchar_t* path) override;
    long guiGetPathName(tagGUIPackParams* pack) override;
    long guiCheckDefaultHolder(long list) override;
    double guiGetToolSettingCoordRotY(long list) override;
    void guiSetMinToolDia() override;
    long guiTool_CheckAllExistHolder(long list) override;
    void guiTermToolLib() override;
    long guiSetNextHolderItem(long list, long mode, long id) override;
    long guiGetToolDefineParams(long index, std::int16_t* set, double** values) override;
    long guiSetToolDefineParams(long index, const double* values) override;
    int guiGetTimeSetting() override;
    // Returns a string the caller owns, whereas guiGetLayerName writes into a buffer the caller
    // supplies.
    std::wstring TimeText(double minutes, const std::wstring& format) override;
    long guiGetMaxLayerCnt() override;
    long guiGetLayerName(long index, wchar_t* name) override;
};
