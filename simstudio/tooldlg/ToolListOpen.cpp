/*
 * Keeps one shared opener in a function-local static, built on first use; until one is set,
 * requests return -1.
 */
#include "simstudio/tooldlg/ToolListOpen.h"

#include <utility>

namespace {
ToolDialogOpener& Opener() {
    static ToolDialogOpener opener;
    return opener;
}
} // namespace

void SetToolDialogOpener(ToolDialogOpener opener) {
    Opener() = std::move(opener);
}

int OpenToolDialog(const ToolDialogRequest& request) {
    const ToolDialogOpener& opener = Opener();
    return opener ? opener(request) : -1;
}
