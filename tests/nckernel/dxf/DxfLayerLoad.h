#pragma once

// Loading a drawing into the DXF display and finding its layers by name.

#include "nckernel/GuiDxfDisplay.h"
#include "nckernel/dxf/DxfDisplay.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace dxfholes {

// Loads the drawing at path and gives the layer numbers of the names, -1 for a name without a layer.
inline std::vector<long> LoadLayers(const std::wstring& path, std::initializer_list<const wchar_t*> names) {
    EXPECT_EQ(guiLoadDxfDisplay(path.c_str(), 0), 0);
    std::vector<long> numbers;
    for (const wchar_t* name : names) {
        long found = -1;
        const auto& layers = GetDxfDisplay().layers;
        for (size_t i = 0; i < layers.size(); ++i)
            if (layers[i].name == name) found = static_cast<long>(i);
        numbers.push_back(found);
    }
    return numbers;
}

} // namespace dxfholes
