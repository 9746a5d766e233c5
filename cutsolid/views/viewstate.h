// Internal operations and per-thread state of the OpenGL views.
#pragma once

#include "cutsolid/slview.h"

#include <cstddef>
#include <cstdint>

namespace cutsolid {

// GL contexts are current per thread, so the view made current, the selection buffer, the matrices read by
// the point conversions and the saved 2-D state are kept per thread as well.
struct CurrentViewRecord {
    SLview* view = nullptr;
    bool inUse = false;
};
CurrentViewRecord& CurrentView();

inline constexpr int kPickBufferSize = 1024;
inline constexpr int kPickMaxRecords = 16;
uint32_t* PickBuffer();

// Apply flags of slApplyViewProjection.
inline constexpr long kApplyProjection = 0x1;
inline constexpr long kApplyModelView = 0x10;
inline constexpr long kApplyViewport = 0x100;
inline constexpr long kApplyAll = 0x111;
inline constexpr long kApplyPick = 0x1000;

} // namespace cutsolid

long slSetupViewContext(SLview* view, platform::GlSurface* dc);
void slInitGLState();
void slUpdateViewBox(SLview* view);
void slComposeViewRotation(SLview* view);
void slZoomViewBox(SLview* view, double factor);
void slApplyViewProjection(SLview* view, long flags);
void slClearViewRecord(SLview* view);
void slDrawGlyphString(SLview* view, float x, float y, const wchar_t* text, std::size_t length);

// The name of the nearest hit among the first 16 selection records (the smallest minimum depth as unsigned,
// the earlier record on a tie); 0 when hits is below 1. Records that run past the buffer are not read.
int slPickResultFromBuffer(const uint32_t* buffer, std::size_t bufferSize, int hits);
