/*
 * Works on a private copy of the kernel's records: opening fills it, the row commands change only
 * that copy and set a modified flag, and confirming checks it for clashes before writing it back.
 * Cancelling only ends the preview, so the kernel's set-specs stay as they were read. A negative
 * preview view means there is none, and the kernel's preview calls are then skipped.
 */
#include "simstudio/workui/VmSetSpecListModel.h"

#include <cwchar>
#include <memory>

VmSetSpecListModel::VmSetSpecListModel(VmModelCalls& kernel, VmSetSpecListHost& host, std::wstring workLabel,
                                       std::wstring toolLabel)
    : m_kernel(kernel), m_host(host), m_workLabel(std::move(workLabel)), m_toolLabel(std::move(toolLabel)) {}

void VmSetSpecListModel::ShowComponent(long id) {
    const int view = m_host.PreviewView();
    if (view < 0) return;
    m_kernel.guiCreatePvVmCompFacet(view, 0, id);
    m_host.FitPreview();
}

void VmSetSpecListModel::Open() {
    m_records.clear();
    m_modified = false;
    const struct {
        long isWork;
        long units;
    } kinds[2] = {{1, 4}, {0, 12}};
    for (const auto& kind : kinds)
        for (long unit = 0; unit < kind.units; ++unit) {
            auto record = std::make_unique<tagGUIVmSetSpecInfo>(tagGUIVmSetSpecInfo{});
            // Units for which the kernel returns nonzero get no row, so a row number is not a unit
            // number: with only work units 0 and 2 present, they become rows 0 and 1.
            if (m_kernel.guiGetSpecInfo(kind.isWork, unit, record.get()) == 0) m_records.push_back(*record);
        }
    m_selection = m_records.empty() ? -1 : 0;
    if (!m_records.empty()) ShowComponent(m_records.front().ownerComp);
}

std::wstring VmSetSpecListModel::Cell(int row, int column) const {
    if (row < 0 || row >= Rows()) return {};
    const tagGUIVmSetSpecInfo& r = m_records[row];
    switch (column) {
    case 0:
        return r.isWork == 1 ? m_workLabel : m_toolLabel;
    case 1: {
        if (r.isWork == 1) return {};
        wchar_t text[32];
        // groupNo counts from 0 and the text from 1, so groupNo 0 reads "TUD 1".
        std::swprintf(text, 32, L"TUD %ld", static_cast<long>(r.groupNo + 1));
        return text;
    }
    case 2: {
        std::wstring name;
        if (m_kernel.guiGetVmCompName(r.ownerComp, name) != 0) name.clear();
        return name;
    }
    default:
        return {};
    }
}

void VmSetSpecListModel::OnRowClick(int row) {
    if (row < 0 || row >= Rows()) return;
    m_selection = row;
    ShowComponent(m_records[row].ownerComp);
}

void VmSetSpecListModel::Add() {
    // A tool set-spec of tool unit 0 with one point and no component.
    auto record = std::make_unique<tagGUIVmSetSpecInfo>(tagGUIVmSetSpecInfo{});
    record->pointUsed[0] = 1;
    if (!m_host.EditRecord(*record)) return;
    m_records.push_back(*record);
    m_modified = true;
}

void VmSetSpecListModel::Edit(int selected) {
    if (m_records.empty()) return;
    const int row = selected >= 0 && selected < Rows() ? selected : 0;
    auto record = std::make_unique<tagGUIVmSetSpecInfo>(m_records[row]);
    if (!m_host.EditRecord(*record)) return;
    // The edited record may now clash with another one; that is checked in Ok, not here.
    m_records[row] = *record;
    m_modified = true;
}

void VmSetSpecListModel::Remove(int selected) {
    if (selected < 0 || selected >= Rows()) return;
    m_modified = true;
    m_records.erase(m_records.begin() + selected);
    if (!m_records.empty()) {
        // The row above takes the selection: removing row 2 selects row 1, while removing row 0
        // selects the new row 0.
        m_selection = selected > 0 ? selected - 1 : 0;
        ShowComponent(m_records[m_selection].ownerComp);
    } else {
        m_selection = -1;
        ShowComponent(0);
    }
}

bool VmSetSpecListModel::Ok() {
    for (std::size_t i = 0; i < m_records.size(); ++i)
        for (std::size_t j = i + 1; j < m_records.size(); ++j) {
            const tagGUIVmSetSpecInfo& a = m_records[i];
            const tagGUIVmSetSpecInfo& b = m_records[j];
            // The kind has to match as well, so work unit 0 and tool unit 0 may both be listed.
            // The groupIndex test below ignores the kind. Either clash returns before the kernel
            // is written and before the preview ends, so the list can still be corrected.
            if (a.isWork == b.isWork && a.groupNo == b.groupNo) {
                m_host.ShowMessage(kSameUnitMessage);
                return false;
            }
            if (a.groupIndex == b.groupIndex) {
                m_host.ShowMessage(kSameGroupMessage);
                return false;
            }
        }
    if (m_modified) {
        // The records have to be handed over between the init and term calls.
        m_kernel.guiInitSetSpecInfo();
        for (const tagGUIVmSetSpecInfo& record : m_records)
            m_kernel.guiSetSpecInfo(&record);
        m_kernel.guiTermSetSpecInfo();
    }
    EndPreview();
    return true;
}

void VmSetSpecListModel::Cancel() {
    EndPreview();
}

void VmSetSpecListModel::EndPreview() {
    m_host.StopPreviewRedraw();
    const int view = m_host.PreviewView();
    if (view >= 0) m_kernel.guiTermPreview(view, kPreviewKind);
}
