// The frame's side of the macro-debugger panes: their enabled word and the lists they keep per
// controller in the data folder.
#include "simstudio/nceditor/MdbgFile.h"
#include "simstudio/shell/MacroDebugPanes.h"
#include "simstudio/shell/MainFrame.h"

namespace {
constexpr long kMinPairs = 1, kMaxPairs = 5;
constexpr std::size_t kWatchTextMax = 255;

long PairsOrOne(long pairs) {
    return pairs >= kMinPairs && pairs <= kMaxPairs ? pairs : kMinPairs;
}
} // namespace

void CMainFrame::EnableMacroPanes(long enabled) {
    m_nMacroEnabled = enabled;
}

void CMainFrame::SetMacroPane(int kind, IMdbgListPane* pane) {
    if (kind >= CMdbgFile::kLocal && kind <= CMdbgFile::kWatch2) m_pMacroPanes[kind] = pane;
}

void CMainFrame::ResetMacroPanes() {
    for (IMdbgListPane* pane : m_pMacroPanes)
        if (pane) pane->Reset();
}

void CMainFrame::SaveLoadMacroWatch(int load) {
    if (!m_nMacroEnabled || !m_nMacroID) return;
    CMdbgFile file(UserDataFolder(), m_nMacroID);
    if (!file.IsOpen()) return; // a file that does not parse is left as it is
    for (int kind = CMdbgFile::kLocal; kind <= CMdbgFile::kSystem; ++kind) {
        IMdbgListPane* pane = m_pMacroPanes[kind];
        if (!pane || !pane->IsActive()) continue;
        if (!load) {
            file.WriteLayout(kind, pane->ColumnPairs(), nullptr);
            continue;
        }
        long pairs = 0;
        std::vector<std::wstring> unused;
        if (!file.ReadLayout(kind, pairs, kind == CMdbgFile::kLocal ? nullptr : &unused)) continue;
        pane->ReloadList();
        pane->SetColumnPairs(PairsOrOne(pairs));
    }
    for (int kind = CMdbgFile::kWatch1; kind <= CMdbgFile::kWatch2; ++kind) {
        IMdbgListPane* pane = m_pMacroPanes[kind];
        if (!pane || !pane->IsActive()) continue;
        if (!load) {
            const std::vector<std::wstring> expressions = pane->Expressions();
            file.WriteLayout(kind, pane->ColumnPairs(), &expressions);
            continue;
        }
        long pairs = 0;
        std::vector<std::wstring> expressions;
        if (!file.ReadLayout(kind, pairs, &expressions)) continue;
        for (const std::wstring& text : expressions)
            pane->SetWatchExpression(pane->RowCount() - 1, text.substr(0, kWatchTextMax));
        pane->ReloadList();
    }
}
