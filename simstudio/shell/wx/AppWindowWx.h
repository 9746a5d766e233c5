// The toolkit's side of the interactive program: what its windows take from the application.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/shell/AppWindow.h"

class CMainFrame;

// The settings pages' record, the file dialogs' settings, the previews' kernel and bindings and the
// cut-colour controls' source (the kernel's cut colours, which the start-up's settings file set).
void InstallWindowServices(CMainFrame& frame, const AppWindowSettings& settings);
