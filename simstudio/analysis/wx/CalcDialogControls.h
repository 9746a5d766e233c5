// The control access of the small coordinate dialogs over their child windows by id. Include only
// from files built with the toolkit.
#pragma once

#include "simstudio/analysis/CalcDialogView.h"

#include <cstdint>

class wxString;
class wxWindow;

class CalcDialogControls {
public:
    explicit CalcDialogControls(wxWindow& dialog) : m_dialog(dialog) {}

    std::wstring ControlText(int id) const;
    void SetControlText(int id, const std::wstring& text);
    bool ControlChecked(int id) const;
    void SetControlChecked(int id, bool checked);
    void EnableControl(int id, bool enable);
    void SetControlReadOnly(int id, bool readOnly);

private:
    wxWindow& m_dialog;
};

// A string of the resource library by id.
wxString CalcText(std::uint32_t id);
