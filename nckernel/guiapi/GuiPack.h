#pragma once

// Reading and writing the texts and flags of the parameter pack. Slots hold UTF-16 text; the kernel
// keeps wide strings, one character beyond U+FFFF to a surrogate pair of the slot.

#include "cutsolid/sltypes.h"
#include "nckernel/GuiPackParams.h"

#include <cstddef>
#include <string>
#include <vector>

// The text of a slot of `capacity` units, read up to its terminator or the slot's end.
std::wstring PackText(const char16_t* slot, size_t capacity);
// Copies text into a slot, cut to capacity - 1 units (never inside a pair) and terminated.
void SetPackText(char16_t* slot, size_t capacity, const std::wstring& text);

inline std::wstring PackTextAt(const tagGUIPackParams& pack, int k) {
    return PackText(pack.szText[k], 256);
}
inline std::wstring PackPathAt(const tagGUIPackParams& pack, int k) {
    return PackText(pack.szPath[k], 260);
}
inline void SetPackTextAt(tagGUIPackParams& pack, int k, const std::wstring& text) {
    SetPackText(pack.szText[k], 256, text);
}
inline void SetPackPathAt(tagGUIPackParams& pack, int k, const std::wstring& text) {
    SetPackText(pack.szPath[k], 260, text);
}
inline void SetPackFlag(tagGUIPackParams& pack, int k, bool on) {
    pack.bFlag[k] = on ? 1 : 0;
}
// A point of three doubles in dValueEx from index `first`.
inline qxpos ExPoint(const tagGUIPackParams& pack, int first) {
    return {pack.dValueEx[first], pack.dValueEx[first + 1], pack.dValueEx[first + 2]};
}
inline void SetExPoint(tagGUIPackParams& pack, int first, const qxpos& p) {
    pack.dValueEx[first] = p.x;
    pack.dValueEx[first + 1] = p.y;
    pack.dValueEx[first + 2] = p.z;
}

// Wide buffers of the exports: bounded copy that always terminates (nothing for a null buffer).
void CopyWideText(wchar_t* buffer, size_t capacity, const std::wstring& text);
// A wide C string that may be null: empty then.
std::wstring WideOrEmpty(const wchar_t* text);

// The ':'-separated fields of a setting text ("255:0:0"), empty fields kept.
std::vector<std::wstring> ColonFields(const wchar_t* text);
// Red, green and blue of such a text: true with three fields or more, the integers of the first three.
bool ColonColour(const wchar_t* text, long rgb[3]);
