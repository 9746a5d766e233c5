// The feed-optimisation sheet: the optimisation switches, the six condition pages of the feed
// optimisation and the load-analysis page, in a tree of up to three categories chosen by the
// edition. The sheet keeps no settings of its own; its owner fills the pages from the kernel before
// it opens and hands their values back after OK. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"

#include <cstdint>
#include <memory>

class CLoadAnalysis;
class COptimAirSetting;
class COptimApproachSetting;
class COptimCornerSetting;
class COptimFeedSetting;
class COptimMainSetting;
class COptimMaterialSetting;
class COptimZangleSetting;
class OptimCalls;

class COptimPropSheet : public CQxPropertySheet {
public:
    // startPageId: 0, or 582 for the load-analysis page; edition: the application's edition bits.
    COptimPropSheet(int startPageId, wxWindow* parent, OptimCalls& kernel, uint32_t edition);
    ~COptimPropSheet() override;

    // The feed page's mode changed: the condition pages follow.
    void OnFeedModeChanged(int mode);

    COptimMainSetting& MainPage() { return *m_pMainSetting; }
    COptimFeedSetting& FeedPage() { return *m_pFeedSetting; }
    COptimZangleSetting& ZanglePage() { return *m_pZangleSetting; }
    COptimCornerSetting& CornerPage() { return *m_pCornerSetting; }
    COptimAirSetting& AirPage() { return *m_pAirSetting; }
    COptimApproachSetting& ApproachPage() { return *m_pApproachSetting; }
    COptimMaterialSetting& MaterialPage() { return *m_pMaterialSetting; }
    CLoadAnalysis& LoadPage() { return *m_pLoadAnalysis; }

private:
    std::unique_ptr<COptimMainSetting> m_pMainSetting;
    std::unique_ptr<COptimFeedSetting> m_pFeedSetting;
    std::unique_ptr<COptimZangleSetting> m_pZangleSetting;
    std::unique_ptr<COptimCornerSetting> m_pCornerSetting;
    std::unique_ptr<COptimAirSetting> m_pAirSetting;
    std::unique_ptr<COptimApproachSetting> m_pApproachSetting;
    std::unique_ptr<COptimMaterialSetting> m_pMaterialSetting;
    std::unique_ptr<CLoadAnalysis> m_pLoadAnalysis;
};

// The owner's load before the sheet opens: group 10 always, groups 11 to 16 in the SOLID edition,
// the load settings in the SOLID, TURN, Kiv and Vorn editions; every pack cleared first.
void LoadOptimSheet(COptimPropSheet& sheet, OptimCalls& kernel, uint32_t edition);
// The owner's store after OK, in the same order, then the kernel applies the switches
// (guiSetOptOnOff). True when the kernel reported a change of group 10 or of the load settings.
bool StoreOptimSheet(COptimPropSheet& sheet, OptimCalls& kernel, uint32_t edition);
