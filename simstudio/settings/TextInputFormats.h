// Text-import formats: how a tool-offset or work-coordinate text file is laid out.
#pragma once

#include <string>
#include <vector>

struct TextInputItem {
    int kind = 0;
    std::wstring expression;
};

struct TextInputFormat {
    std::wstring name;
    int fixedWidth = 0; // 1: columns of fixed width
    int startLine = 1;
    int headerLine = 0;
    int delimiter = 0; // 0 TAB, 1 COMMA, 2 SPACE
    wchar_t quotation = L'"';
    int continuousDelimiters = 0;
    std::vector<TextInputItem> items;
};

// Names the file uses, by index (compared exactly).
extern const wchar_t* const kTextInputKindNames[2];
extern const wchar_t* const kTextInputDelimiterNames[3];
extern const wchar_t* const kTextInputItemNames[14];

// The application's text-import manager as the settings file uses it: two lists, kind 0 tool
// offsets and kind 1 work coordinates.
class TextInputFormatStore {
public:
    virtual ~TextInputFormatStore() = default;
    virtual void ClearFormats(int kind) = 0;
    virtual void AddFormat(int kind, const TextInputFormat& format) = 0;
    virtual const std::vector<TextInputFormat>& Formats(int kind) const = 0;
};
