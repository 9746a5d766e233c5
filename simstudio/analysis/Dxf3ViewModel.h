// The three-view placement: a plan and its side views, each on its own layer, folded round the part
// on the kernel's five planes and registered by one base circle per view.
#pragma once

#include "simstudio/analysis/DxfLayerPageModel.h"

#include <string>
#include <vector>

class Dxf3ViewHost : public DxfViewHost {
public:
    virtual void MessageBox(std::uint32_t /*stringId*/) {}
    // The kernel's message list (CSimstudioApp::ShowMessageDialog).
    virtual void ShowMessageDialog() {}
    // Message 11137 to the DXF display dialog.
    virtual void ViewNormal(int /*layer*/) {}
};

class Dxf3ViewModel {
public:
    static constexpr int kPlanes = 5;
    static const wchar_t* const kPlaneNames[kPlanes];

    Dxf3ViewModel(DxfDisplayCalls& kernel, Dxf3ViewHost& host, DxfClipboard& clipboard, int decimals);

    void Open();
    void Refresh();
    int RowCount() const { return m_rows; }
    bool ListEnabled() const { return m_threeFace; }
    const std::vector<std::wstring>& LayerChoices() const { return m_choices; }

    DxfCell Cell(int row, int column) const;
    bool MayEdit() const { return DxfEditAllowed(m_host); }
    void EditCell(int row, int column, const std::wstring& text);
    void ToggleShown(int row);
    void SelectionChanged(const std::vector<int>& selected);
    bool Command(int id, const std::vector<int>& selected);

    static std::vector<int> ColumnWidths(int usableWidth);

private:
    void Rebuild(int plane);

    DxfDisplayCalls& m_kernel;
    Dxf3ViewHost& m_host;
    DxfClipboard& m_clipboard;
    int m_decimals;
    std::vector<std::wstring> m_choices;
    int m_rows = 0;
    bool m_threeFace = false;
};

// The base-circle dialog: the plan's layer and the circle that registers the views.
class DxfBaseCircleModel {
public:
    static constexpr std::uint32_t kMissingInput = 40064;
    static constexpr std::uint32_t kDiameterTooSmall = 40069;

    DxfBaseCircleModel(DxfDisplayCalls& kernel, Dxf3ViewHost& host, int decimals);
    void Open();
    const std::vector<std::wstring>& LayerNames() const { return m_names; }
    int Layer() const { return m_layer; }
    const std::wstring& DiameterText() const { return m_diameter; }
    const std::wstring& ColourText() const { return m_colour; }
    // OK with the dialog's choice: true when the dialog closes.
    bool Ok(int layer, const std::wstring& diameter, const std::wstring& colour);

private:
    DxfDisplayCalls& m_kernel;
    Dxf3ViewHost& m_host;
    int m_decimals;
    std::vector<std::wstring> m_names;
    int m_layer = -1;
    std::wstring m_diameter, m_colour;
};
