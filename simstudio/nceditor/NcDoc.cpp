#include "simstudio/nceditor/NcDoc.h"

#include "simstudio/nceditor/NcEditorFrame.h"

#include <algorithm>

void CNcDoc::Reload() {
    m_buffer.Reload();
    m_bReadyToDraw = true;
    if (INcBufferView* view = GetFirstView()) view->OnBufferChanged(nullptr, kNcHintReset, -1);
}

void CNcDoc::RemoveView(INcBufferView* view) { std::erase(m_views, view); }

bool CNcDoc::OnCommand(unsigned id) {
    if (id != kNcCmdFilePrint && id != kNcCmdFilePrintPreview) return false;
    if (NcRunningJobWord() & 0x1u) return true;
    // The channel names the pane, whose program the main frame prints.
    NcPostToMainWindow(id == kNcCmdFilePrint ? kNcMsgPrintProgram : kNcMsgPrintPreview, 0, m_nChannel);
    return true;
}

bool CNcDoc::IsCommandEnabled(unsigned id) const {
    if (id != kNcCmdFilePrint && id != kNcCmdFilePrintPreview) return false;
    return NcIsCommandWordFree();
}
