#pragma once

// Formatting of message texts. Message formats come from language tables that the program loads,
// so they are outside text: every conversion is checked against the type of the argument it would
// consume, and a conversion without a fitting argument is copied as plain text instead of being
// handed to the C runtime. Format conventions are those of the Windows C runtime ("%s" and "%c"
// take wide arguments in a wide format).

#include <cstddef>
#include <string>

class NcMessageArg {
public:
    enum class Kind { None, Integer, Real, Text, Char };

    NcMessageArg() = default;
    NcMessageArg(int v) : m_kind(Kind::Integer), m_int(v) {}
    NcMessageArg(long v) : m_kind(Kind::Integer), m_int(v) {}
    NcMessageArg(long long v) : m_kind(Kind::Integer), m_int(v) {}
    NcMessageArg(unsigned v) : m_kind(Kind::Integer), m_int(v) {}
    NcMessageArg(unsigned long v) : m_kind(Kind::Integer), m_int(static_cast<long long>(v)) {}
    NcMessageArg(short v) : m_kind(Kind::Integer), m_int(v) {}
    NcMessageArg(unsigned short v) : m_kind(Kind::Integer), m_int(v) {}
    NcMessageArg(double v) : m_kind(Kind::Real), m_real(v) {}
    NcMessageArg(float v) : m_kind(Kind::Real), m_real(v) {}
    NcMessageArg(wchar_t c) : m_kind(Kind::Char), m_int(c) {}
    NcMessageArg(const wchar_t* s) : m_kind(Kind::Text), m_text(s ? s : L"") {}
    NcMessageArg(const std::wstring& s) : m_kind(Kind::Text), m_text(s) {}

    Kind GetKind() const { return m_kind; }
    long long Int() const { return m_int; }
    double Real() const { return m_real; }
    const std::wstring& Text() const { return m_text; }

private:
    Kind m_kind = Kind::None;
    long long m_int = 0;
    double m_real = 0.0;
    std::wstring m_text;
};

// Fills format with the arguments. From the first conversion whose argument is missing or of
// another type, or that message texts do not use (%n, %p), the format is copied unchanged.
std::wstring FormatNcMessage(const wchar_t* format, const NcMessageArg* args, size_t count);

// A format shown where no arguments come with it (the text of a cause): every conversion is left
// out, "%%" becomes "%", and spaces and a colon left dangling at the end go with the conversion.
std::wstring PlainMessageText(const wchar_t* format);
