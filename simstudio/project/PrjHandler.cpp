#include "simstudio/project/PrjHandler.h"

#include "simstudio/project/PrjSerializeManager.h"

void CQxPrjHandler::OnToken(const wchar_t* token) {
    if (token && *token) m_tokens.emplace_back(token);
}

void CQxPrjHandler::OnEndOfLine(const wchar_t* lineText) {
    if (m_tokens.empty()) return;
    if (m_manager) {
        const int32_t result = m_manager->DispatchLine(m_tokens, lineText);
        if (result != 0) m_errorCode = result;
    }
    m_tokens.clear();
}
