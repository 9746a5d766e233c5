// The document of one NC program shown in an NC pane: it owns the program's buffer, tells its view
// when the store's text was replaced, and hands the print commands to the main window. It reads and
// writes no files itself.
#pragma once

#include "simstudio/nceditor/NcBuffer.h"

#include <cstdint>
#include <vector>

// Commands and main-window messages of the document.
enum : unsigned {
    kNcCmdFilePrint = 32987,
    kNcCmdFilePrintPreview = 33027,
    kNcMsgPrintProgram = 11055,
    kNcMsgPrintPreview = 11060,
};

class CNcDoc {
public:
    CNcDoc() = default;
    CNcDoc(const CNcDoc&) = delete;
    CNcDoc& operator=(const CNcDoc&) = delete;

    // Re-reads the program from the store after its text was replaced there.
    void Reload();

    int32_t GetChannel() const { return m_nChannel; }
    void SetChannel(int32_t channel) { m_nChannel = channel; }
    // The view paints nothing while this is false (the store's text is being replaced).
    bool IsReadyToDraw() const { return m_bReadyToDraw; }
    void SetReadyToDraw(bool ready) { m_bReadyToDraw = ready; }
    CNcBuffer& GetBuffer() { return m_buffer; }
    const CNcBuffer& GetBuffer() const { return m_buffer; }

    void AddView(INcBufferView* view) { m_views.push_back(view); }
    void RemoveView(INcBufferView* view);
    INcBufferView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }

    // Runs a command of the document; false when the id is not one of its own.
    bool OnCommand(unsigned id);
    bool IsCommandEnabled(unsigned id) const;

private:
    int32_t m_nChannel = -1;
    bool m_bReadyToDraw = true;
    CNcBuffer m_buffer;
    std::vector<INcBufferView*> m_views;
};
