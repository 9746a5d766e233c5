// The set-spec list dialog without the toolkit: every set-spec of the loaded model (work units, then
// tool units), edited one at a time by the set-spec dialog, and on OK the kernel's whole set of
// set-specs replaced by the edited list when anything changed.
#pragma once

#include "simstudio/workui/VmModelCalls.h"

#include <cstdint>
#include <string>
#include <vector>

class VmSetSpecListHost {
public:
    virtual ~VmSetSpecListHost() = default;
    virtual int PreviewView() const = 0;
    // The preview's standard view operation, with a repaint.
    virtual void FitPreview() = 0;
    virtual void StopPreviewRedraw() = 0;
    // A message box (OK only) with the string's text.
    virtual void ShowMessage(std::uint32_t stringId) = 0;
    // The set-spec dialog on a copy of a record: true and the edited copy on OK.
    virtual bool EditRecord(tagGUIVmSetSpecInfo& record) = 0;
};

class VmSetSpecListModel {
public:
    static constexpr long kPreviewKind = 16;
    static constexpr std::uint32_t kSameUnitMessage = 40097;
    static constexpr std::uint32_t kSameGroupMessage = 40098;

    // The kind labels: work, tool.
    VmSetSpecListModel(VmModelCalls& kernel, VmSetSpecListHost& host, std::wstring workLabel,
                       std::wstring toolLabel);

    // Reads the records; the first one's component goes into the preview.
    void Open();
    int Rows() const { return static_cast<int>(m_records.size()); }
    std::wstring Cell(int row, int column) const;
    bool EditEnabled() const { return !m_records.empty(); }
    bool Modified() const { return m_modified; }
    const std::vector<tagGUIVmSetSpecInfo>& Records() const { return m_records; }
    // The row to select after the last change (-1 none).
    int Selection() const { return m_selection; }

    void OnRowClick(int row);
    void Add();
    // Edits the first selected row (`selected`, or row 0 when none is selected).
    void Edit(int selected);
    // Removes the selected row; nothing for -1.
    void Remove(int selected);
    // False (and the message shown) while two records share a kind and unit or a group number.
    bool Ok();
    void Cancel();

private:
    void ShowComponent(long id);
    void EndPreview();

    VmModelCalls& m_kernel;
    VmSetSpecListHost& m_host;
    std::wstring m_workLabel;
    std::wstring m_toolLabel;
    std::vector<tagGUIVmSetSpecInfo> m_records;
    bool m_modified = false;
    int m_selection = -1;
};
