/*
 * Gives callers the program texts by channel, slot and line number and keeps registered places in
 * step with the edits. Readers get a CNcData only as const, so changes go through this class,
 * which has a notification for each kind of edit that a CNcDataMarker handles. Slot and line
 * numbers are positions, not identities: after an insertion, removal, swap or transfer the same
 * number may name another place. Whatever must outlast the next edit is therefore better held as a
 * marker.
 */
#pragma once

// The store of every NC program text the kernel holds: five channels of file slots, each slot one
// CNcData, with execution lines, bookmarks, program names and markers that follow edits. One
// process-wide instance; every call comes under the kernel's state lock.

#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <string>
#include <vector>

class CNcData;
class CNcDataMarker;
struct CNcDataChannel;
struct NArrangeSetting;
struct tagGUIPackParams;

class NCKERNEL_API CNcDataManager {
public:
    static constexpr long kChannelCount = 5;

    static CNcDataManager& GetInstance();

    // Store and slots.
    void Initialize();
    long InsertData(long ch, long pos);
    void RemoveData(long ch, long slot);
    long Load(long ch, long slot, const wchar_t* path, int keepPath);
    long AppendTextFromFile(long ch, long slot, const wchar_t* path);
    long Save(long ch, long slot, const wchar_t* path);
    long OutPut(long ch, long slot, const wchar_t* path);
    void SwapData(long ch, long a, long b);
    long TransferData(long ch, long slot, long ch2, long pos);
    long GetFileCount(long ch, int all);
    int IsEmpty(long ch);
    long InitObj(long ignored);
    // The pointer gives no share in ownership: use it for reading and fetch it again after slots
    // were added, removed or moved. CNcData cannot be copied, so a caller that needs text later
    // has to copy the lines out.
    const CNcData* GetNcData(long ch, long slot);
    const CNcData* GetData(long ch, long slot) { return GetNcData(ch, slot); }

    // Lines and text.
    int64_t GetLineCount(long ch, long slot);
    int GetLine(long ch, long slot, int64_t line, std::wstring& out);
    // Hands out a bare pointer where GetLine fills the caller's own string; take GetLine when the
    // text must survive later edits.
    const wchar_t* GetLineChars(long ch, long slot, int64_t line, long& length);
    long GetLineLength(long ch, long slot, int64_t line);
    int InsertLine(long ch, long slot, int64_t line, const std::wstring& text);
    int DeleteLine(long ch, long slot, int64_t line);
    int64_t InsertText(long ch, long slot, int64_t line, long column, const std::wstring& text);
    int64_t DeleteText(long ch, long slot, int64_t line, long column, int64_t line2, long column2);
    int SetLineText(long ch, long slot, int64_t line, const std::wstring& text);
    long CheckExistNcFile(long ch, const std::wstring& path);
    int GetLabel(long ch, long slot, std::wstring& out);
    int GetFileName(long ch, long slot, std::wstring& out);
    void SetShow(long ch, long slot, int show);
    int IsShow(long ch, long slot);
    int IsMaclib(long ch, long slot);
    int SearchToolPath(long ch, long slot, int64_t line);
    long LoadMaclib(bool keepQuiet);

    // Break points, bookmarks and the execution line.
    void SetBreakPoint(long ch, long slot, int64_t line, int on);
    int IsBreakPoint(long ch, long slot, int64_t line);
    void SetBreakPointIBN(long ignored, long ibn);
    void SetBookmark(long ch, long slot, int64_t line, int on);
    int IsBookmark(long ch, long slot, int64_t line);
    int HasBookmark(long ch);
    // The line comes back through a long long reference although lines are passed in as int64_t.
    // Where int64_t is a long, as on 64-bit Linux, an int64_t variable does not bind to it, so the
    // caller declares a long long.
    int GetNextBookmark(long ch, long& slot, long long& line);
    int GetPrevBookmark(long ch, long& slot, long long& line);
    int SetExecLine(long ch, long slot, int64_t line);
    int GetExecLine(long ch, long& slot, long long& line);
    int GetExecLinePrev(long ch, long& slot, long long& line);
    void ResetExecLine(long ch);

    // Flags and settings.
    int CheckDryrunRequest(long ch);
    void SetDryrunRequest(long ch, int value);
    void GetMaclibShowSetting(std::vector<int>& out);
    // The list holds bare pointers and cannot notice a marker's end, so a marker has to be out of
    // it before its memory goes.
    void AddMarker(CNcDataMarker* marker);
    void RemoveMarker(CNcDataMarker* marker);

    // Sequence renumbering.
    void GetNArrange(tagGUIPackParams* pack);
    void SetNArrange(tagGUIPackParams* pack);
    long DoNArrange(long ch, long slot);

    // Program and sequence names.
    void SetPrgNameChr(long ch, const std::vector<std::wstring>& chars, bool flag);
    void GetPrgNameList(long ch, long filter, std::vector<std::wstring>& out, int shownOnly);
    int GetPrgNameLine(long ch, const std::wstring& name, long& slot, long long& line);
    int SetStartPrgName(long ch, const std::wstring& name);
    int GetStartPrgName(long ch, std::wstring& name);
    // Overloaded on the outputs: the form above yields the name, this one the place.
    int GetStartPrgName(long ch, long& slot, long long& line);
    int SetMarkerPrgName(long ch, const std::wstring& name, int alsoStart);
    int GetMarkerPrgName(long& ch, long& slot, long long& line);
    bool HasPrgName(long ch, long slot, int64_t line);
    double GetPrgNumber(long ch, long slot, int64_t line);
    void SetSeqNameChr(long ch, const std::wstring& chars, bool flag);
    bool GetSeqNameChr(long ch, std::wstring& chars);
    bool GetSeqName(long ch, long slot, int64_t line, std::wstring& name);
    int GetSeqNameLine(long ch, const std::wstring& program, const std::wstring& sequence, long& slot,
                       long long& line);
    void GetPnumChr(std::wstring& out);

    // Marker notifications.
    void InsertLineMarker(long ch, long slot, int64_t line, int64_t count);
    // A marker inside the deleted range has lost its line; CNcDataMarker expresses that as line
    // -1, while CNcDataMarkerExec overrides the handler to keep a usable place.
    void DeleteLineMarker(long ch, long slot, int64_t line, int64_t count);
    void SwapFileMarker(long ch, long a, long b);
    void TransferFileMarker(long ch, long slot, long ch2, long pos);
    void InsertFileMarker(long ch, long slot);
    void RemoveFileMarker(long ch, long slot);
    void UpdateBookMarkMarker(long ch);
    void ApplyBookMark(long ch);

    // Number of registered markers (each once).
    size_t GetMarkerCount() const { return m_markers.size(); }

private:
    CNcDataManager();
    ~CNcDataManager();
    CNcDataManager(const CNcDataManager&) = delete;
    CNcDataManager& operator=(const CNcDataManager&) = delete;

    CNcDataChannel* Channel(long ch);
    // The non-const counterpart of GetNcData, private so that callers cannot edit a text behind
    // the markers' backs.
    CNcData* Data(long ch, long slot);
    void DestroyData();
    void DestroyCH(long ch);
    void Modified(long ch);
    void SetFileName(long ch, long slot, const std::wstring& path);
    std::wstring GetNewLabel();
    long BuildPrgNameMap(long ch);
    long CheckPrgName(long ch);

    // The vector frees only its pointers, not the channels behind them; these need an explicit
    // delete where CNcDataChannel is a complete type.
    std::vector<CNcDataChannel*> m_channels;
    NArrangeSetting* m_narrange = nullptr;
    std::vector<CNcDataMarker*> m_markers;
    CNcDataMarker* m_markerPrg = nullptr;
};
