/*
 * Keeps a marker's channel, slot and line on the same text while lines and files are inserted,
 * deleted, swapped or moved. The marker joins its store's list when constructed and leaves it when
 * destroyed. Handlers return 1 when the marker was affected, else 0.
 */
#include "nckernel/NcDataMarker.h"

#include "nckernel/NcDataManager.h"

CNcDataMarker::CNcDataMarker(CNcDataManager* store) : m_store(store) {
    if (m_store) m_store->AddMarker(this);
}

CNcDataMarker::~CNcDataMarker() {
    if (m_store) m_store->RemoveMarker(this);
}

int CNcDataMarker::OnInsertLines(long ch, long slot, int64_t line, int64_t count) {
    if (ch != m_channel || slot != m_slot || m_line < line) return 0;
    m_line += count;
    return 1;
}

int CNcDataMarker::OnDeleteLines(long ch, long slot, int64_t line, int64_t count) {
    if (ch != m_channel || slot != m_slot || m_line < line) return 0;
    if (m_line >= line + count)
        m_line -= count;
    else
        m_line = -1;
    return 1;
}

int CNcDataMarker::OnSwapFiles(long ch, long a, long b) {
    if (ch != m_channel) return 0;
    if (m_slot == a) {
        m_slot = b;
        return 1;
    }
    if (m_slot == b) {
        m_slot = a;
        return 1;
    }
    return 0;
}

int CNcDataMarker::OnTransferFile(long ch, long slot, long ch2, long slot2) {
    if (ch == m_channel && slot == m_slot) {
        m_channel = ch2;
        m_slot = slot2;
        return 1;
    }
    // Removal comes first, so slot2 counts in the order left after it: moving slot 2 to 5 takes a
    // marker in slot 6 to 5, then back to 6.
    const int removed = OnRemoveFile(ch, slot);
    const int inserted = OnInsertFile(ch2, slot2);
    return removed || inserted ? 1 : 0;
}

int CNcDataMarker::OnInsertFile(long ch, long slot) {
    if (ch != m_channel || m_slot < slot) return 0;
    ++m_slot;
    return 1;
}

int CNcDataMarker::OnRemoveFile(long ch, long slot) {
    if (ch != m_channel || m_slot < slot) return 0;
    if (m_slot == slot)
        m_line = -1;
    else
        --m_slot;
    return 1;
}

int CNcDataMarkerExec::OnDeleteLines(long ch, long slot, int64_t line, int64_t count) {
    if (ch != m_channel || slot != m_slot || m_line < line) return 0;
    if (m_line >= line + count)
        m_line -= count;
    else
        m_line = line;
    return 1;
}

int CNcDataMarkerExec::OnRemoveFile(long ch, long slot) {
    if (ch != m_channel || m_slot < slot) return 0;
    if (m_slot == slot) {
        // Falls back to the first line of slot 0 instead of losing its line.
        m_slot = 0;
        m_line = 0;
    } else {
        --m_slot;
    }
    return 1;
}
