// A batch host that records every call in order as text ("name(arg,arg)") and answers from settings
// the test makes. Jobs end at once by posting their message; posts wait in a queue that Drive feeds to
// a cycle, as the main window's event loop would.
#pragma once

#include "simstudio/batch/BatchCycle.h"
#include "simstudio/batch/BatchHost.h"
#include "simstudio/batch/QxBatch.h"

#include "cutsolid/sltypes.h"
#include "nckernel/GuiPackParams.h"

#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Nearly every override goes through Rec, which stores the call and looks up its answer in status,
// so a test prepares the fields, runs the batch and then compares calls, log and files. No kernel
// or window is behind it: setters don't change what later getters return, except where an override
// stores the value itself.
class RecordingHost : public IBatchHost {
public:
    std::vector<std::string> calls;
    std::deque<std::tuple<unsigned, std::uintptr_t, std::intptr_t>> queue;
    // Answers: status of a call by name (default 0), kernel values, frame words.
    std::map<std::string, long> status;
    // Read by guiGetGuiStopFlag and never changed by the host, so a stop set by a test lasts until
    // the test clears it.
    int stopFlag = 0;
    // How many of the next runs end at a program stop before the program's end.
    int programStopRuns = 0;
    // Set anew by each StartRunJob. With programStopRuns at 2 the first two runs leave 1 here and
    // the third leaves 0.
    int programStopFlag = 0;
    std::uint32_t group1 = 0, group5 = 0;
    std::wstring pnumChars = L"O";
    double enthick = -1;
    double minTolerance = 0.01;
    // Copied to the first six dValue entries by guiGetModelComp, in this order.
    double bands[6] = {0.1, 0, 0, 0.1, 0, 0};
    std::int16_t areaOn = 0;
    // Independent of LoadMachineModel and UnloadMachineModel, which only record; a test that needs
    // a loaded model sets this itself.
    bool modelLoaded = false;
    bool batchMode = true;
    bool partialOnFailure = false; // a failing save leaves a partial file behind
    // Base and upper limit for guiBatchGetFinenessSlider, which adds the step to the base and
    // clamps the sum.
    long finenessBase = 5, finenessMax = 10;
    // Created by the first EnsureBatchRunner and owned here. It is built on a reference to this
    // host, so it must not be moved out to outlive it.
    std::unique_ptr<CQxBatch> runner;
    // The kernel's side of the message list: errors the fake jobs post. A reset rebuilds every stock
    // loaded from a file and posts -3909 for one whose file is not a work file; a run posts the
    // alarms of runAlarms.
    long kernelErrors = 0;
    // Filled by the two work loading calls and never emptied by the host, so a bad file is
    // reported again at each further reset.
    std::vector<std::wstring> stockFiles;
    std::vector<long> runAlarms;
    // Raises the count that guiGetMessageCount reports and writes the log entry together, so both
    // agree. It adds nothing to calls, because the kernel posts these errors itself and not
    // through the host interface.
    void PostKernelError(long number) {
        ++kernelErrors;
        log.push_back(L"#" + std::to_wstring(number));
    }

    // Feeds queued messages to the cycle until it closes or nothing is left; at most `limit` messages.
    void Drive(BatchCycle& cycle, int limit = 10000) {
        // The limit ends a batch that keeps posting to itself instead of hanging the test. It is
        // tested last, so it is spent only on messages that are really dispatched. Messages left
        // when the cycle closes stay in the queue.
        while (!queue.empty() && !cycle.Closed() && limit-- > 0) {
            // The message is copied and removed before it is dispatched, since its handler may
            // post further ones to the same queue.
            auto [m, w, l] = queue.front();
            queue.pop_front();
            // The window's own reaction to a refresh comes first, then the cycle sees the message.
            if (m == BatchMessage::kRefreshPanes && onRefresh) onRefresh();
            cycle.Dispatch(m, w, l);
        }
    }
    // The calls whose text starts with one of the prefixes, in order.
    std::vector<std::string> Only(std::initializer_list<const char*> prefixes) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            for (const char* p : prefixes)
                if (c.rfind(p, 0) == 0) {
                    // A call that matches several prefixes is listed once. Prefixes match longer
                    // names too: "guiFileSaveWrk" also picks up guiFileSaveWrkToStl, while
                    // "guiFileSaveWrk(" does not.
                    out.push_back(c);
                    break;
                }
        return out;
    }
    // Compares the whole text, arguments included, as in "guiBatchPrompt(1)"; a bare name finds
    // nothing.
    bool Called(const std::string& text) const {
        for (const auto& c : calls)
            if (c == text) return true;
        return false;
    }
    std::vector<std::wstring> log; // texts written with guiSetMessage, numbered ones as "#-1600"
    // What the main window does with its pane refresh (1524), posted or sent: none when empty.
    std::function<void()> onRefresh;

    // Makes plain ASCII for comparing and printing: a null pointer gives "null", an empty text
    // gives "", and other characters become a question mark. File paths pass through here before
    // they are opened, so scratch paths have to be ASCII.
    static std::string Text(const wchar_t* s) {
        if (!s) return "null";
        std::string out;
        for (const wchar_t* p = s; *p; ++p)
            out += *p < 128 ? static_cast<char>(*p) : '?';
        return out;
    }
    static std::string Text(const std::wstring& s) { return Text(s.c_str()); }

    // Builds the call text, stores it and returns the status set for the name, or 0. The arguments
    // play no part in the lookup, so a status holds for each call of that name until the test
    // changes it. Numbers use the stream's default format: a size of 1.5 and 2.0 is recorded as
    // "(1.5,2)", and 0.1234567 as 0.123457.
    template <class... A> long Rec(const char* name, const A&... args) {
        std::ostringstream os;
        os << name << '(';
        // The counter puts a comma before each argument but the first; with no arguments the text
        // is just "name()".
        int i = 0;
        ((os << (i++ ? "," : "") << Arg(args)), ...);
        os << ')';
        calls.push_back(os.str());
        auto it = status.find(name);
        return it == status.end() ? 0 : it->second;
    }
    // Coordinates are parted by blanks, not commas, so a position reads as one argument: "(1.5 -2
    // 30)".
    static std::string Arg(const qxpos& p) {
        std::ostringstream os;
        os << '(' << p.x << ' ' << p.y << ' ' << p.z << ')';
        return os.str();
    }
    // The wide text overloads are preferred to the template below, whose narrow stream cannot
    // print wide text as characters.
    static std::string Arg(const wchar_t* s) { return Text(s); }
    static std::string Arg(const std::wstring& s) { return Text(s); }
    template <class T> static std::string Arg(const T& v) {
        std::ostringstream os;
        os << v;
        return os.str();
    }

    // Writes a small file where a kernel save would.
    long WriteFile(const char* name, const wchar_t* path, const char* content) {
        // The call is recorded first because its status decides about the file. Status 0 writes
        // the content; any other leaves the disk alone, or leaves "partial" there when
        // partialOnFailure is set. The content matters for work files: StartResetJob accepts only
        // those that begin with the word "wrk", so a saved work can be loaded again and a partial
        // one is refused.
        const long r = Rec(name, path);
        if (r == 0 || partialOnFailure) std::ofstream(Text(path)) << (r == 0 ? content : "partial");
        return r;
    }

    // Only the message number is recorded, so a test can look for "post(" plus that number; both
    // parameters travel in the queue. Nothing is handled before Drive takes the message out.
    void Post(unsigned m, std::uintptr_t w, std::intptr_t l) override {
        Rec("post", m);
        queue.emplace_back(m, w, l);
    }
    // Unlike a post, this acts before it returns and bypasses the queue; the parameters are
    // recorded too. The cycle itself does not receive sent messages here.
    void Send(unsigned m, std::uintptr_t w, std::intptr_t l) override {
        Rec("send", m, w, l);
        if (m == BatchMessage::kRefreshPanes && onRefresh) onRefresh();
    }
    CQxBatch* EnsureBatchRunner() override {
        // Init runs once, with the creation, so later calls return the same runner with its
        // commands and state intact.
        if (!runner) {
            runner = std::make_unique<CQxBatch>(*this);
            runner->Init();
        }
        return runner.get();
    }
    bool StartBatchProjectLoad(const std::wstring& p, unsigned done) override {
        Rec("StartBatchProjectLoad", p);
        // The end of the load is queued, not handled on the spot, so the caller returns before its
        // completion message arrives, as with a real job.
        Post(done, 0, 0);
        return true;
    }
    void EnterUnattendedRun() override { Rec("EnterUnattendedRun"); }
    bool StartResetJob(unsigned done) override {
        for (const std::wstring& file : stockFiles) {
            std::ifstream in(Text(file));
            std::string head;
            in >> head;
            // The first word of the file is compared. A missing or empty file leaves head empty
            // and is reported in the same way as one of another kind.
            if (head != "wrk") PostKernelError(-3909);
        }
        Post(done, 0, 0);
        // The entry's value is not looked at: any status under this name, even 0, makes the answer
        // false.
        return status.count("StartResetJob") == 0;
    }
    bool StartRunJob(unsigned done) override {
        Rec("StartRunJob");
        // The flag is taken before the counter drops. With one stop planned, this run reports 1
        // and the next 0.
        programStopFlag = programStopRuns > 0 ? 1 : 0;
        if (programStopRuns > 0) --programStopRuns;
        // Alarms come before the end message, so the error count has already risen when the cycle
        // learns that the run is over.
        for (long alarm : runAlarms)
            PostKernelError(alarm);
        Post(done, 0, 0);
        return true;
    }
    void SetCountdown(long s, unsigned done) override {
        Rec("SetCountdown", s);
        // No time passes: the seconds are only recorded and the countdown ends with the next
        // messages.
        Post(done, 0, 0);
    }
    // A status set for these calls: the job cannot start.
    bool StartThickCheck(double t, const std::wstring& n, unsigned done) override {
        // A refused start posts nothing, so no completion message follows and the caller has only
        // the false result to go by.
        if (Rec("StartThickCheck", t, n) != 0) return false;
        Post(done, 0, 0);
        return true;
    }
    bool StartModelComp(unsigned done) override {
        // Refused as above: with a status set, the false result is the only sign and no end
        // message is queued.
        if (Rec("StartModelComp") != 0) return false;
        Post(done, 0, 0);
        return true;
    }
    // Not recorded, so refreshes of the pane don't show up among the calls a test compares.
    void RefreshBatchPane() override {}
    void EnsureVisible(long i) override { Rec("EnsureVisible", i); }
    long OpenMachineFile(const std::wstring& p) override { return Rec("OpenMachineFile", p); }
    long LoadToolFileAndRefresh(int c, const std::wstring& p, const std::wstring& e, int s) override {
        return Rec("LoadToolFileAndRefresh", c, p, e, s);
    }
    long LoadNcFiles(int c, const std::vector<std::wstring>& p, int s) override {
        // Only the first path is recorded. An empty list makes at() throw, which fails the test
        // instead of passing unnoticed.
        return Rec("LoadNcFiles", c, p.at(0), s);
    }
    long LoadMachineModel(const std::wstring& p) override { return Rec("LoadMachineModel", p); }
    int UnloadMachineModel() override { return Rec("UnloadMachineModel"); }
    bool MachineModelLoaded() override { return modelLoaded; }
    // The sense turns round here: status 0, the default, means shown and gives true.
    bool ShowMachineModelInActiveView(int s) override { return Rec("ShowMachineModelInActiveView", s) == 0; }
    // Group 1 has its own word; any other number gets that of group 5.
    std::uint32_t SimSettingWord(int g) override { return g == 1 ? group1 : group5; }
    void SetSimSettingGroup1(std::uint32_t w, std::uint32_t s) override {
        // The word is stored whole, so SimSettingWord returns it at the next request. The second
        // argument is only recorded and does not mask anything.
        group1 = w;
        Rec("SetSimSettingGroup1", w, s);
    }
    void SetSimSettingGroup5(std::uint32_t w, std::uint32_t s) override {
        group5 = w;
        Rec("SetSimSettingGroup5", w, s);
    }
    void SetOptionalSkipSwitch(int on) override { Rec("SetOptionalSkipSwitch", on); }
    void SetOptionalStopSwitch(int on) override { Rec("SetOptionalStopSwitch", on); }
    void SetSafeMonitorRecording(long m, long c) override { Rec("SetSafeMonitorRecording", m, c); }
    void RedrawViews() override { Rec("RedrawViews"); }
    void SetToolPathDisplay(int a, int b) override { Rec("SetToolPathDisplay", a, b); }
    void SetBatchPromptMode(long v) override { Rec("SetBatchPromptMode", v); }
    // Fixed answers, so that texts and paths built from them can be compared literally; this
    // format prints 1.5 as "1.500".
    std::wstring LengthFormat() override { return L"%.3lf"; }
    std::wstring DataFolder() override { return L"/data/"; }
    long RunNumber() override { return 7; }
    std::wstring GetPnumChr(int) override { return pnumChars; }
    // Every program is found unless a status is set for the call.
    int SetStartPrgName(int c, const std::wstring& n) override {
        const long found = Rec("SetStartPrgName", c, n);
        // Zero means not found here, so the usual default of 0 would fail each program. To test a
        // missing program, set this status to 0.
        return status.count("SetStartPrgName") ? static_cast<int>(found) : 1;
    }

    long guiFileSaveWrk(long id, long f, const wchar_t* p) override {
        return WriteFile("guiFileSaveWrk", p, "wrk");
    }
    long guiFileSaveWrkForBatch(long id, long f, const wchar_t* p) override {
        // WriteFile records the path alone, so the other two arguments get an entry of their own,
        // placed before that of the save.
        Rec("saveArgs", id, f);
        return WriteFile("guiFileSaveWrkForBatch", p, "wrk");
    }
    long guiFileSaveWrkToStl(long, const wchar_t* p) override {
        return WriteFile("guiFileSaveWrkToStl", p, "stl");
    }
    long guiFileSaveWrkToDxf(long, const wchar_t* p) override {
        return WriteFile("guiFileSaveWrkToDxf", p, "dxf");
    }
    bool IsBatchMode() override { return batchMode; }
    void ShowMessageDialog() override { Rec("ShowMessageDialog"); }

    void guiSetMessage(long n, long, long kind, long, long flags, const wchar_t* t) override {
        Rec("guiSetMessage", n, kind, flags, t);
        // A number wins over a text in the log: message -1600 is logged as "#-1600" even when a
        // text comes with it. With number 0 the text is logged, and a null one gives an empty
        // entry.
        log.push_back(n ? L"#" + std::to_wstring(n) : std::wstring(t ? t : L""));
    }
    void guiGetMessageByErrorNo(long n, wchar_t* b, long size) override {
        // The text is made from the number, so a test can tell which message was asked for: -1600
        // gives "message -1600". It is cut to size - 1 characters.
        const std::wstring t = L"message " + std::to_wstring(n);
        t.copy(b, static_cast<std::size_t>(size) - 1);
    }
    void guiBatchSetDetailString(const wchar_t* t) override { Rec("guiBatchSetDetailString", t); }
    void guiSetBatchPathName(const wchar_t* p) override { Rec("guiSetBatchPathName", p); }
    int guiGetGuiStopFlag() override { return stopFlag; }
    int guiGetProgramStopFlag() override { return programStopFlag; }
    // Errors are counted only when the mask has bit 4; other masks get 0. Entries logged through
    // guiSetMessage are not counted.
    long guiGetMessageCount(long mask) override { return (mask & 4) ? kernelErrors : 0; }
    void guiBatchSetFromPoint(qxpos a, qxpos b) override { Rec("guiBatchSetFromPoint", a, b); }
    void guiBatchSetReturnPoint(qxpos p, long n) override { Rec("guiBatchSetReturnPoint", p, n); }
    long guiBatchAxisCenter(long a, qxpos c) override { return Rec("guiBatchAxisCenter", a, c); }
    long guiBatchSetLoadBarMaterial(long w, double d, double l, int pf, qxpos p, int af, qxpos a) override {
        return Rec("guiBatchSetLoadBarMaterial", w, d, l, pf, p, af, a);
    }
    long guiBatchSetLoadBoxMaterial(long w, double s1, double s2, double s3, int pf, qxpos p, int af,
                                    qxpos a) override {
        return Rec("guiBatchSetLoadBoxMaterial", w, s1, s2, s3, pf, p, af, a);
    }
    long guiBatchSetLoadWorkEx(long w, long k, const wchar_t* path, int pf, qxpos p, int af,
                               qxpos a) override {
        // The path is remembered whatever status the call returns; the content is checked only at
        // the next reset, so a wrong file shows up there and not here. A null path is recorded as
        // "null" and not checked.
        if (path) stockFiles.emplace_back(path);
        return Rec("guiBatchSetLoadWorkEx", w, k, path, pf, p, af, a);
    }
    long guiBatchSetLoadWork(long w, const wchar_t* path, int pf, qxpos p, int af, qxpos a) override {
        if (path) stockFiles.emplace_back(path);
        return Rec("guiBatchSetLoadWork", w, path, pf, p, af, a);
    }
    long guiBatchGetFinenessSlider(long step) override {
        // With the defaults 5 and 10, step 3 gives 8, step 7 gives 10 and step -9 gives 0.
        return std::min(finenessMax, std::max(0L, finenessBase + step));
    }
    void guiBatchSetFinenessSlider(long s) override { Rec("guiBatchSetFinenessSlider", s); }
    void guiBatchSetPrecision(double p) override { Rec("guiBatchSetPrecision", p); }
    void guiBatchSetToolColor(int f, long c) override { Rec("guiBatchSetToolColor", f, c); }
    void guiBatchSetTool(int f) override { Rec("guiBatchSetTool", f); }
    long guiBatchWrkBackup() override { return Rec("guiBatchWrkBackup"); }
    long guiBatchWrkRestore(int f, const wchar_t* p, const wchar_t* e) override {
        return Rec("guiBatchWrkRestore", f, p, e);
    }
    long guiBatchWrkAfterCut(int f, const wchar_t* p, const wchar_t* e) override {
        return Rec("guiBatchWrkAfterCut", f, p, e);
    }
    long guiBatchReportCutVolume(const wchar_t* p) override { return Rec("guiBatchReportCutVolume", p); }
    void guiBatchCutVarnelDEBCom(int f) override { Rec("guiBatchCutVarnelDEBCom", f); }
    long guiBatchHoleCheckReport(const wchar_t* p) override {
        return WriteFile("guiBatchHoleCheckReport", p, "holes");
    }
    long guiGetHoleCount(long kind, long* count) override {
        // There are no holes, whatever the kind. The return value is the status of the call and
        // not the count, and a null count is allowed.
        if (count) *count = 0;
        return Rec("guiGetHoleCount", kind);
    }
    int guiSetHoleCheck(int f) override { return Rec("guiSetHoleCheck", f); }
    void guiSetOpStop(int f) override { Rec("guiSetOpStop", f); }
    void guiSetOpSkip(long l, int f) override { Rec("guiSetOpSkip", l, f); }
    void guiSetCutterCheck(int f) override { Rec("guiSetCutterCheck", f); }
    long guiBatchSetLoadBarJig(long j, double d, double l, int pf, qxpos p, int af, qxpos a) override {
        return Rec("guiBatchSetLoadBarJig", j, d, l, pf, p, af, a);
    }
    long guiBatchSetLoadBoxJig(long j, double s1, double s2, double s3, int pf, qxpos p, int af,
                               qxpos a) override {
        return Rec("guiBatchSetLoadBoxJig", j, s1, s2, s3, pf, p, af, a);
    }
    long guiBatchSetLoadFileJig(long j, long k, const wchar_t* path, int pf, qxpos p, int af,
                                qxpos a) override {
        return Rec("guiBatchSetLoadFileJig", j, k, path, pf, p, af, a);
    }
    void guiBatchUnLoadWrkJigAll(long l) override { Rec("guiBatchUnLoadWrkJigAll", l); }
    void guiBatchPrompt(long v) override { Rec("guiBatchPrompt", v); }
    // The optimiser setters from here on keep no value: each records its arguments and answers
    // with the status under its own name, so a test can make a single one return an error.
    int guiSetOptF(int v) override { return Rec("guiSetOptF", v); }
    int guiSetOptZ(int v) override { return Rec("guiSetOptZ", v); }
    int guiSetOptH(int v) override { return Rec("guiSetOptH", v); }
    int guiSetOptT(int v) override { return Rec("guiSetOptT", v); }
    int guiSetOptFMT(int v) override { return Rec("guiSetOptFMT", v); }
    int guiBatchSetOptimizeFMT(long l) override { return Rec("guiBatchSetOptimizeFMT", l); }
    void guiBatchSetOptimize(int v) override { Rec("guiBatchSetOptimize", v); }
    int guiSetOptmsTapeout(int v) override { return Rec("guiSetOptmsTapeout", v); }
    int guiSetOptmsPeriodout(int v) override { return Rec("guiSetOptmsPeriodout", v); }
    int guiSetOptmsEdge(double v) override { return Rec("guiSetOptmsEdge", v); }
    int guiSetOptmsTool(double v) override { return Rec("guiSetOptmsTool", v); }
    int guiSetOptmsZretract(double v) override { return Rec("guiSetOptmsZretract", v); }
    int guiSetOptfsFs(int v) override { return Rec("guiSetOptfsFs", v); }
    int guiSetOptfsMax(double v) override { return Rec("guiSetOptfsMax", v); }
    int guiSetOptfsMin(double v) override { return Rec("guiSetOptfsMin", v); }
    int guiSetOptfsPitch(double v) override { return Rec("guiSetOptfsPitch", v); }
    int guiSetOptfsDist(double v) override { return Rec("guiSetOptfsDist", v); }
    int guiSetOptzsOptimA(int v) override { return Rec("guiSetOptzsOptimA", v); }
    int guiSetOptzsDF(long r, double v, int f) override { return Rec("guiSetOptzsDF", r, v, f); }
    int guiSetOptzsD(long r, double v, int f) override { return Rec("guiSetOptzsD", r, v, f); }
    int guiSetOptcsOptimC(int v) override { return Rec("guiSetOptcsOptimC", v); }
    int guiSetOptcsAngle(double v) override { return Rec("guiSetOptcsAngle", v); }
    int guiSetOptcsRange(long i, double v) override { return Rec("guiSetOptcsRange", i, v); }
    int guiSetOptcsCorner(double v) override { return Rec("guiSetOptcsCorner", v); }
    int guiSetOptcsBefore(double v) override { return Rec("guiSetOptcsBefore", v); }
    int guiSetOptcsAfter(double v) override { return Rec("guiSetOptcsAfter", v); }
    int guiSetOptcsRate(int v) override { return Rec("guiSetOptcsRate", v); }
    int guiSetOptcsCornerF(long i, double v, int f) override { return Rec("guiSetOptcsCornerF", i, v, f); }
    int guiSetOptcsCornerO(long i, double v, int f) override { return Rec("guiSetOptcsCornerO", i, v, f); }
    int guiSetOptasAircut(int v) override { return Rec("guiSetOptasAircut", v); }
    int guiSetOptasSpeed(double v) override { return Rec("guiSetOptasSpeed", v); }
    int guiSetOptasDist(double v) override { return Rec("guiSetOptasDist", v); }
    int guiSetOptasNearSpeed(double v) override { return Rec("guiSetOptasNearSpeed", v); }
    int guiSetOptapsApproach(int v) override { return Rec("guiSetOptapsApproach", v); }
    int guiSetOptapsDist(double v) override { return Rec("guiSetOptapsDist", v); }
    int guiSetOptapsRate1(double v, int f) override { return Rec("guiSetOptapsRate1", v, f); }
    int guiSetOptapsRate2(double v, int f) override { return Rec("guiSetOptapsRate2", v, f); }
    int guiSetOptmtsOverrideS(double v) override { return Rec("guiSetOptmtsOverrideS", v); }
    int guiSetOptmtsOverrideM(double v) override { return Rec("guiSetOptmtsOverrideM", v); }
    void guiBatchSetSaveOptTolFile(const wchar_t* p) override {
        // The status cannot reach the caller through this void call; a nonzero one shows only in
        // the file being absent or partial.
        WriteFile("guiBatchSetSaveOptTolFile", p, "tol");
    }
    double guiBatchGetEnthick() override { return enthick; }
    void guiGetModelComp(tagGUIPackParams* pack) override {
        Rec("guiGetModelComp");
        for (int i = 0; i < 6; ++i)
            pack->dValue[i] = bands[i];
        pack->bFlag[3] = areaOn;
        PackIntSlot(*pack, 1) = 10;
    }
    void guiGetMinTolModelComp(double* v) override { *v = minTolerance; }
    void guiSetTargetIDModelComp(long t) override { Rec("guiSetTargetIDModelComp", t); }
    long guiSetDesignModelComp(tagGUIPackParams* pack) override {
        // The path is 16-bit text ended by a null. Each unit is widened on its own, because Rec
        // has an overload for wide strings and none for this type.
        std::wstring path(pack->szPath[0],
                          pack->szPath[0] + std::char_traits<char16_t>::length(pack->szPath[0]));
        return Rec("guiSetDesignModelComp", path, pack->lValue[0], pack->lValue[8], pack->dValueEx[18]);
    }
    void guiSetTolModelComp(tagGUIPackParams* pack) override {
        // Entries 2 and 5 are left out of the record, so a test cannot see them here.
        Rec("guiSetTolModelComp", pack->dValue[0], pack->dValue[1], pack->dValue[3], pack->dValue[4]);
    }
    void guiSetAreaModelComp(unsigned char s, long t, qxpos*, qxpos*) override {
        // The cast makes the stream print a number; an unsigned char would go out as a raw
        // character. The two point arguments are not recorded.
        Rec("guiSetAreaModelComp", int(s), t);
    }
    long guiBatchSetCutVolume(int on) override { return Rec("guiBatchSetCutVolume", on); }
    long guiBatchSetHolderSize(double s, double t) override { return Rec("guiBatchSetHolderSize", s, t); }
    void guiBatchSetVarnelDEBCom(const wchar_t* a, const wchar_t* b, const wchar_t* c) override {
        Rec("guiBatchSetVarnelDEBCom", a, b, c);
    }
    void guiOutputWorkProperty(int b) override { Rec("guiOutputWorkProperty", b); }
    void guiClearReport() override { Rec("guiClearReport"); }
    long guiToolReport() override { return Rec("guiToolReport"); }
    void guiSetOutputItem(const wchar_t* n) override { Rec("guiSetOutputItem", n); }
    long guiOutputCSVReport(const wchar_t* p) override { return WriteFile("guiOutputCSVReport", p, "csv"); }
    void guiTermReport(long n) override { Rec("guiTermReport", n); }
    void guiBatchGetDate(wchar_t* b, long size) override {
        // A constant date keeps report texts the same in every run.
        std::wstring(L"2026/12/17 10:00").copy(b, size - 1);
    }
    double guiBatchGetPrecision() override { return 0; }
    // One fixed place with a fraction, a negative and a whole number, so that swapped axes or a
    // lost sign show in what is written from it.
    void guiBatchGetCurrPos(qxpos* p) override { *p = {1.5, -2, 30}; }
    void guiBatchSetWorkVM(int f, const wchar_t* p) override { Rec("guiBatchSetWorkVM", f, p); }
};
