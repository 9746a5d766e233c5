// Queued subtractions still cut the dexel model on the worker pool; everything that reads, moves,
// saves or frees the model on the calling thread waits for them first.
#pragma once

struct QXLstock;

namespace cutting {

void WaitStock(const QXLstock* stock);

} // namespace cutting
