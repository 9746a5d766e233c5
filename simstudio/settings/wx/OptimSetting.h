// The first page of the feed-optimisation sheet (the optimisation switches, output switches and
// margins) and the six condition pages of the feed optimisation F. Each page keeps its values from
// the owner's load until it is shown, and hands them back unchanged when it never was. Include only
// from files built with the toolkit.
#pragma once

#include "simstudio/settings/OptimValues.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <functional>

class CLoadAnalysis;
class CToolSelectHolderBrowseEdit;

// A Yes/No question of a string id over a page: true for Yes. The program asks with a message box;
// tests install their answer.
using OptimQuestion = std::function<bool(wxWindow* page, int stringId)>;
void SetOptimQuestion(OptimQuestion question);
bool AskOptimQuestion(wxWindow* page, int stringId);

// A page whose values travel in the owner's parameter pack.
template <class V> class COptimPackPage : public CQxPropertyPage {
public:
    using CQxPropertyPage::CQxPropertyPage;
    void LoadFromPack(const tagGUIPackParams& pack) override { m_values.Load(pack); }
    void StoreToPack(tagGUIPackParams& pack) override { m_values.Store(pack); }
    V& Values() { return m_values; }

protected:
    V m_values;
    int16_t m_initialised = 0;
};

class COptimMainSetting : public COptimPackPage<OptimMainValues> {
public:
    static constexpr int kTemplateId = 340;
    COptimMainSetting();

    void OnInitPage() override;
    void OnOK() override;

    void ShowValues();
    void ReadValues();
    void EnableForT(bool on);
    // The load page, whose analysis switch F excludes.
    void SetLoadPage(CLoadAnalysis* page) { m_load = page; }

    bool IsInitialised() const { return m_initialised != 0; }

private:
    bool KivOrVorn() const;
    void OnFmtClicked();
    void OnFClicked();

    CLoadAnalysis* m_load = nullptr;
    CToolSelectHolderBrowseEdit* m_attachment = nullptr;
};

class COptimFeedSetting : public COptimPackPage<OptimFeedValues> {
public:
    static constexpr int kTemplateId = 341;
    COptimFeedSetting();

    void OnInitPage() override;
    void OnOK() override;

    // Enables the feeds the mode of the checked button uses (1210, 1211 or 1212).
    void EnableByMode(int buttonId);
    // Where the page reports a mode button clicked into the checked state (the sheet).
    void SetModeHandler(std::function<void(int mode)> handler) { m_modeChanged = std::move(handler); }


private:
    void OnModeClicked(int buttonId);

    std::function<void(int)> m_modeChanged;
};

class COptimZangleSetting : public COptimPackPage<OptimZangleValues> {
public:
    static constexpr int kTemplateId = 342;
    COptimZangleSetting();

    void OnInitPage() override;
    void OnOK() override;

    void ShowValues();
    void ReadValues();
    // The page's own enabling of its value controls; the page window itself stays enabled.
    bool Enable(bool on = true) override;
    void SetFeedMode(int mode);
};

class COptimCornerSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 343;
    COptimCornerSetting();

    void OnInitPage() override;
    void OnOK() override;

    void ShowValues();
    void ShowModeValues(int mode);
    void EnableAll(bool on);
    // 1237 the single value, 1238 the graded table, 0 neither.
    void EnableByChoice(int id);
    void SetFeedMode(int mode);

    // The owner copies these to and from group 13.
    OptimCornerValues m_values;

private:
    void ShowModeTexts();

    int16_t m_initialised = 0;
};

class COptimAirSetting : public COptimPackPage<OptimAirValues> {
public:
    static constexpr int kTemplateId = 344;
    COptimAirSetting();

    void OnInitPage() override;
    void OnOK() override;

    // The page's own enabling of its value controls; the page window itself stays enabled.
    bool Enable(bool on = true) override;
    void SetFeedMode(int mode);
};

class COptimApproachSetting : public COptimPackPage<OptimApproachValues> {
public:
    static constexpr int kTemplateId = 345;
    COptimApproachSetting();

    void OnInitPage() override;
    void OnOK() override;

    // The page's own enabling of its value controls; the page window itself stays enabled.
    bool Enable(bool on = true) override;
    void SetFeedMode(int mode);
};

class COptimMaterialSetting : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 346;
    COptimMaterialSetting();

    void OnInitPage() override;
    void OnOK() override;

    void ShowValues();
    // The page's own enabling of its value controls; the page window itself stays enabled.
    bool Enable(bool on = true) override;
    void SetFeedMode(int mode);

    // The owner copies these to and from group 16.
    OptimMaterialValues m_values;

private:
    int16_t m_initialised = 0;
};
