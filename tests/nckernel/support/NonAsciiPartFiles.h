#pragma once

// Part files whose names are not ASCII ("部品" part, "加工/テスト" machining/test) on an attachment's
// definition: the first names a file that exists, the second one that does not. The channel's
// attachment list outlives a test, so both names are taken off again when the guard goes.

#include "toolform/qxltoollib.h"

#include <cwchar>
#include <string>

struct NonAsciiPartFiles {
    // `present` is the path of an existing file named "部品.stp".
    NonAsciiPartFiles(tagAttachDef* definition, const std::wstring& present)
        : d(definition),
          missing(present.substr(0, present.rfind(L'/') + 1) + L"\x52a0\x5de5/\x30c6\x30b9\x30c8.stp") {
        std::wcscpy(d->partFiles[0], present.c_str());
        std::wcscpy(d->partFiles[1], missing.c_str());
    }
    ~NonAsciiPartFiles() { d->partFiles[0][0] = d->partFiles[1][0] = 0; }
    NonAsciiPartFiles(const NonAsciiPartFiles&) = delete;
    NonAsciiPartFiles& operator=(const NonAsciiPartFiles&) = delete;

    tagAttachDef* d;
    std::wstring missing;
};
