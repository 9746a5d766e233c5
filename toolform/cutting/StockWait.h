// Queued subtractions still cut the dexel model on the worker pool; everything that reads, moves,
// saves or frees the model on the calling thread waits for them first.
#pragma once

struct QXLstock;
struct SLbass;

namespace cutting {

void WaitStock(const QXLstock* stock);
// Gives the model its subtraction pipeline before the first queued cut: a model without one drops
// queued volumes. A pipeline made while the stock counts its cut volume counts as well.
void EnsureSubtractPipeline(SLbass* bass);

} // namespace cutting
