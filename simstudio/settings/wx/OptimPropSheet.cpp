/*
 * Builds the feed-optimisation sheet and moves its settings between the kernel and the pages. The
 * constructor creates the eight pages, couples those that depend on each other and puts the ones
 * the edition bits allow into the tree. LoadOptimSheet reads each settings group into a fresh pack
 * and gives it to its page; StoreOptimSheet goes the other way and ends by having the kernel apply
 * the switches. The constructor, the load and the store each test the edition on their own, so all
 * three need the same bits.
 */
#include "simstudio/settings/wx/OptimPropSheet.h"

#include "simstudio/settings/OptimCalls.h"
#include "simstudio/settings/wx/LoadAnalysis.h"
#include "simstudio/settings/wx/OptimSetting.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"

#include <wx/bookctrl.h>

#include <cstring>

namespace {

constexpr int kSheetTitle = 20321;
constexpr int kMainCategory = 20061, kFeedCategory = 20062, kLoadCategory = 20260;

// Zeroed as raw bytes, padding included, so no stray value reaches the kernel; this needs
// tagGUIPackParams to stay plain data.
std::unique_ptr<tagGUIPackParams> ClearedPack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    return pack;
}

// Meaningful only after a set call, since the answer is read from the same pack that carried the
// values out.
bool ReportsChange(const tagGUIPackParams& pack) {
    return pack.bFlag[1] == 1;
}

} // namespace

COptimPropSheet::COptimPropSheet(int startPageId, wxWindow* parent, OptimCalls& kernel, uint32_t edition)
    : CQxPropertySheet(startPageId), m_pMainSetting(std::make_unique<COptimMainSetting>()),
      m_pFeedSetting(std::make_unique<COptimFeedSetting>()),
      m_pZangleSetting(std::make_unique<COptimZangleSetting>()),
      m_pCornerSetting(std::make_unique<COptimCornerSetting>()), m_pAirSetting(std::make_unique<COptimAirSetting>()),
      m_pApproachSetting(std::make_unique<COptimApproachSetting>()),
      m_pMaterialSetting(std::make_unique<COptimMaterialSetting>()),
      m_pLoadAnalysis(std::make_unique<CLoadAnalysis>(kernel)) {
    Create(parent, SettingsString(kSheetTitle), 150, false);
    // The handler captures this, which holds because the sheet owns the feed page and deletes it
    // in its own destructor.
    m_pFeedSetting->SetModeHandler([this](int mode) { OnFeedModeChanged(mode); });
    // The two pages keep plain pointers to each other, because a choice on one can switch off an
    // option of the other. They are linked whatever the edition.
    m_pMainSetting->SetLoadPage(m_pLoadAnalysis.get());
    m_pLoadAnalysis->SetMainPage(m_pMainSetting.get());
    // The groups of bits are tested independently, so one edition can show several categories. A
    // page left out of the tree still exists and its accessor stays valid.
    if (edition & kOptimMainEditions)
        AddPageToCategory(AddCategory(SettingsString(kMainCategory)), m_pMainSetting.get());
    if (edition & kOptimFeedEditions) {
        Category* category = AddCategory(SettingsString(kFeedCategory));
        for (CQxPropertyPage* page : {static_cast<CQxPropertyPage*>(m_pFeedSetting.get()),
                                      static_cast<CQxPropertyPage*>(m_pZangleSetting.get()),
                                      static_cast<CQxPropertyPage*>(m_pCornerSetting.get()),
                                      static_cast<CQxPropertyPage*>(m_pAirSetting.get()),
                                      static_cast<CQxPropertyPage*>(m_pApproachSetting.get()),
                                      static_cast<CQxPropertyPage*>(m_pMaterialSetting.get())})
            AddPageToCategory(category, page);
    }
    if (edition & kLoadAnalysisEditions)
        AddPageToCategory(AddCategory(SettingsString(kLoadCategory)), m_pLoadAnalysis.get());
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        OnInitSheet();
        SetTitle(SettingsString(kSheetTitle));
        event.Skip();
    });
}

COptimPropSheet::~COptimPropSheet() {
    // The book must not see deleted pages: they leave it, and go, in reverse order.
    CQxPropertyPage* pages[] = {m_pLoadAnalysis.get(),   m_pMaterialSetting.get(), m_pApproachSetting.get(),
                                m_pAirSetting.get(),     m_pCornerSetting.get(),   m_pZangleSetting.get(),
                                m_pFeedSetting.get(),    m_pMainSetting.get()};
    for (CQxPropertyPage* page : pages) {
        // A page that was never put in a book fails this cast and is passed over. RemovePage
        // detaches without deleting, so the unique_ptr stays the owner.
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(page->GetParent())) {
            const int index = book->FindPage(page);
            if (index != wxNOT_FOUND) book->RemovePage(static_cast<std::size_t>(index));
        }
    }
    // Every page must be gone before the base destructor runs: wx deletes the children a window
    // still has, and a page would then be deleted twice.
    m_pLoadAnalysis.reset();
    m_pMaterialSetting.reset();
    m_pApproachSetting.reset();
    m_pAirSetting.reset();
    m_pCornerSetting.reset();
    m_pZangleSetting.reset();
    m_pFeedSetting.reset();
    m_pMainSetting.reset();
}

// Pages not built yet take the mode as well: they store it and show it once OnInitPage runs.
void COptimPropSheet::OnFeedModeChanged(int mode) {
    m_pZangleSetting->SetFeedMode(mode);
    m_pCornerSetting->SetFeedMode(mode);
    m_pAirSetting->SetFeedMode(mode);
    m_pApproachSetting->SetFeedMode(mode);
    m_pMaterialSetting->SetFeedMode(mode);
}

void LoadOptimSheet(COptimPropSheet& sheet, OptimCalls& kernel, uint32_t edition) {
    // The returned pack is a temporary that lives to the end of the calling statement, so a page
    // may read it but must not keep a pointer to it.
    const auto group = [&kernel](long kind) {
        auto pack = ClearedPack();
        kernel.guiGetSimSetting(kind, pack.get());
        return pack;
    };
    sheet.MainPage().LoadFromPack(*group(10));
    if (edition & kOptimFeedEditions) {
        sheet.FeedPage().LoadFromPack(*group(11));
        sheet.ZanglePage().LoadFromPack(*group(12));
        sheet.CornerPage().m_values.Load(*group(13));
        sheet.AirPage().LoadFromPack(*group(14));
        sheet.ApproachPage().LoadFromPack(*group(15));
        sheet.MaterialPage().m_values.Load(*group(16));
    }
    if (edition & kLoadAnalysisEditions) {
        auto pack = ClearedPack();
        kernel.guiGetLoadSetting(pack.get());
        sheet.LoadPage().LoadFromPack(*pack);
    }
}

bool StoreOptimSheet(COptimPropSheet& sheet, OptimCalls& kernel, uint32_t edition) {
    bool changed = false;
    {
        auto pack = ClearedPack();
        sheet.MainPage().StoreToPack(*pack);
        kernel.guiSetSimSetting(10, pack.get(), 0);
        changed = ReportsChange(*pack);
    }
    if (edition & kOptimFeedEditions) {
        const auto store = [&kernel](long kind, const auto& fill) {
            auto pack = ClearedPack();
            fill(*pack);
            kernel.guiSetSimSetting(kind, pack.get(), 0);
        };
        store(11, [&sheet](tagGUIPackParams& p) { sheet.FeedPage().StoreToPack(p); });
        store(12, [&sheet](tagGUIPackParams& p) { sheet.ZanglePage().StoreToPack(p); });
        store(13, [&sheet](tagGUIPackParams& p) { sheet.CornerPage().m_values.Store(p); });
        store(14, [&sheet](tagGUIPackParams& p) { sheet.AirPage().StoreToPack(p); });
        store(15, [&sheet](tagGUIPackParams& p) { sheet.ApproachPage().StoreToPack(p); });
        store(16, [&sheet](tagGUIPackParams& p) { sheet.MaterialPage().m_values.Store(p); });
    }
    if (edition & kLoadAnalysisEditions) {
        auto pack = ClearedPack();
        sheet.LoadPage().StoreToPack(*pack);
        kernel.guiSetLoadSetting(pack.get());
        // Only raises the result, so a change reported for group 10 survives an unchanged load
        // group.
        if (ReportsChange(*pack)) changed = true;
    }
    // Comes last so that the kernel applies the switches with all the groups already stored.
    kernel.guiSetOptOnOff();
    return changed;
}
