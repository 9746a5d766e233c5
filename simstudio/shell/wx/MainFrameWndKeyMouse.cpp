// The main window's command keys: the accelerator records of the start-up, so that the run-control
// shortcuts saved on the key-and-mouse page take effect at the next start.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/settings/wx/BindEdit.h"

void CMainFrameWnd::InstallAccelerators(const std::vector<simstudiores::AccelRecord>& records) {
    const std::vector<wxAcceleratorEntry> entries = BindAcceleratorEntries(records);
    if (entries.empty()) return;
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}
