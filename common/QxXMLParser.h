// Reader of the small XML subset that CQxXML writes: elements, text, comments; attributes are kept
// as raw text, entities are left to the caller.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CQxXMLElm {
public:
    CQxXMLElm() = default;
    virtual ~CQxXMLElm();
    CQxXMLElm(const CQxXMLElm&) = delete;
    CQxXMLElm& operator=(const CQxXMLElm&) = delete;

    void Reset();

    std::wstring name;
    std::wstring attributes; // everything after the first space of the tag, trimmed
    std::wstring text;
    std::vector<std::unique_ptr<CQxXMLElm>> children;
    CQxXMLElm* parent = nullptr;
};

class CQxXMLParser {
public:
    CQxXMLParser() = default;
    virtual ~CQxXMLParser() = default;

    // A missing or empty file gives an empty document (true); otherwise the UTF-8 text is parsed.
    bool ReadFile(const wchar_t* path);
    bool Parse(const std::wstring& text);
    // Cuts every "<!-- ... -->" from the text; false for an unterminated or nested comment.
    bool RemoveComments();

    // The document element; its name is empty for an empty document.
    const CQxXMLElm& Document() const { return m_root; }

private:
    void HandleTag(std::wstring& tag);

    std::wstring m_text;
    CQxXMLElm m_root;
    CQxXMLElm* m_current = &m_root;
};
