/*
 * Exercises the XML settings store from raw bytes up to edited values. The parser removes comments
 * and builds a tree of elements; CQxXML turns that tree into sections and keys, unescapes the
 * values and writes them back escaped. Load decides what follows: a missing file gives an empty
 * document that can be edited and saved, a repeated section keeps what was read before it, and a
 * damaged file leaves the document unloaded. Since a changed document is saved when it is
 * destroyed, many tests put it in an inner block and inspect the file after that block ends.
 */
#include "common/QxXML.h"
#include "common/QxXMLParser.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

namespace {

using testfiles::ReadBytes;
using testfiles::WriteBytes;

class QxXMLTest : public ::testing::Test {
protected:
    // Stores the bytes of the given text under a narrow name and returns the wide path, the form
    // that Load and ReadFile take.
    std::wstring Write(const std::string& name, const std::string& utf8) {
        WriteBytes(dir.Path(name), utf8);
        return dir.WPath(name);
    }
    // gtest builds a new fixture for each test. Documents are locals of the test body and are
    // destroyed before this member, so a save by their destructor still has its directory.
    testfiles::ScratchDir dir;
};

TEST(XmlEscaping, EscapeAndUnescapeTable) {
    struct Case {
        const wchar_t* plain;
        const wchar_t* escaped;
    };
    // Each row is checked in both directions. Blanks become references only at the ends of a text,
    // where the reader would trim them, so the two blanks inside a  b stay. Escaping the ampersand
    // lets a literal &#10; come back as text and not as a line break.
    const Case cases[] = {
        {L"<&\"'>", L"&lt;&amp;&quot;&apos;&gt;"},
        {L"a&lt;b", L"a&amp;lt;b"},
        {L"plain", L"plain"},
        {L"&&", L"&amp;&amp;"},
        {L"", L""},
        {L"a\nb", L"a&#10;b"},
        {L"a\tb\r", L"a&#9;b&#13;"},
        {L" - page - ", L"&#32;- page -&#32;"},
        {L"  ", L"&#32;&#32;"},
        {L"a  b", L"a  b"},
        {L"&#10;", L"&amp;#10;"},
        // A file name's bytes that are no UTF-8 (U+DC80..U+DCFF) and any other lone surrogate.
        {L"/m/a\xDC80z", L"/m/a&#56448;z"},
        {L"\xDCFF\xDCE9", L"&#56575;&#56553;"},
        {L"\xD800 \xDFFF", L"&#55296; &#57343;"},
        {L"&#56448;", L"&amp;#56448;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XmlEscape(c.plain), c.escaped) << c.plain;
        EXPECT_EQ(XmlUnescape(c.escaped), c.plain) << c.plain;
    }
    EXPECT_EQ(XmlUnescape(L"&#65;&nbsp;"), L"&#65;&nbsp;");
    // Only the surrogate range is a reference of the writer; the forms next to it stay text.
    EXPECT_EQ(XmlUnescape(L"&#55295;&#57344;&#056448;&#5644;"), L"&#55295;&#57344;&#056448;&#5644;");
}

TEST_F(QxXMLTest, SavesTheExactLayoutAndReadsItBack) {
    const std::wstring path = dir.WPath("settings.xml");
    {
        CQxXML xml;
        // The file does not exist yet, so the result of Load is not checked. The call is still
        // needed, because a document that was not loaded refuses changes.
        xml.Load(path.c_str());
        ASSERT_TRUE(xml.IsLoaded());
        xml.SetString(L"Common", L"Title", L"<&\"'> \u5DE5\u5177");
        xml.SetInt(L"Common", L"Width", -42);
        xml.SetString(L"Empty", L"Nothing", L"");
        xml.SetString(L"View", L"Mode", L"3");
        EXPECT_TRUE(xml.Save(path.c_str()));
        // With the flag cleared by Save, the destructor at the end of this block has nothing left
        // to write.
        EXPECT_FALSE(xml.IsModified());
    }
    // The comparison fixes the byte layout: UTF-8, CRLF line ends and two blanks per level.
    // Section Empty held only an empty value and is left out entirely, which is why its key reads
    // as the default below.
    EXPECT_EQ(ReadBytes(dir.Path("settings.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<config>\r\n"
              "  <Common>\r\n"
              "    <Title>&lt;&amp;&quot;&apos;&gt; \xE5\xB7\xA5\xE5\x85\xB7</Title>\r\n"
              "    <Width>-42</Width>\r\n"
              "  </Common>\r\n"
              "  <View>\r\n"
              "    <Mode>3</Mode>\r\n"
              "  </View>\r\n"
              "</config>\r\n");

    CQxXML xml;
    EXPECT_TRUE(xml.Load(path.c_str()));
    // Section and key names are found whatever their case. The default ? would show that the
    // lookup had missed.
    EXPECT_EQ(xml.GetString(L"COMMON", L"title", L"?"), L"<&\"'> \u5DE5\u5177");
    EXPECT_EQ(xml.GetInt(L"common", L"WIDTH", 0), -42);
    EXPECT_EQ(xml.GetString(L"Empty", L"Nothing", L"default"), L"default");
}

// Control characters are written as they are and must come back: a 0x1A byte (a value holding
// U+001A) had ended the reading of the file there, so every later key and section was lost and a
// save wrote the loss back.
TEST_F(QxXMLTest, ControlCharactersInValuesRoundTrip) {
    const std::wstring path = dir.WPath("control.xml");
    // The literal is split because b and c are hexadecimal digits: written together, \x1Ab would
    // be read as one longer number.
    const std::wstring controls = L"a\x1A" L"b\x01\x1C\x7F" L"c";
    {
        CQxXML xml;
        xml.Load(path.c_str());
        xml.SetString(L"A", L"k", controls.c_str());
        xml.SetString(L"B", L"k", L"after");
        EXPECT_TRUE(xml.Save(path.c_str()));
    }
    // The raw bytes are checked as well, since a round trip alone would also succeed if the
    // characters were written as references.
    EXPECT_NE(ReadBytes(dir.Path("control.xml")).find("<k>a\x1A" "b\x01\x1C\x7F" "c</k>\r\n"), std::string::npos);
    CQxXML xml;
    EXPECT_TRUE(xml.Load(path.c_str()));
    EXPECT_EQ(xml.GetString(L"A", L"k", L"-"), controls);
    EXPECT_EQ(xml.GetString(L"B", L"k", L"-"), L"after");
}

// The reader trims the blanks at the ends of a text and turns tabs and line breaks into spaces: a
// page header " - page - " came back trimmed, a blank-only value was dropped, a multi-line text was
// joined into one line.
TEST_F(QxXMLTest, BlanksTabsAndLineBreaksOfValuesRoundTrip) {
    struct Case {
        const wchar_t* key;
        const wchar_t* value;
        const char* written;
    };
    const Case cases[] = {
        {L"Header", L" - page - ", "&#32;- page -&#32;"},
        {L"Blanks", L"   ", "&#32;&#32;&#32;"},
        {L"Lines", L"a\nb", "a&#10;b"},
        {L"Tab", L"a\tb", "a&#9;b"},
        {L"Ends", L"\tx\r\n", "&#9;x&#13;&#10;"},
        {L"Literal", L"&#10; x", "&amp;#10; x"},
        // A path to a file whose Shift-JIS name is no UTF-8: as U+FFFD it named another file.
        {L"Folder", L"/home/u/\xDC8E\xDCA9.nc", "/home/u/&#56462;&#56489;.nc"},
    };
    const std::wstring path = dir.WPath("blanks.xml");
    {
        CQxXML xml;
        xml.Load(path.c_str());
        for (const auto& c : cases)
            xml.SetString(L"Print", c.key, c.value);
        EXPECT_TRUE(xml.Save(path.c_str()));
    }
    const std::string bytes = ReadBytes(dir.Path("blanks.xml"));
    for (const auto& c : cases) {
        // Copying character by character narrows the key correctly only because these keys are
        // plain ASCII.
        const std::string key(c.key, c.key + std::wcslen(c.key));
        // The pattern includes the indent and the line end, so the value must stand in its element
        // exactly as written, with no extra blanks around it.
        EXPECT_NE(bytes.find("    <" + key + ">" + c.written + "</" + key + ">\r\n"), std::string::npos) << key;
    }
    CQxXML xml;
    EXPECT_TRUE(xml.Load(path.c_str()));
    for (const auto& c : cases)
        EXPECT_EQ(xml.GetString(L"Print", c.key, L"missing"), c.value) << c.key;
}

TEST_F(QxXMLTest, CharacterReferencesOfAHandWrittenFileAreRead) {
    const std::wstring path = Write("refs.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                                "<config>\r\n"
                                                "  <Common>\r\n"
                                                "    <Header>&#32; - page - &#32;</Header>\r\n"
                                                "    <Blank>&#32;</Blank>\r\n"
                                                "    <Text>one&#13;&#10;two&#9;three</Text>\r\n"
                                                "    <Plain>  kept as before\t</Plain>\r\n"
                                                "    <Other>&#65;&amp;#9;</Other>\r\n"
                                                "  </Common>\r\n"
                                                "</config>\r\n");
    CQxXML xml;
    ASSERT_TRUE(xml.Load(path.c_str()));
    // Trimming comes before the references are decoded. They shield the plain blanks next to them,
    // so each side keeps two: one from the reference and one from the text.
    EXPECT_EQ(xml.GetString(L"Common", L"Header", nullptr), L"  - page -  ");
    EXPECT_EQ(xml.GetString(L"Common", L"Blank", nullptr), L" ");
    EXPECT_EQ(xml.GetString(L"Common", L"Text", nullptr), L"one\r\ntwo\tthree");
    EXPECT_EQ(xml.GetString(L"Common", L"Plain", nullptr), L"kept as before");
    // Decoding is a single pass: &amp;#9; becomes &#9; and is not turned into a tab afterwards.
    // &#65; is not among the references the reader decodes, so it stays text.
    EXPECT_EQ(xml.GetString(L"Common", L"Other", nullptr), L"&#65;&#9;");
}

TEST_F(QxXMLTest, GreaterThanSignInAValueIsText) {
    // XML allows ">" unescaped in text, so a file written by another tool or edited by hand may hold
    // one; the keys and sections after it must keep their places.
    struct Case {
        const char* what;
        const char* value;
        const wchar_t* read;
    };
    // In the last row the escaped sign and the plain one must end up as the same character, giving
    // >>.
    const Case cases[] = {
        {"comparison", "a>b", L"a>b"},
        {"at the start", ">5", L">5"},
        {"at the end", "x->", L"x->"},
        {"two of them", "a >> b", L"a >> b"},
        {"next to an escaped one", "&gt;>", L">>"},
    };
    for (const Case& c : cases) {
        const std::wstring path = Write("gt.xml", std::string("<config>\n"
                                                              "  <Common>\n"
                                                              "    <Rule>") +
                                                      c.value +
                                                      "</Rule>\n"
                                                      "    <Width>12</Width>\n"
                                                      "  </Common>\n"
                                                      "  <View>\n"
                                                      "    <Zoom>3</Zoom>\n"
                                                      "  </View>\n"
                                                      "</config>\n");
        CQxXML xml;
        ASSERT_TRUE(xml.Load(path.c_str())) << c.what;
        EXPECT_EQ(xml.GetString(L"Common", L"Rule", L"missing"), c.read) << c.what;
        EXPECT_EQ(xml.GetString(L"Common", L"Width", L"missing"), L"12") << c.what;
        EXPECT_EQ(xml.GetString(L"View", L"Zoom", L"missing"), L"3") << c.what;
    }
}

TEST_F(QxXMLTest, ReaderQuirksOfValuesAndNames) {
    // The file starts with a UTF-8 byte order mark and has a comment before the first section;
    // neither may disturb the reading.
    const std::wstring path = Write("q.xml", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n"
                                             "<config>\n"
                                             "<!-- a comment -->\n"
                                             "  <Common>\n"
                                             "    <Note>  line one\nline two\t </Note>\n"
                                             "    <Key Name>7</Key Name>\n"
                                             "    <Dup>first</Dup>\n"
                                             "    <dup>second</dup>\n"
                                             "    <Blank></Blank>\n"
                                             "    <Number>12abc</Number>\n"
                                             "    <Letters>abc</Letters>\n"
                                             "  </Common>\n"
                                             "</config>\n");
    CQxXML xml;
    ASSERT_TRUE(xml.Load(path.c_str()));
    // The blanks at the ends are trimmed and the line break inside becomes one space.
    EXPECT_EQ(xml.GetString(L"Common", L"Note", nullptr), L"line one line two");
    // An element name ends at the first blank, so the tag Key Name is stored as Key.
    EXPECT_EQ(xml.GetString(L"Common", L"Key", nullptr), L"7");
    // Names that differ only in case are the same key, and the first value is kept.
    EXPECT_EQ(xml.GetString(L"Common", L"Dup", nullptr), L"first");
    EXPECT_EQ(xml.GetString(L"Common", L"Blank", L"d"), L"d");

    struct IntCase {
        const wchar_t* key;
        long fallback;
        long value;
    };
    // The fallback stands in for a missing key only. Letters exists but has no leading digits, so
    // it gives 0 and not 5, while 12abc gives the 12 it starts with.
    const IntCase ints[] = {{L"Key", 0, 7}, {L"Number", 0, 12}, {L"Letters", 5, 0}, {L"Missing", -1, -1}};
    for (const auto& c : ints)
        EXPECT_EQ(xml.GetInt(L"Common", c.key, c.fallback), c.value) << c.key;
    EXPECT_EQ(xml.GetString(nullptr, L"Key", L"d"), L"d");
    // A null default is read as an empty text, so the result can be compared without a null check.
    EXPECT_EQ(xml.GetString(L"Common", nullptr, nullptr), L"");
}

TEST_F(QxXMLTest, DuplicatedSectionFailsAndKeepsWhatCameBefore) {
    const std::wstring path = Write("dup.xml", "<config><A><x>1</x></A><B><y>2</y></B>"
                                               "<a><z>3</z></a><C><w>4</w></C></config>");
    CQxXML xml;
    // The section a equals A when case is ignored. Reading stops there: its key z is not merged
    // into A, and section C behind it is not reached. What came before remains usable, so Load
    // returns false while IsLoaded is true.
    EXPECT_FALSE(xml.Load(path.c_str()));
    EXPECT_TRUE(xml.IsLoaded());
    EXPECT_TRUE(xml.HasReadError());
    EXPECT_EQ(xml.GetString(L"A", L"x", nullptr), L"1");
    EXPECT_EQ(xml.GetString(L"B", L"y", nullptr), L"2");
    EXPECT_EQ(xml.GetString(L"A", L"z", L"none"), L"none");
    EXPECT_EQ(xml.FindSection(L"C"), nullptr);

    std::wstring* names = nullptr;
    ASSERT_EQ(xml.GetSectionNames(names), 2u);
    // GetSectionNames hands over an array that the caller must free with delete[], which the array
    // form of unique_ptr does.
    std::unique_ptr<std::wstring[]> owned(names);
    EXPECT_EQ(names[0], L"A");
    EXPECT_EQ(names[1], L"B");
}

TEST_F(QxXMLTest, DeeplyNestedTagsLoadWithoutExhaustingTheStack) {
    // Each unclosed tag is one level deeper; freeing such a tree one level per call overflowed.
    std::string deep;
    for (int i = 0; i < 400000; ++i)
        deep += "<n>";
    const std::wstring path = Write("deep.xml", "<config><A><x>1</x></A><B>" + deep + "</config>");
    CQxXML xml;
    // The missing end tags do not count as damage: the load succeeds and section A before them can
    // be read.
    EXPECT_TRUE(xml.Load(path.c_str()));
    EXPECT_EQ(xml.GetString(L"A", L"x", nullptr), L"1");
    EXPECT_EQ(xml.FindSection(L"B"), nullptr) << "a section of empty values is no section";

    CQxXMLParser parser;
    ASSERT_TRUE(parser.ReadFile(path.c_str()));
    // The parser keeps both A and B as children of the root. B is dropped only later, when CQxXML
    // builds its sections.
    ASSERT_EQ(parser.Document().children.size(), 2u);
    // A null path counts as success and leaves a document without children.
    EXPECT_TRUE(parser.ReadFile(nullptr)) << "a second read frees the deep tree first";
    EXPECT_TRUE(parser.Document().children.empty());
}

TEST_F(QxXMLTest, ManyKeysLoadWithTheFirstOfEachNameKept) {
    std::string body = "<config><A><Key>first</Key><KEY>second</KEY><key>third</key>";
    for (int i = 0; i < 100000; ++i)
        body += "<k" + std::to_string(i) + ">" + std::to_string(i) + "</k" + std::to_string(i) + ">";
    // The closing section a repeats A and makes the load fail. The repeated keys inside A do not;
    // they are merely ignored.
    body += "</A><B><x>1</x></B><a><y>2</y></a></config>";
    CQxXML xml;
    EXPECT_FALSE(xml.Load(Write("many.xml", body).c_str())) << "section A comes twice";
    EXPECT_TRUE(xml.HasReadError());
    EXPECT_EQ(xml.GetString(L"A", L"key", nullptr), L"first");
    EXPECT_EQ(xml.GetString(L"A", L"k0", nullptr), L"0");
    // The last key is looked up in another case, to show that matching still ignores case among so
    // many keys.
    EXPECT_EQ(xml.GetString(L"A", L"K99999", nullptr), L"99999");
    EXPECT_EQ(xml.GetString(L"B", L"x", nullptr), L"1");
    EXPECT_EQ(xml.GetString(L"A", L"y", L"none"), L"none");
    size_t keys = 0;
    for (auto* k = xml.FindSection(L"A")->keys.First(); k; k = xml.FindSection(L"A")->keys.Next(k))
        ++keys;
    // The 100000 numbered keys and the one kept out of Key, KEY and key make 100001.
    EXPECT_EQ(keys, 100001u);
}

TEST_F(QxXMLTest, MissingFileGivesAUsableDocumentSavedByTheDestructor) {
    const std::wstring path = dir.WPath("new.xml");
    {
        CQxXML xml;
        // Load returns false for the missing file but remembers the path, and the destructor later
        // writes there without an explicit Save.
        EXPECT_FALSE(xml.Load(path.c_str()));
        EXPECT_TRUE(xml.IsLoaded());
        EXPECT_NE(xml.SetString(L"S", L"k", L"v"), nullptr);
    }
    CQxXML again;
    EXPECT_TRUE(again.Load(path.c_str()));
    EXPECT_EQ(again.GetString(L"S", L"k", nullptr), L"v");

    std::wstring* names = nullptr;
    CQxXML empty;
    empty.Load(dir.WPath("none.xml").c_str());
    EXPECT_EQ(empty.GetSectionNames(names), 0u);
    // With no sections no array is handed over, so there is nothing to free.
    EXPECT_EQ(names, nullptr);
}

TEST_F(QxXMLTest, OtherRootIsLoadedButReportedAndCustomRootWorks) {
    const std::wstring path = Write("jig.xml", "<jiglib><J1><Name>vise</Name></J1></jiglib>");
    CQxXML wrong;
    EXPECT_FALSE(wrong.Load(path.c_str()));
    // The text is well formed, so the document counts as loaded, but sections under an unexpected
    // root are not taken over.
    EXPECT_TRUE(wrong.IsLoaded());
    EXPECT_EQ(wrong.GetString(L"J1", L"Name", L"-"), L"-");

    CQxXML right;
    // The root name is compared during Load, so it has to be set first.
    right.SetRootName(L"jiglib");
    EXPECT_TRUE(right.Load(path.c_str()));
    EXPECT_EQ(right.GetString(L"J1", L"Name", nullptr), L"vise");
}

TEST_F(QxXMLTest, DamagedFileIsNeverOverwritten) {
    const std::string damaged = "<config><A><x>1</x></A><!-- unterminated </config>";
    const std::wstring path = Write("bad.xml", damaged);
    {
        CQxXML xml;
        EXPECT_FALSE(xml.Load(path.c_str()));
        EXPECT_FALSE(xml.IsLoaded());
        // Section A stands before the damage, yet it cannot be read either: an unterminated
        // comment fails the whole parse, unlike a repeated section.
        EXPECT_EQ(xml.GetString(L"A", L"x", L"d"), L"d");
        // The refused change leaves the document unmodified, and this keeps the destructor from
        // writing over the file.
        EXPECT_EQ(xml.SetString(L"A", L"x", L"2"), nullptr);
        EXPECT_FALSE(xml.IsModified());
    }
    EXPECT_EQ(ReadBytes(dir.Path("bad.xml")), damaged);

    // A document already in use that loads a damaged file is no longer loaded either: a change
    // after it must not reach the damaged file when the document is destroyed.
    const std::wstring good = Write("good.xml", "<config><A><x>1</x></A></config>");
    {
        CQxXML xml;
        EXPECT_TRUE(xml.Load(good.c_str()));
        EXPECT_FALSE(xml.Load(path.c_str()));
        EXPECT_FALSE(xml.IsLoaded());
        EXPECT_EQ(xml.SetString(L"A", L"x", L"2"), nullptr);
        EXPECT_FALSE(xml.IsModified());
    }
    EXPECT_EQ(ReadBytes(dir.Path("bad.xml")), damaged);

    CQxXMLParser parser;
    // A comment may not open inside another one, so this text fails although both markers seem to
    // be closed.
    EXPECT_FALSE(parser.Parse(L"<a><!-- x <!-- y --></a>"));
    EXPECT_TRUE(parser.Parse(L"<a><!-- x --><b>1</b><!-- y --></a>"));
    ASSERT_EQ(parser.Document().children.size(), 1u);
    EXPECT_EQ(parser.Document().children[0]->text, L"1");
}

// Returns the text of the first child named b, compared with case. Failure and absence come back
// as marker texts, so a table row can expect them like any other value. The text is as the parser
// holds it, with references not yet decoded.
std::wstring XmlTextOfB(const std::wstring& xml) {
    CQxXMLParser parser;
    if (!parser.Parse(xml)) return L"<failed>";
    for (const auto& child : parser.Document().children)
        if (child->name == L"b") return child->text;
    return L"<no b>";
}

TEST(XmlComments, RemovalTable) {
    struct Case {
        const wchar_t* xml;
        const wchar_t* b; // text of element b, or how the parse ended
    };
    // Dashes inside a comment do not end it; only --> does. In 1<!<!-- x -->-- y -->2 the inner
    // comment goes first, which leaves 1<!-- y -->2 and then 12. The joined opening in the row
    // marked unterminated has no end, so that parse fails. In the last row --&gt; is not an end
    // marker and stays as text.
    const Case cases[] = {
        {L"<a><b>1<!-- x -->2</b></a>", L"12"},
        {L"<a><b>1<!---->2</b></a>", L"12"},
        {L"<a><b>1<!-- - -- -->2</b></a>", L"12"},
        {L"<a><b>1<!-- x -->2<!--y-->3</b></a>", L"123"},
        // Text joined around a removed comment that opens another is removed again.
        {L"<a><b>1<!<!-- x -->-- y -->2</b></a>", L"12"},
        {L"<a><b>1<!-<!-- x -->- y -->2</b></a>", L"12"},
        {L"<a><b>1<<!-- x -->!-- y -->2</b></a>", L"12"},
        {L"<a><b>1<!-- x --><!-- y -->2</b></a>", L"12"},
        {L"<a><b>1<!-- x <!-- y -->2</b></a>", L"<failed>"},
        {L"<a><b>1<!-- x </b></a>", L"<failed>"},
        {L"<a><b>1<<!-- x -->!-- unterminated</b></a>", L"<failed>"},
        {L"<a><b>1--&gt;2</b></a>", L"1--&gt;2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlTextOfB(c.xml), c.b) << c.xml;
}

TEST(XmlComments, ManyCommentsAreRemovedInOnePass) {
    // Removing each comment by shifting the rest of the text took time growing with the square of
    // their number: a settings file of small comments kept the program busy for hours.
    std::wstring xml = L"<a>";
    for (int i = 0; i < 400000; ++i)
        xml += L"<!---->";
    xml += L"<b>v</b></a>";
    // The element b follows all the comments, so its text is found only if the removal ran through
    // to the end.
    EXPECT_EQ(XmlTextOfB(xml), L"v");
}

TEST_F(QxXMLTest, ParserBuildsTheElementTree) {
    CQxXMLParser parser;
    // The irregular blanks in the root tag are deliberate input: attributes are kept as one raw
    // text, without the blanks around it.
    ASSERT_TRUE(
        parser.Parse(L"<?xml version=\"1.0\"?><root  id=\"1\" ><a x=\"y\">t</a><b/><c><d>v</d></c></root>"));
    const CQxXMLElm& doc = parser.Document();
    EXPECT_EQ(doc.name, L"root");
    EXPECT_EQ(doc.attributes, L"id=\"1\"");
    ASSERT_EQ(doc.children.size(), 3u);
    EXPECT_EQ(doc.children[0]->name, L"a");
    EXPECT_EQ(doc.children[0]->attributes, L"x=\"y\"");
    EXPECT_EQ(doc.children[0]->text, L"t");
    EXPECT_EQ(doc.children[1]->name, L"b");
    // A self-closing tag still becomes an element, just one without children.
    EXPECT_TRUE(doc.children[1]->children.empty());
    ASSERT_EQ(doc.children[2]->children.size(), 1u);
    EXPECT_EQ(doc.children[2]->children[0]->text, L"v");
    // Each element is owned by its parent through a smart pointer, while parent is a plain pointer
    // back. It is valid only as long as the document is.
    EXPECT_EQ(doc.children[2]->children[0]->parent, doc.children[2].get());
}

TEST_F(QxXMLTest, EditingOperations) {
    CQxXML xml;
    EXPECT_EQ(xml.SetString(L"S", L"k", L"v"), nullptr); // not loaded yet
    xml.Load(dir.WPath("edit.xml").c_str());

    EXPECT_EQ(xml.SetString(nullptr, L"k", L"v"), nullptr);
    EXPECT_EQ(xml.SetString(L"", L"k", L"v"), nullptr);
    XmlKey* key = xml.SetString(L"S", L"k", L"v");
    ASSERT_NE(key, nullptr);
    // Setting an existing key changes it in place and returns the same object, so a pointer from
    // the earlier call stays usable.
    EXPECT_EQ(xml.SetString(L"s", L"K", L"w"), key); // same key, found ignoring case
    EXPECT_EQ(xml.GetString(L"S", L"k", nullptr), L"w");

    EXPECT_TRUE(xml.DeleteKey(L"S", L"k"));
    EXPECT_EQ(xml.GetString(L"S", L"k", L"gone"), L"gone");
    EXPECT_FALSE(xml.DeleteKey(L"S", L"other")); // adds an empty key instead
    ASSERT_NE(xml.FindKey(xml.FindSection(L"S"), L"other"), nullptr);
    // The key now exists with an empty value, so the default is not used. Compare this with k
    // above, which was removed and does give its default.
    EXPECT_EQ(xml.GetString(L"S", L"other", L"d"), L"");
    EXPECT_FALSE(xml.DeleteKey(nullptr, L"k"));
    EXPECT_FALSE(xml.DeleteKey(L"S", nullptr));

    xml.SetString(L"T", L"a", L"1");
    xml.SetString(L"T", L"b", L"2");
    // Emptying a section also removes it from the lookup. The call succeeds for an unknown name
    // too, without creating that section; only an empty name is refused.
    EXPECT_TRUE(xml.EmptySection(L"T"));
    EXPECT_EQ(xml.FindSection(L"T"), nullptr);
    EXPECT_TRUE(xml.EmptySection(L"Never"));
    EXPECT_EQ(xml.FindSection(L"Never"), nullptr);
    EXPECT_FALSE(xml.EmptySection(L""));

    xml.SetString(L"U", L"a", L"1");
    // A null key name with a null value removes the whole section. The null result is therefore no
    // sign of failure here.
    EXPECT_EQ(xml.SetValue(xml.FindSection(L"U"), nullptr, nullptr), nullptr);
    EXPECT_EQ(xml.FindSection(L"U"), nullptr);
    EXPECT_TRUE(xml.IsModified());
    xml.Clear();
    EXPECT_EQ(xml.FindSection(L"S"), nullptr);
}

TEST_F(QxXMLTest, ButtonBytesDecodeLetterPairs) {
    const std::wstring path =
        Write("b.xml", "<config><T1><Buttons>BADA</Buttons></T1>"
                       "<T2><Buttons>PPAB</Buttons></T2><T3><Other>x</Other></T3></config>");
    CQxXML xml;
    ASSERT_TRUE(xml.Load(path.c_str()));
    struct Case {
        const wchar_t* section;
        bool ok;
        std::vector<unsigned char> bytes;
    };
    // Each pair of letters is one byte, with A as 0 up to P as 15 and the low half first. DA is 3
    // + 0 * 16 = 3, AB is 0 + 1 * 16 = 16 and PP is 15 + 15 * 16 = 255. A section without Buttons
    // and a missing section both give false.
    const Case cases[] = {
        {L"T1", true, {1, 3}},
        {L"T2", true, {255, 16}},
        {L"T3", false, {}},
        {L"None", false, {}},
    };
    for (const auto& c : cases) {
        unsigned char* bytes = nullptr;
        unsigned count = 0;
        EXPECT_EQ(xml.GetButtonBytes(c.section, bytes, count), c.ok) << c.section;
        if (c.ok) {
            // On success the caller owns the array and must free it with delete[]. The bytes are
            // then compared over the returned count, since the array carries no end mark.
            std::unique_ptr<unsigned char[]> owned(bytes);
            EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + count), c.bytes) << c.section;
        }
    }
}

} // namespace
