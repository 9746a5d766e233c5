/*
 * Chains process nodes in one static list and adds up lengths and times on its tail.
 * AppendProcessBreak links a zeroed node at the end, and AddToCurrentProcess then adds to that
 * node until the next break. After FreeMachiningProcessList there is no tail, so amounts are
 * dropped until a break opens a node again.
 */
#include "nckernel/views/ProcessBreaks.h"

#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/ToolLife.h"
#include "nckernel/reports/ReportColumns.h"

#include <new>

namespace {

MachiningProcessList g_processes;

void FreeChain(ProcessBreak* node) {
    while (node != nullptr) {
        // The link is read before the delete, because node may not be touched afterwards.
        ProcessBreak* next = node->next;
        delete node;
        node = next;
    }
}

} // namespace

MachiningProcessList::~MachiningProcessList() {
    FreeChain(first);
}

MachiningProcessList& GetMachiningProcessList() {
    return g_processes;
}

void FreeMachiningProcessList() {
    FreeChain(g_processes.first);
    // The destructor frees from first again at exit, so a pointer left here would be freed twice.
    g_processes.first = g_processes.last = g_processes.beforeLast = nullptr;
    g_processes.pending = 0;
}

long AppendProcessBreak(long toolNumber, long kind) {
    if (GetNcRunState().RunMode == 1205) return -1;
    auto* node = new (std::nothrow) ProcessBreak{};
    if (node == nullptr) {
        g_processes.pending = 0;
        return -1;
    }
    node->toolNumber = static_cast<int32_t>(toolNumber);
    // The report's break mode: 0 a process per tool change, 1 a process per sheet break.
    if (GetReportOptions().sheetSplit == 0) {
        node->kind = static_cast<int32_t>(kind);
    } else if (ProcessBreak* closed = g_processes.last; closed != nullptr) {
        // Here the new node keeps kBreakReset until the next break closes it.
        closed->kind = static_cast<int32_t>(kind);
        if (GetRunControlState().programEnd != 0) closed->toolNumber = static_cast<int32_t>(toolNumber);
    }
    if (g_processes.last == nullptr)
        g_processes.first = node;
    else
        g_processes.last->next = node;
    g_processes.beforeLast = g_processes.last;
    g_processes.last = node;
    g_processes.pending = 0;
    // A new process may warn about the tool's life again.
    RearmToolLifeWarning();
    return 0;
}

void AddToCurrentProcess(int index, double value) {
    ProcessBreak* current = g_processes.last;
    if (current == nullptr || index < 0 || index > kProcessCuttingTime) return;
    current->totals[index] += value;
    g_processes.pending = 1;
}
