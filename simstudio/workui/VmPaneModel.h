// The machine-model pane without the toolkit: it keeps the tree's selection, the kernel's current
// component and the grid's values in step, changes the model's structure, jogs one axis and decides
// which of its commands are enabled. The pane window forwards its commands and messages here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VmModelCalls;
class VmPropertyModel;
class VmTreeModel;
class VmTreeView;

// Command ids of the pane.
namespace vm_command {
inline constexpr int kAddComponent = 32912;
inline constexpr int kDeleteComponent = 32913;
inline constexpr int kBatchAdd = 33237;
inline constexpr int kJogZero = 32914;
inline constexpr int kJogPlus = 32915;
inline constexpr int kJogMinus = 32916;
inline constexpr int kAxisCombo = 33203;
inline constexpr int kMoveAxis = 32910;
inline constexpr int kSetSpecList = 32909;
inline constexpr int kMachineCoord = 32902;
inline constexpr int kCollisionDetail = 33206;
inline constexpr int kEditMachineFile = 33174;
} // namespace vm_command

// What the batch-add dialog hands back.
struct VmBatchAddChoice {
    std::wstring folder;
    int fileType = 0; // 0 and 4 STL, 1 DXF, 2 RVL, 3 SWP, 5 STEP
    std::vector<std::wstring> files;
};

class VmPaneHost {
public:
    virtual ~VmPaneHost() = default;
    // The main frame's words.
    virtual std::uint32_t RunningJobWord() const = 0;
    virtual std::uint32_t InteractionModeWord() const = 0;
    virtual bool BatchRunning() const = 0;
    virtual void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) = 0;
    // The application's render-option word.
    virtual long RenderOptionWord() const = 0;
    virtual void SetRenderOptionWord(long word) = 0;

    virtual void ShowMessageDialog() = 0;
    virtual void RedrawViews() = 0;
    virtual void InvalidateMainWindow() = 0;
    // Posts a message (6024, 6025) with wParam to the pane itself.
    virtual void PostToPane(unsigned message, long wParam) = 0;
    virtual void RefreshMessagePane() = 0;
    virtual void StartMachineFileEditor() = 0;

    // The machine-model dialogs; each is true when it ended with OK. A dialog the program does not
    // offer ends at once with false.
    virtual bool RunBatchAdd(VmBatchAddChoice& choice) = 0;
    virtual bool RunSetSpecList() = 0;
    virtual bool RunMachineCoord() = 0;
    virtual bool RunCollisionDetail() = 0;
    // The modeless axis-move dialog: created and shown (true), or activated when it is open.
    virtual bool MoveAxisOpen() const = 0;
    virtual void ActivateMoveAxis() = 0;
    virtual bool CreateMoveAxis() = 0;
    virtual void DestroyMoveAxis() = 0;
};

// Bits of the main frame's words.
namespace vm_bits {
inline constexpr std::uint32_t kSimulation = 0x1;
inline constexpr std::uint32_t kJobs = 0xFFFF0000u;
inline constexpr std::uint32_t kMoveAxisMode = 0x400000;
inline constexpr long kMoveAxisRender = 4;
} // namespace vm_bits

struct VmAxisEntry {
    std::wstring text;
    long axis = 0;
};

class VmPaneModel {
public:
    VmPaneModel(VmModelCalls& kernel, VmPaneHost& host, VmTreeModel& tree, VmTreeView& treeView,
                VmPropertyModel& grid);

    void SetModelLoaded(bool loaded) { m_loaded = loaded; }
    bool ModelLoaded() const { return m_loaded; }
    void SetPaneEnabled(bool on) { m_paneEnabled = on; }

    void RebuildTree();
    void RefreshProperties();
    void FillAxisCombo();
    // The tree's selection changed to an item carrying `id`.
    void OnTreeSelChanged(long id);
    // Message 6025.
    void SelectComponent(long id);
    void OnAddComponent();
    void OnDeleteComponent();
    void OnBatchAddComponents();
    void JogAxis(long direction);
    // The axis combo box's current entry changed to `entry` (-1: none).
    void OnAxisComboSelect(int entry);
    void OnMoveAxis();
    void CloseMoveAxis();
    void OnSetSpecList();
    void OnMachineCoord();
    void OnCollisionDetail();
    void OnEditMachineFile();
    // Runs command `id`; false for a command the pane does not know.
    bool OnCommand(int id);
    // The update handlers; commands without one are always enabled.
    bool IsCommandEnabled(int id) const;

    long JogAxisIndex() const { return m_jogAxis; }
    const std::vector<VmAxisEntry>& AxisEntries() const { return m_axisEntries; }
    int AxisSelection() const { return m_axisSelection; }
    const std::wstring& BatchAddFolder() const { return m_batchFolder; }

private:
    bool JobOrModeBits() const;
    bool SimulationRunning() const;
    void MakeCurrent(long id);

    VmModelCalls& m_kernel;
    VmPaneHost& m_host;
    VmTreeModel& m_tree;
    VmTreeView& m_treeView;
    VmPropertyModel& m_grid;
    bool m_loaded = false;
    bool m_paneEnabled = true;
    long m_jogAxis = -1;
    std::wstring m_batchFolder;
    std::vector<VmAxisEntry> m_axisEntries;
    int m_axisSelection = -1;
};
