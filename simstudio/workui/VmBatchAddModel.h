// The component batch add without the toolkit: the six file types with their descriptions and name
// patterns, the matching files of a folder in case-blind name order, and the full paths of the
// ticked ones.
#pragma once

#include <array>
#include <string>
#include <vector>

class VmBatchAddModel {
public:
    static constexpr int kTypes = 6;
    // The file-type strings of the types 0 to 5, by string id.
    static constexpr std::array<unsigned, kTypes> kTypeStrings = {32791, 32795, 32792, 32794, 32930, 32940};

    // `typeTexts` are the six file-type strings (first line, then "description|patterns|").
    explicit VmBatchAddModel(std::array<std::wstring, kTypes> typeTexts) : m_texts(std::move(typeTexts)) {}

    // The text after a string's first line feed up to the next one.
    static std::wstring SecondLine(const std::wstring& text);
    std::wstring Description(int type) const;
    // The name patterns of a type in order; one empty pattern when the string has none.
    std::vector<std::wstring> Patterns(int type) const;
    // Whether a file name matches a pattern of '*' and '?', without regard to case.
    static bool Matches(const std::wstring& name, const std::wstring& pattern);

    // Lists the folder's files (not folders) for the type: once per matching pattern, sorted by
    // name without regard to case. Empty for an empty or missing folder or a type outside 0-5.
    void Fill(const std::wstring& folder, int type);
    const std::vector<std::wstring>& Files() const { return m_files; }

    // The full path of each ticked row (row order), the folder and the name joined.
    std::vector<std::wstring> ChosenPaths(const std::wstring& folder, const std::vector<bool>& ticked) const;
    static std::wstring Join(const std::wstring& folder, const std::wstring& name);

private:
    std::array<std::wstring, kTypes> m_texts;
    std::vector<std::wstring> m_files;
};
