#include "nckernel/interp/PathPointList.h"

#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcChannelTable.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

struct PathPointSlot {
    uint8_t* first = nullptr;
    uint8_t* current = nullptr;
    int64_t currentSize = 0;
    int64_t used = 0;
    uint8_t pendingHeader[kPathGroupHeaderBytes] = {};
    std::vector<double> pendingPoints;
    uint8_t headerTemplate[kPathGroupHeaderBytes] = {};
};

PathPointSlot g_slots[kNcChannelCount];
int64_t g_blockSize = kPathBlockBytes;
int64_t g_largestGroup = 0; // points

constexpr int kLinkOffset = kPathGroupHeaderBytes - 8;

PathPointSlot& CurrentSlot() {
    const NcChannelTable& t = GetNcChannelTable();
    const int channel = std::clamp(t.current, 0, kNcChannelCount - 1);
    const int index = t.records[channel].pathListIndex;
    return g_slots[index >= 0 && index < kNcChannelCount ? index : channel];
}

int32_t CountOf(const uint8_t* header) {
    int32_t n = 0;
    std::memcpy(&n, header, 4);
    return n;
}

uint8_t* LinkOf(const uint8_t* header) {
    uint64_t link = 0;
    std::memcpy(&link, header + kLinkOffset, 8);
    return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(link));
}

void SetLink(uint8_t* header, const uint8_t* block) {
    const uint64_t link = reinterpret_cast<uintptr_t>(block);
    std::memcpy(header + kLinkOffset, &link, 8);
}

uint8_t* DefaultAllocator(int64_t size) {
    return new (std::nothrow) uint8_t[static_cast<size_t>(size)];
}

PathBlockAllocator g_allocator = DefaultAllocator;
PathListFreeHook g_freeHook = nullptr;

uint8_t* AllocateBlock(int64_t size) {
    return g_allocator(size);
}

int64_t GroupBytes(int64_t points) {
    return points * kPathPointBytes + kPathGroupHeaderBytes;
}

} // namespace

uint8_t* StartPathPointList() {
    PathPointSlot& s = CurrentSlot();
    FreePathPointList();
    g_blockSize = std::max<int64_t>(kPathBlockBytes, g_largestGroup * kPathPointBytes + 80);
    s.first = AllocateBlock(g_blockSize);
    if (!s.first) return nullptr;
    s.current = s.first;
    s.currentSize = g_blockSize;
    std::memset(s.pendingHeader, 0, sizeof s.pendingHeader);
    s.pendingPoints.clear();
    std::memset(s.headerTemplate, 0, sizeof s.headerTemplate);
    s.used = 0;
    std::memcpy(s.first, s.headerTemplate, kPathGroupHeaderBytes);
    // An empty list already ends, so that walking and freeing it stop at once.
    std::memcpy(s.first + kPathGroupHeaderBytes, s.headerTemplate, kPathGroupHeaderBytes);
    return s.first;
}

long FlushPathPointGroup(int64_t recordPosition) {
    PathPointSlot& s = CurrentSlot();
    std::memcpy(s.pendingHeader + kLinkOffset, &recordPosition, 8);
    const int64_t n = static_cast<int64_t>(s.pendingPoints.size()) / 3;
    if (n > 0 && s.current) {
        g_largestGroup = std::max(g_largestGroup, n);
        // The group and the terminating header must fit behind the block's own header copy.
        const int64_t need = GroupBytes(n) + kPathGroupHeaderBytes;
        if (kPathGroupHeaderBytes + s.used + need > s.currentSize) {
            // A group larger than a whole block gets a block of its own size.
            const int64_t size = std::max(g_blockSize, need + kPathGroupHeaderBytes);
            uint8_t* block = AllocateBlock(size);
            if (!block) return -109;
            std::memset(s.headerTemplate, 0, sizeof s.headerTemplate);
            SetLink(s.headerTemplate, block);
            std::memcpy(s.current + kPathGroupHeaderBytes + s.used, s.headerTemplate, kPathGroupHeaderBytes);
            SetLink(s.headerTemplate, nullptr);
            std::memcpy(block, s.headerTemplate, kPathGroupHeaderBytes);
            std::memcpy(block + kPathGroupHeaderBytes, s.headerTemplate, kPathGroupHeaderBytes);
            s.current = block;
            s.currentSize = size;
            s.used = 0;
        }
        uint8_t* at = s.current + kPathGroupHeaderBytes + s.used;
        const int32_t count = static_cast<int32_t>(n);
        std::memcpy(s.pendingHeader, &count, 4);
        std::memcpy(at, s.pendingHeader, kPathGroupHeaderBytes);
        std::memcpy(at + kPathGroupHeaderBytes, s.pendingPoints.data(),
                    static_cast<size_t>(n * kPathPointBytes));
        s.used += GroupBytes(n);
        // The provisional end of the block.
        std::memset(s.headerTemplate, 0, sizeof s.headerTemplate);
        std::memcpy(s.current + kPathGroupHeaderBytes + s.used, s.headerTemplate, kPathGroupHeaderBytes);
    }
    s.pendingPoints.clear();
    std::memset(s.pendingHeader, 0, 4);
    return 0;
}

void FreePathPointList() {
    if (g_freeHook) g_freeHook();
    PathPointSlot& s = CurrentSlot();
    uint8_t* block = s.first;
    while (block) {
        const uint8_t* p = block + kPathGroupHeaderBytes;
        while (CountOf(p) != 0)
            p += GroupBytes(CountOf(p));
        uint8_t* next = LinkOf(p);
        delete[] block;
        block = next;
    }
    s.first = nullptr;
    s.current = nullptr;
    s.currentSize = 0;
    s.used = 0;
    s.pendingPoints.clear();
}

void FreeEveryPathPointList() {
    NcChannelTable& t = GetNcChannelTable();
    const int32_t previous = t.current;
    const int32_t last = std::min(t.count, kNcChannelCount - 1);
    for (int32_t channel = 0; channel <= last; ++channel) {
        t.current = channel;
        FreePathPointList();
    }
    t.current = previous;
}

void AddPendingPathPoint(double x, double y, double z) {
    std::vector<double>& p = CurrentSlot().pendingPoints;
    p.push_back(x);
    p.push_back(y);
    p.push_back(z);
}

uint8_t* PendingPathGroupHeader() {
    return CurrentSlot().pendingHeader;
}

int32_t PendingPathPointCount() {
    return static_cast<int32_t>(CurrentSlot().pendingPoints.size() / 3);
}

namespace {

template <class Visitor> void WalkGroups(Visitor&& visit) {
    uint8_t* block = CurrentSlot().first;
    while (block) {
        uint8_t* p = block + kPathGroupHeaderBytes;
        for (int32_t n = CountOf(p); n != 0; n = CountOf(p)) {
            // Groups are multiples of 8 bytes, so the points stay aligned for doubles.
            if (!visit(p, reinterpret_cast<const double*>(p + kPathGroupHeaderBytes), n)) return;
            p += GroupBytes(n);
        }
        block = LinkOf(p);
    }
}

} // namespace

void WalkPathPointList(PathGroupVisitor visitor, void* context) {
    WalkGroups([&](const uint8_t* header, const double* points, int32_t n) {
        return visitor(header, points, n, context);
    });
}

void EditPathPointList(PathGroupEditor editor, void* context) {
    WalkGroups([&](uint8_t* header, const double* points, int32_t n) { return editor(header, points, n, context); });
}

const uint8_t* GetPathPointListFirstBlock() {
    return CurrentSlot().first;
}

int64_t GetPathBlockSize() {
    return g_blockSize;
}

void SetPathListFreeHook(PathListFreeHook hook) {
    g_freeHook = hook;
}

void SetPathBlockAllocator(PathBlockAllocator allocator) {
    g_allocator = allocator ? allocator : DefaultAllocator;
}

void ResetChannelPathLists() {
    CloseMotionFile();
    RestartChannelPathLists();
}

void RestartChannelPathLists() {
    NcChannelTable& t = GetNcChannelTable();
    const int32_t previous = t.current;
    const int32_t last = std::min(t.count, kNcChannelCount - 1);
    for (int32_t channel = 0; channel <= last; ++channel) {
        t.current = channel;
        FreePathPointList();
        StartPathPointList();
    }
    t.current = previous;
}
