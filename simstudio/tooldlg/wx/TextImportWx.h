// The text import's windows: the open-file dialog with the format choice, and its messages. Include
// only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/TextImport.h"

#include <functional>

class wxWindow;

class CTextImportHostWx : public TextImportHost {
public:
    explicit CTextImportHostWx(wxWindow* owner) : m_pOwner(owner) {}
    bool ChooseFile(int fileKind, std::uint32_t label, const std::vector<std::wstring>& names,
                    std::wstring& path, int& chosen) override;
    void Message(std::uint32_t stringId, bool error) override;

private:
    wxWindow* m_pOwner;
};

// The import command of the application's manager for the window: the rows taken, 0 when cancelled,
// -1 on failure (also without a manager).
long ImportTextFile(int kind, CTextInput& parser, wxWindow* owner);
// Whether the application's manager holds a format of the data kind (what enables an import button).
bool HasTextImportFormat(int kind);
// Replaces the import command (tests answer for the user); empty restores it.
using TextImportRunner = std::function<long(int kind, CTextInput& parser, wxWindow* owner)>;
void SetTextImportRunner(TextImportRunner runner);
