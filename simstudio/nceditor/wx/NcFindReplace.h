// The modeless find dialog of the NC panes: the text, direction, whole-word and match-case options,
// find next and mark all. It does not search: it hands text and options to the pane manager, which
// lets the active pane search. It remembers where it was when it closes so that it reopens there.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <string>

class CNcStatManager;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

class CNcFindReplace : public CQxDialog {
public:
    static constexpr int kTemplateId = 636;
    static constexpr int kIdText = 1152, kIdDown = 1057, kIdUp = 1056, kIdDirection = 1072, kIdWholeWord = 1040,
                         kIdMatchCase = 1041, kIdReplace = 1038, kIdMarkAll = 2181, kIdMarkLabel = 2180,
                         kIdMarkResult = 2288;

    explicit CNcFindReplace(CNcStatManager& manager);
    ~CNcFindReplace() override;

    // Creates the window with its controls, without parent, hidden.
    bool Create();

    // Bit 1 down, bit 2 whole word, bit 4 match case, from the controls.
    int GetOptionFlags() const;
    // The edit box's text, at most 128 characters.
    std::wstring GetFindText() const;
    // Puts the text into the edit box, all of it selected.
    void SetFindText(const std::wstring& text);
    void SetOptionFlags(int options);

    // Find next (OK, Enter): the manager searches with the dialog's text and options.
    void OnFindNext();
    // Mark all: the result field shows how many lines hold the text.
    void OnMarkAll();
    // Close (Cancel, Escape): text and options are kept for the next search, then the window goes.
    void OnClose();
    // Remembers the window's left and top edge (0 for an edge off the screen's left or top) and
    // reports them to the manager.
    bool Destroy() override;

    int GetLeft() const { return m_nLeft; }
    int GetTop() const { return m_nTop; }
    wxButton* GetMarkButton() const { return m_pMark; }
    wxTextCtrl* GetTextCtrl() const { return m_pText; }
    wxTextCtrl* GetMarkResult() const { return m_pResult; }

private:
    void UpdateMarkButton();

    CNcStatManager& m_manager;
    wxTextCtrl* m_pText = nullptr;
    wxRadioButton* m_pDown = nullptr;
    wxRadioButton* m_pUp = nullptr;
    wxCheckBox* m_pWholeWord = nullptr;
    wxCheckBox* m_pMatchCase = nullptr;
    wxButton* m_pMark = nullptr;
    wxTextCtrl* m_pResult = nullptr;
    int m_nLeft = 0;
    int m_nTop = 0;
    bool m_bDestroying = false;
};
