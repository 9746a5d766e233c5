// The print setup dialog: font face and size, columns, column gap, line spacing and the six header
// and footer texts, whose context menu inserts the fields. Include only from files built with the
// toolkit.
#pragma once

#include "simstudio/nceditor/NcPrintDevice.h"
#include "simstudio/uikit/wx/QxDialog.h"

class CQxPopupEdit;
class wxChoice;
class wxCommandEvent;
class wxContextMenuEvent;
class wxSpinButton;
class wxTextCtrl;

namespace QXNCPRINT {

class CNcPrintSetup : public CQxDialog {
public:
    enum : int {
        kTemplateId = 752,
        kFieldMenu = 753,
        kFontFace = 1839,
        kFontSize = 2171,
        kLineSpacing = 2447,
        kColumns = 2450,
        kColumnGap = 1028,
        kGapSpin = 2453,
        kTitleString = 57606,
    };

    CNcPrintSetup(wxWindow* parent, const NcPrintSetupValues& values);
    const NcPrintSetupValues& GetValues() const { return m_values; }

    int GetMenuTarget() const { return m_nMenuTarget; }
    // The context-menu notice of a text box (its control id).
    void OnMenuNotice(unsigned long controlId);
    // The field names of a menu command into the menu target's selection; the target is cleared.
    void InsertField(int command);
    // Reads the boxes into the values, as OK does.
    void ReadValues();

    wxChoice* GetFaceBox() const { return m_pFace; }
    wxChoice* GetSizeBox() const { return m_pSize; }
    wxChoice* GetSpacingBox() const { return m_pSpacing; }
    wxChoice* GetColumnsBox() const { return m_pColumns; }
    wxTextCtrl* GetGapBox() const { return m_pGap; }
    wxSpinButton* GetGapSpin() const { return m_pSpin; }
    CQxPopupEdit* GetTextBox(int i) const { return m_texts[i]; }

private:
    void OnOK(wxCommandEvent& event);
    void OnFieldCommand(wxCommandEvent& event);
    void OnTextBoxMenu(wxContextMenuEvent& event);

    NcPrintSetupValues m_values;
    int m_nMenuTarget = 0;
    wxChoice* m_pFace = nullptr;
    wxChoice* m_pSize = nullptr;
    wxChoice* m_pSpacing = nullptr;
    wxChoice* m_pColumns = nullptr;
    wxTextCtrl* m_pGap = nullptr;
    wxSpinButton* m_pSpin = nullptr;
    CQxPopupEdit* m_texts[6] = {};
};

} // namespace QXNCPRINT
