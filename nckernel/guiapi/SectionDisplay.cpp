#include "nckernel/guiapi/SectionDisplay.h"

#include "nckernel/GuiStatus.h"
#include "nckernel/guiapi/StockSlots.h"

namespace {

SectionDisplaySettings g_settings;
SectionDisplaySettings g_saved;
SectionClipState g_clip;

} // namespace

SectionDisplaySettings& GetSectionDisplaySettings() {
    return g_settings;
}

const SectionClipState& GetSectionClipState() {
    return g_clip;
}

SectionClipState ComputeSectionClip(const SectionDisplaySettings& s) {
    SectionClipState clip;
    if (!s.stockSection && !s.clipSection) return clip;
    clip.axisCode = s.axisCode;
    clip.mode = s.mode;
    // Widened first: the lowest 32-bit code has no positive counterpart.
    const int64_t code = s.axisCode;
    const int64_t offset = (code < 0 ? -code : code) - 56;
    if (offset < 0 || offset > 2) return clip;
    const int axis = static_cast<int>(offset); // 0 X, 1 Y, 2 Z
    const double at[3] = {s.point.x, s.point.y, s.point.z};
    // Code 56 keeps x <= point.x: -x + point.x >= 0; the negative code keeps the other side.
    const double sign = s.axisCode > 0 ? -1.0 : 1.0;
    clip.plane[axis] = sign;
    clip.plane[3] = -sign * at[axis];
    clip.stockAxis = 601 + axis;
    clip.stockSide = s.axisCode < 0 ? 1 : 0;
    clip.active = true;
    return clip;
}

void RebuildSectionState() {
    g_clip = ComputeSectionClip(g_settings);
    // The stocks and the tool path take the section from the stock section settings.
    StockSectionSettings& stock = GetStockSectionSettings();
    stock.on = g_clip.active && g_clip.stockAxis != 0 ? 1 : 0;
    stock.axis = g_settings.axisCode;
    stock.point = g_settings.point;
    stock.mode = g_settings.mode;
    ApplyStockSection();
}

long guiGetSolidDisp(int16_t* stockSection, int16_t* clipSection, qxpos* point, int32_t* axisCode,
                     int16_t* further, int32_t* mode) {
    if (stockSection) *stockSection = g_settings.stockSection;
    if (clipSection) *clipSection = g_settings.clipSection;
    if (point) *point = g_settings.point;
    if (axisCode) *axisCode = g_settings.axisCode;
    if (further) *further = g_settings.further;
    if (mode) *mode = g_settings.mode;
    return 0;
}

long guiSetSolidDisp(const int16_t* stockSection, const int16_t* clipSection, const qxpos* point,
                     const int32_t* axisCode, const int16_t* further, const int32_t* mode) {
    if (stockSection) g_settings.stockSection = *stockSection;
    if (clipSection) g_settings.clipSection = *clipSection;
    if (point) g_settings.point = *point;
    if (axisCode) g_settings.axisCode = *axisCode;
    if (further) g_settings.further = *further;
    if (mode) g_settings.mode = *mode;
    RebuildSectionState();
    return 0;
}

void guiInitSolidDisp() {
    g_saved = g_settings;
}

void guiResetSolidDisp() {
    g_settings = g_saved;
    RebuildSectionState();
}
