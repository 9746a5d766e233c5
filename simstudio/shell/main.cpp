// simstudio: one application object, the frame's loop between its start-up and shutdown.
#include "simstudio/shell/SimstudioAppOutput.h"
#include "simstudio/shell/SimstudioApp.h"
#ifdef SIM_WITH_WINDOW
#include "simstudio/shell/AppWindow.h"
#endif

#include "platform/FileSystem.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(platform::WideFromNative(argv[i]));
    CAppConsoleOutput out;
    CSimstudioApp app(out, AppEnvironment::FromProcess());
#ifdef SIM_WITH_WINDOW
    app.SetWindowFactory(&MakeAppWindow);
#endif
    if (app.InitInstance(arguments)) app.Run();
    return app.ExitInstance();
}
