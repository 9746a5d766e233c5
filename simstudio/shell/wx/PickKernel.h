// The pick pane's view of the kernel: its pick, reference-point and detail exports.
#pragma once

#include "simstudio/shell/wx/PickPaneModel.h"

#include <functional>

class CPickKernel : public IPickKernel {
public:
    // `coordDecimals` gives the settings' number of decimals of coordinates when the pane asks.
    explicit CPickKernel(std::function<int()> coordDecimals) : m_coordDecimals(std::move(coordDecimals)) {}

    void GetPickInfo(long& flags, long& count) override;
    bool GetPickElm(long index, PickElement& element) override;
    void GetStdPoint(double point[3]) override;
    void SetStdPoint(const double point[3]) override;
    void GetRelativePick(int& on, double point[3]) override;
    void GetSettingOrigin(double point[3]) override;
    bool LatheDiameter() override;
    void GetWork0p(long item, double point[3]) override;
    long WorkItemCount() override;
    std::wstring VmCompName(long id) override;
    int CoordDecimals() override;
    void BuildPickDetail() override;
    bool GetPickDetail(long index, PickPaneDetail& detail) override;
    std::vector<PickHole> GetPickHoles(long index) override;
    double AngleVec1Vec2(const double a[3], const double b[3]) override;

private:
    std::function<int()> m_coordDecimals;
};
