/*
 * Keeps the component tree, the kernel's current component and the property grid in step: a
 * selection goes through MakeCurrent to the kernel, and RefreshProperties reads the values back
 * from there into the grid. Structural changes end in RebuildTree, in a posted select message that
 * comes back through SelectComponent, or in both. Commands enter through OnCommand, and the bits
 * in the host's words decide which of them may run. The combo box and the jog buttons share the
 * jog axis.
 */
#include "simstudio/workui/VmPaneModel.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/workui/VmModelCalls.h"
#include "simstudio/workui/VmPropertyModel.h"
#include "simstudio/workui/VmTreeModel.h"
#include "platform/Utf16.h"

#include <cwchar>
#include <memory>

namespace {

// The shape kinds of the batch-add dialog's file types.
long BatchShapeKind(int fileType) {
    switch (fileType) {
    case 0:
    case 4:
        return 0x2E80; // STL
    case 1:
        return 0x3080; // DXF
    case 2:
        return 0x2F80; // RVL
    case 3:
        return 0x3180; // SWP
    case 5:
        return 0x3480; // STEP
    default:
        return 0;
    }
}

constexpr long kBoxKind = 0x2103;
constexpr double kBoxSize = 100.0;
// A component's name field keeps 63 characters.
constexpr std::size_t kNameChars = 63;

// The file name without folder and extension; either separator ends a folder.
std::wstring FileTitle(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // Only the last extension goes, and a leading dot is kept: "arm.v2.stl" becomes "arm.v2",
    // while ".stl" stays as it is.
    if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos && dot > 0) name.resize(dot);
    return name;
}

void SetPackPath(tagGUIPackParams& pack, const std::wstring& path) {
    platform::PutUtf16(pack.szPath[0], path);
}

} // namespace

VmPaneModel::VmPaneModel(VmModelCalls& kernel, VmPaneHost& host, VmTreeModel& tree, VmTreeView& treeView,
                         VmPropertyModel& grid)
    : m_kernel(kernel), m_host(host), m_tree(tree), m_treeView(treeView), m_grid(grid) {}

bool VmPaneModel::SimulationRunning() const {
    return (m_host.RunningJobWord() & vm_bits::kSimulation) != 0;
}

// The mask covers the upper 16 bits, so the axis-move mode bit 0x400000 counts here while the
// simulation bit 0x1 does not; that one is tested through SimulationRunning.
bool VmPaneModel::JobOrModeBits() const {
    return (m_host.RunningJobWord() & vm_bits::kJobs) != 0 ||
           (m_host.InteractionModeWord() & vm_bits::kJobs) != 0;
}

void VmPaneModel::RebuildTree() {
    m_treeView.SetRedraw(false);
    const VmTreeItem caret = m_treeView.Caret();
    // The selection is carried over as a component id, read before DeleteAllItems, because the
    // item handle does not outlive the deletion.
    long keep = caret != 0 ? m_treeView.ItemData(caret) : 0;
    // Components the kernel attached at run time may be gone after the change.
    if (keep != 0 && m_kernel.guiIsSpecComp(keep) == 1) keep = 0;
    m_treeView.DeleteAllItems();
    m_tree.FillTree(0);
    m_tree.SelectComponent(keep);
    m_treeView.SetRedraw(true);
    RefreshProperties();
}

void VmPaneModel::RefreshProperties() {
    tagGUIPackParams& pack = m_grid.MachinePack();
    // The pack belongs to the grid and is cleared first, so machine values from an earlier call do
    // not linger when a component is shown or the kernel call fails.
    pack = tagGUIPackParams{};
    const long id = m_kernel.guiGetCurVmCompID();
    if (id != 0) {
        auto record = std::make_unique<tagGUIVmCompProperty>(tagGUIVmCompProperty{});
        const long r = m_kernel.guiGetVmCompProperty(record.get());
        // Read before the move below, which leaves `record` empty. The grid gets the record even
        // when the call fails, but its values are filled only on 0.
        const long shown = record->id;
        m_grid.SetComponentRecord(std::move(record));
        if (r == 0) {
            m_grid.SetCurrentComponent(shown);
            m_grid.FillAllValues();
        }
    } else {
        m_grid.SetCurrentComponent(0);
        if (m_kernel.guiGetVmProperty(&pack) == 0) {
            const std::wstring name = platform::GetUtf16(pack.szText[0]);
            m_grid.SetMachineValues(name, pack.dValue[0], pack.bFlag[1], PackIntSlot(pack, 0));
            m_grid.FillAllValues();
        }
    }
    m_grid.UpdateGroupVisibility();
}

// Does nothing while a simulation or job runs. The mode word is not tested, so a component can
// still be selected while the axis-move dialog is open. The id is set before RefreshProperties,
// which asks the kernel for the current component.
void VmPaneModel::MakeCurrent(long id) {
    if (SimulationRunning() || (m_host.RunningJobWord() & vm_bits::kJobs) != 0) return;
    m_kernel.guiSetCurVmCompID(id);
    RefreshProperties();
    m_kernel.guiSetHiLightVmComp();
    m_host.RedrawViews();
}

void VmPaneModel::OnTreeSelChanged(long id) {
    MakeCurrent(id);
}

void VmPaneModel::SelectComponent(long id) {
    m_tree.SelectComponent(id);
    MakeCurrent(id);
}

void VmPaneModel::OnAddComponent() {
    const long r = m_tree.AddComponent();
    if (r >= 0)
        m_host.PostToPane(vm_message::kSelectComponent, r);
    else
        m_host.ShowMessageDialog();
    m_host.InvalidateMainWindow();
}

void VmPaneModel::OnDeleteComponent() {
    const VmTreeItem item = m_treeView.Caret();
    if (item != 0 && m_kernel.guiDeleteVmComp(m_treeView.ItemData(item)) == 0) {
        const VmTreeItem parent = m_treeView.ParentOf(item);
        // The children move up to the deleted item's parent: their branches are copied there while
        // the originals still exist, before DeleteItem removes the item.
        for (VmTreeItem child = m_treeView.FirstChild(item); child != 0;
             child = m_treeView.NextSibling(child))
            m_tree.CopyBranch(child, parent);
        m_treeView.DeleteItem(item);
    }
    RebuildTree();
    m_host.InvalidateMainWindow();
    m_host.PostToPane(vm_message::kSelectComponent, 0);
}

void VmPaneModel::OnBatchAddComponents() {
    VmBatchAddChoice choice;
    choice.folder = m_batchFolder;
    if (!m_host.RunBatchAdd(choice)) return;
    m_batchFolder = choice.folder;
    const VmTreeItem item = m_treeView.Caret();
    if (item == 0 || m_treeView.ItemData(item) < 0) return;
    const long kind = BatchShapeKind(choice.fileType);
    if (kind == 0) return;
    long last = 0;
    for (const std::wstring& path : choice.files) {
        // Every new component is a child of the selected one: adding leaves the caret where it is.
        last = m_tree.AddComponent();
        if (last < 0) continue;
        std::wstring name = FileTitle(path);
        // Counted in UTF-16 units, so a symbol outside the basic plane takes two. A name of 63
        // units passes; one of 64 is replaced by an empty name, not cut.
        if (platform::Utf16Length(name) > kNameChars) name.clear();
        m_kernel.guiSetVmCompProperty(last, name.c_str(), 4);
        auto pack = std::make_unique<tagGUIPackParams>(tagGUIPackParams{});
        PackIntSlot(*pack, 0) = static_cast<int32_t>(kind);
        SetPackPath(*pack, path);
        // When the file's shape is refused, the error is recorded with the kernel and the
        // component gets a box with 100 in its three size values instead. The loop goes on, and
        // the messages are shown once after the last file.
        if (const long r = m_kernel.guiSetVmCompShape(last, pack.get()); r < 0) {
            m_kernel.guiSetMessageID(r, 0);
            PackIntSlot(*pack, 0) = kBoxKind;
            pack->dValue[0] = pack->dValue[1] = pack->dValue[4] = kBoxSize;
            m_kernel.guiSetVmCompShape(last, pack.get());
        }
    }
    m_host.ShowMessageDialog();
    // Posted, so it is handled after the RebuildTree below and selects in the finished tree.
    if (last >= 0) m_host.PostToPane(vm_message::kSelectComponent, last);
    RebuildTree();
    m_host.InvalidateMainWindow();
}

void VmPaneModel::JogAxis(long direction) {
    if (m_jogAxis < 0) return;
    m_kernel.guiVmJogMove(m_jogAxis, direction);
    m_host.RedrawViews();
    m_host.ShowMessageDialog();
    m_grid.RefreshPositions();
    m_host.RefreshMessagePane();
}

void VmPaneModel::FillAxisCombo() {
    // The choice is kept as an axis index, not a list position, since the new list may hold other
    // axes. With entries for axes 0, 1 and 3 and axis 3 remembered, the selection becomes 2.
    const long remembered = m_axisSelection >= 0 && m_axisSelection < static_cast<int>(m_axisEntries.size())
                                ? m_axisEntries[m_axisSelection].axis
                                : 0;
    m_axisEntries.clear();
    m_axisSelection = -1;
    VmAxisList list;
    if (m_kernel.guiGetMoveAxisList(list) == 0) {
        for (long i = 0; i < 15; ++i) {
            // Code 0 is an axis without movement and gets no entry, so list positions and axis
            // indexes can differ.
            if (list.directions[i] <= 0) continue;
            const std::wstring name =
                list.names[i].empty() ? m_kernel.MoveDirName(list.directions[i]) : list.names[i];
            wchar_t text[300];
            // The shown number starts at 1: index 3 with the name B gives "4:B".
            std::swprintf(text, 300, L"%ld:%ls", i + 1, name.c_str());
            m_axisEntries.push_back({text, i});
        }
    }
    for (std::size_t e = 0; e < m_axisEntries.size(); ++e)
        if (m_axisEntries[e].axis == remembered) m_axisSelection = static_cast<int>(e);
    if (m_axisSelection < 0 && !m_axisEntries.empty()) m_axisSelection = 0;
    // The remembered axis even when it is not listed: the kernel then refuses to move it.
    m_jogAxis = remembered;
}

// An entry of -1 clears the selection but leaves the jog axis as it was.
void VmPaneModel::OnAxisComboSelect(int entry) {
    if (SimulationRunning()) return;
    m_axisSelection = entry;
    if (entry >= 0 && entry < static_cast<int>(m_axisEntries.size())) m_jogAxis = m_axisEntries[entry].axis;
}

void VmPaneModel::OnMoveAxis() {
    if (SimulationRunning()) return;
    if (m_host.MoveAxisOpen()) {
        m_host.ActivateMoveAxis();
        return;
    }
    // The mode bit is set only once the dialog exists, and CloseMoveAxis clears it. While set, it
    // disables the jog buttons and the commands that need `idle`.
    if (m_host.CreateMoveAxis()) m_host.ChangeModeFlags(0, vm_bits::kMoveAxisMode);
}

void VmPaneModel::CloseMoveAxis() {
    if (m_host.MoveAxisOpen()) {
        m_host.DestroyMoveAxis();
        m_host.ChangeModeFlags(vm_bits::kMoveAxisMode, 0);
    }
    const long word = m_host.RenderOptionWord() ^ vm_bits::kMoveAxisRender;
    m_host.SetRenderOptionWord(word);
    m_kernel.guiSetVmOptionRender(word);
    // Axis names and directions can be edited in the dialog, so the combo entries are read again.
    FillAxisCombo();
    m_host.RedrawViews();
}

void VmPaneModel::OnSetSpecList() {
    if (SimulationRunning()) return;
    if (m_host.RunSetSpecList()) RebuildTree();
}

void VmPaneModel::OnMachineCoord() {
    if (SimulationRunning()) return;
    if (m_host.RunMachineCoord()) m_host.RedrawViews();
}

void VmPaneModel::OnCollisionDetail() {
    if (SimulationRunning()) return;
    m_host.RunCollisionDetail();
}

void VmPaneModel::OnEditMachineFile() {
    if (SimulationRunning() || !m_loaded) return;
    m_host.StartMachineFileEditor();
}

bool VmPaneModel::OnCommand(int id) {
    using namespace vm_command;
    switch (id) {
    case kAddComponent:
        OnAddComponent();
        return true;
    case kDeleteComponent:
        OnDeleteComponent();
        return true;
    case kBatchAdd:
        OnBatchAddComponents();
        return true;
    case kJogZero:
        JogAxis(0);
        return true;
    case kJogPlus:
        JogAxis(1);
        return true;
    case kJogMinus:
        JogAxis(-1);
        return true;
    case kMoveAxis:
        OnMoveAxis();
        return true;
    case kSetSpecList:
        OnSetSpecList();
        return true;
    case kMachineCoord:
        OnMachineCoord();
        return true;
    case kCollisionDetail:
        OnCollisionDetail();
        return true;
    case kEditMachineFile:
        OnEditMachineFile();
        return true;
    default:
        return false;
    }
}

bool VmPaneModel::IsCommandEnabled(int id) const {
    using namespace vm_command;
    const bool idle = !JobOrModeBits() && m_loaded;
    switch (id) {
    case kJogZero:
    case kJogPlus:
    case kJogMinus:
        // Jogging needs an axis, so these stay disabled until FillAxisCombo has run once.
        return m_loaded && m_jogAxis >= 0 && (m_host.InteractionModeWord() & vm_bits::kJobs) == 0 &&
               m_paneEnabled;
    case kMachineCoord:
    case kSetSpecList:
    case kMoveAxis:
    case kAxisCombo:
    case kCollisionDetail:
        return idle;
    case kEditMachineFile:
        return idle && !m_host.BatchRunning();
    default:
        return true;
    }
}
