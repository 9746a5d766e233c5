// The tool-bar customisation dialog: the program's commands by menu category, the tool bars with
// their reset, and a page that exports the tool-bar layout to an enciphered file and imports one.
// Modeless; it deletes itself when closed. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/QxCustomizeCommands.h"

#include <wx/dialog.h>
#include <wx/panel.h>

#include <cstdint>
#include <vector>

class CQxToolBarEx;
class wxButton;
class wxCheckListBox;
class wxListBox;
class wxMenu;
class wxMenuBar;

// What the layout export and import need of the main frame.
class IQxToolBarsLayoutHost {
public:
    virtual ~IQxToolBarsLayoutHost() = default;
    // Saves every docked or floating tool bar under the profile (a settings path ending in "/").
    virtual void SaveToolBarStates(const wxString& profilePath) = 0;
    // The whole window layout, saved the normal way (before an import touches anything).
    virtual void SaveWorkspaceState() = 0;
    // After an import: every pane and bar detached, the window layout loaded again.
    virtual void ReloadWorkspaceState() = 0;
    // Where the tool bars' own state lives ("Workspace/").
    virtual wxString ProfilePath() const = 0;
    // The per-user data folder for the temporary XML.
    virtual wxString DataFolder() const = 0;
    // The frame's tool bars the dialog lists.
    virtual std::vector<CQxToolBarEx*> ToolBars() const { return {}; }
};

// The temporary settings tree and XML file of one export or import.
inline constexpr const char* kQxTempToolBarsTree = "TempQxToolBars/";
inline constexpr const char* kQxTempToolBarsXml = "TempQxToolBars.xml";

// Nonzero on success; the temporary tree and file are gone afterwards either way, and a failed
// export leaves no target.
int ExportToolBarLayout(IQxToolBarsLayoutHost& host, const wxString& targetPath);
int ImportToolBarLayout(IQxToolBarsLayoutHost& host, const wxString& sourcePath);

// A menu as the command model reads it (submenus by their labels).
QxMenuEntry QxMenuEntryOf(const wxMenu& menu);
QxMenuEntry QxMenuEntryOf(const wxMenuBar& bar);

class CQxToolBarsCustomizePage : public wxPanel {
public:
    static constexpr int kIdExport = 2289;
    static constexpr int kIdImport = 2290;
    CQxToolBarsCustomizePage(wxWindow* parent, IQxToolBarsLayoutHost* host);

    void OnExportLayout();
    void OnImportLayout();

    wxButton* ExportButton() const { return m_btnExport; }
    wxButton* ImportButton() const { return m_btnImport; }

protected:
    // The chosen file (file kind 28); empty when the user cancelled.
    virtual wxString ChooseFile(bool open);
    // Shows message `id` (40081 to 40084) with an error or an information icon.
    virtual void ShowMessage(std::uint32_t id, bool error);

private:
    IQxToolBarsLayoutHost* m_host;
    wxButton* m_btnExport = nullptr;
    wxButton* m_btnImport = nullptr;
};

class CQxToolBarsCustomizeDialog : public wxDialog {
public:
    // The commands page's category list.
    static constexpr int kIdCategoryList = 16601;
    static constexpr int kIdCommandList = 16602;
    static constexpr int kIdToolBarList = 16603;
    static constexpr int kIdResetToolBar = 16604;
    // The frame's dialog is made from its menus, ampersands removed.
    CQxToolBarsCustomizeDialog(IQxToolBarsLayoutHost* host, unsigned flags = 7, bool setupFromMenus = true);

    // Adds a menu's commands to the categories (before Create).
    static void AddMenuCommands(CQxToolBarsCustomizeDialog& dialog, const wxMenu& menu, bool popup,
                                const wxString* category, const wxString* path);
    CQxCustomizeCommands& Commands() { return m_commands; }

    // Builds the pages and shows the dialog; the all-commands category and the new-menu category
    // (string 16014) are not listed. False when the window could not be made.
    bool Create(wxWindow* parent);

    wxListBox* CategoryList() const { return m_categories; }
    wxListBox* CommandList() const { return m_commandList; }
    wxCheckListBox* ToolBarList() const { return m_toolBarList; }
    CQxToolBarsCustomizePage* LayoutPage() const { return m_page; }
    // The commands page shows the chosen category's buttons.
    void ShowCategory(int index);
    // Resets the tool bar chosen in the tool-bar page.
    void ResetChosenToolBar();

protected:
    // The layout page; tests give their own.
    virtual CQxToolBarsCustomizePage* MakeLayoutPage(wxWindow* parent);

private:
    IQxToolBarsLayoutHost* m_host;
    CQxCustomizeCommands m_commands;
    std::vector<CQxToolBarEx*> m_bars;
    wxListBox* m_categories = nullptr;
    wxListBox* m_commandList = nullptr;
    wxCheckListBox* m_toolBarList = nullptr;
    CQxToolBarsCustomizePage* m_page = nullptr;
};
