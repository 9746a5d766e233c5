// The small dialog in which the work and jig shape dialog asks for the number and name under which
// the current shape is appended to the jig library; the shape's own name is shown, not read back.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <wx/string.h>

class wxTextCtrl;

class CAppendSample : public CQxDialog {
public:
    static constexpr int kTemplate = 568;
    static constexpr int kNumber = 1956, kName = 1957, kShapeName = 1955;
    static constexpr int kNumberLabel = 1547, kNameLabel = 1531;
    // The longest sample name the library keeps.
    static constexpr std::size_t kNameLimit = 63;

    explicit CAppendSample(wxWindow* parent);

    int DoModal();
    bool OnInitDialog();
    // The fields to and from the three strings.
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxString m_strNumber;
    wxString m_strName;
    wxString m_strShapeName;

    wxTextCtrl* m_pNumber = nullptr;
    wxTextCtrl* m_pName = nullptr;
    wxTextCtrl* m_pShapeName = nullptr;
};
