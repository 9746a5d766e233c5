#pragma once

// A place in the program texts of the store (channel, file slot, line) that follows the edits made
// through the store. Line -1 marks a dead marker.

#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <string>

class CNcDataManager;

class NCKERNEL_API CNcDataMarker {
public:
    explicit CNcDataMarker(CNcDataManager* store = nullptr);
    virtual ~CNcDataMarker();
    CNcDataMarker(const CNcDataMarker&) = delete;
    CNcDataMarker& operator=(const CNcDataMarker&) = delete;

    virtual int OnInsertLines(long ch, long slot, int64_t line, int64_t count);
    virtual int OnDeleteLines(long ch, long slot, int64_t line, int64_t count);
    virtual int OnSwapFiles(long ch, long a, long b);
    virtual int OnTransferFile(long ch, long slot, long ch2, long slot2);
    virtual int OnInsertFile(long ch, long slot);
    virtual int OnRemoveFile(long ch, long slot);

    void Set(long ch, long slot, int64_t line) {
        m_channel = ch;
        m_slot = slot;
        m_line = line;
    }
    void CopyFrom(const CNcDataMarker& other) {
        Set(other.m_channel, other.m_slot, other.m_line);
        m_text = other.m_text;
    }
    long GetChannel() const { return m_channel; }
    long GetSlot() const { return m_slot; }
    int64_t GetLine() const { return m_line; }
    const std::wstring& GetText() const { return m_text; }
    void SetText(const std::wstring& text) { m_text = text; }

protected:
    CNcDataManager* m_store;
    long m_channel = 0;
    long m_slot = 0;
    int64_t m_line = -1;
    std::wstring m_text;
};

// The execution line and the previous execution line: never die, fall back to a sensible place.
class NCKERNEL_API CNcDataMarkerExec : public CNcDataMarker {
public:
    explicit CNcDataMarkerExec(CNcDataManager* store = nullptr) : CNcDataMarker(store) {}
    int OnDeleteLines(long ch, long slot, int64_t line, int64_t count) override;
    int OnRemoveFile(long ch, long slot) override;
};
