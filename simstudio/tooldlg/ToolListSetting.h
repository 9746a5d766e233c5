// The tool-list setting dialog without its windows: the kernel's view of each tool list, the rows
// the list shows under the show mask, each cell's text, picture and colours, loading and saving tool
// files, deleting and exchanging entries, the entry dialogs and the pick of a tool or attachment
// that the main frame mounts when the dialog has closed.
#pragma once

#include "simstudio/tooldlg/ToolListCalls.h"
#include "simstudio/tooldlg/ToolListTexts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CTextInput;
class LibToolCalls;
class ToolOffsetCalls;

enum class ToolSettingAnswer { kYes, kNo };

// The dialog's windows and the program's services as the logic sees them.
class ToolSettingView {
public:
    virtual ~ToolSettingView() = default;
    virtual void SetRowCount(int rows) = 0;
    virtual void SetRedraw(bool on) = 0;
    virtual void SetPathText(const std::wstring& path) = 0;
    virtual void SelectListInChooser(int list) = 0;
    // The six show buttons all checked.
    virtual void CheckAllShowButtons() = 0;
    virtual std::vector<int> SelectedRows() const = 0;
    virtual void DeselectAllRows() = 0;
    virtual void SelectAndFocusRow(int row) = 0;
    virtual void FocusList() = 0;
    // The pages create new items in this list.
    virtual void SetPagesList(int list) = 0;

    // The kernel's message list.
    virtual void ShowMessageDialog() = 0;
    virtual void ShowError(std::uint32_t stringId) = 0;
    virtual void ShowInformation(std::uint32_t stringId) = 0;
    // Yes or No, No preselected.
    virtual ToolSettingAnswer AskYesNo(std::uint32_t stringId) = 0;
    virtual bool ShiftHeld() const = 0;
    // The main frame asks whether to save the modified tool data of the list: false on Cancel.
    virtual bool QuerySaveModified(int list) = 0;
    // The tool-file dialog for the list: the path and the channel chosen in it, none on Cancel.
    struct ChosenFile {
        std::wstring path;
        int list = 0;
    };
    virtual std::optional<ChosenFile> ChooseToolFile(bool save, int list) = 0;
    virtual void SetToolModified(bool modified) = 0;
    virtual void SetAttachmentModified() = 0;
    // The main frame re-reads the watched tool file of list 0.
    virtual void RefreshWatchedToolFile() = 0;
    // The toolkit window of the dialog (the parent and notify window of the dialogs it opens).
    virtual void* Window() = 0;

    // The text import of offsets through the parser (it asks for the file and the format and
    // reports the outcome): the rows taken, 0 when cancelled, -1 on failure.
    virtual long ImportOffsetText(CTextInput& /*parser*/) { return -1; }
    // Offers to save the library of the kind when it was modified: false on Cancel.
    virtual bool QuerySaveLibrary(long /*library*/) { return true; }
    virtual void SetLibraryModified(long /*library*/) {}
    // The application edits tool lists only (its main window hidden).
    virtual bool ToolListEditingMode() const { return false; }
};

// One cell of the item list.
struct ToolSettingCell {
    std::wstring text;
    int pictureRow = -1, pictureColumn = -1;
    bool ownColours = false;
    std::uint32_t textColour = 0, backColour = 0; // COLORREF 0x00BBGGRR
};

// The pages of the dialog's tabs.
enum class ToolSettingPage { kMill, kTurn };
struct ToolSettingTab {
    ToolSettingPage page;
    std::uint32_t labelId;
};
// Turn mode: turning first; Vorn: milling only; otherwise milling then turning.
std::vector<ToolSettingTab> ToolSettingTabs(std::uint32_t productMode);

namespace tool_setting {
inline constexpr int kLoad = 1475, kSave = 1476, kPick = 1551, kDeleteSelected = 1549, kDeleteAll = 1702;
inline constexpr int kExchange = 2440, kTableD = 1719, kTableH = 1720, kTableP = 1721;
inline constexpr int kShowTools = 2233, kShowHolders = 2234, kShowAttachments = 2444, kShowD = 2235,
                     kShowH = 2236, kShowP = 2237;
inline constexpr std::uint32_t kUnusableText = 0x646464, kWhite = 0xFFFFFF, kRed = 0x0000FF;
// The whole-list commands and the commands of the offsets-from-tools menu (menu 777).
inline constexpr int kExportNamed = 2289, kImportOffsets = 2528, kOffsetsFromTools = 2558;
inline constexpr int kOffsetsMenu = 777;
inline constexpr int kDOffsetsReplace = 33285, kDOffsetsNew = 33286, kHOffsetsReplace = 33287, kHOffsetsNew = 33288;
} // namespace tool_setting

// One offset to write: its number and value.
struct OffsetParam {
    std::int32_t number = 0;
    double value = 0;
};

class CToolSettingModel {
public:
    static constexpr int kColumns = 6;

    CToolSettingModel(ToolListCalls& kernel, ToolSettingView& view, int allowSelect, int decimals = 4);

    // The opening's kernel steps: every list sorted and viewed, the current list's path, count and
    // default holder, the columns' label tables. The names of the lists for the chooser.
    std::vector<std::wstring> Open(std::vector<std::wstring> kindNames);
    // The window is going: holders checked, views and libraries released.
    void Close();

    int AllowSelect() const { return m_allowSelect; }
    int CurrentList() const { return m_currentList; }
    std::uint32_t ShowMask() const { return m_showMask; }
    int SelectedList() const { return m_selList; }
    long SelectedToolNumber() const { return m_selToolNumber; }
    long SelectedAttachmentNumber() const { return m_selAttachmentNumber; }
    const std::array<std::wstring, 4>& DirectionLabels() const { return m_directionLabels; }

    // The list chooser picked another list.
    void SelectList(int list);
    // A show button toggled its group's kinds.
    void ToggleShow(int buttonId);
    void ApplyShowMask();
    void RefreshPathAndCount();
    // The view item of row r (shown items only), null outside the rows.
    tagToolViewItem* ItemAtRow(int row);
    ToolSettingCell Cell(int row, int column);

    void LoadToolFile();
    void SaveToolFile();
    void PickForMounting();
    void DeleteSelected();
    void DeleteAll();
    void ExchangeNumbers();
    // The row's entry in its definition dialog.
    void OpenRow(int row);
    // The D, H or P table (1719, 1720, 1721).
    void OpenOffsetTable(int buttonId);
    // A definition dialog changed an entry of kind `kindBit`.
    void OnItemChanged(std::uint32_t kindBit);

    // The kernels of the whole-list commands: offsets and libraries (none: those commands do nothing).
    void SetOffsetKernel(ToolOffsetCalls* kernel) { m_offsetKernel = kernel; }
    void SetLibraryKernel(LibToolCalls* kernel, std::wstring baseFolder);
    // Creates the kernel's libraries and loads the files the project names (after Open).
    void OpenLibraries();
    // Copies the list's named tools into the tool library (2289).
    void ExportNamedTools();
    // Offsets read from a text file into the current list (2528): the rows taken.
    long ImportOffsets();
    // The offsets-from-tools menu's command (33285-33288).
    void OffsetsFromTools(int command);
    // D offsets of half the diameters, H offsets of tool plus holder length, of the current list's
    // milling tools; existing offsets only with replace. The number of offsets collected.
    int MakeDOffsetsFromTools(bool replace);
    int MakeHOffsetsFromTools(bool replace);
    // Before the dialog closes: 2 keeps it open (a save question was cancelled), else 0.
    int QueryCloseSave();

private:
    void DeleteMarkedItems();
    void RebuildView();
    void ResetCache();
    int ShownCount() const;
    void AfterFileLoad();
    void SetDOffset(std::int32_t number, double value);
    void SetHOffset(std::int32_t number, double value);
    void WriteOffset(long kind, std::int32_t number, unsigned long flag, int slot, double value);
    // Walks the current list's milling tools and collects their offsets, then writes them.
    int MakeOffsetsFromTools(bool diameters, bool replace);
    // After offsets were written: the view read again, redraw on.
    void RereadCurrentView();

    ToolListCalls& m_kernel;
    ToolSettingView& m_view;
    int m_allowSelect;
    int m_decimals;
    int m_currentList = 0;
    int m_selList = 0;
    long m_selToolNumber = 0;
    long m_selAttachmentNumber = -1;
    std::array<tagToolView*, kToolListSlots> m_views{};
    std::array<int, kToolListSlots> m_cachedRow{};
    std::array<tagToolViewItem*, kToolListSlots> m_cachedItem{};
    std::uint32_t m_showMask = tool_item::kAllKinds;
    std::vector<std::wstring> m_kindNames;
    std::array<std::wstring, 4> m_directionLabels;
    std::array<std::wstring, 4> m_handLabels;
    std::array<std::wstring, 7> m_edgeShapeLabels;
    std::array<std::wstring, 9> m_faceMillLabels;
    ToolOffsetCalls* m_offsetKernel = nullptr;
    LibToolCalls* m_libraryKernel = nullptr;
    std::wstring m_libraryBase;
    std::vector<OffsetParam> m_offsets;
};
