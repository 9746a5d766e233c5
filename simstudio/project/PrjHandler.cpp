#include "simstudio/project/PrjHandler.h"

#include "simstudio/project/PrjSerializeManager.h"

#include <cwchar>

namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r';
}

// The tokens of a line as the tokeniser splits it, but with the empty token of a quoted empty run
// ("") kept. False when the line does not split into the tokens the tokeniser delivered.
bool SplitKeepingQuotedEmpties(const wchar_t* line, const PrjStrings& delivered, PrjStrings& out) {
    out.clear();
    std::wstring token;
    bool started = false;
    bool quoted = false;
    for (const wchar_t* p = line; *p; ++p) {
        const wchar_t c = *p;
        if (quoted) {
            if (c == L'"')
                quoted = false;
            else
                token += c;
        } else if (c == L'"') {
            quoted = true;
            started = true;
        } else if (IsBlank(c)) {
            if (started) out.push_back(token);
            token.clear();
            started = false;
        } else if (c == L'#') {
            if (started) out.push_back(token);
            out.emplace_back(p);
            token.clear();
            started = false;
            break;
        } else {
            token += c;
            started = true;
        }
    }
    if (started) out.push_back(token);
    PrjStrings nonEmpty;
    for (const std::wstring& t : out)
        if (!t.empty()) nonEmpty.push_back(t);
    return nonEmpty == delivered;
}

// A quoted empty value stands for an empty text in the place of a value: it is kept where a value
// follows it, so that the later values keep their places. Elsewhere it is dropped as before.
void KeepPlacedEmptyValues(const wchar_t* line, PrjStrings& tokens) {
    if (!line || !std::wcsstr(line, L"\"\"")) return;
    PrjStrings split;
    if (!SplitKeepingQuotedEmpties(line, tokens, split)) return;
    PrjStrings kept;
    for (size_t i = 0; i < split.size(); ++i) {
        if (split[i].empty()) {
            bool valueFollows = false;
            for (size_t j = i + 1; j < split.size() && !valueFollows; ++j)
                valueFollows = !split[j].empty() && split[j][0] != L'#';
            if (kept.empty() || !valueFollows) continue;
        }
        kept.push_back(split[i]);
    }
    tokens = std::move(kept);
}

} // namespace

void CQxPrjHandler::OnToken(const wchar_t* token) {
    if (token && *token) m_tokens.emplace_back(token);
}

void CQxPrjHandler::OnEndOfLine(const wchar_t* lineText) {
    if (m_tokens.empty()) return;
    KeepPlacedEmptyValues(lineText, m_tokens);
    if (m_manager) {
        const int32_t result = m_manager->DispatchLine(m_tokens, lineText);
        if (result != 0) m_errorCode = result;
    }
    m_tokens.clear();
}
