// The edition the feed-optimisation pages see in the main-window tests, kept apart from the kernel's
// internal headers those tests include (both name the edition bits).
#include "simstudio/settings/wx/SettingsPageEnv.h"

#include <cstdint>

void SetMainWindowPageEdition(std::uint32_t edition) {
    GetSettingsPageEnv().editionFlags = edition;
}
