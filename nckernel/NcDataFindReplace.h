#pragma once

// Searches the program texts of one channel of the store for a text, forward or backward from a
// caret, across the channel's files with wrap-around; plain or by whole words.

#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <string>

class CNcDataManager;
class CNcDataWordParser;

class NCKERNEL_API CNcDataFindReplace {
public:
    CNcDataFindReplace(CNcDataManager& store, long channel, const std::wstring& text);
    CNcDataFindReplace(const CNcDataFindReplace& other);
    CNcDataFindReplace& operator=(const CNcDataFindReplace&) = delete;
    virtual ~CNcDataFindReplace();

    void SetCase(int value) { m_case = value; }
    void SetWord(int value) { m_word = value; }
    void SetReverse(int value) { m_reverse = value; }
    int IsOtherFile() const { return m_otherFile; }

    bool FindNext(long& file, long long& line, long& column);

private:
    long FindString(const std::wstring& line, long start, long end);

    CNcDataManager& m_store;
    CNcDataWordParser* m_parser = nullptr;
    std::wstring m_text;
    std::wstring m_prepared;
    int m_case = 0;
    int m_word = 0;
    int m_reverse = 0;
    int m_otherFile = 0;
    long m_channel;
};
