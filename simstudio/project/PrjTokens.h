// Value tokens of one project-file line and the typed conversions between them and members.
//
// Windows is LLP64: every long and DWORD of the file is a 32-bit integer and prints as one. A read
// function asked for a token the line does not have throws PrjMissingToken; the exchange pass turns
// that into a failed pass.
#pragma once

#include "cutsolid/sltypes.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using PrjStrings = std::vector<std::wstring>;

using PrjPoint = qxpos;

// The values of one item or sub-item, with the decimals its doubles are written with.
struct PrjTokenList {
    PrjStrings values;
    int32_t decimals = 6;
};

class PrjMissingToken : public std::out_of_range {
public:
    PrjMissingToken() : std::out_of_range("project line has too few values") {}
};

// Leading blanks, sign and digits as the Windows runtime reads a long; saturates at the 32-bit range
// and gives 0 for text without a number.
int32_t PrjWtol(const wchar_t* text);
// The number at the start of the text, locale-free; 0 for text without a number. False (and value
// untouched) for a number that is not finite or out of range, so the caller keeps what it had.
bool PrjWtof(const wchar_t* text, double& value);
std::wstring PrjFormatLong(int32_t v);
// Fixed-point with `decimals` digits, locale-free, as "%.*lf" prints it.
std::wstring PrjFormatDouble(double v, int32_t decimals);
// A text as one token: quoted when it holds a blank, a tab or '#', and '"' (which no token can carry)
// turned into '\''.
std::wstring PrjQuoteText(const std::wstring& text);
// Joins the tokens with one space between each pair; empty for no tokens.
std::wstring JoinTokens(const PrjStrings& tokens);

// Grows the list so that `index` exists and returns that token.
std::wstring& PrjTokenAt(PrjTokenList& list, int32_t index);
const std::wstring& PrjTokenRead(const PrjTokenList& list, int32_t index);

void WriteLongToken(PrjTokenList& list, int32_t index, int32_t v);
void WriteDoubleToken(PrjTokenList& list, int32_t index, double v);
void WriteStringToken(PrjTokenList& list, int32_t index, const std::wstring& v);
void WriteByteToken(PrjTokenList& list, int32_t index, uint8_t v);
void WriteTextToken(PrjTokenList& list, int32_t index, const wchar_t* v);
void WriteDwordToken(PrjTokenList& list, uint32_t v);
void WriteUShortToken(PrjTokenList& list, uint16_t v);
void WriteBoolToken(PrjTokenList& list, int32_t v);
void WriteOnOffToken(PrjTokenList& list, int16_t v);
void WriteByteFlagToken(PrjTokenList& list, uint8_t v);
void WriteOnOffBitToken(PrjTokenList& list, int32_t v, int32_t mask);
void ReadOnOffBitToken(const PrjTokenList& list, int32_t& v, int32_t mask);
void ReadOnOffToken(const PrjTokenList& list, int16_t& v);
void WritePointTokens(PrjTokenList& list, int32_t index, const PrjPoint& v);
void ReadPointTokens(const PrjTokenList& list, int32_t index, PrjPoint& v);

int32_t ReadLongToken(const PrjTokenList& list, int32_t index);
// Keeps `v` when the token is not a finite number.
void ReadDoubleToken(const PrjTokenList& list, int32_t index, double& v);
bool IsOnToken(const PrjTokenList& list, int32_t index);

// The path relative to the folder, or unchanged when it has none.
std::wstring MakeRelativePath(const std::wstring& path, const wchar_t* folder);
void WritePathToken(PrjTokenList& list, const std::wstring& path, const wchar_t* folder);
void WritePathBufferToken(PrjTokenList& list, const wchar_t* path, const wchar_t* folder);
void ReadPathToken(const PrjTokenList& list, std::wstring& path, const wchar_t* folder);
// A resolved path that does not fit the buffer comes back empty, never cut.
void ReadPathBufferToken(const PrjTokenList& list, wchar_t* buffer, size_t chars, const wchar_t* folder);

void CopyTokens(const PrjTokenList& from, PrjTokenList& to);
void AssignTokens(PrjTokenList& to, const PrjTokenList& from);
bool SameTokens(const PrjTokenList& a, const PrjTokenList& b);
