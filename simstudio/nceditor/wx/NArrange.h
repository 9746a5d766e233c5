// The dialog that sets how the store renumbers the sequence numbers (N words) of a program.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

class CQxEdit;
class wxCheckBox;
class wxCommandEvent;

class CNArrange : public CQxDialog {
public:
    enum : int {
        kTemplateId = 315,
        kDigits = 1022,
        kFirstNumber = 1023,
        kIncrement = 1024,
        kLeadingZeros = 1045,
        kSecondSwitch = 1046,
    };

    // Shows the store's settings.
    explicit CNArrange(wxWindow* parent);

    // Keeps an entry in range once the user has finished it: digits 1 .. the store's limit, the
    // first number and the increment at least 1.
    void CorrectEntry(int id);
    // Hands the shown settings to the store.
    void SaveSettings();

    CQxEdit* GetEdit(int id) const;
    wxCheckBox* GetCheck(int id) const;
    int GetLimit() const { return m_nLimit; }

private:
    void OnCommit(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    CQxEdit* m_pDigits = nullptr;
    CQxEdit* m_pFirst = nullptr;
    CQxEdit* m_pIncrement = nullptr;
    wxCheckBox* m_pLeadingZeros = nullptr;
    wxCheckBox* m_pSecondSwitch = nullptr;
    int m_nLimit = 16;
};
