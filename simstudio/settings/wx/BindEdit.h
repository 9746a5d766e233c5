// The key field of the binding dialog: it shows the name of the last accepted key pressed in it and
// keeps its virtual-key code; typed characters are never inserted. Include only from toolkit files.
#pragma once

#include <wx/textctrl.h>

// The Windows virtual-key code of a toolkit key code, as the views dispatch it to the bindings;
// 0 for a key without one.
unsigned BindVirtualKeyOf(int keyCode);

class CBindEdit : public wxTextCtrl {
public:
    CBindEdit(wxWindow* parent, wxWindowID id);

    // A key press of a virtual-key code: an accepted key is shown and kept, any other empties the
    // field and the code becomes 0.
    void TakeKey(int virtualKey);
    int GetKey() const { return m_nKey; }
    void Clear() override;

private:
    void OnKeyDown(wxKeyEvent& event);

    int m_nKey = 0;
};
