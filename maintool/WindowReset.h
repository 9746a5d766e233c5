// The window-layout page's work: which trees each edition offers, their keys, and their deletion.
#pragma once

#include "maintool/UtilityEdition.h"

#include <cstdint>
#include <functional>
#include <string>

class ProductRegistryTable;
class SettingsStore;

// The main program's key (batch false) or its batch-mode key; false, with `key` untouched, for type
// indexes other than 0, 1, 2, 3, 4 and 7.
bool BuildSettingsKeyPath(const ProductRegistryTable& table, std::wstring& key, std::int32_t type,
                          std::int32_t version, bool batch);
// Deletes the main program's or batch-mode tree after checking the version range of the type index;
// true only when a tree was deleted.
bool DeleteSettingsTree(const SettingsStore& store, const ProductRegistryTable& table, std::int32_t type,
                        std::int32_t version, bool batch);
// The batch manager's key of a type index (0, 1, 4 and 7 only; false otherwise).
bool BuildTolvarKeyPath(const ProductRegistryTable& table, std::wstring& key, std::int32_t type);
// Deletes the batch manager's tree; false for other type indexes or when nothing was deleted.
bool DeleteTolvarTree(const SettingsStore& store, const ProductRegistryTable& table, std::int32_t type);

// The three check boxes as the page shows them; an empty label is a hidden box.
struct CleanPageBoxes {
    std::wstring mainLabel, batchLabel, tolvarLabel;
};
CleanPageBoxes CleanPageBoxesFor(std::uint32_t editionFlags);

// How an execution of a page ended; the page shows the matching message.
enum class PageOutcome {
    kMainProgramRunning, // "simstudio.exe running", nothing done
    kNothingChosen,      // string 6001, the boxes stay as they are
    kDone,               // string 6000, the boxes are cleared
    kFileError,          // a file could not be removed: its error is shown, the boxes stay
};

struct WindowResetChoice {
    bool main = false, batch = false, tolvar = false;
};

// The execute button of the window-layout page. The results of the deletions are not looked at: a
// tree that was not there is simply passed over.
PageOutcome ExecuteWindowReset(const UtilityEdition& edition, const WindowResetChoice& choice,
                               const std::function<bool()>& isMainProgramClosed, const SettingsStore& store);
