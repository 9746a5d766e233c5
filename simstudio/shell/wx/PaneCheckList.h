// A report list whose check boxes show the check state of column 0's cell answer: the virtual
// list keeps no marks of its own. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxListCtrlEx.h"

template <class List>
class CPaneCheckListOf : public List {
public:
    static constexpr std::uint32_t kCheckedState = 0x400;
    // The toolkit takes window ids below 32767 only: the panes know their lists by the window.
    CPaneCheckListOf(wxWindow* parent, long style) : List(parent, wxID_ANY, style) { this->EnableCheckBoxes(true); }

protected:
    bool OnGetItemIsChecked(long item) const override {
        return (this->GetCellInfo(item, 0)->nCheckState & kCheckedState) != 0;
    }
};

using CPaneCheckList = CPaneCheckListOf<CQxListCtrlEx>;
// The loaded-files list: its check-box column keeps its width.
using CPaneNoTrackCheckList = CPaneCheckListOf<CQxNoTrackListCtrl>;
