// The relative-coordinates dialog without its windows: whether picked positions are shown relative
// to an origin, the reference mode, and the origin, read from and stored in the kernel. The origin
// is typed or taken per axis from the last pick, the current position or zero.
#pragma once

#include "simstudio/analysis/CalcDialogView.h"
#include "simstudio/analysis/RelCoordCalls.h"

namespace relcoord_ids {
inline constexpr int kTemplate = 322;
inline constexpr int kEnable = 1076;
inline constexpr int kAxisX = 1077, kAxisY = 1078, kAxisZ = 1079;
inline constexpr int kGroup = 1080;
inline constexpr int kMode0 = 1081, kMode1 = 1082;
inline constexpr int kMode2 = 2109;
inline constexpr int kOriginX = 1022, kOriginY = 1023, kOriginZ = 1024;
inline constexpr int kTakePick = 1083, kTakeCurrent = 1085, kZero = 1086;
inline constexpr int kOkText = 1896;
} // namespace relcoord_ids

class CRelativeCoordModel {
public:
    CRelativeCoordModel(RelCoordCalls& kernel, CalcDialogView& view, int decimals = 4);

    void OnInitDialog();
    void EnableControls(bool on);
    // A command of the dialog's controls; false for ids it does not handle.
    bool OnCommand(int id);
    void SetOrigin(double x, double y, double z);
    void OnOK();

    // The state the dialog read or will store.
    int On() const { return m_on; }
    int Mode() const { return m_mode; }
    const double* Origin() const { return m_origin; }

private:
    int ModeOfRadios() const;

    RelCoordCalls& m_kernel;
    CalcDialogView& m_view;
    int m_decimals;
    int m_on = 0;
    int m_mode = 0;
    double m_origin[3] = {0, 0, 0};
};
