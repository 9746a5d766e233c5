// The settings pages' environment for the main-window tests, kept apart from the kernel's internal
// headers those tests include (both name the edition bits).
#include "simstudio/settings/wx/SettingsPageEnv.h"

#include <string>

void SetMainWindowSettingsFolder(const std::wstring& folder) {
    GetSettingsPageEnv().envFile = EnvFileContext{};
    GetSettingsPageEnv().envFile.dataFolder = folder;
}

void SetMainWindowSettingsValues(EnvValues* values) {
    GetSettingsPageEnv().envFile.values = values;
}
