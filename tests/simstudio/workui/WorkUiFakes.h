// A kernel that records the work edit's calls and answers from settable values, and dialog windows
// that record what the logic did to them.
#pragma once

#include "simstudio/workui/WorkEditModel.h"
#include "simstudio/workui/WorkEraseModel.h"

#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace workfake {

inline std::string Num(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
inline std::string Narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

class FakeWorkKernel : public WorkEditCalls {
public:
    std::vector<std::string> calls;
    // Results by call name; missing ones succeed (0).
    std::map<std::string, long> result;
    // What guiInitWorkEdit writes back without the no-reply flag.
    int16_t latheFlag = 0;
    long shapeReply = kWorkShapeBox;
    std::map<long, long> shapeOfItem; // overrides shapeReply per item
    long itemCount = 1;
    std::vector<WorkItemEntry> items;
    tagGUIPackParams property{};
    double centre[3] = {0, 0, 0};
    std::wstring path = L"/stocks/a.wrk";
    bool standard = false;
    bool scrapValid = true;
    uint32_t firstColour = 0x123456;

    long R(const std::string& name) {
        auto it = result.find(name);
        return it == result.end() ? 0 : it->second;
    }
    long guiInitWorkEdit(tagGUIPackParams* pack) override {
        const long item = PackIntSlot(*pack, 0);
        calls.push_back("init " + std::to_string(item) + " flag " + std::to_string(pack->bFlag[0]));
        if (pack->bFlag[0] != 1) {
            pack->bFlag[0] = latheFlag;
            auto it = shapeOfItem.find(item);
            PackIntSlot(*pack, 0) = static_cast<int32_t>(it == shapeOfItem.end() ? shapeReply : it->second);
        }
        return R("init");
    }
    long guiWorkEdit(int16_t type, long item, long value, const WorkEditPoint& p,
                     const WorkEditPoint& a) override {
        calls.push_back("edit " + std::to_string(type) + " item " + std::to_string(item) + " value " +
                        std::to_string(value) + " p " + Num(p.x) + "," + Num(p.y) + "," + Num(p.z) + " a " +
                        Num(a.x) + "," + Num(a.y) + "," + Num(a.z));
        return R("edit");
    }
    long guiResetWorkEdit(long item, int16_t restore) override {
        calls.push_back("reset " + std::to_string(item) + " " + std::to_string(restore));
        return R("reset");
    }
    long guiSaveTmpWrkWorkEdit(long item) override {
        calls.push_back("savetmp " + std::to_string(item));
        return R("savetmp");
    }
    void guiDeleteTmpWrkWorkEdit() override { calls.push_back("deltmp"); }
    bool guiIsValidWorkEditScrap(long item) override {
        calls.push_back("scrapvalid " + std::to_string(item));
        return scrapValid;
    }
    long guiSaveWorkEdit(long item, const wchar_t* p) override {
        calls.push_back("save " + std::to_string(item) + " " + Narrow(p));
        return R("save");
    }
    long guiTermWorkEdit() override {
        calls.push_back("term");
        return R("term");
    }
    void guiShowAxisWorkEdit(const WorkEditPoint* p) override {
        calls.push_back(p ? "axis " + Num(p->x) + "," + Num(p->y) + "," + Num(p->z)
                          : std::string("axis off"));
    }
    long guiPropertyWorkEdit(tagGUIPackParams* pack) override {
        calls.push_back("property " + std::to_string(PackIntSlot(*pack, 0)));
        *pack = property;
        return R("property");
    }
    long guiCalcCenterPosWorkEdit(tagGUIPackParams* pack) override {
        calls.push_back("centre " + std::to_string(PackIntSlot(*pack, 0)) + " top " +
                        std::to_string(pack->bFlag[0]));
        pack->dValueEx[0] = centre[0];
        pack->dValueEx[1] = centre[1];
        pack->dValueEx[2] = centre[2];
        return R("centre");
    }
    long guiGetAllItemCntWJ() override { return itemCount; }
    std::vector<WorkItemEntry> guiGetWorkParamsWJ(long count) override {
        calls.push_back("items " + std::to_string(count));
        return items;
    }
    long guiGetPathName(tagGUIPackParams* pack) override {
        calls.push_back("path kind " + std::to_string(PackIntSlot(*pack, 0)) + " item " +
                        std::to_string(PackIntSlot(*pack, 1)));
        for (std::size_t i = 0; i < path.size(); ++i)
            pack->szPath[0][i] = static_cast<char16_t>(path[i]);
        pack->szPath[0][path.size()] = 0;
        return 0;
    }
    wchar_t guiCheckStdWrk(const wchar_t*) override { return standard ? 1 : 0; }
    void guiGetColor(tagGUIPackParams* pack) override {
        calls.push_back("color " + std::to_string(pack->lValue[7]));
        pack->crColor[0] = firstColour;
    }
    long guiTermPreview(long view, long kind) override {
        calls.push_back("termpreview " + std::to_string(view) + " " + std::to_string(kind));
        return 0;
    }
    long guiFileSaveWrk(long id, long mode, const wchar_t* p) override {
        calls.push_back("filesave " + std::to_string(id) + " " + std::to_string(mode) + " " + Narrow(p));
        return R("filesave");
    }
    long guiFileSaveWrkForBatch(long id, long mode, const wchar_t* p) override {
        calls.push_back("batchsave " + std::to_string(id) + " " + std::to_string(mode) + " " + Narrow(p));
        return R("batchsave");
    }
};

// The host services both dialogs share, recording into one log.
template <class Base> class FakeHost : public Base {
public:
    std::vector<std::string>& log;
    explicit FakeHost(std::vector<std::string>& shared) : log(shared) {}
    std::deque<WorkEditAnswer> answers;
    std::deque<std::optional<std::wstring>> files;
    int preview = 2;
    int messages = 0;
    std::vector<std::uint32_t> warnings;
    std::vector<bool> emptyNameRequests;

    void ShowMessageDialog() override {
        ++messages;
        log.push_back("messages");
    }
    WorkEditAnswer Ask(std::uint32_t id) override {
        log.push_back("ask " + std::to_string(id));
        WorkEditAnswer a = answers.empty() ? WorkEditAnswer::kCancel : answers.front();
        if (!answers.empty()) answers.pop_front();
        return a;
    }
    void Warn(std::uint32_t id) override {
        warnings.push_back(id);
        log.push_back("warn " + std::to_string(id));
    }
    std::optional<std::wstring> ChooseWorkFile(long item, bool emptyName) override {
        log.push_back("filedialog " + std::to_string(item));
        emptyNameRequests.push_back(emptyName);
        auto f = files.empty() ? std::optional<std::wstring>() : files.front();
        if (!files.empty()) files.pop_front();
        return f;
    }
    int PreviewView() const override { return preview; }
    void FitPreview() override { log.push_back("fit"); }
    void InvalidatePreview() override { log.push_back("invalidate"); }
    void StopPreviewRedraw() override { log.push_back("redraw off"); }
    void RedrawViews() override { log.push_back("redraw views"); }
};

class FakeEditView : public FakeHost<WorkEditView> {
public:
    using FakeHost::FakeHost;
    int kind = -1;
    std::array<std::wstring, 3> anchor{L"0.000", L"0.000", L"0.000"};
    long zturn = 0;
    long reverse = 0;
    std::optional<std::array<double, 6>> rotation;
    long colour = 0;
    bool resetEnabled = true;
    std::vector<int> selectedIndex;
    int gridBuilds = 0;
    int gridRefreshes = 0;
    int axisPosts = 0;
    uint32_t addInRequest = 0;
    std::optional<std::vector<std::wstring>> addInPaths;
    bool batch = false;

    int SelectedKind() const override { return kind; }
    std::array<std::wstring, 3> AnchorTexts() const override { return anchor; }
    void SetAnchorTexts(const std::array<std::wstring, 3>& t) override { anchor = t; }
    long ZTurnData() const override { return zturn; }
    long ReverseData() const override { return reverse; }
    std::optional<std::array<double, 6>> ReadRotation() override { return rotation; }
    long ColorIndex() const override { return colour; }
    void EnableReset(bool e) override { resetEnabled = e; }
    void SelectItemIndex(int i) override { selectedIndex.push_back(i); }
    void GridChanged(bool rebuilt) override { (rebuilt ? gridBuilds : gridRefreshes)++; }
    void PostAxisUpdate() override { ++axisPosts; }
    std::uint32_t TakeAddInRequest() override {
        const uint32_t r = addInRequest;
        addInRequest = 0;
        log.push_back("addin request");
        return r;
    }
    std::optional<std::vector<std::wstring>> SaveFileByAddIn(long item, const std::wstring& p) override {
        log.push_back("addin save " + std::to_string(item) + " " + Narrow(p));
        return addInPaths;
    }
    bool BatchMode() const override { return batch; }
};

class FakeEraseView : public FakeHost<WorkEraseView> {
public:
    using FakeHost::FakeHost;
    bool checked = false;
    uint32_t flags = 0x3ff0005; // bits 16-25 and some others
    std::wstring info;

    bool EraseChecked() const override { return checked; }
    void UncheckErase() override { checked = false; }
    std::uint32_t PickFlags() const override { return flags; }
    void SetPickFlags(std::uint32_t f) override { flags = f; }
    void SetInfoText(const std::wstring& t) override { info = t; }
};

} // namespace workfake
