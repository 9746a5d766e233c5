// A kernel for the offset dialogs that keeps the entries the dialogs make and records their calls,
// and a view that records what the logic did to the controls.
#pragma once

#include "simstudio/tooldlg/ToolOffsetModel.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace offsetfake {

// Adding an entry moves the cursor to it, and the following set call writes through that cursor,
// so the add must come first. Tests start afresh by assigning a new object to the same variable,
// which keeps the kernel pointer in the environment valid.
class FakeOffsetKernel : public ToolOffsetCalls {
public:
    // (kind, number) of the entries of channel `channel`.
    std::map<std::pair<long, long>, tagGUIPackParams> entries;
    std::vector<std::string> calls;
    long addResult = 0;
    tagGUIPackParams current{};

    // Answers -1 for an existing entry and 0 for a free number. The channel is recorded but plays
    // no part in the lookup, so the entries count for any channel asked about.
    long guiExistToollist(long channel, long kind, long number) override {
        calls.push_back("exist " + std::to_string(channel) + " " + std::to_string(kind) + " " +
                        std::to_string(number));
        return entries.count({kind, number}) ? -1 : 0;
    }
    // A refusal is recorded but changes neither the cursor nor the entries. On success an entry
    // that was already there is replaced by a zeroed pack, so its old values are gone before the
    // next set call.
    long guiAddToollist(long channel, long kind, long number) override {
        calls.push_back("add " + std::to_string(channel) + " " + std::to_string(kind) + " " +
                        std::to_string(number));
        if (addResult != 0) return addResult;
        cursor = {kind, number};
        entries[cursor] = tagGUIPackParams{};
        return 0;
    }
    // Keeps a copy of the pack from each call, but flags of 0 leave the entry alone. With "set
    // 1048576" carrying 4.25 and then "set 0" carrying a cleared pack, the entry still holds 4.25.
    long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override {
        calls.push_back("set " + std::to_string(flags));
        packs.push_back(*pack);
        if (flags != 0) entries[cursor] = *pack;
        return 0;
    }
    // Hands out the pack the test prepared in current, whatever the flags are. It does not look at
    // the cursor or the entries.
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override {
        calls.push_back("get " + std::to_string(flags));
        *pack = current;
        return 0;
    }
    void guiSetMinToolDia() override { calls.push_back("min dia"); }
    long guiGetMaxOffset() override { return 10000; }

    std::vector<tagGUIPackParams> packs;

private:
    std::pair<long, long> cursor{0, 0};
};

// Plain state that a test clears by assigning a new view to the same variable; models built on it
// keep a valid reference. Focus moves, errors, questions and closings are kept as lists, so a test
// can check that nothing happened or look at the last one.
class FakeOffsetView : public ToolOffsetView {
public:
    std::wstring caption;
    std::wstring number;
    int limit = 0;
    bool readOnly = false;
    std::wstring values[tool_offset::kPValues];
    int tip = -1, picture = -1;
    bool continuous = false, continuousHidden = false;
    std::vector<Focus> focus;
    std::vector<std::wstring> errors, questions;
    bool answer = true;
    bool hasParent = true;
    std::vector<std::pair<long, std::uint32_t>> notified;
    std::vector<int> ended;

    void SetCaption(const std::wstring& text) override { caption = text; }
    std::wstring NumberText() const override { return number; }
    void SetNumberText(const std::wstring& text) override { number = text; }
    void SetNumberLimit(int chars) override { limit = chars; }
    void SetNumberReadOnly(bool on) override { readOnly = on; }
    std::wstring ValueText(int i) const override { return values[i]; }
    void SetValueText(int i, const std::wstring& text) override { values[i] = text; }
    void SelectTip(int t) override { tip = t; }
    void ShowTipPicture(int t) override { picture = t; }
    bool ContinuousChecked() const override { return continuous; }
    void SetContinuousCheck(bool checked) override { continuous = checked; }
    void HideContinuousCheck() override { continuousHidden = true; }
    void SetFocusTo(Focus f) override { focus.push_back(f); }
    void ShowError(const std::wstring& text) override { errors.push_back(text); }
    bool AskYesNo(const std::wstring& text) override {
        questions.push_back(text);
        return answer;
    }
    // Without a parent it returns false and records nothing, so an empty list means that no
    // message got through.
    bool NotifyParent(long n, std::uint32_t bit) override {
        if (!hasParent) return false;
        notified.push_back({n, bit});
        return true;
    }
    void EndDialog(int result) override { ended.push_back(result); }
};

} // namespace offsetfake
