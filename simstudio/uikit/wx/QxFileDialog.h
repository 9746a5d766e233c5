// Every file choice of the program goes through CQxFileDialog: the caller names a file kind (0-33)
// and the direction; the dialog builds the kind's filter list, starts where the kernel remembers the
// kind's file, collects the chosen paths and can hand the choice back to the kernel. Include only
// from files built with the toolkit.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class KernelCalls;
class wxFileDialog;
class wxWindow;

inline constexpr int kQxFileKindCount = 34;
inline constexpr int kQxFilterCount = 35;
inline constexpr int kQxFileNameChars = 7831;
inline constexpr int kQxSlotComboId = 1839;
inline constexpr int kQxSlotGroupId = 1004;
inline constexpr int kQxFolderButtonId = 2375;

// What the file dialogs take from the program: the kernel, the edition's product-mode bits, the NC
// extension list ("nc:tap", from the settings) and the default folder. Set by the application.
struct QxFileDialogSettings {
    KernelCalls* kernel = nullptr;
    std::uint32_t edition = 0;
    std::wstring ncExtensions;
    std::wstring defaultFolder;
    // The shape-file option dialog of the program: the two tessellation values of a shape file
    // (linear, angular); false when cancelled. None: the shape-file dialog's options button does
    // nothing after its checks.
    std::function<bool(wxWindow* owner, const std::wstring& path, double& linear, double& angular)> shapeFileOptions;
};
void SetQxFileDialogSettings(const QxFileDialogSettings& settings);
const QxFileDialogSettings& GetQxFileDialogSettings();
// The start path of the dialogs that find nothing remembered for their kind.
void SetQxFileDialogDefaultFolder(const std::wstring& path);
// The NC extension list again, after the settings changed it.
void SetQxFileDialogNcExtensions(const std::wstring& extensions);

// The state shared by the one file dialog open at a time: reset by every constructor; callers may
// give a slot label and slot items before DoModal and read the chosen slot afterwards.
struct QxFileDialogSlots {
    bool open = false;
    int kind = 0;
    int slot = 0;
    int slotCount = 0;
    std::wstring slotLabel;
    std::vector<std::wstring> slotItems;
};
QxFileDialogSlots& QxFileDialogSlotState();

// The string id of a filter number and the filter numbers of a kind (the last is its default).
std::uint32_t QxFilterStringId(int filter);
const std::vector<int>& QxKindFilters(int kind, bool open);

class CQxFileDialog {
public:
    // defaultFilter -1: the kind's own. An open dialog starts with no path (see InitFolderFromKernel),
    // a save dialog where the kernel remembers the kind's file.
    CQxFileDialog(bool open, wxWindow* owner, int kind, int slot, bool multiSelect, int defaultFilter,
                  bool noExtraControls);
    virtual ~CQxFileDialog();

    // wxID_OK (results filled) or wxID_CANCEL (results empty).
    virtual int DoModal();
    // After a choice: the kernel remembers it for the kind and slot; 1, else 0.
    int SetKernelPathName();
    // The start path becomes the kernel's path for the kind and slot, its folder, or the default folder.
    void InitFolderFromKernel();
    // The filter number of the entry the user left selected; -1 for none or the combined entry.
    int GetChosenFilter() const;

    // Whether the dialog offers the slot controls; sets the slot count. The caller's slot items, tool
    // files and NC programs per channel, and stocks per work in the Kiv and Vorn editions have them.
    virtual bool HasExtraControls();
    // The slot group's label and the combo's items.
    static std::wstring SlotLabel();
    static std::vector<std::wstring> SlotItems();
    // The slot controls below the toolkit's dialog: the label, the slot combo (1839) with the current
    // slot selected.
    static wxWindow* CreateSlotControls(wxWindow* parent);
    // The combo's selection becomes the slot.
    virtual void ReadExtraControls(wxWindow* extra);
    // The folder button of NC program dialogs: the kernel remembers folder (a separator is added) as
    // the folder of the kind and slot.
    static void RememberFolder(const std::wstring& folder);

    bool m_bOnNewSystem = true;
    bool m_bShift = false;
    wxWindow* m_pOwner = nullptr;
    std::wstring m_strDefExt;
    std::wstring m_strFilter;
    bool m_bMultiSelect = false;
    int m_nChosenCount = 0;
    int m_nFilterIndex = 1;
    std::wstring m_strStartPath;
    std::wstring m_strStartFolder;
    bool m_bNoExtraControls = false;
    tagGUIPackParams m_pack{};
    std::vector<std::wstring> m_aPaths;
    std::vector<std::wstring> m_aNames;
    std::vector<std::wstring> m_aExts;
    // The filter number of each entry in order; -1 for a combined entry.
    std::vector<int> m_aFilterNumbers;
    bool m_bChosen = false;

protected:
    // The folder (with its trailing separator) and the file-name box's text of a start path.
    static void SplitStartPath(const std::wstring& path, std::wstring& folder, std::wstring& fileName);
    // Fills paths, names, extensions, count and the path pack from the chosen paths.
    void TakeChosenPaths(const std::vector<std::wstring>& paths);
    // A saved name typed without an extension gets one, as the system dialog adds it: that of the
    // chosen entry's first pattern when the pattern names one, else the default extension.
    std::wstring WithSaveExtension(const std::wstring& path, int filterIndex) const;
    // Whether an existing file that the dialog did not ask about may be replaced.
    virtual bool ConfirmReplace(const std::wstring& path);
    // The toolkit's wildcard of the filter string (no trailing bar).
    wxString Wildcard() const;
    // Shows the dialog; wxID_OK or wxID_CANCEL.
    virtual int RunDialog(wxFileDialog& dialog);
    // The paths the shown dialog was confirmed with (several for a multi-selection).
    virtual std::vector<std::wstring> ConfirmedPaths(const wxFileDialog& dialog) const;

    bool m_bOpen;

private:
    void BuildFilter(int defaultFilter);
    // The kernel's remembered path (or folder) of the kind and slot; empty when none.
    std::wstring KernelPath(bool folder) const;
};

// DXF drawings: never any slot controls; the open dialog offers the load-all-layers check box,
// whose state is kept between uses.
class CQxDxfFileDialog : public CQxFileDialog {
public:
    static constexpr int kLoadAllLayersId = 2565;
    CQxDxfFileDialog(bool open, wxWindow* owner, int kind, int slot, bool multiSelect, int defaultFilter);
    bool HasExtraControls() override { return false; }
    // The check box below the toolkit's dialog, showing the kept state.
    static wxWindow* CreateLoadAllLayersControl(wxWindow* parent);
    // The check box's state becomes the kept state and this dialog's choice.
    void ReadLoadAllLayers(wxWindow* extra);
    // After IDOK: whether every layer is to be loaded.
    bool m_bLoadAllLayers = false;

protected:
    int RunDialog(wxFileDialog& dialog) override;
};
