// The measurement collation dialog without its windows: the kernel's collation settings and data
// file shown and edited, and the collation run.
#pragma once

#include "nckernel/GuiPackParams.h"
#include "simstudio/analysis/ModelCompDialogView.h"

#include <optional>
#include <string>

namespace measure_collate {
inline constexpr int kPath = 1022, kBrowse = 1475, kCode = 1023;
inline constexpr int kInts[3] = {1024, 1025, 1026};
inline constexpr int kLengths[2] = {1027, 1028};
inline constexpr long kFileKind = 16;
} // namespace measure_collate

class MeasureCollateCalls {
public:
    virtual ~MeasureCollateCalls() = default;
    virtual std::wstring GetPathName(long /*kind*/, long /*index*/) { return {}; }
    virtual void SetPathName(long /*kind*/, long /*index*/, const std::wstring& /*path*/) {}
    virtual void guiGetMeasureCollate(tagGUIPackParams* /*pack*/) {}
    virtual void guiSetMeasureCollate(tagGUIPackParams* /*pack*/) {}
    virtual long guiZfmatchingGo() { return -1; }
};

class MeasureCollateView : public ModelCompDialogView {
public:
    // The open dialog of the collation data files; none when cancelled.
    virtual std::optional<std::wstring> ChooseDataFile(const std::wstring& start) = 0;
};

class MeasureCollateModel {
public:
    MeasureCollateModel(MeasureCollateCalls& kernel, MeasureCollateView& view, int decimals)
        : m_kernel(kernel), m_view(view), m_decimals(decimals) {}
    void Init();
    void Browse();
    // OK: the settings to the kernel and the run; the dialog ends with OK in every case.
    void Ok();

private:
    MeasureCollateCalls& m_kernel;
    MeasureCollateView& m_view;
    int m_decimals;
};
