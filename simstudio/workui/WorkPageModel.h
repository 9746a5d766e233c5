// The work page of the set-up dialog without its windows: where the stock comes from (a shape or a
// stock file), the fitted shape, the placement with its undo steps, the axis of a cylinder stock and
// the precision or density panel. Every change is reported to the set-up dialog at once.
#pragma once

#include "simstudio/workui/SetVmWorkModel.h"
#include "simstudio/workui/SetWrkJigListModel.h"
#include "simstudio/workui/SetWrkJigPage.h"
#include "simstudio/workui/WjPlacementPage.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The shape button's fitted shapes (the placement's ids and commands are with WjPlacementPage).
namespace work_page_cmd {
inline constexpr int kFitBox = 33108;
inline constexpr int kFitCylinder = 33109;
} // namespace work_page_cmd

enum class WorkPanelKind { kNone, kPrecision, kDensity };

// Which controls of the page are enabled and shown.
struct WorkPageControls {
    bool pointMenu = true;
    bool shapeRadio = true;
    bool fileRadio = true;
    bool positions = true;
    bool chucking = true;
    bool axisCombo = true;
    bool colourEnabled = false;
    bool colourShown = false;
    bool panelEdits = false;
    bool machineDisplay = false;
    bool machineDisplayShown = false;
    bool shapeButton = false;
    bool fileEdit = false;
    bool fileButton = false;
    bool slider = false;
    bool axisShown = false;
};

// The page's windows as the work logic sees them.
class WorkPageView : public WjPlacementView {
public:
    virtual void ShowMessageDialog() = 0;
    // Source radio buttons: true when the stock-file radio is checked.
    virtual bool FileRadioChecked() const = 0;
    virtual void SetSourceRadio(bool fromFile) = 0;
    virtual std::wstring StockFileText() const = 0;
    virtual void SetStockFileText(const std::wstring& path) = 0;
    virtual int AxisSelection() const = 0;
    virtual void SetAxisSelection(int selection) = 0;
    virtual void ApplyControls(const WorkPageControls& controls) = 0;
    virtual void SetColour(std::uint32_t colour) = 0;
    // The precision panel's two texts; none when they do not read.
    virtual std::optional<std::pair<std::wstring, std::wstring>> PrecisionTexts() const = 0;
    virtual void SetPrecisionTexts(const std::wstring& precision, const std::wstring& buffer) = 0;
    // The density panel's level; setting it also renews the panel's resolution text.
    virtual long SliderPos() const = 0;
    virtual void SetSliderPos(long pos) = 0;
    // The work's box for the density panel: each given corner replaces the panel's.
    virtual void SetDensityBox(const WjPoint* min, const WjPoint* max) = 0;
    // The shape choice for a work over the pack; the modal result (1 confirmed).
    virtual long RunShapeChoice(tagGUIPackParams& pack, bool diameterMode) = 0;
    // The stock-file dialog starting at the path; the first chosen path, none when cancelled.
    virtual std::optional<std::wstring> ChooseStockFile(const std::wstring& start) = 0;
    // The machine-model display dialog over the values; true when confirmed, the values changed.
    virtual bool RunMachineModelDisplay(VmWorkDisplay& values) = 0;
};

class WorkPageModel : public WjPlacementPage {
public:
    WorkPageModel(SetWrkJigCalls& kernel, WorkPageView& view, std::uint32_t productMode, int decimals);

    long LoadItem(const tagWrkJigInterface& record, bool undo) override;
    long StoreItem(tagWrkJigInterface& record) override;
    long SetReferenceBox(const WjPoint* min, const WjPoint* max) override;
    long EditShape() override;
    long IsModified() override;
    bool IsWorkPage() const override { return true; }

    // The window's set-up: panel, axis choice, visibility; the undo list starts here.
    void InitPage();
    void UpdateSource();
    long LoadStockFileInfo(const std::wstring& path);
    void EnableControls();
    void OnSourceRadio();
    // The shape button (command 0) or a command of its menu.
    long OnShapeButton(int command);
    long BrowseStockFile();
    void OnAxisChange();
    // The chucking combo chose outer (0) or inner (1) chucking.
    void OnChuckingChange(std::int32_t chucking);
    long OnEditCommitted(int id);
    void OnColourChanged(std::uint32_t colour);
    // How the work shows in the machine model: the STL flag, file and offset and the colour go to
    // the dialog and come back when it is confirmed. 1 confirmed, 0 cancelled.
    long OnMachineModelDisplay();

    WorkPanelKind Panel() const { return m_panel; }
    bool AxisChoice() const { return m_bAxisChoice != 0; }
    bool ShowsChucking() const;
    bool ShowsRotation() const;
    // The fitted shape that the shape button's menu offers.
    int FitCommand() const;
    std::uint32_t ProductMode() const { return m_mode; }
    double PrecisionAtLoad() const { return m_dPrecisionAtLoad; }
    double BufferAtLoad() const { return m_dBufferAtLoad; }
    long FinenessAtLoad() const { return m_nFinenessAtLoad; }

private:
    bool IsCylinderKind() const;
    std::optional<std::pair<double, double>> ReadPanel() const;

    WorkPageView& m_view;
    std::uint32_t m_mode;
    double m_dPrecisionAtLoad = -1.0;
    double m_dBufferAtLoad = -1.0;
    long m_nFinenessAtLoad = -1;
    std::uint32_t m_bAxisChoice = 0;
    WorkPanelKind m_panel = WorkPanelKind::kNone;
};
