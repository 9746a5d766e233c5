#pragma once

// The pick callbacks of the two stock-editing view modes: the user picks a part of the current stock
// and the kernel erases it, a run of material in one tile (mode 0x2000) or the piece cut loose
// around the picked tile (mode 0x20000).

#include <cstdint>

struct QxViewCtx;

// The stock slot the edit works on.
int32_t& CurrentEditStock();
// Set when the last erase pick hit the stock, cleared when it missed.
int16_t& StockErasePickHit();

// The view's draw in those modes: the current stock through the stock-draw hook, while picking with
// the pick bits only; otherwise with the frame bits, through the section hook when the view's
// display bits 0x0E ask for it and it is installed.
void DrawStockEditView(QxViewCtx* view, long flags);
// Starts selection picking in the dexel editions; 0.
int BeginStockErasePick(QxViewCtx* view);
// Each ends the pick and erases at the picked tile: 0 without a hit or outside the dexel editions,
// 1 when erased (also when the current stock or its model is missing), else the stock's error.
int EraseStockTileBoardAtPick(QxViewCtx* view);
int EraseScrapPartAtPick(QxViewCtx* view);
