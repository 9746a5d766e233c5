// The display queue: alarms and selected warnings waiting for the program to show them.

#include "nckernel/nctext/NcMessageInternal.h"

#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <new>

namespace {

struct NcMessageQueue {
    std::deque<NcMessageNode*> entries;
    int16_t simErrorDetected = 0;
};

std::unique_ptr<NcMessageQueue> g_queue;

} // namespace

bool CreateMessageQueue() {
    if (!g_queue) g_queue.reset(new (std::nothrow) NcMessageQueue);
    return g_queue != nullptr;
}

bool HasMessageQueue() {
    return g_queue != nullptr;
}

void DestroyMessageQueue() {
    ClearMessageQueue();
    g_queue.reset();
}

void DropQueuedMessages(std::vector<NcMessageNode*> nodes) {
    if (!g_queue || g_queue->entries.empty() || nodes.empty()) return;
    std::sort(nodes.begin(), nodes.end(), std::less<>());
    std::erase_if(g_queue->entries, [&](NcMessageNode* n) {
        return std::binary_search(nodes.begin(), nodes.end(), n, std::less<>());
    });
}

long QueueMessageForDisplay(NcMessageNode* node) {
    if (!g_queue) return -1;
    const NcKernelSettings& s = GetNcKernelSettings();
    NcRunState& run = GetNcRunState();
    if (s.batchMode && s.batchPrompt == 0) return 0;
    if (s.autoExe || run.reportRun) return 0;
    if (run.RunMode == 1201 || run.RunMode == 1202) {
        const long bp = s.stdBreakPoint;
        const int category = node ? node->msg.category : 0;
        if ((bp == 4 || bp == 8 || bp == 16) && category != 3) return 0;
        if ((bp == 1 || bp == 4 || bp == 8 || bp == 16) && g_queue->simErrorDetected == 1 && category == 1 &&
            s.batchPrompt == 0)
            return 0;
    }
    try {
        g_queue->entries.push_back(node);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    run.newError = 1;
    return 0;
}

long ClearMessageQueue() {
    if (g_queue) {
        g_queue->entries.clear();
        g_queue->simErrorDetected = 0;
    }
    return 0;
}

NcMessageNode* PopDisplayMessage() {
    if (!g_queue || g_queue->entries.empty()) return nullptr;
    NcMessageNode* node = g_queue->entries.front();
    g_queue->entries.pop_front();
    return node;
}

long GetDisplayQueueCount() {
    return g_queue ? static_cast<long>(g_queue->entries.size()) : 0;
}

void SetSimErrorDetected(bool flag) {
    if (g_queue) g_queue->simErrorDetected = flag ? 1 : 0;
}
