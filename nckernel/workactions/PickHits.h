#pragma once

// The pick hits of a view pick: the records the selection pass left in the kernel's selection
// buffer, read into a list and ordered nearest first (or farthest first with the pick-order
// setting).

#include <cstddef>
#include <cstdint>
#include <vector>

struct PickHit {
    int32_t count = 0; // names in use, 1 to 4
    uint32_t names[4] = {};
    uint32_t minDepth = 0; // as the selection pass stores them
    uint32_t maxDepth = 0;
};

inline constexpr std::size_t kSelectionBufferSize = 1024;

// The buffer the views hand to the selection pass.
uint32_t* KernelSelectionBuffer();
// On: hits with the larger maximum depth come first; off: the smaller minimum depth.
bool& PickHitsFarthestFirst();

// Reads n hit records (name count, minimum depth, maximum depth, names) from the kernel's selection
// buffer into `hits`, sorted. A record with no name or more than four, or one running past the end of
// the buffer, leaves the list empty.
void BuildPickHitList(std::vector<PickHit>& hits, long n);
void BuildPickHitList(std::vector<PickHit>& hits, long n, const uint32_t* buffer, std::size_t size);
bool ComparePickHits(const PickHit& a, const PickHit& b);
