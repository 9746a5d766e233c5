// Registers the program's one toolkit session.
#include "UikitToolkit.h"

namespace {
const auto* const g_uikitSession = ::testing::AddGlobalTestEnvironment(new uikit_test::ToolkitSession);
}
