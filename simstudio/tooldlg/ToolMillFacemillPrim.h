// The face mill's tip and shank dialogs without their windows: a type chosen by button, its size
// values in a two-column list (name, value) and OK only when the kernel finds the values complete.
#pragma once

#include "simstudio/tooldlg/ToolMillControls.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ToolFacemillCalls;

// Tip and shank types.
inline constexpr long kFacemillTipCircle = 1;
inline constexpr long kFacemillShankCylinder = 5;
inline constexpr long kFacemillShankTwoStep = 6;

// Controls of the tip dialog.
namespace facemill_tip {
inline constexpr std::uint32_t kCaption = 815;
inline constexpr int kList = 2626;
inline constexpr int kPicture = 2627;
inline constexpr int kLabel = 1004;
inline constexpr int kEdit = 1022;
inline constexpr int kCircleButton = 2630;
// The type buttons in their order, and the image of bitmap 810 each shows.
inline constexpr int kButtons[9] = {2630, 2628, 2629, 2631, 2632, 2633, 2634, 2635, 2636};
inline constexpr int kButtonImages[9] = {9, 0, 1, 2, 3, 4, 5, 7, 8};
// The circle's picture: cell 9 of the 2 by 5 grid of bitmap 811.
inline constexpr int kCirclePicture = 9;
} // namespace facemill_tip

// Controls of the shank dialog.
namespace facemill_shank {
inline constexpr std::uint32_t kCaption = 813;
inline constexpr int kList = 2622;
inline constexpr int kPicture = 2621;
inline constexpr int kCylinderButton = 2647;
inline constexpr int kTwoStepButton = 2648;
// Buttons 2623 to 2625 show images 0 to 2 of bitmap 814 and have no action; 2647 and 2648 images 3, 4.
inline constexpr int kButtons[5] = {2623, 2624, 2625, 2647, 2648};
} // namespace facemill_shank

inline constexpr std::uint32_t kFacemillIncomplete = 40113;

// A tip or shank dialog's window as its logic sees it.
class ToolFacemillPrimWindow : public ToolControls {
public:
    virtual void SetCaption(const std::wstring& text) = 0;
    // The picture shows this image of its image list.
    virtual void ShowPicture(int image) = 0;
    // The list's item count.
    virtual void SetRowCount(int rows) = 0;
    // An error box with the string's text, its button over the OK button.
    virtual void ShowErrorAtOk(std::uint32_t stringId, int helpId) = 0;
};

// One cell of the list as it is shown.
struct FacemillCell {
    std::wstring text;
    bool editable = false;
    bool rightAligned = false;
};

// What the tip and the shank dialogs share: the rows, their cells, their editing and OK.
class ToolFacemillPrimModel {
public:
    virtual ~ToolFacemillPrimModel() = default;

    long Type() const { return m_type; }
    int RowCount() const { return m_rows; }
    // The row's name; empty for a row without one.
    std::wstring RowName(int row) const;
    double Value(int slot) const;
    // The values of the shown rows.
    std::vector<double> RowValues() const;

    FacemillCell Cell(int row, int column) const;
    // Editing starts only on a row's value while the application is idle for editing.
    bool MayEdit(int row, int column) const;
    // The typed text, rounded to the shown decimals, becomes the row's value.
    void EditCell(int row, int column, const std::wstring& text);
    // OK: true when the dialog is to end with OK; otherwise the error is shown and it stays open.
    bool OnOk();

protected:
    ToolFacemillPrimModel(ToolFacemillPrimWindow& window, ToolFacemillCalls& kernel, bool tip,
                          std::uint32_t caption, int slots, int decimals, std::function<bool()> idle,
                          long type, const std::vector<double>* values);
    // The rows of a type: names and count; the list follows.
    void SetRows(const std::vector<std::wstring>& names);
    // Every value 0, then the defaults over the first ones.
    void ResetValues(const std::vector<double>& defaults);

    ToolFacemillPrimWindow& m_window;
    long m_type;
    std::vector<std::wstring> m_names;
    int m_rows = 0;

private:
    ToolFacemillCalls& m_kernel;
    bool m_tip;
    std::uint32_t m_caption;
    int m_slots;
    int m_decimals;
    std::function<bool()> m_idle;
    std::array<double, 5> m_values{};
};

class ToolMillFacemillTipModel : public ToolFacemillPrimModel {
public:
    // values: the tip's values, or null for none.
    ToolMillFacemillTipModel(ToolFacemillPrimWindow& window, ToolFacemillCalls& kernel, int decimals,
                             std::function<bool()> idle, long type, const std::vector<double>* values,
                             double fillet, double angle);

    // The window's initialisation.
    void Init();
    void SelectType(long type);
    // A type button was pressed.
    void OnTypeButton(int id);
    void GetResult(long& type, std::vector<double>& values, double& fillet, double& angle) const;

private:
    double m_fillet;
    double m_angle;
};

class ToolMillFacemillShankModel : public ToolFacemillPrimModel {
public:
    ToolMillFacemillShankModel(ToolFacemillPrimWindow& window, ToolFacemillCalls& kernel, int decimals,
                               std::function<bool()> idle, long type, const std::vector<double>* values);

    void Init();
    void SelectType(long type);
    void OnTypeButton(int id);
    void GetResult(long& type, std::vector<double>& values) const;
};
