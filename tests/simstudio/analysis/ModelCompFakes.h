// A dialog's windows as a table of controls by id, for the comparison, measurement, thickness,
// section and solid display models.
#pragma once

#include "simstudio/analysis/ModelCompDialogView.h"

#include <map>
#include <string>
#include <vector>

// Keeps a dialog's controls in maps keyed by id: setters store, getters read back, and requests
// without a value are counted. Base supplies the view interface, so a derived fake adds what its
// own dialog declares on top.
template <class Base>
class FakeControls : public Base {
public:
    std::wstring GetText(int id) const override {
        const auto it = texts.find(id);
        return it == texts.end() ? std::wstring() : it->second;
    }
    void SetText(int id, const std::wstring& text) override {
        texts[id] = text;
        written.push_back(id);
    }
    bool IsChecked(int id) const override {
        const auto it = checks.find(id);
        return it != checks.end() && it->second;
    }
    void SetChecked(int id, bool checked) override { checks[id] = checked; }
    void EnableControl(int id, bool enable) override { enabled[id] = enable; }
    void ShowControl(int id, bool show) override { shown[id] = show; }
    void ShowMessageDialog() override { ++messageDialogs; }
    void MessageBox(const std::wstring& text, ModelCompBoxIcon icon) override {
        boxes.push_back(text);
        boxIcons.push_back(icon);
    }
    void RedrawViews() override { ++redraws; }
    void RefreshMessagePane() override { ++paneRefreshes; }

    // An id nobody has enabled or disabled counts as enabled. A false result therefore proves an
    // explicit disable, while a true one also comes back for a control the model left alone.
    bool Enabled(int id) const {
        const auto it = enabled.find(id);
        return it == enabled.end() || it->second;
    }
    bool Shown(int id) const {
        const auto it = shown.find(id);
        return it == shown.end() || it->second;
    }

    std::map<int, std::wstring> texts;
    std::map<int, bool> checks;
    std::map<int, bool> enabled;
    std::map<int, bool> shown;
    // Ids in call order, repeats included. A test that assigns to texts directly, as a user's
    // typing would, leaves no entry here.
    std::vector<int> written;
    std::vector<std::wstring> boxes;
    std::vector<ModelCompBoxIcon> boxIcons;
    int messageDialogs = 0;
    int redraws = 0;
    int paneRefreshes = 0;
};
