// What the NC editor asks of the main frame: its running-job and interaction-mode words, whether a
// batch or automatic run is active, and a way to post messages to the main window. The main frame
// registers itself; without one nothing runs and posts go nowhere.
#pragma once

#include <cstdint>

class INcEditorFrame {
public:
    virtual ~INcEditorFrame() = default;
    virtual uint32_t RunningJobWord() const = 0;
    virtual uint32_t InteractionModeWord() const = 0;
    virtual bool IsBatchOrAutoRun() const = 0;
    virtual void PostToMainWindow(unsigned message, uintptr_t wParam, intptr_t lParam) = 0;
    // Repaints every kernel view (after the tool path of a line was looked up).
    virtual void RedrawViews() {}
    // Shows the kernel's message list (after a kernel call failed).
    virtual void ShowMessageDialog() {}
    // Shows the text of a string id as an information message; false leaves it to the caller's own
    // message box.
    virtual bool ShowInfoMessage(unsigned /*stringId*/) { return false; }
    // An NC pane got the focus: its channel and file become the current ones.
    virtual void SetCurrentChannel(long /*channel*/, long /*file*/) {}
    // Before the channel's program is replaced: offers its unsaved edits for saving; false when the
    // user cancelled, and the program must stay.
    virtual bool QuerySaveNcProgram(long /*channel*/) { return true; }
};

void SetNcEditorFrame(INcEditorFrame* frame);
INcEditorFrame* GetNcEditorFrame();

// Running-job word of the registered frame, 0 without one.
uint32_t NcRunningJobWord();
// Edits are refused while a job runs: bit 0 or any bit above 0xFFFF of the running-job word.
bool NcIsEditLocked();
// Commands that only read wait while neither word has a bit above 0xFFFF.
bool NcIsCommandWordFree();
// The application's common enable rule: both words free of bits above 0xFFFF, no batch or auto run.
bool NcCommonEnable();
void NcPostToMainWindow(unsigned message, uintptr_t wParam, intptr_t lParam);
void NcRedrawViews();
void NcShowMessageDialog();
