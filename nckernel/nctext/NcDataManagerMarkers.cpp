// Bookmarks, execution lines and the marker notifications of the program text store.

#include "nckernel/NcDataManager.h"

#include "nckernel/NcData.h"
#include "nckernel/NcDataMarker.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcDataChannel.h"

#include <algorithm>
#include <tuple>

void SortBookmarks(CNcDataChannel& c) {
    std::stable_sort(c.bookmarks.begin(), c.bookmarks.end(),
                     [](const CNcDataMarker* a, const CNcDataMarker* b) {
                         return std::make_tuple(a->GetChannel(), a->GetSlot(), a->GetLine()) <
                                std::make_tuple(b->GetChannel(), b->GetSlot(), b->GetLine());
                     });
}

void CNcDataManager::AddMarker(CNcDataMarker* marker) {
    if (marker && std::find(m_markers.begin(), m_markers.end(), marker) == m_markers.end())
        m_markers.push_back(marker);
}

void CNcDataManager::RemoveMarker(CNcDataMarker* marker) {
    auto it = std::find(m_markers.begin(), m_markers.end(), marker);
    if (it != m_markers.end()) m_markers.erase(it);
}

void CNcDataManager::InsertLineMarker(long ch, long slot, int64_t line, int64_t count) {
    for (CNcDataMarker* m : m_markers) {
        if (m->GetLine() >= 0) m->OnInsertLines(ch, slot, line, count);
    }
}

void CNcDataManager::DeleteLineMarker(long ch, long slot, int64_t line, int64_t count) {
    for (CNcDataMarker* m : m_markers) {
        if (m->GetLine() >= 0) m->OnDeleteLines(ch, slot, line, count);
    }
    UpdateBookMarkMarker(ch);
}

void CNcDataManager::SwapFileMarker(long ch, long a, long b) {
    for (CNcDataMarker* m : m_markers)
        m->OnSwapFiles(ch, a, b);
}

void CNcDataManager::TransferFileMarker(long ch, long slot, long ch2, long pos) {
    for (CNcDataMarker* m : m_markers)
        m->OnTransferFile(ch, slot, ch2, pos);
}

void CNcDataManager::InsertFileMarker(long ch, long slot) {
    for (CNcDataMarker* m : m_markers)
        m->OnInsertFile(ch, slot);
}

void CNcDataManager::RemoveFileMarker(long ch, long slot) {
    for (CNcDataMarker* m : m_markers)
        m->OnRemoveFile(ch, slot);
    UpdateBookMarkMarker(ch);
}

void CNcDataManager::UpdateBookMarkMarker(long ch) {
    CNcDataChannel* c = Channel(ch);
    if (!c) return;
    std::vector<CNcDataMarker*> alive;
    for (CNcDataMarker* m : c->bookmarks) {
        if (m && m->GetLine() >= 0)
            alive.push_back(m);
        else
            delete m;
    }
    c->bookmarks.swap(alive);
    if (c->bookmarks.empty()) c->bookmarkCursor = -1;
}

void CNcDataManager::ApplyBookMark(long ch) {
    CNcDataChannel* c = Channel(ch);
    if (!c) return;
    for (CNcDataMarker* m : c->bookmarks) {
        if (m->GetLine() < 0 || m->GetChannel() != ch) continue;
        if (CNcData* d = Data(ch, m->GetSlot())) d->SetBookmark(m->GetLine(), 1);
    }
}

void CNcDataManager::SetBookmark(long ch, long slot, int64_t line, int on) {
    CNcDataChannel* c = Channel(ch);
    if (!c) return;
    auto it = std::find_if(c->bookmarks.begin(), c->bookmarks.end(), [&](const CNcDataMarker* m) {
        return m->GetLine() >= 0 && m->GetSlot() == slot && m->GetLine() == line;
    });
    if (on && it == c->bookmarks.end()) {
        CNcDataMarker* m = new CNcDataMarker(this);
        m->Set(ch, slot, line);
        c->bookmarks.push_back(m);
        SortBookmarks(*c);
    } else if (!on && it != c->bookmarks.end()) {
        delete *it;
        c->bookmarks.erase(it);
        if (c->bookmarks.empty()) c->bookmarkCursor = -1;
    }
    if (CNcData* d = Data(ch, slot)) d->SetBookmark(line, on);
}

int CNcDataManager::HasBookmark(long ch) {
    CNcDataChannel* c = Channel(ch);
    return c && !c->bookmarks.empty() ? 1 : 0;
}

int CNcDataManager::GetNextBookmark(long ch, long& slot, long long& line) {
    CNcDataChannel* c = Channel(ch);
    if (!c || c->bookmarks.empty()) return 0;
    const int64_t n = static_cast<int64_t>(c->bookmarks.size());
    c->bookmarkCursor = c->bookmarkCursor + 1 >= n ? 0 : c->bookmarkCursor + 1;
    const CNcDataMarker* m = c->bookmarks[static_cast<size_t>(c->bookmarkCursor)];
    if (m->GetLine() < 0) return 0;
    slot = m->GetSlot();
    line = m->GetLine();
    return 1;
}

int CNcDataManager::GetPrevBookmark(long ch, long& slot, long long& line) {
    CNcDataChannel* c = Channel(ch);
    if (!c || c->bookmarks.empty()) return 0;
    const int64_t n = static_cast<int64_t>(c->bookmarks.size());
    c->bookmarkCursor = c->bookmarkCursor < 1 || c->bookmarkCursor > n ? n - 1 : c->bookmarkCursor - 1;
    const CNcDataMarker* m = c->bookmarks[static_cast<size_t>(c->bookmarkCursor)];
    if (m->GetLine() < 0) return 0;
    slot = m->GetSlot();
    line = m->GetLine();
    return 1;
}

int CNcDataManager::SetExecLine(long ch, long slot, int64_t line) {
    CNcDataChannel* c = Channel(ch);
    if (!c) return 0;
    if (c->exec) {
        if (!c->execPrev) c->execPrev = new CNcDataMarkerExec(this);
        c->execPrev->CopyFrom(*c->exec);
    }
    if (!c->exec) c->exec = new CNcDataMarkerExec(this);
    c->exec->Set(ch, slot, line);
    CNcData* d = Data(ch, slot);
    if (d) {
        const int64_t start = d->GetLinePtr(line);
        if (start >= 0 && !GetNcExecutionPosition().lookAheadNonEmpty) SetTextCursor(start);
    }
    return 1;
}

int CNcDataManager::GetExecLine(long ch, long& slot, long long& line) {
    CNcData* d = Data(ch, 0);
    if (!d) return 0;
    slot = 0;
    line = d->GetExecLine();
    return 1;
}

int CNcDataManager::GetExecLinePrev(long ch, long& slot, long long& line) {
    // The line that was current before the last SetExecLine, as its marker followed the edits.
    CNcDataChannel* c = Channel(ch);
    if (!c || !c->execPrev || c->execPrev->GetLine() < 0) return 0;
    slot = c->execPrev->GetSlot();
    line = c->execPrev->GetLine();
    return 1;
}

void CNcDataManager::ResetExecLine(long ch) {
    for (long i = 0; i < static_cast<long>(m_channels.size()); ++i) {
        if (ch != -1 && ch != i) continue;
        CNcDataChannel* c = Channel(i);
        if (!c) continue;
        if (!c->exec) c->exec = new CNcDataMarkerExec(this);
        if (c->startPrg && c->startPrg->GetLine() >= 0)
            c->exec->CopyFrom(*c->startPrg);
        else
            c->exec->Set(i, 0, 0);
        if (!c->execPrev) c->execPrev = new CNcDataMarkerExec(this);
        c->execPrev->CopyFrom(*c->exec);
    }
    SeekStartSequence();
}
