// The DXF group-code reader: pairs into the four sections, the section state machine and the
// failures of malformed files.
#include "nckernel/dxf/DxfReader.h"

#include "common/QxFile.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <string>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, std::wstring>>;

// Flattens the elements into code and value pairs, so that one comparison covers the number of
// pairs, their order, the codes and the untrimmed text.
Pairs PairsOf(const CDxfElements& e) {
    Pairs out;
    for (const CDxfElement& x : e.items)
        out.emplace_back(x.code, x.value);
    return out;
}

class DxfReaderTest : public NcKernelTest {
protected:
    // Each call overwrites the same in.dxf and reuses the one reader of the fixture, so a second
    // call in a test also shows what Read clears from the previous drawing.
    int32_t ReadText(const std::string& text) { return m_reader.Read(WriteFile("in.dxf", text).c_str()); }
    CDxfReader m_reader;
};

TEST_F(DxfReaderTest, SectionsKeepVariablesTablesBlocksAndEntities) {
    // Codes right-aligned in three columns, CR LF line ends, and no line feed after EOF.
    const std::string text =
        "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  1\r\ndropped\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n"
        "  9\r\n$EXTMIN\r\n 10\r\n1.5\r\n 20\r\n-2\r\n 30\r\n0\r\n  0\r\nENDSEC\r\n"
        "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLAYER\r\n 70\r\n2\r\n"
        "  0\r\nLAYER\r\n  2\r\nWALLS\r\n 62\r\n1\r\n  0\r\nENDTAB\r\n"
        "  0\r\nTABLE\r\n  2\r\nNOSUCH\r\n  0\r\nNOSUCH\r\n  2\r\nSKIPPED\r\n  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n"
        "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  2\r\nB1\r\n  0\r\nLINE\r\n  8\r\n0\r\n"
        "  0\r\nENDBLK\r\n  8\r\n0\r\n  0\r\nBLOCK\r\n  2\r\nEMPTY\r\n  0\r\nENDSEC\r\n"
        "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n1\r\n  0\r\nCIRCLE\r\n"
        " 40\r\n2\r\n  0\r\nENDSEC\r\n  0\r\nEOF";
    const std::wstring path = WriteFile("in.dxf", text);
    ASSERT_EQ(m_reader.Read(path.c_str()), 0);
    EXPECT_EQ(m_reader.path, path);

    const CDxfVariables& vars = m_reader.sections.header.GetCollection(0);
    // Two variables, although the section holds a pair 1/dropped before its first code 9: a pair
    // with no variable to belong to is discarded.
    ASSERT_EQ(vars.Count(), 2u);
    EXPECT_EQ(vars.items[0].name, L"$ACADVER");
    // The code 9 pair supplies the name and is not repeated among the elements, unlike the code 2
    // pair of a table entry or a block below.
    EXPECT_EQ(PairsOf(vars.items[0].elements), (Pairs{{1, L"AC1015"}}));
    ASSERT_NE(vars.Find(L"$EXTMIN"), nullptr);
    EXPECT_EQ(PairsOf(vars.Find(L"$EXTMIN")->elements), (Pairs{{10, L"1.5"}, {20, L"-2"}, {30, L"0"}}));
    EXPECT_EQ(vars.Find(L"$extmin"), nullptr);

    // The nine table collections are there whatever the file holds; this one names only LAYER and
    // an unknown table.
    ASSERT_EQ(m_reader.sections.tables.collections.size(), 9u);
    EXPECT_EQ(FindDxfTableIndex(L"LAYER"), 4);
    EXPECT_EQ(FindDxfTableIndex(L"layer"), -1);
    const CDxfTables& layers = m_reader.sections.tables.GetCollection(4);
    EXPECT_EQ(layers.name, L"LAYER");
    // Pairs between the table's name and its first entry belong to the table itself. The 2/LAYER
    // pair was used up as the name, which leaves 70.
    EXPECT_EQ(PairsOf(layers.headerElements), (Pairs{{70, L"2"}}));
    ASSERT_EQ(layers.Count(), 1u);
    EXPECT_EQ(layers.items[0].name, L"WALLS");
    EXPECT_EQ(PairsOf(layers.items[0].elements), (Pairs{{2, L"WALLS"}, {62, L"1"}}));
    // The unknown table NOSUCH must vanish with its entry instead of landing in one of the other
    // collections.
    for (const CDxfTables& t : m_reader.sections.tables.collections) {
        // Comparing addresses works because GetCollection returns a reference into this same
        // vector, not a copy.
        if (&t == &layers) continue;
        EXPECT_EQ(t.Count(), 0u);
    }
    EXPECT_THROW(m_reader.sections.tables.GetCollection(9), std::out_of_range);

    const CDxfBlocks& blocks = m_reader.sections.blocks.GetCollection(0);
    // EMPTY has no ENDBLK; the ENDSEC that follows closes it, and it still counts.
    ASSERT_EQ(blocks.Count(), 2u);
    EXPECT_EQ(blocks.items[0].name, L"B1");
    // ENDBLK does not become an entity. Its 0 pair and the layer after it go to the block's own
    // elements, while the 8 of the LINE stays with that line.
    EXPECT_EQ(PairsOf(blocks.items[0].elements), (Pairs{{2, L"B1"}, {0, L"ENDBLK"}, {8, L"0"}}));
    ASSERT_EQ(blocks.items[0].entities.Count(), 1u);
    EXPECT_EQ(blocks.items[0].entities.items[0].name, L"LINE");
    EXPECT_EQ(PairsOf(blocks.items[0].entities.items[0].elements), (Pairs{{8, L"0"}}));
    EXPECT_EQ(blocks.items[1].entities.Count(), 0u);

    const CDxfEntities& entities = m_reader.sections.entities.GetCollection(0);
    ASSERT_EQ(entities.Count(), 2u);
    EXPECT_EQ(entities.items[1].name, L"CIRCLE");
    EXPECT_EQ(PairsOf(entities.items[0].elements), (Pairs{{8, L"0"}, {10, L"1"}}));
    EXPECT_EQ(entities.ItemAt(2), entities.items.end());
    // Index 2 equals the count, the first position past the end: ItemAt answers with the end
    // iterator, GetItem with null, as it does for a negative index.
    EXPECT_EQ(entities.GetItem(2), nullptr);
    EXPECT_EQ(entities.GetItem(-1), nullptr);
}

TEST_F(DxfReaderTest, MalformedFilesFailWithoutLosingFinishedItems) {
    // The text stops with the POINT still open. An entity is stored when the next 0 pair closes
    // it, so a case that adds such a pair keeps 2, and one that breaks off earlier keeps only the
    // LINE.
    const std::string entities = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n0\nPOINT\n8\nB\n";
    const struct {
        const char* what;
        std::string text;
        int32_t result;
        // Entities in the reader after the call, whether it succeeded or failed. A lone code line
        // without its value gives 1, since the POINT was never closed.
        size_t entitiesKept;
    } cases[] = {
        {"empty file", "", -300, 0},
        {"end marker only", "0\nEOF\n", 0, 0},
        {"lower-case end marker", entities + "0\neof\n", -300, 2},
        {"odd number of lines", entities + "0\n", -300, 1},
        {"no end marker", entities + "0\nENDSEC\n", -300, 2},
        {"carriage returns alone", "0\rSECTION\r2\rENTITIES\r0\rEOF\r", -300, 0},
        {"a section opened inside another", entities + "2\nTABLES\n0\nEOF\n", -300, 1},
        {"a layer named like a section",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nHEADER\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n", -300, 0},
        {"pairs outside sections are dropped", "5\nx\n0\nJUNK\n" + entities + "0\nENDSEC\n9\n$X\n0\nEOF\n", 0, 2},
        {"a second SECTION without ENDSEC", "0\nSECTION\n0\nSECTION\n2\nENTITIES\n0\nEOF\n", 0, 0},
        {"unknown section skipped", "0\nSECTION\n2\nOBJECTS\n0\nLINE\n8\nA\n0\nENDSEC\n0\nEOF\n", 0, 0},
    };
    // The order matters for one more check: "no end marker" leaves 2 entities, and the next case
    // expects 0, so a malformed file too starts from cleared sections.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadText(c.text), c.result);
        EXPECT_EQ(m_reader.sections.entities.GetCollection(0).Count(), c.entitiesKept);
        // The path is set only by a successful read, so an empty path marks a drawing that was not
        // read to its end.
        EXPECT_EQ(m_reader.path.empty(), c.result != 0);
        EXPECT_EQ(m_reader.sections.tables.collections.size(), 9u);
    }
}

TEST_F(DxfReaderTest, ValuesStayTextAndCodesFollowTheLibraryConversion) {
    // Non-numeric, signed and padded codes; a value of spaces keeps them, an empty value stays empty.
    // A code that converts to 0 without being "0" renames the entity instead of starting another.
    ASSERT_EQ(ReadText("0\nSECTION\n2\nENTITIES\n0\nLINE\nabc\nx\n+10\n1e3\n  -20\t\n   \n 30\n\n00\nRENAMED\n"
                       "0\nENDSEC\n0\nEOF\n"),
              0);
    const CDxfEntities& e = m_reader.sections.entities.GetCollection(0);
    ASSERT_EQ(e.Count(), 1u);
    EXPECT_EQ(e.items[0].name, L"RENAMED");
    // Neither abc/x nor 00/RENAMED shows up here: both codes convert to 0 and go to the name,
    // where the later one wins.
    EXPECT_EQ(PairsOf(e.items[0].elements), (Pairs{{10, L"1e3"}, {-20, L"   "}, {30, L""}}));
}

TEST_F(DxfReaderTest, CodesAndIntegersBeyondThirtyTwoBitsSaturate) {
    // 2^32 + 10 must not wrap onto group 10, nor 2^32 + 8 onto the 3-D polyline flag.
    ASSERT_EQ(ReadText("0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n4294967306\na\n-4294967306\nb\n"
                       "99999999999999999999999\nc\n2147483647\nd\n-2147483648\ne\n0\nENDSEC\n0\nEOF\n"),
              0);
    const CDxfEntities& e = m_reader.sections.entities.GetCollection(0);
    ASSERT_EQ(e.Count(), 1u);
    // The minimum is written as a subtraction because 2147483648 does not fit an int, so negating
    // that literal would not give an int constant.
    constexpr int kMax = 2147483647, kMin = -2147483647 - 1;
    // The values d and e sit exactly on the limits and are kept as they are; a, b and c lie beyond
    // them and are clamped to the nearer one.
    EXPECT_EQ(PairsOf(e.items[0].elements),
              (Pairs{{kMax, L"a"}, {kMin, L"b"}, {kMax, L"c"}, {kMax, L"d"}, {kMin, L"e"}}));

    const struct {
        const wchar_t* text;
        int32_t value;
    } values[] = {{L"4294967304", kMax}, {L"-4294967304", kMin}, {L"  -12x", -12}, {L"2147483648", kMax}};
    for (const auto& v : values) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(v.text)));
        const std::wstring text = v.text;
        // The 7 is the fallback for a missing value and must not appear here. Text such as "
        // -12x" is read up to the first character that is no digit.
        EXPECT_EQ(DxfIntOf(&text, 7), v.value);
    }
    EXPECT_EQ(DxfIntOf(nullptr, 7), 7);
}

TEST_F(DxfReaderTest, AFailedOpenKeepsTheEarlierDrawing) {
    ASSERT_EQ(ReadText("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n0\nENDSEC\n0\nEOF\n"), 0);
    const std::wstring first = m_reader.path;
    // A file that cannot be opened gives -5, not the -300 of malformed content. Opening has to
    // come before clearing, or the earlier drawing would be lost.
    EXPECT_EQ(m_reader.Read((m_dir / "missing.dxf").wstring().c_str()), -5);
    EXPECT_EQ(m_reader.Read(L""), -5);
    EXPECT_EQ(m_reader.Read(nullptr), -5);
    EXPECT_EQ(m_reader.path, first);
    EXPECT_EQ(m_reader.sections.entities.GetCollection(0).Count(), 1u);
    // A second successful read starts from cleared sections.
    ASSERT_EQ(ReadText("0\nEOF\n"), 0);
    EXPECT_EQ(m_reader.sections.entities.GetCollection(0).Count(), 0u);
}

TEST_F(DxfReaderTest, TablesWithoutEndLoseOnlyTheirEntryInProgress) {
    ASSERT_EQ(ReadText("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n0\nLAYER\n2\nB\n"
                       "0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nDASHED\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n"),
              0);
    const CDxfTables& layers = m_reader.sections.tables.GetCollection(FindDxfTableIndex(L"LAYER"));
    // The second LAYER entry closed A. B was still open when the next TABLE arrived without an
    // ENDTAB, so B is dropped.
    ASSERT_EQ(layers.Count(), 1u);
    EXPECT_EQ(layers.items[0].name, L"A");
    // The missing ENDTAB does not harm the table that follows: LTYPE is read as usual.
    const CDxfTables& types = m_reader.sections.tables.GetCollection(FindDxfTableIndex(L"LTYPE"));
    ASSERT_EQ(types.Count(), 1u);
    EXPECT_EQ(types.items[0].name, L"DASHED");
}

TEST_F(DxfReaderTest, ListingsOfVariablesAndEntities) {
    ASSERT_EQ(ReadText("0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n1.5\n20\n-2\n0\nENDSEC\n"
                       "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n0\nENDSEC\n0\nEOF\n"),
              0);
    const std::wstring path = (m_dir / "dump.txt").wstring();
    {
        CQxFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CQxFile::ModeWrite | CQxFile::ModeTruncate));
        m_reader.sections.header.GetCollection(0).Dump(file);
        m_reader.sections.entities.GetCollection(0).Dump(file);
        // This table is empty and writes nothing, not even a heading; the expected text ends with
        // the entities.
        m_reader.sections.tables.GetCollection(0).Dump(file);
        // The file is closed before its bytes are read back, so buffered output cannot be missing
        // from the comparison.
        ASSERT_TRUE(file.Close());
    }
    EXPECT_EQ(ReadBytes(path), "\r\n>>> DxfVariables (1)\r\n$EXTMIN\r\n>>>>>> CDxfElements (2)\r\n10 : 1.5\r\n"
                               "20 : -2\r\n\r\n\r\n"
                               "\r\n>>> DxfEntities (1)\r\nLINE\r\n>>>>>> CDxfElements (1)\r\n8 : A\r\n\r\n\r\n");
}

TEST(DxfBitmemTest, FortyBitsInSixClearBytes) {
    CBitmem bits;
    bits.Build(40);
    // Five bytes would hold 40 bits; the expected buffer has one more.
    ASSERT_EQ(bits.ByteCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bits.Bytes()[i], 0);
    bits.Set(9);
    // Bit 9 lies in byte 9 / 8 = 1 at position 9 % 8 = 1, counted from the lowest bit, hence 0x02.
    EXPECT_EQ(bits.Bytes()[1], 0x02);
    EXPECT_TRUE(bits.Test(9));
    EXPECT_FALSE(bits.Test(8));
    // Bits outside the set are refused rather than written past the buffer.
    bits.Set(40);
    bits.Set(-1);
    // Bit 40 would fall into byte 5, which the buffer does have, so the limit is the number of
    // bits asked for and not the number of bytes.
    EXPECT_FALSE(bits.Test(40));
}

} // namespace
