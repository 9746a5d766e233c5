// A report kernel in memory for the report dialogs' tests: header, rows per sheet and process sheet,
// paths, and a record of the calls.
#pragma once

#include "simstudio/analysis/ReportCalls.h"
#include "simstudio/analysis/ReportModel.h"
#include "simstudio/analysis/ReportSelectModel.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One row as the kernel hands it out; guiGetReport passes the flag on in bFlag[0].
struct FakeReportRow {
    std::vector<std::wstring> texts;
    short flag = 0;
};

class FakeReportKernel : public ReportCalls {
public:
    // Headings and widths are matched by index. widths must be at least as long as headings, or
    // guiGetReportHeader reads past its end.
    std::vector<std::wstring> headings;
    std::vector<long> widths;
    short optimisationFlag = 0;
    long tudCount = 1;
    long processSheets = 1;
    long channels = 1;
    // (sheet, process sheet) -> rows in the order the kernel hands them out.
    std::map<std::pair<long, long>, std::vector<FakeReportRow>> rows;
    std::map<std::pair<long, long>, std::wstring> paths; // (path kind, index)
    // Returned unchanged by the CSV save. The tests use 0 for success and a negative value for
    // failure.
    long csvResult = 0;
    long optimResult = 0;
    double times[5] = {};
    std::wstring date = L"2026/12/28";

    // Recorded calls.
    std::vector<long> inits;
    std::vector<long> terms;
    // Packs are copied on entry, before an answer is written into them, so these records show what
    // the caller asked.
    std::vector<tagGUIPackParams> listCountPacks;
    std::vector<tagGUIPackParams> rowPacks;
    std::vector<std::pair<long, long>> csvCalls; // kind, selector
    std::vector<std::wstring> csvPaths;
    std::vector<std::pair<long, std::wstring>> optimCalls;

    long guiInitReport(long kind) override {
        inits.push_back(kind);
        return 0;
    }
    long guiGetTUDCnt() override { return tudCount; }
    long guiGetMultipleSheetSize() override { return processSheets; }
    // Puts the width of column i into lValue[8 + i], so column 2 is at lValue[10], and the two
    // counts into lValue[3] and lValue[0]. For kind 3 the pack stays untouched.
    long guiGetReportHeader(tagGUIPackParams* pack) override {
        const long kind = PackIntSlot(*pack, 0);
        if (kind == 3) return 0;
        for (std::size_t i = 0; i < headings.size(); ++i) {
            SetReportPackText(*pack, static_cast<int>(i), headings[i]);
            pack->lValue[8 + i] = static_cast<int32_t>(widths[i]);
        }
        pack->lValue[3] = static_cast<int32_t>(headings.size());
        pack->lValue[0] = static_cast<int32_t>(widths.size());
        pack->bFlag[0] = optimisationFlag;
        return 0;
    }
    // Looks up the pair in slots 2 and 3; an unknown pair counts as 0 rows. Counting does not move
    // the row cursor, so it can't disturb a read in progress.
    long guiGetReportListCnt(tagGUIPackParams* pack) override {
        listCountPacks.push_back(*pack);
        if (PackIntSlot(*pack, 0) == 3) return 0;
        const auto it = rows.find({PackIntSlot(*pack, 2), PackIntSlot(*pack, 3)});
        return it == rows.end() ? 0 : static_cast<long>(it->second.size());
    }
    // Hands out one row per call and returns 1, or 0 when none is left. A sheet of 0 or more
    // starts at that pair's first row, and a negative one continues. For two rows, calls with
    // sheet 0, -1, -1 return 1, 1, 0.
    long guiGetReport(tagGUIPackParams* pack) override {
        rowPacks.push_back(*pack);
        if (PackIntSlot(*pack, 0) == 3) return 0;
        const long sheet = PackIntSlot(*pack, 2);
        const long process = PackIntSlot(*pack, 3);
        // A continuing call must name the process sheet the run began with; otherwise it gets 0
        // and the cursor stays where it was.
        if (sheet >= 0) {
            m_cursor = {sheet, process};
            m_next = 0;
        } else if (m_cursor.first < 0 || m_cursor.second != process) {
            return 0;
        }
        const auto it = rows.find(m_cursor);
        // The position does not advance past the end, so further continuing calls keep returning
        // 0.
        if (it == rows.end() || m_next >= it->second.size()) return 0;
        const FakeReportRow& row = it->second[m_next++];
        for (std::size_t i = 0; i < row.texts.size(); ++i)
            SetReportPackText(*pack, static_cast<int>(i), row.texts[i]);
        pack->lValue[3] = static_cast<int32_t>(row.texts.size());
        pack->bFlag[0] = row.flag;
        return 1;
    }
    // Entry n of csvCalls and entry n of csvPaths belong to the same call. The path text is
    // copied, so the record outlives the caller's buffer.
    long guiFileSaveCsvReport(long kind, long index, const wchar_t* path) override {
        csvCalls.emplace_back(kind, index);
        csvPaths.emplace_back(path);
        return csvResult;
    }
    // A path nobody registered gives -1 and leaves the pack untouched.
    long guiGetPathName(tagGUIPackParams* pack) override {
        const auto it = paths.find({PackIntSlot(*pack, 0), PackIntSlot(*pack, 1)});
        if (it == paths.end()) return -1;
        SetReportPackPath(*pack, 0, it->second);
        return 0;
    }
    long guiSaveOptimTolFile(long channel, const wchar_t* path) override {
        optimCalls.emplace_back(channel, path);
        return optimResult;
    }
    std::wstring guiGetReportDate() override { return date; }
    void guiGetReportTime(tagGUIPackParams* pack) override {
        for (int i = 0; i < 5; ++i)
            pack->dValue[i] = times[i];
    }
    long guiGetChCount() override { return channels; }
    void guiTermReport(long kind) override { terms.push_back(kind); }

    // Selection and reset.
    long itemBits = 0;
    long itemDecimals = 4;
    std::vector<ReportItem> items;
    std::vector<long> getItemKinds;
    std::vector<long> setItemResults; // one per build in turn; 0 when they run out
    // One guiSetReportItem call, with the start program that was set at that moment. This shows
    // which program each build ran from even if it is changed back later.
    struct Build {
        long bits;
        long decimals;
        std::vector<ReportItem> items;
        std::wstring startProgram;
    };
    std::vector<Build> builds;
    std::vector<std::wstring> checkedSheets;
    std::vector<std::wstring> programs;
    std::wstring startProgram = L"O0001";
    long timeSetting = 1;
    int clears = 0;

    void guiGetReportItem(long* options, long* decimals, tagGUIPackParams* pack) override {
        getItemKinds.push_back(PackIntSlot(*pack, 0));
        ReportItemsToPack(items, *pack);
        *options = itemBits;
        *decimals = itemDecimals;
    }
    // The build is recorded first, so n is its own index. With setItemResults {0, -1} the second
    // build fails and the third succeeds again.
    long guiSetReportItem(long options, long decimals, tagGUIPackParams* pack) override {
        builds.push_back({options, decimals, ReportItemsFromPack(*pack), startProgram});
        const std::size_t n = builds.size() - 1;
        return n < setItemResults.size() ? setItemResults[n] : 0;
    }
    void guiSetCheckedSheet(const std::wstring& name) override { checkedSheets.push_back(name); }
    long guiGetTimeSetting() override { return timeSetting; }
    void guiClearReport() override { ++clears; }
    // Joins the format text, unexpanded, with the hundredfold value cut to a whole number: format
    // F and 1.5 minutes give F=150. A test can thus see both arguments in one string.
    std::wstring TimeConvertStr(const std::wstring& format, double minutes) override {
        return format + L"=" + std::to_wstring(static_cast<int>(minutes * 100));
    }
    std::vector<std::wstring> GetPrgNameList(long) override { return programs; }
    std::wstring GetStartPrgName(long) override { return startProgram; }
    void SetStartPrgName(long, const std::wstring& name) override { startProgram = name; }

private:
    // The pair being read. The -1 means that no read has begun, so a continuing call made first
    // returns 0.
    std::pair<long, long> m_cursor{-1, -1};
    std::size_t m_next = 0;
};

// Plays the user and the desktop: the answers are set beforehand and each call is recorded, so a
// test can check which dialogs appeared and with what text.
class FakeReportHost : public ReportHost {
public:
    int messageDialogs = 0;
    // Empty stands for a cancelled file dialog.
    std::optional<std::wstring> chosenFile;
    std::vector<std::pair<int, std::wstring>> fileDialogs; // kind, start name
    bool yes = true;
    std::vector<std::wstring> questions;
    std::vector<std::wstring> warnings;
    std::vector<std::wstring> informations;
    bool openSucceeds = true;
    std::vector<std::wstring> opened;

    void ShowMessageDialog() override { ++messageDialogs; }
    std::optional<std::wstring> ChooseSaveFile(int fileKind, const std::wstring& name) override {
        fileDialogs.emplace_back(fileKind, name);
        return chosenFile;
    }
    bool AskYesNo(const std::wstring& text) override {
        questions.push_back(text);
        return yes;
    }
    void Warn(const std::wstring& text) override { warnings.push_back(text); }
    void Inform(const std::wstring& text) override { informations.push_back(text); }
    // The path is recorded even if opening is set to fail, so opened counts attempts.
    bool OpenFileInViewer(const std::wstring& path) override {
        opened.push_back(path);
        return openSucceeds;
    }
};

inline FakeReportRow ReportRowOf(std::vector<std::wstring> texts, short flag = 0) {
    return FakeReportRow{std::move(texts), flag};
}
