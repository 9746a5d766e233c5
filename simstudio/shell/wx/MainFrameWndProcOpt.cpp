// The processing optimisation's dialog window, made for the frame when a procedure starts.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/tooldlg/wx/ProcessingOptimizeWnd.h"

ProcessingOptimizeView* CMainFrameWnd::CreateProcessingOptimizeWindow(CProcessingOptimize& dialog) {
    return new CProcessingOptimizeWnd(this, dialog);
}
