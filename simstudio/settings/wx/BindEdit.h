// The key field of the binding dialog: it shows the name of the last accepted key pressed in it and
// keeps its virtual-key code; typed characters are never inserted. Include only from toolkit files.
#pragma once

#include "simstudiores/Accelerators.h"

#include <wx/accel.h>
#include <wx/textctrl.h>

#include <span>
#include <vector>

// The Windows virtual-key code of a toolkit key code, as the views dispatch it to the bindings;
// 0 for a key without one.
unsigned BindVirtualKeyOf(int keyCode);
// The toolkit key code of a virtual-key code (its main key where several give it); 0 for none.
int BindKeyCodeOf(unsigned virtualKey);
// The toolkit's accelerator entries of accelerator records; records of keys without a toolkit
// code are left out.
std::vector<wxAcceleratorEntry> BindAcceleratorEntries(std::span<const simstudiores::AccelRecord> records);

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
