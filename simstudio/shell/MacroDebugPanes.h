// What the frame asks of a macro-debugger pane when it saves or restores the panes' lists. The
// panes are windows: a headless frame holds none, so its transfers read and write nothing.
#pragma once

#include <string>
#include <vector>

class IMdbgListPane {
public:
    virtual ~IMdbgListPane() = default;
    // The pane has a window and its debugger is enabled and shown.
    virtual bool IsActive() const = 0;
    virtual long ColumnPairs() const = 0;
    // Redraws with the pairs and checks their menu item (33174 + pairs).
    virtual void SetColumnPairs(long pairs) = 0;
    // Watch panes: the expressions of the rows in order, without the empty row for a new one.
    virtual std::vector<std::wstring> Expressions() const = 0;
    // Watch panes: the rows, the empty last one included.
    virtual long RowCount() const = 0;
    // Watch panes: the kernel's watch list of the pane takes the text at the row
    // (guiSetValueMacroWatch); a text at the empty last row appends a new empty row.
    virtual void SetWatchExpression(long row, const std::wstring& text) = 0;
    virtual void ReloadList() = 0;
    // Empties the pane's lists (watch panes initialise the kernel's list again).
    virtual void Reset() = 0;
};
