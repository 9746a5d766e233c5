// What the settings pages take from the application: the edition, whether a machine model is
// loaded, the number format, the settings-file context and how an error message is shown. The
// program sets it before it opens the settings sheet; tests set their own. Include only from files
// built with the toolkit.
#pragma once

#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvValues.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class wxColour;
class wxString;
class wxWindow;

// Edition bits of the application (0: the standard edition).
inline constexpr uint32_t kEditionSolid = 0x1;
inline constexpr uint32_t kEditionTirso = 0x2;
inline constexpr uint32_t kEditionTool = 0x4;
inline constexpr uint32_t kEditionTurn = 0x8;
inline constexpr uint32_t kEditionKiv = 0x10;
inline constexpr uint32_t kEditionVorn = 0x20;

struct SettingsPageEnv {
    uint32_t editionFlags = 0;
    bool machineModelLoaded = false;
    // The user-interface language (2: the second language, whose editor font is kept apart).
    int uiLanguage = 0;
    // Decimals of the application's number format ("%.<n>lf").
    int decimals = kDisplayDecimals;
    // The settings file that pages editing application values save to at their OK.
    EnvFileContext envFile;
    // The main window's command keys as the program started with them; empty: table 130.
    AccelList accelerators;
    // True while no worker job runs, so that list cells may be edited; empty: always idle.
    std::function<bool()> isInteractiveIdle;
    // The current project file's path (empty when none); empty: no project.
    std::function<std::wstring()> projectPath;
    // Shows the message of a string id over a page, as an error or as information; empty: a
    // message box.
    std::function<void(wxWindow* page, int stringId, bool error)> showMessage;
    // The macro-variable number dialog of the status items page: the owner, the kind codes and
    // variable texts of the tab's shown items; the accepted number, empty when the user cancelled.
    // Empty: the page offers no macro variables.
    std::function<std::wstring(wxWindow* owner, const std::vector<std::pair<uint16_t, std::wstring>>& shown)>
        askMacroNumber;
};

// The process-wide record; the pages run on the user-interface thread only.
SettingsPageEnv& GetSettingsPageEnv();

// The text of a string id of the resource library.
wxString SettingsString(int stringId);
// A number in the application's format; with trim, trailing zeros go but one digit after the point
// stays. A negative value that rounds to zero is written as 0.
wxString FormatSettingsNumber(double value, bool trim = false);
// Text read as a decimal number; text that is no number reads as 0.
double ReadSettingsNumber(const wxString& text);
// Colours as the kernel keeps them (0x00BBGGRR) and as the toolkit does.
wxColour ColourFromColorRef(uint32_t color);
uint32_t ColorRefFromColour(const wxColour& colour);
// Whether the check box or radio button id of page is checked (false when there is none), and
// setting it.
bool IsControlChecked(const wxWindow* page, int id);
void CheckControl(wxWindow* page, int id, bool on);
// Shows the error or information message of a string id through the record's handler.
void ShowSettingsError(wxWindow* page, int stringId);
void ShowSettingsInfo(wxWindow* page, int stringId);
// A warning: the handler hears it as an error; a message box shows the warning icon.
void ShowSettingsWarning(wxWindow* page, int stringId);
