// The density panel of the work page without its window: the dexel stock's density levels with their
// coloured zones and named marks, and the resolution that the chosen level gives for the work's box.
#pragma once

#include "simstudio/workui/SetWrkJigPage.h"

#include <array>
#include <string>

struct tagGUIPackParams;

// The kernel's density exports.
class StockDensityCalls {
public:
    virtual ~StockDensityCalls() = default;
    virtual void guiInitDensitySlider(tagGUIPackParams* pack) = 0;
    virtual long guiGetDensitySlider(tagGUIPackParams* pack) = 0;
};

// What the slider shows: its range, zone bounds and labelled marks, as the slider control keeps them.
struct StockDensityScale {
    int lowest = 0;
    int highest = 0;
    int standard = 0;
    int memoryLimit = 0;
    int current = 0;
    bool band = false;
    std::array<int, 5> bandPos{};
    std::array<int, 5> labelStart{};
    std::array<std::wstring, 5> labels;
};

// "0.35" for a resolution of 0.34: values between 0.1 and 1 go up to the next half tenth.
std::wstring StockDensityResolutionValue(double r);

class StockDensityModel {
public:
    StockDensityModel(StockDensityCalls& kernel, int decimals) : m_kernel(kernel), m_decimals(decimals) {}

    // The kernel's levels for the stock and the marks placed on them.
    StockDensityScale InitScale();
    // The resolution and tile-size texts for the level over the work's box; false (the texts kept)
    // when the kernel cannot give them.
    bool UpdateResolutionText(long level);

    long m_nStockIndex = 0;
    WjPoint m_boxMin{};
    WjPoint m_boxMax{};
    std::wstring m_resolutionText;
    std::wstring m_tileText;

private:
    StockDensityCalls& m_kernel;
    int m_decimals;
};
