// Small services of the application object that need neither the kernel nor a window.
#pragma once

#include "simstudio/settings/EnvValues.h"

#include <cstdint>
#include <string>

// The editions, one bit each; the first set bit in this order decides.
namespace ProductMode {
constexpr std::uint32_t kSolid = 0x01, kTirso = 0x02, kTool = 0x04, kTurn = 0x08, kKiv = 0x10, kVorn = 0x20;
}

struct EditionInfo {
    std::uint32_t mode = 0;
    const char* word = ""; // the edition word
    long version = 0;      // also the run-number key
    bool batchProfile = false;
};
// The edition of the lowest set bit of `modeBits`; an empty one (mode 0) for none.
EditionInfo EditionOf(std::uint32_t modeBits);

// The version tag a project file records as its writer ('M7.0.3', 't27.0.3', ...).
std::wstring ProjectVersionTag(std::uint32_t mode);

// "%.<decimals>lf" of the value; a tiny negative value that would print as zero never shows a minus;
// with `trim`, trailing zeros go but one digit stays after the point.
std::wstring FormatNumber(double value, bool trim, int decimals = kDisplayDecimals);

// Field `index` (from 0) of `text` split at `separator`: 1 with the field in `out` (possibly empty),
// 0 when the text has fewer fields or is null.
int ExtractDelimitedField(std::wstring& out, const wchar_t* text, int index, wchar_t separator);

// The data folder: $XDG_DATA_HOME when absolute, else $HOME/.local/share, then the product folder;
// ends with '/'. Empty when neither gives an absolute folder.
std::string DataFolderFromEnvironment(const char* xdgDataHome, const char* home);

// The question a project load asks about a work whose density level lies more than one level from
// the standard: 40022 below, 40023 above, 0 within.
std::uint32_t DensityQuestionId(long standardLevel, long level);
