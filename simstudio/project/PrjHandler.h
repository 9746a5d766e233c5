// Receiver of the tokeniser's events for a project file: collects each line's tokens and hands the
// line to the manager's dispatch.
#pragma once

#include "common/QxFileParser.h"
#include "simstudio/project/PrjTokens.h"

#include <cstdint>

class CQxPrjSerializeManager;

class CQxPrjHandler : public CQxFileHandler {
public:
    explicit CQxPrjHandler(CQxPrjSerializeManager* manager) : m_manager(manager) {}

    void OnBeginFile() override { m_tokens.clear(); }
    void OnEndFile() override {}
    void OnToken(const wchar_t* token) override;
    void OnEndOfLine(const wchar_t* lineText) override;

    // The last nonzero dispatch result, 0 when every line was taken.
    int32_t ErrorCode() const { return m_errorCode; }

private:
    CQxPrjSerializeManager* m_manager;
    PrjStrings m_tokens;
    int32_t m_errorCode = 0;
};
