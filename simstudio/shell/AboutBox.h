// The about box's texts: the product line and the version of the running edition.
#pragma once

#include <cstdint>
#include <string>

struct AboutBoxTexts {
    static constexpr std::uint32_t kTitle = 101, kNotice = 1000;
    std::wstring productLine; // control 1004
    std::wstring versionLine; // control 1005
};

// `productLine` as the support archive names the program (the application name the command line
// gave, else the edition's line).
AboutBoxTexts MakeAboutBoxTexts(const std::wstring& productLine, std::uint32_t productMode);
