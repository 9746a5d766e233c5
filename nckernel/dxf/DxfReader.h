#pragma once

// The raw model of a text DXF drawing: group-code/value pairs kept as elements of named items, the
// items kept in the four sections (header variables, tables, blocks, entities). Values stay text;
// the control data and the shape creation interpret them.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class CQxFile;

struct CDxfElement {
    virtual ~CDxfElement() = default;
    int32_t code = 0;
    std::wstring value;
};

class CDxfElements {
public:
    virtual ~CDxfElements() = default;
    // Listing for diagnostics into a file open for writing.
    void Dump(CQxFile& file) const;
    std::vector<CDxfElement> items;
};

class CDxfItemBase {
public:
    explicit CDxfItemBase(int32_t nameCode) : nameCode(nameCode) {}
    virtual ~CDxfItemBase() = default;
    virtual void ClearElements() { elements.items.clear(); }
    virtual bool IsNamed(const std::wstring& text) const { return name == text; }

    // The value of the first element with the code; null when there is none.
    const std::wstring* First(int32_t code) const;
    // The value of the n-th (from 0) element with the code; null when there are fewer.
    const std::wstring* Nth(int32_t code, size_t n) const;
    // The values of every element with the code, in file order (one pass, for long lists).
    std::vector<const std::wstring*> All(int32_t code) const;

    int32_t nameCode;
    std::wstring name;
    CDxfElements elements;
};

class CDxfVariable : public CDxfItemBase {
public:
    CDxfVariable() : CDxfItemBase(9) {}
};
class CDxfTable : public CDxfItemBase {
public:
    CDxfTable() : CDxfItemBase(2) {}
};
class CDxfEntity : public CDxfItemBase {
public:
    CDxfEntity() : CDxfItemBase(0) {}
};

template <class T>
class CDxfCollectionBase {
public:
    using Items = std::vector<T>;
    virtual ~CDxfCollectionBase() = default;
    virtual const T* Find(std::wstring name) const {
        for (const T& item : items)
            if (item.IsNamed(name)) return &item;
        return nullptr;
    }
    virtual typename Items::const_iterator ItemAt(int32_t n) const {
        return n >= 0 && static_cast<size_t>(n) < items.size() ? items.begin() + n : items.end();
    }
    virtual const T* GetItem(int32_t n) const {
        return n >= 0 && static_cast<size_t>(n) < items.size() ? &items[static_cast<size_t>(n)] : nullptr;
    }
    virtual void Clear() { items.clear(); }
    virtual void Add(const T& item) { items.push_back(item); }
    virtual void Dump(CQxFile& file) const = 0;
    size_t Count() const { return items.size(); }

    Items items;
};

class CDxfEntities : public CDxfCollectionBase<CDxfEntity> {
public:
    void Dump(CQxFile& file) const override;
};

class CDxfBlock : public CDxfItemBase {
public:
    CDxfBlock() : CDxfItemBase(2) {}
    // A group-2 element names the block; every element is kept.
    void AddElement(const CDxfElement& e);
    CDxfEntities entities;
};

class CDxfVariables : public CDxfCollectionBase<CDxfVariable> {
public:
    void Dump(CQxFile& file) const override;
};

class CDxfTables : public CDxfCollectionBase<CDxfTable> {
public:
    void Dump(CQxFile&) const override {}
    // A group-2 element renames the table and is not kept; others are the table's own pairs.
    void AddHeaderElement(const CDxfElement& e);
    std::wstring name;
    CDxfElements headerElements;
};

class CDxfBlocks : public CDxfCollectionBase<CDxfBlock> {
public:
    void Dump(CQxFile&) const override {}
};

template <class T>
class CDxfSectionBase {
public:
    virtual ~CDxfSectionBase() = default;
    virtual void Clear() = 0;
    // Throws std::out_of_range for an index outside the section.
    virtual T& GetCollection(int32_t n) {
        if (n < 0 || static_cast<size_t>(n) >= collections.size()) throw std::out_of_range("DXF collection");
        return collections[static_cast<size_t>(n)];
    }
    const T& GetCollection(int32_t n) const { return const_cast<CDxfSectionBase*>(this)->GetCollection(n); }
    std::vector<T> collections;
};

class CDxfHeaderSection : public CDxfSectionBase<CDxfVariables> {
public:
    void Clear() override;
};
class CDxfTablesSection : public CDxfSectionBase<CDxfTables> {
public:
    void Clear() override;
};
class CDxfBlocksSection : public CDxfSectionBase<CDxfBlocks> {
public:
    void Clear() override;
};
class CDxfEntitiesSection : public CDxfSectionBase<CDxfEntities> {
public:
    void Clear() override;
};

// A value converted as the C library converts wide strings; the fallback when there is no value.
double DxfRealOf(const std::wstring* text, double fallback);
int32_t DxfIntOf(const std::wstring* text, int32_t fallback);

// The table index (0 "APPID" to 8 "VPORT") of an exact table name; -1 for any other text.
int32_t FindDxfTableIndex(const std::wstring& name);

class CDxfSections {
public:
    CDxfSections();
    virtual ~CDxfSections() = default;
    CDxfHeaderSection header;
    CDxfTablesSection tables;
    CDxfBlocksSection blocks;
    CDxfEntitiesSection entities;
};

class CDxfBuilderBase {
public:
    virtual ~CDxfBuilderBase() = default;
    virtual void Add(const std::wstring& code, const std::wstring& value) = 0;
    // Finishes and destroys the nested builder; its result, or 0 without one.
    virtual int32_t Finish();

protected:
    std::unique_ptr<CDxfBuilderBase> m_nested;
};

// Hands the pairs of the file to the builder of the open section.
class CDxfSectionBuilder : public CDxfBuilderBase {
public:
    explicit CDxfSectionBuilder(CDxfSections& sections) : m_sections(sections) {}
    // Throws the reader's -300 when a section name comes while a section is open.
    void Add(const std::wstring& code, const std::wstring& value) override;
    bool IsOpen() const { return m_nested != nullptr; }
    void AddToOpen(const std::wstring& code, const std::wstring& value);

private:
    CDxfSections& m_sections;
};

class CDxfReader {
public:
    static constexpr int32_t kOpenFailed = -5;
    static constexpr int32_t kMalformed = -300;

    CDxfReader();
    virtual ~CDxfReader();
    // 0 read up to "0"/"EOF"; -5 the file cannot be opened (nothing changed); -300 malformed (the
    // items finished before the fault stay, the path is empty).
    int32_t Read(const wchar_t* path);

    std::wstring path;
    CDxfSections sections;

private:
    std::unique_ptr<CQxFile> m_file;
};

// A fixed-size set of bits: bit n in byte n / 8 under the mask 1 << (n % 8).
class CBitmem {
public:
    virtual ~CBitmem() = default;
    // Frees the old buffer and makes a cleared one for the bits.
    void Build(int32_t bits);
    void Set(int32_t n);
    bool Test(int32_t n) const;
    int32_t ByteCount() const { return m_byteCount; }
    int32_t BitCount() const { return m_bitCount; }
    const uint8_t* Bytes() const { return m_bytes.get(); }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    int32_t m_byteCount = 0;
    int32_t m_bitCount = 0;
};
