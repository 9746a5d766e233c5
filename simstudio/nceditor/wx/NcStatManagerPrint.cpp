// Printing and the print preview of the NC panes' programs.
#include "simstudio/nceditor/wx/NcStatManager.h"

#include "simstudio/nceditor/NcPrint.h"
#include "simstudio/nceditor/NcPrintFrameModel.h"
#include "simstudio/nceditor/wx/NcPrintFrame.h"
#include "simstudio/nceditor/wx/NcPrintWx.h"
#include "simstudio/nceditor/wx/NcStatWndWx.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiPackParams.h"
#include "platform/Utf16.h"

#include <memory>

namespace {

constexpr unsigned kPreviewTitleString = 57609;
constexpr long kPathKindProgram = 5;

// Asks the kernel for the path of the channel's program, with the kind and channel passed in slots
// 8 and 9. A non-zero status gives an empty path, and both callers carry on with it.
std::wstring ProgramPath(int channel) {
    auto pack = std::make_unique<tagGUIPackParams>();
    pack->lValue[8] = kPathKindProgram;
    pack->lValue[9] = channel;
    if (::guiGetPathName(pack.get()) != 0) return std::wstring();
    return platform::GetUtf16(pack->szPath[0]);
}

} // namespace

void CNcStatManager::PrintPane(int channel) {
    CNcStatWndWx* pane = GetPane(channel);
    if (!pane || !pane->GetHandle()) return;
    CNcBuffer* buffer = pane->GetActiveBuffer();
    if (!buffer) return;
    // Declared before the printer so that it is destroyed after it: the printer uses the host
    // through a plain pointer.
    std::unique_ptr<QXNCPRINT::INcPrintHost> own;
    QXNCPRINT::INcPrintHost* host = m_pPrintHost;
    if (!host) {
        own = std::make_unique<QXNCPRINT::CNcPrintHostWx>(m_pMainFrame);
        host = own.get();
    }
    QXNCPRINT::CNcPrintPrinter printer(buffer, ProgramPath(channel), host);
    if (printer.Open()) printer.Output(nullptr);
}

void CNcStatManager::PreviewPane(int channel) {
    CNcStatWndWx* pane = GetPane(channel);
    if (!pane || !pane->GetHandle()) return;
    CNcBuffer* buffer = pane->GetActiveBuffer();
    if (!buffer) return;
    if (m_pPreviewFrame) {
        QXNCPRINT::CNcPrintFrame* old = m_pPreviewFrame;
        // The closed handler stores the old frame's placement; when it runs within this call, the
        // new frame below already opens at that place.
        old->Close(true);
        // The toolkit deletes a closed frame later; it is no longer the preview from now on.
        if (m_pPreviewFrame == old) m_pPreviewFrame = nullptr;
    }
    auto* frame = new QXNCPRINT::CNcPrintFrame(buffer, ProgramPath(channel), m_pPrintHost);
    wxPoint position = wxDefaultPosition;
    wxSize size = wxDefaultSize;
    // Until a placement is reported, left and top hold kDefaultPlace and the toolkit chooses.
    // Example: {100, 50, 900, 650} gives position (100, 50) and size 800 x 600; a rectangle
    // without width or height keeps its position but takes the default size.
    if (m_previewRect[0] != kDefaultPlace && m_previewRect[1] != kDefaultPlace) {
        position = wxPoint(m_previewRect[0], m_previewRect[1]);
        if (m_previewRect[2] > m_previewRect[0] && m_previewRect[3] > m_previewRect[1])
            size = wxSize(m_previewRect[2] - m_previewRect[0], m_previewRect[3] - m_previewRect[1]);
    }
    // The frame reports its placement as it goes, as the preview-placement message carries it.
    frame->SetClosedHandler([this](QXNCPRINT::CNcPrintFrame* gone, uintptr_t w, intptr_t l) {
        OnPreviewPlacement(w, l);
        // An older frame may report after a newer one has taken its place, so the pointer is
        // cleared only for the frame that is going.
        if (m_pPreviewFrame == gone) m_pPreviewFrame = nullptr;
    });
    if (!frame->Create(QXNCPRINT::CNcPrintFrame::SecondLineOf(kPreviewTitleString), position, size)) return;
    // Set only once the window exists, so GetPreviewFrame does not hand out a frame that failed to
    // open.
    m_pPreviewFrame = frame;
    if (m_bPreviewMaximised) frame->Maximize(true);
    frame->Show(true);
}

// Replaces the whole remembered placement, including the kDefaultPlace marks, so the next
// PreviewPane uses these values. They live in this object only and last as long as it does.
void CNcStatManager::OnPreviewPlacement(uintptr_t wParam, intptr_t lParam) {
    const QXNCPRINT::NcPreviewPlacement p = QXNCPRINT::NcPreviewDecodePlacement(wParam, lParam);
    m_previewRect = {p.left, p.top, p.right, p.bottom};
    m_bPreviewMaximised = p.maximised;
}
