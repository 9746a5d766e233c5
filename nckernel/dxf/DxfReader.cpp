/*
 * Reads a DXF text file, a run of line pairs of group code and value, into the sections of
 * CDxfReader. Read trims each pair and passes it to a section builder, which hands it down a chain
 * of nested builders: section, collection, then item. Each level looks for the pairs that open or
 * close its own part and passes the rest on. An item is collected in its builder and reaches its
 * collection only at Finish, so a level must be finished before it is replaced or its last item is
 * lost. The item functions then look values up by group code, and CBitmem is a separate small bit
 * set.
 */
#include "nckernel/dxf/DxfReader.h"

#include "common/QxFile.h"
#include "common/QxFormat.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

namespace {

// The position of a name is its collection's index in the tables section, so names and count must
// change together, and a new order renumbers the tables.
constexpr int32_t kTableCount = 9;
const wchar_t* const kTableNames[kTableCount] = {L"APPID", L"BLOCK_RECORD", L"DIMSTYLE", L"LTYPE", L"LAYER",
                                                 L"STYLE", L"UCS", L"VIEW", L"VPORT"};

// Spaces and tabs off both ends; a line of nothing else is kept as it is.
std::wstring TrimPairLine(const std::wstring& line) {
    const size_t a = line.find_first_not_of(L" \t");
    if (a == std::wstring::npos) return line;
    const size_t b = line.find_last_not_of(L" \t");
    return line.substr(a, b - a + 1);
}

// Optional sign and leading decimal digits, as the C library's wide-string-to-int conversion with a
// 32-bit long: a number out of range saturates instead of wrapping onto another code.
int32_t SaturatedIntOf(const std::wstring& text) {
    // 4294967296 becomes 2147483647, where a plain cast would give 0, the code that starts an
    // item. Text without a leading number gives 0.
    const long long v = std::wcstoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

int32_t GroupCodeOf(const std::wstring& text) {
    return SaturatedIntOf(text);
}

CDxfElement ElementOf(const std::wstring& code, const std::wstring& value) {
    CDxfElement e;
    e.code = GroupCodeOf(code);
    e.value = value;
    return e;
}

// Formats one listing line through the portable formatter; a text that formats to nothing is skipped.
template <class... A>
void WriteListing(CQxFile& file, const wchar_t* format, A... args) {
    const long n = FormatWidePortableLength(format, args...);
    if (n <= 0) return;
    // One more than the length, for the closing null that the formatter writes.
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    if (FormatWidePortable(text.data(), text.size(), format, args...) <= 0) return;
    file.WriteString(text.c_str());
}

template <class C>
void DumpItems(CQxFile& file, const wchar_t* title, const C& items) {
    WriteListing(file, title, static_cast<int>(items.size()));
    for (const auto& item : items) {
        WriteListing(file, L"%s\n", item.name.c_str());
        item.elements.Dump(file);
    }
    WriteListing(file, L"\n");
}

// Variables and entities: a naming pair renames the current item, every other pair is kept.
template <class T, class C>
class ItemsBuilder : public CDxfBuilderBase {
public:
    explicit ItemsBuilder(C& target) : m_target(target) {}
    void Add(const std::wstring& code, const std::wstring& value) override {
        const CDxfElement e = ElementOf(code, value);
        // The item type supplies nameCode, so one template serves both kinds. The naming pair
        // becomes the name and is not repeated among the elements.
        if (e.code == m_item.nameCode)
            m_item.name = e.value;
        else
            m_item.elements.items.push_back(e);
    }
    // Adds the item even if it has no elements. The owners create this builder only when a start
    // pair has come and pass that pair in at once, so there is a name by then. The same item
    // object then serves the next one, hence the clearing.
    int32_t Finish() override {
        m_target.Add(m_item);
        m_item.ClearElements();
        return 0;
    }

private:
    C& m_target;
    T m_item;
};

using CDxfVariablesBuilder = ItemsBuilder<CDxfVariable, CDxfVariables>;
using CDxfEntitiesBuilder = ItemsBuilder<CDxfEntity, CDxfEntities>;

// Reads the entries of one table. In the LAYER table a pair 0/LAYER starts an entry, and pairs
// before the first such start, for example a 70 count, go to the table's header.
class CDxfTablesBuilder : public CDxfBuilderBase {
public:
    explicit CDxfTablesBuilder(CDxfTables& table) : m_table(table) {}
    void Add(const std::wstring& code, const std::wstring& value) override {
        const CDxfElement e = ElementOf(code, value);
        if (code == L"0") {
            // The collection's name is set when the section is cleared, so it can be compared
            // before the file has given anything to this table.
            if (value == m_table.name) {
                Finish();
                m_entry = std::make_unique<CDxfTable>();
            } else {
                m_table.AddHeaderElement(e);
            }
            return;
        }
        if (!m_entry) {
            m_table.AddHeaderElement(e);
            return;
        }
        // Unlike a table header, an entry keeps its name pair among the elements as well.
        if (e.code == 2) m_entry->name = e.value;
        m_entry->elements.items.push_back(e);
    }
    int32_t Finish() override {
        // Called at each new entry and at the end of the table; before the first entry there is
        // nothing to add.
        if (m_entry) m_table.Add(*m_entry);
        m_entry.reset();
        return 0;
    }

private:
    CDxfTables& m_table;
    std::unique_ptr<CDxfTable> m_entry;
};

// Opens a table builder once the name is known, which comes in the code 2 pair after 0/TABLE. The
// flag tells that pair from the code 2 pairs inside entries, which must go to the table builder.
class CDxfTablesSectionBuilder : public CDxfBuilderBase {
public:
    explicit CDxfTablesSectionBuilder(CDxfTablesSection& s) : m_section(s) {}
    void Add(const std::wstring& code, const std::wstring& value) override {
        if (code == L"0" && value == L"TABLE") {
            m_awaitingName = true;
            return;
        }
        if (code == L"0" && value == L"ENDTAB") {
            m_awaitingName = false;
            // The inherited Finish: it stores the last entry and drops the table builder, so pairs
            // between tables go nowhere.
            Finish();
            return;
        }
        if (code == L"2" && m_awaitingName) {
            const int32_t index = FindDxfTableIndex(value);
            // A table not in the list gets no builder. The flag stays set until ENDTAB or a listed
            // name.
            if (index < 0) return;
            m_awaitingName = false;
            // A table still open loses its entry in progress.
            m_nested = std::make_unique<CDxfTablesBuilder>(m_section.GetCollection(index));
            return;
        }
        if (m_nested) m_nested->Add(code, value);
    }

private:
    CDxfTablesSection& m_section;
    bool m_awaitingName = false;
};

// Splits a block's pairs between the block and its entities. Pairs up to the first code 0 belong
// to the block, later ones to the entity in progress. After ENDBLK the entity builder is gone, so
// the pairs that follow go to the block again, which stays open until the next BLOCK or Finish.
class CDxfBlocksBuilder : public CDxfBuilderBase {
public:
    explicit CDxfBlocksBuilder(CDxfBlocks& blocks) : m_blocks(blocks) {}
    void Add(const std::wstring& code, const std::wstring& value) override {
        if (code == L"0" && value == L"BLOCK") {
            if (m_block) Finish();
            m_block = std::make_unique<CDxfBlock>();
            return;
        }
        if (code == L"0" && value == L"ENDBLK") {
            // The base version closes only the entity builder; this class's own Finish would also
            // store and drop the block before its ENDBLK pair is added.
            if (m_nested) CDxfBuilderBase::Finish();
            if (m_block) m_block->AddElement(ElementOf(code, value));
            return;
        }
        if (code == L"0") {
            if (!m_block) return;
            // Finish stores the entity just ended, and the builder goes on with the next one.
            if (m_nested)
                m_nested->Finish();
            else
                m_nested = std::make_unique<CDxfEntitiesBuilder>(m_block->entities);
            m_nested->Add(code, value);
            return;
        }
        if (m_nested)
            m_nested->Add(code, value);
        else if (m_block)
            m_block->AddElement(ElementOf(code, value));
    }
    int32_t Finish() override {
        // The entity builder writes into this block's entities, so it must finish before the block
        // is added and released.
        CDxfBuilderBase::Finish();
        if (m_block) m_blocks.Add(*m_block);
        m_block.reset();
        return 0;
    }

private:
    CDxfBlocks& m_blocks;
    std::unique_ptr<CDxfBlock> m_block;
};

// A section of one collection: the pair that starts an item finishes the item in progress, or
// makes the collection's builder when there is none yet; pairs before the first start are dropped.
template <class Section, class Nested, bool (*Starts)(const std::wstring& code, const std::wstring& value)>
class CollectionSectionBuilder : public CDxfBuilderBase {
public:
    explicit CollectionSectionBuilder(Section& s) : m_section(s) {}
    void Add(const std::wstring& code, const std::wstring& value) override {
        if (Starts(code, value)) {
            if (m_nested)
                m_nested->Finish();
            else
                m_nested = std::make_unique<Nested>(m_section.GetCollection(0));
        }
        // The start pair is passed on too, because the nested builder takes the item's name from
        // it or opens a block with it.
        if (m_nested) m_nested->Add(code, value);
    }

private:
    Section& m_section;
};

bool StartsVariable(const std::wstring& code, const std::wstring&) {
    return code == L"9";
}
// Code 0 alone is not enough here: the entities inside a block begin with it too and must not end
// the block.
bool StartsBlock(const std::wstring& code, const std::wstring& value) {
    return code == L"0" && value == L"BLOCK";
}
bool StartsEntity(const std::wstring& code, const std::wstring&) {
    return code == L"0";
}

using CDxfHeaderSectionBuilder = CollectionSectionBuilder<CDxfHeaderSection, CDxfVariablesBuilder, StartsVariable>;
using CDxfBlocksSectionBuilder = CollectionSectionBuilder<CDxfBlocksSection, CDxfBlocksBuilder, StartsBlock>;
using CDxfEntitiesSectionBuilder = CollectionSectionBuilder<CDxfEntitiesSection, CDxfEntitiesBuilder, StartsEntity>;

} // namespace

// ------------------------------------------------------------------------------------- items

const std::wstring* CDxfItemBase::First(int32_t code) const {
    return Nth(code, 0);
}

const std::wstring* CDxfItemBase::Nth(int32_t code, size_t n) const {
    // n counts down only on elements with the right code, as the && tests that first. For Nth(10,
    // 2) the first two elements of code 10 are passed over and the third is returned. The pointer
    // leads into the item and holds only while its elements are unchanged.
    for (const CDxfElement& e : elements.items)
        if (e.code == code && n-- == 0) return &e.value;
    return nullptr;
}

std::vector<const std::wstring*> CDxfItemBase::All(int32_t code) const {
    std::vector<const std::wstring*> out;
    for (const CDxfElement& e : elements.items)
        if (e.code == code) out.push_back(&e.value);
    return out;
}

void CDxfElements::Dump(CQxFile& file) const {
    WriteListing(file, L">>>>>> CDxfElements (%d)\n", static_cast<int>(items.size()));
    for (const CDxfElement& e : items)
        WriteListing(file, L"%d : %s\n", static_cast<int>(e.code), e.value.c_str());
    WriteListing(file, L"\n");
}

void CDxfEntities::Dump(CQxFile& file) const {
    DumpItems(file, L"\n>>> DxfEntities (%d)\n", items);
}

void CDxfVariables::Dump(CQxFile& file) const {
    DumpItems(file, L"\n>>> DxfVariables (%d)\n", items);
}

void CDxfBlock::AddElement(const CDxfElement& e) {
    if (e.code == nameCode) name = e.value;
    elements.items.push_back(e);
}

void CDxfTables::AddHeaderElement(const CDxfElement& e) {
    if (e.code == 2)
        name = e.value;
    else
        headerElements.items.push_back(e);
}

// ---------------------------------------------------------------------------------- sections

void CDxfHeaderSection::Clear() {
    // One empty collection is always put back, since the section builder asks for collection 0
    // without checking.
    collections.clear();
    collections.emplace_back();
}

void CDxfTablesSection::Clear() {
    collections.clear();
    for (const wchar_t* name : kTableNames) {
        collections.emplace_back();
        // The name is needed before reading: the table builder recognises its entries by it.
        collections.back().name = name;
    }
}

void CDxfBlocksSection::Clear() {
    collections.clear();
    collections.emplace_back();
}

void CDxfEntitiesSection::Clear() {
    collections.clear();
    collections.emplace_back();
}

double DxfRealOf(const std::wstring* text, double fallback) {
    // The fallback is for an absent value only; text that is no number gives 0.
    return text ? std::wcstod(text->c_str(), nullptr) : fallback;
}

int32_t DxfIntOf(const std::wstring* text, int32_t fallback) {
    return text ? SaturatedIntOf(*text) : fallback;
}

// The match is exact, with upper and lower case distinct.
int32_t FindDxfTableIndex(const std::wstring& name) {
    for (int32_t i = 0; i < kTableCount; ++i)
        if (name == kTableNames[i]) return i;
    return -1;
}

CDxfSections::CDxfSections() {
    // Sets up the collections at once, so the sections can be used before a file is read.
    header.Clear();
    tables.Clear();
    blocks.Clear();
    entities.Clear();
}

// ---------------------------------------------------------------------------------- builders

int32_t CDxfBuilderBase::Finish() {
    // The nested builder finishes its own contents first, so one call at the top stores the open
    // items all the way down. Dropping it afterwards marks this level as closed.
    if (!m_nested) return 0;
    const int32_t result = m_nested->Finish();
    m_nested.reset();
    return result;
}

void CDxfSectionBuilder::Add(const std::wstring& code, const std::wstring& value) {
    // Code 2 is also common inside sections, as the name of a block or layer. Only the four
    // section names open a builder; other values go on to the open one. In a section not listed
    // here nothing is open and AddToOpen drops the pairs.
    if (code == L"2") {
        std::unique_ptr<CDxfBuilderBase> opened;
        if (value == L"HEADER")
            opened = std::make_unique<CDxfHeaderSectionBuilder>(m_sections.header);
        else if (value == L"TABLES")
            opened = std::make_unique<CDxfTablesSectionBuilder>(m_sections.tables);
        else if (value == L"BLOCKS")
            opened = std::make_unique<CDxfBlocksSectionBuilder>(m_sections.blocks);
        else if (value == L"ENTITIES")
            opened = std::make_unique<CDxfEntitiesSectionBuilder>(m_sections.entities);
        if (opened) {
            // The section before must have ended with ENDSEC, which empties m_nested. A section
            // name met while one is still open fails the whole read.
            if (m_nested) throw CDxfReader::kMalformed;
            m_nested = std::move(opened);
            return;
        }
    }
    AddToOpen(code, value);
}

void CDxfSectionBuilder::AddToOpen(const std::wstring& code, const std::wstring& value) {
    if (m_nested) m_nested->Add(code, value);
}

// ------------------------------------------------------------------------------------ reader

CDxfReader::CDxfReader() : m_file(std::make_unique<CQxFile>(932)) {}

CDxfReader::~CDxfReader() = default;

int32_t CDxfReader::Read(const wchar_t* filePath) {
    // A file that cannot be opened leaves the path and sections of the last read in place. From
    // here on they are replaced.
    if (filePath == nullptr || *filePath == L'\0' || !m_file->Open(filePath, CQxFile::ModeRead)) return kOpenFailed;
    path.clear();
    sections.header.Clear();
    sections.tables.Clear();
    sections.blocks.Clear();
    sections.entities.Clear();
    CDxfSectionBuilder dispatcher(sections);
    try {
        std::wstring codeLine, valueLine;
        for (;;) {
            // Success needs the EOF pair: a file that just stops, even between two pairs, is
            // malformed. The sections then keep what was stored so far, and path stays empty.
            if (!m_file->ReadLine(codeLine) || !m_file->ReadLine(valueLine)) throw kMalformed;
            // Codes are often padded, as in "  0", while the builders compare the code as text
            // with "0" or "2".
            const std::wstring code = TrimPairLine(codeLine);
            const std::wstring value = TrimPairLine(valueLine);
            if (code != L"0") {
                dispatcher.Add(code, value);
                continue;
            }
            // Dropped, as the code 2 pair that follows names the section and opens it.
            if (value == L"SECTION") continue;
            if (value == L"ENDSEC" || value == L"EOF") {
                // Stores the last item of the section and closes it, so that the next section name
                // is accepted.
                dispatcher.Finish();
                if (value == L"ENDSEC") continue;
                path = filePath;
                m_file->Close();
                return 0;
            }
            dispatcher.AddToOpen(code, value);
        }
    } catch (int32_t failure) {
        m_file->Close();
        return failure;
    }
}

// ----------------------------------------------------------------------------------- bit set

void CBitmem::Build(int32_t bits) {
    m_bytes.reset();
    m_bitCount = bits > 0 ? bits : 0;
    // Always one byte more than the full bytes, so a rest of bits has room: 8 bits take 2 bytes,
    // 10 take 2, and 0 take 1. The new array starts with its bits cleared.
    m_byteCount = m_bitCount / 8 + 1;
    if (m_byteCount > 0) m_bytes = std::make_unique<uint8_t[]>(static_cast<size_t>(m_byteCount));
}

void CBitmem::Set(int32_t n) {
    // Number 10 is bit 2 of byte 1, mask 4. Numbers outside the set are ignored here and read as
    // false in Test.
    if (n >= 0 && n < m_bitCount) m_bytes[static_cast<size_t>(n / 8)] |= static_cast<uint8_t>(1u << (n % 8));
}

bool CBitmem::Test(int32_t n) const {
    return n >= 0 && n < m_bitCount && (m_bytes[static_cast<size_t>(n / 8)] & (1u << (n % 8))) != 0;
}
