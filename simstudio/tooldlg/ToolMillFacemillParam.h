// The shape page of a face mill (kind 90015) without its window: a tip and a shank primitive, edited
// in their own dialogs, and the placement values on the page. All travel with the data flags
// 0x70000000 and the tip's and shank's value lists.
#pragma once

#include "simstudio/tooldlg/ToolMillParam.h"

#include <cstdint>
#include <vector>

class ToolFacemillCalls;

inline constexpr unsigned long kFacemillDataFlags = 0x70000000;

namespace facemill_page {
inline constexpr int kTipButton = 2604;
inline constexpr int kShankButton = 2605;
inline constexpr int kShankPosZEdit = 1022;
inline constexpr int kTipPosXEdit = 1023;
inline constexpr int kHiddenLabel = 1006;
inline constexpr int kHiddenEdit = 1024;
inline constexpr int kRampingLabel = 1007;
inline constexpr int kRampingEdit = 1025;
inline constexpr int kRampingCheck = 2644;
} // namespace facemill_page

struct FacemillTip {
    long type = 1;
    std::vector<double> values;
    double fillet = 0;
    double angle = 0;
};

struct FacemillShank {
    long type = 5;
    std::vector<double> values;
};

// The page's window: its controls and the two modal dialogs it runs.
class ToolMillFacemillParamWindow : public ToolMillParamWindow {
public:
    // Runs the dialog over the values; true after OK, with the dialog's result in them.
    virtual bool RunTipDialog(FacemillTip& tip) = 0;
    virtual bool RunShankDialog(FacemillShank& shank) = 0;
};

class ToolMillFacemillParamModel : public CToolMillParamBase {
public:
    // lists: the exports that carry the tip's and shank's value lists.
    ToolMillFacemillParamModel(ToolMillFacemillParamWindow& window, ToolMillCalls& kernel, ToolFacemillCalls& lists,
                               const CToolCatalog& catalog, int decimals);

    bool CreatePage(long channel, long kind, bool existing, bool library) override;
    void InitNewTool() override;
    void LoadFromToolList(long number, const wchar_t* name) override;
    // A library entry of a face mill holds nothing of the page.
    void LoadFromLibrary(long) override {}
    long StoreToToolList() override;
    long StoreToLibrary(tagGUIPackParams* pack) override;
    void SendToPreview(bool fit) override;
    void GetToolLength(double& length) override;
    void UpdateDependentValues() override {}
    void GetDiameters(double*, double*) override {}
    void ResetPresetList(long) override {}

    void ShowValues();
    // A committed edit (2124 with its id).
    void OnEditCommitted(int id);
    void OnRampingClicked();
    void OnTipButton();
    void OnShankButton();

    const FacemillTip& Tip() const { return m_tip; }
    const FacemillShank& Shank() const { return m_shank; }
    double ShankPosZ() const { return m_shankPosZ; }
    double TipPosX() const { return m_tipPosX; }
    double RampingAngle() const { return m_rampingAngle; }
    std::int16_t Ramping() const { return m_ramping; }

private:
    // The pack and lists of every member, as the kernel takes them.
    void FillPack(tagGUIPackParams& pack) const;

    ToolMillFacemillParamWindow& m_window;
    ToolMillCalls& m_kernel;
    ToolFacemillCalls& m_lists;
    const CToolCatalog& m_catalog;
    int m_decimals;
    long m_channel = 0;
    long m_kind = 90015;
    FacemillTip m_tip;
    FacemillShank m_shank;
    double m_shankPosZ = 0;
    double m_tipPosX = 0;
    double m_rampingAngle = 0;
    std::int16_t m_ramping = 0;
};
