// Registers the program's one toolkit session.
#include "simstudio/support/ToolkitSession.h"

namespace {
const auto* const g_settingsWndSession = ::testing::AddGlobalTestEnvironment(new simtest::ToolkitSession);
}
