// The load-analysis page of the feed-optimisation sheet: the kernel's load analysis on or off, how
// the load is evaluated, the load-based feed optimisation, and per channel the tools analysed.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/settings/OptimValues.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class COptimMainSetting;
class OptimCalls;
class wxComboBox;
class wxListCtrl;

class CLoadAnalysis : public CQxPropertyPage {
public:
    static constexpr int kTemplateId = 582;

    class CLoadToolInfo {
    public:
        virtual ~CLoadToolInfo() = default;
        int32_t m_nNumber = 0;
        int32_t m_nImage = 0;
        wchar_t m_szLabel[256] = {};
        int16_t m_bAnalysed = 0;
    };
    using ToolArray = std::vector<std::unique_ptr<CLoadToolInfo>>;
    // Opens the tool's own dialog: the milling or the turning tool dialog, on the channel's tool.
    using ToolOpener = std::function<void(bool mill, long channel, long number, wxWindow* parent)>;

    explicit CLoadAnalysis(OptimCalls& kernel);

    void OnInitPage() override;
    void LoadFromPack(const tagGUIPackParams& pack) override { m_values.Load(pack); }
    void StoreToPack(tagGUIPackParams& pack) override { m_values.Store(pack); }
    void OnOK() override;

    void ReadSwitches();
    void ShowSwitches();
    void UpdateEnabling();
    void LoadTools();
    void FillToolLists();
    void ReadToolLists();
    // Moves the selected (or all) items from one list to the other, sorted by tool number.
    void MoveItems(wxListCtrl* source, wxListCtrl* destination, bool selectedOnly);
    // Moves back the analysed tools that the kernel refuses in the chosen evaluation.
    void CheckAnalysedTools();
    void EditTool(long number);
    // The channel chosen in the combo box.
    void SelectChannel(int channel);

    void SetMainPage(COptimMainSetting* page) { m_main = page; }
    void SetToolOpener(ToolOpener opener) { m_openTool = std::move(opener); }

    uint32_t& Switches() { return m_values.switches; }
    int ChannelCount() const { return m_values.channelCount; }
    int CurrentChannel() const { return m_nCurrentChannel; }
    bool HasSorbane() const { return m_bSorbane != 0; }
    ToolArray& Tools(int channel) { return m_tools[static_cast<std::size_t>(channel)]; }
    wxListCtrl* NotAnalysedList() const { return m_notAnalysed; }
    wxListCtrl* AnalysedList() const { return m_analysed; }

private:
    void OnAnalysisClicked();
    void OnToolActivated(wxListCtrl* list);
    void SetImages();

    OptimCalls& m_kernel;
    LoadAnalysisValues m_values;
    int32_t m_nCurrentChannel = 0;
    uint32_t m_nEvaluationAvailable = 0;
    int16_t m_bSorbane = 0;
    int16_t m_bInitialised = 0;
    std::array<ToolArray, LoadAnalysisValues::kMaxChannels> m_tools;
    COptimMainSetting* m_main = nullptr;
    ToolOpener m_openTool;
    wxComboBox* m_channels = nullptr;
    wxListCtrl* m_notAnalysed = nullptr;
    wxListCtrl* m_analysed = nullptr;
};
