#pragma once

// Variable objects: one group of macro variables with indexed elements, mostly a view of kernel
// state. A table maps variable numbers onto (object, element).

#include "nckernel/cnc/vardats.h"

#include <cstdint>
#include <functional>
#include <vector>

class CQxVariables {
public:
    virtual ~CQxVariables() = default;
    // False when the element does not exist.
    virtual bool Read(long element, vardats& out) = 0;
    // False when the element refuses the value.
    virtual bool Write(long element, const vardats& in) {
        (void)element;
        (void)in;
        return false;
    }
    // Reset: volatile values become vacant.
    virtual void ClearAll() {}
};

// Values kept in an array owned elsewhere (the call-level locals, the non-volatile commons).
class CQxVariableArray : public CQxVariables {
public:
    CQxVariableArray(vardats* values, long count, bool volatileValues)
        : m_values(values), m_count(count), m_volatile(volatileValues) {}
    bool Read(long element, vardats& out) override;
    bool Write(long element, const vardats& in) override;
    void ClearAll() override;

protected:
    void Attach(vardats* values, long count) {
        m_values = values;
        m_count = count;
    }

private:
    vardats* m_values;
    long m_count;
    bool m_volatile;
};

// Values owned by the object (extra common range).
class CQxVariableStore : public CQxVariableArray {
public:
    explicit CQxVariableStore(long count) : CQxVariableArray(nullptr, 0, true), m_store(count) {
        Attach(m_store.data(), count);
    }

private:
    std::vector<vardats> m_store;
};

// Numbers owned by the object (the extra common range, the P-code variables): never vacant, 0 until
// written (a vacant value writes 0); a reset sets them back to 0 when they clear on reset.
class CQxVarCustomVariable : public CQxVariables {
public:
    CQxVarCustomVariable(long count, bool clearOnReset)
        : m_values(static_cast<size_t>(count > 0 ? count : 0), 0.0), m_clearOnReset(clearOnReset) {}
    bool Read(long element, vardats& out) override;
    bool Write(long element, const vardats& in) override;
    void ClearAll() override;

private:
    std::vector<double> m_values;
    bool m_clearOnReset;
};

// A number view: reads by a getter; writes by a setter when there is one.
class CQxVariableView : public CQxVariables {
public:
    using Getter = std::function<bool(long element, double& value)>;
    using Setter = std::function<bool(long element, double value)>;
    CQxVariableView(Getter get, Setter set = nullptr) : m_get(std::move(get)), m_set(std::move(set)) {}
    bool Read(long element, vardats& out) override;
    bool Write(long element, const vardats& in) override;

private:
    Getter m_get;
    Setter m_set;
};

// Integer variables: refuse values that are not finite or lie outside 32-bit integers.
class CQxVariablesLong : public CQxVariables {
public:
    CQxVariablesLong(int32_t* values, long count) : m_values(values), m_count(count) {}
    bool Read(long element, vardats& out) override;
    bool Write(long element, const vardats& in) override;

private:
    int32_t* m_values;
    long m_count;
};
