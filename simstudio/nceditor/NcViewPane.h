// What an editor view asks of the NC pane that hosts it: the find dialog and searching, clearing
// the marks of all its documents, making the view's program the active one, and showing the
// executed line.
#pragma once

#include <cstdint>
#include <string>

class INcViewPane {
public:
    virtual ~INcViewPane() = default;
    // Opens the find dialog with the search text; false when the pane declines.
    virtual bool OpenFindDialog(const std::wstring& text) = 0;
    // Finds from (line, character index) of program `file`, forwards or backwards.
    virtual void FindFrom(int32_t file, int64_t line, int32_t index, bool forward) = 0;
    virtual void ClearBreakPoints() = 0;
    virtual void ClearBookmarks() = 0;
    virtual void Activate(int32_t channel, int32_t file) = 0;
    virtual void ShowExecLine() = 0;
};
