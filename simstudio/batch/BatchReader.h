// The receiver of the tokenizer's events while a batch file is read: one command per line.
#pragma once

#include "common/QxFileParser.h"

#include <string>
#include <vector>

class CQxBatch;

class CQxBatchHandler : public CQxFileHandler {
public:
    explicit CQxBatchHandler(CQxBatch& owner) : m_owner(owner) {}
    void OnBeginFile() override { m_lineCounter = 0; }
    void OnEndFile() override {}
    void OnToken(const wchar_t* token) override { OnWord(token ? token : L""); }
    void OnEndOfLine(const wchar_t* line) override;
    void OnWord(std::wstring word);
    int LineCounter() const { return m_lineCounter; }

private:
    CQxBatch& m_owner;
    int m_keywordExpected = 1;
    int m_tableSize = 192;
    int m_code = -1;
    int m_lineCounter = 0;
    std::vector<std::wstring> m_arguments;
    std::wstring m_comment;
};
