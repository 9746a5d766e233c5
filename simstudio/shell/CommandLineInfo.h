// The command line: options ('/' or '-' and a name of the option table, any case) and their values,
// parsed into the numbered slots that the kernel's parameter pack carries.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct tagGUIPackParams;

class CCLInfo {
public:
    static constexpr int kFlagCount = 78;
    static constexpr int kTextCount = 8;
    static constexpr int kPathCount = 14;
    static constexpr std::size_t kTextMax = 255;
    static constexpr std::size_t kPathMax = 259;
    // Exit status of a headless start whose command line cannot be used.
    static constexpr int kUsageExit = 64;

    // `startFolder`: the folder current at start-up, against which relative paths are taken.
    explicit CCLInfo(std::wstring startFolder);

    // One option without its leading '/' or '-'.
    void ParseParamFlag(const std::string& option);
    // One argument that is not an option.
    void ParseParamNotFlag(const std::wstring& argument);
    void ParseLast(bool last);
    void MakePathsAbsolute();
    // Applies the one-argument bracket rule and fills a cleared pack.
    void FillKernelParamFields(tagGUIPackParams& pack);
    // Hands the filled pack to the kernel (guiInitParamFields): 0 accepted, -9993 or -9994 refused.
    // Defined with the kernel calls (simstudio_shell_nckernel).
    long InitKernelParamFields();

    // The argument walk: options, values and bare arguments left to right, then the paths made
    // absolute. An argument is an option only when '/' or '-' is followed by a name of the table (or
    // the program's own "headless"); "/x/t.bat" is a value.
    void ParseCommandLine(const std::vector<std::wstring>& arguments);
    // Why a headless start cannot use this command line; empty when it can.
    std::wstring HeadlessProblem() const;
    static const wchar_t* Usage();

    // The edition the flags choose (1, 2, 4, 8, 16 or 32), 0 for none.
    int ProductMode() const;
    // Batch word: 0x10000 a batch file, with 0x40000 a report descriptor; 0x20000 batch mode.
    std::uint32_t BatchWord() const;

    int m_nPending = -1;
    std::int32_t m_lValue[2] = {};
    double m_dValue[4] = {};
    std::array<std::int16_t, kFlagCount> m_bFlag{};
    std::array<std::wstring, kTextCount> m_szText;
    std::array<std::wstring, kPathCount> m_szPath;
    int m_nBracketCount[2] = {}; // arguments taken by fm_in_tp and fm_in
    int m_nCompletedBracket = -1;
    bool m_bShowSplash = true;
    bool m_bHeadless = false;
    std::wstring m_strStartFolder;

private:
    void TakeBracketArgument(int form, const std::wstring& argument);
    void TakeBareArgument(const std::wstring& argument);
    void NoteProblem(const std::wstring& what);

    std::vector<std::wstring> m_problems; // what a headless start refuses
};

// Reads the first line of a regular file (within 4 KB); false when it cannot be read. The format:
// 1 for the old headers, the major version for the versioned ones (2 when it cannot be read), -1
// for any other line.
bool CheckProjectFileHeader(const std::wstring& path, std::int32_t* format);
