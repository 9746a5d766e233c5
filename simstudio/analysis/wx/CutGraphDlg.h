// The cutting graph's window: the kernel's graph view with the choices of load setting, tool,
// horizontal unit and quantity, the totals, the band, the two pick modes with their result text and
// the CSV output. Modal on a temporary object, or modeless and single under the main frame. Include
// only from toolkit files.
#pragma once

#include "simstudio/analysis/CutGraphModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <wx/event.h>

#include <cstdint>
#include <functional>

class CQxEdit;
class CQxPreview;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

// What the window takes from the frame.
struct CutGraphEnv {
    CutGraphCalls* kernel = nullptr;
    int decimals = 4;
    bool modeless = false;
    std::function<void()> showMessages;
    std::function<void()> redrawViews;
    // Message 11054 to the main window: wParam 1 shows the picked record's NC line, 0 ends the link.
    std::function<void(std::uintptr_t wparam, std::intptr_t lparam)> showSource;
    // A modeless graph has gone: the frame forgets it and clears its mode bit.
    std::function<void()> closed;
    // The toolkit event type under which the key-and-mouse binding posts its messages (3124 pick).
    wxEventType windowMessageType = 0;
};

class CGraph : public CQxDialog {
public:
    static constexpr int kIdView = 2044, kIdBand = 2051, kIdCsv = 2053, kIdPoint = 2052, kIdRange = 1084,
                         kIdTool = 2042, kIdHorizontal = 2045, kIdQuantity = 2041, kIdTotals = 2046,
                         kIdResult = 2048, kIdBandLow = 2049, kIdBandHigh = 2050, kIdLoad = 1666;
    static constexpr std::uint32_t kSourceGraph = 0x10;
    static constexpr int kMsgPick = 3124;

    CGraph(wxWindow* parent, const CutGraphEnv& env);
    ~CGraph() override;

    bool OnInitDialog();
    // Modal run: the window's result.
    int DoModal();
    // Modeless: creates the controls, shows the window.
    bool CreateModeless();

    // Called by the frame while the graph is open.
    void Reload();
    void UpdateTotalText();

    void OnSaveCsv();
    void ApplyBand();
    void OnBandValueCommitted();
    void OnPointPick();
    void OnRangePick();
    void ShowPickResult();
    void OnLoadSetting();
    void OnTool();
    void OnHorizontal();
    void OnQuantity();
    void CloseWindow();

    CutGraphModel& Model() { return m_model; }
    // Hooks for tests: the information box before a split CSV output and the file dialog.
    std::function<void()> warnSplit;
    std::function<std::wstring()> chooseCsvPath;

    CQxPreview* m_view = nullptr;
    wxCheckBox* m_band = nullptr;
    wxToggleButton* m_point = nullptr;
    wxToggleButton* m_range = nullptr;
    wxChoice* m_tool = nullptr;
    wxChoice* m_horizontal = nullptr;
    wxChoice* m_quantity = nullptr;
    wxChoice* m_load = nullptr;
    wxStaticText* m_totals = nullptr;
    wxTextCtrl* m_result = nullptr;
    CQxEdit* m_bandLow = nullptr;
    CQxEdit* m_bandHigh = nullptr;

private:
    void BuildControls();
    void ShowModel();
    void RedrawView();
    void SyncPickButtons();
    void PostNcDestroy();

    CutGraphEnv m_env;
    CutGraphModel m_model;
    bool m_built = false;
    bool m_closing = false;
    bool m_destroyed = false;
};
