// The shape selection without its windows: the table of the seventeen shape kinds (eleven
// parametric solids and six file kinds), each kind's parameter items with their defaults, the choice
// of kinds on offer, the preview build after every change and the shape pack that carries a shape to
// and from the host dialog. The window (workui/wx ShapeSelDlg) shows the kind buttons and the grid.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Kind codes: the low byte is a parametric kind's parameter count, 0x80 marks a file kind.
namespace shape_kind {
inline constexpr long kBox = 8451;
inline constexpr long kCylinder = 8706;
inline constexpr long kCylinderEx = 8964;
inline constexpr long kPrism = 9732;
inline constexpr long kPrismEx = 9991;
inline constexpr long kCone = 9219;
inline constexpr long kConeEx = 9478;
inline constexpr long kPyramid = 10245;
inline constexpr long kPyramidEx = 10504;
inline constexpr long kFillet = 10754;
inline constexpr long kFilletEx = 11013;
inline constexpr long kStl = 11904;
inline constexpr long kRvl = 12160;
inline constexpr long kDxf = 12416;
inline constexpr long kSwp = 12672;
inline constexpr long kIges = 12928;
inline constexpr long kStep = 13440;
} // namespace shape_kind

inline constexpr int kShapeKindCount = 17;
inline constexpr int kShapeStepRow = 16;
inline constexpr int kShapeIgesRow = 15;
inline constexpr long kShapePreviewKind = 16;
inline constexpr int kShapeParamSlots = 13;

// Messages to the host window.
namespace shape_msg {
inline constexpr int kKindChanged = 4024;
inline constexpr int kPreviewEnded = 4025;
inline constexpr int kSameStepFile = 6044;
} // namespace shape_msg

struct SHAPEKINDITEM {
    std::int32_t nButton;
    std::int32_t nKind;
    // 0 for the file kinds, which are named by a literal.
    std::int32_t nNameId;
    std::int16_t bEnable;
};

// The kinds every selection shares; the enabled column outlives the dialogs that set it.
std::array<SHAPEKINDITEM, kShapeKindCount>& ShapeKindTable();
// The row of a kind code, -1 for none.
int ShapeKindRow(long kind);
// The row's display name: its string, or the file kind's literal.
std::wstring ShapeKindName(int row);
// The file dialog's kind number of a file row (STL 8, RVL 9, IGES 10, SWP 11, DXF 12, STEP 32); 0
// for a parametric row.
int ShapeFileKind(int row);

// One item of a kind's group: a parameter (its double slot as index) or the file item (index -1).
struct ShapeItemDef {
    const wchar_t* name = L"";
    // The description: string descId, followed by "(" string innerId ")" when innerId is set.
    std::uint32_t descId = 0;
    std::uint32_t innerId = 0;
    double value = 0;
    bool integer = false;
    int index = 0;
    // The STEP kind's deflection carriers, never shown.
    bool hidden = false;
    // Text put between the description string and its parenthesis.
    const wchar_t* suffix = nullptr;
    // An item named by a string instead of a literal.
    std::uint32_t nameId = 0;
};
// The item's name in the grid.
std::wstring ShapeItemName(const ShapeItemDef& def);
std::vector<ShapeItemDef> ShapeKindItems(int row);
std::wstring ShapeItemDescription(const ShapeItemDef& def);
// A count as an integer item holds it: the whole part toward zero, held to the 32-bit range the grid
// shows; 0 for no number.
double ShapeCountValue(double value);

// One item's current value.
struct ShapeItem {
    ShapeItemDef def;
    double value = 0;
    std::wstring path;
    // The STEP file item's tessellation: linear and angular deflection of the chosen file.
    double linear = 0;
    double angular = 0;
};

enum class ShapePreviewEnd {
    kNotPrepared, // nothing shown, the flag keeps its value
    kNotStarted,  // the progress dialog ended without running the job
    kDone,
};
struct ShapePreviewRun {
    ShapePreviewEnd end = ShapePreviewEnd::kNotPrepared;
    long result = 0;
};

class ShapeSelCalls;

// The selection's windows as its logic sees them.
class ShapeSelView {
public:
    virtual ~ShapeSelView() = default;
    // Takes the controls' values over; false stops the kind change.
    virtual bool UpdateData() { return true; }
    virtual bool ButtonChecked(int row) const = 0;
    // Checks the row's button and unchecks the others.
    virtual void CheckButton(int row) = 0;
    virtual void EnableButton(int row, bool enable) = 0;
    // Shows or hides the row's group (hidden items stay hidden).
    virtual void ShowGroup(int row, bool show) = 0;
    // The item's value changed in the logic.
    virtual void RefreshItem(int row, int item) = 0;
    virtual void ShowKindImage(int row) = 0;
    virtual void SetGridRedraw(bool on) = 0;
    // The grid takes the focus on the group's first item.
    virtual void FocusFirstItem(int row) = 0;
    // 4024, sent.
    virtual void SendKindChanged(long kind) = 0;
    // 4025, posted.
    virtual void PostPreviewEnded() = 0;
    // Registers the preview window with the kernel; its view number, -1 when that failed.
    virtual long InitPreview() = 0;
    // Runs the work on a worker under the modal progress dialog (caption string 20179).
    virtual ShapePreviewRun RunPreviewJob(const std::function<long()>& work) = 0;
    virtual void ShowMessageDialog() = 0;
    virtual void FitPreview() = 0;
    virtual void StopPreviewRedraw() = 0;
    virtual void Invalidate() = 0;
};

class ShapeSelModel {
public:
    ShapeSelModel(ShapeSelCalls& kernel, ShapeSelView& view);

    // Withholds the int slots' kind codes (IGES always), offers every other kind; flag slot 0 set to
    // 1 asks for the alternative look. Before the window exists. 0.
    long SetAvailableKinds(const tagGUIPackParams& pack);
    // The window's set-up: disabled buttons and the preview view.
    void OnInitDialog();
    // A kind button was clicked (or SetShape checked one).
    void OnKindButton();
    long SetShape(const tagGUIPackParams* pack);
    long GetShape(tagGUIPackParams* pack);
    void EndPreview();
    // The user changed an item of the row; the preview is built again.
    void OnItemEdited(int row, int item, double value);
    void OnPathEdited(int row, int item, const std::wstring& path);
    // The STEP file item took a tessellation with its file.
    void SetStepDeflection(double linear, double angular);
    // -1 when the job could not be prepared, else 0.
    long RebuildPreview(int row);

    bool PreviewFailed() const { return m_bPreviewFailed != 0; }
    bool AlternativeLook() const { return m_bAltLook != 0; }
    int CurrentRow() const { return m_nCurrent; }
    long PreviewView() const { return m_nView; }
    const std::vector<ShapeItem>& Items(int row) const { return m_groups[static_cast<std::size_t>(row)]; }
    // The image strips of the look: the buttons' and the selected kind's.
    int ButtonBitmap() const { return m_bAltLook ? 526 : 451; }
    int KindBitmap() const { return m_bAltLook ? 525 : 458; }

private:
    std::vector<ShapeItem>& Group(int row) { return m_groups[static_cast<std::size_t>(row)]; }

    ShapeSelCalls& m_kernel;
    ShapeSelView& m_view;
    std::array<std::vector<ShapeItem>, kShapeKindCount> m_groups;
    int m_nCurrent = -1;
    long m_nView = -1;
    std::int16_t m_bPreviewFailed = 0;
    std::int16_t m_bAltLook = 0;
};
