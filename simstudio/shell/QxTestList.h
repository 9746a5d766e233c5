// The list of an automatic test run: an XML file of items, each naming a project (relative to the
// list's root folder) with an optional settings file and NC programs. The base class reads and
// writes the items; the list adds the root folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

struct CQxTestItem {
    std::int32_t id = 0;
    std::int32_t subId = 1;
    std::wstring project; // relative to the root folder
    std::wstring envXml;  // a settings file relative to the root folder, or empty
    std::vector<std::wstring> ncData;
    std::int32_t type = 0;
    bool dontAnimation = false;
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 1024;
    std::int32_t index = -1; // the number reported to the controlling window; -1 none
};

class CQxTestProject {
public:
    CQxTestProject();
    virtual ~CQxTestProject();
    CQxTestProject(const CQxTestProject&) = delete;
    CQxTestProject& operator=(const CQxTestProject&) = delete;

    // Empties the text and the items.
    virtual void Reset();
    virtual void AddItem(const CQxTestItem& item);
    // Removes the item at the index; the later ones move down. An index outside does nothing.
    virtual void RemoveItem(int index);
    virtual void ClearItems();
    // Appends the list to the document; true on success.
    virtual bool Write(tinyxml2::XMLDocument& doc);
    // Reads the document's list: the first item that fails empties the list and gives false.
    virtual bool Read(tinyxml2::XMLDocument& doc);

    static void ResetItem(CQxTestItem& item);
    // One item element; false when a required element is missing or wrong.
    bool ReadItem(const tinyxml2::XMLElement& element, CQxTestItem& item) const;
    const std::vector<CQxTestItem>& Items() const { return m_items; }

protected:
    const char* const m_szTestList = "TestList";
    const char* const m_szItem = "Item";
    const char* const m_szId = "ID";
    const char* const m_szSubId = "SubID";
    const char* const m_szProject = "Project";
    const char* const m_szNcData = "Ncdata";
    const char* const m_szEnvXml = "EnvXml";
    const char* const m_szType = "Type";
    const char* const m_szDontAnimation = "DontAnimation";
    const char* const m_szIndex = "Index";
    const char* const m_szTestDataRoot = "TestDataRoot";
    std::vector<CQxTestItem> m_items;
    std::wstring m_strText;
    std::wstring m_strText2;
};

class CQxTestList : public CQxTestProject {
public:
    ~CQxTestList() override;
    bool Write(tinyxml2::XMLDocument& doc) override;
    // The base reading, then the root folder from TestDataRoot when the file has one; always true.
    bool Read(tinyxml2::XMLDocument& doc) override;
    // LoadFile, then the root folder := root (replacing the file's).
    bool LoadWithRoot(const std::wstring& path, const std::wstring& root);
    // True when the file parsed (a failed item leaves an empty list), false on a document error.
    bool LoadFile(const std::wstring& path);

    const std::wstring& Root() const { return m_strRoot; }
    void SetRoot(const std::wstring& root) { m_strRoot = root; }

private:
    std::wstring m_strRoot;
};
