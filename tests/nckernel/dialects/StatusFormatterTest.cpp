// The controller status formatters: how each spells modal words, offset words and their texts, and
// the one formatter the machine definition installs.

#include "nckernel/dialects/StatusFormatter.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

enum class Op { Modal, DiameterWord, LengthWord, DiameterText, LengthText, LengthComp };

struct FormatCase {
    int controller;
    Op op;
    wchar_t letter;
    double value;
    const wchar_t* word; // offset texts: the word text handed in
    const wchar_t* want;
    const wchar_t* wordAfter; // the caller's word text afterwards (null: unchanged)
};

std::wstring RunFormat(CStatus& f, const FormatCase& c, std::wstring& word) {
    wchar_t out[kStatusFormatLength];
    std::wcscpy(out, L"kept");
    wchar_t buffer[kStatusFormatLength] = {};
    std::wcsncpy(buffer, c.word != nullptr ? c.word : L"", kStatusFormatLength - 1);
    switch (c.op) {
    case Op::Modal: f.FormatModalWord(out, c.letter, static_cast<long>(c.value), 10); break;
    case Op::DiameterWord: f.FormatDiameterOffsetWord(out, c.letter, static_cast<long>(c.value), 10); break;
    case Op::LengthWord: f.FormatLengthOffsetWord(out, c.letter, static_cast<long>(c.value), 10); break;
    case Op::DiameterText: f.FormatDiameterOffsetText(out, buffer, c.value); break;
    case Op::LengthText: f.FormatLengthOffsetText(out, buffer, c.value); break;
    case Op::LengthComp: f.FormatLengthCompWord(out, c.letter, c.value, 4); break;
    }
    word = buffer;
    return out;
}

TEST(StatusFormatterTest, EachControllerSpellsItsWords) {
    const FormatCase cases[] = {
        // The default, for every controller that has no formatter of its own.
        {1, Op::Modal, L'G', 1, nullptr, L"G1", nullptr},
        {1, Op::Modal, L'G', 49, nullptr, L"G49", nullptr},
        {1, Op::DiameterWord, L'D', 3, nullptr, L"D3", nullptr},
        {1, Op::LengthWord, L'H', 5, nullptr, L"H5", nullptr},
        {1, Op::DiameterText, 0, 2.5, L"D03", L"D03/2.5000", L"D03"},
        {1, Op::LengthText, 0, 100, L"H5", L"H5/100.0000", L"H5"},
        {1, Op::LengthText, 0, 0, L"H0", L"H0/0.0000", L"H0"},
        {1, Op::LengthComp, L'G', 43.1, nullptr, L"G43.1", nullptr},
        {1, Op::LengthComp, L'G', 43, nullptr, L"G43", nullptr},
        {1, Op::DiameterText, 0, 1e300, L"D1", L"D1/0.0000", L"D1"}, // unprintable values show as 0
        // Siemens: no G49, length offsets are D words, H0 shows no value.
        {28, Op::Modal, L'G', 49, nullptr, L"kept", nullptr},
        {28, Op::Modal, L'G', 40, nullptr, L"G40", nullptr},
        {28, Op::LengthText, 0, 100, L"H5", L"D5/100.0000", L"D5"},
        {28, Op::LengthText, 0, 7, L"H0", L"D0", L"D0"},
        {28, Op::DiameterText, 0, 2.5, L"D3", L"D3/2.5000", L"D3"},
        {28, Op::LengthComp, L'G', 43.4, nullptr, L"", nullptr},
        // Heidenhain: L and C for the moves, nothing for other G words, R and L offsets.
        {25, Op::Modal, L'G', 0, nullptr, L"L0", nullptr},
        {25, Op::Modal, L'G', 1, nullptr, L"L1", nullptr},
        {25, Op::Modal, L'G', 2, nullptr, L"C2", nullptr},
        {25, Op::Modal, L'G', 3, nullptr, L"C3", nullptr},
        {25, Op::Modal, L'G', 40, nullptr, L"kept", nullptr},
        {25, Op::Modal, L'M', 3, nullptr, L"M3", nullptr},
        {25, Op::Modal, L'S', 3, nullptr, L"kept", nullptr},
        {25, Op::DiameterText, 0, 2.5, L"D3", L"R3/2.5000", L"R3"},
        {25, Op::LengthText, 0, 50, L"H2", L"L2/50.0000", L"L2"},
        {25, Op::LengthComp, L'G', 43.1, nullptr, L"", nullptr},
        {25, Op::DiameterWord, L'D', 3, nullptr, L"D3", nullptr},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.controller << " " << static_cast<int>(c.op) << " " << c.value);
        std::unique_ptr<CStatus> f(CreateStatusFormatter(c.controller));
        std::wstring word;
        EXPECT_EQ(RunFormat(*f, c, word), c.want);
        if (c.wordAfter != nullptr) {
            EXPECT_EQ(word, c.wordAfter);
        }
    }
}

TEST(StatusFormatterTest, ControllerIdChoosesTheFormatter) {
    const struct {
        int id;
        const std::type_info& type;
    } cases[] = {{25, typeid(CHidenhainStatus)}, {28, typeid(CSiemensStatus)}, {1, typeid(CStatus)},
                 {0, typeid(CStatus)},           {26, typeid(CStatus)},         {-28, typeid(CStatus)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<CStatus> f(CreateStatusFormatter(c.id));
        EXPECT_EQ(typeid(*f), c.type);
    }
    // The kernel's formatter is replaced, never added to; without one the default formats.
    InstallStatusFormatter(28);
    EXPECT_EQ(typeid(StatusFormatter()), typeid(CSiemensStatus));
    InstallStatusFormatter(25);
    EXPECT_EQ(typeid(StatusFormatter()), typeid(CHidenhainStatus));
    DestroyStatusFormatter();
    EXPECT_EQ(typeid(StatusFormatter()), typeid(CStatus));
}

} // namespace
