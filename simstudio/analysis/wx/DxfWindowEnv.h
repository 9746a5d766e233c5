// What the DXF display windows take from the program: the kernel, the number format and the frame's
// services. Empty functions stand for services the program does not offer. Include only from files
// built with the toolkit.
#pragma once

#include "simstudio/analysis/DxfDisplayCalls.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CQxListCtrlEx;
struct DxfCell;
struct LISTEXCELLINFO;
class wxWindow;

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

// What a layer list of the DXF windows asks of its model.
struct DxfLayerListCalls {
    std::function<DxfCell(int row, int column)> cell;
    std::function<bool()> mayEdit;
    // An in-place edit ended with the text.
    std::function<void(long row, long column, const std::wstring& text)> edited;
    std::function<void(int row)> toggleShown;
    std::function<void(const std::vector<int>& selected)> selectionChanged;
    // A double click on the cell (the first value column when it hit none).
    std::function<void(long row, long column)> editCell;
};
// Binds the list's cells and in-place edits (on `owner`, which receives them; an edit begins only
// while the model allows it), its shown check boxes (the row redrawn), its selection and its double
// click to the calls.
void DxfBindLayerList(wxWindow& owner, CQxListCtrlEx* list, DxfLayerListCalls calls);
// The same over a layer model with Cell, MayEdit, EditCell, ToggleShown and SelectionChanged; after
// an edit, `edited` redraws what it changed.
template <class Model>
void DxfBindLayerList(wxWindow& owner, CQxListCtrlEx* list, Model& model, std::function<void(long row)> edited,
                      std::function<void(long row, long column)> editCell) {
    DxfBindLayerList(owner, list,
                     DxfLayerListCalls{[&model](int row, int column) { return model.Cell(row, column); },
                                       [&model] { return model.MayEdit(); },
                                       [&model, edited](long row, long column, const std::wstring& text) {
                                           model.EditCell(static_cast<int>(row), static_cast<int>(column), text);
                                           edited(row);
                                       },
                                       [&model](int row) { model.ToggleShown(row); },
                                       [&model](const std::vector<int>& selected) { model.SelectionChanged(selected); },
                                       std::move(editCell)});
}

class wxMenu;
// Submenu 0 of a menu resource with its items' labels (a command's tip, else its status text); the
// items carry the command less `idOffset`.
void DxfAppendSubmenu0(wxMenu& menu, std::uint32_t menuId, int idOffset);
