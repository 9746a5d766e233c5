// The work page of the set-up dialog without its windows: where the stock comes from (a shape or a
// stock file), the fitted shape, the placement with its undo steps, the axis of a cylinder stock and
// the precision or density panel. Every change is reported to the set-up dialog at once.
#pragma once

#include "simstudio/workui/SetWrkJigListModel.h"
#include "simstudio/workui/SetWrkJigPage.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Control ids of the work page that the logic names.
namespace work_page_id {
inline constexpr int kPosX = 1842, kPosY = 1843, kPosZ = 1844;
inline constexpr int kRotX = 1756, kRotY = 1757, kRotZ = 1758;
} // namespace work_page_id

namespace work_page_cmd {
inline constexpr int kFitBox = 33108;
inline constexpr int kFitCylinder = 33109;
inline constexpr int kOrigin = 33020;
inline constexpr int kUndo = 33304;
inline constexpr int kRedo = 33305;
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
    bool shapeButton = false;
    bool fileEdit = false;
    bool fileButton = false;
    bool slider = false;
    bool axisShown = false;
};

// The page's windows as the work logic sees them.
class WorkPageView {
public:
    virtual ~WorkPageView() = default;
    virtual bool PageWindowExists() const = 0;
    // 11084 to the set-up dialog.
    virtual void SendItemChanged(long rebuild, long fit) = 0;
    virtual void ShowMessageDialog() = 0;
    // Source radio buttons: true when the stock-file radio is checked.
    virtual bool FileRadioChecked() const = 0;
    virtual void SetSourceRadio(bool fromFile) = 0;
    virtual std::wstring StockFileText() const = 0;
    virtual void SetStockFileText(const std::wstring& path) = 0;
    virtual int AxisSelection() const = 0;
    virtual void SetAxisSelection(int selection) = 0;
    virtual std::wstring EditText(int id) const = 0;
    virtual void SetEditText(int id, const std::wstring& text) = 0;
    // The id of the placement edit with the keyboard focus, 0 for none.
    virtual int FocusedEdit() const = 0;
    virtual void FocusPage() = 0;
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
    virtual std::optional<WjCoordChoice> ChooseWorkCoordinate(const WjCoordTable* table) = 0;
};

class WorkPageModel : public CWrkJigChuckDlg {
public:
    WorkPageModel(SetWrkJigCalls& kernel, WorkPageView& view, std::uint32_t productMode, int decimals);

    long LoadItem(const tagWrkJigInterface& record, bool undo) override;
    long StoreItem(tagWrkJigInterface& record) override;
    long SetReferenceBox(const WjPoint* min, const WjPoint* max) override;
    long EditShape() override;
    long IsModified() override;
    long CommitFocusedEdit() override;
    void PushPlacementUndo() override;
    bool IsWorkPage() const override { return true; }
    bool HasWindow() const override { return m_view.PageWindowExists(); }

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
    long OnEditCommitted(int id);
    void RefreshPlacementEdits(bool withRotation);
    void OnPointMenu(int command);
    void OnColourChanged(std::uint32_t colour);
    // Ctrl+Z (back) and Ctrl+Y; false when no step exists.
    bool StepUndo(bool back);

    WorkPanelKind Panel() const { return m_panel; }
    bool AxisChoice() const { return m_bAxisChoice != 0; }
    bool ShowsChucking() const;
    bool ShowsRotation() const;
    // The fitted shape that the shape button's menu offers.
    int FitCommand() const;
    std::uint32_t ProductMode() const { return m_mode; }
    int Decimals() const { return m_decimals; }
    double PrecisionAtLoad() const { return m_dPrecisionAtLoad; }
    double BufferAtLoad() const { return m_dBufferAtLoad; }
    long FinenessAtLoad() const { return m_nFinenessAtLoad; }

private:
    bool IsCylinderKind() const;
    WjPoint Centre(long top);
    std::optional<std::pair<double, double>> ReadPanel() const;

    SetWrkJigCalls& m_kernel;
    WorkPageView& m_view;
    std::uint32_t m_mode;
    int m_decimals;
    double m_dPrecisionAtLoad = -1.0;
    double m_dBufferAtLoad = -1.0;
    long m_nFinenessAtLoad = -1;
    std::uint32_t m_bAxisChoice = 0;
    WorkPanelKind m_panel = WorkPanelKind::kNone;
    WjPlacementUndo m_undo;
};
