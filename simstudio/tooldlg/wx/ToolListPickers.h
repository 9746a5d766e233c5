// The windows of the tool parameter editor, the usage report panel, the holder and attachment picker
// and the DXF layer picker over the logic of ToolListPickers.h. Include only from files built with
// the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolListPickers.h"

#include <wx/dialog.h>
#include <wx/panel.h>

#include <array>
#include <functional>

class CQxListCellEvent;
class CQxListCtrlEx;
class CQxListNotifyEvent;
class wxChoice;
class wxListCtrl;
class wxStaticText;

// What the pickers take from the program.
struct ToolPickerEnv {
    int decimals = 4;
    std::function<std::uint32_t()> runningJobWord;
    std::function<std::uint32_t()> interactionModeWord;
    std::function<bool()> batchRunning;
    std::function<void()> showMessages;
};

// The editor of one parameter set; OK hands the values to the kernel.
class CToolListParamsDlg : public wxDialog {
public:
    static constexpr int kTemplateId = 558;
    CToolListParamsDlg(wxWindow* parent, ToolListCalls& kernel, int paramSet, const double* values, ToolPickerEnv env);
    ~CToolListParamsDlg() override;
    CToolParamsModel& Model() { return m_model; }
    CQxListCtrlEx* List() const { return m_pList; }
    void OnOk();

private:
    void OnCellInfo(CQxListCellEvent& event);
    void OnBeginEdit(CQxListNotifyEvent& event);
    void OnEndEdit(CQxListNotifyEvent& event);

    ToolPickerEnv m_env;
    CToolParamsModel m_model;
    CQxListCtrlEx* m_pList = nullptr;
};

// The usage report inside the tool dialogs.
class CToolListReportPanel : public wxPanel {
public:
    static constexpr int kTemplateId = 538;
    CToolListReportPanel(wxWindow* parent, ToolListCalls& kernel, int decimals);
    // The time display's unit kind and its conversion of minutes, as the tool dialogs' kernel gives them.
    CToolListReportPanel(wxWindow* parent, int unitKind, ToolTimeText timeText, int decimals);
    void ShowUsage(const tagGUIPackParams& pack);
    wxString Label(int i) const;
    wxString Value(int i) const;

private:
    ToolTimeText m_timeText;
    int m_decimals;
    std::array<wxStaticText*, 5> m_labels{};
    std::array<wxStaticText*, 5> m_values{};
};

// The holder or attachment picker; after OK CurrentNumber is the chosen number.
class CToolListSelectHolderDlg : public wxDialog {
public:
    static constexpr int kTemplateId = 542;
    CToolListSelectHolderDlg(wxWindow* parent, ToolListCalls& kernel, int list, long currentNumber, int mode);
    long CurrentNumber() const { return m_model.CurrentNumber(); }
    wxListCtrl* List() const { return m_pList; }
    // OK: false (with message 40045) while no row is selected.
    bool OnOk();

private:
    CToolSelectHolderModel m_model;
    wxListCtrl* m_pList = nullptr;
};

// The layer picker for the drawing the kernel has read; after OK LayerIndex is the chosen layer.
class CToolListSelLayerDlg : public wxDialog {
public:
    static constexpr int kTemplateId = 559;
    CToolListSelLayerDlg(wxWindow* parent, ToolListCalls& kernel, int layerIndex, std::function<void()> showMessages);
    int LayerIndex() const { return m_layerIndex; }
    wxChoice* Layers() const { return m_pLayers; }
    void OnOk();

private:
    int m_layerIndex;
    wxChoice* m_pLayers = nullptr;
};
