/*
 * Turns the kernel's density answers into slider marks and display texts. Both methods build a
 * fresh pack with the stock index in int slot 0, so m_nStockIndex must be set first, and
 * UpdateResolutionText also needs the box corners.
 */
#include "simstudio/workui/StockDensityModel.h"

#include "nckernel/GuiPackParams.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
std::wstring DensityRes(std::uint32_t id) {
    return platform::WideFromUtf8(std::string(simstudiores::LoadString(id)));
}

std::wstring DensityPrinted(const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return std::wstring(text, text + std::strlen(text));
}
} // namespace

std::wstring StockDensityResolutionValue(double r) {
    if (r > 1) return DensityPrinted("%.1f", r);
    if (r > 0.1) {
        const double v = 10 * r;
        const double n = std::floor(v);
        // For 0.37, v is 3.7 and n is 3; the rest of 0.7 exceeds a half, giving 0.40. Values of
        // 0.1 or less skip this and are only printed with two decimals.
        r = v - n > 0.5 ? (n + 1) / 10 : (n + 0.5) / 10;
    }
    return DensityPrinted("%.2f", r);
}

StockDensityScale StockDensityModel::InitScale() {
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 0) = static_cast<int32_t>(m_nStockIndex);
    m_kernel.guiInitDensitySlider(pack.get());
    StockDensityScale s;
    // Slot 0 carried the stock index in and now holds the lowest level.
    s.lowest = PackIntSlot(*pack, 0);
    s.highest = PackIntSlot(*pack, 1);
    s.standard = PackIntSlot(*pack, 2);
    s.memoryLimit = PackIntSlot(*pack, 3);
    s.current = PackIntSlot(*pack, 4);
    // The ends are preset because label and bound skip positions out of range. With levels 0 to 10
    // and a memory limit of 12, bandPos[4] stays 10 and the last label stays empty.
    s.bandPos[0] = s.lowest;
    s.bandPos[4] = s.highest;
    s.labelStart[0] = s.lowest;
    s.labelStart[4] = s.highest;
    const auto inRange = [&s](int pos) { return pos >= s.lowest && pos <= s.highest; };
    const auto label = [&](int k, int pos, std::uint32_t id) {
        if (!inRange(pos)) return;
        s.labelStart[static_cast<std::size_t>(k)] = pos;
        s.labels[static_cast<std::size_t>(k)] = DensityRes(id);
    };
    const auto bound = [&](int k, int pos) {
        if (!inRange(pos)) return;
        s.bandPos[static_cast<std::size_t>(k)] = pos;
        s.band = true;
    };
    label(0, s.lowest, 20263);
    // With levels 0 to 10, standard 5 and memory limit 8, zone bounds 2 to 4 become 4, 5, 8 and
    // the labels start at 0, 4, 5, 6, 8.
    bound(2, s.standard - 1);
    label(1, s.standard - 1, 20264);
    bound(3, s.standard);
    label(2, s.standard, 124);
    label(3, s.standard + 1, 20265);
    bound(4, s.memoryLimit);
    label(4, s.memoryLimit, 20266);
    return s;
}

bool StockDensityModel::UpdateResolutionText(long level) {
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 0) = static_cast<int32_t>(m_nStockIndex);
    PackIntSlot(*pack, 1) = static_cast<int32_t>(level);
    for (std::size_t i = 0; i < 3; ++i) {
        pack->dValueEx[i] = m_boxMin[i];
        pack->dValueEx[3 + i] = m_boxMax[i];
    }
    // Any nonzero result leaves before either text is assigned, so the two always belong to the
    // same level.
    if (m_kernel.guiGetDensitySlider(pack.get()) != 0) return false;
    const double tile = pack->dValue[0];
    const double resolution = pack->dValue[1];
    m_resolutionText = DensityRes(20628) + L" : " + StockDensityResolutionValue(resolution);
    m_tileText = L"TilseSize : " + WjLengthText(tile, m_decimals);
    return true;
}
