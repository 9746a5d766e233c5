#pragma once

// Assignments to the special names of the OSP controllers (TG, OG, TL, BA, BT, SB) that set machine
// quantities: the value becomes the text of an ordinary NC block (T, B or S words) in the generated
// block, which the interpreter runs right after the block that held the assignment.

#include "nckernel/cnc/vardats.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

class ConvertVardat {
public:
    explicit ConvertVardat(std::wstring key) : m_key(std::move(key)) {}
    virtual ~ConvertVardat() = default;
    // Writes the block text for the record's value.
    virtual void Convert(const vardats& record) = 0;

    // The callable form: converts and answers true when the record's name is the key (exact).
    bool operator()(const vardats* record);
    const std::wstring& Key() const { return m_key; }

private:
    std::wstring m_key;
};

// TG: "Tgg00", the tool group.
class ConvertVardatToolGroup : public ConvertVardat {
public:
    ConvertVardatToolGroup() : ConvertVardat(L"TG") {}
    void Convert(const vardats& record) override;
};

// OG: the offset group completes a waiting T block, else follows the current tool number.
class ConvertVardatOffsetGroup : public ConvertVardat {
public:
    ConvertVardatOffsetGroup() : ConvertVardat(L"OG") {}
    void Convert(const vardats& record) override;
};

// TL: the tool number, with two decimals when the record carries an attribute word.
class ConvertVardatToolNumber : public ConvertVardat {
public:
    ConvertVardatToolNumber() : ConvertVardat(L"TL") {}
    void Convert(const vardats& record) override;
};

// BA: a B angle, joined to a waiting T block.
class ConvertVardatBangle : public ConvertVardat {
public:
    ConvertVardatBangle() : ConvertVardat(L"BA") {}
    void Convert(const vardats& record) override;
};

// BT: the B position code, 1 for 90 degrees and anything else for 0, placed as BA places its angle.
class ConvertVardatBcode : public ConvertVardat {
public:
    ConvertVardatBcode() : ConvertVardat(L"BT") {}
    void Convert(const vardats& record) override;
};

// SB: the spindle speed.
class ConvertVardatSpindleSpeed : public ConvertVardat {
public:
    ConvertVardatSpindleSpeed() : ConvertVardat(L"SB") {}
    void Convert(const vardats& record) override;
};

// The callable a controller keeps in its list: holds its own converter.
template <class Converter> std::function<bool(vardats*)> MakeVardatConverter() {
    auto converter = std::make_shared<Converter>();
    return [converter](vardats* record) { return (*converter)(record); };
}
