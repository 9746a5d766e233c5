// The DXF display dialog: the loaded files, their loading on the frame's job, the show switch, the
// enable state of both pages, the hand-over with the three-view and point-adjust dialogs, and the
// General page's placement of the whole drawing.
#pragma once

#include "simstudio/analysis/DxfLayerPageModel.h"

#include <array>
#include <string>
#include <vector>

class DxfDisplayHost : public DxfViewHost {
public:
    // The DXF file dialog for opening: false unless OK, else the first path and the load-all flag.
    virtual bool RunFileDialog(std::wstring& /*path*/, bool& /*allLayers*/) { return false; }
    // Starts the frame's DXF load job owned by the dialog: false while another job runs or the start
    // failed.
    virtual bool StartLoadJob(const std::wstring& /*path*/, bool /*allLayers*/) { return false; }
    virtual void RefreshMessagePane() {}
    // The kernel's message list (CSimstudioApp::ShowMessageDialog).
    virtual void ShowMessageDialog() {}
    // The kernel view number of the frame's active child frame, -1 without one.
    virtual int ActiveViewNumber() { return -1; }
    virtual void RepaintActiveView() {}
    // Ends the frame's pick mode, clears the dialog's interaction bit and the frame's pointer.
    virtual void DialogClosed() {}
};

enum class DxfChild { None, Adjust, ThreeView };

class DxfGeneralModel {
public:
    DxfGeneralModel(DxfDisplayCalls& kernel, DxfViewHost& host, int decimals);
    void Start();
    // X, Y, Z, A, B, C as the six edits show them.
    std::wstring Text(int index) const;
    double Value(int index) const { return m_values[static_cast<size_t>(index)]; }
    // The six edit texts in order: read, stored, applied.
    void Commit(const std::array<std::wstring, 6>& texts);
    // The combo's value (0-5, -1 for none) minus or plus the step text, applied.
    void Step(int index, bool add, const std::wstring& step);
    // The same from the six edit texts as they stand.
    void Step(const std::array<std::wstring, 6>& texts, int index, bool add, const std::wstring& step);
    // A command of the placement source menu.
    void MenuCommand(int id);
    int LineWidthItem() const { return m_lineWidthItem; }
    void SetLineWidthItem(int item);

private:
    void Apply();

    DxfDisplayCalls& m_kernel;
    DxfViewHost& m_host;
    int m_decimals;
    std::array<double, 6> m_values{};
    int m_lineWidthItem = 1;
};

class DxfDisplayModel {
public:
    static constexpr std::uint32_t kLoadJobBit = 0x4000;

    DxfDisplayModel(DxfDisplayCalls& kernel, DxfDisplayHost& host, int decimals);

    void Open();
    DxfLayerPageModel& LayerPage() { return m_layerPage; }
    DxfGeneralModel& General() { return m_general; }
    DxfClipboard& Clipboard() { return m_clipboard; }
    bool ShowStateAtStart() const { return m_showAtStart; }

    // ---- files
    int FileRows() const { return m_fileRows; }
    std::wstring FileCell(int row, int column) const;
    static std::array<int, 2> FileColumnWidths(int usableWidth);
    void RefreshFileList();
    void SelectFile(int row, int* scrollRow);

    // ---- enable state
    bool ShowChecked() const { return m_showChecked; }
    bool ShowCheckEnabled() const { return !m_busy; }
    bool ControlsEnabled() const { return m_enabled; }
    bool FileListEnabled() const { return m_enabled && m_fileRows > 0; }
    bool Busy() const { return m_busy; }

    // ---- commands
    void Load();
    void OnBusy(bool on);
    void OnLoadResult(long long result);
    void ShowToggled(bool checked);
    void UnloadSelected(int row);
    void UnloadAll();

    // ---- children
    DxfChild Child() const { return m_child; }
    // The child the placement button asks for.
    static DxfChild WantedChild(bool shift) { return shift ? DxfChild::ThreeView : DxfChild::Adjust; }
    void ChildOpened(DxfChild child) { m_child = child; }
    // Forgets the children, back to mode 1, the page's selected layer current.
    void CloseChildDialogs(int selectedLayerRow);
    // Message 11135: moves the layer by the kernel's adjust translation; true when a layer moved.
    bool ApplyAdjust(bool picked, int layer);
    // Message 11136: the three-view placements into the layer records.
    void TakeThreeView();
    // Message 11137.
    void ViewNormal(int layer);

    // ---- closing
    bool CanClose() const { return (m_host.RunningJobWord() & kLoadJobBit) == 0; }
    void Close();

private:
    void EnableControls(bool on) { m_enabled = on; }
    void Redraw();

    DxfDisplayCalls& m_kernel;
    DxfDisplayHost& m_host;
    int m_decimals;
    DxfClipboard m_clipboard;
    DxfLayerPageModel m_layerPage;
    DxfGeneralModel m_general;
    bool m_showAtStart = false;
    bool m_showChecked = false;
    bool m_enabled = false;
    bool m_busy = false;
    int m_fileRows = 0;
    DxfChild m_child = DxfChild::None;
};
