// The texts of an exported tool-bar layout: byte values as letter pairs and rectangles as
// "top:left:bottom:right".
#pragma once

#include <string>
#include <vector>

// Two letters per byte, "A" + low four bits first, then "A" + high four bits.
std::wstring EncodeButtonLetters(const std::string& bytes);
// Each pair gives (second * 16 + first - 81) modulo 256, so letters outside A-P still combine; an odd
// last letter is dropped.
std::string DecodeButtonLetters(const std::wstring& letters);

struct QxRect {
    long left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const QxRect&) const = default;
};
std::wstring FormatRectText(const QxRect& rect);
// Four numbers separated by ":"; anything unreadable is 0 (an empty text gives the empty rectangle).
QxRect ParseRectText(const std::wstring& text);
