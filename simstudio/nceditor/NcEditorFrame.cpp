#include "simstudio/nceditor/NcEditorFrame.h"

namespace {
INcEditorFrame* g_ncEditorFrame = nullptr;
}

void SetNcEditorFrame(INcEditorFrame* frame) { g_ncEditorFrame = frame; }
INcEditorFrame* GetNcEditorFrame() { return g_ncEditorFrame; }

uint32_t NcRunningJobWord() { return g_ncEditorFrame ? g_ncEditorFrame->RunningJobWord() : 0; }

bool NcIsEditLocked() { return (NcRunningJobWord() & 0xFFFF0001u) != 0; }

bool NcIsCommandWordFree() {
    if (!g_ncEditorFrame) return true;
    return ((g_ncEditorFrame->RunningJobWord() | g_ncEditorFrame->InteractionModeWord()) & 0xFFFF0000u) == 0;
}

bool NcCommonEnable() { return NcIsCommandWordFree() && !(g_ncEditorFrame && g_ncEditorFrame->IsBatchOrAutoRun()); }

void NcPostToMainWindow(unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (g_ncEditorFrame) g_ncEditorFrame->PostToMainWindow(message, wParam, lParam);
}

void NcRedrawViews() {
    if (g_ncEditorFrame) g_ncEditorFrame->RedrawViews();
}

void NcShowMessageDialog() {
    if (g_ncEditorFrame) g_ncEditorFrame->ShowMessageDialog();
}
