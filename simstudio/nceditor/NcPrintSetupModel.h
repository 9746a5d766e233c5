// The print setup dialog's rules without its window: which stored values it shows, how it reads its
// boxes back, and how a header or footer field is inserted into a text box.
#pragma once

#include "simstudio/nceditor/NcPrintDevice.h"

#include <string>

namespace QXNCPRINT {

class CNcPrintSettings;

// Commands of the text boxes' context menu.
enum : int {
    kNcPrintCmdFieldPage = 33238,
    kNcPrintCmdFieldPages = 33239,
    kNcPrintCmdFieldDate = 33240,
    kNcPrintCmdFieldTime = 33241,
    kNcPrintCmdFieldPathFile = 33242,
    kNcPrintCmdFieldFile = 33243,
};
// Control ids of the six header and footer text boxes (left, centre, right of each).
enum : int { kNcPrintFirstTextBox = 1022, kNcPrintLastTextBox = 1027 };

// The dialog's values from a print object's settings: out-of-range numbers keep the dialog's own
// starting values.
NcPrintSetupValues NcPrintSetupFill(const CNcPrintSettings& settings);
// The settings take the dialog's values.
void NcPrintSetupApply(const NcPrintSetupValues& values, CNcPrintSettings& settings);
// The column gap typed in its box: not a number reads as 0; kept within 0 to 50.
int NcPrintSetupReadGap(const std::wstring& text);
// The menu target a context-menu notice leaves: the text box's id, or 0 for any other control.
int NcPrintSetupMenuTarget(unsigned long controlId);
// The field text a menu command inserts ("&[Path]&[File]" for the path command); empty for others.
std::wstring NcPrintFieldText(int command);

// A text box's text after a field replaced its selection, and the caret right after the field.
struct NcFieldInsertion {
    std::wstring text;
    long caret = 0;
};
NcFieldInsertion NcInsertField(const std::wstring& text, long selectionStart, long selectionEnd,
                               const std::wstring& field);

} // namespace QXNCPRINT
