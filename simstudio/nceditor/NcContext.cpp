#include "simstudio/nceditor/NcContext.h"

void CNcInsert::Adjust(NcPos& p) const {
    if (p.line < m_start.line) return;
    if (p.line > m_start.line) {
        p.line += m_end.line - m_start.line;
        return;
    }
    if (p.column <= m_start.column) return;
    p = {m_end.column + (p.column - m_start.column), m_end.line};
}

void CNcDelete::Adjust(NcPos& p) const {
    if (p.line < m_start.line) return;
    if (p.line > m_end.line) {
        p.line -= m_end.line - m_start.line;
        return;
    }
    if (p.line == m_end.line && p.column >= m_end.column) {
        p = {m_start.column + (p.column - m_end.column), m_start.line};
        return;
    }
    if (p.line == m_start.line) {
        if (p.column > m_start.column) p.column = m_start.column;
        return;
    }
    p = m_start;
}
