#pragma once

// The two tables of the current OSP variable set: the named system variables (VZOFX[n], VTOFH[n],
// VGCOD[n], the modal codes, tool numbers, positions, constants and the alarm) and the numbered
// common variables (VC1.. or V1..), each with the pages the macro debugger shows.

#include "nckernel/cnc/SystemVariables.h"

#include <cstdint>
#include <string>

class CNcOspSystemVariables : public CNCSystemVariablesByString {
public:
    CNcOspSystemVariables() : CNCSystemVariablesByString(L"V") {}
    static const wchar_t* GetNameFormat() { return L"%s[%ld]"; }
    // Registers the variables in their fixed order, then the pages. The tool offset count (2000,
    // or 10000 with the machine's extended offsets) is taken now.
    void Build();
    // The name under which a read or assignment of the element is shown: VZOFX[3].
    static std::wstring DisplayName(const wchar_t* name, long index);

protected:
    // The next tool number never reads below 0.
    void OnAfterReadByName(const wchar_t* name, vardats& value) override;
};

class CNcOspCommonVariables : public CNCSystemVariablesByNumber {
public:
    // Numbers 1..count in the non-volatile store (capacity 4000), named by the prefix and four
    // digits (VC0012).
    CNcOspCommonVariables(int32_t count, std::wstring prefix)
        : CNCSystemVariablesByNumber(prefix, 4), NonVolatile(1), RequestedCount(count),
          m_prefix(std::move(prefix)) {}
    static const wchar_t* GetNameFormat() { return L"%s%0.4ld"; }
    void Build();
    // The highest number registered (0 before the build).
    int32_t LastNumber() const { return m_last; }

    uint8_t NonVolatile;
    int32_t RequestedCount;

private:
    std::wstring m_prefix;
    int32_t m_last = 0;
};
