// The small menu button beside coordinate fields: its drop-down offers point sources (origin, work
// coordinates, a picked work position, owner choices) and, once an undo list was started, Undo and
// Redo through the points the dialog has used. Include only from files built with the toolkit.
#pragma once

#include "cutsolid/sltypes.h"

#include <wx/button.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxMenu;

// A stock as the work-position choice lists it: its zero point and the centres of its top and bottom
// faces.
struct QxWorkPoint {
    qxpos position{0, 0, 0};
    qxpos top{0, 0, 0};
    qxpos bottom{0, 0, 0};
    std::wstring name;
};
// The work-position choice the drop-down's work-position command runs (prompt, the point in and out,
// and the stocks to list in place of the kernel's, null for the kernel's; false when cancelled); set
// by the application, none picks nothing.
using QxWorkPosSelect = std::function<bool(wxWindow* owner, const wxString& prompt, qxpos& position,
                                           const std::vector<QxWorkPoint>* points)>;
void SetQxWorkPosSelect(QxWorkPosSelect select);
// Runs the installed work-position choice; false when none is installed or it was cancelled.
bool RunQxWorkPosSelect(wxWindow* owner, const wxString& prompt, qxpos& position,
                        const std::vector<QxWorkPoint>* points = nullptr);
// The work-coordinate choice of the drop-down's work-coordinate command (the point and, when asked,
// the second triple in and out; false when cancelled); none picks nothing.
using QxCoordSelect = std::function<bool(wxWindow* owner, qxpos& first, qxpos* second)>;
void SetQxCoordSelect(QxCoordSelect select);

class CQxPointMenuButton : public wxButton {
public:
    struct UndoElm {
        qxpos first{0, 0, 0};
        qxpos second{0, 0, 0};
    };
    struct CPointUndo {
        std::vector<UndoElm> entries;
        int position = 0;
        bool keepsFirst = false;
        bool keepsSecond = false;
        bool CanUndo() const { return entries.size() >= 2 && position > 0; }
        bool CanRedo() const { return entries.size() >= 2 && position < static_cast<int>(entries.size()) - 1; }
    };

    CQxPointMenuButton(wxWindow* parent, wxWindowID id, const wxString& label = "...",
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CQxPointMenuButton() override;

    // Appends the item of a command id to the drop-down (-1: a separator).
    void BuildMenu(int commandId);
    void InitUndo(const qxpos* first, const qxpos* second);
    void PushUndo(const qxpos* first, const qxpos* second);
    bool Undo(qxpos* first, qxpos* second);
    bool Redo(qxpos* first, qxpos* second);
    // Turns the menu result into a point; false for commands left to the owner.
    bool ResolvePoint(qxpos* first, qxpos* second);
    // The prompt of the work-position pick.
    virtual wxString GetWorkPosPrompt() const { return wxString(); }

    // The toolkit takes menu ids below 32767 only: items carry the command less this offset.
    static constexpr int kMenuIdOffset = 20000;
    static int ItemIdOf(int command) { return command - kMenuIdOffset; }

    wxMenu* GetMenu() const { return m_menu.get(); }
    const CPointUndo* GetUndo() const { return m_pUndo.get(); }
    // The command chosen from the drop-down; 0 before any.
    int m_nMenuResult = 0;

protected:
    // The pick dialogs of the work coordinates and of a work position; false when cancelled.
    virtual bool RunCoordSelect(qxpos& first, qxpos* second);
    virtual bool RunWorkPosSelect(const wxString& prompt, qxpos& position);
    // Opens the drop-down and records the chosen command.
    virtual void ShowMenu();

private:
    bool Step(int direction, qxpos* first, qxpos* second);
    void UpdateUndoItems();

    std::unique_ptr<wxMenu> m_menu;
    std::unique_ptr<CPointUndo> m_pUndo;
};
