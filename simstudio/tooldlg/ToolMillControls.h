// The controls of one tool dialog or page as its logic sees them: by control id, as the dialog
// templates name them. The toolkit's windows implement it; tests record it.
#pragma once

#include "simstudio/tooldlg/ToolMillCalls.h"

#include <cstdint>
#include <string>

class ToolControls {
public:
    virtual ~ToolControls() = default;
    virtual std::wstring GetText(int id) const = 0;
    virtual void SetText(int id, const std::wstring& text) = 0;
    virtual bool IsChecked(int id) const = 0;
    virtual void SetCheck(int id, bool on) = 0;
    virtual void ShowControl(int id, bool show) = 0;
    virtual void EnableControl(int id, bool enable) = 0;
    virtual void SetReadOnly(int id, bool readOnly) = 0;
    virtual void SetTextLimit(int id, int chars) = 0;
    // The list of a combo box.
    virtual void ResetList(int id) = 0;
    virtual void AddListItem(int id, const std::wstring& text, long data) = 0;
    virtual int ListCount(int id) const = 0;
    virtual std::wstring ListText(int id, int index) const = 0;
    virtual long ListData(int id, int index) const = 0;
    // -1 without a selection.
    virtual int GetSelection(int id) const = 0;
    virtual void SetSelection(int id, int index) = 0;
    virtual void SetRedraw(int id, bool on) = 0;
    // The focus moves to the control; an edit's whole text is selected and scrolled into view.
    virtual void FocusControl(int id) = 0;
};

// Messages between the tool dialogs and their pages.
namespace tool_msg {
inline constexpr int kComboChanged = 2126;
inline constexpr int kPreviewRebuilt = 11034;
inline constexpr int kPresetFocus = 11036;
inline constexpr int kToolStored = 11040;
inline constexpr int kHolderChosen = 11041;
inline constexpr int kPageValueChanged = 11042;
} // namespace tool_msg

// The application's number format, "%.<decimals>lf".
std::wstring ToolNumberText(double value, int decimals);
// A plain text-to-double conversion: leading blanks skipped, the longest number prefix read, 0 when
// the text starts with no number.
double ToolTextToDouble(const std::wstring& text);
// A whole number read the same way (digits after an optional sign), 0 when there is none.
long ToolTextToLong(const std::wstring& text);
// The text without blanks at either end.
std::wstring ToolTrim(const std::wstring& text);

// Fills a combo box's list with the presets of a parameter index when the kernel defines them, each
// formatted value once, keeping the typed text; nothing changes when they are not defined.
// redraw: drawing of the box is switched off while the list is rebuilt.
void FillPresetList(ToolControls& controls, int comboId, long index, ToolMillCalls& kernel, int decimals,
                    bool redraw = true);

// The text of a string id of the resource library.
std::wstring ToolString(std::uint32_t id);

// What a page needs of its owner dialog.
class ToolPageHost {
public:
    virtual ~ToolPageHost() = default;
    // A message to the owner dialog, handled at once.
    virtual void SendToOwner(int message, long wParam, long lParam) = 0;
    // The kernel's message list.
    virtual void ShowMessageDialog() = 0;
    // An error message box with the string's text over the control.
    virtual void ShowErrorAt(int controlId, std::uint32_t stringId, int helpId) = 0;
};

// String slot n of a pack (UTF-16, 256 units) as text, and a text written into it, cut to fit.
std::wstring MillPackText(const tagGUIPackParams& pack, int slot);
void SetMillPackText(tagGUIPackParams& pack, int slot, const std::wstring& text);
