// The settings property sheet: owns the settings pages, arranges them in a tree of five categories,
// opens on a requested page and reports which page was active when it closed. It holds no settings:
// the main frame fills the pages before the sheet opens and collects them after OK. Include only
// from toolkit files.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <array>
#include <memory>

class CSimSetting;
class CStatSetting;
class CTimeDisplaySetting;
class CScreenShotSetting;
class CViewSizeSetting;
class CVmSetting;
class CVmShowSetting;
class CShowSetting;
class CAddInsSetting;
class CAnimSetting;
class CColorSetting;
class CCutColorSetting;
class CCutColorSetting_F;
class CDxfDispSetting;
class CEnvSetting;
class CKeyMouseSetting;
class CLibrarySetting;
class CLogSetting;
class CMessSetting;
class CNcEditorSetting;
class CPrjSetting;
class CTextInputSetting;
class CWorkRecorderSetting;

class CSimSettingsPropSheet : public CQxPropertySheet {
public:
    static constexpr std::size_t kPageCount = 23;

    // Builds every page and the tree; the window is created over parent. A start page id of 0, or one
    // that no added page has, opens the first page.
    explicit CSimSettingsPropSheet(int startPageId, wxWindow* parent = nullptr);
    ~CSimSettingsPropSheet() override;

    // The tree layout of the base (every category expanded, the start page active) and the title.
    void OnInitDialog();

    // The pages in the order of the tree; those the edition leaves out are built but never added.
    const std::array<std::unique_ptr<CQxPropertyPage>, kPageCount>& Pages() const { return m_pages; }

    CSimSetting* m_simSetting = nullptr;
    CTimeDisplaySetting* m_timeDisplaySetting = nullptr;
    CScreenShotSetting* m_screenShotSetting = nullptr;
    CStatSetting* m_statSetting = nullptr;
    CViewSizeSetting* m_viewSizeSetting = nullptr;
    CVmSetting* m_vmSetting = nullptr;
    CVmShowSetting* m_vmShowSetting = nullptr;
    CShowSetting* m_showSetting = nullptr;
    CAnimSetting* m_animSetting = nullptr;
    CAddInsSetting* m_addInsSetting = nullptr;
    CColorSetting* m_colorSetting = nullptr;
    CCutColorSetting* m_cutColorSetting = nullptr;
    CCutColorSetting_F* m_cutColorSetting_F = nullptr;
    CDxfDispSetting* m_dxfDispSetting = nullptr;
    CEnvSetting* m_envSetting = nullptr;
    CKeyMouseSetting* m_keyMouseSetting = nullptr;
    CMessSetting* m_messSetting = nullptr;
    CLibrarySetting* m_librarySetting = nullptr;
    CLogSetting* m_logSetting = nullptr;
    CNcEditorSetting* m_ncEditorSetting = nullptr;
    CPrjSetting* m_prjSetting = nullptr;
    CWorkRecorderSetting* m_workRecorderSetting = nullptr;
    // Null when the application has no text-import manager.
    CTextInputSetting* m_textInputSetting = nullptr;

private:
    std::array<std::unique_ptr<CQxPropertyPage>, kPageCount> m_pages;
};
