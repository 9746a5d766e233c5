// The maintenance utility's application object: start-up, the test for a running main program,
// the settings-folder lookup, and the end.
#pragma once

#include "maintool/MainProgramCheck.h"
#include "maintool/ResourceModule.h"
#include "maintool/UtilityEdition.h"

#include <functional>
#include <string>

// What the utility takes from its environment; tests give their own.
struct UtilityEnvironment {
    std::string xdgDataHome, home;
    static UtilityEnvironment FromProcess();
};

// The per-user application-data folder: $XDG_DATA_HOME when absolute, else ~/.local/share; empty
// when neither is known.
std::string ApplicationDataFolder(const UtilityEnvironment& env);
// The base settings folder, "<application data>/Orvane Technology/MILVOX/"; empty when unknown.
std::string BaseSettingsFolder(const UtilityEnvironment& env);

class CQxUtilityApp;

// The toolkit's side: message boxes and the main dialog.
class IUtilityUi {
public:
    virtual ~IUtilityUi() = default;
    virtual void ShowMessage(const std::wstring& text) = 0;
    // Runs the main dialog modally until the user closes it.
    virtual void RunMainDialog(CQxUtilityApp& app) = 0;
};

class CQxUtilityApp {
public:
    CQxUtilityApp() = default;
    virtual ~CQxUtilityApp() { ExitInstance(); }
    CQxUtilityApp(const CQxUtilityApp&) = delete;
    CQxUtilityApp& operator=(const CQxUtilityApp&) = delete;

    // Loads the resource library at `resourcePath`, refuses while the main program runs, sets the
    // edition and the folders and runs the main dialog. Always false: the program ends when it
    // returns.
    bool InitInstance(IUtilityUi& ui, const std::string& resourcePath);
    // Frees the resource library.
    int ExitInstance();
    // Fills the settings folder and the base folder; true when the settings file could be read.
    bool LocateSettingsFolder();

    // The test for a running main program; the pages call it before they act.
    std::function<bool()> isMainProgramClosed = [] { return IsMainProgramClosed(); };
    UtilityEnvironment environment = UtilityEnvironment::FromProcess();

    std::uint32_t m_nEditionFlags = 0;
    std::int32_t m_nEditionType = -1;
    std::int32_t m_nVersion = 0;
    std::wstring m_strProductWord;
    std::wstring m_strSettingsFolder; // where the file clean-up works, with its trailing '/'
    std::wstring m_szBaseFolder;      // where the settings file lies, with its trailing '/'
    bool m_bFileTabShown = false;
    ResourceModule m_hResourceLib;

    UtilityEdition Edition() const { return {m_nEditionFlags, m_nEditionType, m_nVersion, m_strProductWord}; }
};
