// The settings command: the settings sheet filled from the kernel and the frame, run, and on OK its
// pages' values handed back to the kernel, the frame and the settings file.
#include "simstudio/shell/wx/MainFrameWndPanes.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiSettings.h"
#include "simstudio/nceditor/wx/NcStatWndWx.h"
#include "simstudio/nceditor/wx/NcView.h"
#include "simstudio/nceditor/wx/MacroValue.h"
#include "simstudio/settings/wx/StatSetting.h"
#include "simstudio/settings/wx/AnimSetting.h"
#include "simstudio/settings/wx/ColorSetting.h"
#include "simstudio/settings/wx/CutColorSetting.h"
#include "simstudio/settings/wx/MessSetting.h"
#include "simstudio/settings/wx/PrjSetting.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/settings/wx/ShowSetting.h"
#include "simstudio/settings/wx/SimSetting.h"
#include "simstudio/settings/wx/SimSettingsPropSheet.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/uikit/wx/QxFileDialog.h"

#include <cstring>
#include <memory>

namespace {

// A cleared pack: the packs are too large for the stack of every caller.
std::unique_ptr<tagGUIPackParams> ClearedPack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    return pack;
}

// Fills `page` from the kernel's group (none for 0), after `adjust` put the frame's values in.
template <typename Adjust>
void LoadPage(CQxPropertyPage* page, long group, Adjust adjust) {
    if (page == nullptr) return;
    auto pack = ClearedPack();
    if (group > 0) guiGetSimSetting(group, pack.get());
    adjust(*pack);
    page->LoadFromPack(*pack);
}
void LoadPage(CQxPropertyPage* page, long group) {
    LoadPage(page, group, [](tagGUIPackParams&) {});
}

// The page's values in a cleared pack.
std::unique_ptr<tagGUIPackParams> StorePage(CQxPropertyPage* page) {
    auto pack = ClearedPack();
    page->StoreToPack(*pack);
    return pack;
}

// The log page keeps its class in the sheet's page list only.
CQxPropertyPage* SheetPage(const CSimSettingsPropSheet& sheet, int pageId) {
    for (const auto& page : sheet.Pages())
        if (page && page->GetPageId() == pageId) return page.get();
    return nullptr;
}
constexpr int kLogPageId = 751;

} // namespace

void CMainFrameWnd::OpenSettingsSheet(int startPageId) {
    GetSettingsPageEnv().machineModelLoaded = m_frame.MachineModelLoaded();
    GetSettingsPageEnv().askMacroNumber = [](wxWindow* owner,
                                             const std::vector<std::pair<uint16_t, std::wstring>>& shown) {
        std::vector<MacroValueStatusItem> items;
        for (const auto& [kind, text] : shown)
            items.push_back({kind, text});
        CMacroValue dialog(owner, &items);
        return dialog.ShowModal() == wxID_OK ? dialog.GetResult() : std::wstring();
    };
    auto sheet = std::make_unique<CSimSettingsPropSheet>(startPageId, this);
    FillSettingsSheet(*sheet);
    if (sheet->ShowModal() == wxID_OK) ApplySettingsSheet(*sheet);
    CloseSettingsSheet(*sheet);
}

void CMainFrameWnd::FillSettingsSheet(CSimSettingsPropSheet& sheet) {
    LoadPage(sheet.m_simSetting, 1,
             [this](tagGUIPackParams& pack) { PackIntSlot(pack, 0) = static_cast<std::int32_t>(m_frame.Group1Word()); });
    LoadPage(SheetPage(sheet, kLogPageId), 22);
    LoadPage(sheet.m_messSetting, 24);
    LoadPage(sheet.m_showSetting, 0,
             [this](tagGUIPackParams& pack) { PackIntSlot(pack, 0) = static_cast<std::int32_t>(m_frame.Group5Word()); });
    LoadPage(sheet.m_animSetting, 6,
             [this](tagGUIPackParams& pack) { pack.bFlag[1] = m_frame.NoRedrawDuringRun() ? 1 : 0; });
    LoadPage(sheet.m_colorSetting, 7);
    if (sheet.m_cutColorSetting) {
        auto pack = ClearedPack();
        guiGetCutColor(pack.get());
        sheet.m_cutColorSetting->LoadFromPack(*pack);
    }
    if (sheet.m_cutColorSetting_F) {
        auto pack = ClearedPack();
        guiGetCutColor_F(pack.get());
        sheet.m_cutColorSetting_F->LoadFromPack(*pack);
    }
    LoadPage(sheet.m_prjSetting, 17);
    LoadPage(sheet.m_statSetting, 0, [](tagGUIPackParams& pack) {
        wchar_t machine[260] = {};
        guiGetMchPathName(machine);
        PackIntSlot(pack, 0) = machine[0] != 0 ? 1 : 0;
    });
}

void CMainFrameWnd::ApplySettingsSheet(CSimSettingsPropSheet& sheet) {
    CEnvFile settingsFile(GetSettingsPageEnv().envFile);
    bool changed = false;
    if (sheet.m_simSetting) {
        auto pack = StorePage(sheet.m_simSetting);
        const auto word = static_cast<std::uint32_t>(PackIntSlot(*pack, 0));
        // The kernel reports in the pack's first flag that a changed switch needs a reset.
        guiSetSimSetting(1, pack.get(), 0);
        changed = pack->bFlag[0] == 1;
        m_frame.TakeSheetGroup1(word, changed);
    }
    if (CQxPropertyPage* log = SheetPage(sheet, kLogPageId)) guiSetSimSetting(22, StorePage(log).get(), 0);
    if (sheet.m_messSetting) {
        guiSetSimSetting(24, StorePage(sheet.m_messSetting).get(), 0);
        m_frame.ApplyMessageFilter();
        if (m_pMessage) m_pMessage->SetFilter();
        m_frame.ReadWorkRecorderSettings(1);
    }
    if (sheet.m_showSetting) {
        auto pack = StorePage(sheet.m_showSetting);
        m_frame.TakeSheetGroup5(static_cast<std::uint32_t>(PackIntSlot(*pack, 0)));
        guiSetSimSetting(5, pack.get(), 0);
    }
    if (sheet.m_animSetting) {
        auto pack = StorePage(sheet.m_animSetting);
        SetToolBarSliderPosition(PackIntSlot(*pack, 0));
        m_frame.SetAnimationSlider(PackIntSlot(*pack, 0));
        m_frame.SetNoRedrawDuringRun(pack->bFlag[1]);
        guiSetSimSetting(6, pack.get(), 0);
    }
    if (sheet.m_colorSetting) {
        auto pack = StorePage(sheet.m_colorSetting);
        guiSetSimSetting(7, pack.get(), 0);
        settingsFile.SaveBackColor(pack->bFlag[0], &pack->bFlag[1], &pack->bFlag[4], &pack->bFlag[7]);
    }
    if (sheet.m_cutColorSetting_F) {
        guiSetCutColor_F(StorePage(sheet.m_cutColorSetting_F).get());
        settingsFile.SaveCutColorByFeed();
    }
    if (sheet.m_cutColorSetting) {
        auto pack = StorePage(sheet.m_cutColorSetting);
        guiSetCutColor(pack.get());
        if (g_pToolCatalog)
            for (int i = 0; i < kCutColours; ++i) g_pToolCatalog->RedrawCutColour(i, pack->crColor[i]);
    }
    // The statistics tabs may have changed: each pane's list takes its row count again and the
    // pane repaints. Re-reading the programs here would drop the executed line and the caret.
    if (m_pNcStatManager) {
        m_pNcStatManager->RefreshStatLists(false);
        for (int channel = 0; channel < CNcStatManager::kPaneCount; ++channel)
            if (CNcStatWndWx* pane = m_pNcStatManager->GetPane(channel); pane && pane->GetHandle()) pane->Refresh();
    }
    if (sheet.m_prjSetting) guiSetSimSetting(17, StorePage(sheet.m_prjSetting).get(), 0);
    // The environment page wrote the settings' values; the frame and the file dialogs keep copies.
    if (const EnvValues* values = GetSettingsPageEnv().envFile.values) {
        m_frame.TakeSheetCommonFlags(values->CommonFlags);
        SetQxFileDialogNcExtensions(values->NcExt);
    }
    ApplyNcEditorSettings();
    // The load settings may have changed what the graph offers.
    RefreshCutGraph(true);
}

void CMainFrameWnd::ApplyNcEditorSettings() {
    if (!m_pNcStatManager) return;
    // Every view takes the new font first; the line-number column is measured with it after.
    const auto eachView = [this](void (CNcView::*apply)()) {
        for (int channel = 0; channel < CNcStatManager::kPaneCount; ++channel) {
            CNcStatWndWx* pane = m_pNcStatManager->GetPane(channel);
            if (!pane || !pane->GetHandle()) continue;
            if (CNcView* view = pane->GetFileView(0)) (view->*apply)();
        }
    };
    eachView(&CNcView::OnFontChanged);
    eachView(&CNcView::ApplyLineNumberSetting);
}

void CMainFrameWnd::CloseSettingsSheet(CSimSettingsPropSheet& sheet) {
    m_nSettingsPage = sheet.GetActivePageId();
    RedrawViews();
}
