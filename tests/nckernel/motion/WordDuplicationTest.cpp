// The word-duplication tables from the modal groups, and the per-word check of a block.

#include "nckernel/motion/WordDuplication.h"

#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/machinedef/NcAddressTable.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <initializer_list>
#include <vector>

namespace {

class WordDuplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAddressTable();
        CreateWordDuplicationManager();
        Group(1, {L"G00", L"G01", L"G02", L"G03"});
        Group(5, {L"G94", L"G95", L"GX"}); // a code text without a number
        Group(8, {L"G43", L"G43.4", L"G49"});
        Group(10, {L"G01", L"G70"}); // G01 belongs to two groups
        Group(3, {L"G90", L"G91", L"G090"}); // one code in two spellings, apart
        GetControllerSelection().controllerId = 1;
        FillWordDuplications();
    }
    void TearDown() override {
        DestroyWordDuplicationManager();
        ResetAddressTable();
    }
    static void ResetAddressTable() {
        for (NcModalGroup& g : GetNcAddressTable().gGroups)
            g.wordCount = 0;
    }
    static void Group(int number, std::initializer_list<const wchar_t*> words) {
        NcModalGroup& g = GetNcAddressTable().gGroups[number];
        g.wordCount = 0;
        for (const wchar_t* w : words)
            std::wcscpy(g.words[g.wordCount++], w);
    }
    // The results of one block's G words, flags cleared first.
    static std::vector<int> Block(std::initializer_list<double> codes) {
        CWordDuplication& d = GetWordDuplicationManager()->duplication;
        for (CWordDuplicationGroup& g : d.groups)
            g.metInBlock = 0;
        std::vector<int> out;
        for (double c : codes)
            out.push_back(FindWordDuplication(d, L"G", c));
        return out;
    }
};

TEST_F(WordDuplicationTest, FillsTheGroupsFromTheModalGroups) {
    const CWordDuplication& d = GetWordDuplicationManager()->duplication;
    ASSERT_EQ(d.groups[1].parts.size(), 4u);
    EXPECT_EQ(d.groups[1].parts[3].value, 3.0);
    EXPECT_EQ(d.groups[8].parts[1].value, 43.4);
    EXPECT_EQ(d.groups[1].inUse, 1);
    EXPECT_EQ(d.groups[2].inUse, 0);
    // "GX" holds no number: it takes no part rather than standing for G0.
    ASSERT_EQ(d.groups[5].parts.size(), 2u);
}

TEST_F(WordDuplicationTest, BlocksOfCodes) {
    struct Case {
        std::initializer_list<double> codes;
        std::vector<int> want;
    } cases[] = {
        {{0, 1}, {0, -1}},                                // two codes of group 1
        {{0, 0}, {0, -1}},                                // the same code twice
        {{0, 94}, {0, 0}},                                // G0 is no member of group 5
        {{1, 70}, {0, -1}},                               // G01 marked group 10 as well
        {{43.4, 49}, {0, -1}},    {{43.4, 43.5}, {0, 0}}, // exact values only
        {{17, 18, 1}, {0, 0, 0}},                         // codes of no group
        {{90}, {0}},              {{90, 91}, {0, -1}},    // a code spelt twice in its group is one code
    };
    for (const Case& c : cases)
        EXPECT_EQ(Block(c.codes), c.want);
}

TEST_F(WordDuplicationTest, ControllersWithoutTheTables) {
    for (int id : {25, 28}) {
        ClearWordDuplications(GetWordDuplicationManager()->duplication);
        GetControllerSelection().controllerId = id;
        FillWordDuplications();
        EXPECT_EQ(Block({0, 1}), (std::vector<int>{0, 0})) << id;
    }
}

} // namespace
