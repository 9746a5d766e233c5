// The kernel's exports that the tool-list pane and the tool-list setting dialog call, as one
// interface: the program wires it to nckernel (NcToolListCalls), tests script it. The default
// bodies behave like a kernel without tool lists: every call fails or finds nothing.
#pragma once

#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiToolView.h"

#include <cstdint>
#include <string>

class ToolListCalls {
public:
    virtual ~ToolListCalls() = default;

    virtual long guiGetTUDCnt() { return 0; }
    // Sorted walks; 1 while the walk has a current entry (which the Get exports then read).
    virtual long guiSetSortToolList(long /*list*/, long /*mode*/, std::int16_t /*letter*/) { return 0; }
    virtual long guiSetSortHolderList(long /*list*/, long /*mode*/) { return 0; }
    virtual long guiGetCurToollistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/, double* /*points*/) {
        return -1;
    }
    virtual long guiGetCurHolderlistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/, double* /*points*/) {
        return -1;
    }

    virtual void guiSortToollist(long /*list*/) {}
    virtual tagToolView* guiTool_CreateView(long /*list*/) { return nullptr; }
    virtual tagToolView* guiTool_GetView(long /*list*/) { return nullptr; }
    virtual void guiTool_FreeView() {}
    virtual void guiTool_SetViewShowMode(long /*list*/, std::uint32_t /*mask*/) {}
    virtual void guiTool_SetFlags(tagToolViewItem* /*item*/, std::uint32_t /*flags*/) {}
    virtual void guiTool_Delete(long /*list*/) {}
    virtual void guiTool_Switch(long /*list*/, long /*a*/, long /*b*/) {}

    virtual long guiLoadTolFile(long /*list*/, const wchar_t* /*path*/, std::int16_t /*view*/, bool /*append*/) {
        return -1;
    }
    virtual long guiSaveTolFile(long /*list*/, const wchar_t* /*path*/) { return -1; }
    virtual long guiGetPathName(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiCheckDefaultHolder(long /*list*/) { return -1; }
    virtual double guiGetToolSettingCoordRotY(long /*list*/) { return 0; }
    virtual void guiSetMinToolDia() {}
    virtual long guiTool_CheckAllExistHolder(long /*list*/) { return 0; }
    virtual void guiTermToolLib() {}

    // The pickers and the parameter editor.
    // Mode 1 the first holder, 2 the next; 0 while there is a current holder.
    virtual long guiSetNextHolderItem(long /*list*/, long /*mode*/, long /*id*/) { return -1; }
    // Attachments likewise: number in int slot 0, kind flags in int slot 1, name in string slot 0.
    virtual long guiSetNextAttachlistItem(long /*list*/, long /*mode*/, long /*id*/) { return -1; }
    virtual long guiGetCurAttachlistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/) { return -1; }
    // The 20 values of parameter set `index`; -1 outside the sets.
    virtual long guiGetToolDefineParams(long /*index*/, std::int16_t* /*set*/, double** /*values*/) { return -1; }
    virtual long guiSetToolDefineParams(long /*index*/, const double* /*values*/) { return -1; }
    // The time display's unit kind.
    virtual int guiGetTimeSetting() { return 1; }
    // A time in minutes as the report shows it, in the time display's unit, with the number format.
    virtual std::wstring TimeText(double /*minutes*/, const std::wstring& /*format*/) { return std::wstring(); }
    virtual long guiGetMaxLayerCnt() { return 0; }
    // 1 with the layer's name, 0 at the first unused slot, -1 without a drawing.
    virtual long guiGetLayerName(long /*index*/, wchar_t* /*name*/) { return -1; }
};
