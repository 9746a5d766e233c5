#include "common/QxXMLParser.h"

#include "common/QxFile.h"

namespace {

std::wstring TrimBlanks(const std::wstring& s) {
    const size_t first = s.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return {};
    return s.substr(first, s.find_last_not_of(L" \t") - first + 1);
}

void SplitTag(const std::wstring& inner, std::wstring& name, std::wstring& attributes) {
    const size_t space = inner.find(L' ');
    name = inner.substr(0, space);
    attributes = space == std::wstring::npos ? std::wstring() : TrimBlanks(inner.substr(space + 1));
}

// Frees a subtree one element at a time from a list: freed by their own destructors, the elements of
// a deeply nested file (one unclosed tag per level) would overflow the stack.
void FreeChildren(std::vector<std::unique_ptr<CQxXMLElm>>& children) {
    std::vector<std::unique_ptr<CQxXMLElm>> pending = std::move(children);
    children.clear();
    while (!pending.empty()) {
        std::unique_ptr<CQxXMLElm> element = std::move(pending.back());
        pending.pop_back();
        for (auto& child : element->children)
            pending.push_back(std::move(child));
        element->children.clear();
    }
}

} // namespace

CQxXMLElm::~CQxXMLElm() {
    FreeChildren(children);
}

void CQxXMLElm::Reset() {
    name.clear();
    attributes.clear();
    text.clear();
    FreeChildren(children);
}

bool CQxXMLParser::ReadFile(const wchar_t* path) {
    m_root.Reset();
    m_current = &m_root;
    if (!path || CQxFile::GetFileSize(path) == 0) return true;
    // Read as bytes, with CR LF taken as LF here: text-mode reading would end at the first 0x1A,
    // which in UTF-8 is only ever U+001A of a value, and lose the rest of the document.
    CQxFile file(65001);
    std::wstring text;
    if (file.Open(path, CQxFile::ModeRead | CQxFile::ModeBinary)) file.ReadAll(text);
    file.Close();
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
        text[out++] = text[i];
    }
    text.resize(out);
    if (text.empty()) return false;
    return Parse(text);
}

bool CQxXMLParser::RemoveComments() {
    // One pass with the same result as cutting the first comment again and again: the kept text
    // never holds an opener, so the next one starts either in the input or across the join of the
    // kept text's end with the input (text around a removed comment can form an opener).
    static const std::wstring kOpen = L"<!--";
    const std::wstring& in = m_text;
    std::wstring out;
    out.reserve(in.size());
    size_t i = 0;
    for (;;) {
        size_t body = std::wstring::npos;
        for (size_t k = 3; k >= 1 && body == std::wstring::npos; --k) {
            if (out.size() >= k && out.compare(out.size() - k, k, kOpen, 0, k) == 0 &&
                in.compare(i, 4 - k, kOpen, k, 4 - k) == 0) {
                out.resize(out.size() - k);
                body = i + (4 - k);
            }
        }
        if (body == std::wstring::npos) {
            const size_t start = in.find(kOpen, i);
            if (start == std::wstring::npos) {
                out.append(in, i, std::wstring::npos);
                break;
            }
            out.append(in, i, start - i);
            body = start + 4;
        }
        const size_t end = in.find(L"-->", body);
        const size_t next = in.find(kOpen, body);
        if (end == std::wstring::npos || (next != std::wstring::npos && next < end)) return false;
        i = end + 3;
    }
    m_text = std::move(out);
    return true;
}

void CQxXMLParser::HandleTag(std::wstring& tag) {
    const size_t open = tag.find(L'<');
    const wchar_t first = open + 1 < tag.size() ? tag[open + 1] : L'\0';
    const bool endTag = first == L'/';
    const bool emptyTag = tag.size() >= 2 && tag[tag.size() - 2] == L'/' && tag.size() - 2 != open + 1;
    std::wstring inner;
    for (size_t i = 0; i < tag.size(); ++i) {
        const wchar_t c = tag[i];
        if (c == L'<' || c == L'>') continue;
        if ((endTag && i == open + 1) || (emptyTag && i == tag.size() - 2)) continue;
        inner += c;
    }
    tag.clear();

    if (!endTag) {
        if (m_root.name.empty()) {
            SplitTag(TrimBlanks(inner), m_root.name, m_root.attributes);
        } else {
            auto element = std::make_unique<CQxXMLElm>();
            SplitTag(inner, element->name, element->attributes);
            element->parent = m_current;
            m_current->children.push_back(std::move(element));
            m_current = m_current->children.back().get();
        }
    }
    if ((endTag || emptyTag) && m_current->parent) m_current = m_current->parent;
}

bool CQxXMLParser::Parse(const std::wstring& text) {
    m_root.Reset();
    m_current = &m_root;
    m_text = text;
    for (wchar_t& c : m_text) {
        if (c == L'\n' || c == L'\r' || c == L'\t') c = L' ';
    }
    if (!RemoveComments()) return false;

    std::wstring tag, body;
    bool inTag = false;
    for (wchar_t c : m_text) {
        if (c == L'<') {
            tag += c;
            m_current->text = TrimBlanks(body);
            body.clear();
            inTag = true;
        } else if (c == L'>' && inTag) {
            // Only a ">" that closes a tag is markup: in text it is a plain character, as XML allows
            // it there; taken as a tag, it opened an unnamed element that every following element
            // nested under, and their keys and sections were lost.
            tag += c;
            const size_t open = tag.find(L'<');
            const wchar_t first = open != std::wstring::npos && open + 1 < tag.size() ? tag[open + 1] : L'\0';
            if (first == L'!' || first == L'?') {
                // Declarations and processing instructions are skipped; what follows them up to the
                // next tag stays in the tag buffer.
                tag.clear();
                continue;
            }
            HandleTag(tag);
            inTag = false;
        } else if (inTag) {
            tag += c;
        } else {
            body += c;
        }
    }
    return true;
}
