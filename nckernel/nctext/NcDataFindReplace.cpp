#include "nckernel/NcDataFindReplace.h"

#include "nckernel/NcDataManager.h"
#include "nckernel/NcDataWordParser.h"

namespace {

// Single-byte upper-casing, as the search does when case is ignored.
std::wstring UpperAscii(const std::wstring& text) {
    std::wstring out = text;
    for (wchar_t& c : out) {
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return out;
}

} // namespace

CNcDataFindReplace::CNcDataFindReplace(CNcDataManager& store, long channel, const std::wstring& text)
    : m_store(store), m_text(text), m_channel(channel) {}

CNcDataFindReplace::CNcDataFindReplace(const CNcDataFindReplace& other)
    : m_store(other.m_store), m_text(other.m_text), m_prepared(other.m_prepared), m_case(other.m_case),
      m_word(other.m_word), m_reverse(other.m_reverse), m_otherFile(other.m_otherFile),
      m_channel(other.m_channel) {}

CNcDataFindReplace::~CNcDataFindReplace() {
    delete m_parser;
}

long CNcDataFindReplace::FindString(const std::wstring& lineText, long start, long end) {
    const std::wstring line = m_case ? lineText : UpperAscii(lineText);
    const std::wstring& t = m_prepared;
    long found = -1;
    if (t.empty()) {
        found = !m_reverse ? start : (end >= start ? end : -1);
    } else if (!m_reverse) {
        const size_t p = line.find(t, static_cast<size_t>(start < 0 ? 0 : start));
        if (p != std::wstring::npos && static_cast<long>(p) <= end) found = static_cast<long>(p);
    } else {
        for (size_t p = line.find(t, static_cast<size_t>(start < 0 ? 0 : start));
             p != std::wstring::npos && static_cast<long>(p) <= end; p = line.find(t, p + 1))
            found = static_cast<long>(p);
    }
    if (found < 0 || !m_word || t.empty()) return found;

    if (!m_parser) {
        m_parser = new CNcDataWordParser(0);
        m_parser->IgnoreComment(1);
    }
    m_parser->SetTarget(line.c_str(), static_cast<long>(line.size()));
    const long first = m_parser->GetWordIndex(start < 0 ? 0 : start);
    if (first < 0) return -1;
    auto wordStart = [&](long n) {
        long s = 0;
        long len = 0;
        m_parser->GetWord(n, s, len, nullptr);
        return s;
    };
    // The word holding the start column may begin before it (a caret inside a word): a match
    // there lies outside the range searched, behind a forward search's caret.
    long answer = -1;
    for (long from = first;;) {
        const long w = m_parser->Find(t, CNcDataWordParser::NCDATA_FIND_WORD, from);
        if (w < 0) break;
        const long s = wordStart(w);
        if (s > end) break;
        from = w + 1;
        if (s < start) continue;
        answer = s;
        if (!m_reverse) break;
    }
    return answer;
}

bool CNcDataFindReplace::FindNext(long& file, long long& line, long& column) {
    const long f0 = file;
    const long long l0 = line;
    const long c = column;
    const long files = m_store.GetFileCount(m_channel, 1);
    if (files <= 0) return false;
    // To the next file in the search's direction, wrapping: a file without lines has nothing to
    // search and is passed over, or the search would end there before it had seen the other files.
    const auto otherFile = [&] {
        for (long k = 0; k < files; ++k) {
            file = !m_reverse ? (file + 1 >= files ? 0 : file + 1) : (file - 1 < 0 ? files - 1 : file - 1);
            if (m_store.GetLineCount(m_channel, file) > 0) break;
        }
        line = !m_reverse ? 0 : m_store.GetLineCount(m_channel, file) - 1;
        m_otherFile = 1;
    };
    m_otherFile = 0;
    // A caret in a file without lines starts the search in the next file either way.
    const int64_t caretLines = m_store.GetLineCount(m_channel, file);
    if (!m_reverse ? line >= caretLines : line < 0 || caretLines == 0) otherFile();
    m_prepared = m_case ? m_text : UpperAscii(m_text);

    int64_t total = 0;
    for (long i = 0; i < files; ++i)
        total += m_store.GetLineCount(m_channel, i);
    // Every line once, plus the caret's line a second time; a caret outside its file is never
    // visited, so the count bounds the search as well.
    int64_t budget = total + 1;
    int visits = 0;
    bool searchedAny = false;
    while (budget-- > 0) {
        std::wstring text;
        if (!m_store.GetLine(m_channel, file, line, text)) {
            if (searchedAny) column = -1;
            return false;
        }
        searchedAny = true;
        const long length = static_cast<long>(text.size());
        long start = 0;
        long end = length - 1;
        bool last = false;
        if (file == f0 && line == l0) {
            ++visits;
            if (visits == 1) {
                if (!m_reverse)
                    start = c;
                else
                    end = c - 1;
            } else {
                if (!m_reverse)
                    end = c;
                else
                    start = c;
                last = true;
            }
        }
        const long found = FindString(text, start, end);
        if (found != -1) {
            column = found;
            return true;
        }
        if (last) break;
        if (!m_reverse ? ++line >= m_store.GetLineCount(m_channel, file) : --line < 0) otherFile();
    }
    column = -1;
    return false;
}
