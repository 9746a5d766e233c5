/*
 * Keeps one opener for the whole program in a function-local static, replaced by
 * SetShapeSelectionOpener. OpenShapeSelection tests it first, since calling an empty std::function
 * would throw.
 */
#include "simstudio/workui/ShapeSelectOpen.h"

#include <utility>

namespace {
ShapeSelectionOpener& Opener() {
    static ShapeSelectionOpener opener;
    return opener;
}
} // namespace

void SetShapeSelectionOpener(ShapeSelectionOpener opener) {
    Opener() = std::move(opener);
}

std::unique_ptr<ShapeSelection> OpenShapeSelection(const ShapeSelectionRequest& request) {
    const ShapeSelectionOpener& opener = Opener();
    return opener ? opener(request) : nullptr;
}
