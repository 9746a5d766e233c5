// A density kernel that hands out fixed levels and a fixed tile size, and keeps what it was asked.
#pragma once

#include "nckernel/GuiPackParams.h"
#include "simstudio/workui/StockDensityModel.h"

#include <array>

class FakeDensityKernel : public StockDensityCalls {
public:
    // Lowest, highest, standard, memory-limit and current level.
    std::array<int32_t, 5> levels{1, 14, 5, 9, 7};
    long result = 0;
    double tile = 0.25;
    double resolution = 0.34;
    tagGUIPackParams initIn{};
    tagGUIPackParams getIn{};
    int gets = 0;

    void guiInitDensitySlider(tagGUIPackParams* pack) override {
        initIn = *pack;
        *pack = tagGUIPackParams{};
        pack->lValue[0] = 5;
        for (int i = 0; i < 5; ++i)
            PackIntSlot(*pack, i) = levels[static_cast<std::size_t>(i)];
    }
    long guiGetDensitySlider(tagGUIPackParams* pack) override {
        getIn = *pack;
        ++gets;
        if (result != 0) return result;
        pack->dValue[0] = tile;
        pack->dValue[1] = resolution;
        return 0;
    }
};
