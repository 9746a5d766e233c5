// The file page's work: removing the project file that the main program loads at start and the
// motion record files from the settings folder.
#pragma once

#include "maintool/WindowReset.h"

#include <functional>
#include <string>

struct FileCleanChoice {
    bool keepFile = false; // "keep.mlxx"
    bool mofFiles = false; // "*.mof"
};

struct FileCleanResult {
    PageOutcome outcome = PageOutcome::kNothingChosen;
    std::wstring failedPath; // with kFileError: the file that could not be removed
    std::wstring reason;     // and why
};

// Works in `folder` itself (with its trailing separator), never in its subfolders. A "keep.mlxx"
// that is there but cannot be removed ends the execution with kFileError before any motion record
// file is touched; a motion record file that cannot be removed is passed over.
FileCleanResult ExecuteFileCleanup(const std::wstring& folder, const FileCleanChoice& choice,
                                   const std::function<bool()>& isMainProgramClosed);
