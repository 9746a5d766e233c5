/*
 * Builds the about box's two lines from the given product line and the edition's version number;
 * version 7 gives "Version 7.0.3".
 */
#include "simstudio/shell/AboutBox.h"

#include "simstudio/shell/SimstudioAppServices.h"

#include <cwchar>

AboutBoxTexts MakeAboutBoxTexts(const std::wstring& productLine, std::uint32_t productMode) {
    AboutBoxTexts texts;
    texts.productLine = productLine;
    wchar_t version[64];
    std::swprintf(version, 64, L"Version %ld.%ld.%ld", EditionOf(productMode).version, 0L, 3L);
    texts.versionLine = version;
    return texts;
}
