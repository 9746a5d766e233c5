// The machine's NC code-list file: where it is looked for, its header and codes, and what the list
// shows in each column.
#include "simstudio/nceditor/NcCodeListFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The directory name contains the process id, which keeps test programs running at the same time
// out of each other's files. Tests within one process use the same name in turn, so each has to
// remove the directory when it ends.
class NcCodeListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("nccodelist-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Writes the code list beside "machine.mch" and returns the machine path.
    std::wstring WriteList(const std::string& xml) {
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before a test reads it. The machine file itself is not
        // created; its path is enough to find the list.
        std::ofstream(m_dir / "machine.xml") << xml;
        return (m_dir / "machine.mch").wstring();
    }

    fs::path m_dir;
};

// The gaps and odd spellings are part of the data. The header omits keys such as PosFunction and
// WidthNcCode so that defaults show, the second code is written in mixed case without group and
// note, and the third has no function.
const char* const kThreeCodes = R"(<?xml version="1.0" encoding="UTF-8"?>
<NcCodeList>
  <Header>
    <FontSize>12</FontSize>
    <NameNcCode>Code</NameNcCode>
    <NameFunction>Function</NameFunction>
    <NameGroup>Group</NameGroup>
    <NameNote>Note</NameNote>
    <ShowGroup>0</ShowGroup>
    <PosNcCode>3</PosNcCode>
    <PosNote>0</PosNote>
    <WidthFunction>200</WidthFunction>
  </Header>
  <G00><NcCode>G00</NcCode><Function>Rapid</Function><Group>01</Group><Note>modal</Note></G00>
  <g01><NCCODE>G01</NCCODE><function>Linear</function></g01>
  <M30><NcCode>M30</NcCode><Note>end, rewind</Note></M30>
</NcCodeList>
)";

TEST(NcCodeListPath, MachineExtensionBecomesXmlAndNoMachineGivesNoPath) {
    EXPECT_EQ(CNcCodeListFile::PathForMachine(L"/data/mc/vert.mch"), L"/data/mc/vert.xml");
    // The dot belongs to the directory "mc.v2" and not to an extension, so ".xml" is appended to
    // "vert" and the directory stays whole.
    EXPECT_EQ(CNcCodeListFile::PathForMachine(L"/data/mc.v2/vert"), L"/data/mc.v2/vert.xml");
    EXPECT_EQ(CNcCodeListFile::PathForMachine(L""), L"");
    CNcCodeListFile none(L"");
    EXPECT_EQ(none.Read(), 0);
    EXPECT_EQ(none.IsLoaded(), 0);
}

TEST_F(NcCodeListFileTest, HeaderAndCodesAreReadWithDefaultsForMissingKeys) {
    CNcCodeListFile file(WriteList(kThreeCodes));
    ASSERT_EQ(file.Read(), 1);
    // The header counts as a section: one header and three codes give 4, while Codes() holds the
    // three codes.
    EXPECT_EQ(file.SectionCount(), 4u);
    EXPECT_EQ(file.FontSize(), 12);
    EXPECT_EQ(file.Heading(CNcCodeListFile::kCode), L"Code");
    EXPECT_EQ(file.Heading(CNcCodeListFile::kNote), L"Note");
    EXPECT_EQ(file.IsShown(CNcCodeListFile::kGroup), 0);
    EXPECT_EQ(file.IsShown(CNcCodeListFile::kFunction), 1);
    EXPECT_EQ(file.Position(CNcCodeListFile::kCode), 3);
    // The header gives no position for the function column, so 1 is its default. In the same way
    // 80 is the default width of the code column and 120 that of the note column.
    EXPECT_EQ(file.Position(CNcCodeListFile::kFunction), 1);
    EXPECT_EQ(file.Position(CNcCodeListFile::kNote), 0);
    EXPECT_EQ(file.Width(CNcCodeListFile::kCode), 80);
    EXPECT_EQ(file.Width(CNcCodeListFile::kFunction), 200);
    EXPECT_EQ(file.Width(CNcCodeListFile::kNote), 120);
    ASSERT_EQ(file.Codes().size(), 3u);
    // Keys are found ignoring case; missing keys give empty texts; commas stay in the text.
    EXPECT_EQ(file.Codes()[1].texts[CNcCodeListFile::kCode], L"G01");
    EXPECT_EQ(file.Codes()[1].texts[CNcCodeListFile::kFunction], L"Linear");
    EXPECT_EQ(file.Codes()[1].texts[CNcCodeListFile::kGroup], L"");
    EXPECT_EQ(file.Codes()[2].texts[CNcCodeListFile::kNote], L"end, rewind");
}

TEST_F(NcCodeListFileTest, CellsFollowTheColumnPositionsOfTheFile) {
    CNcCodeListFile file(WriteList(kThreeCodes));
    ASSERT_EQ(file.Read(), 1);
    NcCodeListColumns columns;
    columns.TakeFrom(file);
    // A subitem is matched with a column's position, not with the field's number. The code was
    // given position 3, so {0, 3} yields "G00", and the note at position 0 answers {0, 0}. Rows -1
    // and 3 and position 7 lie outside the list and give empty text.
    struct Case {
        long row, subItem;
        const wchar_t* text;
    } cases[] = {
        {0, 3, L"G00"}, {0, 1, L"Rapid"}, {0, 0, L"modal"},
        // The group column is hidden but keeps its position 2.
        {0, 2, L"01"}, {2, 0, L"end, rewind"}, {3, 3, L""}, {-1, 3, L""}, {0, 7, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NcCodeListColumns::CellText(file, columns, c.row, c.subItem), c.text) << c.row << "," << c.subItem;
}

TEST_F(NcCodeListFileTest, HiddenColumnLeavesItsPositionToTheShownOne) {
    // The code column is hidden at its default position 0, which the function column now takes.
    CNcCodeListFile file(WriteList(R"(<NcCodeList>
  <Header><ShowNcCode>0</ShowNcCode><PosFunction>0</PosFunction><PosGroup>1</PosGroup><PosNote>2</PosNote></Header>
  <G00><NcCode>G00</NcCode><Function>Rapid</Function><Group>01</Group><Note>modal</Note></G00>
</NcCodeList>)"));
    ASSERT_EQ(file.Read(), 1);
    NcCodeListColumns columns;
    columns.TakeFrom(file);
    // Code and function both claim position 0 here, and the shown one wins. In the test before,
    // the hidden group had position 2 to itself and still supplied its text.
    EXPECT_EQ(NcCodeListColumns::CellText(file, columns, 0, 0), L"Rapid");
    EXPECT_EQ(NcCodeListColumns::CellText(file, columns, 0, 1), L"01");
    EXPECT_EQ(NcCodeListColumns::CellText(file, columns, 0, 2), L"modal");
}

TEST_F(NcCodeListFileTest, DefaultColumnsBeforeTheFileAndWhenItIsMissingOrForeign) {
    NcCodeListColumns fresh;
    // This order is not the one a file falls back on: fresh columns put the group at 1 and the
    // function at 2, whereas a read file without PosFunction places the function at 1.
    const int order[] = {CNcCodeListFile::kCode, CNcCodeListFile::kGroup, CNcCodeListFile::kFunction,
                         CNcCodeListFile::kNote};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(fresh.Columns()[i].field, order[i]);
        EXPECT_EQ(fresh.Columns()[i].position, static_cast<long>(i));
        EXPECT_EQ(fresh.Columns()[i].shown, 1);
    }
    const std::string cases[] = {
        "",                                                          // no file at all
        "\n",                                                        // an empty file
        "<Other><Header><NameNcCode>X</NameNcCode></Header><A><NcCode>G1</NcCode></A></Other>",
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Removing a file that does not exist is no error, so the first pass gets through here as
        // well.
        fs::remove(m_dir / "machine.xml");
        // The first case takes the path without calling WriteList, so no list exists beside the
        // machine. The last case has a header and a code under a foreign root element, and neither
        // may be taken over.
        const std::wstring machine = i == 0 ? (m_dir / "machine.mch").wstring() : WriteList(cases[i]);
        CNcCodeListFile file(machine);
        file.Read();
        EXPECT_TRUE(file.Codes().empty()) << i;
        EXPECT_EQ(file.Heading(CNcCodeListFile::kCode), L"") << i;
        EXPECT_EQ(file.Width(CNcCodeListFile::kFunction), 120) << i;
        EXPECT_EQ(file.Position(CNcCodeListFile::kNote), 3) << i;
        EXPECT_EQ(file.FontSize(), -1) << i;
        EXPECT_EQ(NcCodeListColumns::CellText(file, fresh, 0, 0), L"") << i;
    }
}

TEST_F(NcCodeListFileTest, OnlyTheHeaderGivesNoRows) {
    // The section is named "Head", yet its font size is read and it yields no code row, so being
    // called "Header" is not what makes a section the header. The size 0 also stays distinct from
    // the -1 that stands for no size read.
    CNcCodeListFile file(WriteList("<NcCodeList><Head><FontSize>0</FontSize></Head></NcCodeList>"));
    EXPECT_EQ(file.Read(), 1);
    EXPECT_EQ(file.SectionCount(), 1u);
    EXPECT_EQ(file.FontSize(), 0);
    EXPECT_TRUE(file.Codes().empty());
}

} // namespace
