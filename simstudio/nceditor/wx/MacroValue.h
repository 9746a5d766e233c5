// The small dialog in which the user types the number of the macro variable that a status item of
// the status panel's settings page shows. Include only from toolkit files.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class wxTextCtrl;

// A status item of the page as the duplicate test reads it: its kind code and its text.
struct MacroValueStatusItem {
    std::uint16_t kind = 0;
    std::wstring text;
};

// Kinds 100 to 129 are the macro-variable items.
inline constexpr std::uint16_t kFirstMacroStatusKind = 100;
inline constexpr std::uint16_t kLastMacroStatusKind = 129;

// Refusals: not a positive number of fewer than 15 characters, or a number already shown.
inline constexpr int kMacroValueNotANumber = 40064;
inline constexpr int kMacroValueTaken = 40065;

// The typed text read as a whole number: blanks and a sign first, digits up to the first other
// character, no digits giving 0, a number out of range giving the nearest limit.
long MacroValueReadNumber(const std::wstring& text);
// 0 with the number in decimal in `result` when the text is accepted; otherwise the refusal.
int CheckMacroValueText(const std::wstring& text, const std::vector<MacroValueStatusItem>& items,
                        std::wstring* result);

class CMacroValue : public CQxDialog {
public:
    enum : int { kTemplateId = 313, kNumberEditId = 1022 };

    // `items` are the owner page's status items (read for the duplicate test, not kept past it).
    CMacroValue(wxWindow* parent, const std::vector<MacroValueStatusItem>* items);

    // The accepted number after OK; empty before.
    const std::wstring& GetResult() const { return m_result; }
    wxTextCtrl* GetNumberEdit() const { return m_pNumber; }
    // The OK button: true when the dialog closed with OK.
    bool OnOK();

protected:
    // Shows a refusal; the dialog stays open.
    virtual void ShowRefusal(int refusal);

private:
    void OnOkButton(wxCommandEvent& event);

    const std::vector<MacroValueStatusItem>* m_pItems;
    wxTextCtrl* m_pNumber = nullptr;
    std::wstring m_result;
};
