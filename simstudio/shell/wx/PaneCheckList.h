// A report list whose check boxes show the check state of column 0's cell answer: the virtual
// list keeps no marks of its own. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxListCtrlEx.h"

class CPaneCheckList : public CQxListCtrlEx {
public:
    static constexpr std::uint32_t kCheckedState = 0x400;
    // The toolkit takes window ids below 32767 only: the panes know their lists by the window.
    CPaneCheckList(wxWindow* parent, long style) : CQxListCtrlEx(parent, wxID_ANY, style) { EnableCheckBoxes(true); }

protected:
    bool OnGetItemIsChecked(long item) const override {
        return (GetCellInfo(item, 0)->nCheckState & kCheckedState) != 0;
    }
};
