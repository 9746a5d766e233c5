// Positions of the editor and the adjusters that carry a stored position past an edit.
#pragma once

#include <cstdint>

// A (display column, line) position; the line is the more significant.
struct NcPos {
    int32_t column = 0;
    int32_t line = 0;
    bool operator==(const NcPos&) const = default;
    bool operator<(const NcPos& o) const { return line != o.line ? line < o.line : column < o.column; }
    bool operator<=(const NcPos& o) const { return !(o < *this); }
};

class CNcContext {
public:
    virtual ~CNcContext() = default;
    virtual void Adjust(NcPos& position) const {}
};

// Text inserted from start to end: positions behind the insertion point move with the text after it.
class CNcInsert : public CNcContext {
public:
    CNcInsert(NcPos start, NcPos end) : m_start(start), m_end(end) {}
    void Adjust(NcPos& position) const override;

private:
    NcPos m_start;
    NcPos m_end;
};

// Text deleted from start to end: positions inside the range fall to its start.
class CNcDelete : public CNcContext {
public:
    CNcDelete(NcPos start, NcPos end) : m_start(start), m_end(end) {}
    void Adjust(NcPos& position) const override;

private:
    NcPos m_start;
    NcPos m_end;
};
