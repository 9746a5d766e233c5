// Checks of a parametric index head's dimensions before the tool list stores it.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <functional>
#include <string>

// 0 when the parameters pass; otherwise the error message has been shown through `showError` and
// the result is -2 (a dimension below 1e-10), -3 (angle C outside 0-360) or -4 (angle B outside
// 0-180). A value that is not a number fails its check.
int CheckIndexheadShapeParams(const tagGUIPackParams& pack,
                              const std::function<void(const std::wstring&)>& showError = {});
// The shape-file variant of a shape kind (after a CAD shape file was chosen); other kinds unchanged.
int IndexheadShapeFileKind(int kind);
