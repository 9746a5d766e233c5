// Two-level settings document kept as a small UTF-8 XML file: a root element holding sections, each
// holding keys with text values. Names are matched ignoring the case of A-Z.
#pragma once

#include <string>

struct XmlKey {
    std::wstring name;
    std::wstring value;
};

// Circular doubly linked list with a head node; owns its nodes.
template <typename T> class XmlNodeList {
public:
    struct Node {
        T value{};
        Node* prev = nullptr;
        Node* next = nullptr;
    };

    XmlNodeList() { m_head.prev = m_head.next = &m_head; }
    ~XmlNodeList() { Release(); }
    XmlNodeList(const XmlNodeList&) = delete;
    XmlNodeList& operator=(const XmlNodeList&) = delete;

    // Appends a new empty record and returns it.
    T& PushBack() {
        Node* node = new Node;
        node->prev = m_head.prev;
        node->next = &m_head;
        m_head.prev->next = node;
        m_head.prev = node;
        return node->value;
    }
    // Frees every node.
    void Release() {
        while (m_head.next != &m_head)
            Unlink(m_head.next);
    }
    void DeleteKeyNode(Node* node) { Unlink(node); }
    // A section's keys go with it (its key list is released by its destructor).
    void DeleteSectionNode(Node* node) { Unlink(node); }

    bool Empty() const { return m_head.next == &m_head; }
    Node* First() { return m_head.next == &m_head ? nullptr : m_head.next; }
    Node* Next(Node* node) { return node->next == &m_head ? nullptr : node->next; }
    const Node* First() const { return m_head.next == &m_head ? nullptr : m_head.next; }
    const Node* Next(const Node* node) const { return node->next == &m_head ? nullptr : node->next; }

private:
    void Unlink(Node* node) {
        node->prev->next = node->next;
        node->next->prev = node->prev;
        delete node;
    }
    Node m_head;
};

struct XmlSection {
    std::wstring name;
    XmlNodeList<XmlKey> keys;
};

class CQxXML {
public:
    CQxXML();
    // Saves to the loaded path when the document was changed.
    virtual ~CQxXML();
    CQxXML(const CQxXML&) = delete;
    CQxXML& operator=(const CQxXML&) = delete;

    void SetRootName(const wchar_t* name);
    // True when the file held the expected root and no section twice. A missing or empty file, or
    // one with another root, still leaves a usable (loaded) document; an unparsable one does not.
    bool Load(const wchar_t* path);
    // Writes the sections that hold keys with non-empty names and values; false when the file could
    // not be written (the document then stays marked as changed).
    bool Save(const wchar_t* path);
    void Clear();

    bool IsLoaded() const { return m_loaded != 0; }
    bool IsModified() const { return m_modified != 0; }
    bool HasReadError() const { return m_readError != 0; }

    XmlSection* FindSection(const wchar_t* name);
    XmlKey* FindKey(XmlSection* section, const wchar_t* name);

    std::wstring GetString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue);
    long GetInt(const wchar_t* section, const wchar_t* key, long defaultValue);
    // A new array of the section names in order (the caller deletes it with delete[]); the count.
    unsigned GetSectionNames(std::wstring*& names);

    XmlKey* SetString(const wchar_t* section, const wchar_t* key, const wchar_t* value);
    XmlKey* SetInt(const wchar_t* section, const wchar_t* key, long value);
    // A null key removes the section; a null value removes every key of that name (or adds an empty
    // key when there is none). Only on a loaded document.
    XmlKey* SetValue(XmlSection* section, const wchar_t* key, const wchar_t* value);
    bool EmptySection(const wchar_t* section);
    // True when the key existed and was removed.
    bool DeleteKey(const wchar_t* section, const wchar_t* key);
    // The section's "Buttons" value decoded two letters (A-P) per byte, low four bits first; a new
    // array (delete[]) and its length.
    bool GetButtonBytes(const wchar_t* section, unsigned char*& bytes, unsigned& count);

private:
    XmlSection* AddSection(const wchar_t* name);

    int m_readError = 0;
    std::wstring m_rootName;
    int m_loaded = 0;
    int m_modified = 0;
    XmlNodeList<XmlSection> m_sections;
    std::wstring m_path;
};

// Besides the five markup characters, tabs, line breaks and the blanks at either end are written as
// character references, which the reader would otherwise turn into spaces or trim.
std::wstring XmlEscape(const std::wstring& text);
std::wstring XmlUnescape(const std::wstring& text);
