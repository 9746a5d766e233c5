// The kernel's exports that the milling tool dialog, its pages and the launchers call, as one
// interface: the program wires it to nckernel (ToolMillKernelCalls), tests record the calls. The
// default bodies behave like a kernel that is not there: every call fails, nothing exists.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kToolPresetCount = 20;
using ToolPresetValues = std::array<double, kToolPresetCount>;

class ToolMillCalls {
public:
    virtual ~ToolMillCalls() = default;

    // Tool list of a channel. guiExistToollist: nonzero when the entry exists.
    virtual long guiSetNextToolItem(long /*channel*/, long /*mode*/, long /*number*/, const wchar_t* /*name*/) {
        return -1;
    }
    virtual long guiExistToollist(long /*channel*/, long /*kind*/, long /*number*/, const wchar_t* /*name*/) {
        return 0;
    }
    virtual long guiAddToollist(long /*channel*/, long /*kind*/, long /*number*/, const wchar_t* /*name*/) {
        return -1;
    }
    virtual long guiGetCurToollistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetCurToollistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual void guiGetOptimParams(tagGUIPackParams* /*pack*/) {}

    // Tool library (kind 1 tools).
    virtual long guiGetToolLibList(long /*kind*/, long /*id*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiAddToolLibList(long /*kind*/, long /*id*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiGetToolLibListEmptyID(long /*kind*/) { return -1; }

    // The dialog's preview tool.
    virtual long guiInitPreviewToolData() { return -1; }
    virtual long guiSetPreviewToolParam(unsigned long /*flags*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetPreviewTool() { return -1; }
    virtual long guiCheckMillParams() { return -1; }
    virtual long guiSetMinMaxPreview(long /*view*/, long /*mode*/, long /*kind*/, int16_t /*keep*/) { return -1; }
    virtual long guiTermPreview(long /*view*/, long /*kind*/) { return -1; }

    // Preset lists: 0 and the index's defined flag and values, -1 for an index without a list.
    virtual long guiGetToolDefineParams(long /*index*/, int16_t* /*defined*/, ToolPresetValues* /*values*/) {
        return -1;
    }
    virtual double guiUpdateDrillParam(long /*id*/, double /*diameter*/, double /*pointAngle*/,
                                       double /*pointLength*/, double /*length*/) {
        return 0;
    }

    // Holders of a channel. guiExistHolderlist: nonzero when the holder exists.
    virtual long guiExistHolderlist(long /*channel*/, long /*id*/) { return 0; }
    virtual long guiSetNextHolderItem(long /*channel*/, long /*mode*/, long /*id*/) { return -1; }
    virtual long guiGetCurHolderlistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/) { return -1; }

    virtual void guiSetMinToolDia() {}
    virtual void guiAddStation(long /*channel*/, tagGUIPackParams* /*pack*/) {}

    // The time display's unit kind (0, 1 or 2) and a time in minutes as the display shows it with the
    // number format: the usage figures of the tool dialogs' report page.
    virtual int guiGetTimeSetting() { return 1; }
    virtual std::wstring TimeText(double /*minutes*/, const std::wstring& /*format*/) {
        return std::wstring();
    }
};
