// Text conversions of the editor's clipboard.
#pragma once

#include <string>

// Line ends of outside text as the editor's single line feeds: CR LF becomes one line feed, as does
// any other CR, except one that directly follows another CR.
std::wstring ToEditorLineEnds(const std::wstring& text);
