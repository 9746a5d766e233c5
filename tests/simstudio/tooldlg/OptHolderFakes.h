// A kernel with holder-optimisation results (entries with candidate holders, a tool list of channel
// 0 and a holder list) that records the dialogs' calls, and recording windows for both dialogs.
#pragma once

#include "simstudio/tooldlg/OptHolderCalls.h"
#include "simstudio/tooldlg/OptHolderModel.h"
#include "ToolMillFakes.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace optholderfake {

// One optimisation result as guiGetCurHolderCmpData hands it out. With readable false the walk
// still stops on the candidate but reading it fails with -1, so a test can tell a caller that
// skips bad data from one that ends its walk there.
struct Candidate {
    long holder = 0;
    double base = 0;
    double value = 0;
    std::wstring name;
    bool readable = true;
};

// The check value goes back unchanged from guiCheckOptHolder. The tool field holds a tool number,
// not an index into tools, so an entry can name a tool that is no longer in the list.
struct Entry {
    long check = 1;
    long tool = 0;
    std::vector<Candidate> candidates;
};

struct Tool {
    long number = 0;
    long kind = 10000;
    std::wstring comment;
    long colour = 0;
    long holder = 0;
    double length = 0;
};

// The kernel side of the tests. Data goes in through the public fields, the dialog's calls come
// back out through calls, written and the report packs. The walks are stateful as the interface
// demands: a guiSetNext call moves a private position, and the guiGetCur or guiSetCur call after
// it works on that position.
class FakeOptHolderKernel : public OptHolderCalls {
public:
    std::vector<std::string> calls;
    std::vector<Entry> entries;
    std::vector<Tool> tools;
    std::vector<long> holders;
    std::vector<std::pair<unsigned long, tagGUIPackParams>> written;
    tagGUIPackParams reportItems{};
    std::vector<tagGUIPackParams> reportItemsSet, reportInfoSet;
    std::wstring dataPath = L"/data/opt.hop";
    long openResult = 0;
    // Candidates the kernel is positioned on since the first one; a walk that runs past every
    // candidate many times over has lost its end.
    long walked = 0;
    // Stays true once raised. The fake never zeroes walked itself, not even when a walk restarts,
    // so a test that wants a fresh budget for a later phase must reset the counter.
    bool runaway = false;
    // The empty kernel of this system: every walk answers "positioned", no data can be read.
    bool emptyKernel = false;

    void Log(const std::string& s) { calls.push_back(s); }
    // Matches only at the start of an entry: "near" does not count "pvnear 0 ...", and "term "
    // counts the ended previews whatever their numbers.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : calls)
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    void guiInitOptHolder() override { Log("init"); }
    long guiGetOhToolCnt() override { return emptyKernel ? 0 : static_cast<long>(entries.size()); }
    long guiCheckOptHolder(long entry) override {
        if (emptyKernel || entry < 0 || entry >= static_cast<long>(entries.size())) return 0;
        return entries[entry].check;
    }
    // Answers 0 while positioned on a candidate and 1 past the end. The runaway check comes before
    // the emptyKernel answer, because that kernel would say 0 for ever; call 10001 returns 1, so a
    // dialog that waits for the end fails its test instead of hanging.
    long guiSetNextHolderCmp(long entry, long mode) override {
        if (++walked > 10000) {
            runaway = true;
            return 1;
        }
        if (emptyKernel) return 0;
        if (entry < 0 || entry >= static_cast<long>(entries.size())) return 1;
        const auto& list = entries[entry].candidates;
        // Mode 1 restarts at the first candidate and any other mode steps on. With three
        // candidates the positions 0, 1 and 2 answer 0, and position 3 answers 1.
        m_candidate = mode == 1 ? 0 : m_candidate + 1;
        m_entry = entry;
        return m_candidate < static_cast<long>(list.size()) ? 0 : 1;
    }
    // Reads whatever the last guiSetNextHolderCmp left as position and fails before the first
    // walk, past the last candidate or on an unreadable one. A failure leaves the pack untouched.
    long guiGetCurHolderCmpData(tagGUIPackParams* pack) override {
        if (emptyKernel || m_entry < 0) return -1;
        const auto& list = entries[m_entry].candidates;
        if (m_candidate >= static_cast<long>(list.size())) return -1;
        const Candidate& c = list[m_candidate];
        if (!c.readable) return -1;
        PackIntSlot(*pack, 0) = static_cast<int32_t>(c.holder);
        pack->dValue[0] = c.base;
        // A marker between the two real values: no test expects 999, so a dialog that reads the
        // wrong slot shows up at once.
        pack->dValue[1] = 999;
        pack->dValue[2] = c.value;
        SetMillPackText(*pack, 0, c.name);
        return 0;
    }
    // Reports success even for an entry it does not know and then leaves the pack as the caller
    // filled it, so the return value alone does not tell whether a tool number was delivered.
    long guiGetSafeHolderData(long entry, tagGUIPackParams* pack) override {
        if (!emptyKernel && entry >= 0 && entry < static_cast<long>(entries.size()))
            PackIntSlot(*pack, 0) = static_cast<int32_t>(entries[entry].tool);
        return 0;
    }
    // Each output follows its own simple formula, so a test can trace it back to the input. Holder
    // 12 with length 45 gives 4.5, 12.5 and -45. On the empty kernel the three outputs keep the
    // caller's values.
    void guiGetOptHolderNearPoint(long holder, long entry, double length, double* nearValue, double* p,
                                  double* q) override {
        Log("near " + std::to_string(holder) + " " + std::to_string(entry) + " " + std::to_string(length));
        if (emptyKernel) return;
        *nearValue = length / 10;
        *p = holder + 0.5;
        *q = -length;
    }
    void guiSetPreviewOptHolder(long column, long holder) override {
        Log("pvholder " + std::to_string(column) + " " + std::to_string(holder));
    }
    void guiSetPreviewOptUnderneck(long column, double length) override {
        Log("pvlength " + std::to_string(column) + " " + std::to_string(length));
    }
    void guiSetPreviewOptHolderNearPoint(long column, double p, double q) override {
        Log("pvnear " + std::to_string(column) + " " + std::to_string(p) + " " + std::to_string(q));
    }
    long guiSetPreviewOptHolderSafe(long entry) override {
        Log("pvsafe " + std::to_string(entry));
        return 0;
    }
    void guiSetPreviewOptHolderTool(long tool) override { Log("pvtool " + std::to_string(tool)); }
    void guiSetPreviewOptHolderUsed(long holder) override { Log("pvused " + std::to_string(holder)); }
    void guiSetPreviewOptShowUsed(long flag) override { Log("showused " + std::to_string(flag)); }
    void guiSetPreviewOptShowNear(long flag) override { Log("shownear " + std::to_string(flag)); }
    void guiSetOptHolderMarginZ(double margin) override { Log("margin " + std::to_string(margin)); }
    void guiResetOptHolder() override { Log("reset"); }
    // Only logs and answers; the entries stay as they are. A test that wants other results after
    // opening a file has to change entries itself.
    long guiFileOpenHop(const wchar_t* path) override {
        Log("open " + millfake::Narrow(path));
        return openResult;
    }
    long guiGetOptHolderReportItem(tagGUIPackParams* pack) override {
        *pack = reportItems;
        return 0;
    }
    long guiSetOptHolderReportItem(tagGUIPackParams* pack) override {
        reportItemsSet.push_back(*pack);
        return 0;
    }
    long guiSetOptHolderReportInfo(tagGUIPackParams* pack) override {
        reportInfoSet.push_back(*pack);
        return 0;
    }

    // Finds a tool by number in channel 0 with mode 3 only. The position is dropped before the
    // search, so after a miss the following get and set calls fail instead of working on the
    // previous tool. If two tools share a number, the later one wins.
    long guiSetNextToolItem(long channel, long mode, long number, const wchar_t*) override {
        Log("tool " + std::to_string(channel) + " " + std::to_string(mode) + " " + std::to_string(number));
        m_tool = -1;
        if (channel != 0 || mode != 3) return -1;
        for (std::size_t i = 0; i < tools.size(); ++i)
            if (tools[i].number == number) m_tool = static_cast<int>(i);
        return m_tool < 0 ? -1 : 0;
    }
    // Fills just the fields whose flag bit is set and leaves the others alone, so a dialog that
    // asks with too few flags sees its own old pack values.
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override {
        Log("get " + std::to_string(flags));
        if (m_tool < 0) return -1;
        const Tool& t = tools[m_tool];
        if (flags & 0x1) PackIntSlot(*pack, 1) = static_cast<int32_t>(t.number);
        if (flags & 0x2) PackIntSlot(*pack, 2) = static_cast<int32_t>(t.kind);
        if (flags & 0x4) SetMillPackText(*pack, 1, t.comment);
        if (flags & 0x8) PackIntSlot(*pack, 3) = static_cast<int32_t>(t.colour);
        if (flags & 0x100) PackIntSlot(*pack, 7) = static_cast<int32_t>(t.holder);
        if (flags & 0x1000000) pack->dValue[39] = t.length;
        return 0;
    }
    void guiInitCurToollistData() override { Log("initdata"); }
    // Logs and records the pack before it checks the position, so an empty written list proves
    // that no write was even tried. Holder and length are stored back into tools, which lets a
    // refilled list show the applied values.
    long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override {
        Log("set " + std::to_string(flags));
        written.emplace_back(flags, *pack);
        if (m_tool < 0) return -1;
        if (flags & 0x100) tools[m_tool].holder = PackIntSlot(*pack, 7);
        if (flags & 0x1000000) tools[m_tool].length = pack->dValue[39];
        return 0;
    }
    // Mode 1 restarts, other modes step on. The end is reported as -1 here, unlike the candidate
    // walk, which uses 1.
    long guiSetNextHolderItem(long channel, long mode, long) override {
        Log("holder " + std::to_string(channel) + " " + std::to_string(mode));
        m_holder = mode == 1 ? 0 : m_holder + 1;
        return m_holder < static_cast<long>(holders.size()) ? 0 : -1;
    }
    long guiGetCurHolderlistData(unsigned long, tagGUIPackParams* pack) override {
        if (m_holder < 0 || m_holder >= static_cast<long>(holders.size())) return -1;
        PackIntSlot(*pack, 1) = static_cast<int32_t>(holders[m_holder]);
        return 0;
    }
    // Slot 0 carries the requested path kind in, and the path comes back in szPath[0]. At most 259
    // units are copied and no terminator is written, so the caller has to pass a cleared pack.
    long guiGetPathName(tagGUIPackParams* pack) override {
        Log("path " + std::to_string(PackIntSlot(*pack, 0)));
        for (std::size_t i = 0; i < dataPath.size() && i < 259; ++i)
            pack->szPath[0][i] = static_cast<char16_t>(dataPath[i]);
        return 0;
    }
    long guiTermPreview(long view, long kind) override {
        Log("term " + std::to_string(view) + " " + std::to_string(kind));
        return 0;
    }

private:
    // Walk positions. The -1 values mean that nothing has been positioned yet, and the guiGetCur
    // methods refuse to read in that state.
    long m_entry = -1;
    long m_candidate = 0;
    int m_tool = -1;
    long m_holder = -1;
};

// Stands in for the dialog window. Control texts, check marks and enabling live in the base class
// under c[id]; this class adds the tool rows, the three previews and counters for the sub-dialogs.
// Tests set the answers (chosenFile, selectAnswer, previewFails) before the action that asks for
// them.
class FakeOptHolderView : public millfake::FakeControlsView<OptHolderView> {
public:
    std::wstring caption;
    std::vector<OptHolderRow> rows;
    int selectedRow = -1;
    std::array<int, 3> previewIndex = {-1, -1, -1};
    std::array<bool, 3> previewFails = {false, false, false};
    std::vector<int> fitted;
    std::vector<std::pair<int, bool>> previewRedraw;
    std::wstring path;
    // An empty optional plays the user cancelling the file choice.
    std::optional<std::wstring> chosenFile;
    bool selectAnswer = false;
    int selects = 0, reports = 0, messageLists = 0;
    std::vector<std::wstring> informations;
    std::vector<int> ended;

    void SetCaption(const std::wstring& t) override { caption = t; }
    // Drops the selection with the rows, so after a refill nothing is selected until the dialog
    // calls SelectRow.
    void ClearRows() override {
        rows.clear();
        selectedRow = -1;
    }
    void AddRow(const OptHolderRow& row) override { rows.push_back(row); }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    // Gives the kernel entry stored in the row, not the row's position; the two differ as soon as
    // an earlier entry is left out of the list.
    std::optional<long> FirstSelectedRowData() const override {
        if (selectedRow < 0 || selectedRow >= RowCount()) return std::nullopt;
        return rows[selectedRow].entry;
    }
    void SelectRow(int row) override { selectedRow = row; }
    // A made preview gets the index 20 + column, so column 2 is 22 in the logged "term" calls. A
    // failed one keeps its -1.
    bool InitPreview(int column) override {
        if (previewFails[column]) return false;
        previewIndex[column] = 20 + column;
        return true;
    }
    int PreviewIndex(int column) const override { return previewIndex[column]; }
    void FitPreview(int column) override { fitted.push_back(column); }
    void SetPreviewRedraw(int column, bool on) override { previewRedraw.emplace_back(column, on); }
    void SetPathText(const std::wstring& p) override { path = p; }
    std::optional<std::wstring> ChooseDataFile() override { return chosenFile; }
    bool RunReportSelect() override {
        ++selects;
        return selectAnswer;
    }
    void RunReport() override { ++reports; }
    void ShowMessageDialog() override { ++messageLists; }
    void ShowInformation(const std::wstring& text) override { informations.push_back(text); }
    void EndDialog(int result) override { ended.push_back(result); }
};

// Window of the report selection. selectorItems records what the dialog put into the item
// selector, while chosen is what the user is supposed to have left in it.
class FakeOptHolderSelectView : public millfake::FakeControlsView<OptHolderSelectView> {
public:
    std::wstring caption;
    bool selectorMade = true;
    std::optional<tagGUIPackParams> selectorItems;
    tagGUIPackParams chosen{};
    std::vector<int> ended;

    void SetCaption(const std::wstring& t) override { caption = t; }
    bool CreateItemSelector() override { return selectorMade; }
    void SetSelectorItems(const tagGUIPackParams& pack) override { selectorItems = pack; }
    // Without a selector it returns false and does not touch the pack, so what goes to the kernel
    // is the caller's own initial content.
    bool ReadSelectorItems(tagGUIPackParams& pack) const override {
        if (!selectorMade) return false;
        pack = chosen;
        return true;
    }
    void EndDialog(int result) override { ended.push_back(result); }
};

} // namespace optholderfake
