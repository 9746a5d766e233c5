#include "simstudiores/KernelTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace {

// The kernel finds an id only in a table sorted by id; a second entry of an id would never be read.
TEST(KernelTexts, TablesAreSortedWithoutRepeatsAndEveryTextIsSet) {
    for (const simstudiores::KernelTextTable table :
         {simstudiores::KernelLabelTexts(), simstudiores::KernelMessageTexts()}) {
        ASSERT_GT(table.count, 0u);
        for (std::size_t i = 0; i < table.count; ++i) {
            ASSERT_NE(table.entries[i].text, nullptr);
            EXPECT_GT(std::strlen(table.entries[i].text), 0u) << table.entries[i].id;
            if (i > 0) {
                EXPECT_LT(table.entries[i - 1].id, table.entries[i].id);
            }
        }
    }
    EXPECT_LT(simstudiores::KernelMessageTexts().entries[0].id, 0); // message numbers are negative
}

// The report passes two reals to each time-pair label, and the cells' formats expect the kinds the
// report hands them: a label with other placeholders would print garbage.
TEST(KernelTexts, ReportLabelsTakeTheValuesTheReportPasses) {
    const struct {
        std::int32_t id;
        const char* placeholders;
    } cases[] = {
        {227, "s"},  {228, "dd"},   {235, "fff"}, {239, "d"},      {245, "ff"},  {247, "ff"},
        {250, "ff"}, {252, "ddf"},  {253, "df"},  {269, "dfdfdf"}, {9058, "ff"}, {9062, "f"},
        {9109, "f"}, {9110, "fff"}, {504, "fff"}, {9112, ""},      {721, ""},    {9303, "d"},
        {9066, "d"}, {9067, "d"},   {9070, "fff"}, {9071, "fff"},
        // The hole list's column titles, its check values and the hole-check report's own lines.
        {720, ""},   {722, ""},     {9201, ""},   {9202, ""},      {9203, ""},   {9204, ""},
        {9205, ""},  {9206, ""},    {9207, ""},   {9208, ""},      {9211, ""},   {9212, ""},
        {9213, ""},  {9218, ""},    {9219, ""},   {9220, ""},      {9216, "f"},  {9217, "f"},
        {702, ""},   {703, ""},     {704, ""},    {9510, ""},      {9511, ""},   {9512, ""},
        {9513, ""},  {9514, ""},
        // Notes of the run: compensation, constant surface speed, position offsets, picks, the
        // program format check and the tool profile; without a text the message list shows "unknown".
        {9027, "f"}, {9028, ""},    {9056, "f"},  {9057, "f"},     {9063, "f"},  {9300, ""},
        {9151, "fff"}, {9152, "fff"}, {9153, "f"}, {9400, ""},     {9410, ""},
    };
    const simstudiores::KernelTextTable table = simstudiores::KernelLabelTexts();
    for (const auto& c : cases) {
        const char* text = nullptr;
        for (std::size_t i = 0; i < table.count; ++i)
            if (table.entries[i].id == c.id) text = table.entries[i].text;
        ASSERT_NE(text, nullptr) << c.id;
        std::string kinds;
        for (const char* p = std::strchr(text, '%'); p; p = std::strchr(p + 1, '%')) {
            const char* q = p + 1;
            while (*q && std::strchr("0123456789.-+ l", *q))
                ++q;
            kinds += *q == 's' ? 's' : *q == 'd' ? 'd' : *q == 'f' ? 'f' : '?';
            p = q;
        }
        EXPECT_EQ(kinds, c.placeholders) << c.id << ": " << text;
    }
}

// The cutting-load CSV writes this label as its first line, unformatted, over rows of five fields.
TEST(KernelTexts, CuttingLoadHeaderNamesTheFiveColumns) {
    const simstudiores::KernelTextTable table = simstudiores::KernelLabelTexts();
    const char* text = nullptr;
    for (std::size_t i = 0; i < table.count; ++i)
        if (table.entries[i].id == 1524) text = table.entries[i].text;
    ASSERT_NE(text, nullptr);
    const std::string header(text);
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), 4) << header;
    EXPECT_EQ(header.find('%'), std::string::npos) << header;
}

} // namespace
