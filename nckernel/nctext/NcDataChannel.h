#pragma once

// The store's per-channel record, the program-name map and the renumbering settings.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CNcData;
class CNcDataMarker;
class CNcDataMarkerExec;

struct PrgNamePlace {
    int32_t slot = 0;
    int64_t line = 0;
};

struct CNcDataPrgNameMap {
    explicit CNcDataPrgNameMap(size_t expected) {
        entries.max_load_factor(1.0f);
        entries.reserve(expected < 8 ? 8 : expected);
    }
    std::unordered_map<std::wstring, PrgNamePlace> entries;
    int32_t cursor = 0;
};

struct CNcDataChannel {
    std::vector<CNcData*> files;
    CNcDataMarkerExec* exec = nullptr;
    CNcDataMarkerExec* execPrev = nullptr;
    CNcDataMarker* startPrg = nullptr;
    std::vector<CNcDataMarker*> bookmarks;
    int64_t bookmarkCursor = -1;
    CNcDataPrgNameMap* prgNameMap = nullptr;
    int32_t dryrunRequest = 1;
    std::vector<std::wstring> prgNameChars{L"O"};
    uint8_t prgNameFlag = 1;
    std::wstring seqNameChars = L"N";
    uint8_t seqNameFlag = 1;
};

// Orders a channel's bookmarks by channel, slot and line, as browsing walks them.
void SortBookmarks(CNcDataChannel& c);

struct NArrangeSetting {
    int32_t digits = 4;
    int32_t start = 1;
    int32_t step = 1;
    int32_t leadingZeros = 1;
    int32_t numberFromProgram = 1;
};

// Sequence name of a line: the word that begins with the sequence-name characters, preceded only
// by comments, spaces and optional-skip marks. True when the line has one.
bool GetSeqNameWord(const std::wstring& seqChars, uint8_t flag, const wchar_t* text, long length,
                    std::wstring& out);
