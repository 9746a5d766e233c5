/*
 * Copies macro values between vardats records and four kinds of storage: vardats arrays, owned
 * doubles, getter and setter callbacks, and 32-bit integers. A read fills state, value and
 * attribute only when it succeeds, so a refused read leaves the record as it was. Only the vardats
 * array can hold a vacant value (state 0); the other kinds write it as 0 and read back with state
 * 1.
 */
#include "nckernel/cnc/QxVariables.h"

#include <algorithm>
#include <cmath>

bool CQxVariableArray::Read(long element, vardats& out) {
    if (element < 0 || element >= m_count) return false;
    const vardats& v = m_values[element];
    out.state = v.state;
    out.value = v.state != 0 ? v.value : 0.0;
    out.attribute = v.attribute;
    return true;
}

bool CQxVariableArray::Write(long element, const vardats& in) {
    if (element < 0 || element >= m_count) return false;
    // A vacant record passes with any number in it, because 0 is stored in its place.
    if (in.state != 0 && !std::isfinite(in.value)) return false;
    vardats& v = m_values[element];
    v.state = in.state;
    v.value = in.state != 0 ? in.value : 0.0;
    v.attribute = in.attribute;
    return true;
}

void CQxVariableArray::ClearAll() {
    // Non-volatile arrays keep their values through a reset.
    if (!m_volatile) return;
    for (long i = 0; i < m_count; ++i)
        m_values[i] = vardats{};
}

bool CQxVarCustomVariable::Read(long element, vardats& out) {
    if (element < 0 || static_cast<size_t>(element) >= m_values.size()) return false;
    out.state = 1;
    out.value = m_values[static_cast<size_t>(element)];
    out.attribute = 0;
    return true;
}

bool CQxVarCustomVariable::Write(long element, const vardats& in) {
    if (element < 0 || static_cast<size_t>(element) >= m_values.size()) return false;
    if (in.state != 0 && !std::isfinite(in.value)) return false;
    m_values[static_cast<size_t>(element)] = in.state != 0 ? in.value : 0.0;
    return true;
}

void CQxVarCustomVariable::ClearAll() {
    if (m_clearOnReset) std::fill(m_values.begin(), m_values.end(), 0.0);
}

bool CQxVariableView::Read(long element, vardats& out) {
    double value = 0.0;
    // The getter alone decides which elements exist; no range is checked here.
    if (!m_get || !m_get(element, value)) return false;
    out.state = 1;
    out.value = value;
    out.attribute = 0;
    return true;
}

bool CQxVariableView::Write(long element, const vardats& in) {
    if (!m_set) return false;
    if (in.state != 0 && !std::isfinite(in.value)) return false;
    return m_set(element, in.state != 0 ? in.value : 0.0);
}

bool CQxVariablesLong::Read(long element, vardats& out) {
    if (element < 0 || element >= m_count) return false;
    out.state = 1;
    out.value = m_values[element];
    out.attribute = 1;
    return true;
}

bool CQxVariablesLong::Write(long element, const vardats& in) {
    if (element < 0 || element >= m_count) return false;
    const double v = in.state != 0 ? in.value : 0.0;
    // The range is tested before the cast, which is undefined for a double that int32_t cannot
    // hold. The test sees the untruncated value: 2147483647.5 is refused, while -2.7 is stored as
    // -2.
    if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0) return false;
    m_values[element] = static_cast<int32_t>(std::trunc(v));
    return true;
}
