// simstudio: one application object, the frame's loop between its start-up and shutdown.
#include "simstudio/shell/SimstudioAppOutput.h"
#include "simstudio/shell/SimstudioApp.h"

#include "platform/FileSystem.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(platform::WideFromNative(argv[i]));
    CAppConsoleOutput out;
    CSimstudioApp app(out, AppEnvironment::FromProcess());
    if (app.InitInstance(arguments)) app.Run();
    return app.ExitInstance();
}
