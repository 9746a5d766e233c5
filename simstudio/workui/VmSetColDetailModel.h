// The collision-detail dialog without the toolkit: the model's same-group collision table, read
// whole at opening, one list (kind and unit) shown and changed at a time, written whole on OK.
#pragma once

#include "simstudio/workui/VmModelCalls.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VmSetColDetailHost {
public:
    virtual ~VmSetColDetailHost() = default;
    // The component picker with check boxes on the subtree of `root` (selected first), `ticked`
    // pre-checked: true and the checked ids in tree order on OK.
    virtual bool PickComponents(long root, std::vector<std::int32_t>& ticked) = 0;
};

struct VmColKind {
    std::uint32_t labelId;
    std::uint32_t flag;
    bool work;
    int firstList; // the table's list of the kind's first unit
};

class VmSetColDetailModel {
public:
    static constexpr int kKinds = 5;
    static constexpr VmColKind kKindTable[kKinds] = {{1274, 0x80000000u, true, 0},
                                                     {20325, 0x40000000u, true, 4},
                                                     {20117, 0x08000000u, false, 8},
                                                     {20118, 0x04000000u, false, 20},
                                                     {2314, 0x02000000u, false, 32}};
    static constexpr long kWorkGroup = 0x10000000;
    static constexpr long kToolGroup = 0x20000000;
    static constexpr int kIdsPerList = 32;

    VmSetColDetailModel(VmModelCalls& kernel, VmSetColDetailHost& host);

    // Reads the table; the first kind and its first unit are chosen.
    void Open();
    // A new kind refills the units (and the list); a new unit position refills the list.
    void SelectKind(int position);
    void SelectUnit(int position);
    int Kind() const { return m_kind; }
    // The unit box's entries ("WUD n" or "TUD n"), its selected position (-1 none) and whether it
    // is shown.
    const std::vector<std::wstring>& Units() const { return m_units; }
    int Unit() const { return m_unit; }
    bool UnitBoxShown() const { return !kKindTable[m_kind].work; }
    // The names of the shown list's components that the kernel still has.
    const std::vector<std::wstring>& Names() const { return m_names; }
    // Button 1679: the picker changes the shown list.
    void ChangeList();
    // OK: the whole table to the kernel.
    void Ok();
    const tagGUIVmSameGrpCol& Table() const { return *m_table; }

private:
    void FillUnits();
    void FillList();
    // The index of the shown list, -1 when no unit is chosen.
    int ShownList() const;

    VmModelCalls& m_kernel;
    VmSetColDetailHost& m_host;
    std::unique_ptr<tagGUIVmSameGrpCol> m_table;
    int m_kind = 0;
    std::vector<std::wstring> m_units;
    int m_unit = -1;
    std::vector<std::wstring> m_names;
};
