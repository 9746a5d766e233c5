// The chuck and jaw shape selection without its windows: the body kinds (round bar, DXF outline,
// STL) and the jaw kinds (block, outer and inner stepped, DXF, STL) with their parameter items, the
// jaws' placement, the two preview objects the kernel builds, and the body and jaw packs.
#pragma once

#include "simstudio/workui/ShapeSelModel.h"

#include <array>
#include <cstdint>
#include <vector>

namespace chuck_kind {
inline constexpr long kBar = 16642;
inline constexpr long kBodyDxf = 17280;
inline constexpr long kBodyStl = 17024;
inline constexpr long kJawBlock = 21765;
inline constexpr long kJawOuter = 20743;
inline constexpr long kJawInner = 20999;
inline constexpr long kJawDxf = 22144;
inline constexpr long kJawStl = 21634;
} // namespace chuck_kind

inline constexpr int kChuckBodyKinds = 3;
inline constexpr int kChuckJawKinds = 5;

// The parts of the grid: the body groups, the jaw groups and the jaws' placement.
enum class ChuckPart { kBody = 0, kJaw = 1, kPlacement = 2 };

const std::array<SHAPEKINDITEM, kChuckBodyKinds>& ChuckBodyKinds();
const std::array<SHAPEKINDITEM, kChuckJawKinds>& ChuckJawKinds();
// The display name of a row of the part's table.
std::wstring ChuckKindName(ChuckPart part, int row);
std::vector<ShapeItemDef> ChuckKindItems(ChuckPart part, int row);

class ChuckJawShapeView {
public:
    virtual ~ChuckJawShapeView() = default;
    virtual bool UpdateData() { return true; }
    virtual bool ButtonChecked(ChuckPart part, int row) const = 0;
    // Checks the row's button of the part and unchecks its others.
    virtual void CheckButton(ChuckPart part, int row) = 0;
    virtual void ShowGroup(ChuckPart part, int row, bool show) = 0;
    virtual void RefreshItem(ChuckPart part, int row, int item) = 0;
    virtual void ShowKindImage(ChuckPart part, int row) = 0;
    virtual bool JawCheck() const = 0;
    virtual void SetJawCheck(bool on) = 0;
    // The jaw kind buttons enabled, the jaw captions and picture shown.
    virtual void ShowJawControls(bool on) = 0;
    virtual void SetGridRedraw(bool on) = 0;
    virtual void FocusFirstItem(ChuckPart part, int row) = 0;
    // 4024, sent, and 4025, posted.
    virtual void SendKindChanged(long kind) = 0;
    virtual void PostPreviewEnded() = 0;
    virtual long InitPreview() = 0;
    virtual void ShowMessageDialog() = 0;
    virtual void FitPreview() = 0;
    virtual void StopPreviewRedraw() = 0;
    virtual void Invalidate() = 0;
};

class ChuckJawShapeModel {
public:
    ChuckJawShapeModel(ShapeSelCalls& kernel, ChuckJawShapeView& view);

    void SetDiameterMode(bool on) { m_bDiameterMode = on ? 1 : 0; }
    void OnInitDialog();
    void OnChuckKindButton();
    void OnJawKindButton();
    void OnJawCheck();
    void OnItemEdited(ChuckPart part, int row, int item, double value);
    void OnPathEdited(ChuckPart part, int row, int item, const std::wstring& path);
    long SetShape(const tagGUIPackParams* body, const tagGUIPackParams* jaws);
    long GetShape(tagGUIPackParams* body, tagGUIPackParams* jaws);
    void EndPreview();
    long RebuildPreview(ChuckPart part, int row);

    bool BodyFailed() const { return m_bBodyFailed != 0; }
    bool JawFailed() const { return m_bJawFailed != 0; }
    bool PreviewFailed() const { return BodyFailed() || JawFailed(); }
    bool JawsOn() const { return m_bJawsOn != 0; }
    bool DiameterMode() const { return m_bDiameterMode != 0; }
    int CurrentBody() const { return m_nBody; }
    int CurrentJaw() const { return m_nJaw; }
    long PreviewView() const { return m_nView; }
    const std::vector<ShapeItem>& Items(ChuckPart part, int row) const;
    // Bitmap strips of the look: body buttons, body pictures, jaw buttons, jaw pictures.
    std::array<int, 4> Bitmaps() const;

private:
    std::vector<ShapeItem>& Group(ChuckPart part, int row);
    void ItemChanged(ChuckPart part, int row, int item);
    long LoadGroup(ChuckPart part, int row, const tagGUIPackParams& pack);

    ShapeSelCalls& m_kernel;
    ChuckJawShapeView& m_view;
    std::array<std::vector<ShapeItem>, kChuckBodyKinds> m_body;
    std::array<std::vector<ShapeItem>, kChuckJawKinds> m_jaws;
    std::vector<ShapeItem> m_placement;
    int m_nBody = 0;
    int m_nJaw = 0;
    std::uint32_t m_bJawsOn = 1;
    std::uint32_t m_bJawHeightUpdate = 0;
    std::int16_t m_bBodyFailed = 0;
    std::int16_t m_bJawFailed = 0;
    std::uint32_t m_bDiameterMode = 0;
    long m_nView = -1;
};
