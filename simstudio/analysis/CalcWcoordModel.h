// The work-coordinate calculator without its windows: a new work-coordinate position from the
// current origin, an offset and three rotary values through the machine type's transform, and the
// work coordinate that is to receive it.
#pragma once

#include "cutsolid/sltypes.h"
#include "nckernel/GuiPackParams.h"
#include "simstudio/analysis/CalcDialogView.h"
#include "simstudio/analysis/CalcWcoordCalls.h"

#include <string>

namespace calcwcoord_ids {
inline constexpr int kTemplate = 656;
inline constexpr int kCurrentLabel = 2214;
inline constexpr int kCurrentName = 1004;
inline constexpr int kCurrentX = 1005, kCurrentY = 1006, kCurrentZ = 1007;
inline constexpr int kRotationButton = 2215;
inline constexpr int kRotation1 = 1022, kRotation2 = 1023, kRotation3 = 1024;
inline constexpr int kOffsetButton = 2216;
inline constexpr int kOffsetX = 1025, kOffsetY = 1026, kOffsetZ = 1027;
inline constexpr int kCalculate = 1097;
inline constexpr int kResultX = 1028, kResultY = 1029, kResultZ = 1030;
inline constexpr int kTargetLabel = 2221;
inline constexpr int kTarget = 2220;
inline constexpr int kRotationText = 20427;
// Work coordinates the kernel can hold.
inline constexpr int kCoordLimit = 316;
} // namespace calcwcoord_ids

class CalcWcoordView : public CalcDialogView {
public:
    virtual void AddTarget(const std::wstring& text, long index) = 0;
    virtual void SelectTarget(int entry) = 0;
    // The index carried by the selected entry; -1 when none is selected.
    virtual long SelectedTarget() const = 0;
};

class CCalcWcoordModel {
public:
    CCalcWcoordModel(CalcWcoordCalls& kernel, CalcWcoordView& view, int decimals = 4);

    // The channel (int slot 0), the current index (int slot 1) and the origin (dValueEx[0..2]).
    void SetCurrent(const tagGUIPackParams& pack);
    void OnInitDialog();
    void OnCalculate();
    // A point from a point button: the rotary values (2215) or the offset (2216).
    void TakePoint(int button, const qxpos& point);
    void OnOK();

    long Channel() const { return m_channel; }
    long CurrentIndex() const { return m_current; }
    const qxpos& CurrentOrigin() const { return m_origin; }
    long ChosenIndex() const { return m_chosen; }
    const qxpos& ResultPoint() const { return m_result; }
    const double* RotationValues() const { return m_rotation; }

private:
    qxpos Read(int firstId) const;
    void Write(int firstId, const qxpos& p);

    CalcWcoordCalls& m_kernel;
    CalcWcoordView& m_view;
    int m_decimals;
    long m_channel = 0;
    long m_current = 2;
    qxpos m_origin{0, 0, 0};
    long m_chosen = 2;
    qxpos m_result{0, 0, 0};
    double m_rotation[3] = {0, 0, 0};
};
