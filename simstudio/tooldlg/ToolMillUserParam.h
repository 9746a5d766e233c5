// The shape page of a user-defined milling tool (kind 90012) without its window: one value and an
// outline of up to 43 points, kept in the outline rows and handed to the kernel as a point buffer.
#pragma once

#include "simstudio/tooldlg/OutlinePointList.h"
#include "simstudio/tooldlg/ToolMillParam.h"

#include <array>

class ToolTurnCalls;

inline constexpr int kMillOutlineRows = 43;
inline constexpr int kMillOutlineDoubles = 3 * kMillOutlineRows;
inline constexpr int kMillOutlineLibraryValues = 4 + kMillOutlineDoubles;
inline constexpr int kMillUserValueCombo = 1767;
inline constexpr long kMillOutlineDxfElements = 45;

class ToolMillUserParamModel : public CToolMillParamBase {
public:
    // points: the exports that carry a point buffer.
    ToolMillUserParamModel(ToolMillParamWindow& window, ToolMillCalls& kernel, ToolTurnCalls& points,
                           const CToolCatalog& catalog, int decimals);

    bool CreatePage(long channel, long kind, bool existing, bool library) override;
    void InitNewTool() override;
    void LoadFromToolList(long number, const wchar_t* name) override;
    void LoadFromLibrary(long entry) override;
    long StoreToToolList() override;
    long StoreToLibrary(tagGUIPackParams* pack) override;
    void SendToPreview(bool fit) override;
    void GetToolLength(double& length) override;
    void UpdateDependentValues() override {}
    void GetDiameters(double*, double*) override {}
    void ResetPresetList(long index) override;

    // The value box: committed, focused, dropped down.
    void OnComboChanged();
    void OnFocus();
    void OnDropDown();
    // The rows changed in the list (11042 from the list).
    void OnRowsChanged(long row);
    // Button 1775: the outline from a layer of the DXF drawing at path (chooseLayer: the layer when
    // Shift was held); the page previews with a fit afterwards, whether or not the import worked.
    bool ImportDxf(const std::wstring& path, const std::function<bool(long& layer)>& chooseLayer);

    OutlinePointList& Rows() { return m_rows; }
    double Value() const { return m_p6; }
    const std::array<double, kMillOutlineDoubles>& Buffer() const { return m_buffer; }

private:
    void Show();
    void Read();

    ToolMillParamWindow& m_window;
    ToolMillCalls& m_kernel;
    ToolTurnCalls& m_points;
    const CToolCatalog& m_catalog;
    int m_decimals;
    long m_channel = 0;
    long m_kind = 90012;
    double m_p6 = 0;
    OutlinePointList m_rows{kMillOutlineRows};
    std::array<double, kMillOutlineDoubles> m_buffer{};
    bool m_presetLoaded = false;
};
