/*
 * Edits a local copy of the kernel's collision table, of which one list is visible at a time. The
 * chosen kind and unit together select that list, so a change of kind rebuilds the units before
 * the names. ChangeList alters only the copy, and nothing reaches the kernel until Ok sends the
 * whole table.
 */
#include "simstudio/workui/VmSetColDetailModel.h"

#include <algorithm>
#include <cwchar>

VmSetColDetailModel::VmSetColDetailModel(VmModelCalls& kernel, VmSetColDetailHost& host)
    : m_kernel(kernel), m_host(host), m_table(std::make_unique<tagGUIVmSameGrpCol>()) {}

void VmSetColDetailModel::Open() {
    *m_table = tagGUIVmSameGrpCol{};
    m_kernel.guiGetVmSameCol(m_table.get());
    SelectKind(0);
}

void VmSetColDetailModel::SelectKind(int position) {
    if (position < 0 || position >= kKinds) return;
    m_kind = position;
    FillUnits();
    FillList();
}

void VmSetColDetailModel::SelectUnit(int position) {
    if (position < 0 || position >= static_cast<int>(m_units.size())) return;
    m_unit = position;
    FillList();
}

void VmSetColDetailModel::FillUnits() {
    m_units.clear();
    const bool work = kKindTable[m_kind].work;
    const int count = work ? 4 : 12;
    for (int i = 0; i < count; ++i) {
        // Work kinds have 4 possible units and tool kinds 12; an entry without a positive
        // component id is left out.
        if (m_kernel.guiGetVmGroupEntryCompID(work ? kWorkGroup : kToolGroup, i) <= 0) continue;
        // An entry goes in at its unit's position; the box has no place for it after a missing unit.
        if (i != static_cast<int>(m_units.size())) continue;
        wchar_t text[32];
        std::swprintf(text, 32, work ? L"WUD %ld" : L"TUD %ld", static_cast<long>(i + 1));
        m_units.push_back(text);
    }
    m_unit = m_units.empty() ? -1 : 0;
}

int VmSetColDetailModel::ShownList() const {
    // Kind 3 starts at list 20, so its third unit, position 2, is list 22.
    return m_unit < 0 ? -1 : kKindTable[m_kind].firstList + m_unit;
}

void VmSetColDetailModel::FillList() {
    m_names.clear();
    const int list = ShownList();
    if (list < 0) return;
    // The count is limited to the array size before it is used as an index bound.
    const int count = std::clamp<int>(m_table->counts[list], 0, kIdsPerList);
    for (int k = 0; k < count; ++k) {
        std::wstring name;
        // A component whose name cannot be read is skipped, so positions in m_names need not match
        // positions in the table.
        if (m_kernel.guiGetVmCompName(m_table->ids[list][k], name) == 0) m_names.push_back(name);
    }
}

void VmSetColDetailModel::ChangeList() {
    const int list = ShownList();
    if (list < 0) return;
    const long group = kKindTable[m_kind].work ? kWorkGroup : kToolGroup;
    // The unit position doubles as the group's entry number because FillUnits leaves no gaps.
    const long entry = m_kernel.guiGetVmGroupEntryCompID(group, m_unit);
    if (entry <= 0) return;
    const int count = std::clamp<int>(m_table->counts[list], 0, kIdsPerList);
    std::vector<std::int32_t> ticked(m_table->ids[list], m_table->ids[list] + count);
    if (!m_host.PickComponents(entry, ticked)) return;
    // The table holds 32 ids per list: the first 32 checked in tree order are kept.
    const int taken = std::min<int>(static_cast<int>(ticked.size()), kIdsPerList);
    // Clears the whole list first, so a shorter choice leaves no old ids behind it.
    std::fill(std::begin(m_table->ids[list]), std::end(m_table->ids[list]), 0);
    std::copy(ticked.begin(), ticked.begin() + taken, m_table->ids[list]);
    m_table->counts[list] = taken;
    FillList();
}

void VmSetColDetailModel::Ok() {
    m_kernel.guiSetVmSameCol(m_table.get());
}
