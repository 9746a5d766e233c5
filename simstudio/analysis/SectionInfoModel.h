// The section information dialog without its windows: the kernel's section settings shown and
// edited, the enable rules of the section kinds, and the computation with its result.
#pragma once

#include "nckernel/GuiPackParams.h"
#include "simstudio/analysis/ModelCompCalls.h"
#include "simstudio/analysis/ModelCompDialogView.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace section_info {
inline constexpr int kKind = 2113, kStartPick = 2114, kEndPick = 2115;
inline constexpr int kStartX = 1022, kStartY = 1023, kEndX = 1024, kEndY = 1025, kCount = 1026;
inline constexpr int kTexts[4] = {1027, 1028, 1029, 1030};
inline constexpr int kPath = 1031, kBrowse = 1475;
inline constexpr std::uint32_t kCoincide = 40077, kResultText = 20388;
} // namespace section_info

class SectionInfoCalls {
public:
    virtual ~SectionInfoCalls() = default;
    virtual void guiGetSectionInfo(tagGUIPackParams* /*pack*/) {}
    virtual void guiSetSectionInfo(tagGUIPackParams* /*pack*/) {}
    virtual long guiCalcSectionInfo() { return -1; }
    virtual void guiTermSectionInfo() {}
};

class SectionInfoView : public ModelCompDialogView {
public:
    // The kind list: (text, kind) entries, then the selected index.
    virtual void FillKinds(const std::vector<std::pair<std::wstring, long>>& entries) = 0;
    virtual void SelectKindIndex(int index) = 0;
    // The selected entry's kind.
    virtual long SelectedKind() const = 0;
    // A save dialog of a file kind with the kernel path index; none when cancelled.
    virtual std::optional<std::wstring> ChooseOutputFile(long fileKind, long pathIndex, const std::wstring& start) = 0;
};

class SectionInfoModel {
public:
    SectionInfoModel(SectionInfoCalls& kernel, SectionInfoView& view, int decimals);
    void Init();
    void ApplyEnableRules();
    // A point menu button's point (start or end); none leaves the edits.
    void PointPicked(bool end, const std::optional<ModelCompPoint>& point);
    void Browse();
    // IDOK: the dialog stays open.
    void Compute();
    void Destroyed();

private:
    SectionInfoCalls& m_kernel;
    SectionInfoView& m_view;
    int m_decimals;
};
