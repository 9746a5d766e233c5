/*
 * Assembles the settings sheet from one table of pages. The constructor first makes a page for
 * each row, choosing the class by template id, then creates the sheet and sorts the pages into
 * categories, leaving out those the edition does not show. m_pages owns the pages, while the typed
 * members are plain pointers to the same objects and must not be deleted. The destructor takes
 * pages out of the book before it deletes them.
 */
#include "simstudio/settings/wx/StatSetting.h"
#include "simstudio/settings/wx/SimSettingsPropSheet.h"

#include "simstudio/settings/wx/AddInsSetting.h"
#include "simstudio/settings/wx/AnimSetting.h"
#include "simstudio/settings/wx/ColorSetting.h"
#include "simstudio/settings/wx/CutColorSetting.h"
#include "simstudio/settings/wx/DxfDispSetting.h"
#include "simstudio/settings/wx/EnvSetting.h"
#include "simstudio/settings/wx/KeyMouseSetting.h"
#include "simstudio/settings/wx/LibrarySetting.h"
#include "simstudio/settings/wx/MessSetting.h"
#include "simstudio/settings/wx/NcEditorSetting.h"
#include "simstudio/settings/wx/PrjSetting.h"
#include "simstudio/settings/wx/ScreenShotSetting.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/settings/wx/ShowSetting.h"
#include "simstudio/settings/wx/SimSetting.h"
#include "simstudio/settings/wx/TimeDisplaySetting.h"
#include "simstudio/settings/wx/VmSetting.h"
#include "simstudio/settings/wx/WorkRecorderSetting.h"
#include "simstudio/tooldlg/wx/TextInputSettingWx.h"

#include <wx/bookctrl.h>

#include <functional>

namespace {

enum class Shown { Always, WorkRecorder, CutColorByFeed };

struct PageRow {
    int category; // string id of the category label; 0: "VirtualMachine"
    int templateId;
    int caption;
    Shown shown;
};

// The tree, top to bottom.
constexpr PageRow kPageRows[CSimSettingsPropSheet::kPageCount] = {
    {20069, 331, 331, Shown::Always},   {20069, 751, 751, Shown::Always},
    {20069, 578, 157, Shown::Always},   {20069, 787, 787, Shown::WorkRecorder},
    {20060, 335, 331, Shown::Always},   {20060, 336, 336, Shown::Always},
    {20060, 337, 337, Shown::Always},   {20060, 775, 20200, Shown::Always},
    {20060, 820, 21005, Shown::CutColorByFeed}, {20060, 338, 338, Shown::Always},
    {20060, 735, 2170, Shown::Always},  {20060, 789, 789, Shown::Always},
    {0, 717, 331, Shown::Always},       {0, 731, 20060, Shown::Always},
    {347, 347, 331, Shown::Always},     {20063, 348, 331, Shown::Always},
    {20063, 827, 827, Shown::Always},   {20063, 631, 631, Shown::Always},
    {20063, 754, 754, Shown::Always},   {20063, 658, 658, Shown::Always},
    {20063, 750, 20139, Shown::Always}, {20063, 767, 767, Shown::Always},
    {20063, 795, 795, Shown::Always},
};

// The import formats' page edits the application's manager and saves it in the settings file.
std::unique_ptr<CQxPropertyPage> MakeTextInputPage(CTextInputSetting*& typed, int templateId, int caption) {
    // Without a manager there is nothing to edit, so a plain base page keeps the row's place in
    // the tree. m_textInputSetting is then null, and its users have to test for that.
    if (g_pTextInputManager == nullptr) {
        typed = nullptr;
        return std::make_unique<CQxPropertyPage>(templateId, SettingsString(caption));
    }
    TextInputSettingEnv env;
    env.isInteractiveIdle = GetSettingsPageEnv().isInteractiveIdle;
    env.saveFormats = [] {
        // The context is copied when the formats are saved, not when the page is made, so it
        // reflects later changes of the record. The manager goes into the copy only, and the
        // shared record stays as it is.
        EnvFileContext context = GetSettingsPageEnv().envFile;
        context.textInput = g_pTextInputManager;
        return CEnvFile(context).SaveTextInputFormats();
    };
    auto page = std::make_unique<CTextInputSetting>(*g_pTextInputManager, std::move(env));
    typed = page.get();
    return page;
}

// Returns the page as its base type for m_pages and leaves a typed pointer in the member passed
// in. Page needs a default constructor, and the caption of the row is not handed to it.
template <class Page>
std::unique_ptr<CQxPropertyPage> MakePage(Page*& typed) {
    auto page = std::make_unique<Page>();
    typed = page.get();
    return page;
}

bool IsAdded(Shown shown, uint32_t edition) {
    switch (shown) {
    case Shown::Always:
        return true;
    case Shown::WorkRecorder:
        // Needs a bit other than Tool and Turn: 0 and 0x4 give false, while 0x14, Tool with Kiv,
        // gives true.
        return (edition & ~(kEditionTool | kEditionTurn)) != 0;
    case Shown::CutColorByFeed:
        // 0xF covers Solid, Tirso, Tool and Turn, so the page needs a higher bit such as Kiv
        // (0x10) or Vorn (0x20).
        return (edition & ~0xFu) != 0;
    }
    return false;
}

} // namespace

CSimSettingsPropSheet::CSimSettingsPropSheet(int startPageId, wxWindow* parent) : CQxPropertySheet(startPageId) {
    for (std::size_t n = 0; n < kPageCount; ++n) {
        const PageRow& row = kPageRows[n];
        std::unique_ptr<CQxPropertyPage> page;
        // Runs for every row, including pages that are later left out of the tree, so a typed
        // pointer that is set does not tell whether its page is shown.
        switch (row.templateId) {
        case CSimSetting::kTemplateId:
            page = MakePage(m_simSetting);
            break;
        case CShowSetting::kTemplateId:
            page = MakePage(m_showSetting);
            break;
        case CAnimSetting::kTemplateId:
            page = MakePage(m_animSetting);
            break;
        case CColorSetting::kTemplateId:
            page = MakePage(m_colorSetting);
            break;
        case CEnvSetting::kTemplateId:
            page = MakePage(m_envSetting);
            break;
        case CKeyMouseSetting::kTemplateId:
            page = MakePage(m_keyMouseSetting);
            break;
        case CMessSetting::kTemplateId:
            page = MakePage(m_messSetting);
            break;
        case CPrjSetting::kTemplateId:
            page = MakePage(m_prjSetting);
            break;
        case CCutColorSetting::kTemplateId:
            page = MakePage(m_cutColorSetting);
            break;
        case CCutColorSetting_F::kTemplateId:
            page = MakePage(m_cutColorSetting_F);
            break;
        case CNcEditorSetting::kTemplateId:
            page = MakePage(m_ncEditorSetting);
            break;
        case CAddInsSetting::kTemplateId:
            page = MakePage(m_addInsSetting);
            break;
        case CViewSizeSetting::kTemplateId:
            page = MakePage(m_viewSizeSetting);
            break;
        case CVmSetting::kTemplateId:
            page = MakePage(m_vmSetting);
            break;
        case CVmShowSetting::kTemplateId:
            page = MakePage(m_vmShowSetting);
            break;
        case CLibrarySetting::kTemplateId:
            page = MakePage(m_librarySetting);
            break;
        case CLogSetting::kTemplateId:
            page = MakePage(m_logSetting);
            break;
        case CTimeDisplaySetting::kTemplateId:
            page = MakePage(m_timeDisplaySetting);
            break;
        case CStatSetting::kTemplateId:
            page = MakePage(m_statSetting);
            break;
        case CDxfDispSetting::kTemplateId:
            page = MakePage(m_dxfDispSetting);
            break;
        case CScreenShotSetting::kTemplateId:
            page = MakePage(m_screenShotSetting);
            break;
        case CWorkRecorderSetting::kTemplateId:
            page = MakePage(m_workRecorderSetting);
            break;
        case CTextInputSetting::kTemplateId:
            page = MakeTextInputPage(m_textInputSetting, row.templateId, row.caption);
            break;
        default:
            page = std::make_unique<CQxPropertyPage>(row.templateId, SettingsString(row.caption));
            break;
        }
        // Page n belongs to row n; the second loop relies on this index when it pairs them again.
        m_pages[n] = std::move(page);
    }
    Create(parent, SettingsString(20070), 200, false);
    const uint32_t edition = GetSettingsPageEnv().editionFlags;
    Category* category = nullptr;
    // No row has the label -1, so the first row opens a category; 0 would not do, as it stands for
    // a real one.
    int categoryLabel = -1;
    for (std::size_t n = 0; n < kPageCount; ++n) {
        const PageRow& row = kPageRows[n];
        // A category starts when the label differs from that of the row before, so rows of one
        // category must stand together. A 20060 row placed among the 20063 rows would add its
        // label a second time.
        if (row.category != categoryLabel) {
            categoryLabel = row.category;
            category = AddCategory(row.category == 0 ? wxString("VirtualMachine") : SettingsString(row.category));
        }
        if (IsAdded(row.shown, edition)) AddPageToCategory(category, m_pages[n].get());
    }
    // Runs before the base's own handler, which then finds the tree built.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        OnInitDialog();
        // Without Skip the event would end here and the base's handler would not run.
        event.Skip();
    });
}

CSimSettingsPropSheet::~CSimSettingsPropSheet() {
    // The pages go in reverse order; those the book holds leave it first so that it never sees a
    // deleted page.
    for (std::size_t n = kPageCount; n-- > 0;) {
        // The loop tests n before it lowers it, so the body sees kPageCount - 1 down to 0 and the
        // unsigned index never wraps inside it.
        CQxPropertyPage* page = m_pages[n].get();
        // A page left out of the tree need not have a book as its parent; the cast then gives
        // null, also for a null parent, and the page is simply deleted.
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(page->GetParent())) {
            const int index = book->FindPage(page);
            // RemovePage detaches the page without deleting it, unlike DeletePage, so that m_pages
            // remains the one to delete it.
            if (index != wxNOT_FOUND) book->RemovePage(static_cast<std::size_t>(index));
        }
        // The window's destructor also takes it off its parent's list of children, so the parent
        // does not delete it a second time.
        m_pages[n].reset();
    }
}

void CSimSettingsPropSheet::OnInitDialog() {
    OnInitSheet();
    SetTitle(SettingsString(20070));
}
