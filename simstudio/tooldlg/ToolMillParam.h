// The shape page of the milling tool dialog: the page interface through which the dialog drives its
// kind-specific page, and the page of the ordinary kinds (all but the user outline and the face mill)
// without its window.
#pragma once

#include "simstudio/tooldlg/ToolMillControls.h"

#include <array>
#include <string>

class CToolCatalog;

inline constexpr unsigned long kToolShapeDataFlag = 0x10;

class CToolMillParamBase {
public:
    virtual ~CToolMillParamBase() = default;
    // Keeps the arguments and creates the page's window in its owner; false when that failed.
    virtual bool CreatePage(long channel, long kind, bool existing, bool library) = 0;
    virtual void InitNewTool() = 0;
    virtual void LoadFromToolList(long number, const wchar_t* name) = 0;
    virtual void LoadFromLibrary(long entry) = 0;
    // The kernel's result: 0 success, -1 failure.
    virtual long StoreToToolList() = 0;
    // The owner has filled the pack (number, kind, comment, its own fields); the page adds its
    // values and adds the entry to the tool library. -1 without a pack.
    virtual long StoreToLibrary(tagGUIPackParams* pack) = 0;
    virtual void SendToPreview(bool fit) = 0;
    virtual void GetToolLength(double& length) = 0;
    virtual void UpdateDependentValues() = 0;
    // An output that is null is skipped; the second is left as it is for kinds without one.
    virtual void GetDiameters(double* first, double* second) = 0;
    virtual void ResetPresetList(long index) = 0;
};

// The page's window as its logic sees it.
class ToolMillParamWindow : public ToolControls, public ToolPageHost {
public:
    // Creates the window in the owner; false when that failed.
    virtual bool CreateWindow() = 0;
    // Cell k of the kind pictures, -1 for none.
    virtual void ShowKindPicture(int cell) = 0;
};

inline constexpr int kMillParamCombo0 = 1761;
inline constexpr int kMillParamLabels[7] = {1012, 1378, 1379, 1380, 1381, 1768, 1769};
inline constexpr int kMillPictureCells = 24; // 3 rows of 8

class ToolMillParamModel : public CToolMillParamBase {
public:
    ToolMillParamModel(ToolMillParamWindow& window, ToolMillCalls& kernel, const CToolCatalog& catalog,
                       int decimals);

    bool CreatePage(long channel, long kind, bool existing, bool library) override;
    void InitNewTool() override;
    void LoadFromToolList(long number, const wchar_t* name) override;
    void LoadFromLibrary(long entry) override;
    long StoreToToolList() override;
    long StoreToLibrary(tagGUIPackParams* pack) override;
    void SendToPreview(bool fit) override;
    void GetToolLength(double& length) override;
    void UpdateDependentValues() override;
    void GetDiameters(double* first, double* second) override;
    void ResetPresetList(long index) override;

    // The window's initialisation: texts, picture, values and the kind's layout.
    void Init();
    // Showing: the values into the combo boxes; reading: the combo boxes' texts into the values.
    void ExchangeValues(bool show);
    void ShowKindLayout();
    // Notifications of combo box 1761 + k.
    void OnComboChanged(int comboId);
    void OnFocus(int comboId);
    void OnDropDown(int comboId);

    const std::array<double, 7>& Values() const { return m_p; }
    long Kind() const { return m_kind; }
    long FocusedIndex() const { return m_focused; }

private:
    int SlotOf(int comboId) const;

    ToolMillParamWindow& m_window;
    ToolMillCalls& m_kernel;
    const CToolCatalog& m_catalog;
    int m_decimals;
    long m_channel = 0;
    long m_kind = 0;
    bool m_existing = false;
    bool m_library = false;
    std::array<double, 7> m_p{};
    std::array<int16_t, 7> m_visible{};
    std::array<int16_t, 7> m_param{};
    long m_focused = -1;
    std::array<int16_t, 7> m_loaded{};
};
