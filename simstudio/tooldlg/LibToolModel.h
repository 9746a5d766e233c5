// The tool-library editor and its three tabs without their windows: the kernel's view of a library as
// rows and cells, search and sort, open, save, import, delete, and the item dialogs opened for new
// and existing entries. The library browser shares the list (ToolSettingLibModel.h).
#pragma once

#include "simstudio/tooldlg/LibToolCalls.h"
#include "simstudio/tooldlg/ToolListOpen.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CToolCatalog;
struct tagGUIPackParams;

inline constexpr long kLibTools = 1, kLibHolders = 2, kLibAttachments = 3;

// One item of the kind filter: its text and its code (-1 for all kinds).
struct LibKindFilter {
    std::wstring text;
    long code = -1;
};
// The kind filter of a library; `subKind` -1 for every kind of the library (the editor's tabs), 1
// milling tools or index heads, 0 turning tools or standard attachments (the browser). `browser`
// writes the last universal head as the browser does.
std::vector<LibKindFilter> LibraryKindFilters(long library, int subKind, bool browser);

// What the search fields hold, as typed.
struct LibSearchFields {
    long kindCode = -1;
    std::wstring name, minD, maxD, minL, maxL;
};

// The rows of a kernel view: the shown items in their chain order, walked with a cursor so that
// consecutive rows are one step apart.
class LibToolList {
public:
    LibToolList(LibToolCalls& kernel, long library, int subKind);

    // Kind, hand and insert-letter names from the catalogue (nothing without one).
    void FillNames(const CToolCatalog* catalog);
    void SetNames(std::vector<std::wstring> kinds, std::vector<std::wstring> hands,
                  std::vector<std::wstring> letters);

    void SetView(tagToolView* view);
    tagToolView* View() const { return m_view; }
    int ShownCount() const;
    long TotalCount() const;
    void ResetCursor();
    tagToolViewItem* ItemAtRow(int row);
    // Columns 0 kind, 1 name and, for tools and holders, 2 size; empty for anything else.
    std::wstring CellText(int row, int column);
    int ColumnCount() const { return m_library == kLibAttachments ? 2 : 3; }
    // Widths of the columns for a list `width` wide; `scrollBar` the width a vertical scroll bar
    // takes when the rows do not fit one page (0 when they do). The editor's attachment tab gives
    // the kind column 0.3 of the width, the browser 0.4.
    std::vector<int> ColumnWidths(int width, int scrollBar, bool browser) const;

    // A column click: false (nothing done) for column 2. Flips the column's direction, first click
    // ascending.
    bool Sort(int column);
    // The search of the fields; `extraFlags` go into the search's flags as they are.
    void Search(const LibSearchFields& fields, std::uint32_t extraFlags);
    // Whether the size fields count for the kind filter's code.
    bool SizeFilterApplies(long kindCode) const;

    long Library() const { return m_library; }

private:
    LibToolCalls& m_kernel;
    long m_library;
    int m_subKind;
    tagToolView* m_view = nullptr;
    int m_cursorRow = -1;
    tagToolViewItem* m_cursorItem = nullptr;
    bool m_ascending[3] = {false, false, false};
    std::vector<std::wstring> m_kindNames, m_handNames, m_letterNames;
};

enum class LibAnswer { kYes, kNo, kCancel };

// The windows of a tab as its model drives them.
class LibToolTabView {
public:
    virtual ~LibToolTabView() = default;
    // Sets the list's row count and fits its columns.
    virtual void SetItemCount(int count) = 0;
    virtual void ShowPath(const std::wstring& path) = 0;
    virtual void ShowTotal(long total) = 0;
    virtual void SetRedraw(bool on) = 0;
    virtual void Repaint() = 0;
    virtual void ShowMessageDialog() = 0;
    virtual void ShowInformation(std::uint32_t stringId) = 0;
    // Yes, No (and Cancel when `withCancel`); No is preselected in the Yes/No questions.
    virtual LibAnswer Ask(std::uint32_t stringId, bool withCancel) = 0;
    // The file dialog for a file kind: the first chosen path, none on Cancel.
    virtual std::optional<std::wstring> ChooseFile(bool save, int fileKind) = 0;
    virtual void EnableSizeFilter(bool enable) = 0;
    virtual void FocusList() = 0;
    // The toolkit window of the tab: parent and notify window of the item dialogs.
    virtual void* Window() = 0;
};

// The attachment defaults of a new library entry of `code`: kind in int slot 1, the values in the
// pack's double slots as the attachment dialog reads them; int slot 0 the number.
void FillLibraryAttachmentPack(long code, long number, tagGUIPackParams& pack);
// The definition dialog that opens a library view item by its flags (milling or turning tool,
// holder, attachment); false for any other item.
bool LibItemDialogKind(std::uint32_t flags, ToolDialogKind& kind);

class LibToolTabModel {
public:
    LibToolTabModel(LibToolCalls& kernel, LibToolTabView& view, long library, const CToolCatalog* catalog);

    void Start();
    // Asks to save a modified library, frees the view.
    void Close();

    void OpenLibrary();
    // Tool tab: the question before a modified library is replaced; false on Cancel and after Yes
    // when the library was not saved.
    bool QuerySaveLibrary();
    void SaveLibraryAs();
    void Import();

    // Opens the item dialog for a new entry of `code` (an add button).
    void AddItem(long code);
    // Opens the item dialog for the entry of a row; `fromDoubleClick` gives the focus back after.
    void EditRow(int row, bool fromDoubleClick);
    void DeleteRows(const std::vector<int>& rows);
    void DeleteAll();
    void Search(const LibSearchFields& fields);
    void ColumnClick(int column);
    // Tool tab: the kind filter changed.
    void KindChanged(long code);
    // An item dialog stored an entry (message 11040).
    void ItemStored();

    std::wstring CellText(int row, int column) { return m_list.CellText(row, column); }
    LibToolList& List() { return m_list; }
    bool Modified() const { return m_modified; }
    long Library() const { return m_library; }
    // Strings and kinds that set the tab apart.
    static std::uint32_t CaptionId(long library);
    static std::uint32_t ModifiedPromptId(long library);
    static int PathKind(long library) { return 18 + static_cast<int>(library); }
    static int ImportFileKind(long library) { return library == kLibAttachments ? 6 : 3; }
    // The add buttons of the tab: control id and code.
    struct AddButton {
        int id;
        long code;
    };
    static std::vector<AddButton> AddButtons(long library);

private:
    void ShowLibraryInfo();
    void RefreshView();
    void DeleteMarkedItems();

    LibToolCalls& m_kernel;
    LibToolTabView& m_view;
    long m_library;
    const CToolCatalog* m_catalog;
    LibToolList m_list;
    bool m_modified = false;
};

// The editor: the kernel's libraries from their remembered files while it is open.
class LibToolDialogModel {
public:
    LibToolDialogModel(LibToolCalls& kernel, std::uint32_t editionFlags, std::wstring baseFolder);
    // Creates the libraries and loads the remembered files; `showMessages` after each failed load.
    void Open(const std::function<void()>& showMessages);
    // Once the tabs exist: channel 0 gets its default holder.
    void CheckDefaultHolder();
    // The libraries of the tabs the editor shows, in tab order.
    std::vector<long> Tabs() const;
    // After the tabs are gone: frees the kernel's libraries.
    void Close();
    static std::uint32_t TabTextId(long library);

private:
    LibToolCalls& m_kernel;
    std::uint32_t m_editionFlags;
    std::wstring m_baseFolder;
};

// The tool-list setting dialog's modified flags of the three libraries (set when an item dialog
// copied an entry into a library, cleared when the browser loaded one) and its save question.
class LibraryModifiedFlags {
public:
    void Set(long library);
    void Clear(long library);
    bool IsSet(long library) const;
    // When the library's flag is set: asks 40102, 40103 or 40104 with Yes, No and Cancel, and Yes
    // saves the library under the chosen file (a failure shows the kernel's messages). False on
    // Cancel and after Yes when the library was not saved (the save failed or no file was chosen).
    bool QuerySave(long library, LibToolCalls& kernel, const std::function<LibAnswer(std::uint32_t)>& ask,
                   const std::function<std::optional<std::wstring>(int fileKind)>& chooseSaveFile,
                   const std::function<void()>& showMessages);

private:
    bool m_flags[3] = {false, false, false};
};
