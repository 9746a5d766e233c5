#include "simstudio/shell/QxTestList.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <tinyxml2.h>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// Every text goes through UTF-8 between the items and the file.
std::string ToUtf8(const std::wstring& text) {
    return platform::Utf8FromWide(text);
}

std::wstring FromUtf8(const char* text) {
    return text ? platform::WideFromUtf8(text) : std::wstring();
}

void AddTextChild(XMLDocument& doc, XMLElement& parent, const char* name, const std::string& text) {
    XMLElement* child = doc.NewElement(name);
    child->SetText(text.c_str());
    parent.InsertEndChild(child);
}

void AddIntChild(XMLDocument& doc, XMLElement& parent, const char* name, int value) {
    XMLElement* child = doc.NewElement(name);
    child->SetText(value);
    parent.InsertEndChild(child);
}

} // namespace

CQxTestProject::CQxTestProject() = default;
CQxTestProject::~CQxTestProject() = default;

void CQxTestProject::Reset() {
    m_strText.clear();
    m_items.clear();
}

void CQxTestProject::AddItem(const CQxTestItem& item) {
    m_items.push_back(item);
}

void CQxTestProject::RemoveItem(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size()) return;
    m_items.erase(m_items.begin() + index);
}

void CQxTestProject::ClearItems() {
    m_items.clear();
}

void CQxTestProject::ResetItem(CQxTestItem& item) {
    item = CQxTestItem();
}

bool CQxTestProject::Write(XMLDocument& doc) {
    XMLElement* list = doc.NewElement(m_szTestList);
    doc.InsertEndChild(list);
    for (const CQxTestItem& item : m_items) {
        XMLElement* element = doc.NewElement(m_szItem);
        AddIntChild(doc, *element, m_szId, item.id);
        AddIntChild(doc, *element, m_szSubId, item.subId);
        AddTextChild(doc, *element, m_szProject, ToUtf8(item.project));
        if (!item.envXml.empty()) AddTextChild(doc, *element, m_szEnvXml, ToUtf8(item.envXml));
        for (const std::wstring& nc : item.ncData) AddTextChild(doc, *element, m_szNcData, ToUtf8(nc));
        AddIntChild(doc, *element, m_szType, item.type);
        if (item.dontAnimation) {
            XMLElement* child = doc.NewElement(m_szDontAnimation);
            child->SetText(true);
            element->InsertEndChild(child);
        }
        if (item.index >= 0) AddIntChild(doc, *element, m_szIndex, item.index);
        list->InsertEndChild(element);
    }
    return true;
}

bool CQxTestProject::ReadItem(const XMLElement& element, CQxTestItem& item) const {
    const XMLElement* id = element.FirstChildElement(m_szId);
    if (!id || id->QueryIntText(&item.id) != tinyxml2::XML_SUCCESS) return false;
    const XMLElement* subId = element.FirstChildElement(m_szSubId);
    if (!subId) return false;
    if (subId->QueryIntText(&item.subId) != tinyxml2::XML_SUCCESS) item.subId = 1;
    const XMLElement* project = element.FirstChildElement(m_szProject);
    if (!project || !project->GetText()) return false;
    item.project = FromUtf8(project->GetText());
    if (const XMLElement* env = element.FirstChildElement(m_szEnvXml)) item.envXml = FromUtf8(env->GetText());
    for (const XMLElement* nc = element.FirstChildElement(m_szNcData); nc; nc = nc->NextSiblingElement(m_szNcData))
        if (nc->GetText()) item.ncData.push_back(FromUtf8(nc->GetText()));
    if (const XMLElement* type = element.FirstChildElement(m_szType)) type->QueryIntText(&item.type);
    if (const XMLElement* still = element.FirstChildElement(m_szDontAnimation)) still->QueryBoolText(&item.dontAnimation);
    if (const XMLElement* index = element.FirstChildElement(m_szIndex)) {
        int value = 0;
        if (index->QueryIntText(&value) == tinyxml2::XML_SUCCESS) item.index = value;
    }
    return true;
}

bool CQxTestProject::Read(XMLDocument& doc) {
    const XMLElement* list = doc.FirstChildElement(m_szTestList);
    if (!list) return true;
    for (const XMLElement* element = list->FirstChildElement(m_szItem); element;
         element = element->NextSiblingElement(m_szItem)) {
        CQxTestItem item;
        ResetItem(item);
        if (!ReadItem(*element, item)) {
            // A list with a broken item runs nothing rather than a part of itself.
            ClearItems();
            return false;
        }
        AddItem(item);
    }
    return true;
}

CQxTestList::~CQxTestList() = default;

bool CQxTestList::Write(XMLDocument& doc) {
    if (!CQxTestProject::Write(doc)) return false;
    if (!m_strRoot.empty())
        if (XMLElement* first = doc.FirstChildElement()) AddTextChild(doc, *first, m_szTestDataRoot, ToUtf8(m_strRoot));
    return true;
}

bool CQxTestList::Read(XMLDocument& doc) {
    CQxTestProject::Read(doc);
    if (const XMLElement* list = doc.FirstChildElement(m_szTestList))
        if (const XMLElement* root = list->FirstChildElement(m_szTestDataRoot)) m_strRoot = FromUtf8(root->GetText());
    return true;
}

bool CQxTestList::LoadFile(const std::wstring& path) {
    XMLDocument doc;
    if (doc.LoadFile(platform::NativePath(path).c_str()) != tinyxml2::XML_SUCCESS) return false;
    ClearItems();
    return Read(doc);
}

bool CQxTestList::LoadWithRoot(const std::wstring& path, const std::wstring& root) {
    const bool loaded = LoadFile(path);
    m_strRoot = root;
    return loaded;
}
