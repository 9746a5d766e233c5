// The macro debugger's two watch panes: the expressions the user typed into the kernel's watch
// lists, with their values. The last row is always the empty one into which a new expression is
// typed. Include only from toolkit files.
#pragma once

#include "simstudio/nceditor/wx/MdbgVarWnd.h"

#include <wx/dnd.h>

struct tagMDBGWatchItem;

class CMdbgWatchWnd : public CMdbgBasePane {
public:
    CMdbgWatchWnd() : CMdbgBasePane(ID_MDBG_COLUMNS1, 1) {}

    std::wstring GetDragText(long row, long column) const override;
    void ClearList() override;
    void ReloadList() override;
    void AddDroppedText(const std::wstring& text) override;

    void OnCellRequest(LISTEXCELLINFO& info) const override;
    int OnCellCursorMove(int, int, bool, int* scrollTo) override;
    void OnEditEnded(long row, long column, const std::wstring* text) override;
    bool OnRightClick(long row, long column) override;

    // Every selected row but the empty last one is deleted; the row before the first selected
    // becomes selected.
    void DeleteSelectedEntries();
    // The first selected entry's expression copied into the last row, which then is selected.
    void CopySelectedEntry();
    // Reset, then row 0 selected.
    void ClearAll();
    // Commands 33182 and 33180: the editor opens on the expression of the empty last row or of the
    // first selected row; true when it opened.
    bool EditNewEntry();
    bool EditSelectedEntry();
    // A click: the command flags are cleared; on the expression of the empty last row the editor
    // opens (true then).
    bool OnListClick(long row, long column);

    // Text is taken by drag and drop only while no step runs and no job holds the program.
    bool AcceptsDrops() const;
    // Starts dragging a row's expression (at most 256 characters) as text; copying only.
    void BeginDragRow(long row);

    // IMdbgListPane
    std::vector<std::wstring> Expressions() const override;
    void SetWatchExpression(long row, const std::wstring& text) override;

    // The text shown for an expression the kernel cannot evaluate (string 40075, loaded when the
    // list is created).
    const std::wstring& UnevaluableText() const { return m_unevaluable; }
    static constexpr unsigned kUnevaluableString = 40075, kExpressionHeading = 20327, kValueHeading = 20533;

protected:
    bool HasToolBar() const override { return false; }
    int ListId() const override { return ID_MDBG_WATCH_LIST0 + m_nListKind; }
    long ListStyle() const override;
    void CreateColumns() override;
    void AppendContextCommands(wxMenu& menu) override;

private:
    void SelectOnly(long row);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnBeginDrag(wxListEvent& event);

    std::vector<tagMDBGWatchItem*> m_rows;
    std::wstring m_unevaluable;
    bool m_bound = false;
};

// Takes dropped text (Unicode or plain) over a watch pane's list into the pane's empty last row.
class CMdbgDropTarget : public wxTextDropTarget {
public:
    CMdbgDropTarget(CMdbgWatchWnd* pane, wxWindow* list) : m_pane(pane), m_list(list) {}
    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override { return OnDragOver(x, y, def); }
    // Copy over the list while the pane takes drops, else none (coordinates are the pane's).
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    bool OnDropText(wxCoord x, wxCoord y, const wxString& text) override;

private:
    CMdbgWatchWnd* m_pane;
    wxWindow* m_list;
};
