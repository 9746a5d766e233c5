// Registers the program's one toolkit session: the toolkit starts once for all of its test files.
#include "simstudio/support/ToolkitSession.h"

namespace {
const auto* const g_analysisSession = ::testing::AddGlobalTestEnvironment(new simtest::ToolkitSession);
}
