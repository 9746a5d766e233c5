// The work page's precision and buffer-size panel: two edits whose buffer size must lie in the
// kernel's range. Include only from files built with the toolkit.
#pragma once

#include <wx/panel.h>

class CQxEdit;
class wxStaticText;

class CSetPrecBufsizeDlg : public wxPanel {
public:
    CSetPrecBufsizeDlg(wxWindow* page, int decimals);
    // A committed buffer size outside the range is refused and replaced by the nearer limit.
    void OnBufferCommitted();

    CQxEdit* m_precision = nullptr;
    CQxEdit* m_buffer = nullptr;
    wxStaticText* m_precisionLabel = nullptr;
    wxStaticText* m_bufferLabel = nullptr;
    double m_dBufferMin = 10;
    double m_dBufferMax = 2000;

private:
    void OnCharHook(wxKeyEvent& event);
};
