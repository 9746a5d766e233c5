// What the DXF display windows take from the program: the kernel, the number format and the frame's
// services. Empty functions stand for services the program does not offer. Include only from files
// built with the toolkit.
#pragma once

#include "simstudio/analysis/DxfDisplayCalls.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CQxListCtrlEx;
struct DxfCell;
struct LISTEXCELLINFO;

struct DxfWindowEnv {
    DxfDisplayCalls* kernel = nullptr;
    int decimals = 4;
    std::function<void()> redrawViews;
    std::function<void()> repaintViewWindows;
    std::function<void()> refreshMessagePane;
    std::function<void()> showMessageDialog;
    std::function<std::uint32_t()> runningJobWord;
    std::function<std::uint32_t()> interactionModeWord;
    std::function<long()> commandLineRunMode;
    // The DXF file dialog: false unless OK, else the first path and the load-all-layers choice.
    std::function<bool(std::wstring&, bool&)> runFileDialog;
    // Starts the frame's DXF load job owned by the dialog; false while another job runs.
    std::function<bool(const std::wstring&, bool)> startLoadJob;
    std::function<int()> activeViewNumber;
    std::function<void()> repaintActiveView;
    std::function<bool(DxfPoint&, DxfPoint&)> selectWorkCoordinate;
    std::function<bool(DxfPoint&)> selectWorkPosition;
    // The frame's DXF point pick mode on, and its end (which closes the point adjustment).
    std::function<void()> startPointPick;
    std::function<void()> endPointPick;
    // The dialog closed: the frame ends its pick mode, clears bit 0x20000 and forgets the dialog.
    std::function<void()> closed;
};

// Fills a list's cell record from a model cell.
void DxfFillCell(const DxfCell& cell, LISTEXCELLINFO& info, bool editable);
// The rows selected in a list, in list order.
std::vector<int> DxfSelectedRows(CQxListCtrlEx* list);
// The list's window width less its frame and a shown vertical scroll bar.
int DxfListUsableWidth(CQxListCtrlEx* list);

class wxMenu;
// Submenu 0 of a menu resource with its items' labels (a command's tip, else its status text); the
// items carry the command less `idOffset`.
void DxfAppendSubmenu0(wxMenu& menu, std::uint32_t menuId, int idOffset);
