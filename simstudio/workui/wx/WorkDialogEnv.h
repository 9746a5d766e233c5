// What the stock editing and stock erase dialogs take from the program: the kernel, the product
// mode, the number format and the frame's services. The opener fills one for each dialog.
#pragma once

#include "simstudio/settings/EnvValues.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class WorkEditCalls;

struct WorkDialogEnv {
    WorkEditCalls* kernel = nullptr;
    std::uint32_t productMode = 0;
    int decimals = kDisplayDecimals;
    bool batchMode = false;
    std::function<void()> showMessages;
    std::function<void()> redrawViews;
    // The event type under which the preview's binding posts window messages to the dialog (the pick
    // of an erased piece among them); 0 when none reach it.
    int windowMessageType = 0;
    // After the dialog's save dialog for a work file: the main frame's add-in request word, cleared
    // as it is read; and the save by the add-in chosen for work files (the paths it wrote, none when
    // it did not save).
    std::function<std::uint32_t()> takeAddInRequest;
    std::function<std::optional<std::vector<std::wstring>>(long, const std::wstring&)> saveFileByAddIn;
};
